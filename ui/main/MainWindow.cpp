// ui/main/MainWindow.cpp
// The browser's single top-level window: the workspace of document windows, opening addresses, window tracking.
#include "ui/find/FindDialog.h"
#include "ui/main/MainWindow.h"

#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "ui/dialogs/prompts/ExitDialog.h"
#include "ui/main/BuildMenus.h"
#include "ui/toolbars/StatusBar.h"
#include "ui/dnd/DndFilter.h"
#include "ui/document/DocumentWindow.h"
#include "ui/linkbar/LinkManager.h"
#include "ui/linkbar/LinkToolBar.h"
#include "ui/seams/HotListViewFactory.h"
#include "ui/transfer/TransferPictures.h"
#include "ui/transfer/TransferWindow.h"
#include "ui/seams/HotListViewInterface.h"
#include "ui/prefs/HomePageDialog.h"
#include "ui/prefs/PreferenceDialog.h"
#include "ui/prefs/UrlDialog.h"
#include "ui/toolbars/ButtonManager.h"
#include "ui/toolbars/ButtonToolBar.h"
#include "ui/toolbars/UrlToolBar.h"
#include "ui/windowbar/WindowButtonManager.h"
#include "ui/windowbar/WindowToolBar.h"
#include "ui/workspace/MDIManager.h"
#include "ui/workspace/MDIChild.h"
#include "ui/workspace/WorkspaceWindow.h"
#include "url/registry/UrlRegistry.h"
#include "windows/window/WindowList.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFileDialog>
#include <QDebug>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Set by the constructor and cleared by the destructor, so instance() returns null before the
// window exists and once its destructor has run.
MainWindow* g_mainWindow = nullptr;
// The hot list opens docked until Floating is chosen; the choice holds for the run.
bool g_hotListDockedMode = true;

constexpr const char* kCaption = "Tirel 4.0b1";
constexpr const char* kSearchPage = "http://www.tirel.example/search.html";

// The preferences hang on the current registry, so without one there are none. Callers test for
// null and then fall back on a default or leave the write out.
Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

// Flushes after the line, since standard output is block-buffered when it goes to a pipe or a file
// and the name would otherwise appear late.
void Placeholder(const char* name)
{
    std::printf("%s\n", name);
    std::fflush(stdout);
}

}  // namespace

// A bare window has the workspace, drag and drop and the F8 and F9 actions, but no menus, bars or
// hot list. Their pointers stay null, so the slots that use them test first. updateActivatedWindow
// also leaves m_active null in a bare window, so commands that need an active document do nothing
// there.
MainWindow::MainWindow(bool bare) : QMainWindow(nullptr), m_bare(bare)
{
    // qFatal ends the program; the check stands before the assignment so that the first window's
    // pointer is not overwritten.
    if (g_mainWindow)
        qFatal("Sorry, no can do, you can only have one MainWindow.");
    g_mainWindow = this;
    setObjectName(QStringLiteral("Tirel main window"));

    // The splitter holds the workspace frame and, at most, the docked hot list beside it.
    // placeDockedHotList counts on these two places when it works out the other index.
    m_splitter = new QSplitter(this);
    auto* frame = new QFrame(m_splitter);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    frame->setLineWidth(1);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mdi = new MDIManager(frame, "mdimanager");
    layout->addWidget(m_mdi);
    connect(m_mdi, &MDIManager::windowActivated, this, &MainWindow::updateActivatedWindow);
    connect(m_mdi, &MDIManager::empty, this, &MainWindow::updateEmptyWorkspace);
    // Addresses dropped on the workspace or a document window open there.
    m_dndFilter = new DndFilter(this, false);
    connect(m_dndFilter, &DndFilter::urlDecoded, this, qOverload<const QString&, QObject*, bool>(&MainWindow::openUrl));
    m_mdi->installEventFilter(m_dndFilter);
    // Needs m_mdi, so it runs after the workspace is made. It is also the method to call when the
    // preferences change later.
    reconfigureMdiManager();
    m_mdi->setVisibleIcons(false);
    m_mdi->setBackground(palette().dark());
    m_mdi->setAcceptDrops(true);
    m_mdi->setAnimateInterval(300);
    m_mdi->setBypassIcons(false);
    setCentralWidget(m_splitter);
    // A null window with an empty title sets the plain caption and touches neither the window bar
    // nor the Window menu, neither of which exists at this point.
    setWindowTitle(nullptr, QString());

    // Each key is bound once (a key bound twice fires neither); the menus reuse the actions.
    m_urlEntryFocusAction = new QAction(tr("Go to address field"), this);
    m_urlEntryFocusAction->setShortcut(QKeySequence(Qt::Key_F8));
    connect(m_urlEntryFocusAction, &QAction::triggered, this, &MainWindow::setUrlEntryFocus);
    addAction(m_urlEntryFocusAction);
    m_activeDocumentFocusAction = new QAction(tr("Go to document"), this);
    m_activeDocumentFocusAction->setShortcut(QKeySequence(Qt::Key_F9));
    connect(m_activeDocumentFocusAction, &QAction::triggered, this, &MainWindow::setActiveDocumentFocus);
    addAction(m_activeDocumentFocusAction);

    // The hot list, docked at the left of the workspace; it starts hidden.
    if (!m_bare && HotListViewFactory::Installed()) {
        m_linkToolBar = new LinkToolBar(this, "linkbar");
        addToolBar(Qt::TopToolBarArea, m_linkToolBar);
        // The hot list is created as a child of the splitter and then moved to index 0, left of
        // the workspace frame. The stretch factors let the workspace take the extra room when the
        // window grows.
        m_hotList = HotListViewFactory::Installed()->CreateHotListView(this, m_splitter);
        m_splitter->insertWidget(0, m_hotList);
        m_splitter->setStretchFactor(0, 0);
        m_splitter->setStretchFactor(1, 1);
        connect(m_hotList, &HotListViewInterface::newUrl, this, qOverload<const QString&>(&MainWindow::openUrl));
        connect(m_hotList, &HotListViewInterface::newUrls, this, &MainWindow::openUrls);
        connect(m_hotList, &HotListViewInterface::statusMessage, this, &MainWindow::slotHighlightUrl);
        // The widget's visibility and the shown state that isShown() reports are set separately.
        // The toggles and menu marks go by isShown(), so both have to change together.
        m_hotList->hide();
        m_hotList->setShown(false);
        // bindKeys looks at this pointer and the one for F7 to see whether the keys are taken, so
        // these actions must be made before it runs.
        m_hotlistToggleAction = new QAction(tr("Show hot list"), this);
        m_hotlistToggleAction->setShortcut(QKeySequence(Qt::Key_F4));
        connect(m_hotlistToggleAction, &QAction::triggered, this, &MainWindow::hotlistVisibilityToggle);
        addAction(m_hotlistToggleAction);
        m_hotlistFocusAction = new QAction(tr("Go to hot list"), this);
        m_hotlistFocusAction->setShortcut(QKeySequence(Qt::Key_F7));
        connect(m_hotlistFocusAction, &QAction::triggered, this, &MainWindow::setHotlistFocus);
        addAction(m_hotlistFocusAction);
    }

    if (!m_bare) {
        // Comes before setBookmarkMenu and before the first updateWindowList that has work to do,
        // because it fills m_bookmarksMenu and m_windowMenu.
        setupMenuBar();
        // The hot list fills the Bookmarks menu with its main folder.
        if (m_hotList)
            m_hotList->setBookmarkMenu(m_bookmarksMenu);
        bindKeys();
        m_buttonBar = new ButtonToolBar(tr("Button bar"), this, this);
        addToolBar(Qt::TopToolBarArea, m_buttonBar);
        connect(m_buttonBar, &CommonToolBar::hidden, this, [this] { toolBarLocationChanged(m_buttonBar); });
        // The bar's bookmarks button offers the active folder's contents.
        if (m_hotList) {
            connect(m_hotList, &HotListViewInterface::activeMenuChanged, m_buttonBar, &ButtonToolBar::setBookmarkMenu);
            m_buttonBar->setBookmarkMenu(m_hotList->activeFolderMenu());
        }
        makeWindowBar();
        m_statusBar = new StatusBar(tr("Status bar"), this);
        addToolBarBreak(Qt::BottomToolBarArea);
        addToolBar(Qt::BottomToolBarArea, m_statusBar);
        connect(m_statusBar, &CommonToolBar::hidden, this, [this] { toolBarLocationChanged(m_statusBar); });
        // Runs once both bars exist, since applyBarPreferences uses their pointers without testing
        // them.
        applyBarPreferences();
        updateButtonBar();
    }
}

// The status line is stored as 0 for hidden, 1 for top and 2 for bottom, the same codes that
// toolBarLocationChanged writes. Without preferences it counts as 2, so the bar goes to the
// bottom. Callers must have made the button bar and the status bar.
void MainWindow::applyBarPreferences()
{
    const Prefs* prefs = CurrentPrefs();
    const int line = prefs ? prefs->GetStatusLine() : 2;
    // The qualified call goes straight to Qt's hide and passes by a hide that the bar's own class
    // may declare.
    if (prefs && prefs->GetToolBarType() == 0)
        m_buttonBar->QToolBar::hide();
    if (line == 0) {
        m_statusBar->QToolBar::hide();
    } else {
        // The bar is already in the window; adding it again moves it to the given area. For
        // example, a stored 1 takes it from the bottom, where the constructor put it, to the top.
        addToolBar(line == 1 ? Qt::TopToolBarArea : Qt::BottomToolBarArea, m_statusBar);
        m_statusBar->show();
    }
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // The hot list saves as it goes, while everything it may ask is still whole.
    delete std::exchange(m_hotList, nullptr);
    // The windows go with the children after this body; nothing of this class may hear of
    // them then.
    m_mdi->disconnect(this);
    // A closed window waiting for its deletion has left the list but is still a child; the
    // transfer and hot-list windows report their hiding too.
    for (WorkspaceWindow* window : findChildren<WorkspaceWindow*>())
        window->disconnect(this);
    // The document windows are children and outlive this body, but instance() and
    // activeDocumentWindow() must not lead to them or to this window from here on.
    m_active = nullptr;
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

void MainWindow::reconfigureHotlist()
{
    if (!m_bare && m_hotList)
        m_hotList->reconfigure();
}

// Hiding goes through hotlistOff, which also returns the focus to the document. Showing uses the
// mode chosen last, docked or floating.
void MainWindow::hotlistVisibilityToggle()
{
    if (!m_hotList)
        return;
    if (m_hotList->isShown())
        hotlistOff();
    else
        showHotList(g_hotListDockedMode);
}

// Puts the hot list on its chosen side of the splitter and shares out the width. Called after the
// list is shown docked and when its side changes.
void MainWindow::placeDockedHotList()
{
    if (!m_hotList)
        return;
    // Without a remembered width: the hot list's own, at most a third of the window.
    int width = m_hotList->dockedWidth();
    // For a window 900 wide and a size hint of 400, the limit of 900 / 3 = 300 wins. With a
    // splitter of 900 the sizes become 300 for the hot list and 600 for the workspace. The max
    // with 0 below keeps the workspace from a negative size when the remembered width exceeds the
    // splitter.
    if (width < 1)
        width = std::min(m_hotList->sizeHint().width(), this->width() / 3);
    const int total = m_splitter->width();
    if (m_hotList->isDockedLeft()) {
        // Inserting a widget that the splitter already holds moves it, so this also serves to
        // change sides. The order of the sizes must follow the order of the widgets.
        m_splitter->insertWidget(0, m_hotList);
        m_splitter->setSizes({width, std::max(0, total - width)});
    } else {
        m_splitter->addWidget(m_hotList);
        m_splitter->setSizes({std::max(0, total - width), width});
    }
    // With two widgets in the splitter, 1 minus the hot list's index is the workspace: 0 gives 1
    // and 1 gives 0. The factors are set again here because the indexes change with the side.
    m_splitter->setStretchFactor(m_splitter->indexOf(m_hotList), 0);
    m_splitter->setStretchFactor(1 - m_splitter->indexOf(m_hotList), 1);
}

// A hidden hot list is opened first, in the mode chosen last, because a hidden widget cannot take
// the keyboard focus.
void MainWindow::setHotlistFocus()
{
    if (!m_hotList)
        return;
    if (!m_hotList->isShown())
        showHotList(g_hotListDockedMode);
    m_hotList->setFocus(Qt::ShortcutFocusReason);
}

MainWindow* MainWindow::instance()
{
    return g_mainWindow;
}

// Null when nothing is active, when the active workspace window is not a document (the transfer or
// hot-list window), and in a bare window.
DocumentWindow* MainWindow::activeDocumentWindow() const
{
    return m_active;
}

// Returns a new list without the entries whose window is gone. Callers can therefore loop over it
// while m_documentWindows changes, though the pointers are plain and do not follow a deletion.
QList<DocumentWindow*> MainWindow::documentWindows() const
{
    QList<DocumentWindow*> list;
    for (const QPointer<DocumentWindow>& window : m_documentWindows) {
        if (window)
            list.append(window);
    }
    return list;
}

QString MainWindow::FileAddress(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// ---------------------------------------------------------------------------------------
// Document windows and addresses

DocumentWindow* MainWindow::createDocumentWindow()
{
    // The other ways to open a document window in this class come through here, so tracking,
    // signals and drop handling are set up in one place.
    auto* window = new DocumentWindow(m_mdi, this);
    m_documentWindows.append(window);
    // The signals are connected before the workspace adopts the window, so a close, hide or title
    // change during adoption is already heard.
    connect(window, &WorkspaceWindow::closed, this, &MainWindow::removeWindowEntry);
    connect(window, &WorkspaceWindow::hidden, this, &MainWindow::updateHiddenWindow);
    connect(window, &DocumentWindow::urlHighlighted, this, &MainWindow::slotHighlightUrl);
    connect(window, &DocumentWindow::windowTitleChanged, this,
            qOverload<QWidget*, const QString&>(&MainWindow::setWindowTitle));
    // A window deleted without closing leaves the lists too.
    connect(window, &QObject::destroyed, this, [this, window] {
        // By the time destroyed is emitted the document part of the object is gone, so the
        // captured pointer is only compared, not used. The QPointer in the list may already read
        // null, which the isNull test covers; it also sweeps out other dead entries.
        m_documentWindows.removeIf([window](const QPointer<DocumentWindow>& p) { return p.isNull() || p == window; });
    });
    window->setAcceptDrops(true);
    if (m_dndFilter)
        window->installEventFilter(m_dndFilter);
    // The window bar gets its button before adoption, so that updateActivatedWindow has a button
    // to mark if adopting the window activates it.
    addWindowEntry(window);
    m_mdi->adoptWindow(window);
    return window;
}

// The same window that newDocWindow makes, handed out as its core Window for callers that do not
// deal with widgets.
Window* MainWindow::NewDocumentWindow()
{
    return createDocumentWindow()->coreWindow();
}

DocumentWindow* MainWindow::newWin()
{
    return createDocumentWindow();
}

DocumentWindow* MainWindow::newDocWindow()
{
    return createDocumentWindow();
}

DocumentWindow* MainWindow::newDocWindow(const QString& url)
{
    DocumentWindow* window = createDocumentWindow();
    window->gotoUrl(url);
    return window;
}

void MainWindow::newSearchWindow()
{
    newDocWindow(QString::fromLatin1(kSearchPage));
}

void MainWindow::openUrl(const QString& url)
{
    openUrls(QStringList {url});
}

// Only the first address may go to the active window; each later one gets a new window of its own.
// An empty list opens nothing.
void MainWindow::openUrls(const QStringList& urls)
{
    for (int i = 0; i < urls.size(); ++i) {
        DocumentWindow* window = nullptr;
        if (i == 0 && m_active && !m_active->currentUrl().isEmpty())
            window = m_active;
        else
            window = createDocumentWindow();
        window->gotoUrl(urls[i]);
    }
}

// Opens an address for a drop or for a caller that names the place. A null target or the workspace
// itself means a new window, while a document window as target is reused. A target that is none of
// the tracked document windows opens nothing.
void MainWindow::openUrl(const QString& url, QObject* target, bool background)
{
    // The flag has to be on before the window is created and stay on through its activation, since
    // the workspace reads it while it does both. It is switched off at the end so that windows
    // opened later come to the front again.
    m_mdi->setOpenInBackground(background);
    DocumentWindow* window = nullptr;
    if (!target || target == m_mdi) {
        window = createDocumentWindow();
    } else {
        for (DocumentWindow* candidate : documentWindows()) {
            // The target is compared by address with the tracked windows and is not used itself,
            // so an object of another kind simply matches nothing.
            if (candidate == target)
                window = candidate;
        }
    }
    if (window) {
        window->gotoUrl(url);
        m_mdi->activateWindow(window);
    }
    m_mdi->setOpenInBackground(false);
}

void MainWindow::open()
{
    // A cancelled dialog returns an empty path, and then nothing is opened.
    const QString path = QFileDialog::getOpenFileName(this);
    if (!path.isEmpty())
        openUrl(FileAddress(path));
}

void MainWindow::fileClose()
{
    m_mdi->closeActiveWindow();
}

void MainWindow::closeWindow()
{
    m_mdi->closeActiveWindow();
}

void MainWindow::saveAs()
{
    // connectActive ties this signal to the active document window, so with no document active the
    // command has no effect. sigSaveAll and sigSelectAll work the same way.
    emit sigSaveAs();
}

void MainWindow::saveAll()
{
    emit sigSaveAll();
}

void MainWindow::print()
{
    Placeholder("MainWindow::print()");
}

void MainWindow::printSetup()
{
    Placeholder("MainWindow::printSetup()");
}

void MainWindow::printSM()
{
    Placeholder("MainWindow::printSM()");
}

void MainWindow::offlineMode()
{
    Placeholder("MainWindow::offlineMode()");
}

void MainWindow::preferences(int page)
{
    // One dialog for the whole run: later calls show it again on the page asked for.
    if (!m_preferenceDialog)
        m_preferenceDialog = new PreferenceDialog(window(), "preference", false);
    // The page is chosen before the dialog shows, so it does not appear on its old page first.
    // Raising and activating are for a dialog that is already open but lies behind other windows,
    // where show alone changes nothing.
    m_preferenceDialog->showPage(static_cast<unsigned>(page));
    m_preferenceDialog->show();
    m_preferenceDialog->raise();
    m_preferenceDialog->activateWindow();
}

PreferenceDialog* MainWindow::preferenceDialog() const
{
    return m_preferenceDialog;
}

void MainWindow::openRemote()
{
    UrlDialog dialog(this, "url", true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Blanks around the typed address are dropped first, so an entry of blanks alone counts as
    // empty and opens nothing.
    const QString address = dialog.text().trimmed();
    if (address.isEmpty())
        return;
    openUrl(address);
}

void MainWindow::setHome()
{
    HomePageDialog dialog(this, "homepage", true);
    dialog.exec();
}

void MainWindow::duplicateWindows()
{
    if (m_active)
        m_active->cloneWindow();
}

void MainWindow::closeAll()
{
    // Each close may be refused; stop when a pass closes nothing.
    int before = -1;
    // Starting from -1 lets the first pass run. With three windows of which the second refuses,
    // before is 3 and one closes; before becomes 2, the refusal leaves 2, and the loop ends. The
    // windows behind the one that refused stay open too.
    while (!m_mdi->windowList().isEmpty() && m_mdi->windowList().size() != before) {
        before = static_cast<int>(m_mdi->windowList().size());
        m_mdi->closeWindow(m_mdi->windowList().first());
    }
}

void MainWindow::cascade()
{
    m_mdi->cascade();
}

void MainWindow::tileVertical()
{
    m_mdi->tileVertical();
}

void MainWindow::tileHorizontal()
{
    m_mdi->tileHorizontal();
}

void MainWindow::minimizeAll()
{
    m_mdi->minimizeAllWindows();
}

void MainWindow::arrangeIcons()
{
    m_mdi->arrangeIcons();
}

void MainWindow::nextWindow()
{
    m_mdi->activateNextWindow();
}

void MainWindow::previousWindow()
{
    m_mdi->activatePreviousWindow();
}

void MainWindow::specialCache()
{
    newDocWindow(QStringLiteral("tirel:cache"));
}

void MainWindow::specialGlobalHistory()
{
    newDocWindow(QStringLiteral("tirel:history"));
}

void MainWindow::specialPlugins()
{
    newDocWindow(QStringLiteral("tirel:plugins"));
}

// Flips the CSS mode of the active document, whatever the name suggests. setupViewMenu shows the
// mode as the check mark of entry 10205.
void MainWindow::scrollBars()
{
    if (m_active)
        m_active->setCssMode(!m_active->cssMode());
}

void MainWindow::source()
{
    if (m_active)
        m_active->viewSource();
}

void MainWindow::frameSource()
{
    if (m_active)
        m_active->viewFrameSource();
}

void MainWindow::fullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    // Sent after the switch, so receivers get the new state and not the one being left.
    emit sigFullScreen(isFullScreen());
}

void MainWindow::setActiveDocumentFocus()
{
    if (!m_active)
        return;
    // The window is shown first because it may be minimized or hidden, and the focus cannot go to
    // a window that is not visible.
    m_mdi->showWindow(m_active);
    m_active->setFocus();
}

void MainWindow::setUrlEntryFocus()
{
    if (m_active && m_active->urlToolBar())
        m_active->urlToolBar()->setFocus();
}

void MainWindow::slotHighlightUrl(const QString& text)
{
    if (m_statusBar)
        m_statusBar->message(text);
}

// Several bars report here, but only the status bar's place is stored. The result of
// toolBarLocation is kept when it is 1 (top) or 2 (bottom); anything else is saved as 0, which
// applyBarPreferences reads as hidden.
void MainWindow::toolBarLocationChanged(QToolBar* bar)
{
    if (!bar || bar != m_statusBar)
        return;
    if (Prefs* prefs = CurrentPrefs()) {
        const int location = toolBarLocation(bar);
        prefs->SetStatusLine(location == 1 ? 1 : location == 2 ? 2 : 0);
    }
}

// Tells the bars to take up changed preferences. The address bars belong to the document windows
// and not to this window, so they are reached one window at a time.
void MainWindow::reconfigureToolbars()
{
    if (m_bare)
        return;
    if (m_statusBar)
        m_statusBar->reconfigure();
    if (m_buttonBar)
        m_buttonBar->reconfigure();
    if (m_windowBar)
        m_windowBar->reconfigure();
    if (m_linkToolBar)
        m_linkToolBar->reconfigure();
    for (DocumentWindow* window : documentWindows()) {
        if (UrlToolBar* toolbar = window->urlToolBar())
            toolbar->reconfigure();
    }
}

void MainWindow::reconfigureMdiManager()
{
    const Prefs* prefs = CurrentPrefs();
    // Without preferences both options are off.
    m_mdi->setMaximizeFirstWindow(prefs && prefs->GetMaximizeNewWindowsWhenAppropriate());
    m_mdi->setAutomaticTile(prefs && prefs->GetAutoTile());
    m_mdi->setAnimation(true);
}

// ---------------------------------------------------------------------------------------
// Menus and keys

void MainWindow::setupMenuBar()
{
    for (const MenuTable& table : BuildMenus::TopMenus()) {
        QMenu* built = BuildMenus::Build(table, this);
        // The window flags are passed along because setParent with a parent alone resets them, and
        // the menu would then lose its popup type and become an ordinary child widget.
        built->setParent(this, built->windowFlags());
        QAction* title = menuBar()->addMenu(built);
        title->setData(table.id);
        m_menus.append(built);
        // Two menus are kept by pointer: 10400, which the hot list fills, and 10800, to which
        // updateWindowList adds the open windows.
        if (table.id == 10400)
            m_bookmarksMenu = built;
        else if (table.id == 10800) {
            m_windowMenu = built;
            // A right click on the empty workspace opens it too.
            m_mdi->setWindowMenu(built);
        }
    }
    // Previous and Next start disabled.
    setEntry(10301, false);
    setEntry(10302, false);
}

// Binds a key to an action that sits on the main window and in no menu. The key therefore works
// while this window is active, whether or not a menu shows it.
void MainWindow::bindKey(const char* keys, std::function<void()> act)
{
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, std::move(act));
    addAction(action);
}

void MainWindow::bindKeys()
{
    for (const AlwaysKey& key : BuildMenus::AlwaysKeys()) {
        // F8 and F9 are bound above, also without menus; F4 and F7 with the hot list.
        if (qstrcmp(key.keys, "F8") == 0 || qstrcmp(key.keys, "F9") == 0)
            continue;
        // The pointers are set only when the constructor made the hot-list actions. Without a hot
        // list they are null and the two keys are bound here like the others.
        if ((qstrcmp(key.keys, "F4") == 0 && m_hotlistToggleAction) ||
            (qstrcmp(key.keys, "F7") == 0 && m_hotlistFocusAction))
            continue;
        // The copy keeps the slot name with the function that will use it. The slot is called by
        // name and without arguments, so it must be one that Qt's meta-object system knows.
        const QByteArray slot = key.slot;
        bindKey(key.keys, [this, slot] { QMetaObject::invokeMethod(this, slot); });
    }
    // A key bound twice fires neither: the first entry with a key takes it.
    QSet<QString> bound;
    for (const MenuTable& table : BuildMenus::Tables()) {
        for (const MenuEntry& entry : table.entries) {
            // Separators, sub-menus and entries without a key are passed over and do not claim
            // one. The tables list the menu-bar menus before the sub-menus, so a menu-bar entry
            // wins a key that a sub-menu repeats.
            if (!entry.keys || !entry.slot || bound.contains(QString::fromLatin1(entry.keys)))
                continue;
            bound.insert(QString::fromLatin1(entry.keys));
            // The id and flag are copied, and the action is looked up by id when the key is
            // pressed.
            const int id = entry.id;
            const bool accelerator = entry.accelerator;
            bindKey(entry.keys, [this, id, accelerator] { actOnKey(id, accelerator); });
        }
    }
    // Alt+W (close the active window) is the workspace's own key.
    // Alt+1 to Alt+9 pick the first nine windows of the Window menu's list.
    for (int n = 1; n <= kListedKeys; ++n) {
        const QByteArray keys = "Alt+" + QByteArray::number(n);
        // Alt+3 gives kFirstWindowEntry + 2, which is 40002, the id that updateWindowList gives
        // the third window. With fewer windows open no window has that id and the key does
        // nothing.
        bindKey(keys.constData(), [this, n] { windowSelected(kFirstWindowEntry + n - 1); });
    }
}

// Runs the setup slot of the menu that holds the entry, as opening that menu would. The search
// ends at the first table with the id; a menu without a setup slot, or an unknown id, changes
// nothing.
void MainWindow::runSetupOf(int id)
{
    for (const MenuTable& table : BuildMenus::Tables()) {
        for (const MenuEntry& entry : table.entries) {
            if (entry.id == id) {
                if (table.setupSlot)
                    QMetaObject::invokeMethod(this, table.setupSlot);
                return;
            }
        }
    }
}

// Makes a key press act like choosing the menu entry. Keys outside the accelerator lists are
// ignored while the menu bar is hidden; the others work in both states.
void MainWindow::actOnKey(int id, bool accelerator)
{
    if (!accelerator && !menuBar()->isVisible())
        return;
    QAction* action = menuEntry(id);
    if (!action)
        return;
    // An entry's enabled state dates from the last time its menu was set up, so it is brought up
    // to date before it is tested. Entry 10301, for instance, starts disabled, and its key would
    // stay dead until the menu had been opened once.
    runSetupOf(id);
    if (action->isEnabled())
        action->trigger();
}

// An id without an action is ignored, so the setup methods need not know whether an entry was
// built.
void MainWindow::setEntry(int id, bool enabled)
{
    if (QAction* action = menuEntry(id))
        action->setEnabled(enabled);
}

void MainWindow::checkEntry(int id, bool checked)
{
    if (QAction* action = menuEntry(id))
        action->setChecked(checked);
}

// Returns 0 for off, 1 top, 2 bottom, 3 left and 4 right. A missing or floating bar, or one that
// sits outside this window, also counts as 0. These codes are one higher than those that
// setLocation takes, where 0 is top and 3 is right, so the two must not be mixed.
int MainWindow::toolBarLocation(QToolBar* bar) const
{
    // isVisibleTo asks whether the bar would show together with this window, so the answer is
    // right even before the main window itself is on screen. The null test must stay first.
    if (!bar || !bar->isVisibleTo(this) || bar->parentWidget() != this || bar->isFloating())
        return 0;
    switch (toolBarArea(bar)) {
    case Qt::TopToolBarArea:
        return 1;
    case Qt::BottomToolBarArea:
        return 2;
    case Qt::LeftToolBarArea:
        return 3;
    case Qt::RightToolBarArea:
        return 4;
    default:
        return 0;
    }
}

void MainWindow::menu()
{
    menuBar()->setVisible(!menuBar()->isVisible());
    // Reads the visibility again after the change, so the accelerators are switched on exactly
    // when the menu bar has just been hidden.
    enableMenuHiddenAccelerators(!menuBar()->isVisible());
}

void MainWindow::enableMenuHiddenAccelerators(bool on)
{
    // The keys of the accelerator lists are bound once on this window in both states of the
    // menu bar; the state is kept for the keys that act only through a shown menu bar.
    m_hiddenAccelerators = on;
}

void MainWindow::setupFileMenu()
{
    // Entry 10003 needs just some active window, which may be the transfer or hot-list window. The
    // next two need an active document.
    setEntry(10003, m_mdi->activeWindow() != nullptr);
    setEntry(10004, m_active != nullptr);
    setEntry(10005, m_active != nullptr);
}

// Says which search the Edit commands repeat. While entry 10109 is checked and a document is
// active, it is that window's own search; otherwise it is the last one sent by the find dialog,
// kept in m_search.
const SearchParameter& MainWindow::currentSearch()
{
    QAction* embedded = menuEntry(10109);
    if (embedded && embedded->isChecked() && m_active)
        return m_active->searchParameter();
    return m_search;
}

void MainWindow::setupEditMenu()
{
    for (int id : {10101, 10102, 10103, 10104})
        setEntry(id, false);
    setEntry(10105, m_active != nullptr);
    setEntry(10106, m_active != nullptr);
    // Repeating a search needs both a document to search and a text to look for. The test for
    // m_active comes first and spares the lookup when there is none.
    const bool searchable = m_active && !currentSearch().text.isEmpty();
    setEntry(10107, searchable);
    setEntry(10108, searchable);
}

void MainWindow::setupViewMenu()
{
    checkEntry(10204, menuBar()->isVisible());
    checkEntry(10205, m_active && m_active->cssMode());
    for (int id : {10205, 10208, 10209})
        setEntry(id, m_active != nullptr);
    checkEntry(10210, isFullScreen());
}

void MainWindow::setupHotlistMenu()
{
    // Exactly one of the first three entries gets the mark: docked, floating or off. Without a hot
    // list shown is false, so it is the entry for off.
    const bool shown = m_hotList && m_hotList->isShown();
    const bool docked = m_hotList && m_hotList->isDocked();
    checkEntry(10221, shown && docked);
    checkEntry(10222, shown && !docked);
    checkEntry(10223, !shown);
    checkEntry(10224, m_hotList && m_hotList->isDockedLeft());
    checkEntry(10225, m_hotList && m_hotList->stayOnTop());
}

namespace {

// The codes are those the commands below store: 0 for off, 1 for the simple layout and 2 for the
// full one. A missing value or missing preferences count as 2.
int ToolbarType(Prefs* prefs)
{
    return prefs ? prefs->Store().ReadInt("User Prefs", "Toolbar Type", 2) : 2;
}

}  // namespace

void MainWindow::setupButtonBarMenu()
{
    const int location = toolBarLocation(m_buttonBar);
    // The entries stand in the order of the location codes, with off first. For a bar at the
    // bottom the code is 2, so ids[2], entry 10242, gets the mark and the other four lose theirs.
    const int ids[] = {10245, 10241, 10242, 10243, 10244};
    for (int code = 0; code < 5; ++code)
        checkEntry(ids[code], location == code);
    // The layout marks come from the stored type and not from the bar. With type 0, a bar switched
    // off, neither is set.
    const int type = ToolbarType(CurrentPrefs());
    checkEntry(10246, type == 1);
    checkEntry(10247, type == 2);
}

void MainWindow::setupStatusBarMenu()
{
    const Prefs* prefs = CurrentPrefs();
    const int location = toolBarLocation(m_statusBar);
    checkEntry(10281, location == 1);
    checkEntry(10282, location == 2);
    checkEntry(10283, location == 0);
    checkEntry(10284, prefs && prefs->GetShowClock());
    checkEntry(10285, prefs && prefs->Get24HourClock());
}

void MainWindow::setupWindowBarMenu()
{
    // By location code: 0 off, 1 top, 2 bottom, 3 left, 4 right.
    const int location = toolBarLocation(m_windowBar);
    const int ids[] = {10291, 10292, 10293, 10294, 10295};
    for (int code = 0; code < 5; ++code)
        checkEntry(ids[code], code == location);
}

// Without a link bar the location is 0, so the first entry of the list, 10271, gets the mark.
void MainWindow::setupLinkBarMenu()
{
    const int location = toolBarLocation(m_linkToolBar);
    const int ids[] = {10271, 10272, 10273, 10274, 10275};
    for (int code = 0; code < 5; ++code)
        checkEntry(ids[code], code == location);
}

void MainWindow::setupProgressBarMenu()
{
    const Prefs* prefs = CurrentPrefs();
    // The stored position is 1 for top and 0 for bottom, as progressBarTop and progressBarBottom
    // write it; without preferences it counts as 0.
    const int position = prefs ? prefs->GetProgressBarPosition() : 0;
    checkEntry(10232, position == 1);
    checkEntry(10233, position == 0);
    UrlToolBar* toolbar = m_active ? m_active->urlToolBar() : nullptr;
    setEntry(10231, toolbar != nullptr);
    // Visibility is asked relative to the document window, so a bar that is switched on keeps its
    // mark even when the window itself is not on screen.
    checkEntry(10231, toolbar && toolbar->isVisibleTo(m_active));
}

void MainWindow::setupNavigationMenu()
{
    setEntry(10301, m_active && m_active->canGoBack());
    setEntry(10302, m_active && m_active->canGoForward());
    setEntry(10303, m_active != nullptr);
    setEntry(10311, m_active != nullptr);
}

void MainWindow::setupWindowMenu()
{
    // This covers every kind of workspace window, while entry 10806 is tied to a document. Entries
    // 10814 and 10815 need at least two windows.
    const bool anyActive = m_mdi->activeWindow() != nullptr;
    setEntry(10806, m_active != nullptr);
    for (int id : {10807, 10808, 10809, 10810, 10811, 10812})
        setEntry(id, anyActive);
    // The window bar is not built yet: its location is 0.
    setEntry(10813, true);
    const bool several = m_mdi->windowList().size() > 1;
    setEntry(10814, several);
    setEntry(10815, several);
}

// ---------------------------------------------------------------------------------------
// Edit, navigation and help commands

void MainWindow::cut()
{
    qDebug("MainWindow::cut()");
}

void MainWindow::copy()
{
    qDebug("MainWindow::copy()");
}

void MainWindow::paste()
{
    qDebug("MainWindow::paste()");
}

void MainWindow::del()
{
    qDebug("MainWindow::del()");
}

void MainWindow::selectAll()
{
    emit sigSelectAll();
}

// Entry 10109 decides where searching happens. When it is checked the dialog is hidden and the
// find bars of the document windows are switched; when it is not, the bars are put away and the
// dialog comes up. Without a document window nothing happens.
void MainWindow::find()
{
    if (documentWindows().isEmpty())
        return;
    QAction* embedded = menuEntry(10109);
    if (embedded && embedded->isChecked()) {
        if (m_findDialog)
            m_findDialog->hide();
        for (DocumentWindow* window : documentWindows())
            window->slotShowFindToolBar(!DocumentWindow::IsFindToolBarShown());
        return;
    }
    for (DocumentWindow* window : documentWindows())
        window->slotShowFindToolBar(false);
    if (!m_findDialog) {
        // Made once and kept: Find leaves it open, Cancel hides it.
        auto* dialog = new FindDialog(this, "find", false);
        connect(dialog, &FindDialog::search, this, &MainWindow::slotSearch);
        m_findDialog = dialog;
    }
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

// The search is kept even when no document is active, so that findNext and findPrev can use it
// once there is one.
void MainWindow::slotSearch(const SearchParameter& parameter)
{
    m_search = parameter;
    if (m_active)
        m_active->slotSearch(parameter);
}

void MainWindow::findNext()
{
    if (!m_active)
        return;
    // The cast is there to write the direction into the stored search itself, so it stays set for
    // later searches. With an empty text the direction is still stored, but nothing is searched.
    SearchParameter& parameter = const_cast<SearchParameter&>(currentSearch());
    parameter.forward = true;
    if (!parameter.text.isEmpty())
        m_active->slotSearch(parameter);
}

void MainWindow::findPrev()
{
    if (!m_active)
        return;
    SearchParameter& parameter = const_cast<SearchParameter&>(currentSearch());
    parameter.forward = false;
    if (!parameter.text.isEmpty())
        m_active->slotSearch(parameter);
}

void MainWindow::embedSearchTool()
{
    // The entry is checkable: choosing it has toggled its check mark already.
    if (DocumentWindow::IsFindToolBarShown() || (m_findDialog && m_findDialog->isVisible()))
        find();
}

void MainWindow::previous()
{
    if (m_active)
        m_active->back();
}

void MainWindow::next()
{
    if (m_active)
        m_active->forward();
}

void MainWindow::reload()
{
    if (m_active)
        m_active->reload();
}

void MainWindow::reloadFrame()
{
    qDebug("MainWindow::reloadFrame()");
}

void MainWindow::reloadAllDocuments()
{
    for (DocumentWindow* window : documentWindows())
        window->reload();
}

void MainWindow::loadAllImages()
{
    qDebug("MainWindow::loadAllImages()");
}

void MainWindow::stop()
{
    if (m_active)
        m_active->slotCancelDownload();
}

// An active document is reused and otherwise a new window opens. A missing or empty address ends
// in a message and opens nothing. The stored address is bytes in the local encoding and is
// converted before use.
void MainWindow::home()
{
    const Prefs* prefs = CurrentPrefs();
    const char* address = prefs ? prefs->GetHomeURL() : nullptr;
    if (!address || !*address) {
        QMessageBox::critical(this, tr("Configuration error"), tr("You must setup a home URL first."));
        return;
    }
    const QString url = QString::fromLocal8Bit(address);
    if (m_active)
        m_active->gotoUrl(url);
    else
        newDocWindow(url);
}

void MainWindow::addActive()
{
    if (m_hotList)
        m_hotList->slotAddCurrent();
}

void MainWindow::helpContents()
{
    qDebug("MainWindow::helpContents()");
}

void MainWindow::helpKeyboard()
{
    qDebug("MainWindow::helpKeyboard()");
}

void MainWindow::tirelHome()
{
    // The signal goes to the active document window, so without one a blank window is opened
    // first. That must come before the emit, because connectActive makes the link when the window
    // is activated. The next two commands follow the same pattern.
    if (!m_active)
        newDocWindow(QString());
    emit sigTirelHome();
}

void MainWindow::tirelSupport()
{
    if (!m_active)
        newDocWindow(QString());
    emit sigTirelSupport();
}

void MainWindow::tirelContact()
{
    if (!m_active)
        newDocWindow(QString());
    emit sigTirelContact();
}

void MainWindow::aboutTirel()
{
    newDocWindow(QStringLiteral("tirel:about"));
}

void MainWindow::aboutQt()
{
    QMessageBox::aboutQt(this);
}

// ---------------------------------------------------------------------------------------
// Bars

void MainWindow::setButtonBarLocation(int location)
{
    // A bar switched off comes back in the full layout.
    Prefs* prefs = CurrentPrefs();
    // Read before the type is overwritten, since afterwards it could no longer be seen that the
    // bar was off. The type is stored even when there is no bar.
    const bool wasOff = prefs && ToolbarType(prefs) == 0;
    if (wasOff)
        prefs->SetToolbarType(2);
    if (!m_buttonBar)
        return;
    // The location codes are 0 top, 1 bottom, 2 left and 3 right, as the four commands below pass
    // them.
    m_buttonBar->setLocation(location);
    // The type was changed directly in the preferences, so the bar has to be told to take it up. A
    // bar that was on already has its layout.
    if (wasOff)
        m_buttonBar->reconfigure();
    m_buttonBar->manager()->show();
}

void MainWindow::buttonBarTop()
{
    setButtonBarLocation(0);
}

void MainWindow::buttonBarBottom()
{
    setButtonBarLocation(1);
}

void MainWindow::buttonBarLeft()
{
    setButtonBarLocation(2);
}

void MainWindow::buttonBarRight()
{
    setButtonBarLocation(3);
}

void MainWindow::buttonBarOff()
{
    if (m_buttonBar)
        m_buttonBar->QToolBar::hide();
    if (Prefs* prefs = CurrentPrefs())
        prefs->SetToolbarType(0);
    // 4 follows the four location codes 0 to 3 and stands for off here.
    emit sigToolbarMoved(4);
}

void MainWindow::buttonBarSimple()
{
    // An existing bar changes its layout through its manager. Without a bar the choice goes
    // straight to the preferences; the other looks of the button bar further down are split in the
    // same way.
    if (m_buttonBar)
        m_buttonBar->manager()->setOption(ButtonManager::FullLayout, false);
    else if (Prefs* prefs = CurrentPrefs())
        prefs->SetToolbarType(1);
}

void MainWindow::buttonBarFull()
{
    if (m_buttonBar)
        m_buttonBar->manager()->setOption(ButtonManager::FullLayout, true);
    else if (Prefs* prefs = CurrentPrefs())
        prefs->SetToolbarType(2);
}

void MainWindow::statusBarShowClock()
{
    QAction* entry = menuEntry(10284);
    // A chosen checkable entry has toggled itself: its state is the new one.
    statusBarShowClock(entry ? entry->isChecked() : true);
}

// Takes the wanted state directly and does not look at the menu entry. Preferences and bar are
// updated independently, so either may be missing.
void MainWindow::statusBarShowClock(bool on)
{
    if (Prefs* prefs = CurrentPrefs())
        prefs->SetShowClock(on ? 1 : 0);
    if (m_statusBar)
        m_statusBar->setShowClock(on);
}

void MainWindow::statusBarTop()
{
    if (!m_statusBar)
        return;
    // The constructor connects only the bar's hidden signal to the saving of its place, so a move
    // has to be reported by hand on the next line. Location 0 then reads back as toolBarLocation 1
    // and is stored as 1.
    m_statusBar->setLocation(0);
    toolBarLocationChanged(m_statusBar);
}

void MainWindow::statusBarBottom()
{
    if (!m_statusBar)
        return;
    m_statusBar->setLocation(1);
    toolBarLocationChanged(m_statusBar);
}

void MainWindow::statusBarOff()
{
    // No saving is done here: the hidden signal, connected in the constructor, leads to
    // toolBarLocationChanged, which stores 0 for a bar that is no longer visible.
    if (m_statusBar)
        m_statusBar->hide();
}

void MainWindow::statusBar24HourClock()
{
    QAction* entry = menuEntry(10285);
    statusBar24HourClock(entry ? entry->isChecked() : true);
}

void MainWindow::statusBar24HourClock(bool on)
{
    // The preference is written before the bar is told, because updateClock receives no value and
    // could otherwise draw the time in the old format.
    if (Prefs* prefs = CurrentPrefs())
        prefs->Set24HourClock(on ? 1 : 0);
    if (m_statusBar)
        m_statusBar->updateClock();
}

// Moves the address bar of each open document window; adding a bar that a window already has just
// changes its area. The position is then stored as 1, which setupProgressBarMenu reads for its
// marks.
void MainWindow::progressBarTop()
{
    for (DocumentWindow* window : documentWindows()) {
        if (UrlToolBar* toolbar = window->urlToolBar())
            window->addToolBar(Qt::TopToolBarArea, toolbar);
    }
    if (Prefs* prefs = CurrentPrefs())
        prefs->SetProgressBarPosition(1);
}

void MainWindow::progressBarBottom()
{
    for (DocumentWindow* window : documentWindows()) {
        if (UrlToolBar* toolbar = window->urlToolBar())
            window->addToolBar(Qt::BottomToolBarArea, toolbar);
    }
    if (Prefs* prefs = CurrentPrefs())
        prefs->SetProgressBarPosition(0);
}

// Acts on the active window alone, unlike the two position commands, and writes no preference
// here.
void MainWindow::progressBarToggle()
{
    UrlToolBar* toolbar = m_active ? m_active->urlToolBar() : nullptr;
    if (toolbar)
        toolbar->setVisible(!toolbar->isVisibleTo(m_active));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A user's close asks first when "Show Exit Dialog" is on; quitting (SIGTERM) never
    // comes here.
    const Prefs* prefs = CurrentPrefs();
    if (prefs && prefs->GetShowExitDialog()) {
        ExitDialog dialog(window(), "exit", true);
        if (dialog.exec() != QDialog::Accepted) {
            // Ignoring the event keeps the window open. The return matters as well, since the base
            // class would otherwise handle the event as a normal close.
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------------------------------
// Window tracking

void MainWindow::disconnectActive(DocumentWindow* window)
{
    // Callers pass m_active without testing it, and it is null whenever no document is active.
    if (!window)
        return;
    // These are the nine links that connectActive makes, and the two lists must stay in step. A
    // link left behind would let a window that is no longer active still answer Save or Select
    // All.
    disconnect(window, &DocumentWindow::backwardAvailable, this, &MainWindow::slotBackwardAvailable);
    disconnect(window, &DocumentWindow::forwardAvailable, this, &MainWindow::slotForwardAvailable);
    disconnect(window, &DocumentWindow::loadingChanged, this, &MainWindow::slotLoadingChanged);
    disconnect(this, &MainWindow::sigSelectAll, window, &DocumentWindow::slotSelectAll);
    disconnect(this, &MainWindow::sigTirelHome, window, &DocumentWindow::slotTirelHome);
    disconnect(this, &MainWindow::sigTirelSupport, window, &DocumentWindow::slotTirelSupport);
    disconnect(this, &MainWindow::sigTirelContact, window, &DocumentWindow::slotTirelContact);
    disconnect(this, &MainWindow::sigSaveAs, window, &DocumentWindow::save);
    disconnect(this, &MainWindow::sigSaveAll, window, &DocumentWindow::saveWithImages);
}

// Ties the window's state signals to this window and this window's command signals to it. The
// connections are not unique, so disconnectActive must run first or a command would act twice on a
// window that is activated again.
void MainWindow::connectActive(DocumentWindow* window)
{
    connect(window, &DocumentWindow::backwardAvailable, this, &MainWindow::slotBackwardAvailable);
    connect(window, &DocumentWindow::forwardAvailable, this, &MainWindow::slotForwardAvailable);
    connect(window, &DocumentWindow::loadingChanged, this, &MainWindow::slotLoadingChanged);
    connect(this, &MainWindow::sigSelectAll, window, &DocumentWindow::slotSelectAll);
    connect(this, &MainWindow::sigTirelHome, window, &DocumentWindow::slotTirelHome);
    connect(this, &MainWindow::sigTirelSupport, window, &DocumentWindow::slotTirelSupport);
    connect(this, &MainWindow::sigTirelContact, window, &DocumentWindow::slotTirelContact);
    connect(this, &MainWindow::sigSaveAs, window, &DocumentWindow::save);
    connect(this, &MainWindow::sigSaveAll, window, &DocumentWindow::saveWithImages);
}

// Keeps m_active, its signal links, the caption, the window bar and the button bar in step with
// the workspace. With deactivated set the window was opened behind the active one, so m_active and
// the caption stay as they are.
void MainWindow::updateActivatedWindow(QWidget* window, bool deactivated)
{
    if (deactivated) {
        // Opened in the background: the workspace's active window keeps its mark.
        if (m_windowBar) {
            m_windowBar->setActive(window, false);
            m_windowBar->setActive(m_mdi->activeWindow(), true);
        }
        updateWindowList();
        return;
    }
    // Runs even when the same document is activated again; connectActive would otherwise double
    // its links.
    disconnectActive(m_active);
    // The cast gives null for the transfer and hot-list windows. Activating one of them clears
    // m_active, and the document commands then have no target.
    auto* documentWindow = qobject_cast<DocumentWindow*>(window);
    if (!m_bare && documentWindow) {
        m_active = documentWindow;
        connectActive(documentWindow);
        // Any window's load may change what Back and Forward can do; the bar asks the active one.
        connect(documentWindow, &DocumentWindow::loadingChanged, this, &MainWindow::updateButtonBar,
                Qt::UniqueConnection);
        // The window list's active window follows the workspace.
        if (auto* list = dynamic_cast<WindowList*>(WindowListServices::Installed()))
            list->SetActiveWindow(documentWindow->coreWindow());
    } else {
        m_active = nullptr;
    }
    // For a real window this also rebuilds the Window menu's list, which moves the check mark to
    // the newly active window.
    setWindowTitle(window, window ? window->windowTitle() : QString());
    if (m_windowBar && window)
        m_windowBar->setActive(window, window->isVisible());
    updateButtonBar();
}

void MainWindow::updateEmptyWorkspace()
{
    disconnectActive(m_active);
    m_active = nullptr;
    setWindowTitle(nullptr, QString());
    updateButtonBar();
    // Called explicitly because setWindowTitle with a null window leaves the Window menu's list
    // alone.
    updateWindowList();
}

void MainWindow::updateButtonBar()
{
    if (!m_buttonBar)
        return;
    // Save, Print, Search, Reload, Tile and Cascade need a window; Back and Forward its history.
    for (int id : {3, 4, 6, 10, 15, 16})
        m_buttonBar->setButtonEnabled(id, m_active != nullptr);
    m_buttonBar->setButtonEnabled(9, m_active && m_active->canGoBack());
    m_buttonBar->setButtonEnabled(11, m_active && m_active->canGoForward());
}

void MainWindow::addWindowEntry(QWidget* window)
{
    if (m_windowBar && window)
        m_windowBar->addButton(window);
    updateWindowList();
}

// Rebuilds the window list at the end of the Window menu from scratch. It is called on any change
// of windows, titles or activation, and does nothing until the menu exists.
void MainWindow::updateWindowList()
{
    if (m_bare || !m_windowMenu)
        return;
    // The entries from 40000 on, up to the first id missing.
    for (int id = kFirstWindowEntry;; ++id) {
        QAction* found = nullptr;
        for (QAction* action : m_windowMenu->actions()) {
            // The property tells the window entries from the menu's own commands, so an entry of
            // the table is not removed even if its data held the same number.
            if (action->property("tirelWindowEntry").toBool() && action->data().toInt() == id)
                found = action;
        }
        if (!found)
            break;
        // Removing an action from a menu does not delete it, so it is deleted separately;
        // otherwise the old entries would pile up as children of the menu.
        m_windowMenu->removeAction(found);
        delete found;
    }
    int id = kFirstWindowEntry;
    QWidget* active = m_mdi->activeWindow();
    for (QWidget* widget : m_mdi->windowList()) {
        auto* window = qobject_cast<WorkspaceWindow*>(widget);
        if (!window)
            continue;
        // The second window has id 40001, so n is 2 and its text ends in a tab and Alt+2. A tenth
        // window gives n = 10, which is above kListedKeys, and is listed without a key.
        const int n = id - kFirstWindowEntry + 1;
        QString text = window->windowTitle();
        // The key is bound once on the main window; the entry shows it.
        const QString keys = n <= kListedKeys ? QStringLiteral("Alt+%1").arg(n) : QString();
        if (!keys.isEmpty())
            text += QLatin1Char('\t') + keys;
        auto* action = new QAction(text, m_windowMenu);
        action->setProperty("tirelKeys", keys);
        action->setData(id);
        action->setProperty("tirelWindowEntry", true);
        action->setCheckable(true);
        // An active window that is not visible gets no mark.
        action->setChecked(window == active && window->isVisible());
        connect(action, &QAction::triggered, this, [this, id] { windowSelected(id); });
        m_windowMenu->addAction(action);
        // windowSelected finds the window by this number. The numbers are given out afresh at each
        // rebuild, so an id holds only until the next one.
        window->setMenuId(id);
        ++id;
    }
}

// Serves both the menu entries and the Alt+digit keys. An id that no listed window carries does
// nothing.
void MainWindow::windowSelected(int id)
{
    for (QWidget* widget : m_mdi->windowList()) {
        auto* window = qobject_cast<WorkspaceWindow*>(widget);
        if (window && window->menuId() == id) {
            // Shown before it is activated, so that a minimized or hidden window comes back first.
            m_mdi->showWindow(window);
            m_mdi->activateWindow(window);
            return;
        }
    }
}

// Answers the closed signal of document, transfer and hot-list windows. The button goes for any of
// them; the hot list and the transfer list are then rescued from their frames, and a document is
// taken out of the tracking.
void MainWindow::removeWindowEntry(QWidget* window)
{
    if (m_windowBar)
        m_windowBar->removeButton(window);
    if (window && window == m_hotListWindow) {
        // The next floating window opens where this one was (its normal place, also when
        // the workspace showed it maximized).
        if (MDIChild* frame = m_mdi->frameOf(window))
            m_hotList->setGeometryHint((m_mdi->windowState(window) & MDIManager::Normal) ? frame->geometry()
                                                                                         : frame->normalGeometry());
        // Cleared before hideHotList is called. With the pointer still set that method would try
        // to close the window again; with it null it takes the branch that moves the hot list back
        // into the splitter.
        m_hotListWindow = nullptr;
        hideHotList();
        QTimer::singleShot(0, this, &MainWindow::updateWindowList);
        updateWindowList();
        return;
    }
    if (window && window == m_transferWindow) {
        // The list goes back under the main window before its frame is deleted.
        m_transferWindow = nullptr;
        // With m_transferWindow already null this call moves the list out of the frame instead of
        // closing the window a second time.
        showTransferWindow(false);
        QTimer::singleShot(0, this, &MainWindow::updateWindowList);
        updateWindowList();
        return;
    }
    auto* documentWindow = qobject_cast<DocumentWindow*>(window);
    if (!documentWindow)
        return;
    // The closing document may be the active one, so its links are cut and the buttons are updated
    // before the window goes away.
    if (m_active == documentWindow) {
        disconnectActive(documentWindow);
        m_active = nullptr;
        updateButtonBar();
    }
    m_documentWindows.removeIf(
        [documentWindow](const QPointer<DocumentWindow>& p) { return p.isNull() || p == documentWindow; });
    // The closed window may still be listed by the workspace: the list is made again once it left.
    QTimer::singleShot(0, this, &MainWindow::updateWindowList);
    updateWindowList();
}

// A window that is hidden or minimized loses its mark in the bar, and the rebuilt list drops its
// check mark because the window is no longer visible.
void MainWindow::updateHiddenWindow(QWidget* window)
{
    if (m_windowBar)
        m_windowBar->setActive(window, false);
    updateWindowList();
}

// One title change can reach three places: the window's button, its entry in the Window menu and
// the main window's caption. A null window touches the caption alone.
void MainWindow::setWindowTitle(QWidget* window, const QString& title)
{
    if (window && m_windowBar)
        m_windowBar->setButtonText(window, title);
    if (window)
        updateWindowList();
    // A title change in a window that is not active ends here, so it does not replace the caption
    // of the active one.
    if (window && window != m_mdi->activeWindow())
        return;
    // A window titled News gives "Tirel 4.0b1 - [News]"; an empty title leaves the plain caption,
    // without empty brackets.
    QString caption = QString::fromLatin1(kCaption);
    if (!title.isEmpty())
        caption += QStringLiteral(" - [") + title + QStringLiteral("]");
    QMainWindow::setWindowTitle(caption);
}

// ---------------------------------------------------------------------------------------
// Transfer window

WorkspaceWindow* MainWindow::transferWindow() const
{
    return m_transferWindow;
}

void MainWindow::specialDownload()
{
    showTransferWindow(true);
}

// Moves the single transfer list between the main window, where it waits hidden, and a workspace
// window of its own. Showing it twice brings the existing window forward.
void MainWindow::showTransferWindow(bool show)
{
    if (!show) {
        TransferWindow* list = TransferWindow::instance();
        if (!list)
            return;
        // Hiding takes two rounds. The first closes the window; its closed signal reaches
        // removeWindowEntry, which clears m_transferWindow and calls this method again, and that
        // second call moves the list back under the main window.
        if (m_transferWindow) {
            m_mdi->closeWindow(m_transferWindow);
        } else {
            // Out of its closing frame's layout first: the frame deletes what it holds.
            if (auto* holder = qobject_cast<QMainWindow*>(list->parentWidget());
                holder && holder->centralWidget() == list)
                holder->takeCentralWidget();
            list->hide();
            list->setParent(this);
            list->move(0, 0);
        }
        return;
    }
    if (m_transferWindow) {
        m_mdi->showWindow(m_transferWindow);
        m_mdi->activateWindow(m_transferWindow);
        return;
    }
    auto* window = new WorkspaceWindow(m_mdi, "transfer");
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Set before the window is shown, so that signals it sends while opening already find it as
    // the transfer window.
    m_transferWindow = window;
    connect(window, &WorkspaceWindow::closed, this, &MainWindow::removeWindowEntry);
    connect(window, &WorkspaceWindow::hidden, this, &MainWindow::updateHiddenWindow);
    TransferWindow* list = TransferWindow::create(this);
    window->setView(list);
    // The list was hidden explicitly when it was last put away, and such a widget does not
    // reappear just because its new parent is shown.
    list->show();
    window->setWindowIcon(TransferPictures::FrameIcon());
    addWindowEntry(window);
    window->show();
}

// ---------------------------------------------------------------------------------------
// Hot-list places

WorkspaceWindow* MainWindow::hotListWindow() const
{
    return m_hotListWindow;
}

bool MainWindow::hotListDockedMode()
{
    return g_hotListDockedMode;
}

void MainWindow::hotlistDock()
{
    // The mode is stored before showing and outlasts the hiding of the hot list, so F4 and F7 open
    // it in the same way next time.
    g_hotListDockedMode = true;
    showHotList(true);
}

void MainWindow::hotlistFloat()
{
    g_hotListDockedMode = false;
    showHotList(false);
}

// Leaves the chosen mode alone, so the next toggle opens the hot list docked or floating as
// before.
void MainWindow::hotlistOff()
{
    hideHotList();
    setActiveDocumentFocus();
}

void MainWindow::hotlistDockLeft()
{
    if (!m_hotList)
        return;
    m_hotList->setDockedLeft(!m_hotList->isDockedLeft());
    // A hidden or floating hot list has just its side changed, which placeDockedHotList uses the
    // next time it is docked. A visible docked one moves at once, with its present width
    // remembered first so that it stays the same on the other side.
    if (m_hotList->isDocked() && m_hotList->isShown()) {
        m_hotList->rememberDockedWidth();
        placeDockedHotList();
    }
}

void MainWindow::hotlistStayOnTop()
{
    if (!m_hotList)
        return;
    m_hotList->setStayOnTop(!m_hotList->stayOnTop());
    setHotListStayOnTop(m_hotList->stayOnTop());
}

// Shows the hot list in the splitter or in a workspace window of its own. setDocked and setShown
// record the result, and hideHotList picks its way of hiding from them.
void MainWindow::showHotList(bool docked)
{
    if (m_bare || !m_hotList)
        return;
    if (m_hotList->dockedWidth() > 0)
        m_hotList->rememberDockedWidth();
    if (docked) {
        // Closing the floating window brings the hot list back into the splitter by way of
        // removeWindowEntry, so it has to happen before the list is shown and placed there.
        if (m_hotListWindow)
            hideHotList();
        m_hotList->setDocked(true);
        m_hotList->setShown(true);
        m_hotList->show();
        placeDockedHotList();
        m_hotList->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A hot list that is floating already stays as it is. hideHotList sets the docked state again
    // when a floating window closes, so a closed one passes this test and can be floated anew.
    if (!m_hotList->isDocked() || m_hotListWindow)
        return;
    const bool onTop = m_hotList->stayOnTop();
    // A window that stays on top is opened in the background and activated explicitly further
    // down, once its geometry is set. The flag is reset right after the window shows so that it
    // does not affect other windows.
    m_mdi->setOpenInBackground(onTop);
    auto* window = new WorkspaceWindow(m_mdi, "hotlist");
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_hotListWindow = window;
    connect(window, &WorkspaceWindow::closed, this, &MainWindow::removeWindowEntry);
    connect(window, &WorkspaceWindow::hidden, this, &MainWindow::updateHiddenWindow);
    // Takes the hot list out of the splitter and into the window. hideHotList recognizes this
    // state by the splitter no longer having an index for it.
    window->setView(m_hotList);
    window->setWindowIcon(WorkspaceWindow::defaultReadyIcon());
    window->setStaysOnTop(onTop);
    addWindowEntry(window);
    window->show();
    m_mdi->setOpenInBackground(false);
    QRect geometry = m_hotList->geometryHint();
    // Without a remembered place the window starts at 10, 10 and is 300 wide. In a workspace 600
    // high it becomes 580 high, which leaves 10 free above and below.
    if (geometry.isEmpty())
        geometry = QRect(10, 10, 300, m_mdi->height() - 20);
    m_mdi->setWindowGeometry(window, geometry);
    if (onTop)
        m_mdi->activateWindow(window);
    m_hotList->setDocked(false);
    m_hotList->setShown(true);
    m_hotList->setFocus(Qt::OtherFocusReason);
}

// Has three cases: docked, floating in an open window, and floating in a window that is just
// closing. The last one is reached through removeWindowEntry.
void MainWindow::hideHotList()
{
    if (m_bare || !m_hotList || !m_hotList->isShown())
        return;
    if (m_hotList->isDocked()) {
        // The width is remembered while the list is still visible, before hiding takes away its
        // room in the splitter.
        m_hotList->rememberDockedWidth();
        m_hotList->hide();
    } else if (m_hotListWindow) {
        // Its closed signal brings the hot list back (removeWindowEntry).
        m_mdi->closeWindow(m_hotListWindow);
        // The rest is done by the second call that comes from removeWindowEntry, so nothing more
        // may run here.
        return;
    } else if (m_splitter->indexOf(m_hotList) < 0) {
        m_hotList->rememberDockedWidth();
        m_hotList->setDocked(true);
        m_hotList->hide();
        m_hotList->setShown(false);
        // Out of the closing frame's layout first: the frame deletes what it holds.
        if (auto* holder = qobject_cast<QMainWindow*>(m_hotList->parentWidget());
            holder && holder->centralWidget() == m_hotList)
            holder->takeCentralWidget();
        // Index 0 is a resting place for the hidden list; placeDockedHotList puts it on its chosen
        // side when it is shown again.
        m_splitter->insertWidget(0, m_hotList);
        m_hotList->move(0, 0);
        m_hotList->hide();
    }
    m_hotList->setShown(false);
    if (m_hotList->isAncestorOf(QApplication::focusWidget()))
        setActiveDocumentFocus();
}

void MainWindow::setHotListStayOnTop(bool on)
{
    if (!m_hotListWindow)
        return;
    m_hotListWindow->setStaysOnTop(on);
    m_mdi->showWindow(m_hotListWindow);
    m_mdi->activateWindow(m_hotListWindow);
}

// ---------------------------------------------------------------------------------------
// Focus chain

bool MainWindow::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab walk Qt's focus chain from the widget that has the focus. The chain is a
    // ring, so coming back to the start means that no other widget qualifies.
    QWidget* start = QApplication::focusWidget();
    if (!start)
        return QMainWindow::focusNextPrevChild(next);
    for (QWidget* candidate = next ? start->nextInFocusChain() : start->previousInFocusChain();
         candidate && candidate != start;
         candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain()) {
        // Skips widgets that do not take the focus by Tab, that are hidden or disabled, or that
        // belong to another window. A separate dialog can be in the same chain as a child, hence
        // the tests for isWindow and window().
        if (!(candidate->focusPolicy() & Qt::TabFocus) || candidate->isWindow() || !candidate->isVisible() ||
            !candidate->isEnabled() || candidate->window() != this)
            continue;
        // Inside the workspace only the active window's widgets qualify (any, when none is).
        if (m_mdi->isAncestorOf(candidate)) {
            // Climbs from the candidate to the widget directly below the workspace, which is the
            // frame that isActiveChild expects. The loop ends because the workspace is known to be
            // an ancestor.
            QWidget* frame = candidate;
            while (frame->parentWidget() != m_mdi)
                frame = frame->parentWidget();
            if (!m_mdi->isActiveChild(frame))
                continue;
        }
        candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Reports the key as handled even when nothing qualified, so the focus stays where it is and
    // Qt does not pick a widget by its own rules.
    return true;
}

// ---------------------------------------------------------------------------------------
// Window bar and the button bar's looks

void MainWindow::makeWindowBar()
{
    // On a top line of its own, below the button bar.
    m_windowBar = new WindowToolBar(tr("Window bar"), this);
    // The break must come before the bar is added, since it starts the new line that the bar then
    // goes on.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_windowBar);
    connect(m_windowBar, &CommonToolBar::hidden, this, [this] { toolBarLocationChanged(m_windowBar); });
    connect(m_windowBar, &WindowToolBar::clicked, this, &MainWindow::slotSetWindowState);
    connect(m_windowBar, &WindowToolBar::urlDropped, this,
            qOverload<const QString&, QObject*, bool>(&MainWindow::openUrl));
    connect(m_windowBar, &WindowToolBar::buttonBorderCrossed, this, &MainWindow::slotHighlightUrl);
    // Minimized windows show as icons exactly while the bar is hidden.
    connect(m_windowBar, &WindowToolBar::buttonsHidden, m_mdi, &MDIManager::setVisibleIcons);
}

void MainWindow::slotSetWindowState(QWidget* window, bool show)
{
    // A click may name a window that the workspace holds no frame for; it is ignored.
    if (!window || !m_mdi->frameOf(window))
        return;
    if (show) {
        // Back from its icon in the state it had, maximized or normal.
        m_mdi->raiseWindow(window);
        m_mdi->activateWindow(window);
    } else {
        m_mdi->minimizeWindow(window);
    }
}

void MainWindow::setWindowBarLocation(int location)
{
    if (!m_windowBar)
        return;
    // Moved first and laid out afterwards, so that the buttons are arranged for the new edge. The
    // codes are 0 top, 1 bottom, 2 left and 3 right, as for the button bar.
    m_windowBar->setLocation(location);
    m_windowBar->manager()->updateLayout();
}

void MainWindow::windowBarTop()
{
    setWindowBarLocation(0);
}

void MainWindow::windowBarBottom()
{
    setWindowBarLocation(1);
}

void MainWindow::windowBarLeft()
{
    setWindowBarLocation(2);
}

void MainWindow::windowBarRight()
{
    setWindowBarLocation(3);
}

void MainWindow::windowBarOff()
{
    if (m_windowBar)
        m_windowBar->hide();
}

void MainWindow::setLinkBarLocation(int location)
{
    if (!m_linkToolBar)
        return;
    m_linkToolBar->setLocation(location);
    m_linkToolBar->manager()->updateLayout();
}

void MainWindow::linkBarTop()
{
    setLinkBarLocation(0);
}

void MainWindow::linkBarBottom()
{
    setLinkBarLocation(1);
}

void MainWindow::linkBarLeft()
{
    setLinkBarLocation(2);
}

void MainWindow::linkBarRight()
{
    setLinkBarLocation(3);
}

void MainWindow::linkBarOff()
{
    if (m_linkToolBar)
        m_linkToolBar->hide();
}

void MainWindow::buttonBarShowBorder()
{
    // Flips the manager's present option instead of reading a check mark, as the clock commands
    // do.
    buttonBarShowBorder(!(m_buttonBar && m_buttonBar->manager()->option(ButtonManager::Border)));
}

void MainWindow::buttonBarShowBorder(bool on)
{
    if (m_buttonBar)
        m_buttonBar->manager()->setOption(ButtonManager::Border, on);
    else if (Prefs* prefs = CurrentPrefs())
        prefs->SetButtonBorder(on ? 1 : 0);
}

void MainWindow::buttonBarShowSeparators()
{
    buttonBarShowSeparators(!(m_buttonBar && m_buttonBar->manager()->option(ButtonManager::Separators)));
}

void MainWindow::buttonBarShowSeparators(bool on)
{
    if (m_buttonBar)
        m_buttonBar->manager()->setOption(ButtonManager::Separators, on);
    else if (Prefs* prefs = CurrentPrefs())
        prefs->SetButtonSeparators(on ? 1 : 0);
}

void MainWindow::buttonBarShowImages()
{
    // The button type is stored as 0 for images, 1 for text and 2 for both, as this method and the
    // next two write it when there is no bar.
    if (m_buttonBar)
        m_buttonBar->manager()->setOption(ButtonManager::ImagesOnly, true);
    else if (Prefs* prefs = CurrentPrefs())
        prefs->SetButtonType(0);
}

void MainWindow::buttonBarShowText()
{
    if (m_buttonBar)
        m_buttonBar->manager()->setOption(ButtonManager::LabelsOnly, true);
    else if (Prefs* prefs = CurrentPrefs())
        prefs->SetButtonType(1);
}

void MainWindow::buttonBarShowTextAndImages()
{
    if (m_buttonBar)
        m_buttonBar->manager()->setOption(ButtonManager::ImagesAndLabels, true);
    else if (Prefs* prefs = CurrentPrefs())
        prefs->SetButtonType(2);
}

// Takes the status tips that menus and actions send to their window and shows them in this
// window's own status bar. An empty tip, sent when the pointer leaves an entry, clears the text.
bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (m_statusBar) {
            if (tip.isEmpty())
                m_statusBar->clear();
            else
                m_statusBar->message(tip);
        }
        // The event counts as handled even without a status bar, so QMainWindow does not pass the
        // tip to a bar of its own.
        return true;
    }
    return QMainWindow::event(event);
}
