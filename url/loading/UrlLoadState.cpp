// url/loading/UrlLoadState.cpp
// What a URL record knows about loading its data: stores, HTTP and mail blocks, type and flags.
#include "url/loading/UrlLoadState.h"
#include "url/loading/FileLoadHandler.h"
#include "url/pages/InternalPageHandler.h"

#include "core/viewers/ContentType.h"
#include "core/text/Dates.h"
#include "core/messages/MessageNumbers.h"
#include "core/text/ParameterList.h"
#include "core/text/TextUtilities.h"
#include "core/viewers/Viewer.h"
#include "core/viewers/ViewerList.h"
#include "comm/decoders/ContentDecoder.h"
#include "url/mime/MimeDecoder.h"
#include "core/prefs/Prefs.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/WindowHooks.h"
#include "url/stores/CacheStore.h"
#include "url/stores/DocumentCacheFileStore.h"
#include "url/ftp/FtpLoadHandler.h"
#include "url/loading/HttpLoadHandler.h"
#include "url/loading/LoadHandler.h"
#include "url/loading/ScriptUrlLoadHandler.h"
#include "url/loading/NameCompletionHandler.h"
#include "url/stores/MemoryCacheStore.h"
#include "url/stores/OtherCacheFileStore.h"
#include "url/stores/SavedFileStore.h"
#include "url/loading/ContentSniffing.h"
#include "url/mime/ConvertMimeMessage.h"
#include "url/loading/LoadErrors.h"
#include "url/loading/MultipartSplitter.h"
#include "url/loading/UrlDataReader.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/MailInformation.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/registry/ServerEntry.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlServices.h"

#include <QByteArrayAlgorithms>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <vector>
#include <cctype>
#include <cstring>
#include <sys/stat.h>

namespace {

// Text made only of blanks gives an empty string; the early return keeps npos out of substr. Inner
// blanks stay: " a b \r\n" becomes "a b".
std::string Trimmed(std::string text)
{
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// The copy includes the terminating zero and belongs to the caller, who has to free it with
// delete[].
char* NewText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The makers of the scheme groups' load handlers.
UrlLoadState::HandlerMaker g_makers[URL_JAVASCRIPT + 1] = {&HttpLoadHandler::Make, &FtpLoadHandler::Make};
// javascript: addresses are served by the library itself too.
[[maybe_unused]] const bool g_scriptMakerSet = (g_makers[URL_JAVASCRIPT] = &ScriptUrlLoadHandler::Make, true);

// The one read buffer of every load.
std::vector<char> g_readBuffer;

// The most one data message stores: reads go on while they come back full, up to this.
constexpr size_t kDataPerMessage = 262144;

// The messages a record hears from the handler of its load.
constexpr uint16_t kHandlerMessages[] = {MSG_COMM_CLOSED, MSG_COMM_ERROR, MSG_COMM_DATA_READY};

bool IsHttpType(int type)
{
    return type == URL_HTTP || type == URL_HTTPS;
}

}  // namespace

// A type outside the table is ignored. StartLoading looks makers up by group, so the maker set for
// URL_HTTP also serves HTTPS, Gopher, WAIS and proxied loads, and entries set for those types are
// not consulted. A null maker makes the group fail with 32832.
void UrlLoadState::InstallHandlerMaker(int schemeType, HandlerMaker maker)
{
    if (schemeType >= 0 && schemeType <= URL_JAVASCRIPT)
        g_makers[schemeType] = maker;
}

UrlLoadState::HandlerMaker UrlLoadState::InstalledHandlerMaker(int schemeType)
{
    return schemeType >= 0 && schemeType <= URL_JAVASCRIPT ? g_makers[schemeType] : nullptr;
}

// Grows the buffer when a larger size is asked for and otherwise reuses it: a first request for
// 4096 allocates 16384, and a later one for 10000 gets the same memory. Growth swaps in a new
// vector, so old contents are not carried over and earlier pointers dangle. If memory runs out the
// answer is null and the old buffer stays.
char* UrlLoadState::GetSharedReadBuffer(size_t size)
{
    if (g_readBuffer.size() < size) {
        try {
            std::vector<char> bigger(std::max<size_t>(size, 16384));
            g_readBuffer.swap(bigger);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return g_readBuffer.data();
}

void UrlLoadState::FreeSharedReadBuffer()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // Pointers handed out earlier are invalid afterwards.
    std::vector<char>().swap(g_readBuffer);
}

// The state enters itself in the record and moves the record to the registry's loaded table. The
// destructor reverses both, so the record must outlive the state.
UrlLoadState::UrlLoadState(UrlRecord* record) : m_record(record)
{
    m_record->SetContentType(kContentTypeUnknown);
    m_record->SetLoadStatus(URL_NOT_LOADED);
    m_record->m_loadState = this;
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->MoveToLoadedTable(m_record);
}

UrlLoadState::~UrlLoadState()
{
    // The parts let go of their records while this record is still whole.
    m_mimeDecoder.reset();
    if (MessageHandler* global = MessageHandler::Global())
        global->RemoveCallbacks(m_record);
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->RemoveFromCacheList(this);
    Unlink();  // out of the disk cache's list
    if (m_handler) {
        LoadHandler* handler = m_handler;
        // The member is cleared before the handler is stopped, so code reached from StopLoading no
        // longer finds a handler here.
        m_handler = nullptr;
        handler->StopLoading(false);
        if (handler->SafeToDelete())
            delete handler;
        else
            handler->EndComm();
    }
    // The callbacks are removed by walking the receiver list, so this has to come before the list
    // is cleared.
    RemoveAllCallbacks();
    m_receivers.Clear();
    if (m_record->m_loadState == this)
        m_record->m_loadState = nullptr;
    // A dying record is neither moved between tables nor given a new status.
    if (!m_record->m_dying) {
        if (UrlRegistry* registry = UrlRegistry::Current())
            registry->MoveToUrlTable(m_record);
        m_record->SetLoadStatus(URL_NOT_LOADED);
    }
}

// A plain load drops the conditional and no-cache marks that an earlier reload left behind. While
// a load is running they stay, since they belong to the request under way.
int UrlLoadState::Load(MessageHandler* handler, const Url& referrer, bool inlineLoad, bool quiet, bool newContext,
                       bool redirected)
{
    if (GetLoadStatus() != URL_LOADING && m_http) {
        m_http->conditional = false;
        m_http->noCache = false;
        SetNoCacheReload(false);
    }
    return LoadDocument(handler, referrer, inlineLoad, quiet, newContext, redirected);
}

// Answers type 9 at once by message, marks other non-HTTP addresses for reload, and for HTTP
// prepares the request marks before LoadDocument does the work. The conditional and noCache
// arguments have no effect outside HTTP and HTTPS.
int UrlLoadState::Reload(MessageHandler* handler, const Url& referrer, bool conditional, bool noCache, bool inlineLoad,
                         bool unused, bool quiet, bool newContext, bool redirected)
{
    (void)unused;
    const int type = m_record->GetType();
    if (type == 9 && !quiet) {
        if (inlineLoad)
            PostMessage(handler, MSG_URL_LOAD_STATUS, Par(m_record), static_cast<quintptr>(GetLoadStatus()));
        else
            PostMessage(handler, MSG_URL_ALREADY_LOADED, Par(m_record), 0);
        return 1;
    }
    if (!IsHttpType(type)) {
        SetReloadFlag(true);
        return LoadDocument(handler, referrer, inlineLoad, quiet, newContext, redirected);
    }
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    // Offline mode keeps the known redirect target, because LoadDocument will then send no request
    // that could find it again.
    const bool offline = prefs && prefs->GetOfflineMode();
    // A reload asks the first address again.
    if (m_http && GetLoadStatus() != URL_LOAD_STOPPED && !offline)
        m_http->movedTo = Url();
    // GetHttpInfo creates the block when there is none, so a reload with either mark works on a
    // record that has no HTTP information yet. With neither mark and no block, none is made.
    if (m_http || conditional || noCache) {
        HttpInformation* info = GetHttpInfo();
        // A store of kind 4 is asked for in full. IsExpired treats that kind as expired too.
        if (GetStoreKind() == 4)
            conditional = false;
        info->conditional = conditional;
        info->noCache = noCache;
        SetNoCacheReload(noCache);
    }
    // Without a referrer from the caller the one of the earlier request is used again. It is
    // copied into a local because LoadDocument goes on to write the same block.
    Url from = referrer;
    if (from.IsEmpty() && m_http && !m_http->referrer.IsEmpty())
        from = m_http->referrer;
    SetReloadFlag(true);
    return LoadDocument(handler, from, inlineLoad, quiet, newContext, redirected);
}

// Joins a running load or starts a new one: receivers, stores and flags are prepared first, then
// name completion or StartLoading takes over. An answer of 1 does not mean that data will come,
// since refused schemes and offline addresses give 1 as well.
int UrlLoadState::LoadDocument(MessageHandler* handler, const Url& referrer, bool inlineLoad, bool quiet,
                               bool newContext, bool redirected)
{
    const bool loading = GetLoadStatus() == URL_LOADING;
    // A new load begins with an empty receiver list. A running one keeps its receivers, so that
    // this call can join it.
    if (!loading) {
        RemoveAllCallbacks();
        m_receivers.Clear();
    }
    const int type = m_record->GetType();
    switch (type) {
    case URL_NEWS:
    case URL_MAILTO:
    case URL_NEWSPOST:
    case URL_SNEWS:
    case URL_SNEWSPOST:
    case URL_NEWSATT:
    case URL_SNEWSATT:
    case URL_ATTACHMENT:
    case URL_CID:
        // These schemes fail here with 32832, before any store or handler is touched. The handler
        // is listed first because the failure is sent through the receiver list.
        SetLoadStatus(URL_LOAD_FAILED);
        if (!m_receivers.FirstIsQuiet()) {
            if (!m_receivers.Contains(handler, inlineLoad, 0, quiet))
                m_receivers.Add(handler, inlineLoad, 0, quiet, false, false);
            m_receivers.BroadcastMessage(MSG_URL_LOADING_FAILED, Par(m_record), 32832, 2, 0);
            if (GetInline())
                BroadcastLoadStatus(32832);
        }
        return 1;
    default:
        break;
    }
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    const bool local = type == URL_FILE || type == URL_INTERNAL || type == URL_JAVASCRIPT;
    // Offline, and addresses the socket layer cannot reach (a port above 65535, an IPv6
    // literal): nothing is requested.
    const int addressError = local ? 0 : m_record->GetAddressError();
    // The record keeps its status and its stores here, so data from an earlier load stays
    // available. An inline request is told the present status, another one gets failure 32871, and
    // a quiet one gets no message.
    if (!loading && !local && ((prefs && prefs->GetOfflineMode()) || addressError)) {
        if (!quiet) {
            if (inlineLoad)
                PostMessage(handler, MSG_URL_LOAD_STATUS, Par(m_record), static_cast<quintptr>(GetLoadStatus()));
            else
                PostMessage(handler, MSG_URL_LOADING_FAILED, Par(m_record), 32871);
        }
        return 1;
    }

    // This is asked before the handler is added; afterwards the answer would be true for a
    // newcomer too, and it would miss the messages sent below to those who join.
    const bool listed = m_receivers.HasHandler(handler);
    if (!m_receivers.Contains(handler, inlineLoad, 0, quiet))
        m_receivers.Add(handler, inlineLoad, 0, quiet, false, false);
    if (loading) {
        if (listed || quiet || !handler)
            return 1;
        // Joining the running load.
        WindowHooks* window = handler->GetOwner();
        if (type != URL_HTTPS) {
            SetSecurityState(0, nullptr);
            if (window)
                window->SetSecurityState(0, inlineLoad, nullptr);
        }
        // The header broadcast went out before this handler joined, so it gets the header and data
        // messages on its own.
        if (!inlineLoad && GetHeadersAnnounced() && (!m_http || m_http->headerLoaded)) {
            PostMessage(handler, MSG_HEADER_LOADED, Par(m_record), m_record->VisitedTime() ? 0 : 1);
            PostMessage(handler, MSG_URL_DATA_LOADED, Par(m_record), GetInline() ? 1 : 0);
        }
        // The window's byte count catches up with what was stored before it joined.
        if (window && HasStoredData())
            window->AddBytesReceived(static_cast<qint64>(DataPresent()), 0, nullptr);
        return 1;
    }

    if (!GetContinueIntoCurrentStore()) {
        if (newContext) {
            SetRefuseCookies(false);
            SetCrossSite(false);
        }
        // A conditional request may be answered with "not modified" and no body, which is of no
        // use when the store holds no data. The full document is asked for instead.
        if (m_currentStore && m_http && m_http->conditional && !m_currentStore->HasData())
            m_http->conditional = false;
        // The old store is set aside, not deleted: the new load makes its own with the first data,
        // and a load that fails to start brings the old one back through RestorePreviousIfNone.
        if (!GetKeepCurrentStore()) {
            m_previousStore = std::move(m_currentStore);
        }
    }
    m_errorText.reset();
    if (handler && !handler->HasCallback(m_record, MSG_REPORT_PROGRESS, 0))
        handler->SetCallback(m_record, MSG_REPORT_PROGRESS, 0);
    // A redirect computes the marks of its target itself; every other load from its referrer.
    if (prefs && prefs->GetEnableCookies() != 0 && IsHttpType(type) && ((!newContext && !redirected) || inlineLoad))
        CheckCrossSite(referrer);
    // The count covers one chain of redirects, so a load that is not itself a redirect starts it
    // again from 0.
    if (!redirected && m_http)
        m_http->redirectCount = 0;
    SetInline(inlineLoad);
    SetHeadersAnnounced(false);
    SetLoadStatus(URL_LOADING);
    DeleteHandler();
    // Clears the two bits that SelectProxy sets, 0x40 and 0x80, so that the proxy is chosen afresh
    // for this load. The override text is dropped with them.
    m_flagsC &= ~0xC0;
    if (m_http)
        m_http->proxyOverride.reset();
    MessageHandler* global = MessageHandler::Global();
    if (NameCompletionHandler::WantsCompletion(m_record, prefs) && (global || handler)) {
        // A host without a dot and without an address: other names are tried first.
        GetHttpInfo()->referrer = referrer;
        auto* completion = new (std::nothrow) NameCompletionHandler(m_record, global ? global : handler);
        if (!completion) {
            FailQuietly();
            return 0;
        }
        // The member is set before Load runs, so that messages and calls arriving during Load are
        // matched to this handler.
        m_handler = completion;
        int answer = 0;
        {
            // While the guard is held, DeleteHandler does not delete the handler but calls its
            // EndComm. The completion's own code is still on the stack and may end the load from
            // inside.
            BusyGuard busy(this);
            answer = completion->Load();
        }
        // A changed m_handler means that the load was ended or restarted during Load, and nothing
        // is left to do here. Otherwise any answer but 1 is a failure to start.
        if (m_handler != completion || answer == 1)
            return 1;
        FailQuietly();
        return 0;
    }
    return StartLoading(handler, referrer);
}

// Chooses the proxy by scheme and sets 0x40 first, so the question counts as decided even when no
// proxy applies. The address goes through a proxy only if one is configured and UseProxyForHost
// agrees; then the override text and 0x80 are set together.
void UrlLoadState::SelectProxy()
{
    m_flagsC |= 0x40;
    UrlRegistry* registry = UrlRegistry::Current();
    Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    if (!prefs)
        return;
    const char* proxy = nullptr;
    switch (m_record->GetType()) {
    case URL_HTTP:
        proxy = prefs->GetHTTPProxy();
        break;
    case URL_FTP:
        proxy = prefs->GetFTPProxy();
        break;
    case URL_GOPHER:
        proxy = prefs->GetGopherProxy();
        break;
    case URL_WAIS:
        proxy = prefs->GetWAISProxy();
        break;
    case URL_HTTPS:
        proxy = prefs->GetHTTPSProxy();
        break;
    default:
        return;
    }
    const ServerEntry* server = m_record->GetServer();
    if (!proxy || !*proxy || !prefs->UseProxyForHost(server ? server->Name() : nullptr, m_record->GetPort()))
        return;
    GetHttpInfo()->proxyOverride = std::string(proxy);
    m_flagsC |= 0x80;
}

// Picks the loader for the scheme and starts it. It is reached from LoadDocument and again when
// name completion reports a usable name, so it relies on the receivers and the loading status
// being set already.
int UrlLoadState::StartLoading(MessageHandler* handler, const Url& referrer)
{
    if (!handler) {
        FailQuietly();
        return 0;
    }
    if (!GetProxyDecided())
        SelectProxy();
    // A proxied address is loaded as HTTP whatever its own scheme: an FTP address with an FTP
    // proxy gets the handler made for URL_HTTP.
    const int type = GetLoadThroughProxy() ? URL_HTTP : m_record->GetType();
    // A scheme outside the switch keeps -1, which finds no maker and ends in FailUnserved with
    // 32832.
    int group = -1;
    switch (type) {
    case URL_HTTP:
    case URL_GOPHER:
    case URL_WAIS:
    case URL_HTTPS:
        group = URL_HTTP;
        GetHttpInfo()->referrer = referrer;
        break;
    case URL_FTP:
    case URL_FILE:
    case URL_INTERNAL:
    case URL_JAVASCRIPT:
        group = type;
        break;
    default:
        break;
    }
    MessageHandler* global = MessageHandler::Global();
    // The referrer is checked before either kind is opened, so a refused address reads nothing.
    // The answer is still 1, because FailUnserved has dealt with the receivers.
    if (type == URL_FILE || type == URL_INTERNAL) {
        if (const int refused = RefusedToReferrer(referrer)) {
            FailUnserved(refused);
            return 1;
        }
        if (type == URL_INTERNAL) {
            InternalPageHandler::Load(this);
            return 1;
        }
        // A file completes (or fails) at once; a directory gets the handler that lists it.
        m_handler = FileLoadHandler::StartFileLoad(this, global ? global : handler);
        // No handler usually means that the file was completed or failed within the call; only a
        // status still at loading needs to be failed here.
        if (!m_handler) {
            // A directory whose handler could not be made is still marked loading.
            if (GetLoadStatus() == URL_LOADING)
                FailQuietly();
            return 1;
        }
    } else {
        HandlerMaker maker = group >= 0 ? g_makers[group] : nullptr;
        if (!maker) {
            FailUnserved(32832);
            return 1;
        }
        m_handler = maker(m_record, global ? global : handler);
    }
    // The record's own type is tested, not the type used for the proxy, so an HTTPS address loaded
    // through a proxy does not have its security state cleared here.
    if (m_record->GetType() != URL_HTTPS) {
        SetSecurityState(0, nullptr);
        if (WindowHooks* window = handler->GetOwner())
            window->SetSecurityState(0, GetInline(), nullptr);
    }
    if (!m_handler) {
        FailQuietly();
        return 0;
    }
    // The id is copied now because the handler may be gone once Load returns.
    const quintptr id = m_handler->GetId();
    if (!m_currentStore || GetKeepCurrentStore()) {
        LoadHandler* started = m_handler;
        int answer = 0;
        {
            BusyGuard busy(this);
            answer = started->Load();
        }
        if (m_handler != started)
            return answer == 1 ? 1 : 0;  // the load already ended inside Load, told as it ended
        if (answer == 1) {
            // The callbacks are tied to this handler's id, which is how DeleteHandler can later
            // remove them without touching the record's others.
            if (global)
                global->SetCallbackList(m_record, id, kHandlerMessages, 3);
            return 1;
        }
        DeleteHandler();
        FailQuietly();
        return 0;
    }
    if (global)
        global->SetCallbackList(m_record, id, kHandlerMessages, 3);
    return 1;
}

// Answers 0 when the load may go on, else the message id to fail with. For a page from HTTP, a
// file address gives 33067, an internal page 32832 and a built-in image 0. An empty referrer or
// one of another scheme, such as a local file, is not restricted.
int UrlLoadState::RefusedToReferrer(const UrlRecord* record, const Url& referrer)
{
    // Documents from the network may not read local files or the program's own pages;
    // only the built-in images stay open to them, since listing pages show the icons.
    const UrlRecord* from = referrer.GetRep();
    if (!from)
        return 0;
    switch (from->GetType()) {
    case URL_HTTP:
    case URL_HTTPS:
    case URL_FTP:
    case URL_GOPHER:
    case URL_WAIS:
        break;
    default:
        return 0;
    }
    if (record->GetType() == URL_FILE)
        return 33067;
    if (record->GetType() != URL_INTERNAL)
        return 0;
    return InternalPageHandler::IsBuiltinImage(record) ? 0 : 32832;
}

// Ends a load for which no handler was started. The receivers are told while they are still
// listed; clearing the list first would leave them without an answer. The store that was set aside
// comes back last.
void UrlLoadState::FailUnserved(int messageId)
{
    SetLoadStatus(URL_LOAD_FAILED);
    SetHeadersAnnounced(true);
    if (!m_receivers.FirstIsQuiet()) {
        m_receivers.BroadcastMessage(MSG_URL_LOADING_FAILED, Par(m_record), static_cast<quintptr>(messageId), 2, 0);
        if (GetInline())
            BroadcastLoadStatus(messageId);
    }
    RemoveAllCallbacks();
    m_receivers.Clear();
    RestorePreviousIfNone();
}

// Ends a load that could not be started, for example because no handler could be made or its Load
// did not answer 1. The handler goes first, so that a late data or close message from it is no
// longer accepted.
void UrlLoadState::FailQuietly()
{
    DeleteHandler();
    SetLoadStatus(URL_LOAD_FAILED);
    SetHeadersAnnounced(true);
    SetReloadFlag(false);
    m_flagsB &= ~0x30;
    // Nothing was requested, but the receivers are told that nothing will come: a load that
    // ends without its last message leaves a document waiting for ever.
    if (!m_receivers.FirstIsQuiet())
        m_receivers.BroadcastMessage(MSG_URL_LOADING_FAILED, Par(m_record), kErrorNotLoadable, 2, 0);
    if (GetInline())
        BroadcastLoadStatus(kErrorNotLoadable);
    RemoveAllCallbacks();
    m_receivers.Clear();
    RestorePreviousIfNone();
}

// A store that was set aside replaces the current one. Moving it empties m_previousStore, so a
// second call changes nothing.
void UrlLoadState::RestorePreviousIfNone()
{
    if (m_previousStore)
        m_currentStore = std::move(m_previousStore);
}

void UrlLoadState::BroadcastLoadStatus(int failedId)
{
    // The status in the low 16 bits; a failed load's text id in the high 16.
    const int status = GetLoadStatus();
    // For a failure with text 32871, which is 0x8067, the high half becomes 0x8067 and the low
    // half holds URL_LOAD_FAILED. The id is widened before the shift, since 0x8067 shifted by 16
    // does not fit a signed 32-bit int.
    quintptr par2 = static_cast<quintptr>(status & 0xFFFF);
    if (status == URL_LOAD_FAILED)
        par2 |= static_cast<quintptr>(failedId & 0xFFFF) << 16;
    m_receivers.BroadcastMessage(MSG_URL_LOAD_STATUS, Par(m_record), par2, 4, 0);
}

// The second value is 1 as long as the record has no visited time. Callers that set the visited
// time therefore have to announce first, or the receivers would get 0 on a first visit.
void UrlLoadState::AnnounceHeaders()
{
    m_receivers.BroadcastMessage(MSG_HEADER_LOADED, Par(m_record), m_record->VisitedTime() ? 0 : 1, 6, 0);
}

// Data is held back until the headers were announced. An HTTP document also waits for
// headerLoaded, while inline loads and other schemes do not.
bool UrlLoadState::DataMessageDue() const
{
    return GetHeadersAnnounced() && (!m_http || GetInline() || m_http->headerLoaded);
}

// The member is cleared before the handler is deleted or told to end, and only the callbacks with
// its id are removed. Calling this without a handler does nothing, so callers need not test.
void UrlLoadState::DeleteHandler()
{
    LoadHandler* handler = m_handler;
    if (!handler)
        return;
    m_handler = nullptr;
    if (MessageHandler* global = MessageHandler::Global())
        global->RemoveCallbacksForId(m_record, handler->GetId());
    // A handler whose own code is running (it called us) goes with the layer tick.
    if (m_busy == 0 && handler->SafeToDelete())
        delete handler;
    else
        handler->EndComm();
}

// The load lives as long as someone receives it: when the last receiver leaves, it is stopped. A
// list that is already empty returns early and stops nothing.
void UrlLoadState::RemoveMessageHandler(MessageHandler* handler)
{
    if (m_receivers.Empty())
        return;
    if (handler)
        handler->RemoveCallbacks(m_record);
    m_receivers.Remove(handler);
    if (m_receivers.Empty())
        StopLoading(nullptr);
}

// With a handler, only that receiver leaves, and the load goes on while others remain. With null,
// all receivers are dropped and the load stops.
void UrlLoadState::StopLoading(MessageHandler* handler)
{
    if (m_stopping)
        return;  // a chain of moved records that returns here
    m_stopping = true;
    // After a redirect the load runs at the target's state, so the stop is passed along the chain
    // first. If A moved to B and B back to A, the second call on A returns at once because of
    // m_stopping.
    if (m_http && !m_http->movedTo.IsEmpty()) {
        UrlRecord* target = m_http->movedTo.GetRep();
        if (target && target != m_record && target->GetLoadState())
            target->GetLoadState()->StopLoading(handler);
    }
    m_stopping = false;
    if (handler) {
        m_receivers.Remove(handler);
        if (!m_receivers.Empty())
            return;
        handler->RemoveCallbacks(m_record);
    } else {
        RemoveAllCallbacks();
        m_receivers.Clear();
    }
    // A store that has begun is closed as it is, with the data received so far. If none was begun,
    // the document from before this load is put back.
    if (m_currentStore)
        m_currentStore->SetFinished();
    else
        RestorePreviousIfNone();
    if (m_handler) {
        m_handler->StopLoading(true);
        DeleteHandler();
    }
    // A load that had already ended keeps its status; only a running one becomes stopped.
    if (GetLoadStatus() == URL_LOADING)
        SetLoadStatus(URL_LOAD_STOPPED);
}

void UrlLoadState::RemoveAllCallbacks()
{
    for (MessageHandler* handler : m_receivers.Handlers())
        handler->RemoveCallbacks(m_record);
}

// For the handler's messages par1 is the id of the sender, and 0 stands for whichever handler is
// present. The id check keeps a late message of a replaced handler from ending or feeding the
// present load. An error with id 0 is accepted even without a handler, which is the form SetError
// sends.
void UrlLoadState::HandleMessage(uint16_t msg, quintptr par1, quintptr par2)
{
    switch (msg) {
    case MSG_REPORT_PROGRESS:
        if (m_handler)
            m_handler->ReportKeptProgress();
        break;
    case MSG_COMM_ERROR:
        if (par1 && (!m_handler || !m_handler->HasId(static_cast<uint32_t>(par1))))
            break;  // a late message of a handler that is gone
        LoadingFailed(static_cast<int>(par2));
        break;
    case MSG_COMM_DATA_READY:
        if (!m_handler || (par1 && !m_handler->HasId(static_cast<uint32_t>(par1))))
            break;
        HandleDataLoaded();
        if (DataMessageDue())
            m_receivers.BroadcastMessage(MSG_URL_DATA_LOADED, Par(m_record), GetInline() ? 1 : 0, 0, 0);
        break;
    case MSG_COMM_CLOSED:
        if (!m_handler || (par1 && !m_handler->HasId(static_cast<uint32_t>(par1))))
            break;
        LoadingFinished();
        break;
    case MSG_MULTIPART_NEW_PART:
        HandleNewPart();
        break;
    case MSG_NAME_COMPLETED: {
        if (!m_handler || (par1 && !m_handler->HasId(static_cast<uint32_t>(par1))))
            break;
        // The name answered as it is: the load starts again with it.
        DeleteHandler();
        // The referrer is copied out first, because the HTTP block that holds it may be dropped in
        // the next step.
        const Url referrer = m_http ? m_http->referrer : Url();
        // Only a block whose low three method bits are 0 is dropped. Any other method keeps its
        // block, and with it what was set for the request.
        if (m_http && (m_http->method & 7) == 0)
            m_http.reset();
        StartLoading(m_receivers.FirstHandler(), referrer);
        break;
    }
    case MSG_MULTIPART_PART_DATA:
        HandleDataLoaded();
        break;
    case MSG_MULTIPART_END:
        // The load ends with its last part; each earlier part's end is a data message.
        if (m_handler && m_http && m_http->splitter && !m_http->splitter->HasMoreData())
            LoadingFinished();
        else
            m_receivers.BroadcastMessage(MSG_URL_DATA_LOADED, Par(m_record), GetInline() ? 1 : 0, 0, 0);
        break;
    default:
        break;
    }
}

// Does nothing unless the splitter has a new part to give. Otherwise the content type, length and
// store are switched to the new part before its bytes arrive.
void UrlLoadState::HandleNewPart()
{
    MultipartSplitter* splitter = m_http ? m_http->splitter : nullptr;
    const char* type = splitter ? splitter->TakeNewPart() : nullptr;
    if (!type)
        return;
    // Each part is a document of its own, in a store of its own.
    m_http->contentType = type;
    m_expectedLength = 0;
    // The finished part moves to m_previousStore. The new part gets its store from EnsureStore
    // when its first bytes come, and the older one is released then.
    StartNewStore(false);
    const std::string address = m_record->Name(URL_NAME_FULL);
    SetContentType(ContentTypeFromMime(type, nullptr, address.c_str()));
    // The reload messages are for receivers that already heard of a document, so the flag has to
    // be tested before it is set below.
    if (GetHeadersAnnounced()) {
        m_receivers.BroadcastMessage(MSG_MULTIPART_RELOAD, Par(m_record), 0, 6, 0);
        m_receivers.BroadcastMessage(MSG_INLINE_MULTIPART_RELOAD, Par(m_record), 0, 5, 0);
    }
    SetHeadersAnnounced(true);
    m_http->headerLoaded = true;
    m_receivers.BroadcastMessage(MSG_HEADER_LOADED, Par(m_record), m_record->VisitedTime() ? 0 : 1, 6, 0);
    m_record->SetVisitedTime(true);
}

// Reads what the handler has ready into the shared buffer, stores it, finds the content type if it
// is still unknown and then tells the receivers once for the whole batch. Running out of memory
// for the buffer or the store fails the load.
void UrlLoadState::HandleDataLoaded()
{
    // The local copy is compared with m_handler after each step that may end or restart the load.
    // A difference means that this handler must not be used any more.
    LoadHandler* handler = m_handler;
    if (!handler)
        return;
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    const int kilobytes = prefs ? prefs->GetNetworkBufferSize() : 0;
    // The preference is in kilobytes; 0, a negative value or missing preferences give 16, which is
    // 16384 bytes.
    const size_t size = static_cast<size_t>(kilobytes > 0 ? kilobytes : 16) * 1024;
    char* buffer = GetSharedReadBuffer(size);
    if (!buffer) {
        AbortHandler(true);
        // Nothing can be read: the load fails rather than waiting for ever.
        LoadingFailed(kErrorOutOfMemory);
        return;
    }
    // One message takes what the connection has ready, read by read, each read stored as it
    // comes, until a read comes back short or the budget is used: with a message per read the
    // message loop, not the network, would set the speed. The parts of a multipart body are
    // read one read per message, so that a new part is started before its bytes are stored.
    const bool oneRead = m_http && m_http->splitter;
    size_t stored = 0;
    for (;;) {
        size_t count = 0;
        {
            BusyGuard busy(this);
            count = handler->ReadData(buffer, size - 1);
        }
        if (m_handler != handler || count == 0)
            break;  // nothing came, or the read ended the load
        if (!EnsureStore()) {
            AbortHandler(true);
            // Nothing can keep the data: the load fails rather than waiting for ever.
            if (GetLoadStatus() == URL_LOADING)
                LoadingFailed(kErrorOutOfMemory);
            return;
        }
        m_currentStore->AddData(buffer, count);
        stored += count;
        // Sniffing is repeated after each stored read until the data is enough to name a type.
        // Headers are announced at that point, before any data message, so that receivers know the
        // type when they begin to read.
        if (GetContentType() == kContentTypeUnknown) {
            SniffContentType(this);
            if (GetContentType() != kContentTypeUnknown) {
                AnnounceHeaders();
                SetHeadersAnnounced(true);
                if (m_http)
                    m_http->headerLoaded = true;
                m_record->SetVisitedTime(true);
            }
        }
        // The budget is tested after storing, so the last read can pass it. With a 16384-byte
        // buffer a full read is 16383 bytes: 16 of them make 262128, still below 262144, so a 17th
        // is allowed and one message stores at most 278511.
        if (oneRead || m_handler != handler || count < size - 1 || stored >= kDataPerMessage)
            break;
    }
    if (stored == 0)
        return;
    if (DataMessageDue())
        m_receivers.BroadcastMessage(MSG_URL_DATA_LOADED, Par(m_record), GetInline() ? 1 : 0, 0, 0);
}

// Closes the load in a fixed order: the handler goes, status and store are settled, a redirect is
// followed if there is one, the headers are announced if that is still due, and the last data
// message goes out before the receivers are cleared.
void UrlLoadState::LoadingFinished()
{
    DeleteHandler();
    SetNoCacheReload(false);
    SetLoadStatus(URL_LOADED);
    m_flagsB &= ~0x30;
    if (m_currentStore)
        m_currentStore->SetFinished();
    m_previousStore.reset();
    if (IsHttpType(m_record->GetType()) && m_http) {
        // The mark is remembered because it is cleared for the finished load but has to be in
        // place again while MoveToNewUrl runs.
        const bool conditional = m_http->conditional;
        m_http->conditional = false;
        m_http->noCache = false;
        UrlRegistry* registry = UrlRegistry::Current();
        const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
        const int status = m_http->status;
        if (prefs && prefs->GetClientPull() && m_http->location &&
            (status == 301 || status == 302 || status == 303 || status == 307)) {
            // The redirect response was read to its end: the receivers go to its target.
            m_http->conditional = conditional;
            const MoveResult moved = MoveToNewUrl();
            // The block is tested again and not assumed to have survived the move.
            if (m_http)
                m_http->conditional = false;
            if (moved == MoveResult::Moved)
                return;
            if (moved == MoveResult::Refused) {
                LoadingFailed(kRedirectNotLoadable);
                return;
            }
            // Kept: the redirect response is the result, announced below as any other.
            if (!m_http->headerLoaded)
                SetHeadersAnnounced(false);
        }
    }
    // Nothing is announced again when the headers went out with a known type. A MIME message
    // always takes the branch, since it has to be converted before it can be shown.
    const int type = GetContentType();
    if (!(GetHeadersAnnounced() && type < kContentTypeUnknown && type != ContentMime)) {
        // A 204 answer has no body and a redirect's body is not the document asked for, so their
        // types are not sniffed.
        const int status = GetHttpStatus();
        if (status != 204 && status != 301 && status != 302 && status != 303 && status != 307)
            SniffContentType(this);
        if (GetContentType() == ContentMime) {
            ConvertMimeMessage(this);
        } else {
            AnnounceHeaders();
            SetHeadersAnnounced(true);
        }
    }
    // This message goes out with the status already at loaded, which is how a receiver can tell
    // the end from an ordinary portion of data.
    m_receivers.BroadcastMessage(MSG_URL_DATA_LOADED, Par(m_record), GetInline() ? 1 : 0, 0, 0);
    RemoveAllCallbacks();
    m_receivers.Clear();
}

// Message 33045 only queues a box, at the first receiver or else at the global handler, and the
// load goes on. Any other id ends the load and is passed to the receivers.
void UrlLoadState::LoadingFailed(int messageId)
{
    if (messageId == 33045) {
        MessageHandler* first = m_receivers.FirstHandler();
        if (!first)
            first = MessageHandler::Global();
        if (first)
            first->QueueMessageBox(0, m_record->Name(URL_NAME_MASKED), nullptr, messageId, 0);
        return;
    }
    DeleteHandler();
    SetLoadStatus(URL_LOAD_FAILED);
    m_flagsB &= ~0x30;
    if (m_http) {
        m_http->conditional = false;
        m_http->noCache = false;
    }
    if (m_currentStore)
        m_currentStore->SetFinished();
    // A load that fails here does not bring the older document back, unlike one that could not be
    // started, where FailQuietly restores it.
    m_previousStore.reset();
    m_receivers.BroadcastMessage(MSG_URL_LOADING_FAILED, Par(m_record), static_cast<quintptr>(messageId), 0, 0);
    if (GetInline())
        BroadcastLoadStatus(messageId);
    RemoveAllCallbacks();
    m_receivers.Clear();
}

// The error goes to the record directly and not through the message queue. The 0 stands in the
// place of a handler id.
void UrlLoadState::SetError(int messageId)
{
    m_record->HandleCallback(MSG_COMM_ERROR, 0, static_cast<quintptr>(messageId));
}

// Chooses the store by where the data may go: memory when it must not be stored, the document
// cache for HTTP and HTTPS, the other cache files for the rest. It also sets the load time from
// which IsExpired counts the age. The caller owns the result, which is null when memory runs out.
CacheStore* UrlLoadState::CreateStore()
{
    m_loadTime = std::time(nullptr);
    CacheStore* store = nullptr;
    if (GetNoStore())
        store = new (std::nothrow) MemoryCacheStore(m_record);
    else if (IsHttpType(m_record->GetType()))
        store = new (std::nothrow) DocumentCacheFileStore(m_record);
    else
        store = new (std::nothrow) OtherCacheFileStore(m_record);
    if (store && KeepsStreamOpen())
        store->KeepStreamOpen();
    return store;
}

// The store is made when the first data comes and not when the load starts. Only then is the older
// one dropped, so a load that stops before any data can still restore it.
bool UrlLoadState::EnsureStore()
{
    if (m_currentStore)
        return true;
    CacheStore* store = CreateStore();
    if (!store)
        return false;
    m_currentStore.reset(store);
    m_previousStore.reset();
    return true;
}

// No store is made here; the next write does that through EnsureStore. The move deletes whatever
// was set aside before, even when there is no current store, and onlyIfOneExists protects it in
// that case.
void UrlLoadState::StartNewStore(bool onlyIfOneExists)
{
    if (onlyIfOneExists && !m_currentStore)
        return;
    m_previousStore = std::move(m_currentStore);
    if (m_previousStore)
        m_previousStore->SetFinished();
}

void UrlLoadState::DeleteCurrentStoreData()
{
    if (m_currentStore)
        m_currentStore->DeleteData();
}

// Stops and removes the handler and closes the store, but leaves status and receivers alone. A
// caller that ends the load this way has to follow up with LoadingFailed, or the receivers would
// go on waiting.
void UrlLoadState::AbortHandler(bool dequeue)
{
    if (m_handler) {
        m_handler->StopLoading(dequeue);
        DeleteHandler();
    }
    if (m_currentStore)
        m_currentStore->SetFinished();
    else
        RestorePreviousIfNone();
}

// Rewrites a finished load's data in decoded form and moves it to disk. This is needed when the
// stored bytes are content-encoded or were kept in memory only; other data is just swapped out and
// its stream closed.
void UrlLoadState::DecodeStoredData()
{
    if (GetLoadStatus() == URL_LOADING)
        return;
    bool decode = false;
    // The flag is cleared before CreateStore is called below, so that the copy goes into a file
    // store and not into memory again.
    if (GetNoStore()) {
        SetNoStore(false);
        decode = true;
    } else {
        decode = m_http && m_http->contentEncoding;
    }
    if (decode && m_currentStore) {
        // The reader carries the decoder chain for the content encoding, so what it returns is
        // already decoded. It has no handler, and therefore posts no reminders while it is read in
        // this loop.
        std::unique_ptr<UrlDataReader> reader(CreateDataReader(nullptr, false));
        std::unique_ptr<CacheStore> decoded(CreateStore());
        if (reader && decoded) {
            for (;;) {
                bool more = false;
                const size_t fill = reader->ReadData(more);
                if (fill && reader->GetBuffer())
                    decoded->AddData(reader->GetBuffer(), fill);
                reader->ConsumeData(fill);
                // An empty read ends the loop even if more is announced, since nothing else could
                // bring data while this loop runs.
                if (!more || !fill)
                    break;
            }
            // The reader goes before its store is replaced, because its destructor releases the
            // stream and leaves the store's list.
            reader.reset();
            decoded->SetFinished();
            m_currentStore = std::move(decoded);
            // The stored bytes are plain now; with the encoding still set, the next reader would
            // decode them a second time.
            if (m_http)
                m_http->contentEncoding.reset();
        }
    }
    if (m_currentStore) {
        m_currentStore->SwapOut();
        m_currentStore->CloseStream();
    }
}

void UrlLoadState::WriteDocumentData(const char* bytes, size_t length)
{
    if (!bytes || !length)
        return;
    if (!EnsureStore()) {
        // This is noted before AbortHandler, which clears m_handler.
        const bool handled = m_handler != nullptr;
        AbortHandler(true);
        // A listing written by its handler would wait for an end that the handler, now
        // gone, can no longer send; a page made at once is ended by its maker.
        if (handled && GetLoadStatus() == URL_LOADING)
            LoadingFailed(kErrorOutOfMemory);
        return;
    }
    m_currentStore->AddData(bytes, length);
}

void UrlLoadState::WriteText(const char* text)
{
    if (text && *text)
        WriteDocumentData(text, std::strlen(text));
}

// vsnprintf answers the length the whole text would have, so it is cut to what really fits:
// "abcdefghij" in a buffer of 8 gives 10, but 7 characters are stored and 7 is returned. A
// formatting error leaves an empty text and answers 0.
size_t UrlLoadState::FormatInto(char* buffer, size_t size, const char* format, va_list args)
{
    if (!buffer || size == 0 || !format || !*format)
        return 0;
    const int n = std::vsnprintf(buffer, size, format, args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return std::min(static_cast<size_t>(n), size - 1);
}

// Text that does not fit is written cut off, so the caller's buffer has to be large enough for the
// longest line.
void UrlLoadState::WriteFormattedV(char* buffer, size_t size, const char* format, va_list args)
{
    if (const size_t length = FormatInto(buffer, size, format, args))
        WriteDocumentData(buffer, length);
}

void UrlLoadState::WriteFormatted(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteFormattedV(buffer, size, format, args);
    va_end(args);
}

bool UrlLoadState::GetReloadFlag() const
{
    return m_record->GetReloadFlag();
}

void UrlLoadState::SetReloadFlag(bool on)
{
    m_record->SetReloadFlag(on);
}

int UrlLoadState::GetLoadStatus() const
{
    return m_record->GetLoadStatus(false);
}

void UrlLoadState::SetLoadStatus(int status)
{
    m_record->SetLoadStatus(status);
}

int UrlLoadState::GetContentType() const
{
    return m_record->m_typeStatus & 0x1F;
}

// The type takes the low five bits and the upper three are carried over: with 0x65 stored, setting
// type 3 leaves 0x63. Values above 31 lose their upper bits.
void UrlLoadState::SetContentType(int type)
{
    m_record->m_typeStatus = static_cast<uint8_t>((m_record->m_typeStatus & 0xE0) | (type & 0x1F));
}

void UrlLoadState::SetErrorText(const char* text)
{
    m_errorText = text ? std::make_unique<std::string>(text) : nullptr;
}

void UrlLoadState::SetCharset(const char* text)
{
    m_charset = text ? std::make_unique<std::string>(text) : nullptr;
}

// Only the low four bits of the level are kept; the other four bits of the byte hold other flags
// and stay as they are.
void UrlLoadState::SetSecurityState(int level, const char* text)
{
    m_flagsA = static_cast<uint8_t>((m_flagsA & 0xF0) | (level & 0x0F));
    // The text goes with a level; level 0 carries none.
    m_securityText = text && (level & 0x0F) ? std::make_unique<std::string>(text) : nullptr;
}

// A type set on the state itself wins over the one in the HTTP block. The pointer belongs to that
// text and is valid until it is changed.
const char* UrlLoadState::GetMimeType() const
{
    if (m_mimeType)
        return m_mimeType->c_str();
    if (m_http && m_http->contentType)
        return m_http->contentType->c_str();
    return nullptr;
}

void UrlLoadState::SetMimeTypeText(const char* text)
{
    m_mimeType = text ? std::make_unique<std::string>(text) : nullptr;
}

// Splits a header value into type and charset: "text/html; charset=utf-8" gives "text/html" and
// "utf-8". The old charset is dropped first, so that it cannot outlive its type. Null makes the
// type unknown, which leaves it to be sniffed.
void UrlLoadState::SetMimeType(const char* value)
{
    m_charset.reset();
    if (!value) {
        m_mimeType.reset();
        SetContentType(kContentTypeUnknown);
        return;
    }
    ParameterList parameters;
    parameters.Parse(value, 2 | ParameterList::DropQuotes);
    const Parameter* first = parameters.FirstParameter();
    m_mimeType = std::make_unique<std::string>(Trimmed(first && first->name ? first->name : ""));
    const std::string address = m_record->Name(URL_NAME_FULL);
    SetContentType(ContentTypeFromMime(m_mimeType->c_str(), nullptr, address.c_str()));
    // A charset is kept for text types only. One that is named without a value gives an empty
    // text, not null.
    if (qstrnicmp(m_mimeType->c_str(), "text/", 5) != 0)
        return;
    if (const Parameter* charset = parameters.Find("charset", nullptr, 0))
        m_charset = std::make_unique<std::string>(Trimmed(charset->value ? charset->value : ""));
}

// Looks up the viewer for a type text. When server types are not trusted, a missing or generic
// type is replaced by the one of the extension: "text/plain" with the file name "a.tar.gz" is
// looked up as "gz". The file name goes before the address, and a name without a dot is used whole
// as the extension.
int UrlLoadState::ContentTypeFromMime(const char* mime, const char* fileName, const char* address)
{
    UrlRegistry* registry = UrlRegistry::Current();
    const ViewerList* viewers = registry ? registry->GetViewers() : nullptr;
    if (!viewers)
        return kContentTypeUnknown;
    const bool generic = !mime || qstricmp(mime, "text/plain") == 0 || qstricmp(mime, "application/octet-stream") == 0;
    if (generic && !registry->TrustServerTypes()) {
        // The address's extension says more than a generic type.
        std::string extension;
        if (fileName && *fileName) {
            const char* dot = std::strrchr(fileName, '.');
            extension = dot ? dot + 1 : fileName;
        } else if (address) {
            // UrlFileExtension is given a writable copy; its answer is copied into extension
            // before that copy goes.
            std::string copy = address;
            if (const char* ext = UrlFileExtension(copy.data()))
                extension = ext;
        }
        const Viewer* viewer =
            extension.empty() ? nullptr : viewers->FindById(viewers->GetIdByExtension(extension.c_str()));
        if (!viewer || !viewer->type())
            return kContentTypeUnknown;
        mime = viewer->type();
    }
    if (!mime)
        return kContentTypeUnknown;  // no type and nothing to guess it from: sniffed later
    if (const Viewer* viewer = viewers->FindByTypeText(mime))
        return viewer->contentType();
    return std::strcmp(mime, "*/*") == 0 ? kContentTypeUnknown : ContentNoViewer;
}

// Takes ownership of the store. The one it replaces is set aside, and a store set aside earlier is
// deleted. The new store has not heard of the keep-open wish yet, so it is told here.
void UrlLoadState::SetCurrentStore(std::unique_ptr<CacheStore> store)
{
    m_previousStore = std::move(m_currentStore);
    m_currentStore = std::move(store);
    if (m_currentStore && KeepsStreamOpen())
        m_currentStore->KeepStreamOpen();
}

// Unlike RestorePreviousIfNone this moves without a test: when nothing was set aside, the state is
// left without a store.
void UrlLoadState::RestorePreviousStore()
{
    m_currentStore = std::move(m_previousStore);
}

void UrlLoadState::DropPreviousStore()
{
    m_previousStore.reset();
}

int UrlLoadState::GetStoreKind() const
{
    return m_currentStore ? m_currentStore->GetKind() : 0;
}

bool UrlLoadState::UseDiskCache() const
{
    return m_currentStore && m_currentStore->UseDiskCache();
}

uint64_t UrlLoadState::DataPresent() const
{
    return m_currentStore ? m_currentStore->GetSize() : 0;
}

bool UrlLoadState::HasStoredData() const
{
    return m_currentStore && m_currentStore->HasData();
}

bool UrlLoadState::HasFinishedStore() const
{
    return m_currentStore && m_currentStore->IsFinished();
}

// The name is given only once the store is finished, so callers do not open a file that is still
// being written.
const char* UrlLoadState::GetFileName() const
{
    return HasFinishedStore() ? m_currentStore->GetFileName() : nullptr;
}

// The flag is for stores made or set later; the current one has to be told directly.
void UrlLoadState::KeepStreamOpen()
{
    m_flagsC |= 0x08;
    if (m_currentStore)
        m_currentStore->KeepStreamOpen();
}

// Ends the data of a page that its maker wrote itself. It sends no message, so telling the
// receivers is left to the caller.
void UrlLoadState::WriteDocumentDataFinished()
{
    m_record->SetLoadStatus(URL_LOADED);
    if (m_currentStore)
        m_currentStore->SetFinished();
}

// Creates the block on first use. Other methods take a non-null m_http as a sign that HTTP
// information exists, so code that only wants to look should test the member instead.
HttpInformation* UrlLoadState::GetHttpInfo()
{
    if (!m_http)
        m_http = std::make_unique<HttpInformation>();
    return m_http.get();
}

// The decoder is kept as long as the state, and the destructor releases it before anything else. A
// decoder kept earlier is deleted.
void UrlLoadState::KeepMimeDecoder(std::unique_ptr<MimeDecoder> decoder)
{
    m_mimeDecoder = std::move(decoder);
}

MailInformation* UrlLoadState::GetMailInfo()
{
    if (m_record->GetType() != URL_MAILTO)
        return nullptr;
    if (!m_mail)
        m_mail = std::make_unique<MailInformation>();
    return m_mail.get();
}

int UrlLoadState::GetHttpStatus() const
{
    return m_http ? m_http->status : 0;
}

// Without an HTTP block there is no recorded identity that could differ, so the answer is true.
// Otherwise both the id and the version have to match the present settings.
bool UrlLoadState::UserAgentUnchanged() const
{
    if (!m_http)
        return true;
    const UrlRegistry* registry = UrlRegistry::Current();
    const int id = registry ? registry->SpoofUserAgentId() : 2;
    const int version = registry ? registry->SpoofVersionCode() : 1;
    return m_http->userAgentId == id && m_http->userAgentVersion == version;
}

char* UrlLoadState::GetSuggestedFileName() const
{
    if (!m_http || !m_http->suggestedFileName || m_http->suggestedFileName->empty())
        return nullptr;
    return NewText(*m_http->suggestedFileName);
}

// Prefers the suggested file name, where "report.pdf" gives "pdf". A name without a dot, or with
// nothing after the last one, falls through to the viewer registered for the MIME type. The caller
// frees the answer with delete[].
char* UrlLoadState::GetFileExtension() const
{
    if (m_http && m_http->suggestedFileName) {
        const std::string& name = *m_http->suggestedFileName;
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot + 1 < name.size())
            return NewText(name.substr(dot + 1));
    }
    const char* mime = GetMimeType();
    UrlRegistry* registry = UrlRegistry::Current();
    const ViewerList* viewers = registry ? registry->GetViewers() : nullptr;
    const Viewer* viewer = mime && viewers ? viewers->FindByTypeText(mime) : nullptr;
    const char* list = viewer ? viewer->extensions() : nullptr;
    if (!list)
        return nullptr;
    // The first run of characters that are neither blank nor punctuation, at most three.
    const auto separator = [](char c) {
        // The cast matters because isspace and ispunct are undefined for negative values, which a
        // plain char above 127 can have.
        return std::isspace(static_cast<unsigned char>(c)) || std::ispunct(static_cast<unsigned char>(c));
    };
    // Leading separators are skipped and then at most three characters are taken, so the list
    // "html,htm" gives "htm" from its first entry.
    const char* p = list;
    while (*p && separator(*p))
        ++p;
    const char* start = p;
    while (*p && !separator(*p) && p - start < 3)
        ++p;
    if (p == start)
        return nullptr;
    return NewText(std::string(start, p));
}

// For HTTP the date comes from the stored header text; for a local file it is read from the file
// system at each call and so follows later changes. 0 means that no date is known.
time_t UrlLoadState::GetLastModified() const
{
    const int type = m_record->GetType();
    if (type == URL_HTTP || type == URL_HTTPS) {
        if (m_http && m_http->lastModified)
            return ParseDateToTime(m_http->lastModified->c_str());
        return 0;
    }
    if (type == URL_FILE && m_currentStore) {
        const char* path = m_currentStore->GetFilePathName();
        struct stat info;
        if (path && ::stat(path, &info) == 0)
            return info.st_mtime;
    }
    return 0;
}

bool UrlLoadState::CanBeFreed() const
{
    return m_record->GetLoadStatus(false) != URL_LOADING && GetStoreKind() != 2;
}

// A running load without a store has nothing to attach to yet, so the answer is null and the
// caller has to ask again later. After the load a reader is made even without a store; it stays
// detached and reads nothing. The decoders are set up before the reader is handed out, as the
// first read depends on them.
UrlDataReader* UrlLoadState::CreateDataReader(MessageHandler* handler, bool convertCharset)
{
    if (m_record->GetLoadStatus(false) == URL_LOADING && !m_currentStore)
        return nullptr;
    auto* reader = new (std::nothrow) UrlDataReader(m_record, handler, convertCharset);
    if (!reader)
        return nullptr;
    if (m_http && m_http->contentEncoding)
        ContentDecoder::CreateChain(reader->GetDecoders(), m_http->contentEncoding->c_str());
    AttachReader(reader);
    return reader;
}

void UrlLoadState::AttachReader(UrlDataReader* reader)
{
    if (m_currentStore && reader)
        m_currentStore->AttachReader(reader);
}

// Decides whether stored data may be used without asking the server. For HTTP the tests run from
// the strongest rule to the weakest: forced revalidation, POST, unique records, status, redirects,
// the server's expiry date and last the preferences by content type.
bool UrlLoadState::IsExpired(bool inlineLoad) const
{
    const int type = m_record->GetType();
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    if ((type == URL_HTTP || type == URL_HTTPS) && m_loadTime) {
        if (GetMustRevalidate())
            return true;
        // A POST is never repeated on its own.
        if (m_http && (m_http->method & 7) == 1)
            return false;
        if (m_record->IsUnique())
            return true;
        const bool moved = m_http && !m_http->movedTo.IsEmpty();
        // A redirect may have been answered without a store of its own, so a missing store alone
        // does not settle the matter yet.
        if ((!m_currentStore && !moved) || !m_http)
            return true;
        switch (m_http->status) {
        case 200:
        case 300:
        case 301:
        case 302:
        case 303:
        case 304:
        case 307:
            break;
        default:
            return true;
        }
        // Images and documents have separate settings for redirects. Without preferences a
        // redirect is asked for again each time.
        const bool checkRedirect = prefs
            ? (inlineLoad ? prefs->GetAlwaysCheckRedirectImages() != 0 : prefs->GetAlwaysCheckRedirect() != 0)
            : true;
        if (checkRedirect && moved)
            return true;
        if (!m_currentStore || m_currentStore->GetKind() == 4)
            return true;
        // HTTP dates are GMT, so the expiry compares with the plain system time.
        const time_t now = std::time(nullptr);
        // An expiry of 0 means that the server gave none, and the age rules below decide.
        if (m_http->expiry && now > m_http->expiry)
            return true;
        // The age the response already had on arrival is added to the time since the load. Loaded
        // 4 hours ago with an age of 7200, it is 14400 + 7200 = 21600 seconds old, above the
        // default limit of 18000, and so expired.
        const long long age = static_cast<long long>(now - m_loadTime) + m_http->age;
        const int contentType = m_record->m_typeStatus & 0x1F;
        int mode = 2;
        long long expiry = 5 * 3600;
        if (contentType == ContentHtml) {
            if (prefs) {
                mode = prefs->GetDocsModification();
                expiry = prefs->GetDocsExpirySeconds();
            }
        } else if (IsImageContentType(contentType) || contentType == ContentCpr) {
            if (prefs) {
                mode = prefs->GetFigsModification();
                expiry = prefs->GetFigsExpirySeconds();
            }
        } else if (prefs) {
            mode = prefs->GetOtherModification();
            expiry = prefs->GetOtherExpirySeconds();
        }
        // Mode 1 asks the server each time, mode 2 compares the age with the limit, and any other
        // mode keeps using the stored data.
        if (mode == 1)
            return true;
        if (mode == 2)
            return age > expiry;
        return false;
    }
    // Other schemes, and HTTP data without a load time, are judged by the store alone. A stored
    // local file does not expire here; the rest does so only with a store of kind 4.
    if (!m_currentStore)
        return true;
    if (type == URL_FILE)
        return false;
    return m_currentStore->GetKind() == 4;
}

bool UrlLoadState::SaveAsFile(const char* fileName)
{
    // The store's answer is passed on: a save that could not be written is not a success.
    if (m_currentStore)
        return m_currentStore->SaveToFile(fileName);
    // With no data yet, a running load is pointed at the named file, so that what arrives from now
    // on is written there.
    if (m_record->GetLoadStatus(false) == URL_LOADING)
        return MakeFileStore(fileName);
    return false;
}

// Puts a store that writes to the named file in place of the current one and hands it the old
// store. An empty or null name is turned down before anything is moved.
bool UrlLoadState::MakeFileStore(const char* fileName)
{
    if (!fileName || !*fileName)
        return false;
    std::unique_ptr<CacheStore> old = std::move(m_currentStore);
    auto* store = new (std::nothrow) SavedFileStore(m_record, std::move(old), fileName);
    if (!store)
        return false;
    m_currentStore.reset(store);
    if (KeepsStreamOpen())
        m_currentStore->KeepStreamOpen();
    return true;
}
