// ui/main/MainWindow.h
// The browser's single top-level window: the workspace of document windows, opening addresses, window tracking.
#pragma once

#include "ui/document/SearchParameter.h"
#include "windows/seams/DocumentWindowFactory.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class DocumentWindow;
class HotListViewInterface;
class MDIManager;
class QAction;
class QSplitter;
class QToolBar;
class Window;

// Made once by main. It follows which document window of its workspace is active, routes
// its commands to it and opens the addresses it is given. The menus, the bars, the hot
// list, the drop filter, the exit dialog and the transfer window come later; the slots
// that drive them do nothing until then.
class MainWindow : public QMainWindow, public DocumentWindowFactory {
    Q_OBJECT
public:
    explicit MainWindow(bool bare);
    ~MainWindow() override;

    // The one main window, or null.
    static MainWindow* instance();

    bool isBare() const { return m_bare; }
    bool bareMode() const { return m_bare; }
    MDIManager* mdiManager() const { return m_mdi; }
    MDIManager* workspace() const { return m_mdi; }
    DocumentWindow* activeDocumentWindow() const;
    // Every document window made here, in creation order.
    QList<DocumentWindow*> documentWindows() const;
    SearchParameter& searchParameter() { return m_search; }
    // The key actions the menus share: F8 to the address field, F9 to the document.
    QAction* urlEntryFocusAction() const { return m_urlEntryFocusAction; }
    QAction* activeDocumentFocusAction() const { return m_activeDocumentFocusAction; }
    // The one hot-list window (docked at the left of the workspace), or null when bare or
    // when no hot-list library is installed.
    HotListViewInterface* hotList() const { return m_hotList; }
    // F4 and F7.
    QAction* hotlistToggleAction() const { return m_hotlistToggleAction; }
    QAction* hotlistFocusAction() const { return m_hotlistFocusAction; }

    // The address of a local file, its reserved characters escaped ("#" as "%23").
    static QString FileAddress(const QString& path);

    // Makes, registers and shows a new document window.
    DocumentWindow* createDocumentWindow();
    // The window list's new windows: the core window of a new document window.
    Window* NewDocumentWindow() override;

    using QMainWindow::setWindowTitle;

public slots:
    void openUrl(const QString& url);
    void openUrls(const QStringList& urls);
    void openUrl(const QString& url, QObject* target, bool background);
    DocumentWindow* newWin();
    DocumentWindow* newDocWindow();
    DocumentWindow* newDocWindow(const QString& url);
    void newSearchWindow();
    void open();
    void fileClose();
    void closeWindow();
    void saveAs();
    void saveAll();
    void print();
    void printSetup();
    void printSM();
    void offlineMode();
    void preferences(int page = 1);
    void specialDownload() {}
    void duplicateWindows();
    void closeAll();
    void cascade();
    void tileVertical();
    void tileHorizontal();
    void minimizeAll();
    void arrangeIcons();
    void nextWindow();
    void previousWindow();
    void specialCache();
    void specialGlobalHistory();
    void specialPlugins();
    void scrollBars();
    void source();
    void frameSource();
    void fullScreen();
    void setActiveDocumentFocus();
    void setUrlEntryFocus();
    void slotHighlightUrl(const QString& text);
    void slotBackwardAvailable(bool) {}
    void slotForwardAvailable(bool) {}
    void slotLoadingChanged(bool) {}
    void toolBarLocationChanged(QToolBar*) {}
    void reconfigureToolbars() {}
    void reconfigureHotlist();
    // F4: shows or hides the docked hot list.
    void hotlistVisibilityToggle();
    // F7: shows the hot list and gives it the focus.
    void setHotlistFocus();
    void reconfigureMdiManager();

    // Window tracking.
    void updateActivatedWindow(QWidget* window, bool deactivated);
    void updateEmptyWorkspace();
    void addWindowEntry(QWidget* window);
    void removeWindowEntry(QWidget* window);
    void updateHiddenWindow(QWidget* window);
    void setWindowTitle(QWidget* window, const QString& title);
    void updateWindowList() {}

signals:
    void sigFullScreen(bool on);
    void sigSelectAll();
    void sigTirelHome();
    void sigTirelSupport();
    void sigTirelContact();
    void sigSaveAs();
    void sigSaveAll();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectActive(DocumentWindow* window);
    void disconnectActive(DocumentWindow* window);

    bool m_bare;
    MDIManager* m_mdi = nullptr;
    QSplitter* m_splitter = nullptr;
    QPointer<DocumentWindow> m_active;
    QList<QPointer<DocumentWindow>> m_documentWindows;
    SearchParameter m_search;
    QAction* m_urlEntryFocusAction = nullptr;
    QAction* m_activeDocumentFocusAction = nullptr;
    HotListViewInterface* m_hotList = nullptr;
    QAction* m_hotlistToggleAction = nullptr;
    QAction* m_hotlistFocusAction = nullptr;
};
