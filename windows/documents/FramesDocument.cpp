// windows/documents/FramesDocument.cpp
// The document made for every shown address: reads its data into its parse tree, document.write, targets, scripts.
#include "windows/documents/FramesDocument.h"

#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "doc/document/ParseSettings.h"
#include "doc/document/PendingData.h"
#include "layout/boxes/replaced/DocumentFormValues.h"
#include "layout/devices/OutputDevice.h"
#include "url/loading/ScriptEnvironment.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/DocumentPositions.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/documents/InlineUrl.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocumentManager.h"
#include "windows/seams/ScriptEnvironmentFactory.h"
#include "windows/window/Window.h"

#include <QElapsedTimer>
#include <QtGlobal>

namespace {

constexpr int kExcludedWindowKind = 6;
// Rounds of reading in one call; more data waits for the next data message.
constexpr int kMaxReadRounds = 64;

quintptr IdOf(const Url& url)
{
    return Par(url.GetRep()->GetRep(true));
}

const Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

}  // namespace

FramesDocument::FramesDocument(DocumentManager* manager, const Url& url, int width, int height, int frameId)
    : Document(manager, url, width, height, frameId),
      m_positions(std::make_unique<DocumentPositions>(url.IsEmpty() ? nullptr : url.GetAnchorName())),
      m_formValues(std::make_unique<DocumentFormValues>()),
      m_writtenTree(true),
      m_tree(true)
{
    CreateScriptEnvironment();
}

FramesDocument::~FramesDocument()
{
    SetInUse(false);
    CancelRefreshTimer();
    m_switchDepth = 0;
    DestroyContent();
    ClearInlines();
    // The trees go before the environment: their scripts are the environment's.
    m_writtenTree = LogicalDocumentRef(true);
    m_tree = LogicalDocumentRef(true);
    DropReader();
    ClearScripts();
    m_environment.reset();
}

void FramesDocument::DropReader()
{
    m_reader.reset();
}

// ---------------------------------------------------------------------------------------
// Reading and parsing

bool FramesDocument::MakeReader()
{
    UrlRecord* record = GetURL().GetRep()->GetRep(true);
    UrlLoadState* state = record->GetLoadState();
    if (!state)
        return false;
    UrlDataReader* reader = state->CreateDataReader(GetMessageHandler(), true);
    if (!reader)
        return false;
    m_reader.reset(reader);
    return true;
}

void FramesDocument::NewTree()
{
    DropElementEvents();
    ClearInlines();
    m_tree = LogicalDocumentRef(false);
    m_tree->SetAddress(GetURL());
    m_tree->SetHost(&m_treeHost);
    m_tree->GetData()->settings = ParseSettings::FromPrefs(CurrentPrefs());
    m_dataEnded = false;
    m_bytesParsed = 0;
}

void FramesDocument::StartReading()
{
    // A purged frameset keeps its frames, which read their pages again themselves.
    if (m_frames)
        m_frames->StartReading();
    if (!m_tree.IsEmpty() || m_written)
        return;
    if (MakeReader())
        NewTree();
    PassDataOn(false, false);
}

bool FramesDocument::IsParsed() const
{
    return !m_tree.IsEmpty() && m_dataEnded;
}

bool FramesDocument::TreeAwaitsScript() const
{
    return !m_tree.IsEmpty() && m_tree->GetData()->waitingForScript;
}

bool FramesDocument::TreeRunsScripts() const
{
    return !m_tree.IsEmpty() && (!m_tree->GetData()->runningScripts.empty() || m_tree->GetData()->waitingForScript);
}

size_t FramesDocument::PendingTextLength() const
{
    if (m_tree.IsEmpty())
        return 0;
    size_t length = 0;
    for (ListElement* element = m_tree->GetData()->pendingStack.First(); element; element = element->NextElement())
        length += static_cast<PendingData*>(element)->GetLength();
    return length;
}

bool FramesDocument::TreeHasPendingWork() const
{
    return TreeRunsScripts() || PendingTextLength() > 0;
}

void FramesDocument::PostParseAgain(int delayMs)
{
    const Url& url = GetURL();
    MessageHandler* handler = GetMessageHandler();
    if (!handler || url.IsEmpty())
        return;
    RemoveDelayedMessages(handler, MSG_URL_DATA_LOADED, IdOf(url), 0);
    PostDelayedMessage(handler, MSG_URL_DATA_LOADED, IdOf(url), 0, delayMs);
}

void FramesDocument::PassDataOn(bool createContent, bool final)
{
    if (m_tree.IsEmpty() || (!m_reader && m_dataEnded) || WriteWaitsToShow())
        return;
    UrlRecord* record = GetURL().GetRep()->GetRep(true);
    bool forceEnd = final;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kMaxReadRounds; ++round) {
        bool more = false;
        size_t length = 0;
        const char* data = nullptr;
        if (m_reader) {
            length = m_reader->ReadData(more);
            data = m_reader->GetBuffer();
        }
        if (!data)
            length = 0;
        const int status = record->GetLoadStatus(false);
        const bool loading = !m_written && status == URL_LOADING;
        // Written text ends with document.close; the address's data when the load ended and
        // the reader holds nothing more.
        const bool moreToCome = m_written ? !m_writeClosed : (m_reader && (more || loading));
        bool ended = forceEnd || !moreToCome;
        if (length == 0 && !ended && !TreeHasPendingWork())
            return;
        const bool stopped = ended && !m_written && (m_stopped || status == URL_LOAD_STOPPED);
        const size_t pendingBefore = PendingTextLength();
        const size_t unused = m_tree->LoadData(GetURL(), data ? data : "", length, !ended, stopped);
        const size_t used = unused <= length ? length - unused : length;
        if (m_reader)
            m_reader->ConsumeData(used);
        m_bytesParsed += used;
        // Scripts run, or the text they wrote is being parsed, between parse steps: parsing
        // goes on shortly without new data (an awaited script's load lets it go on itself).
        // Written text that did not move waits for more text instead.
        const size_t pendingAfter = PendingTextLength();
        if (TreeRunsScripts() || (pendingAfter > 0 && (pendingAfter < pendingBefore || used > 0))) {
            if (TreeAwaitsScript())
                break;
            // A script whose slice a write ended, and the text it wrote, go on in the parse
            // loop's next round: at once while this call is young, else after a message that
            // lets the window's other work in first.
            if (TreeRunsScripts() && clock.elapsed() < kScriptRoundsMs) {
                --round;
                continue;
            }
            PostParseAgain(TreeRunsScripts() ? 0 : kParseAgainDelayMs);
            break;
        }
        if (ended) {
            m_dataEnded = true;
            DropReader();
            break;
        }
        if (used == 0) {
            // The tree keeps a cut piece for more data; when none will come, it is the end.
            if (!loading && !m_written) {
                forceEnd = true;
                continue;
            }
            break;
        }
    }
    if (createContent && !m_hasContent)
        CreateContent(1);
    else if (createContent && m_html && !TreeRunsScripts())
        m_html->FormatStep(ShownTree());
    // What the new data names loads once the page shows.
    if (m_html && !m_frames)
        LoadInlines(true);
}

void FramesDocument::HandleMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    // A print copy takes no load messages.
    if (m_printCopy)
        return;
    if (GetURL().IsEmpty() || par1 != IdOf(GetURL())) {
        // The frames load their own addresses with the window's handler.
        if (m_frames)
            m_frames->HandleMessage(msg, par1, par2);
        else if (m_html)
            m_html->HandleFrameMessage(msg, par1, par2);
        return;
    }
    switch (msg) {
    case MSG_URL_DATA_LOADED:
        // A written page never reads its address's data again.
        if (m_tree.IsEmpty() && !m_written) {
            if (MakeReader())
                NewTree();
        } else if (!m_reader && !m_written && !m_dataEnded) {
            MakeReader();
        }
        PassDataOn(true, false);
        // A layout that the new data completed completes the page (its onload).
        if (!m_frames)
            CheckLoaded();
        // A frameset whose frames are all done ends the window's load with its own data.
        if (Window* window = GetWindow(); m_frames && window && !window->IsLoading())
            window->SetState(Window::kIdle);
        break;
    case MSG_URL_ALREADY_LOADED:
        if (m_frames)
            m_frames->ReloadFrames();
        else
            StartRefreshTimer();
        break;
    default:
        break;
    }
}

void FramesDocument::StopLoading(bool keep)
{
    // The images that arrived before the stop are laid out first, as when they came.
    RunImageLayout();
    UrlRecord* record = GetURL().GetRep();
    if (record->GetLoadStatus(true) == URL_LOADING)
        record->StopLoading(GetMessageHandler());
    m_stopped = true;
    // Without keep nothing more is read; either way the tree ends with what it has, so that a
    // stopped page is complete.
    if (!keep)
        DropReader();
    PassDataOn(false, true);
    // Images stop with the page; its sheets and embedded objects load on.
    if (!m_frames)
        StopImageLoading(false);
    RemoveCallbacks();
    if (m_frames)
        m_frames->StopLoading(keep);
    else if (m_html)
        m_html->StopLoading(keep);
    if (keep)
        CheckLoaded();
}

// ---------------------------------------------------------------------------------------
// Content

void FramesDocument::RegisterCallbacks()
{
    MessageHandler* handler = GetMessageHandler();
    if (!handler || m_callbacksRegistered)
        return;
    handler->SetCallback(this, MSG_URL_MOVED, 0);
    handler->SetCallback(this, MSG_INLINE_MULTIPART_RELOAD, 0);
    m_callbacksRegistered = true;
}

void FramesDocument::RemoveCallbacks()
{
    MessageHandler* handler = GetMessageHandler();
    if (handler)
        handler->RemoveCallbacks(this);
    m_callbacksRegistered = false;
    // Queued element events still come, and so do the ends of inline loads.
    if (handler && !m_events.empty())
        handler->SetCallback(this, MSG_ELEMENT_EVENT, Par(this));
    if (handler && m_imageLayoutPosted)
        handler->SetCallback(this, MSG_IMAGES_ARRIVED, Par(this));
    if (handler && !AllInlinesDone())
        RegisterInlineStatus();
}

int FramesDocument::Format(int reload, int, int, int)
{
    m_reloadFlag = reload;
    RegisterCallbacks();
    SetCheckExpiry(false);
    if (Window* window = GetWindow(); window && window->GetScale() != m_zoomAtLastFormat)
        m_zoomAtLastFormat = window->GetScale();
    return CreateContent(reload);
}

int FramesDocument::CreateContent(int reload)
{
    m_reloadFlag = reload;
    if (m_tree.IsEmpty())
        return kNothingYet;
    if (!m_hasContent) {
        const Prefs* prefs = CurrentPrefs();
        const bool frames = !prefs || prefs->GetFrames();
        const int state = m_tree->GetParseState();
        if (frames && state == 0)
            return kKindUnknown;
        if (frames && state == 2) {
            HtmlElement* frameset = CompleteFrameset();
            if (!frameset)
                return kKindUnknown;
            return CreateFrameTree(frameset);
        }
        m_hasContent = true;
        m_savedPosition = 0;
        OutputDevice* device = GetOutputDevice();
        const int width = device ? device->GetRenderingViewWidth() : m_width;
        const int height = device ? device->GetRenderingViewHeight() : m_height;
        m_html = std::make_unique<HtmlDocument>(this, GetDocManager(), GetURL(), width, height, GetFrameId());
        m_html->SetLayoutWatch(m_layoutWatch);
        m_html->SetYScroll(m_scrollY, false, false);
        m_html->SetXScroll(m_scrollX, false, false);
        m_html->SetInUse(IsInUse());
    }
    if (m_frames)
        return FormatFrameTree(false);
    if (m_html) {
        const int result = m_html->Format(reload, 1, 0, 0);
        // A page parsed before it showed (a stored copy) loads what it names now.
        LoadInlines(true);
        return result;
    }
    return IsParsed() ? kFormatted : kFormattingOn;
}

int FramesDocument::IsFormatted()
{
    if (m_frames)
        return m_frames->IsFormatted() ? 1 : 0;
    if (m_html)
        return m_html->IsFormatted();
    // A page whose content is not made (again, after a purge) has still to be formatted,
    // however much of it is parsed.
    return 0;
}

int FramesDocument::IsFrameset()
{
    return IsFramesetParsed() ? 1 : 0;
}

bool FramesDocument::IsFramesetParsed() const
{
    return !m_tree.IsEmpty() && m_tree->GetParseState() == 2;
}

int FramesDocument::IsComplete()
{
    if (m_frames)
        return IsParsed() && m_frames->IsComplete() ? 1 : 0;
    if (m_html)
        return m_html->IsComplete();
    return IsParsed() ? 1 : 0;
}

void FramesDocument::CheckLoaded()
{
    if (m_onloadFired || !IsComplete() || (!m_frames && !AllInlinesDone()) || m_imageLayoutPosted)
        return;
    m_onloadFired = true;
    SendWindowEvent(kOnLoad);
    // The frameset that shows this page may now be complete too.
    if (Document* parent = GetParentDocument())
        parent->CheckLoaded();
}

int FramesDocument::SetupPrintCopy(OutputDevice* device, Document* source, int width, int height, bool activeFrameOnly)
{
    auto* frames = source && source->GetKind() == kFramesDocument ? static_cast<FramesDocument*>(source) : nullptr;
    HtmlDocument* html = frames ? frames->GetHtmlDocument() : nullptr;
    const bool frameset = frames && frames->m_frames;
    if (!device || (!frameset && (!html || !html->GetRootBox() || frames->IsFrameset())) || m_html || m_frames)
        return 0;
    m_environment.reset();
    m_printCopy = true;
    m_ownsTree = false;
    m_tree = frames->m_tree;
    m_dataEnded = true;
    if (frameset) {
        CopyFrameTree(device, frames, width, height, activeFrameOnly);
        m_hasContent = true;
        return 1;
    }
    m_html = std::make_unique<HtmlDocument>(this, GetDocManager(), GetURL(), width, height, GetFrameId());
    if (!m_html->SetupPrintCopy(device, html, width, height, true)) {
        m_html.reset();
        return 0;
    }
    m_hasContent = true;
    return 1;
}

int FramesDocument::GetPageCount()
{
    if (m_frames)
        return PrintFramesPage(INT32_MAX, nullptr);
    return m_html ? m_html->GetPageCount() : 0;
}

LayoutBox* FramesDocument::GetPage(int number)
{
    if (m_frames) {
        Document* document = nullptr;
        const int page = PrintFramesPage(number, &document);
        return document ? document->GetPage(page) : nullptr;
    }
    return m_html ? m_html->GetPage(number) : nullptr;
}

int FramesDocument::PaintOnDevice(OutputDevice* device, int page)
{
    if (m_frames) {
        // A frameset's pages are its frames' pages, frame after frame.
        Document* document = nullptr;
        const int local = PrintFramesPage(page, &document);
        return document ? document->PaintOnDevice(device, local) : 6;
    }
    if (!m_html)
        return 5;
    // The page is painted from the document's origin.
    const int x = m_html->GetXScroll(), y = m_html->GetYScroll();
    m_html->SetXScroll(0, false, false);
    m_html->SetYScroll(0, false, false);
    const int result = m_html->PaintOnDevice(device, page);
    m_html->SetXScroll(x, false, false);
    m_html->SetYScroll(y, false, false);
    return result;
}

const char* FramesDocument::GetTitle()
{
    const char* title = m_tree->GetTitle();
    return title ? title : "";
}

void FramesDocument::Restart(const Url& url)
{
    DropElementEvents();
    CancelRefreshTimer();
    // The positions outlive the tree as element numbers.
    if (m_html)
        m_html->SavePosition();
    if (!m_tree.IsEmpty())
        m_positions->ToNumbers(m_tree->GetRoot());
    RemoveCallbacks();
    SetCheckExpiry(true);
    m_savedPosition = 0;
    if (m_frames)
        m_frames->HideFrames(false);
    SetURL(url);
    DropReader();
    ClearInlines();
    // The old tree goes before the environment that ran its scripts.
    if (m_ownsTree) {
        if (!m_tree.IsEmpty())
            m_tree->GetData()->ClearScripts();
        m_tree = LogicalDocumentRef(true);
    }
    DestroyContent();
    CreateScriptEnvironment();
    m_dataEnded = false;
    m_stopped = false;
    m_written = false;
    m_writeClosed = false;
    m_onloadFired = false;
    m_bytesParsed = 0;
    m_scrollX = 0;
    m_scrollY = 0;
}

void FramesDocument::DestroyContent()
{
    if (m_switchDepth > 0)
        return;
    DropElementEvents();
    // A layout the images asked for goes with the content.
    m_imageLayoutPosted = false;
    m_imageReformat = false;
    RemoveCallbacks();
    m_hasContent = false;
    m_frames.reset();
    m_activeFrame = nullptr;
    m_html.reset();
    ReleaseScriptTargets();
    if (m_environment) {
        // Scripts still listed in the trees belong to the environment that goes.
        for (LogicalDocumentRef* tree : {&m_tree, &m_writtenTree})
            if (!tree->IsEmpty())
                (*tree)->GetData()->ClearScripts();
        m_environment.reset();
    }
}

void FramesDocument::AddScriptTarget(const Url& url)
{
    UrlRecord* record = url.GetRep();
    if (!record->EnsureLoadState())
        return;
    record->GetLoadState()->SetTargetDocument(&m_scriptTarget);
    m_scriptUrls.push_back(url);
}

void FramesDocument::ReleaseScriptTargets()
{
    for (const Url& url : m_scriptUrls) {
        UrlRecord* record = url.GetRep();
        UrlLoadState* state = record->GetLoadState();
        if (!state || state->GetTargetDocument() != &m_scriptTarget)
            continue;
        // A running script's load ends first: it holds the environment's context.
        if (record->GetLoadStatus(false) == URL_LOADING)
            record->StopLoading(GetMessageHandler());
        if ((state = record->GetLoadState()))
            state->SetTargetDocument(nullptr);
    }
    m_scriptUrls.clear();
}

void FramesDocument::CreateScriptEnvironment()
{
    if (m_environment)
        return;
    const Prefs* prefs = CurrentPrefs();
    Window* window = GetWindow();
    DocumentManager* manager = GetDocManager();
    ScriptEnvironmentFactory* factory = ScriptEnvironmentFactory::Installed();
    if (!factory || !prefs || !prefs->GetScripting() || (window && window->GetKind() == kExcludedWindowKind) ||
        (manager && manager->IsPrinting()))
        return;
    m_environment.reset(factory->CreateScriptEnvironment(this));
    if (m_environment)
        m_scriptHost = factory;
}

ScriptEnvironmentFactory* FramesDocument::ScriptHost() const
{
    // A host that was uninstalled (the program or tool is ending) is not called any more; the
    // environment ends its own tasks when it goes.
    return m_scriptHost && m_scriptHost == ScriptEnvironmentFactory::Installed() ? m_scriptHost : nullptr;
}

void FramesDocument::SendWindowEvent(int eventCode)
{
    if (m_environment && ScriptHost() && !m_printCopy)
        ScriptHost()->SendWindowEvent(m_environment.get(), eventCode);
}

void FramesDocument::SendKeyEvent(int eventCode, int keyCode, bool shift, bool ctrl)
{
    if (m_environment && ScriptHost() && !m_printCopy)
        ScriptHost()->SendKeyEvent(m_environment.get(), eventCode, keyCode, shift, ctrl);
}

void FramesDocument::ClearScripts()
{
    if (m_environment && ScriptHost())
        ScriptHost()->ClearScheduler(m_environment.get());
}

void FramesDocument::SetInUse(bool inUse)
{
    ++m_switchDepth;
    if (!inUse && IsInUse()) {
        // The page's unload handler runs its first slice; then its scripts end.
        SendWindowEvent(kOnUnload);
        ClearScripts();
        CancelRefreshTimer();
        if (m_html && !m_frames)
            m_html->SavePosition();
    }
    Document::SetInUse(inUse);
    if (m_frames) {
        RemoveCallbacks();
        m_frames->SetInUse(inUse);
    } else if (m_html) {
        m_html->SetInUse(inUse);
    }
    --m_switchDepth;
}

bool FramesDocument::NeedsLoading(bool check)
{
    if (Document::NeedsLoading(check))
        return true;
    // Every record of the redirect chain must be loaded as well.
    UrlRecord* record = GetURL().GetRep();
    for (int steps = 0; steps < 20 && record->IsRedirect(); ++steps) {
        const Url* next = record->GetMovedToUrl(false);
        if (!next || next->IsEmpty() || next->GetRep() == record)
            break;
        record = next->GetRep();
        const int status = record->GetLoadStatus(false);
        if (status == URL_NOT_LOADED || status == URL_LOADING || status == URL_LOAD_STOPPED ||
            status == URL_LOAD_FAILED)
            return true;
        if (check && GetCheckExpiry() && record->IsExpired(false))
            return true;
    }
    return false;
}

int FramesDocument::PurgeContent()
{
    if (m_switchDepth > 0 || IsInUse())
        return 0;
    DropElementEvents();
    if (!m_tree.IsEmpty())
        m_positions->ToNumbers(m_tree->GetRoot());
    if (m_frames) {
        // The frames stay, with their histories; their pages purge, and they forget the
        // elements of the parse tree that goes.
        m_frames->PurgeContent();
    } else {
        if (m_html)
            m_html->PurgeContent();
        m_html.reset();
        m_hasContent = false;
    }
    ClearInlines();
    if (m_ownsTree) {
        if (!m_tree.IsEmpty())
            m_tree->GetData()->ClearScripts();
        m_tree = LogicalDocumentRef(true);
    }
    DropReader();
    m_dataEnded = false;
    m_written = false;
    m_writeClosed = false;
    SetCheckExpiry(true);
    return 1;
}

// ---------------------------------------------------------------------------------------
// document.write and document.close

void FramesDocument::WriteText(const char* text, size_t length)
{
    if (IsParsed()) {
        // Written into a complete page: a new page, shown once the window has the message.
        ResetWriteState();
        if (MessageHandler* handler = GetMessageHandler(); handler && !GetURL().IsEmpty())
            PostMessage(handler, MSG_DOCUMENT_WRITE_CLOSED, IdOf(GetURL()),
                        static_cast<quintptr>(static_cast<qintptr>(GetFrameId())));
    }
    if (m_tree.IsEmpty()) {
        NewTree();
        m_written = true;
        m_writeClosed = false;
        m_tree->GetData()->PushPending();
    }
    if (!text || !length)
        return;
    LogicalDocumentData* data = m_tree->GetData();
    if (!data->NewestPending()) {
        // Written while the page still loads, from outside its parse (a timer, a handler):
        // the text goes in after what is parsed so far, in a buffer of its own (without one
        // it was dropped), and parsing goes on shortly.
        data->PushPending();
        PostParseAgain();
    }
    data->AddWrittenText(text, length);
}

void FramesDocument::ResetWriteState()
{
    if (m_switchDepth > 0)
        return;
    DropElementEvents();
    m_writtenTree = m_tree;
    m_tree = LogicalDocumentRef(true);
    DropReader();
    m_dataEnded = false;
    m_savedPosition = 0;
    SetCheckExpiry(true);
}

void FramesDocument::CloseWrite()
{
    m_writeClosed = true;
    DocumentManager* manager = GetDocManager();
    MessageHandler* handler = GetMessageHandler();
    const Url url = manager && !manager->GetCurrentURL().IsEmpty() ? manager->GetCurrentURL() : GetURL();
    if (!handler || url.IsEmpty())
        return;
    PostMessage(handler, MSG_DOCUMENT_WRITE_CLOSED, IdOf(url),
                static_cast<quintptr>(static_cast<qintptr>(GetFrameId())));
    PostDelayedMessage(handler, MSG_URL_DATA_LOADED, IdOf(url), 0, kParseAgainDelayMs);
}

void FramesDocument::FinishWrite()
{
    // Only a page that a write into a complete page started has a tree to take over.
    if (m_switchDepth > 0 || !WriteWaitsToShow())
        return;
    if (m_environment && ScriptHost() && ScriptHost()->RunsUnfinishedScript(m_environment.get())) {
        if (MessageHandler* handler = GetMessageHandler(); handler && !GetURL().IsEmpty()) {
            const quintptr frame = static_cast<quintptr>(static_cast<qintptr>(GetFrameId()));
            RemoveDelayedMessages(handler, MSG_DOCUMENT_WRITE_CLOSED, IdOf(GetURL()), frame);
            PostDelayedMessage(handler, MSG_DOCUMENT_WRITE_CLOSED, IdOf(GetURL()), frame, kParseAgainDelayMs);
        }
        return;
    }
    const bool closed = m_writeClosed;
    LogicalDocumentRef written = m_tree;
    m_tree = m_writtenTree;
    m_writtenTree = LogicalDocumentRef(true);
    Restart(GetURL());
    m_tree = written;
    m_written = true;
    m_writeClosed = closed;
    m_dataEnded = false;
    PassDataOn(true, false);
}

// ---------------------------------------------------------------------------------------
// Frame targets

void FramesDocument::FindTargetFrame(const char** targetName, int* frameId)
{
    int ignored = -1;
    if (!frameId)
        frameId = &ignored;
    *frameId = -1;
    const char* name = targetName ? *targetName : nullptr;
    if (!name || !*name) {
        *frameId = GetFrameId();
        return;
    }
    // The reserved names are compared without regard to case.
    if (qstricmp(name, "_self") == 0) {
        *frameId = GetFrameId();
    } else if (qstricmp(name, "_parent") == 0) {
        Document* parent = GetParentDocument();
        *frameId = parent ? parent->GetFrameId() : -1;
    } else if (qstricmp(name, "_top") == 0) {
        *frameId = -1;
    } else if (qstricmp(name, "_blank") == 0) {
        *frameId = -2;
    } else {
        int found = FindFrameByName(name);
        Document* top = GetTopDocument();
        if (found < 0 && top && top != this && top->GetKind() == kFramesDocument)
            found = static_cast<FramesDocument*>(top)->FindFrameByName(name);
        if (found < 0)
            return;  // left for the window list, as a window name
        *frameId = found;
    }
    *targetName = nullptr;
}

// ---------------------------------------------------------------------------------------
// The HTML document's share

void FramesDocument::SetXScroll(int x, bool updateView, bool notify)
{
    Document::SetXScroll(x, false, notify);
    if (m_html)
        m_html->SetXScroll(x, updateView, notify);
}

void FramesDocument::SetYScroll(int y, bool updateView, bool notify)
{
    Document::SetYScroll(y, false, notify);
    if (m_html)
        m_html->SetYScroll(y, updateView, notify);
}

void FramesDocument::SetSize(int width, int height, bool reformat, bool keepLayout)
{
    Document::SetSize(width, height, false, keepLayout);
    // A print copy's frames keep the sizes of the sheet they were shared out on.
    if (m_frames && m_printCopy)
        return;
    if (m_frames) {
        PlaceFrameTree(false);
        if (!keepLayout)
            m_frames->FormatFrames(m_reloadFlag, 0);
        return;
    }
    if (m_html)
        m_html->SetSize(width, height, reformat, keepLayout);
}

int FramesDocument::GetContentWidth()
{
    if (m_frames && m_printCopy)
        return PrintFramesExtent(true);
    if (m_frames)
        return m_frames->GetWidth();
    return m_html ? m_html->GetContentWidth() : 0;
}

int FramesDocument::GetContentHeight()
{
    if (m_frames && m_printCopy)
        return PrintFramesExtent(false);
    if (m_frames)
        return m_frames->GetHeight();
    return m_html ? m_html->GetContentHeight() : 0;
}

void FramesDocument::UpdateScrollbars()
{
    Document::UpdateScrollbars();
    if (m_html)
        m_html->SetSize(m_width, m_height, false, false);
}

int FramesDocument::Display(int x0, int y0, int x1, int y1)
{
    if (m_frames && m_printCopy)
        return DisplayPrintFrames(x0, y0, x1, y1);
    if (m_frames) {
        // On screen every frame paints its own view; the frameset paints what lies between.
        PaintFrameGaps(x0, y0, x1, y1);
        return 2;
    }
    if (m_html)
        return m_html->Display(x0, y0, x1, y1);
    return Document::Display(x0, y0, x1, y1);
}

void FramesDocument::AnimateImage(quintptr image, int frame)
{
    if (m_frames)
        m_frames->AnimateImage(image, frame);
    else if (m_html)
        m_html->AnimateImage(image, frame);
}

int FramesDocument::FormatAsText(TextGridDevice* device)
{
    return m_html ? m_html->FormatAsText(device) : 5;
}

void FramesDocument::SaveAsText(const char* fileName)
{
    if (m_html)
        m_html->SaveAsText(fileName);
}

int FramesDocument::HasFixedBoxes()
{
    return m_html ? m_html->HasFixedBoxes() : 0;
}

int FramesDocument::HasFixedBackgrounds()
{
    return m_html ? m_html->HasFixedBackgrounds() : 0;
}

int FramesDocument::HasBlinkingBoxes()
{
    return m_html ? m_html->HasBlinkingBoxes() : 0;
}
