// ui/main/MainWindow.h
// The browser's single top-level window: the workspace of document windows, opening addresses, window tracking.
#pragma once

#include "ui/document/SearchParameter.h"
#include "windows/seams/DocumentWindowFactory.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>

class DocumentWindow;
class DndFilter;
class HotListViewInterface;
class LinkToolBar;
class MDIManager;
class PreferenceDialog;
class QAction;
class QDialog;
class QMenu;
class QSplitter;
class QToolBar;
class StatusBar;
class ButtonToolBar;
class Window;
class WorkspaceWindow;
class WindowToolBar;

// Made once by main. It follows which document window of its workspace is active, routes
// its commands to it and opens the addresses it is given. It carries the menu bar (its
// entries' states set before each menu shows) and binds every menu key once. The button,
// window and bookmark bars, the hot list and the transfer window come later; the slots that
// drive them do what they can without them.
class MainWindow : public QMainWindow, public DocumentWindowFactory {
    Q_OBJECT
public:
    // The Window menu lists the workspace's windows from this id on; the first nine have keys.
    static constexpr int kFirstWindowEntry = 40000;
    static constexpr int kListedKeys = 9;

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
    // The "Bookmark bar" the hot list keeps in step with its link-bar folder.
    LinkToolBar* linkToolBar() const { return m_linkToolBar; }

    // The menu entry of the id (in any menu), or null.
    QAction* menuEntry(int id) const { return m_entries.value(id); }
    // The menu-bar menus in order, and the Bookmarks and Window menus.
    const QList<QMenu*>& menus() const { return m_menus; }
    QMenu* bookmarksMenu() const { return m_bookmarksMenu; }
    QMenu* windowMenu() const { return m_windowMenu; }
    // Called by the menu builders for each entry they make.
    void registerMenuEntry(int id, QAction* action) { m_entries.insert(id, action); }
    // 0 not shown, 1 top, 2 bottom, 3 left, 4 right.
    int toolBarLocation(QToolBar* bar) const;
    // The stand-in find dialog, or null before the first Find.
    QDialog* findDialog() const { return m_findDialog; }
    bool hiddenAcceleratorsEnabled() const { return m_hiddenAccelerators; }
    StatusBar* statusBar() const { return m_statusBar; }
    ButtonToolBar* buttonBar() const { return m_buttonBar; }
    // The bar of one button per workspace window, or null when bare.
    WindowToolBar* windowBar() const { return m_windowBar; }

    // The address of a local file, its reserved characters escaped ("#" as "%23").
    static QString FileAddress(const QString& path);
    // The preference dialog once made, else null.
    PreferenceDialog* preferenceDialog() const;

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
    // Shows the one preference dialog (made on first use) on the page of that id.
    void preferences(int page = 1);
    // "Direct URL addressing": a non-empty address typed there is opened.
    void openRemote();
    // "Set home page", run modally.
    void setHome();
    // Shows the transfer window, made on first use (also the save path's first step).
    void specialDownload();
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
    void toolBarLocationChanged(QToolBar* bar);
    void reconfigureToolbars();
    void reconfigureHotlist();
    // F4: shows or hides the docked hot list.
    void hotlistVisibilityToggle();
    // Puts the shown, docked hot list at its side of the splitter with its width.
    void placeDockedHotList();
    // F7: shows the hot list and gives it the focus.
    void setHotlistFocus();
    void reconfigureMdiManager();

    // Menus.
    void menu();
    void enableMenuHiddenAccelerators(bool on);
    void setupFileMenu();
    void setupEditMenu();
    void setupViewMenu();
    void setupHotlistMenu();
    void setupButtonBarMenu();
    void setupStatusBarMenu();
    void setupWindowBarMenu();
    void setupProgressBarMenu();
    void setupLinkBarMenu();
    void setupNavigationMenu();
    void setupWindowMenu();

    // Edit, navigation and help commands.
    void cut();
    void copy();
    void paste();
    void del();
    void selectAll();
    void find();
    void slotSearch(const SearchParameter& parameter);
    void findNext();
    void findPrev();
    void embedSearchTool();
    void previous();
    void next();
    void reload();
    void reloadFrame();
    void reloadAllDocuments();
    void loadAllImages();
    void stop();
    void home();
    void addActive();
    void helpContents();
    void helpKeyboard();
    void tirelHome();
    void tirelSupport();
    void tirelContact();
    void aboutTirel();
    void aboutQt();

    // Bars and the hot list (the bars that are not built yet keep only their preferences).
    void hotlistDock();
    void hotlistFloat();
    void hotlistOff();
    void hotlistDockLeft();
    void hotlistStayOnTop();
    void buttonBarTop();
    void buttonBarBottom();
    void buttonBarLeft();
    void buttonBarRight();
    void buttonBarOff();
    void buttonBarSimple();
    void buttonBarFull();
    void statusBarTop();
    void statusBarBottom();
    void statusBarOff();
    void statusBarShowClock();
    void statusBarShowClock(bool on);
    void statusBar24HourClock();
    void statusBar24HourClock(bool on);
    void windowBarTop();
    void windowBarBottom();
    void windowBarLeft();
    void windowBarRight();
    void windowBarOff();
    // The window bar's click: true shows and activates the window, false minimizes it.
    void slotSetWindowState(QWidget* window, bool show);
    // "Button Border" and "Button Separators" written and applied; without an argument the
    // opposite of the bar's state.
    void buttonBarShowBorder();
    void buttonBarShowBorder(bool on);
    void buttonBarShowSeparators();
    void buttonBarShowSeparators(bool on);
    // "Button Type" 0, 1 or 2 written and applied.
    void buttonBarShowImages();
    void buttonBarShowText();
    void buttonBarShowTextAndImages();
    void linkBarTop();
    void linkBarBottom();
    void linkBarLeft();
    void linkBarRight();
    void linkBarOff();
    void progressBarTop();
    void progressBarBottom();
    void progressBarToggle();
    void localButtonBar() {}

    // Window tracking.
    void updateActivatedWindow(QWidget* window, bool deactivated);
    void updateEmptyWorkspace();
    void addWindowEntry(QWidget* window);
    void removeWindowEntry(QWidget* window);
    void updateHiddenWindow(QWidget* window);
    void setWindowTitle(QWidget* window, const QString& title);
    void updateWindowList();
    void windowSelected(int id);

    // The transfer list's workspace window: made and shown, brought to the front, or closed
    // (the list itself lives on, hidden under the main window).
    void showTransferWindow(bool show);
    // The hot list docked at its side of the splitter, or floating in a workspace window of
    // its own; hideHotList puts it back into the splitter, hidden.
    void showHotList(bool docked);
    void hideHotList();
    // The floating hot-list window stays on top (or stops) and comes to the front.
    void setHotListStayOnTop(bool on);
    // The workspace window of the floating hot list, or null.
    WorkspaceWindow* hotListWindow() const;
    // Whether the hot list opens docked (true at start) or floating, for the whole program.
    static bool hotListDockedMode();

    // The workspace window holding the transfer list, or null while closed.
    WorkspaceWindow* transferWindow() const;

signals:
    void sigFullScreen(bool on);
    // The button bar's place in the location-menu numbering (0 top .. 3 right, 4 off).
    void sigToolbarMoved(int location);
    void sigSelectAll();
    void sigTirelHome();
    void sigTirelSupport();
    void sigTirelContact();
    void sigSaveAs();
    void sigSaveAll();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Tab never leaves for a widget of an inactive workspace window.
    bool focusNextPrevChild(bool next) override;
    // Status tips (the bar buttons' tool-tip texts) show in the program's own status bar.
    bool event(QEvent* event) override;

private:
    void setupMenuBar();
    // The status bar placed by "Status Line": 0 off, 1 top, anything else the bottom.
    void applyBarPreferences();
    // Each key once on this window: the menu entries only show their keys.
    void bindKeys();
    void bindKey(const char* keys, std::function<void()> act);
    // A menu key: acts when its entry's setup rule allows it now; keys outside the
    // accelerator lists act only while the menu bar is shown.
    void actOnKey(int id, bool accelerator);
    void runSetupOf(int id);
    void setEntry(int id, bool enabled);
    void checkEntry(int id, bool checked);
    void setButtonBarLocation(int location);
    // Enables the button bar's window commands by the active window.
    void updateButtonBar();
    const SearchParameter& currentSearch();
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
    LinkToolBar* m_linkToolBar = nullptr;
    QHash<int, QAction*> m_entries;
    QList<QMenu*> m_menus;
    QMenu* m_bookmarksMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QDialog* m_findDialog = nullptr;
    StatusBar* m_statusBar = nullptr;
    ButtonToolBar* m_buttonBar = nullptr;
    bool m_hiddenAccelerators = false;
    QPointer<PreferenceDialog> m_preferenceDialog;
    // Takes address drops on the workspace and the document windows.
    DndFilter* m_dndFilter = nullptr;
    QPointer<WorkspaceWindow> m_transferWindow;
    QPointer<WorkspaceWindow> m_hotListWindow;
    WindowToolBar* m_windowBar = nullptr;
    void makeWindowBar();
    void setWindowBarLocation(int location);
    void setLinkBarLocation(int location);
};
