// url/loading/HttpLoadHandler.cpp
// The load handler of http and https addresses (and of any scheme an HTTP proxy serves).
#include "url/loading/HttpLoadHandler.h"

#include "comm/http/HttpHeader.h"
#include "comm/http/HttpHeaderList.h"
#include "comm/http/HttpRequest.h"
#include "comm/http/HttpResponseInfo.h"
#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "core/text/Dates.h"
#include "core/text/ParameterList.h"
#include "core/viewers/ContentType.h"
#include "url/auth/AuthCredentials.h"
#include "url/auth/AuthEntry.h"
#include "url/auth/AuthRequest.h"
#include "url/auth/Authenticator.h"
#include "url/auth/DigestAuthEntry.h"
#include "url/stores/CacheStore.h"
#include "url/cookies/CookieStore.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/ServerEntry.h"
#include "url/names/UrlEscape.h"
#include "url/loading/MultipartSplitter.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlServices.h"

#include <QByteArrayAlgorithms>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Cuts blanks, tabs and line ends from both ends, so " no-cache\r\n" becomes "no-cache". Null and
// text of nothing but blanks both give an empty string, and inner blanks stay.
std::string Trim(const char* text)
{
    std::string s = text ? text : "";
    const size_t start = s.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    return s.substr(start, s.find_last_not_of(" \t\r\n") - start + 1);
}

// Null when there is no registry or it has no preferences. Callers must then choose a default
// themselves: cookies count as enabled and the error strategy is 2.
const Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

bool IsRedirectStatus(int status)
{
    // 300, 304 and 305 are left out on purpose of the later steps: 304 restores the stored page,
    // while 300 and 305 are shown as ordinary pages and their Location is not kept.
    return status == 301 || status == 302 || status == 303 || status == 307;
}

// "HTTP Error Strategy": 0 show the page, 1 fail, 2 show the page but announce it at the end.
int ErrorStrategy()
{
    const Prefs* prefs = CurrentPrefs();
    const int strategy = prefs ? prefs->GetHTTPErrorStrategy() : 2;
    // A stored value outside the range is pulled to the nearest end, so -1 acts as 0 and 7 acts as
    // 2.
    return strategy < 0 ? 0 : (strategy > 2 ? 2 : strategy);
}

}  // namespace

HttpLoadHandler::HttpLoadHandler(UrlRecord* record, MessageHandler* handler) : LoadHandler(record, handler)
{
}

HttpLoadHandler::~HttpLoadHandler()
{
    // The authenticator holds a plain pointer to a queued handler, so it must drop it before the
    // handler is gone. ApplyAuthentication and AuthenticationFailed clear the flag when the prompt
    // is answered.
    if (UrlRegistry* registry = UrlRegistry::Current(); registry && m_queuedForAuthentication)
        registry->GetAuthenticator().Forget(this);
    ReleaseRequest();
    if (MessageHandler* handler = GetMessageHandler())
        handler->RemoveCallbacks(this);
    // The information block outlives this handler and borrows its splitter, which dies with the
    // handler. The pointer is cleared only when it is still this handler's splitter, since another
    // load of the same record may have put its own there.
    if (UrlLoadState* state = GetRecord()->GetLoadState())
        if (HttpInformation* info = state->FindHttpInfo(); info && info->splitter == m_splitter.get())
            info->splitter = nullptr;
}

// Switches the load to multipart: from here on ProcessReceivedData feeds the request's bytes to
// the splitter and ReadData hands out the bytes of a part. The handler owns the splitter; the
// information block only borrows it. A missing boundary parameter gives an empty boundary text.
void HttpLoadHandler::StartMultipart(const char* contentType)
{
    UrlRecord* record = GetRecord();
    UrlLoadState* state = record->GetLoadState();
    ParameterList parameters;
    parameters.Parse(contentType ? contentType : "", 2 | ParameterList::DropQuotes);
    const Parameter* boundary = parameters.Find("boundary", nullptr, 0);
    std::string text = boundary && boundary->value ? boundary->value : "";
    // A boundary cannot end in white space under the MIME rules, so blanks left at its end by the
    // header would keep it from matching the delimiter lines in the body.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    m_splitter = std::make_unique<MultipartSplitter>(GetMessageHandler(), text.c_str(), GetId());
    HttpInformation* info = state->GetHttpInfo();
    info->multipart = true;
    info->splitter = m_splitter.get();
    // The parts' messages reach the load state through the record, as the handler's do.
    if (MessageHandler* handler = GetMessageHandler()) {
        const uint16_t messages[] = {MSG_MULTIPART_NEW_PART, MSG_MULTIPART_PART_DATA, MSG_MULTIPART_END};
        // The splitter was given this handler's id, so the registration for the record must use
        // the same id or the parts' messages would not match it.
        handler->SetCallbackList(record, GetId(), messages, 3);
    }
}

// Moves what the request has ready into the splitter. A full read of kReadSize means more may be
// waiting, so the loop goes on; a shorter one ends it until the next data message. False means
// that the error has been posted and the request released, so the caller must not go on with
// either.
bool HttpLoadHandler::FeedSplitter()
{
    while (m_request && !m_splitter->GetError() && m_splitter->ProcessData(m_request) == MultipartSplitter::kReadSize) {
    }
    if (m_splitter->GetError()) {
        Post(MSG_COMM_ERROR, static_cast<quintptr>(m_splitter->GetError()));
        ReleaseRequest();
        return false;
    }
    return true;
}

// Answers null when memory runs out, instead of throwing.
LoadHandler* HttpLoadHandler::Make(UrlRecord* record, MessageHandler* handler)
{
    return new (std::nothrow) HttpLoadHandler(record, handler);
}

// Messages sent here carry the handler's own id. The request's messages carry the request's id,
// which is what HandleCallback compares with, so the two streams stay apart.
void HttpLoadHandler::Post(uint16_t msg, quintptr par2)
{
    PostMessage(GetMessageHandler(), msg, GetId(), par2);
}

// Fills in the target as for a direct connection first, then changes the connection side when a
// proxy applies; the origin side stays the address's own server. Null means that no request can be
// made: either the scheme needs a proxy and has none, or the proxy's text could not be resolved,
// in which case the load state has been given the error.
std::unique_ptr<HttpRequestTarget> HttpLoadHandler::SelectProxy()
{
    UrlRecord* record = GetRecord();
    auto target = std::make_unique<HttpRequestTarget>();
    const int type = record->GetType();
    target->connectServer = target->originServer = record->GetServer();
    uint16_t port = record->GetPort();
    // An address without a port gets its scheme's default, 443 for https and 80 for the rest, so
    // the proxy exceptions and the authentication lookup below see a real port number.
    if (!port)
        port = type == URL_HTTPS ? 443 : 80;
    target->connectPort = target->originPort = port;
    if (record->GetUserName())
        target->user = record->GetUserName();
    if (record->GetPassword())
        target->password = record->GetPassword();

    std::string proxy;
    UrlLoadState* state = record->GetLoadState();
    HttpInformation* info = state ? state->FindHttpInfo() : nullptr;
    // An override replaces the preferences entirely, the per-host exceptions included. An override
    // that is present but empty therefore forces a direct connection.
    if (info && info->proxyOverride) {
        proxy = *info->proxyOverride;
    } else if (Prefs* prefs = UrlRegistry::Current() ? UrlRegistry::Current()->GetPrefs() : nullptr) {
        const char* text = nullptr;
        switch (type) {
        case URL_HTTP:
            text = prefs->GetHTTPProxy();
            break;
        case URL_FTP:
            text = prefs->GetFTPProxy();
            break;
        case URL_GOPHER:
            text = prefs->GetGopherProxy();
            break;
        case URL_WAIS:
            text = prefs->GetWAISProxy();
            break;
        case URL_HTTPS:
            text = prefs->GetHTTPSProxy();
            break;
        default:
            break;
        }
        const ServerEntry* server = record->GetServer();
        // The host and the effective port are both put to the preferences, so a host can be
        // exempted and reached directly even though a proxy is set for its scheme.
        if (text && *text && prefs->UseProxyForHost(server ? server->Name() : nullptr, port))
            proxy = text;
    }
    // Without a proxy this handler can speak only to web servers; an ftp, gopher or wais address
    // gets no target, and Load then answers 0.
    if (proxy.empty()) {
        if (type != URL_HTTP && type != URL_HTTPS)
            return nullptr;
        const char* path = record->GetPath();
        target->requestPath = path && *path ? path : "/";
        // requestUri is the index in requestPath where the path begins. It is 0 here because the
        // text is the path alone; Load and ApplyAuthentication cut the text at this index to get
        // the path for the credentials.
        target->requestUri = 0;
        return target;
    }
    uint16_t proxyPort = 0;
    UrlRegistry* registry = UrlRegistry::Current();
    ServerEntry* proxyServer = registry ? registry->FindServerHostPort(proxy.c_str(), &proxyPort, true) : nullptr;
    if (!proxyServer) {
        // A proxy text with a port above 65535 names nothing a socket can reach: the load
        // fails through its state now, told once, as an address with such a port does.
        if (registry && state)
            state->SetError(32871);
        return nullptr;
    }
    target->connectServer = proxyServer;
    // The port stays 0 when the proxy's text names none, and 80 is used then: "proxy:8080"
    // connects to 8080, "proxy" to 80.
    target->connectPort = proxyPort ? proxyPort : 80;
    target->viaProxy = true;
    // An https request is addressed to the origin server even when the connection goes through a
    // proxy, so its request line takes the path alone, as in the direct case.
    if (type == URL_HTTPS) {
        const char* path = record->GetPath();
        target->requestPath = path && *path ? path : "/";
        target->requestUri = 0;
        return target;
    }
    // The whole address goes in the request line, without a password for http, gopher
    // and wais (Basic goes in Authorization); ftp keeps the proxy's login.
    target->requestPath = record->Name(type == URL_FTP ? URL_NAME_FULL : URL_NAME_NO_USER);
    const size_t scheme = target->requestPath.find("://");
    const size_t slash = scheme == std::string::npos ? std::string::npos : target->requestPath.find('/', scheme + 3);
    target->requestUri = slash == std::string::npos ? 0 : slash;
    return target;
}

// Chooses the route, builds the request with its headers and starts it. 0 means that nothing was
// started; 1 is also answered when a POST's earlier result is shown without sending anything. In
// that case the unused request stays in m_request until it is released.
int HttpLoadHandler::Load()
{
    SetFlag(false);
    std::unique_ptr<HttpRequestTarget> target = SelectProxy();
    if (!target)
        return 0;
    UrlRecord* record = GetRecord();
    UrlLoadState* state = record->GetLoadState();
    if (!target->originServer || !target->originServer->Name() || !*target->originServer->Name()) {
        // No server to ask: the load fails through its state now, told once with this id.
        if (state)
            state->SetError(32871);
        return 0;
    }
    if (!state)
        return 0;
    HttpInformation* info = state->GetHttpInfo();
    const int type = record->GetType();
    const bool http = type == URL_HTTP || type == URL_HTTPS;
    // The method is in the low three bits of the field. Other schemes served by a proxy are always
    // fetched with GET, whatever the field holds.
    const int method = http ? (info->method & 7) : HTTP_METHOD_GET;
    // These values are copied out now because the target is moved into the request a few lines
    // below, after which the local pointer is empty.
    ServerEntry* connectServer = target->connectServer;
    const uint16_t connectPort = target->connectPort;
    ServerEntry* urlServer = target->originServer;
    const uint16_t urlPort = target->originPort;
    const std::string requestUri = target->requestPath.substr(target->requestUri);
    m_request = new (std::nothrow) HttpRequest(GetMessageHandler(), method, std::move(target), type == URL_HTTPS);
    if (!m_request)
        return 0;
    // HandleHeaders and Finish use this flag to tell the header message once per response, so it
    // must be down before the request can answer.
    info->headerLoaded = false;
    if (type != URL_HTTPS)
        SetProgressInformation(kProgressSecurityLevel, 0, 0);

    // Everything up to the closing brace is for http and https alone: an ftp, gopher or wais
    // address fetched through a proxy is sent without referrer, cookies, validators or credentials
    // from here.
    if (http) {
        UrlRegistry* registry = UrlRegistry::Current();
        const Prefs* prefs = CurrentPrefs();
        info->userAgentId = registry ? registry->SpoofUserAgentId() : 2;
        info->userAgentVersion = registry ? registry->SpoofVersionCode() : 1;
        // Referer: an http referrer, or an https one for an https address.
        if (UrlRecord* from = info->referrer.GetRep(); from && !info->referrer.IsEmpty()) {
            const int fromType = from->GetType();
            // An https page is not named to a plain http server, where the header would travel
            // unencrypted. The name form without the user part keeps a login in the referring
            // address out of the header.
            if (fromType == URL_HTTP || (fromType == URL_HTTPS && type == URL_HTTPS))
                m_request->SetReferrer(from->Name(URL_NAME_NO_USER));
        }
        if (registry && !state->GetRefuseCookies() && (!prefs || prefs->GetEnableCookies() != 0)) {
            CookieHeaderMarks marks;
            const std::optional<std::string> cookie = registry->GetCookieHeader(
                record, record->GetFlag(URL_FLAG_PRIVATE_A), record->GetFlag(URL_FLAG_PRIVATE_B), &marks);
            if (cookie && !cookie->empty())
                m_request->SetCookie(cookie->c_str(), marks.version1Sent ? 1 : 0);
            // The record takes over the marks of the cookies that were sent with it. The flags are
            // only raised here, and they are passed to the next cookie lookup for the same record.
            if (prefs && prefs->GetTrackPasswordCookieUsage()) {
                if (marks.passwordASeen)
                    record->SetFlag(URL_FLAG_PRIVATE_A, true);
                if (marks.passwordBSeen)
                    record->SetFlag(URL_FLAG_PRIVATE_B, true);
            }
        }
        if (method == HTTP_METHOD_POST) {
            if (!info->bodyToSend && !record->GetReloadFlag()) {
                // A POST is never sent again on its own: what it gave is shown.
                record->SetLoadStatus(URL_LOADED);
                state->SetContentType(0);
                state->SetHeadersAnnounced(true);
                info->headerLoaded = true;
                // The receivers get the same two messages in the same order as for a real load,
                // header first and then data. They are cleared last, because the broadcasts go to
                // them.
                state->GetReceivers().BroadcastMessage(MSG_HEADER_LOADED, Par(record), record->VisitedTime() ? 0 : 1, 6,
                                                       0);
                state->GetReceivers().BroadcastMessage(MSG_URL_DATA_LOADED, Par(record), state->GetInline(), 6, 0);
                state->GetReceivers().Clear();
                return 1;
            }
            if (info->body)
                m_request->SetPostData(info->body->data(), info->body->size(), info->bodyHasHeaders);
            if (info->requestContentType)
                m_request->SetContentType(info->requestContentType->c_str());
            // Marks the body as sent, so the next Load without the reload flag takes the branch
            // above and does not post twice. A POST is not sent as a conditional request either,
            // since a 304 would bring back the result of an earlier one.
            info->bodyToSend = false;
            info->conditional = false;
        }
        // Asks the server whether the stored copy is still good. A stored error page, such as a
        // 404, is not worth confirming and is fetched anew. Otherwise the date sent is
        // Last-Modified, or the response's Date when that is missing, and an ETag is sent in
        // addition to either.
        if (info->conditional) {
            if (info->status > 399) {
                m_request->SetReload(true);
            } else {
                if (info->lastModified)
                    m_request->SetIfModifiedSince(info->lastModified->c_str());
                else if (info->date)
                    m_request->SetIfModifiedSince(info->date->c_str());
                if (info->etag)
                    m_request->SetIfNoneMatch(info->etag->c_str());
            }
        }
        if (info->noCache)
            m_request->SetReload(true);
        // Credentials written in the address go as Basic, decoded first.
        const char* password = record->GetPassword();
        // A user name without a password is not sent from here; the server's challenge then
        // decides.
        if (password && *password) {
            std::string user = record->GetUserName() ? record->GetUserName() : "";
            std::string secret = password;
            // The 1 added is the colon that Basic puts between name and password. The check is
            // made on the escaped text, which decoding can only shorten ("%41" becomes "A"). When
            // the text is too long, the request goes out without these credentials.
            if (user.size() + secret.size() + 1 <= kMaxCredentialsLength - 1) {
                DecodeUrlEscapes(user.data());
                DecodeUrlEscapes(secret.data());
                const SecretText basic = MakeBasicCredentials(user.c_str(), secret.c_str());
                if (basic.IsSet()) {
                    const SecretText value = SecretText::Concat({"Basic ", basic.View()});
                    m_request->SetAuthorization(value.CStr());
                    // State 2 means that credentials went out with the request. If the server
                    // still answers 401, HandleHeaders leaves the 2 in place and HandleRequestDone
                    // reports the answer as a retry, not as a first challenge.
                    info->serverAuthState = 2;
                }
            }
            // The plain copies are overwritten whether they were used or were too long, so the
            // password is not left behind in them.
            std::fill(user.begin(), user.end(), '\0');
            std::fill(secret.begin(), secret.end(), '\0');
        }
        // Credentials sent ahead, only inside a protection space already answered.
        if (registry) {
            const AheadCredentials ahead = registry->GetAuthenticator().CredentialsToSendAhead(
                urlServer, type, urlPort, requestUri.c_str(), connectServer, connectPort);
            AuthRequest request;
            request.method = HttpMethodName(method);
            request.path = requestUri.c_str();
            request.host = urlServer ? urlServer->Name() : nullptr;
            request.port = urlPort;
            // A Digest entry notes in these blocks what it needs to verify the server's or proxy's
            // reply. They are members because the reply arrives long after this call, and "filled"
            // decides whether CheckAuthenticationInfo looks for a signature at all.
            request.serverBlock = &m_serverCheck;
            request.proxyBlock = &m_proxyCheck;
            if (ahead.proxy) {
                const SecretText value = ahead.proxy->GetAuthorization(request);
                if (value.IsSet()) {
                    m_request->SetProxyAuthorization(value.CStr());
                    m_proxyCredentials = ahead.proxy->GetId();
                    m_checkProxyInfo = m_proxyCheck.filled;
                    info->proxyAuthState = 2;
                }
            }
            // A password in the address takes precedence over remembered credentials, even when it
            // was too long to be sent above.
            if (ahead.server && !(password && *password)) {
                const SecretText value = ahead.server->GetAuthorization(request);
                if (value.IsSet()) {
                    m_request->SetAuthorization(value.CStr());
                    m_serverCredentials = ahead.server->GetId();
                    m_checkServerInfo = m_serverCheck.filled;
                    info->serverAuthState = 2;
                }
            }
        }
    }
    // Both connections back to this handler must stand before the request starts: headers and data
    // come through SetProgressInformation as its upper layer, and its messages come through
    // HandleCallback.
    m_request->SetUpperLayer(this);
    m_request->SetCallbacks(this, this);
    return m_request->Load();
}

void HttpLoadHandler::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    // Messages may still be under way when a request has been released or replaced. Comparing the
    // id drops them, so they cannot act on another request.
    if (!m_request || par1 != m_request->GetId())
        return;
    // The cases below can end the load and make the load state release this handler; the guard
    // puts that off until the call has returned.
    DepthGuard guard(this);
    switch (msg) {
    case MSG_COMM_DATA_READY:
        ProcessReceivedData();
        break;
    case MSG_COMM_CLOSED:
        HandleRequestDone();
        break;
    case MSG_COMM_ERROR:
        HandleRequestError(par1, static_cast<int>(par2));
        break;
    default:
        break;
    }
}

int HttpLoadHandler::ProcessReceivedDataFromOther()
{
    return ProcessReceivedData();
}

// With a splitter the raw bytes go into it and the load state learns of the parts through the
// splitter's own messages, so there is nothing to answer. Without one, the base class drives the
// load state, which reads through ReadData.
int HttpLoadHandler::ProcessReceivedData()
{
    if (m_splitter) {
        FeedSplitter();
        return 0;
    }
    return LoadHandler::ProcessReceivedData();
}

// Called when the load's store wants bytes. 0 means nothing for now and is not an error; it is
// also the answer once the request has been released.
size_t HttpLoadHandler::ReadData(char* buffer, size_t size)
{
    if (m_splitter) {
        size_t count = 0;
        m_splitter->ReadData(buffer, size, &count);
        return count;
    }
    if (!m_request)
        return 0;
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (!state)
        return 0;
    if (!state->GetHeadersAnnounced()) {
        // No body byte is stored before the headers have been handled.
        PostDelayedMessage(GetMessageHandler(), MSG_COMM_DATA_READY, GetId(), 0, 100);
        return 0;
    }
    const size_t count = m_request->ReadData(buffer, size);
    if (count) {
        const HttpResponseInfo* response = m_request->GetResponseInfo();
        const std::string total = response ? std::to_string(response->contentLength) : "0";
        // The total travels as the address of a local string, so it is valid only during this call
        // and a receiver that needs it later must copy it.
        SetProgressInformation(kProgressReceiveBytes, static_cast<quintptr>(count), Par(total.c_str()));
    }
    return count;
}

// The request reports here as to its upper layer. Codes 21, 24, 26 and 28 are answered in this
// class, 30 is swallowed, and the rest go on to the base class. Code 21 must come before body data
// can be read, since HandleHeaders is what opens ReadData.
void HttpLoadHandler::SetProgressInformation(int code, quintptr par1, quintptr par2)
{
    switch (code) {
    case 21:
        HandleHeaders();
        return;
    case 24:
        if (m_request)
            m_request->dataPending = true;
        ProcessReceivedData();
        return;
    case 26: {
        // The response starts again (a new part, or a request sent again): what was
        // stored of the last one is kept apart, never appended to.
        UrlLoadState* state = GetRecord()->GetLoadState();
        if (!state)
            return;
        state->StartNewStore(true);
        // Lowering both flags makes ReadData hold the new body back until its headers are handled,
        // and lets the header message be sent again for it.
        state->SetHeadersAnnounced(false);
        if (HttpInformation* info = state->FindHttpInfo())
            info->headerLoaded = false;
        state->GetReceivers().BroadcastMessage(MSG_MULTIPART_RELOAD, Par(GetRecord()), 0, 6, 0);
        state->GetReceivers().BroadcastMessage(MSG_INLINE_MULTIPART_RELOAD, Par(GetRecord()), 0, 5, 0);
        return;
    }
    case 28:
        // par2 is the address of the caller's pointer. It receives a copy made by qstrdup, which
        // the caller owns and must free with delete[].
        if (par2)
            *reinterpret_cast<char**>(par2) = qstrdup(GetRecord()->Name(URL_NAME_MASKED));
        return;
    case 30:
        return;
    default:
        LoadHandler::SetProgressInformation(code, par1, par2);
    }
}

// Stops the traffic but keeps the request object; ReleaseRequest is what gives it up. Without a
// request there is nothing to stop.
void HttpLoadHandler::StopLoading(bool dequeue)
{
    if (!m_request)
        return;
    if (dequeue)
        m_request->ConnectionClosed();
    else
        m_request->Stop();
}

// Turns a response's headers into the load's state: signature, cookies, freshness, refresh, file
// name and redirect first, then the status, then the content type, and at the end the header
// message. A failed signature, a 304 or a failing status returns early, and after the first and
// last of these the request is gone, so nothing from the response may be used.
void HttpLoadHandler::HandleHeaders()
{
    UrlRecord* record = GetRecord();
    UrlLoadState* state = record->GetLoadState();
    HttpResponseInfo* response = m_request ? m_request->GetResponseInfo() : nullptr;
    if (!state || !response)
        return;
    HttpInformation* info = state->GetHttpInfo();
    const HttpHeaderList& headers = response->trailersReceived ? response->trailers : response->headers;
    const time_t now = std::time(nullptr);
    const int status = response->status;
    state->SetLoadTime(now);
    record->SetVisitedAt(now);
    // A target left from an earlier redirect would otherwise still be followed after the address
    // has begun to answer with a page of its own.
    if (!info->movedTo.IsEmpty() && !IsRedirectStatus(status))
        info->movedTo = Url();
    info->location.reset();

    // This comes before the cookies and the caching rules, so nothing is taken over from a reply
    // whose signature is wrong. On failure the request has been released, and the response and
    // headers pointed into it.
    if (!CheckAuthenticationInfo(headers))
        return;

    // Cookies: Set-Cookie2 when there is one, else Set-Cookie.
    const Prefs* prefs = CurrentPrefs();
    UrlRegistry* registry = UrlRegistry::Current();
    if (registry && (!prefs || prefs->GetEnableCookies() != 0) && !state->GetRefuseCookies()) {
        HttpHeaderList pending;
        const char* name = headers.Find("Set-Cookie2") ? "Set-Cookie2" : "Set-Cookie";
        for (HttpHeader* h = headers.Find(name); h; h = headers.Find(name, h))
            h->CopyTo(&pending);
        // Cookies are stored before the status is looked at, so those set by a redirect, a 401 or
        // an error page are kept as well.
        if (pending.FirstHeader())
            registry->GetCookieStore().HandleSetCookieHeaders(record, pending);
    }

    // A 304 speaks for the stored page, so the rules that came with that page stay in force,
    // though the 304's own Cache-Control below can still add to them.
    if (status != 304) {
        state->SetMustRevalidate(false);
        state->SetNoStore(false);
    }
    info->expiry = 0;
    for (HttpHeader* h = headers.Find("Cache-Control"); h; h = headers.Find("Cache-Control", h)) {
        ParameterList list;
        list.Parse(h->Value() ? h->Value() : "", 1 | 4);
        for (Parameter* p = list.FirstParameter(); p; p = p->Next()) {
            const std::string name = Trim(p->name);
            if (qstricmp(name.c_str(), "no-cache") == 0 || qstricmp(name.c_str(), "must-revalidate") == 0) {
                state->SetMustRevalidate(true);
            } else if (qstricmp(name.c_str(), "no-store") == 0) {
                state->SetNoStore(true);
            } else if (qstricmp(name.c_str(), "max-age") == 0 && p->value) {
                const long age = std::strtol(p->value, nullptr, 10);
                // The lifetime counts from the time of the request, not of the answer: a request
                // at 1000 with max-age=60 expires at 1060. With several max-age values the last
                // one read stands.
                info->expiry = response->requestTime + age;
                if (age == 0)
                    state->SetMustRevalidate(true);
            }
        }
    }
    if (const char* pragma = headers.FindValue("Pragma"); pragma && qstrnicmp(Trim(pragma).c_str(), "no-cache", 8) == 0)
        state->SetMustRevalidate(true);
    // Expires counts only when no max-age has set the time. A value that is no date, such as "0",
    // parses to 0 and is taken as already expired, so the page must be revalidated.
    if (!info->expiry) {
        if (const char* expires = headers.FindValue("Expires")) {
            info->expiry = ParseDateToTime(expires);
            if (!info->expiry)
                state->SetMustRevalidate(true);
        }
    }
    // Copies a header into its field, or clears the field when the header is absent, so that
    // values of two different responses are not mixed.
    const auto keep = [&](const char* name, std::optional<std::string>& field) {
        if (const char* value = headers.FindValue(name))
            field = std::string(value);
        else
            field.reset();
    };
    keep("ETag", info->etag);
    keep("Date", info->date);
    keep("Last-Modified", info->lastModified);
    // The age is the larger of the Age header and the time since Date, plus the time the request
    // took. With Age 10, a Date 30 seconds back and a request sent 2 seconds ago it is 32. A
    // server clock that runs ahead gives a negative difference, which loses to the header's value
    // or 0.
    long age = 0;
    if (const char* ageText = headers.FindValue("Age"))
        age = std::strtol(ageText, nullptr, 10);
    if (info->date) {
        const time_t d = ParseDateToTime(info->date->c_str());
        const long apparent = d ? static_cast<long>(now - d) : 0;
        if (age < apparent)
            age = apparent;
    }
    info->age = age + static_cast<long>(now - response->requestTime);
    info->refreshSeconds = -1;
    info->refreshUrl.reset();
    // For "5; url=/next" the delay is 5 and the address "/next". A delay outside 0 to 32767 leaves
    // -1, meaning no refresh, and without a url parameter the address stays unset.
    if (const char* refresh = headers.FindValue("Refresh")) {
        ParameterList list;
        list.Parse(refresh, 3 | ParameterList::DropQuotes);
        const Parameter* first = list.FirstParameter();
        const long seconds = first && first->name ? std::strtol(first->name, nullptr, 10) : -1;
        if (seconds >= 0 && seconds <= 32767) {
            info->refreshSeconds = static_cast<int>(seconds);
            if (const Parameter* u = list.Find("url", nullptr, 0))
                info->refreshUrl = Trim(u->value ? u->value : "");
        }
    }
    info->suggestedFileName.reset();
    for (HttpHeader* h = headers.Find("Content-Disposition"); h; h = headers.Find("Content-Disposition", h)) {
        ParameterList list;
        list.Parse(h->Value() ? h->Value() : "", 2 | ParameterList::DropQuotes);
        const Parameter* first = list.FirstParameter();
        // Only a disposition whose first item is the bare word "attachment" can name the file; one
        // such as "inline" is passed over. When several headers qualify, the last usable name
        // stands.
        if (!first || first->hasValue || qstricmp(Trim(first->name).c_str(), "attachment") != 0)
            continue;
        const Parameter* file = list.Find("filename", nullptr, 0);
        if (!file || !file->value)
            continue;
        std::string name = Trim(file->value);
        // Only the part after the last separator is kept, so "C:\dir\a.txt" gives "a.txt" and a
        // server cannot choose the directory. The names ".", ".." and an empty one are refused, as
        // they name no file.
        const size_t cut = name.find_last_of(":/\\");
        if (cut != std::string::npos)
            name = name.substr(cut + 1);
        if (!name.empty() && name != "." && name != "..")
            info->suggestedFileName = name;
    }
    if (IsRedirectStatus(status)) {
        // An empty Location is kept as such: the redirect then fails instead of showing.
        if (const HttpHeader* location = headers.Find("Location"))
            info->location = Trim(location->Value());
    }
    info->status = status;

    switch (status) {
    case 304:
        state->GetReceivers().SetSecondWordAll(0);
        info->serverAuthState = 0;
        // The stored page comes back before the messages below go out, because their receivers may
        // read it at once. The content type is not worked out again: the stored response's still
        // holds.
        state->RestorePreviousStore();
        record->SetLoadStatus(URL_LOADED);
        record->SetReloadFlag(false);
        CommLayer::SetProgressInformation(kProgressRequestCompleted, 0, 0);
        state->GetReceivers().BroadcastMessage(MSG_URL_LOAD_STATUS, Par(record), URL_LOADED, 4, 0);
        state->GetReceivers().BroadcastMessage(MSG_URL_ALREADY_LOADED, Par(record), 0, 6, 0);
        state->SetHeadersAnnounced(true);
        info->headerLoaded = true;
        return;
    case 401:
    case 407: {
        const bool proxy = status == 407;
        const char* name = proxy ? "Proxy-Authenticate" : "WWW-Authenticate";
        int& authState = proxy ? info->proxyAuthState : info->serverAuthState;
        // 0 becomes 1, a first challenge. A 2 set when credentials were sent stays, which is how
        // refused credentials are told from a first prompt. With no challenge header and a state
        // of 0, the response is shown as an ordinary page.
        if (headers.Find(name) && authState == 0)
            authState = 1;
        if (!info->challenges)
            info->challenges = std::make_unique<AuthChallengeRecord>();
        // The record is used again for each challenge, so entries of an earlier round must go
        // first. The servers and ports come from the request's own target, because a proxy's
        // challenge belongs to the connection and a server's to the address.
        info->challenges->challenges.clear();
        const HttpRequestTarget* target = m_request->Target();
        info->challenges->connectionServer = target->connectServer;
        info->challenges->connectionPort = target->connectPort;
        info->challenges->urlServer = target->originServer;
        info->challenges->urlPort = target->originPort;
        for (HttpHeader* h = headers.Find(name); h; h = headers.Find(name, h))
            info->challenges->challenges.emplace_back(name, h->Value() ? h->Value() : "");
        break;
    }
    case 200:
    case 206:
    case 300:
    case 301:
    case 302:
    case 303:
    case 305:
    case 307:
    case 417:
        // These statuses end any authentication round and are not subject to the error strategy.
        // 417 is among them because HandleRequestDone sends the request again.
        info->serverAuthState = 0;
        info->proxyAuthState = 0;
        break;
    default:
        info->serverAuthState = 0;
        info->proxyAuthState = 0;
        if (status == 205)
            break;
        // 204 has no body to show, and an embedded item cannot use an error page in its place, so
        // both end the load here, as strategy 1 does for the other statuses that get this far.
        // FailWithStatus releases the request, so the return must follow at once.
        if (status == 204 || ErrorStrategy() == 1 || state->GetInline()) {
            FailWithStatus(status);
            return;
        }
        break;
    }
    if (status != 200 && !response->reason.empty())
        info->statusText = response->reason;
    if (const char* contentType = headers.FindValue("Content-Type")) {
        state->SetMimeType(contentType);
        info->contentType = state->GetMimeType() ? std::optional<std::string>(state->GetMimeType()) : std::nullopt;
        // An embedded image sent with a wrong type, such as "logo.gif" sent as text/plain, is
        // still shown as an image when its name says so. 401 and 407 are left out because their
        // body is the challenge's page, not the image.
        if (state->GetInline() && status != 401 && status != 407 && !IsImageContentType(state->GetContentType())) {
            const int byName = UrlLoadState::ContentTypeFromMime(nullptr, nullptr, record->Name(URL_NAME_FULL));
            if (IsImageContentType(byName))
                state->SetContentType(byName);
        }
        state->SetExpectedLength(static_cast<uint32_t>(response->contentLength));
    } else {
        info->contentType.reset();
        state->SetContentType(UrlLoadState::ContentTypeFromMime(nullptr, nullptr, record->Name(URL_NAME_FULL)));
    }
    keep("Content-Encoding", info->contentEncoding);
    if (info->contentEncoding) {
        ParameterList list;
        list.Parse(info->contentEncoding->c_str(), 1 | 4);
        if (list.Find("x-compress", nullptr, 0) || list.Find("compress", nullptr, 0))
            state->SetNoStore(false);
    }
    keep("Content-Location", info->contentLocation);
    // One splitter serves the whole load, so later headers do not replace it and lose the data it
    // holds. An error page of a multipart type is not split.
    if (state->GetContentType() == ContentMultipart && !m_splitter && status == 200)
        StartMultipart(headers.FindValue("Content-Type"));
    // The states are still nonzero here only for a 401 or 407 that can be answered. The reload
    // flag then stays up, so that the request sent with credentials still counts as a reload.
    const bool authPending = info->serverAuthState || info->proxyAuthState;
    if (!authPending)
        record->SetReloadFlag(false);

    // The header message waits for the end with strategy 2 on an error page; the body is
    // read either way.
    const bool heldBack = ErrorStrategy() == 2 && status != 200 && !IsRedirectStatus(status);
    const int type = state->GetContentType();
    const bool clientPullRedirect =
        prefs && prefs->GetClientPull() && IsRedirectStatus(status) && info->location.has_value();
    if (!heldBack && type != kContentTypeUnknown && type != 25 && !info->multipart && !state->GetHeadersAnnounced() &&
        !authPending && !state->GetInline() && !clientPullRedirect) {
        // The second word is 1 when the record had not been visited before, so the visited mark is
        // set after the broadcast. headerLoaded keeps Finish from sending the message again.
        state->GetReceivers().BroadcastMessage(MSG_HEADER_LOADED, Par(record), record->VisitedTime() ? 0 : 1, 6, 0);
        record->SetVisitedTime(true);
        info->headerLoaded = true;
    }
    // Opens ReadData for the body, also when the header message itself was held back. A multipart
    // load skips this, as its data is read through the splitter.
    if (!info->multipart)
        state->SetHeadersAnnounced(true);
}

// True means that nothing speaks against the response, including when there was nothing to check.
// False means that the error has been posted and the request released, so the caller must return
// at once.
bool HttpLoadHandler::CheckAuthenticationInfo(const HttpHeaderList& headers)
{
    const HttpRequestTarget* target = m_request ? m_request->Target() : nullptr;
    if (!target)
        return true;
    // A Digest answer that the server (or proxy) signed must be signed by the one that was
    // asked; each is checked once.
    const auto check = [&](bool& pending, const char* name, ServerEntry* server, uint32_t id,
                           const DigestVerification& block, bool proxy) {
        // An absent header leaves the check pending, so a signature that arrives in the trailers
        // is still compared when HandleRequestDone calls this again.
        const char* value = pending ? headers.FindValue(name) : nullptr;
        if (!value)
            return true;
        pending = false;
        // The handler remembers only the id of the entry it used, because the entry may have been
        // removed in the meantime. If it is gone or is not a Digest entry, there is nothing to
        // compare with.
        AuthEntry* entry = server ? server->FindAuthEntryById(id) : nullptr;
        auto* digest = dynamic_cast<DigestAuthEntry*>(entry);
        if (!digest)
            return true;
        AuthRequest request;
        request.serverBlock = proxy ? nullptr : const_cast<DigestVerification*>(&block);
        request.proxyBlock = proxy ? const_cast<DigestVerification*>(&block) : nullptr;
        return digest->CheckAuthenticationInfo(request, value) != 0;
    };
    if (!check(m_checkServerInfo, "Authentication-Info", target->originServer, m_serverCredentials, m_serverCheck,
               false)) {
        HandleRequestError(0, 33047);
        return false;
    }
    if (!check(m_checkProxyInfo, "Proxy-Authentication-Info", target->connectServer, m_proxyCredentials, m_proxyCheck,
               true)) {
        HandleRequestError(0, 33048);
        return false;
    }
    return true;
}

// Ends the load from within the handling of its headers. The request and the registrations go
// first, so no late message can revive the load; then the receivers are told, and the handler is
// released last.
void HttpLoadHandler::FailWithStatus(int status)
{
    UrlRecord* record = GetRecord();
    UrlLoadState* state = record->GetLoadState();
    ReleaseRequest();
    if (MessageHandler* handler = GetMessageHandler()) {
        handler->RemoveCallbacks(this);
        handler->RemoveCallback(record, MSG_COMM_DATA_READY, GetId());
    }
    // An answer without content is a success: the load counts as complete, though it still ends
    // through the same messages as a failure.
    const int loadStatus = status == 204 || status == 205 ? URL_LOADED : URL_LOAD_FAILED;
    record->SetLoadStatus(loadStatus);
    const int message = UrlRegistry::StatusCodeMessage(status);
    // One word carries two values, the load status in the low 16 bits and the message number above
    // them; a receiver has to split them.
    state->GetReceivers().BroadcastMessage(MSG_URL_LOAD_STATUS, Par(record),
                                           static_cast<quintptr>(loadStatus) | (static_cast<quintptr>(message) << 16),
                                           4, 0);
    state->GetReceivers().BroadcastMessage(MSG_URL_LOADING_FAILED, Par(record), static_cast<quintptr>(message), 6, 0);
    // The load is over: the receivers are forgotten and the load state lets the handler go
    // (after this call, since it is still running).
    state->RemoveAllCallbacks();
    state->GetReceivers().Clear();
    // HandleHeaders can get here through SetProgressInformation, which sets no guard of its own,
    // so one is needed before the load state lets go of this object.
    DepthGuard guard(this);
    state->ReleaseHandler();
}

// The response is complete, which does not yet mean that the load is: a challenge goes to the
// authenticator, a 417 is sent again, and anything else goes to Finish.
void HttpLoadHandler::HandleRequestDone()
{
    UrlRecord* record = GetRecord();
    UrlLoadState* state = record->GetLoadState();
    HttpResponseInfo* response = m_request ? m_request->GetResponseInfo() : nullptr;
    if (!state || !response)
        return;
    const ServerEntry* server = record->GetServer();
    LoadHandler::SetProgressInformation(kProgressRequestCompleted, 0,
                                        Par(server && server->Name() ? server->Name() : ""));
    // Trailers may carry the signature too.
    if (response->trailersReceived && !CheckAuthenticationInfo(response->trailers))
        return;
    HttpInformation* info = state->GetHttpInfo();
    const int status = info->status;
    if ((status == 401 && info->serverAuthState) || (status == 407 && info->proxyAuthState)) {
        if (UrlRegistry* registry = UrlRegistry::Current()) {
            // State 2 means that the refused request already carried credentials, so the
            // authenticator should not simply offer the same ones again. The request is kept alive
            // meanwhile, because ApplyAuthentication sends that same object again.
            const bool retry = (status == 401 ? info->serverAuthState : info->proxyAuthState) == 2;
            m_queuedForAuthentication = true;
            registry->GetAuthenticator().QueueAuthentication(this, retry);
            return;
        }
    }
    if (status == 417) {
        // The server refused the Expect header, so the same request goes out once more without
        // waiting for a go-ahead. Its callbacks are still registered from the first send.
        m_request->expectContinue = false;
        m_request->ResetRequest();
        m_request->Load();
        return;
    }
    // 305 is a final response: nothing is sent through the proxy it names.
    Finish();
}

// Tells the receivers what is still untold and closes the load. The order matters: header message,
// rest of the body, end message, and the request is released last because the body is read from
// it.
void HttpLoadHandler::Finish()
{
    UrlRecord* record = GetRecord();
    UrlLoadState* state = record->GetLoadState();
    HttpInformation* info = state->GetHttpInfo();
    const int type = state->GetContentType();
    // Catches up on a header message that HandleHeaders held back, for instance for an error page
    // under strategy 2, an embedded item or a challenge's page whose prompt was cancelled.
    // Redirects and unknown types stay unannounced.
    if (!info->headerLoaded && type != kContentTypeUnknown && !IsRedirectStatus(info->status)) {
        state->SetHeadersAnnounced(true);
        state->GetReceivers().BroadcastMessage(MSG_HEADER_LOADED, Par(record), record->VisitedTime() ? 0 : 1, 6, 0);
        info->headerLoaded = true;
        record->SetVisitedTime(true);
    }
    if (m_splitter) {
        // The parts end the load: the last one is told once it has been read.
        if (FeedSplitter()) {
            m_splitter->SetEnded();
            size_t none = 0;
            // An empty read gives the splitter the chance to act on the end just set. No closing
            // message is posted for a multipart load.
            m_splitter->ReadData(nullptr, 0, &none);
        }
        ReleaseRequest();
        return;
    }
    // The rest of the body is read before the end is told.
    while (state->GetLoadHandler() == this && m_request && state->GetHeadersAnnounced()) {
        // The loop ends as soon as a turn adds no bytes; without that test a request with nothing
        // more to give would keep it running forever. The loop's condition is tested anew each
        // time because handling data can replace the handler or release the request.
        const uint64_t before = state->DataPresent();
        state->HandleDataLoaded();
        if (state->DataPresent() == before)
            break;
    }
    // This message carries the handler's id, so it is not touched when ReleaseRequest removes the
    // registrations for the request's id.
    Post(MSG_COMM_CLOSED, 0);
    ReleaseRequest();
}

// Gives up the request before telling anyone, so callers must not use the request, its response or
// its headers afterwards. The error goes out as a posted message with the handler's id.
void HttpLoadHandler::HandleRequestError(quintptr id, int code)
{
    (void)id;
    ReleaseRequest();
    const ServerEntry* server = GetRecord()->GetServer();
    LoadHandler::SetProgressInformation(kProgressRequestCompleted, 0,
                                        Par(server && server->Name() ? server->Name() : ""));
    Post(MSG_COMM_ERROR, static_cast<quintptr>(code));
}

void HttpLoadHandler::ReleaseRequest()
{
    HttpRequest* request = m_request;
    if (!request)
        return;
    // The pointer is cleared before the request is closed, so a call that comes back into this
    // handler during the shutdown finds no request and does nothing. Calling this twice is
    // therefore harmless.
    m_request = nullptr;
    if (MessageHandler* handler = GetMessageHandler()) {
        handler->RemoveCallbacksForId(this, request->GetId());
        handler->RemoveCallbacks(request);
    }
    request->ConnectionClosed();
    request->SetUpperLayer(nullptr);
    // A request that is still in use further up the call stack must not be deleted under it. It is
    // told to end instead, and this handler no longer refers to it.
    if (request->SafeToDelete()) {
        request->Stop();
        delete request;
    } else {
        request->EndComm();
    }
}

// The record belongs to the load's information block. The pointer is good until
// DeleteChallengeRecord, and a new 401 or 407 overwrites its contents. Null when no challenge has
// come.
const AuthChallengeRecord* HttpLoadHandler::GetChallengeRecord()
{
    UrlLoadState* state = GetRecord()->GetLoadState();
    HttpInformation* info = state ? state->FindHttpInfo() : nullptr;
    return info ? info->challenges.get() : nullptr;
}

void HttpLoadHandler::DeleteChallengeRecord()
{
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (HttpInformation* info = state ? state->FindHttpInfo() : nullptr)
        info->challenges.reset();
}

// Sends the waiting request again with the entry's credentials. Without an entry, a request or a
// load state only the queue mark is cleared and nothing is sent.
void HttpLoadHandler::ApplyAuthentication(AuthEntry* entry)
{
    m_queuedForAuthentication = false;
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (!entry || !m_request || !state)
        return;
    HttpInformation* info = state->GetHttpInfo();
    const HttpRequestTarget* target = m_request->Target();
    AuthRequest request;
    request.method = HttpMethodName(m_request->GetMethod());
    const std::string uri = target->requestPath.substr(target->requestUri);
    request.path = uri.c_str();
    request.host = target->originServer ? target->originServer->Name() : nullptr;
    request.port = target->originPort;
    const bool proxy = entry->GetKind() & AUTH_PROXY;
    DigestVerification& check = proxy ? m_proxyCheck : m_serverCheck;
    // Values noted for an earlier attempt must not be used to verify the reply to this one. Only
    // the side being answered is cleared; the other side's block still belongs to credentials
    // already in the request.
    check.Clear();
    request.serverBlock = &m_serverCheck;
    request.proxyBlock = &m_proxyCheck;
    const SecretText value = entry->GetAuthorization(request);
    (proxy ? m_checkProxyInfo : m_checkServerInfo) = check.filled;
    if (proxy) {
        m_request->SetProxyAuthorization(value.IsSet() ? value.CStr() : nullptr);
        m_proxyCredentials = entry->GetId();
        // With state 2 a further refusal of the same kind is reported to the authenticator as a
        // retry.
        info->proxyAuthState = 2;
    } else {
        m_request->SetAuthorization(value.IsSet() ? value.CStr() : nullptr);
        m_serverCredentials = entry->GetId();
        info->serverAuthState = 2;
    }
    // The retried response starts a new store; the challenge page is not kept.
    state->StartNewStore(true);
    state->SetHeadersAnnounced(false);
    info->headerLoaded = false;
    // The reset readies the same request object for a second send; the upper layer is set again
    // before Load so that the new headers reach this handler.
    m_request->ResetRequest();
    m_request->SetUpperLayer(this);
    // The request keeps the registrations of its first send. Registering them again would
    // hand every later message of the request to this handler once per answered prompt, and
    // the second delivery of the end of a refused answer finds its challenge already used.
    MessageHandler* handler = GetMessageHandler();
    if (!handler || !handler->HasCallback(this, MSG_COMM_CLOSED, m_request->GetId()))
        m_request->SetCallbacks(this, this);
    m_request->Load();
}

bool HttpLoadHandler::UsesCredentials(AuthEntry* entry)
{
    return UsesCredentials(static_cast<const AuthEntry*>(entry));
}

bool HttpLoadHandler::UsesProxyCredentials(AuthEntry* entry)
{
    return UsesProxyCredentials(static_cast<const AuthEntry*>(entry));
}

bool HttpLoadHandler::UsesCredentials(const AuthEntry* entry)
{
    // True also without an entry or a request. Otherwise the id of the last entry used for the
    // server decides; a login taken from the address sets no id here.
    return !entry || !m_request || m_serverCredentials == entry->GetId();
}

bool HttpLoadHandler::UsesProxyCredentials(const AuthEntry* entry)
{
    return !entry || !m_request || m_proxyCredentials == entry->GetId();
}

// Ends the wait for credentials without any. Code 0 is a cancelled prompt and shows the page that
// came with the challenge; other codes fail the load, 2 with 32902 and the rest with 32901.
// Without a load state even a cancelled prompt fails.
void HttpLoadHandler::AuthenticationFailed(int code)
{
    m_queuedForAuthentication = false;
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (code != 0 || !state) {
        HandleRequestError(0, code == 2 ? 32902 : 32901);
        return;
    }
    // Cancelled: the challenge's page is the result, or 33366 when none came.
    HttpInformation* info = state->GetHttpInfo();
    // With both states at 0 the 401 or 407 counts as a final response and no longer as a challenge
    // waiting for an answer.
    info->serverAuthState = 0;
    info->proxyAuthState = 0;
    // A body is there if some of it is already stored or the response announced a length. Finish
    // then sends the header message that was withheld during the prompt and reads the rest.
    if (state->DataPresent() ||
        (m_request && m_request->GetResponseInfo() && m_request->GetResponseInfo()->contentLength)) {
        Finish();
        return;
    }
    HandleRequestError(0, 33366);
}
