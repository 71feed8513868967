// windows/window/Window.cpp
// The core side of one document window: its manager, device and handler, progress, history numbers.
#include "windows/window/Window.h"

#include "comm/sockets/CommEvent.h"
#include "core/dialogs/MessageBoxRequest.h"
#include "core/dialogs/SaveAsRequest.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/messages/StartPage.h"
#include "core/prefs/Prefs.h"
#include "core/text/TextUtilities.h"
#include "core/viewers/ProgramStarter.h"
#include "doc/save/DocumentSaver.h"
#include "layout/devices/OutputDevice.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlParts.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocHistoryEntry.h"
#include "windows/manager/DocumentManager.h"
#include "windows/seams/GlobalHistoryServices.h"
#include "windows/seams/WindowListServices.h"
#include "windows/window/PrintJob.h"
#include "windows/window/WindowGui.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The longest typed address, and the room for its completed form.
constexpr size_t kMaxTypedAddress = 4095;
// OpenUrlText refuses 4095 characters or more, so the longest address it completes has 4094; with
// the terminating zero that leaves 31 bytes for whatever completion adds.
constexpr int kCompletedSize = 4126;
// SaveURLAs cuts a longer suggestion to this many bytes before the dialog opens.
constexpr size_t kMaxSuggestedName = 259;
constexpr int kSaveCaptionText = 20051;
// The box of a save that could not be written; its detail is the file name.
constexpr int kSaveFailedText = 20052;

// The progress texts by code; null for codes without text.
const char* ProgressTemplate(int code)
{
    // QT_TRANSLATE_NOOP only marks the texts for translation; SetProgressText translates them with
    // the same "win_man" context, so both must name it alike. A code that falls to the default,
    // such as the 0 ResetProgress sends, makes SetProgressText clear its texts.
    switch (code) {
    case 1:
        return QT_TRANSLATE_NOOP("win_man", "Looking up host name %1...");
    case 3:
        return QT_TRANSLATE_NOOP("win_man", "Searching for complete servername...");
    case 4:
        return QT_TRANSLATE_NOOP("win_man", "Waiting (#%1) for a connection to %2");
    case 5:
        return QT_TRANSLATE_NOOP("win_man", "Setting up secure connection...");
    case 6:
        return QT_TRANSLATE_NOOP("win_man", "Connecting to proxy...");
    case 7:
        return QT_TRANSLATE_NOOP("win_man", "Connecting to remote host %1...");
    case 8:
        return QT_TRANSLATE_NOOP("win_man", "Sending request to %1...");
    case 10:
        return QT_TRANSLATE_NOOP("win_man", "Connecting to network/modem...");
    case 11:
        return QT_TRANSLATE_NOOP("win_man", "Uploading file(s) to server");
    case 13:
        return QT_TRANSLATE_NOOP("win_man", "Receiving data from %1...");
    case 14:
        return QT_TRANSLATE_NOOP("win_man", "Request to %1 completed");
    case 15:
        return QT_TRANSLATE_NOOP("win_man", "Executing ecmascript...");
    case 16:
        return QT_TRANSLATE_NOOP("win_man", "Waiting for user-confirmation of cookie(s)...");
    default:
        return nullptr;
    }
}

// Must stay the number of the "completed" case in ProgressTemplate, since SetProgressText treats
// that step apart from the others.
constexpr int kCompletedCode = 14;

// The preferences come from the current registry. The result is null when there is no registry, so
// each caller checks it and otherwise keeps its own default.
Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

// Whether the program can be found as a file to run: a path, or a name on PATH.
bool CanRun(const std::string& program)
{
    // A name with a slash is a path and is tested as it stands; PATH is not searched for it.
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::string dirs(path);
    size_t start = 0;
    // The comparison includes the end of the string so that an empty last entry is visited too:
    // for "/bin:" the second pass starts at 5, the length, and yields an empty entry. An empty
    // PATH likewise gives one pass.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // An empty PATH entry stands for the current directory.
        if (dir.empty())
            dir = ".";
        if (::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        // Steps over the colon. After the last entry this lands one past the length, which ends
        // the loop.
        start = end + 1;
    }
    return false;
}

bool EndsWithTxt(const std::string& name)
{
    // Letter case does not matter. The length test comes first because the pointer steps back four
    // characters from the end, which a shorter name does not have.
    return name.size() >= 4 && qstricmp(name.c_str() + name.size() - 4, ".txt") == 0;
}

// The start-up action's view of a window: it has no home page of its own.
class StartPageWindowAdapter : public StartPageWindow {
public:
    // Keeps a reference, so the adapter must not outlive its window; the MSG_STARTUP_PAGE case
    // makes one on the stack for a single call.
    explicit StartPageWindowAdapter(Window& window) : m_window(window) {}

    bool isNormalWindow() const override { return true; }
    std::string homePage() const override { return std::string(); }
    std::string currentAddress() const override
    {
        // The Url stays in a local variable while its name is read and copied into the returned
        // string.
        const Url url = m_window.GetCurrentURL();
        return url.IsEmpty() ? std::string() : std::string(url.GetNameWithAnchor(URL_NAME_FULL));
    }
    // The second argument is ignored, and the text goes through the same trimming and completion
    // as any other text given to OpenUrlText.
    void openAddress(const std::string& address, bool) override { m_window.OpenUrlText(address.c_str(), false, 0); }
    void goToSavedHistoryPosition() override { m_window.GotoSavedHistoryPos(); }

private:
    Window& m_window;
};

// The start-up action's view of the program: the preferences' home page, new windows, boxes.
class StartPageHostAdapter : public StartPageHost {
public:
    explicit StartPageHostAdapter(Window& window) : m_window(window) {}

    std::string homePage() const override
    {
        const Prefs* prefs = CurrentPrefs();
        const char* home = prefs ? prefs->GetHomeURL() : nullptr;
        // A std::string must not be built from a null pointer, so a missing home page becomes an
        // empty string.
        return home ? home : "";
    }
    void openInNewWindow(const std::string& address) override
    {
        // When the list makes no window the address is dropped; it does not open in this window
        // instead.
        if (Window* window = WindowListServices::Installed()->OpenNewWindow())
            window->OpenUrlText(address.c_str(), false, 0);
    }
    void showInfoBox(int textId) override { m_window.ShowInfoBox(textId); }

private:
    Window& m_window;
};

}  // namespace

Window::Window(int id, WindowGui* gui) : m_gui(gui), m_id(id)
{
    // Without preferences these fields keep the values they are declared with.
    if (const Prefs* prefs = CurrentPrefs()) {
        m_showImages = prefs->GetShowFigures();
        m_loadImages = prefs->GetLoadFigures();
        m_showScrollbars = prefs->GetShowScrollBars();
        m_showWindowToolbars = prefs->GetShowWindowToolBars();
        m_documentMode = prefs->GetDocumentMode();
    }
    // The manager and the device refer to each other: the manager is made first, the device is
    // built on it, and only then is the manager told of its device.
    m_manager = std::make_unique<DocumentManager>(this, nullptr, nullptr);
    m_device = std::make_unique<OutputDevice>(m_manager.get(), 2);
    m_handler = std::make_unique<MessageHandler>(this);
    m_manager->SetOutputDevice(m_device.get());
}

Window::~Window()
{
    // Set before anything is torn down, so that calls made while the manager is destroyed no
    // longer reach the gui, and messages arriving meanwhile are refused by HandleWindowMessage.
    m_closing = true;
    m_manager.reset();
    // The device was built on the manager, which is gone by now, so its owner is cleared before
    // the device itself is destroyed.
    m_device->SetOwner(nullptr);
    m_device.reset();
    // The registry has to forget the handler before it is deleted, or it would keep a dangling
    // pointer.
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->RemoveMessageHandler(m_handler.get());
    m_handler.reset();
}

MessageHandler* Window::GetMessageHandler()
{
    return m_handler.get();
}

QWidget* Window::GetDocumentWindow()
{
    return m_gui ? m_gui->Widget() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Messages

int Window::HandleMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    // The history range is brought up to date only after the message has been dealt with, so the
    // numbers do not shift under the code handling it. A message nobody handled leaves the dirty
    // flag for a later one.
    const int handled = HandleWindowMessage(msg, par1, par2);
    if (handled && m_historyRangeDirty)
        UpdateHistoryRange();
    return handled;
}

int Window::HandleWindowMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    if (m_closing || !m_manager)
        return 0;
    switch (msg) {
    case MSG_URL_DATA_LOADED:
        // A par2 of 0 goes to the manager, followed by the new byte count for the gui. With
        // another value the message is passed to the handler's callbacks as MSG_URL_LOAD_STATUS
        // with both parameters unchanged. Either way it counts as handled.
        if (par2 == 0) {
            m_manager->HandleMessage(msg, par1, par2);
            if (m_gui)
                m_gui->SetTransferredData(m_bytesReceived);
        } else {
            m_handler->DispatchToCallbacks(MSG_URL_LOAD_STATUS, par1, par2);
        }
        return 1;
    case MSG_URL_LOADING_FAILED:
    case MSG_URL_LOADING_FINISHED:
    case MSG_URL_ALREADY_LOADED:
    case MSG_HEADER_LOADED:
    case MSG_MULTIPART_RELOAD:
        m_manager->HandleMessage(msg, par1, par2);
        return 1;
    case MSG_OPEN_URL_IN_FRAME:
        // Going through qintptr keeps the sign: a frame id of -1 arrives as the largest quintptr
        // and becomes -1 again, which GetDocManager takes as the window's own manager.
        OpenURLInFrame(par1, static_cast<int>(static_cast<qintptr>(par2)));
        return 1;
    case MSG_STARTUP_PAGE: {
        StartPageHostAdapter host(*this);
        StartPageWindowAdapter window(*this);
        OpenStartupDocuments(host, &window, static_cast<int>(static_cast<qintptr>(par2)));
        return 1;
    }
    case MSG_DOCUMENT_WRITE_CLOSED:
        if (DocumentManager* manager = GetDocManager(static_cast<int>(static_cast<qintptr>(par2))))
            manager->HandleWriteClosed(par1);
        return 1;
    case MSG_IMAGE_COUNTS_ALT:
    case MSG_IMAGE_COUNTS: {
        // Two 16-bit counts share par2, the total in the upper half and the loaded ones in the
        // lower: 0x000A0003 means 10 images with 3 loaded, so the gui shows 7 pending.
        m_imagesTotal = static_cast<int16_t>((par2 >> 16) & 0xFFFF);
        m_imagesLoaded = static_cast<int16_t>(par2 & 0xFFFF);
        if (m_gui) {
            m_gui->SetImageCount(m_imagesTotal);
            m_gui->SetImagesPending(m_imagesTotal - m_imagesLoaded);
        }
        return 1;
    }
    case MSG_META_REFRESH: {
        // The frame is looked up in the document directly, not through GetDocManager, so the rule
        // that a negative id means the window's own manager is not applied here. A refresh whose
        // document or frame has gone is swallowed as handled.
        Document* document = GetCurrentDoc();
        if (DocumentManager* manager =
                document ? document->GetFrameDocManager(static_cast<int>(static_cast<qintptr>(par2))) : nullptr)
            manager->PerformRefresh(par1);
        return 1;
    }
    case MSG_IMAGE_ANIMATION: {
        // With animation turned off in the preferences only messages with a par2 of 1 still reach
        // the manager; without preferences they all do.
        const Prefs* prefs = CurrentPrefs();
        if (prefs && !prefs->GetShowAnimation() && par2 != 1)
            return 1;
        m_manager->AnimateImages(par1, static_cast<int>(par2));
        return 1;
    }
    case MSG_HISTORY_MOVE: {
        // Any number of steps is clamped to the range.
        const long long target = static_cast<long long>(m_historyCurrent) + static_cast<qintptr>(par2);
        // The sum is made in long long so that a huge step cannot overflow an int. The inner max
        // keeps the upper bound from falling below the lower one, which std::clamp requires. At
        // number 5 in a range of 1 to 8, a step of -10 gives -5 and ends at 1.
        const long long clamped =
            std::clamp<long long>(target, m_historyMinimum, std::max(m_historyMinimum, m_historyMaximum));
        SetHistoryPos(static_cast<int>(clamped), true);
        return 1;
    }
    case MSG_UPDATE_STATUS:
        ShowURLInStatus(m_manager->GetCurrentURL());
        return 1;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------
// Opening addresses

void Window::OpenUrlText(const char* text, bool checkExpiry, int flag)
{
    if (!text)
        return;
    // Only leading blanks are skipped here; trailing ones go on to CompleteAddress.
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    // Measured after the blanks are skipped, so they do not count towards the limit. Text that is
    // empty or too long is ignored without a message.
    const size_t length = std::strlen(text);
    if (length == 0 || length >= kMaxTypedAddress)
        return;
    UrlRegistry* registry = UrlRegistry::Current();
    if (!registry)
        return;
    std::vector<char> completed(kCompletedSize, '\0');
    if (!UrlRegistry::CompleteAddress(text, completed.data(), kCompletedSize, nullptr))
        return;
    const Url url = registry->GetUrl(completed.data());
    if (url.IsEmpty())
        return;
    // Text given here has no referrer and always opens in the window's own manager (-1), not in a
    // frame.
    OpenURL(url, Url(), checkExpiry, false, -1, flag);
}

void Window::OpenURL(const Url& url, const Url& referrer, bool checkExpiry, bool reload, int frameId, int flag)
{
    // Looked up first, so that a request for a frame that no longer exists leaves the print modes
    // and the history state as they were.
    DocumentManager* manager = GetDocManager(frameId);
    if (!manager)
        return;
    LeavePrintModes();
    // Lets the next NewHistoryNumber call take a fresh number. It has to be cleared before the
    // manager starts loading, or the new page would share the number of the page before it.
    m_historyNumberAllocated = false;
    manager->ResetRefreshChain();
    manager->OpenURL(url, referrer, checkExpiry, reload, 0, flag, false);
}

void Window::OpenLinkURL(const Url& url, const Url& referrer, int frameId, bool)
{
    DocumentManager* manager = GetDocManager(frameId);
    if (!manager)
        return;
    const Prefs* prefs = CurrentPrefs();
    // Frame id -2 asks for a new window. If the preferences ignore targets, the id goes on to
    // GetDocManager, where a negative id means this window's own manager, so the link opens here.
    if (frameId == -2 && !(prefs && prefs->GetIgnoreTarget())) {
        if (Window* window = WindowListServices::Installed()->OpenNewWindow())
            window->OpenURL(url, referrer, true, false, -1, 1);
        // Returns even when no window was made; the link is then not followed at all.
        return;
    }
    // Ends the load in progress before the new one begins, which also resets the counters and
    // texts of the old load.
    Stop();
    // The records are compared, not the names. A link to the record already shown is opened
    // without the expiry check; one to another record is opened with it.
    const bool differs = !(url.GetRep() == manager->GetCurrentURL().GetRep());
    OpenURL(url, referrer, differs, false, frameId, 1);
}

void Window::OpenURLInFrame(quintptr urlId, int frameId)
{
    // The id names an address the frame's manager has pending. If the frame disappeared before the
    // message arrived, nothing is opened.
    if (DocumentManager* manager = GetDocManager(frameId))
        manager->OpenPendingURL(urlId);
}

void Window::Back()
{
    if (!CanGoBack() || !m_manager)
        return;
    LeavePrintModes();
    // Marks the number as already taken, so that NewHistoryNumber returns the entry gone back to.
    // Otherwise loading it would count as a new page and drop the later entries: going back from 3
    // to 2 must leave 3 and up for Forward.
    m_historyNumberAllocated = true;
    --m_historyCurrent;
    m_manager->GoToHistoryNumber(m_historyCurrent);
}

void Window::Forward()
{
    if (!CanGoForward() || !m_manager)
        return;
    LeavePrintModes();
    // As in Back: the number moved to exists already, and allocating a new one would cut off the
    // history after it.
    m_historyNumberAllocated = true;
    ++m_historyCurrent;
    m_manager->GoToHistoryNumber(m_historyCurrent);
}

void Window::Reload()
{
    LeavePrintModes();
    if (m_manager)
        m_manager->Reload(true, false);
}

int Window::Stop()
{
    if (!m_manager)
        return 1;
    // Loading stops before the progress is reset, because the reset ends in EndProgress, which
    // tells the gui and the manager that the load is over.
    m_manager->StopLoading(true);
    m_state = kIdle;
    ResetProgress();
    Document* document = GetCurrentDoc();
    // The page may have been stopped before its title arrived; UpdateHistoryItem then falls back
    // to the address.
    UpdateHistoryItem(document ? document->GetTitle() : nullptr, m_manager->GetCurrentURL());
    return 1;
}

// ---------------------------------------------------------------------------------------
// View settings

void Window::SetScale(int percent)
{
    // The int is clamped before it is kept in 16 bits, so that no value wraps around.
    const int wanted = std::clamp(percent, 0, 1000000);
    if (wanted == m_scale && wanted != 0)
        return;
    // A wanted scale of 0, like anything else under 20, becomes 20.
    const int clamped = std::clamp(wanted, 20, 1000);
    // The window keeps whole tens, rounded down, while the manager gets the unrounded value: for
    // 125 the field holds 120 and the manager is given 125.
    m_scale = static_cast<uint16_t>(std::clamp(clamped / 10 * 10, 20, 1000));
    if (m_manager)
        m_manager->SetScale(clamped);
}

void Window::SetImageMode(int mode)
{
    // Mode 1 neither shows nor loads images, mode 2 shows them without loading, and other values
    // do both. Only the show flag is passed to the manager; the load flag is just kept here.
    m_showImages = mode != 1;
    m_loadImages = mode != 1 && mode != 2;
    if (m_manager)
        m_manager->SetImageMode(m_showImages);
}

void Window::SetShowScrollbars(bool show, bool update)
{
    // Without update the setting is only stored and the current document is not told, which is how
    // SetCSSMode uses it.
    m_showScrollbars = show;
    if (update)
        if (Document* document = GetCurrentDoc())
            document->UpdateScrollbars();
}

void Window::SetDocumentMode(int mode)
{
    if (mode == m_documentMode)
        return;
    // Stored before the manager is called, since ApplyDocumentMode is given no mode.
    m_documentMode = mode;
    if (m_manager)
        m_manager->ApplyDocumentMode();
}

void Window::ToggleDocumentMode()
{
    // Every mode other than 1 switches to 1, so 0 and 1 alternate.
    SetDocumentMode(m_documentMode == 1 ? 0 : 1);
}

Window* Window::Duplicate()
{
    Window* copy = WindowListServices::Installed()->OpenNewWindow();
    if (!copy || !m_manager)
        return copy;
    DocumentManager* target = copy->GetDocManager0();
    // Entries that no longer have a document are skipped. The others keep their numbers, so the
    // copy's history can have gaps but matches the range copied below.
    for (DocHistoryEntry* entry = m_manager->FirstEntry(); entry; entry = entry->Next()) {
        Document* document = entry->GetDocument();
        if (!document)
            continue;
        target->AddHistoryEntry(entry->GetUrl(), document->GetKind() != kPlainDocument, entry->GetNumber(),
                                entry->GetTitle());
    }
    // The range must be copied before SetHistoryPos runs, because that clamps to the copy's own
    // range and would otherwise land on a different entry.
    copy->m_historyMinimum = m_historyMinimum;
    copy->m_historyMaximum = m_historyMaximum;
    copy->m_historyCurrent = m_historyCurrent;
    copy->SetHistoryPos(m_historyCurrent, true);
    return copy;
}

int Window::SaveURLAs(const Url& url, bool asDownload, bool withInlines)
{
    // The only case that returns 0. Cancelling the dialog and failing to write both return 1, so
    // the result does not tell whether a file exists.
    if (url.IsEmpty() || !m_manager)
        return 0;
    UrlRecord* record = url.GetRep();
    std::string start;
    // The name comes as an array the caller owns, hence the copy and the delete[].
    if (char* suggested = record->GetSuggestedFileName(true)) {
        start = suggested;
        delete[] suggested;
    }
    if (start.size() > kMaxSuggestedName)
        start.resize(kMaxSuggestedName);
    // The filter is made from the last dot: "notes.tar.gz" gives "*.gz", and a name without a dot
    // gives an empty filter. As the name is cut first, an extension beyond the limit is not seen.
    const size_t dot = start.rfind('.');
    const std::string filter = dot == std::string::npos ? std::string() : "*" + start.substr(dot);
    SaveAsRequest request(GetDocumentWindow(), nullptr, start.c_str(), kSaveCaptionText, filter.c_str());
    if (!request.Execute())
        return 1;
    const QByteArray chosen = request.GetFileName();
    const std::string name(chosen.constData(), static_cast<size_t>(chosen.size()));
    if (asDownload) {
        // While data is still arriving, the manager is given the file name and the record is told
        // to load into that file. Once the window is idle the record is written out directly, and
        // one use of it is given up whether or not the write succeeded.
        if (m_state != kIdle) {
            m_manager->SetViewerAction(1);
            m_manager->SetViewerProgram(name.c_str());
            record->LoadToFile(name.c_str());
        } else {
            if (!record->SaveAsFile(name.c_str()))
                ReportSaveFailed(name.c_str());
            record->DecUsed(1, true);
        }
        // Only addresses of these network schemes are entered in the gui's transfers.
        const int type = record->GetType();
        if (m_gui &&
            (type == URL_HTTP || type == URL_HTTPS || type == URL_FTP || type == URL_GOPHER || type == URL_WAIS))
            m_gui->AddTransfer(url, name.c_str());
        return 1;
    }
    if (withInlines) {
        SaveDocumentWithInlines(url, name.c_str());
        return 1;
    }
    Document* document = GetCurrentDoc();
    // Text is written only if there is a document, the record's content type is 0 and the chosen
    // name ends in .txt; in other cases the record itself is saved.
    if (document && record->GetContentType() == 0 && EndsWithTxt(name))
        m_manager->SaveAsText(name.c_str());
    else if (!record->SaveAsFile(name.c_str()))
        ReportSaveFailed(name.c_str());
    return 1;
}

void Window::ReportSaveFailed(const char* fileName)
{
    // Queued on the handler instead of being run from within the save.
    m_handler->QueueMessageBox(MessageBoxRequest::InfoBox, nullptr, fileName, kSaveFailedText, 0);
}

bool Window::IsLoading()
{
    // Both must hold: the window has started a load and the manager has not finished it. SetState
    // relies on this to keep the progress going while parts are still loading.
    return m_loading && m_manager && !m_manager->IsLoadFinished();
}

Document* Window::GetCurrentDoc() const
{
    return m_manager ? m_manager->GetCurrentDoc() : nullptr;
}

Url Window::GetCurrentURL() const
{
    return m_manager ? m_manager->GetCurrentURL() : Url();
}

DocumentManager* Window::GetDocManager(int frameId) const
{
    if (!m_manager)
        return nullptr;
    // Any negative id, -2 as well as -1, means the window's own manager. Other ids are searched in
    // the current document, with null when there is no document.
    if (frameId < 0)
        return m_manager.get();
    Document* document = GetCurrentDoc();
    return document ? document->GetFrameDocManager(frameId) : nullptr;
}

// ---------------------------------------------------------------------------------------
// State and progress

void Window::SetState(int state)
{
    // States without a case below are only stored.
    m_state = state;
    switch (state) {
    case kLoadStarted:
        SetCursor(kBusyCursor);
        break;
    case kDataArriving:
        SetCursor(kArrowCursor);
        break;
    case kIdle:
        SetCursor(kArrowCursor);
        if (!IsLoading())
            EndProgress();
        break;
    default:
        break;
    }
}

void Window::StartProgress(bool reset)
{
    // A second start during a load changes nothing, so the start time and the security gathered so
    // far are kept.
    if (m_loading)
        return;
    // Has to come before m_loading is set: ResetProgress finishes with EndProgress, which would
    // end the new load at once.
    if (reset)
        ResetProgress();
    m_loadStart = std::time(nullptr);
    // Security can mostly only go down during a load, so what the last page left must be cleared,
    // or a better secured page would keep the lower level.
    m_securityLevel = kNotSecure;
    m_securityText.clear();
    m_frameSecurity.clear();
    m_loading = true;
    if (m_gui && !m_closing)
        m_gui->LoadingStarted();
}

void Window::EndProgress()
{
    if (!m_loading)
        return;
    // Cleared before the gui and the manager are called, so that a nested call to EndProgress
    // returns at once and the end is announced a single time.
    m_loading = false;
    m_state = kIdle;
    if (m_closing)
        return;
    if (m_gui)
        m_gui->LoadingFinished();
    if (m_manager)
        m_manager->LoadFinishedStep();
}

void Window::ResetProgress()
{
    m_bytesReceived = 0;
    // Code 0 has no template, which clears both the progress and the completion text.
    SetProgressText(0, nullptr);
    m_imagesTotal = 0;
    m_imagesLoaded = 0;
    EndProgress();
}

void Window::SetProgressText(int code, const char* text)
{
    // A completion is reported by message each time, but its text is kept only once: later ones
    // return until a code without a template has cleared m_completionText.
    if (code == kCompletedCode) {
        PostMessage(m_handler.get(), MSG_REPORT_PROGRESS, 0, 0);
        if (!m_completionText.isEmpty())
            return;
        m_progressText.clear();
    }
    // A repeated code without an argument adds nothing. With an argument it goes on, since the
    // host or the count may have changed.
    if (code == m_lastProgressCode && !text)
        return;
    m_lastProgressCode = code;
    const char* pattern = ProgressTemplate(code);
    if (!pattern) {
        // -1 matches no code, so the next step is formatted even if it repeats the words just
        // cleared.
        m_formattedCode = -1;
        SetStatusText(nullptr);
        m_progressText.clear();
        m_completionText.clear();
        if (m_gui && !m_closing)
            m_gui->SetProgressMessage(m_progressText);
        return;
    }
    // Every load reports its steps here: the words of the last text are kept, and the same
    // words again leave the text as it is without making it anew.
    const int count = code == 4 ? CountCommEvents(1) : 0;
    // The count matters for code 4 only: when it drops from 3 to 2 the text must be made again
    // although code and host are the same.
    if (code != kCompletedCode && code == m_formattedCode && count == m_formattedCount &&
        m_formattedArgument == (text ? text : ""))
        return;
    // The completion emptied m_progressText, so it is stored as -1 and a following step is
    // formatted anew even if it says the same as the one before.
    m_formattedCode = code == kCompletedCode ? -1 : code;
    m_formattedCount = count;
    m_formattedArgument = text ? text : "";
    const QString argument = text ? QString::fromLatin1(text) : QString();
    QString result = QCoreApplication::translate("win_man", pattern);
    // Each arg call fills the lowest marker left, so the count takes %1 and the host takes %2:
    // "Waiting (#2) for a connection to host". Qt warns when arg finds no marker, so the other
    // texts are checked for %1 first.
    if (code == 4)
        result = result.arg(count).arg(argument);
    else if (result.contains(QLatin1String("%1")))
        result = result.arg(argument);
    if (result == m_progressText)
        return;
    if (code == kCompletedCode)
        m_completionText = result;
    else
        m_progressText = result;
    // After a completion m_progressText is empty, so this clears the gui's message; the completion
    // text itself is not sent from here.
    if (m_gui && !m_closing)
        m_gui->SetProgressMessage(m_progressText);
}

void Window::AddBytesReceived(qint64 count, int upload, const char* text)
{
    m_bytesReceived += count;
    if (m_gui && !m_closing)
        m_gui->SetTransferredData(m_bytesReceived);
    // The upload text has no marker, so its argument is not shown; a download names the host or
    // whatever text holds.
    SetProgressText(upload ? 11 : 13, text);
}

void Window::ShowURLInStatus(const Url& url)
{
    if (!m_gui || m_closing)
        return;
    // The address goes to the gui's progress line without touching m_progressText, which still
    // holds the last loading step.
    QString text = QString::fromLatin1(url.Name(URL_NAME_MASKED));
    if (const char* fragment = url.GetAnchorName())
        text += QLatin1Char('#') + QString::fromLatin1(fragment);
    m_gui->SetProgressMessage(text);
}

void Window::SetStatusText(const char* text)
{
    const std::string value = text ? text : "";
    if (value == m_statusText) {
        WindowListServices::Installed()->SetStatusText(text);
        return;
    }
    m_statusText = value;
    if (m_gui && !m_closing)
        m_gui->SetHighlightedUrl(QString::fromLatin1(m_statusText.c_str()));
}

void Window::SetHoverLink(const char* address, const char* fragment)
{
    // A null address without a fragment gives an empty text, which clears both places. The address
    // "page" with the fragment "top" gives "page#top". m_statusText is not changed by hovering.
    std::string text = address ? address : "";
    if (fragment)
        text += std::string("#") + fragment;
    WindowListServices::Installed()->SetStatusText(text.c_str());
    if (m_gui && !m_closing)
        m_gui->SetHighlightedUrl(QString::fromLatin1(text.c_str()));
}

void Window::SetTitle(const char* text, bool force)
{
    std::string title = text ? text : "";
    const size_t first = title.find_first_not_of(" \t\r\n");
    title = first == std::string::npos ? std::string() : title.substr(first);
    // A title of blanks only is already empty here, so nothing is found and it stays empty.
    const size_t last = title.find_last_not_of(" \t\r\n");
    title.resize(last == std::string::npos ? 0 : last + 1);
    // m_hasTitle tells "no title yet" from an empty title, so a first title that is empty still
    // counts as a change.
    const bool same = m_hasTitle && m_title == title;
    if (same && !force)
        return;
    // Only a real change is recorded in the global history; a forced call just sets the gui's
    // title again and adds no further visit.
    if (!same) {
        m_title = title;
        m_hasTitle = true;
        GlobalHistoryServices* history = GlobalHistoryServices::Installed();
        const Url current = GetCurrentURL();
        UrlRecord* record = current.GetRep();
        // Addresses kept out of histories (form answers among them) are never recorded; the
        // history gets the name without password.
        if (history && !current.IsEmpty() && !record->GetFlag(URL_FLAG_PRIVATE_A) &&
            !record->GetFlag(URL_FLAG_PRIVATE_B))
            history->Add(record->Name(URL_NAME_NO_PASSWORD), m_title.c_str(), std::time(nullptr));
    }
    if (m_gui && !m_closing)
        m_gui->UpdateTitle(QString::fromLatin1(text ? text : ""));
}

void Window::SetTitleFromDocument(const Url& url)
{
    // An absent or empty title is replaced by the address. Without a document the title stays, but
    // the status still shows the address.
    if (Document* document = GetCurrentDoc()) {
        const char* title = document->GetTitle();
        SetTitle(title && *title ? title : url.Name(URL_NAME_MASKED), false);
    }
    ShowURLInStatus(url);
}

void Window::UpdateHistoryItem(const char* title, const Url& url)
{
    if (m_historyMaximum < m_historyCurrent || !m_gui || m_closing)
        return;
    const char* shown = title && *title ? title : (!url.IsEmpty() ? url.Name(URL_NAME_MASKED) : "???");
    // The gui counts from the newest entry, starting at 1: with a maximum of 5, number 5 is item 1
    // and number 3 is item 3. The check above keeps the position from dropping below 1.
    m_gui->UpdateHistoryItem(m_historyMaximum - m_historyCurrent + 1, QString::fromLatin1(shown));
}

void Window::SetSecurityState(int level, int inlineLoad, const char* text)
{
    // Frame id -1 is the entry of the window's own page.
    SetFrameSecurityState(-1, level, inlineLoad, text);
}

void Window::SetInlineSecurityState(int frameId, int level)
{
    auto slot = std::find_if(m_frameSecurity.begin(), m_frameSecurity.end(),
                             [frameId](const FrameSecurity& each) { return each.frameId == frameId; });
    const int current = slot == m_frameSecurity.end() ? kNotSecure : slot->level;
    // A frame not yet listed, or one already at no security, cannot be lowered by its parts.
    if (current == kNotSecure || current == 0)
        return;
    // A secure page with a part of no security: the odd value below its own.
    if (level == kNotSecure || level == 0) {
        SetFrameSecurityState(frameId, 0, 1, nullptr);
    } else if (2 * level < current) {
        // Stored levels are doubled, so an odd value carries the mark of a part without security.
        // A frame at 5 that gets a part of level 2 first drops to 4, which loses the mark, and is
        // then marked again to 3.
        const bool mixed = current % 2 == 1;
        // Copied because the call below assigns slot->text while its argument is still in use.
        const std::string text = slot->text;
        SetFrameSecurityState(frameId, level, 0, text.c_str());
        // A part without security seen before keeps its mark at the lower level.
        if (mixed)
            SetFrameSecurityState(frameId, 0, 1, nullptr);
    }
}

void Window::SetFrameSecurityState(int frameId, int level, int inlineLoad, const char* text)
{
    auto slot = std::find_if(m_frameSecurity.begin(), m_frameSecurity.end(),
                             [frameId](const FrameSecurity& each) { return each.frameId == frameId; });
    // A new frame starts as not secure, the highest value, so that its first real level counts as
    // lower and is accepted.
    if (slot == m_frameSecurity.end())
        slot = m_frameSecurity.insert(m_frameSecurity.end(), FrameSecurity {frameId, kNotSecure, std::string()});
    const uint8_t current = slot->level;
    uint8_t value;
    bool replaceText = true;
    if (level == 0 && inlineLoad) {
        // Gives the odd value just below the current level: 6 becomes 5, and 5 stays 5, so marking
        // twice lowers it once. From 0 the result is -1, which is 255 in a byte and is turned away
        // by the check below.
        value = static_cast<uint8_t>(2 * ((current + 1) / 2) - (inlineLoad ? 1 : 0));
        replaceText = false;
    } else {
        value = level == kNotSecure ? kNotSecure : static_cast<uint8_t>(2 * level);
    }
    // Within one load a level can only fall, or change to not secure; StartProgress empties the
    // list for the next page.
    if (!(value < current || value == kNotSecure))
        return;
    slot->level = value;
    if (replaceText)
        slot->text = (value == 0 || value == kNotSecure || !text) ? std::string() : std::string(text);

    // The window is only as secure as its least secure frame: one without security (10)
    // makes the whole window not secure, else the lowest level shows.
    const FrameSecurity* weakest = nullptr;
    // Not secure ranks as -1, below 0, although its stored value is the largest. Frames at 6 and 5
    // show 5, and adding one at 10 shows 10. The list holds at least the slot handled above, so
    // weakest is set after the loop.
    for (const FrameSecurity& each : m_frameSecurity) {
        const int rank = each.level == kNotSecure ? -1 : each.level;
        if (!weakest || rank < (weakest->level == kNotSecure ? -1 : weakest->level))
            weakest = &each;
    }
    m_securityLevel = weakest->level;
    m_securityText = weakest->text;
    if (m_gui && !m_closing)
        m_gui->SetSecurityLevel(m_securityLevel, GetSecurityText());
}

// ---------------------------------------------------------------------------------------
// History numbers

int Window::NewHistoryNumber()
{
    // One number serves a whole navigation: the first call takes it and later calls return the
    // same one until OpenURL clears the flag. At 3 in a range of 1 to 5 the new number is 4, it
    // becomes the maximum, and the old entries 4 and 5 are dropped from the manager and the
    // document.
    if (!m_historyNumberAllocated) {
        m_historyNumberAllocated = true;
        ++m_historyCurrent;
        m_historyMaximum = m_historyCurrent;
        if (m_manager) {
            m_manager->DropEntriesFrom(m_historyCurrent);
            if (Document* document = GetCurrentDoc())
                document->RemoveHistoryFrom(m_historyCurrent);
        }
    }
    return m_historyCurrent;
}

void Window::SetCurrentHistoryNumber(int number)
{
    if (number < m_historyMinimum || number > m_historyMaximum)
        return;
    m_historyNumberAllocated = true;
    // The given number becomes the newest one. Its own entry is kept, so dropping starts at number
    // + 1, while NewHistoryNumber also drops the number it reuses.
    m_historyCurrent = m_historyMaximum = number;
    if (m_manager) {
        m_manager->DropEntriesFrom(number + 1);
        if (Document* document = GetCurrentDoc())
            document->RemoveHistoryFrom(number + 1);
    }
}

void Window::SetHistoryPos(int number, bool load)
{
    LeavePrintModes();
    // The position is clamped even when nothing is loaded, so callers may pass a number outside
    // the range.
    m_historyCurrent = std::clamp(number, m_historyMinimum, std::max(m_historyMinimum, m_historyMaximum));
    if (load && m_manager)
        m_manager->GoToHistoryNumber(m_historyCurrent);
}

void Window::UpdateHistoryRange()
{
    m_historyRangeDirty = false;
    // Both start at the current number, which is what remains if there is no manager to report its
    // entries.
    int lowest = m_historyCurrent;
    int highest = m_historyCurrent;
    if (m_manager)
        m_manager->CompactHistoryNumbers(0, &lowest, &highest);
    // The range can only shrink here: 1 to 8 becomes 3 to 6 when the manager reports those, but a
    // report of 0 to 9 leaves it as it is.
    m_historyMinimum = std::max(m_historyMinimum, lowest);
    m_historyMaximum = std::min(m_historyMaximum, highest);
}

void Window::GotoSavedHistoryPos()
{
    // A number from 0 to below the maximum is taken as saved; anything else goes to the newest
    // entry. With a maximum of 5, 3 stays 3, while -1 and 7 give 5.
    SetHistoryPos(m_historyCurrent >= 0 && m_historyCurrent < m_historyMaximum ? m_historyCurrent : m_historyMaximum,
                  true);
}

// ---------------------------------------------------------------------------------------
// Boxes, programs and dialogs

void Window::ShowURLError(int textId, const Url& url)
{
    m_handler->QueueMessageBox(MessageBoxRequest::InfoBox, nullptr, url.Name(URL_NAME_MASKED), textId, 0);
}

void Window::ShowInfoBox(int textId)
{
    m_handler->QueueMessageBox(MessageBoxRequest::InfoBox, nullptr, nullptr, textId, 0);
}

void Window::ReportLoadError(int errorId, const Url& url)
{
    int code = 0;
    // Only for these errors is the response status looked up; for others the code stays 0 and the
    // box has no caption.
    if (errorId == 33025 || errorId == 33057 || errorId == 32868 || errorId == 20000)
        code = url.GetRep()->GetRep(true)->GetHttpStatus();
    // The response code, when there is one, goes with the box as its caption.
    const std::string caption = code ? std::to_string(code) : std::string();
    m_handler->QueueMessageBox(MessageBoxRequest::InfoBox, code ? caption.c_str() : nullptr,
                               url.GetRep()->GetName(false, URL_NAME_MASKED), errorId, 0);
}

int Window::StartExternalProgram(const char* program, const char* address)
{
    std::vector<std::string> arguments;
    // The program is looked for beforehand so that a missing one gives 0 to the caller. The test
    // for an empty list must come before arguments[0] is read.
    if (!BuildMailCommand(program, address, &arguments) || arguments.empty() || !CanRun(arguments[0]))
        return 0;
    // The program's SIGCHLD handler reaps the child.
    return ProgramStarter::Start(arguments) ? 1 : 0;
}

void Window::AskUnknownType(const Url& url, int frameId)
{
    // The gui is asked first, then a load still under way is stopped for this window's handler.
    // Without a gui only the stopping remains.
    if (m_gui && !m_closing)
        m_gui->SelectUnknownDoc(url, frameId);
    if (UrlRecord* record = url.GetRep(); record->GetLoadState())
        record->StopLoading(m_handler.get());
}

int Window::UserPrompt(const char* message, char* buffer, int size)
{
    if (!m_gui)
        return 0;
    // Only the low byte of the answer is passed on; without a gui the answer is 0 and the buffer
    // is not touched.
    return m_gui->AskUserText(message, buffer, size) & 0xFF;
}

void Window::SetCursor(int kind)
{
    if (kind == m_cursor)
        return;
    // Remembered even without a device, and a repeated kind is dropped before it gets there.
    m_cursor = kind;
    if (m_device)
        m_device->SetCursor(kind);
}

void Window::SetLinkTargetWindow(Window* window)
{
    // The id is kept, not the pointer, so a target closed in the meantime is simply not found. 0
    // means no target.
    m_linkTargetWindow = window ? window->GetId() : 0;
}

Window* Window::GetLinkTargetWindow() const
{
    return m_linkTargetWindow ? WindowListServices::Installed()->FindWindow(m_linkTargetWindow) : nullptr;
}

void Window::SetName(const char* name)
{
    m_name = name ? name : "";
}

void Window::SetCSSMode(int mode)
{
    m_cssMode = mode;
    // Mode 0 turns the scrollbars off and any other turns them on, without updating the current
    // document.
    SetShowScrollbars(mode != 0, false);
}

void Window::UpdateDocumentSize()
{
    Document* document = GetCurrentDoc();
    if (!document || !m_device || !m_manager)
        return;
    // The manager is called only if a side differs, which avoids a needless new size for the
    // document.
    if (m_device->GetRenderingViewWidth() != document->GetWidth() ||
        m_device->GetRenderingViewHeight() != document->GetHeight())
        m_manager->UpdateDocumentSize(m_device->GetRenderingViewWidth(), m_device->GetRenderingViewHeight(), false);
}

void Window::ApplyPreferences(bool showScrollbars, bool showWindowToolbars, int zoom)
{
    SetShowScrollbars(showScrollbars, true);
    m_showWindowToolbars = showWindowToolbars;
    SetScale(zoom);
    // Forced, so the gui sets its title again even though the text has not changed.
    SetTitle(GetTitle(), true);
}

bool Window::TogglePrintMode(bool preview)
{
    // A reference to the member, so the change, and its undoing on failure, act on the mode asked
    // for.
    bool& flag = preview ? m_printPreview : m_printing;
    flag = !flag;
    // Preview and printing share one job. It is made before the manager switches, so that
    // GetPrintDevice already has a device to give during the switch.
    if (flag && !m_printJob)
        m_printJob = std::make_unique<PrintJob>(UrlRegistry::Current() ? UrlRegistry::Current()->GetPrefs() : nullptr);
    bool done = true;
    // If the manager refuses, the flag is turned back and false is returned; without a manager the
    // change simply stands.
    if (m_manager && !m_manager->SetPrintMode(flag, -1)) {
        flag = !flag;
        done = false;
    }
    // The job goes only when both modes are off, and after the manager has switched, since
    // GetPrintDevice hands out its device until then.
    if (!m_printPreview && !m_printing)
        m_printJob.reset();
    return done;
}

PageDevice* Window::GetPrintDevice() const
{
    // Null outside both print modes. The device belongs to the job, so the pointer is not to be
    // kept once the modes are left.
    return m_printJob ? m_printJob->GetDevice() : nullptr;
}

void Window::LeavePrintModes()
{
    // Each mode is toggled only while it is on, as TogglePrintMode would otherwise enter it. The
    // callers that open or move to a page do this first.
    if (m_printPreview)
        TogglePrintMode(true);
    if (m_printing)
        TogglePrintMode(false);
}
