// ui/document/DocumentWindow.h
// One document window of the workspace: the GUI half of a core window, its view stack and address toolbar.
#pragma once

#include "ui/document/SearchParameter.h"
#include "ui/workspace/WorkspaceWindow.h"
#include "windows/window/WindowGui.h"

#include <QPointer>
#include <QString>

class FindToolbar;
class MainWindow;
class MDIManager;
class QStackedWidget;
class UrlToolBar;
class Window;

// Creates its core Window when built and deletes it when it dies; the Window's output
// device puts its view into the view stack. The core reaches the window through WindowGui;
// most calls become signals, which the address toolbar and the main window receive.
class DocumentWindow : public WorkspaceWindow, public WindowGui {
    Q_OBJECT
public:
    // Image states of the image button: no images, loaded images only, all images.
    enum ImageState : int {
        kNoImages = 0,
        kLoadedImages = 1,
        kAllImages = 2
    };

    DocumentWindow(MDIManager* parent, MainWindow* mainWindow);
    ~DocumentWindow() override;

    // What the core window calls.
    void LoadingStarted() override;
    void LoadingFinished() override;
    void SetProgressMessage(const QString& text) override;
    void SetHighlightedUrl(const QString& text) override;
    void UpdateTitle(const QString& title) override;
    void UpdateHistoryItem(int stepsBack, const QString& title) override;
    int GetHistoryItem() const { return 0; }
    void SetSecurityLevel(int level, const char* text) override;
    void SetTransferredData(qint64 bytes) override;
    void SetTotalData(qint64 bytes);
    void SetImageCount(int total) override;
    void SetImagesPending(int pending) override;
    int AskUserText(const char* message, char* buffer, int size) override;
    void SelectUnknownDoc(const Url& url, int frameId) override;
    void AddTransfer(const Url& url, const char* fileName) override;
    QWidget* Widget() override { return this; }

    // The current address in name mode 1 (never a password); empty without one.
    QString currentUrl() const;
    bool hasUrl() const { return !currentUrl().isEmpty(); }
    bool hasDocument() const { return hasUrl(); }
    bool canGoBack() const;
    bool canGoForward() const;
    bool isLoading() const;
    bool cssMode() const;
    void setCssMode(bool on);
    // Starts the source viewer on the shown document's data (of its active frame for
    // viewFrameSource).
    void viewSource();
    void viewFrameSource();
    void showFindToolBar(bool show);
    static bool IsFindToolBarShown();

    Window* coreWindow() const { return m_window; }
    QStackedWidget* viewStack() const { return m_viewStack; }
    UrlToolBar* urlToolBar() const { return m_urlToolBar; }
    FindToolbar* findToolBar() const { return m_findToolBar; }
    SearchParameter& searchParameter() { return m_search; }
    void setPasswordFrame(QWidget* frame) { m_passwordFrame = frame; }
    MainWindow* mainWindow() const { return m_mainWindow; }

    // The focus goes to the shown view of the stack.
    using QWidget::setFocus;
    void setFocus();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void newWin();
    void cloneWindow();
    void reconfigure();
    void gotoUrl(const QString& url);
    void back();
    void forward();
    void reload();
    void slotCancelDownload();
    void slotDocumentComplete();
    void setImageState(int state);
    void setZoomFactor(int percent);
    void setDocSettings(bool) {}
    void slotShowFindToolBar(bool show);
    void slotSearch(const SearchParameter& parameter);
    void slotSelectAll();
    // The layout chosen on this window's address toolbar goes to every other window's.
    void setUrlToolBarLayout(int layout);
    // The preference dialog at its toolbar page.
    void showToolbarPreference();
    void slotTirelHome();
    void slotTirelSupport();
    void slotTirelContact();
    void save();
    void saveWithImages();
    void slotToolbarPositionChanged(QToolBar* toolbar);
    void slotAskPassword(const QString&, QString&) {}
    void slotFinished() {}

signals:
    void loadStarted();
    void documentComplete();
    void loadingChanged(bool complete);
    void progressMessage(const QString& message);
    void imagesPending(uint count);
    void imageCount(uint count);
    void transferredData(qint64 bytes);
    void totalData(qint64 bytes);
    void windowTitleChanged(QWidget* window, const QString& title);
    void forwardAvailable(bool available);
    void backwardAvailable(bool available);
    void urlHighlighted(const QString& url);
    void setToolbarSecurityLevel(int level, QString text);
    void findToolBarPositionChanged(int position);

private:
    bool hasFullMainWindow() const;
    void setupUrlToolbar();
    void startSourceViewer(bool frame);
    void emitHistoryState();
    // The diagnostic of an operation that needs the main window but has none.
    static void NoMainWindow(const char* signature);

    MainWindow* m_mainWindow;
    Window* m_window = nullptr;
    QStackedWidget* m_viewStack = nullptr;
    UrlToolBar* m_urlToolBar = nullptr;
    QPointer<QWidget> m_passwordFrame;
    SearchParameter m_search;
    // Shown on request; deleted when hidden.
    FindToolbar* m_findToolBar = nullptr;
};
