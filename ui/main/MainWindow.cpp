// ui/main/MainWindow.cpp
// The browser's single top-level window: the workspace of document windows, opening addresses, window tracking.
#include "ui/main/MainWindow.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/prompts/ExitDialog.h"
#include "ui/document/DocumentWindow.h"
#include "ui/seams/HotListViewFactory.h"
#include "ui/seams/HotListViewInterface.h"
#include "ui/toolbars/UrlToolBar.h"
#include "ui/workspace/MDIManager.h"
#include "url/registry/UrlRegistry.h"
#include "windows/window/WindowList.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

namespace {

MainWindow* g_mainWindow = nullptr;

constexpr const char* kCaption = "Tirel 4.0b1";
constexpr const char* kSearchPage = "http://www.tirel.example/search.html";

Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

void Placeholder(const char* name)
{
    std::printf("%s\n", name);
    std::fflush(stdout);
}

}  // namespace

MainWindow::MainWindow(bool bare) : QMainWindow(nullptr), m_bare(bare)
{
    if (g_mainWindow)
        qFatal("Sorry, no can do, you can only have one MainWindow.");
    g_mainWindow = this;
    setObjectName(QStringLiteral("Tirel main window"));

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
    reconfigureMdiManager();
    m_mdi->setVisibleIcons(false);
    m_mdi->setBackground(palette().dark());
    m_mdi->setAcceptDrops(true);
    m_mdi->setAnimateInterval(300);
    m_mdi->setBypassIcons(false);
    setCentralWidget(m_splitter);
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
        m_hotList = HotListViewFactory::Installed()->CreateHotListView(this, m_splitter);
        m_splitter->insertWidget(0, m_hotList);
        m_splitter->setStretchFactor(0, 0);
        m_splitter->setStretchFactor(1, 1);
        connect(m_hotList, &HotListViewInterface::newUrl, this, qOverload<const QString&>(&MainWindow::openUrl));
        connect(m_hotList, &HotListViewInterface::newUrls, this, &MainWindow::openUrls);
        connect(m_hotList, &HotListViewInterface::statusMessage, this, &MainWindow::slotHighlightUrl);
        m_hotList->hide();
        m_hotlistToggleAction = new QAction(tr("Show hot list"), this);
        m_hotlistToggleAction->setShortcut(QKeySequence(Qt::Key_F4));
        connect(m_hotlistToggleAction, &QAction::triggered, this, &MainWindow::hotlistVisibilityToggle);
        addAction(m_hotlistToggleAction);
        m_hotlistFocusAction = new QAction(tr("Go to hot list"), this);
        m_hotlistFocusAction->setShortcut(QKeySequence(Qt::Key_F7));
        connect(m_hotlistFocusAction, &QAction::triggered, this, &MainWindow::setHotlistFocus);
        addAction(m_hotlistFocusAction);
    }
}

MainWindow::~MainWindow()
{
    // The hot list saves as it goes, while everything it may ask is still whole.
    delete std::exchange(m_hotList, nullptr);
    // The windows go with the children after this body; nothing of this class may hear of
    // them then.
    m_mdi->disconnect(this);
    for (const QPointer<DocumentWindow>& window : std::as_const(m_documentWindows)) {
        if (window)
            window->disconnect(this);
    }
    m_active = nullptr;
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

void MainWindow::reconfigureHotlist()
{
    if (!m_bare && m_hotList)
        m_hotList->reconfigure();
}

void MainWindow::hotlistVisibilityToggle()
{
    if (!m_hotList)
        return;
    const bool show = !m_hotList->isVisible();
    m_hotList->setVisible(show);
    m_hotList->setShown(show);
    if (!show && m_hotList->isAncestorOf(QApplication::focusWidget()))
        setActiveDocumentFocus();
}

void MainWindow::setHotlistFocus()
{
    if (!m_hotList)
        return;
    m_hotList->show();
    m_hotList->setShown(true);
    m_hotList->setFocus(Qt::ShortcutFocusReason);
}

MainWindow* MainWindow::instance()
{
    return g_mainWindow;
}

DocumentWindow* MainWindow::activeDocumentWindow() const
{
    return m_active;
}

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
    auto* window = new DocumentWindow(m_mdi, this);
    m_documentWindows.append(window);
    connect(window, &WorkspaceWindow::closed, this, &MainWindow::removeWindowEntry);
    connect(window, &WorkspaceWindow::hidden, this, &MainWindow::updateHiddenWindow);
    connect(window, &DocumentWindow::urlHighlighted, this, &MainWindow::slotHighlightUrl);
    connect(window, &DocumentWindow::windowTitleChanged, this,
            qOverload<QWidget*, const QString&>(&MainWindow::setWindowTitle));
    // A window deleted without closing leaves the lists too.
    connect(window, &QObject::destroyed, this, [this, window] {
        m_documentWindows.removeIf([window](const QPointer<DocumentWindow>& p) { return p.isNull() || p == window; });
    });
    window->setAcceptDrops(true);
    addWindowEntry(window);
    m_mdi->adoptWindow(window);
    return window;
}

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

void MainWindow::openUrl(const QString& url, QObject* target, bool background)
{
    m_mdi->setOpenInBackground(background);
    DocumentWindow* window = nullptr;
    if (!target || target == m_mdi) {
        window = createDocumentWindow();
    } else {
        for (DocumentWindow* candidate : documentWindows()) {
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

void MainWindow::preferences(int)
{
    // The preference dialog comes with its own work.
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
    emit sigFullScreen(isFullScreen());
}

void MainWindow::setActiveDocumentFocus()
{
    if (!m_active)
        return;
    m_mdi->showWindow(m_active);
    m_active->setFocus();
}

void MainWindow::setUrlEntryFocus()
{
    if (m_active && m_active->urlToolBar())
        m_active->urlToolBar()->setFocus();
}

void MainWindow::slotHighlightUrl(const QString&)
{
    // Shown in the status bar once it exists.
}

void MainWindow::reconfigureMdiManager()
{
    const Prefs* prefs = CurrentPrefs();
    m_mdi->setMaximizeFirstWindow(prefs && prefs->GetMaximizeNewWindowsWhenAppropriate());
    m_mdi->setAutomaticTile(prefs && prefs->GetAutoTile());
    m_mdi->setAnimation(true);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A user's close asks first when "Show Exit Dialog" is on; quitting (SIGTERM) never
    // comes here.
    const Prefs* prefs = CurrentPrefs();
    if (prefs && prefs->GetShowExitDialog()) {
        ExitDialog dialog(window(), "exit", true);
        if (dialog.exec() != QDialog::Accepted) {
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
    if (!window)
        return;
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

void MainWindow::updateActivatedWindow(QWidget* window, bool deactivated)
{
    if (deactivated)
        return;
    disconnectActive(m_active);
    auto* documentWindow = qobject_cast<DocumentWindow*>(window);
    if (!m_bare && documentWindow) {
        m_active = documentWindow;
        connectActive(documentWindow);
        // The window list's active window follows the workspace.
        if (auto* list = dynamic_cast<WindowList*>(WindowListServices::Installed()))
            list->SetActiveWindow(documentWindow->coreWindow());
    } else {
        m_active = nullptr;
    }
    setWindowTitle(window, window ? window->windowTitle() : QString());
}

void MainWindow::updateEmptyWorkspace()
{
    disconnectActive(m_active);
    m_active = nullptr;
    setWindowTitle(nullptr, QString());
}

void MainWindow::addWindowEntry(QWidget*)
{
    // The window bar and the Window menu list the window once they exist.
}

void MainWindow::removeWindowEntry(QWidget* window)
{
    auto* documentWindow = qobject_cast<DocumentWindow*>(window);
    if (!documentWindow)
        return;
    if (m_active == documentWindow) {
        disconnectActive(documentWindow);
        m_active = nullptr;
    }
    m_documentWindows.removeIf(
        [documentWindow](const QPointer<DocumentWindow>& p) { return p.isNull() || p == documentWindow; });
}

void MainWindow::updateHiddenWindow(QWidget*)
{
    // The window bar marks the window as not shown once it exists.
}

void MainWindow::setWindowTitle(QWidget* window, const QString& title)
{
    if (window && window != m_mdi->activeWindow())
        return;
    QString caption = QString::fromLatin1(kCaption);
    if (!title.isEmpty())
        caption += QStringLiteral(" - [") + title + QStringLiteral("]");
    QMainWindow::setWindowTitle(caption);
}
