// ui/document/DocumentWindow.cpp
// One document window of the workspace: the GUI half of a core window, its view stack and address toolbar.
#include "ui/find/FindToolbar.h"
#include "ui/document/DocumentWindow.h"

#include "core/prefs/Prefs.h"
#include "core/viewers/ProgramStarter.h"
#include "ui/dialogs/prompts/SelectUnknownDocDialog.h"
#include "layout/devices/OutputDevice.h"
#include "ui/main/MainWindow.h"
#include "ui/transfer/TransferWindow.h"
#include "ui/toolbars/UrlToolBar.h"
#include "ui/workspace/MDIManager.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"
#include "windows/window/WindowList.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// The product's web site; only the paths below it are fixed.
constexpr const char* kProductSite = "http://www.tirel.example";
// Used by startSourceViewer() when the preferences are absent or name no viewer.
constexpr const char* kDefaultSourceViewer = "xedit";

// Shared by all document windows: it holds the outcome of the latest showFindToolBar() call,
// whichever window that was made on.
bool g_findToolBarShown = false;
// The ids of the core windows made without a window list; a new one takes the lowest free id.
std::set<int> g_windowIds;

int TakeWindowId()
{
    // With ids 1, 2 and 4 taken the loop stops at 3. The destructor of DocumentWindow gives the id
    // back, so numbers are reused.
    int id = 1;
    while (g_windowIds.count(id))
        ++id;
    g_windowIds.insert(id);
    return id;
}

// The program's window list, or null where none is installed (tests of single windows).
WindowList* InstalledWindowList()
{
    // The cast also gives null when the installed services are of another type, and the callers
    // then treat the window as one without a list.
    return dynamic_cast<WindowList*>(WindowListServices::Installed());
}

// The window's 14 x 15 icon: a white page with a folded corner and three lines of text.
QPixmap WindowIcon()
{
    QPixmap pixmap(14, 15);
    // The pixmap starts with undefined pixels; the transparent fill keeps the area around the page
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x39, 0x39, 0x39));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygon({QPoint(1, 0), QPoint(9, 0), QPoint(12, 3), QPoint(12, 14), QPoint(1, 14)}));
    painter.drawLine(9, 0, 9, 3);
    painter.drawLine(9, 3, 12, 3);
    painter.setPen(QColor(0x73, 0x73, 0x73));
    for (int y = 6; y <= 12; y += 3)
        painter.drawLine(3, y, 10, y);
    return pixmap;
}

Prefs* CurrentPrefs()
{
    // Null when no registry is current, so every caller has to cope with missing preferences.
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

// A private folder for the source files of pages kept only in memory; removed at exit.
QTemporaryDir* SourceFolder()
{
    // Made on first use and then shared by all windows. After a failure the pointer stays null, so
    // the next request tries again.
    static QTemporaryDir* folder = nullptr;
    if (!folder) {
        folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tirel-source-XXXXXX"));
        if (!folder->isValid()) {
            delete folder;
            folder = nullptr;
            return nullptr;
        }
        QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The folder is held by a plain pointer that no destructor would release. Deleting the
        // QTemporaryDir at exit is what removes the directory and the copies in it.
        std::atexit([] { delete folder; });
    }
    return folder;
}

// The file holding the document's data: its stored file, or a copy of the data it keeps
// in memory written into the private folder. Empty when it has none.
std::string SourceFileOf(const Url& url)
{
    if (url.IsEmpty())
        return {};
    // A stored file is used directly; only a document without one is copied into the private
    // folder.
    if (const char* path = url.GetFilePathName(true); path && *path)
        return path;
    UrlRecord* record = url.GetRep();
    QTemporaryDir* folder = SourceFolder();
    if (!record || !folder)
        return {};
    // Each copy gets a new name (source1.txt, source2.txt and so on), so viewing a second source
    // does not overwrite a file that an earlier viewer may still have open.
    static int counter = 0;
    const std::string path =
        QFile::encodeName(folder->path()).toStdString() + "/source" + std::to_string(++counter) + ".txt";
    // Success is reported only when the file is really there, so a viewer is not started on a
    // missing path. A failed attempt still uses up its number.
    if (!record->SaveAsFile(path.c_str()) || !QFile::exists(QString::fromLocal8Bit(path.c_str())))
        return {};
    return path;
}

}  // namespace

DocumentWindow::DocumentWindow(MDIManager* parent, MainWindow* mainWindow)
    : WorkspaceWindow(parent, "documentwindow"),
      m_mainWindow(mainWindow)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Runs before the address toolbar exists, which is one reason UpdateTitle() tests for it.
    UpdateTitle(tr("Untitled"));
    setWindowIcon(QIcon(WindowIcon()));
    setDownloadIcon(WorkspaceWindow::defaultDownloadIcon());
    setReadyIcon(WorkspaceWindow::defaultReadyIcon());
    // Without a main window this condition holds too, but setupUrlToolbar() then returns at once.
    // Only a window with a full main window ends up with an address toolbar, so m_urlToolBar may
    // be null everywhere else.
    if (!m_mainWindow || !m_mainWindow->isBare())
        setupUrlToolbar();
    // The stack has to exist before the core window is made below, since that is where the view
    // goes.
    m_viewStack = new QStackedWidget(this);
    m_viewStack->setObjectName(QStringLiteral("view stack"));
    setCentralWidget(m_viewStack);
    // The core window's device makes its view in the stack above.
    if (WindowList* list = InstalledWindowList())
        m_window = list->AddWindow(this);
    else
        m_window = new Window(TakeWindowId(), this);
    // The toolbar was added at the bottom; this moves it to the top if the preferences say so.
    reconfigure();
}

DocumentWindow::~DocumentWindow()
{
    // The core window goes first: its device deletes the view while the stack still exists.
    const int id = m_window->GetId();
    // The list deletes the window only if it still knows this very object under the id. Otherwise
    // the window is deleted here and its id freed, as for one made with TakeWindowId(). The id was
    // read beforehand because the object is gone by then.
    if (WindowList* list = InstalledWindowList(); list && list->FindWindowById(id) == m_window) {
        list->DeleteWindow(m_window);
    } else {
        delete m_window;
        g_windowIds.erase(id);
    }
    // The queries and most slots test this pointer, so a call arriving during the rest of the
    // destruction finds no core window.
    m_window = nullptr;
}

bool DocumentWindow::hasFullMainWindow() const
{
    return m_mainWindow && !m_mainWindow->isBare();
}

void DocumentWindow::NoMainWindow(const char* signature)
{
    std::printf("%s: ZERO mainWindow detected\n", signature);
    std::fflush(stdout);
}

void DocumentWindow::setupUrlToolbar()
{
    if (!m_mainWindow)
        return;
    m_urlToolBar = new UrlToolBar(this, this, "URL toolbar");
    addToolBar(Qt::BottomToolBarArea, m_urlToolBar);
    // The connections run both ways: the window's load, progress, image and security signals feed
    // the toolbar, and the toolbar's own signals come back as slots of this window. The core
    // therefore never needs to know whether a toolbar exists.
    connect(m_urlToolBar, &UrlToolBar::newUrl, this, &DocumentWindow::gotoUrl);
    connect(this, &DocumentWindow::loadStarted, m_urlToolBar, &UrlToolBar::startLoading);
    connect(this, &DocumentWindow::documentComplete, m_urlToolBar, &UrlToolBar::stopLoading);
    connect(this, &DocumentWindow::progressMessage, m_urlToolBar, &UrlToolBar::setProgressMessage);
    connect(this, &DocumentWindow::imageCount, m_urlToolBar, &UrlToolBar::setImagesCount);
    connect(this, &DocumentWindow::imagesPending, m_urlToolBar, &UrlToolBar::setImagesPending);
    connect(this, &DocumentWindow::transferredData, m_urlToolBar, &UrlToolBar::setProgress);
    connect(this, &DocumentWindow::totalData, m_urlToolBar, &UrlToolBar::setTotalData);
    connect(this, &DocumentWindow::setToolbarSecurityLevel, m_urlToolBar, &UrlToolBar::slotSetSecurityLevel);
    connect(m_urlToolBar, &UrlToolBar::cancelDownload, this, &DocumentWindow::slotCancelDownload);
    connect(m_urlToolBar, &UrlToolBar::newZoomFactor, this, &DocumentWindow::setZoomFactor);
    connect(m_urlToolBar, &UrlToolBar::cssSettings, this, &DocumentWindow::setDocSettings);
    connect(m_urlToolBar, &UrlToolBar::imageStateChanged, this, &DocumentWindow::setImageState);
    connect(m_urlToolBar, &UrlToolBar::buttonLayoutChanged, this, &DocumentWindow::setUrlToolBarLayout);
    connect(m_urlToolBar, &UrlToolBar::preferenceClicked, this, &DocumentWindow::showToolbarPreference);
}

// ---------------------------------------------------------------------------------------
// What the core window calls

void DocumentWindow::LoadingStarted()
{
    emit loadStarted();
    // The argument means "complete", so false announces the start of a load and LoadingFinished()
    // sends true.
    emit loadingChanged(false);
}

void DocumentWindow::LoadingFinished()
{
    // Sent first, so the back and forward states are up to date when receivers learn that the
    // document is complete.
    emitHistoryState();
    emit documentComplete();
    emit loadingChanged(true);
}

void DocumentWindow::SetProgressMessage(const QString& text)
{
    emit progressMessage(text);
}

void DocumentWindow::SetHighlightedUrl(const QString& text)
{
    emit urlHighlighted(text);
}

void DocumentWindow::UpdateTitle(const QString& title)
{
    setWindowTitle(title);
    if (m_urlToolBar)
        m_urlToolBar->setTitle(title);
    emit windowTitleChanged(this, title);
}

void DocumentWindow::UpdateHistoryItem(int, const QString&)
{
    if (!m_mainWindow)
        NoMainWindow("void DocumentWindow::UpdateHistoryItem(short int, const char *)");
}

void DocumentWindow::SetSecurityLevel(int level, const char* text)
{
    emit setToolbarSecurityLevel(level, QString::fromLatin1(text ? text : ""));
}

void DocumentWindow::SetTransferredData(qint64 bytes)
{
    // A negative count is reported as 0. SetTotalData() passes its value on unchanged, negative
    // ones included.
    emit transferredData(std::max<qint64>(bytes, 0));
}

void DocumentWindow::SetTotalData(qint64 bytes)
{
    emit totalData(bytes);
}

void DocumentWindow::SetImageCount(int total)
{
    // The clamp must come before the cast: -1 turned into an unsigned int would announce
    // 4294967295 images.
    emit imageCount(static_cast<uint>(std::max(total, 0)));
}

void DocumentWindow::SetImagesPending(int pending)
{
    emit imagesPending(static_cast<uint>(std::max(pending, 0)));
}

int DocumentWindow::AskUserText(const char* message, char* buffer, int size)
{
    // The buffer carries the default answer in and the reply out, so without room for at least the
    // ending zero byte nothing is asked.
    if (!buffer || size <= 0)
        return 0;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("TirelUserPrompt"));
    dialog.setWindowTitle(tr("Tirel User Prompt"));
    dialog.setLabelText(QString::fromLatin1(message ? message : ""));
    // A page's question is shown as it is: text with tags is never taken as rich text.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    // The length is bounded by size, so a buffer without an ending zero byte is not read past its
    // end.
    dialog.setTextValue(QString::fromLatin1(buffer, static_cast<int>(strnlen(buffer, static_cast<size_t>(size)))));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QByteArray text = accepted ? dialog.textValue().toLatin1() : QByteArray();
    // One byte is kept for the ending zero: with size 16 at most 15 characters are returned and
    // the rest is cut. After a cancel the text is empty, so the default answer is erased too, and
    // only the return value tells a cancel from an empty reply.
    const int length = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.constData(), static_cast<size_t>(length));
    buffer[length] = '\0';
    return accepted ? 1 : 0;
}

void DocumentWindow::SelectUnknownDoc(const Url& url, int frameId)
{
    SelectUnknownDocDialog::exec(m_window, url, frameId);
}

void DocumentWindow::AddTransfer(const Url& url, const char* fileName)
{
    // The save path shows the transfer window and hands it the download.
    MainWindow* main = m_mainWindow ? m_mainWindow : MainWindow::instance();
    if (!main || main->isBare())
        return;
    main->specialDownload();
    // Looked up after specialDownload(), which is what brings the window up. The file name is a
    // path and is decoded in the local encoding, unlike addresses, which are Latin-1 here.
    if (TransferWindow* list = TransferWindow::instance())
        list->addTransfer(url, QString::fromLocal8Bit(fileName ? fileName : ""));
}

// ---------------------------------------------------------------------------------------
// Queries

QString DocumentWindow::currentUrl() const
{
    const Url url = m_window ? m_window->GetCurrentURL() : Url();
    if (url.IsEmpty())
        return {};
    const char* name = url.Name(1);
    return QString::fromLatin1(name ? name : "");
}

bool DocumentWindow::canGoBack() const
{
    return m_window && m_window->CanGoBack();
}

bool DocumentWindow::canGoForward() const
{
    return m_window && m_window->CanGoForward();
}

bool DocumentWindow::isLoading() const
{
    return m_window && m_window->IsLoading();
}

bool DocumentWindow::cssMode() const
{
    // The mode has no field of its own; it is the core window's scrollbar setting, which
    // setCssMode() writes.
    return m_window && m_window->GetShowScrollbars();
}

void DocumentWindow::setCssMode(bool on)
{
    // An unchanged value is not set again, so the core is not asked to apply the same state twice.
    if (m_window && m_window->GetShowScrollbars() != on)
        m_window->SetShowScrollbars(on, true);
}

bool DocumentWindow::IsFindToolBarShown()
{
    return g_findToolBarShown;
}

void DocumentWindow::showFindToolBar(bool show)
{
    if (show) {
        // The toolbar is built on the first show and reused while it stays visible; hiding deletes
        // it, so the next show builds and connects a new one.
        if (!m_findToolBar) {
            m_findToolBar = new FindToolbar(this, "findToolBar");
            connect(m_findToolBar, qOverload<const SearchParameter&>(&FindToolbar::search), this,
                    &DocumentWindow::slotSearch);
            m_findToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
            m_findToolBar->setFloatable(false);
            addToolBar(Qt::TopToolBarArea, m_findToolBar);
        }
        m_findToolBar->show();
    } else if (m_findToolBar) {
        // Taken out of the window's layout before it is deleted. The pointer must be cleared as
        // well, since findToolBar() hands it out and the next show tests it.
        removeToolBar(m_findToolBar);
        delete m_findToolBar;
        m_findToolBar = nullptr;
    }
    g_findToolBarShown = m_findToolBar != nullptr;
}

void DocumentWindow::setFocus()
{
    // With an empty stack there is no current widget and the focus stays where it is.
    if (QWidget* view = m_viewStack ? m_viewStack->currentWidget() : nullptr)
        view->setFocus(Qt::OtherFocusReason);
}

QSize DocumentWindow::sizeHint() const
{
    return {400, 300};
}

QSize DocumentWindow::minimumSizeHint() const
{
    return {300, 200};
}

// ---------------------------------------------------------------------------------------
// Slots

void DocumentWindow::newWin()
{
    if (!m_mainWindow) {
        NoMainWindow("void DocumentWindow::newWin()");
        return;
    }
    m_mainWindow->newWin();
}

void DocumentWindow::cloneWindow()
{
    if (m_window)
        m_window->Duplicate();
}

void DocumentWindow::reconfigure()
{
    if (!hasFullMainWindow() || !m_urlToolBar)
        return;
    const Prefs* prefs = CurrentPrefs();
    // Only the value 1 means top; any other value, or no preferences, means bottom.
    // slotToolbarPositionChanged() stores the same coding.
    const Qt::ToolBarArea area =
        prefs && prefs->GetProgressBarPosition() == 1 ? Qt::TopToolBarArea : Qt::BottomToolBarArea;
    // Adding a toolbar that is already in the window moves it, so this is done only when the area
    // differs.
    if (toolBarArea(m_urlToolBar) != area)
        addToolBar(area, m_urlToolBar);
}

void DocumentWindow::gotoUrl(const QString& url)
{
    // The core is asked to open the address first. A missing main window is reported only
    // afterwards and stops just the toolbar update, not the loading.
    if (m_window)
        m_window->OpenUrlText(url.toLatin1().constData(), false, 0);
    if (!m_mainWindow) {
        NoMainWindow("void DocumentWindow::gotoUrl(const class QString &)");
        return;
    }
    // An address that came from the toolbar normally matches its text already and is not written
    // back.
    if (!m_mainWindow->isBare() && m_urlToolBar && m_urlToolBar->currentUrl() != url)
        m_urlToolBar->setUrl(url);
}

void DocumentWindow::emitHistoryState()
{
    emit forwardAvailable(canGoForward());
    emit backwardAvailable(canGoBack());
}

void DocumentWindow::back()
{
    if (m_window)
        m_window->Back();
    // Sent even without a core window; both directions are then reported as unavailable.
    emitHistoryState();
}

void DocumentWindow::forward()
{
    if (m_window)
        m_window->Forward();
    emitHistoryState();
}

void DocumentWindow::reload()
{
    if (m_window)
        m_window->Reload();
}

void DocumentWindow::slotCancelDownload()
{
    if (m_window)
        m_window->Stop();
    // The toolbar is told directly and does not depend on the core reporting the end of the
    // stopped load.
    if (m_urlToolBar)
        m_urlToolBar->stopLoading();
}

void DocumentWindow::slotDocumentComplete()
{
    if (m_urlToolBar)
        m_urlToolBar->stopLoading();
}

void DocumentWindow::setImageState(int state)
{
    // Modes: 1 no images, 2 loaded images only, 3 all images.
    if (state < kNoImages || state > kAllImages)
        return;
    // States count from 0 and modes from 1, so kNoImages (0) becomes 1 and kAllImages (2) becomes
    // 3. The mode goes into the preferences even when this window has no core window.
    const int mode = state + 1;
    if (m_window)
        m_window->SetImageMode(mode);
    if (Prefs* prefs = CurrentPrefs())
        prefs->SetFigureMode(mode);
}

void DocumentWindow::setZoomFactor(int percent)
{
    if (!m_window)
        return;
    m_window->SetScale(percent);
    // The new scale needs a repaint of the whole visible area, which is possible only once the
    // device has a view.
    if (OutputDevice* device = m_window->GetOutputDevice(); device && device->GetView())
        device->Update(0, 0, device->GetWinWidthUnscaled(), device->GetWinHeightUnscaled());
}

void DocumentWindow::slotShowFindToolBar(bool show)
{
    if (!hasFullMainWindow())
        return;
    // The request covers every document window of the main window, this one included, so their
    // find toolbars appear and vanish together.
    for (DocumentWindow* window : m_mainWindow->documentWindows())
        window->showFindToolBar(show);
}

void DocumentWindow::slotSearch(const SearchParameter& parameter)
{
    if (parameter.text.isEmpty())
        return;
    // Kept before anything is searched, so searchParameter() returns the latest request even if no
    // device exists or nothing can match. An empty text leaves the previous request in place.
    m_search = parameter;
    if (OutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr) {
        // Pages hold Latin-1 text: a character beyond it is found nowhere (never as "?").
        for (const QChar c : parameter.text) {
            if (c.unicode() > 0xFF) {
                // Clearing the selection keeps an earlier match from looking like the result of
                // this search.
                if (Document* shown = m_window->GetCurrentDoc())
                    shown->ClearSelection();
                return;
            }
        }
        // Every character is at most 0xFF here, so the conversion loses nothing and the byte count
        // equals the character count.
        const QByteArray text = parameter.text.toLatin1();
        device->Find(text.constData(), static_cast<int>(text.size()), parameter.forward, parameter.matchCase,
                     parameter.wholeWords, parameter.userRequest);
    }
}

void DocumentWindow::slotSelectAll()
{
    if (OutputDevice* device = m_window ? m_window->GetOutputDevice() : nullptr)
        device->SelectAll();
}

void DocumentWindow::slotTirelHome()
{
    // The fixed pages open through gotoUrl(), so the toolbar shows their address like that of a
    // typed one.
    gotoUrl(QString::fromLatin1(kProductSite) + QStringLiteral("/"));
}

void DocumentWindow::slotTirelSupport()
{
    gotoUrl(QString::fromLatin1(kProductSite) + QStringLiteral("/support/"));
}

void DocumentWindow::slotTirelContact()
{
    gotoUrl(QString::fromLatin1(kProductSite) + QStringLiteral("/mail.html"));
}

void DocumentWindow::save()
{
    // The address comes from the window's own document manager, so a frameset is saved as such and
    // not its active frame. saveWithImages() differs only in the last argument.
    if (m_window && m_window->GetDocManager0())
        m_window->SaveURLAs(m_window->GetDocManager0()->GetCurrentURL(), false, false);
}

void DocumentWindow::saveWithImages()
{
    if (m_window && m_window->GetDocManager0())
        m_window->SaveURLAs(m_window->GetDocManager0()->GetCurrentURL(), false, true);
}

void DocumentWindow::setUrlToolBarLayout(int layout)
{
    if (!m_mainWindow)
        return;
    for (DocumentWindow* window : m_mainWindow->documentWindows()) {
        // Windows without an address toolbar are passed over.
        if (window != this && window->urlToolBar())
            window->urlToolBar()->setButtonLayout(layout);
    }
}

void DocumentWindow::showToolbarPreference()
{
    if (m_mainWindow)
        m_mainWindow->preferences(2);
}

void DocumentWindow::slotToolbarPositionChanged(QToolBar* toolbar)
{
    // Moves of other toolbars, such as the find toolbar, are ignored.
    if (!m_mainWindow || !toolbar || toolbar != m_urlToolBar)
        return;
    const Qt::ToolBarArea area = toolBarArea(toolbar);
    // A toolbar at the left or right side is neither copied to the other windows nor stored, since
    // the preference knows only top and bottom.
    if (area != Qt::TopToolBarArea && area != Qt::BottomToolBarArea)
        return;
    for (DocumentWindow* window : m_mainWindow->documentWindows()) {
        if (window == this || !window->urlToolBar())
            continue;
        // The other window sends no signals while its toolbar moves, so the move is not announced
        // as a choice made there. The earlier blocking state is put back afterwards, because the
        // window may have been blocked already.
        const bool blocked = window->blockSignals(true);
        window->addToolBar(area, window->urlToolBar());
        window->blockSignals(blocked);
    }
    // The value is what reconfigure() reads, so windows opened later start with the toolbar in the
    // same place.
    if (Prefs* prefs = CurrentPrefs())
        prefs->SetProgressBarPosition(area == Qt::TopToolBarArea ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
// View source

void DocumentWindow::viewSource()
{
    startSourceViewer(false);
}

void DocumentWindow::viewFrameSource()
{
    startSourceViewer(true);
}

void DocumentWindow::startSourceViewer(bool frame)
{
    Document* document = m_window ? m_window->GetCurrentDoc() : nullptr;
    // In a frameset the active frame's document replaces the frameset's own. If no frame is
    // active, or the active manager is the window's own, there is no document and nothing opens. A
    // page without frames is shown whole even when its frame source is asked for.
    if (document && frame && document->IsFrameset()) {
        DocumentManager* active = document->GetActiveDocManager();
        document = active && active != m_window->GetDocManager0() ? active->GetCurrentDoc() : nullptr;
    }
    if (!document)
        return;
    const std::string path = SourceFileOf(document->GetURL());
    // An empty path means there is no stored file and no copy could be written; the request then
    // ends without a message.
    if (path.empty())
        return;
    const Prefs* prefs = CurrentPrefs();
    const char* configured = prefs ? prefs->GetSourceViewer() : nullptr;
    // An empty setting counts like a missing one.
    const std::string program = configured && *configured ? configured : kDefaultSourceViewer;

    // Program and path are passed as separate items, so the path is not joined into one command
    // text. For a frame no message format is given and the error box has no parent; otherwise the
    // box belongs to this window's top-level window.
    if (!ProgramStarter::Start({program, path}, frame ? nullptr : "[tirel] Can't open file: %s\n", 255)) {
        // The error number is turned into text before the message box is built, since later
        // library calls may overwrite errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QMessageBox::critical(frame ? nullptr : window(), QStringLiteral("Tirel"), reason);
    }
}
