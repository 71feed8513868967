// url/loading/NameCompletionHandler.cpp
// Completes a host name without a dot by probing prefixed and suffixed names, directly or through a proxy.
#include "url/loading/NameCompletionHandler.h"

#include "comm/http/HttpHeader.h"
#include "comm/http/HttpHeaderList.h"
#include "comm/http/HttpRequest.h"
#include "comm/http/HttpResponseInfo.h"
#include "comm/sockets/SocketComm.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "url/auth/AuthEntry.h"
#include "url/auth/AuthRequest.h"
#include "url/auth/Authenticator.h"
#include "url/loading/LoadErrors.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/NameCandidate.h"
#include "url/names/UrlScheme.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <QByteArrayAlgorithms>

#include <cstring>
#include <string>

namespace {

// No candidate answered.
constexpr int kNoCandidateAnswers = 32872;

// Load registers the record for these three under the handler's own id. The count is passed there
// as a literal 3, so a message added here also needs that number changed.
constexpr uint16_t kRecordMessages[] = {MSG_COMM_CLOSED, MSG_COMM_ERROR, MSG_NAME_COMPLETED};
// StartRequest registers the handler for these under the request's id, with a literal count of 4
// that has to follow the length of this array.
constexpr uint16_t kRequestMessages[] = {MSG_COMM_DATA_READY, MSG_COMM_CLOSED, MSG_COMM_ERROR, MSG_HEADER_LOADED};

// Null and all-blank text both give an empty string. The npos test has to come before substr,
// which would throw for that start position. For " www " start is 1 and the last kept position is
// 3, so 3 - 1 + 1 = 3 characters are copied.
std::string Trimmed(const char* text)
{
    const std::string s = text ? text : "";
    const size_t start = s.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    return s.substr(start, s.find_last_not_of(" \t\r\n") - start + 1);
}

// Null when there is no current registry, so callers need a fallback of their own.
Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

}  // namespace

NameCompletionHandler::NameCompletionHandler(UrlRecord* record, MessageHandler* handler)
    : LoadHandler(record, handler),
      m_server(record ? record->GetServer() : nullptr)
{
}

// The authenticator is told to forget this load first if it still holds it in its queue, since it
// would otherwise keep a pointer to a destroyed object. The socket and the request are let go
// last, through the same functions that StopLoading uses.
NameCompletionHandler::~NameCompletionHandler()
{
    if (UrlRegistry* registry = UrlRegistry::Current(); registry && m_queuedForAuthentication)
        registry->GetAuthenticator().Forget(this);
    m_candidates.Clear();
    if (MessageHandler* handler = GetMessageHandler())
        handler->RemoveCallbacks(this);
    DropSocket();
    ReleaseRequest();
}

bool NameCompletionHandler::WantsCompletion(const UrlRecord* record, const Prefs* prefs)
{
    if (!record || !prefs || !prefs->GetEnableHostNameExpansion())
        return false;
    const int type = record->GetType();
    if (type != URL_HTTP && type != URL_HTTPS)
        return false;
    const ServerEntry* server = record->GetServer();
    const char* name = server ? server->Name() : nullptr;
    // A server entry that already has an address needs no completion, since the name as typed can
    // be reached.
    if (!name || !*name || server->GetAddress() != 0 || qstricmp(name, "localhost") == 0)
        return false;
    // Dotted names, IPv6 literals and names with a port need no completion.
    if (std::strpbrk(name, ".[]:"))
        return false;
    // False for a name of digits only: "2024" has a leading digit run of 4, equal to its length.
    // "web1" has a run of 0 against a length of 4 and is completed.
    return std::strspn(name, "0123456789") != std::strlen(name);
}

bool NameCompletionHandler::IsHttps() const
{
    return GetRecord()->GetType() == URL_HTTPS;
}

// The handler's id goes along as par1. Load registers the record under that id, and HandleCallback
// accepts it too, so the handler can also post to itself this way.
void NameCompletionHandler::Post(uint16_t msg, quintptr par2)
{
    PostMessage(GetMessageHandler(), msg, GetId(), par2);
}

// Builds the candidate list, registers the callbacks and starts the first probe. The registration
// comes before TryNextCandidate because that call may already post a result, for instance when the
// first candidate's address is known.
int NameCompletionHandler::Load()
{
    SetProgressInformation(kProgressCompletingName, 0, 0);
    const char* name = m_server ? m_server->Name() : nullptr;
    MessageHandler* handler = GetMessageHandler();
    if (!name || !*name || !handler) {
        Post(MSG_COMM_ERROR, kNoCandidateAnswers);
        return 0;
    }
    const Prefs* prefs = CurrentPrefs();
    // Without preferences the walk uses "www" and "com" and asks for the bare name first.
    const std::string prefixes = Trimmed(prefs ? prefs->GetHostNameExpansionPrefix() : "www");
    const std::string suffixes = Trimmed(prefs ? prefs->GetHostNameExpansionPostfix() : "com");
    const bool bareFirst = prefs ? prefs->GetCheckLocalHostName() != 0 : true;
    BuildNameCandidates(m_candidates, name, prefixes.c_str(), suffixes.c_str(), bareFirst);
    handler->SetCallbackList(GetRecord(), GetId(), kRecordMessages, 3);
    // A candidate whose address is known is answered with this handler's own id.
    handler->SetCallback(this, MSG_HOST_ADDRESS_KNOWN, GetId());
    return TryNextCandidate();
}

// Takes candidates off the list until one yields a server entry, then picks one of three ways to
// test it: a known address, a request through the proxy, or a lookup by the probe socket. The
// outcome arrives later in HandleCallback, which calls this again after a failure, so the list
// shrinks by at least one name per round.
int NameCompletionHandler::TryNextCandidate()
{
    UrlRegistry* registry = UrlRegistry::Current();
    m_current = nullptr;
    while (!m_current) {
        auto* candidate = static_cast<NameCandidate*>(m_candidates.First());
        if (!candidate || !registry) {
            Post(MSG_COMM_ERROR, kNoCandidateAnswers);
            return 0;
        }
        // The name is copied because the candidate is deleted before FindServer uses it.
        const std::string name = candidate->GetName();
        candidate->Unlink();
        delete candidate;
        m_current = registry->FindServer(name.c_str(), true);
    }
    if (m_current->GetAddress() != 0) {
        // Found is reached through the handler's own message instead of a direct call.
        // HandleCallback lets that id through only while m_request is null, so a finished request
        // has to be released before this function runs.
        Post(MSG_HOST_ADDRESS_KNOWN, 0);
        return 1;
    }
    UrlRecord* record = GetRecord();
    const bool https = IsHttps();
    // A record without a port gives 0, which becomes 443 for https and 80 for http.
    const uint16_t port = record->GetPort() ? record->GetPort() : (https ? 443 : 80);
    Prefs* prefs = CurrentPrefs();
    const char* proxy = prefs ? (https ? prefs->GetHTTPSProxy() : prefs->GetHTTPProxy()) : nullptr;
    if (proxy && *proxy && prefs->UseProxyForHost(m_current->Name(), port)) {
        uint16_t proxyPort = 0;
        ServerEntry* proxyServer = registry->FindServerHostPort(proxy, &proxyPort, true);
        UrlLoadState* state = record->GetLoadState();
        // If the proxy has no server entry or the record has no load state, control falls through
        // to the direct probe below.
        if (proxyServer && state) {
            state->GetHttpInfo();
            auto target = std::make_unique<HttpRequestTarget>();
            target->connectServer = proxyServer;
            target->connectPort = proxyPort ? proxyPort : 80;
            target->viaProxy = true;
            target->originServer = m_current;
            target->originPort = port;
            const std::string portText = record->GetPort() ? ":" + std::to_string(record->GetPort()) : std::string();
            target->requestPath = https ? std::string(m_current->Name()) + portText
                                        : "http://" + std::string(m_current->Name()) + portText + "/";
            target->requestUri = 0;
            const int method = https ? HTTP_METHOD_CONNECT : HTTP_METHOD_HEAD;
            // Copied now because target is null once it has been moved into the request, and the
            // credential lookup below still needs the port.
            const uint16_t connectPort = target->connectPort;
            m_request = new (std::nothrow) HttpRequest(GetMessageHandler(), method, std::move(target), false);
            if (!m_request) {
                Post(MSG_COMM_ERROR, kErrorOutOfMemory);
                return 0;
            }
            // Cleared for each new request, so that the id of credentials sent with an earlier
            // probe is not taken for this one's.
            m_proxyCredentials = 0;
            if (AuthEntry* stored =
                    proxyServer->FindAuthEntry(nullptr, connectPort, nullptr, record->GetType(), AUTH_PROXY)) {
                AuthRequest request;
                request.method = HttpMethodName(method);
                request.path = "/";
                request.host = m_current->Name();
                request.port = port;
                request.tunnel = https;
                const SecretText value = stored->GetAuthorization(request);
                if (value.IsSet()) {
                    m_request->SetProxyAuthorization(value.CStr());
                    // The id is kept only when a header was really set; UsesProxyCredentials
                    // compares against it.
                    m_proxyCredentials = stored->GetId();
                }
            }
            StartRequest();
            return 1;
        }
    }
    MessageHandler* handler = GetMessageHandler();
    // The socket is created for the first direct probe and reused by later ones, so its callback
    // is registered only once. ProbeHost gets the current candidate each time.
    if (!m_socket) {
        m_socket = new (std::nothrow) SocketComm(handler, m_current, 80, 0);
        if (!m_socket) {
            Post(MSG_COMM_ERROR, kErrorOutOfMemory);
            return 0;
        }
        m_socket->SetCallbacks(this, this);
        m_socket->SetUpperLayer(this);
        if (handler)
            handler->SetCallback(this, MSG_HOST_ADDRESS_KNOWN, m_socket->GetId());
    }
    m_socket->ProbeHost(m_current);
    return 1;
}

// Serves both the first attempt and the retry from ApplyAuthentication. Upper layer and callbacks
// are set before Load so that no answer can arrive without a receiver.
void NameCompletionHandler::StartRequest()
{
    m_request->SetUpperLayer(this);
    // Registered here for every method: the request registers nobody for a CONNECT.
    if (MessageHandler* handler = GetMessageHandler())
        handler->SetCallbackList(this, m_request->GetId(), kRequestMessages, 4);
    m_request->Load();
}

// While a request exists only messages with its id count, so late ones from a released request or
// from the socket are dropped. Without a request, the handler's own id and the socket's id are
// accepted.
void NameCompletionHandler::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    DepthGuard guard(this);
    if (m_request) {
        if (par1 != m_request->GetId())
            return;
        HandleProbeEnd(msg, par2);
        return;
    }
    if (par1 != GetId() && !(m_socket && par1 == m_socket->GetId()))
        return;
    if (msg == MSG_HOST_ADDRESS_KNOWN) {
        Found();
        return;
    }
    if (msg == MSG_COMM_ERROR || msg == MSG_COMM_CLOSED)
        TryNextCandidate();
}

// Decides from the end of a proxy probe whether the candidate exists. A 407 with a challenge
// pauses the walk for authentication; in the other cases the request is released and the walk
// either ends in Found or goes on.
void NameCompletionHandler::HandleProbeEnd(uint16_t msg, quintptr par2)
{
    if (msg == MSG_COMM_DATA_READY)
        return;  // a probe's body is never read
    const HttpResponseInfo* response = m_request->GetResponseInfo();
    const int status = response ? response->status : 0;
    UrlLoadState* state = GetRecord()->GetLoadState();
    HttpInformation* info = state ? state->GetHttpInfo() : nullptr;
    bool found = false;
    if (msg == MSG_COMM_CLOSED && status == 407 && info) {
        const char* name = "Proxy-Authenticate";
        // proxyAuthState is 0 before any challenge, 1 once one was received and 2 after
        // ApplyAuthentication has sent credentials. A 407 in state 2 therefore tells the
        // authenticator, through the second argument below, that an attempt was already made.
        if (info->proxyAuthState == 0 && response->headers.Find(name))
            info->proxyAuthState = 1;
        if (!info->challenges)
            info->challenges = std::make_unique<AuthChallengeRecord>();
        // A repeated 407 reuses the record, so the old challenges are removed before the new ones
        // are added.
        info->challenges->challenges.clear();
        const HttpRequestTarget* target = m_request->Target();
        info->challenges->connectionServer = target->connectServer;
        info->challenges->connectionPort = target->connectPort;
        info->challenges->urlServer = target->originServer;
        info->challenges->urlPort = target->originPort;
        // A proxy may offer several schemes in separate headers; each search continues after the
        // header found last.
        for (HttpHeader* h = response->headers.Find(name); h; h = response->headers.Find(name, h))
            info->challenges->challenges.emplace_back(name, h->Value() ? h->Value() : "");
        if (info->proxyAuthState != 0) {
            if (UrlRegistry* registry = UrlRegistry::Current()) {
                // The request stays for the retry with the credentials.
                m_queuedForAuthentication = true;
                registry->GetAuthenticator().QueueAuthentication(this, info->proxyAuthState == 2);
                return;
            }
        }
        // Reached when the 407 had no usable challenge or there is no registry. found stays false,
        // so the next candidate is tried.
        info->challenges.reset();
    } else if (msg == MSG_COMM_CLOSED || msg == MSG_COMM_ERROR) {
        const int code = msg == MSG_COMM_ERROR ? static_cast<int>(par2) : 0;
        // An answer such as 403 still shows that the host exists and ends the walk, while 404 or
        // 503 moves on to the next name.
        found = !(status == 400 || status == 404 || (status >= 500 && status <= 599) || code == kCommErrorBadAddress ||
                  code == 32898);
    } else if (msg == MSG_HEADER_LOADED && IsHttps()) {
        // The proxy answered the CONNECT with 200: the tunnel is closed unused.
        found = true;
    }
    if (info && status != 407)
        info->proxyAuthState = 0;
    // Must come before the two calls below: TryNextCandidate may store a new request in m_request,
    // and its message for a known address is dropped while an old one is set. The response belongs
    // to the probe, so nothing may read it from here on.
    ReleaseRequest();
    if (found)
        Found();
    else
        TryNextCandidate();
}

void NameCompletionHandler::Found()
{
    if (!m_current)
        return;
    // Comparing pointers is enough to recognise the bare name, as both come from server entries.
    // No redirect is needed then.
    if (m_current == m_server) {
        Post(MSG_NAME_COMPLETED, 0);
        return;
    }
    UrlRecord* record = GetRecord();
    UrlLoadState* state = record->GetLoadState();
    if (!state)
        return;
    HttpInformation* info = state->GetHttpInfo();
    // The result is presented as a redirect made up locally. Status and location have to be filled
    // in before MoveToNewUrl acts on the load state.
    info->status = 301;
    info->statusText = std::string("Internal Host Redirection");
    const char* path = record->GetPath();
    info->location = CompletedAddress(IsHttps(), m_current->Name(), record->GetPort(), path && *path ? path : "/");
    const UrlLoadState::MoveResult moved = state->MoveToNewUrl();
    if (moved == UrlLoadState::MoveResult::Refused)
        Post(MSG_COMM_ERROR, kRedirectNotLoadable);
    else
        Post(MSG_COMM_CLOSED, 0);
}

// For an https probe the opened tunnel is itself the answer. The message carries the request's id,
// so it passes HandleCallback and HandleProbeEnd counts it as found.
int NameCompletionHandler::Connected()
{
    if (m_request && IsHttps())
        PostMessage(GetMessageHandler(), MSG_HEADER_LOADED, m_request->GetId(), 0);
    return 1;
}

size_t NameCompletionHandler::ReadData(char* buffer, size_t size)
{
    (void)buffer;
    (void)size;
    return 0;
}

// Filters the progress of the probes, so that the record sees a name being looked up and not the
// traffic of a request it did not make.
void NameCompletionHandler::SetProgressInformation(int code, quintptr par1, quintptr par2)
{
    switch (code) {
    case kProgressRequestCompleted:
    case 21:
        return;
    case 24:
        // The proxy refused the tunnel of an https probe: its answer is complete with the
        // headers, nothing more comes through the request.
        if (m_request && m_request->GetMethod() == HTTP_METHOD_CONNECT && !m_request->tunnelEstablished)
            PostMessage(GetMessageHandler(), MSG_COMM_CLOSED, m_request->GetId(), 0);
        return;
    case kProgressSendingRequest:
    case kProgressReceiveBytes:
        // The candidate's name travels as a pointer inside the integer parameter, or as 0 when
        // there is no current candidate.
        LoadHandler::SetProgressInformation(kProgressLookup, 0,
                                            reinterpret_cast<quintptr>(m_current ? m_current->Name() : nullptr));
        return;
    default:
        LoadHandler::SetProgressInformation(code, par1, par2);
    }
}

void NameCompletionHandler::StopLoading(bool dequeue)
{
    (void)dequeue;
    ReleaseRequest();
    DropSocket();
}

// m_request is cleared first, so a call that comes back here during the teardown finds nothing to
// do. Callbacks go before the connection is closed, which keeps the closing from being reported as
// a probe result. A request that cannot be deleted yet is handed to EndComm instead.
void NameCompletionHandler::ReleaseRequest()
{
    HttpRequest* request = m_request;
    if (!request)
        return;
    m_request = nullptr;
    if (MessageHandler* handler = GetMessageHandler()) {
        handler->RemoveCallbacksForId(this, request->GetId());
        handler->RemoveCallbacks(request);
    }
    request->ConnectionClosed();
    request->SetUpperLayer(nullptr);
    if (request->SafeToDelete()) {
        request->Stop();
        delete request;
    } else {
        request->EndComm();
    }
}

// Follows the order of ReleaseRequest: clear the member, remove the callbacks, then stop. The
// socket is not deleted here but ended through EndComm.
void NameCompletionHandler::DropSocket()
{
    SocketComm* socket = m_socket;
    if (!socket)
        return;
    m_socket = nullptr;
    if (MessageHandler* handler = GetMessageHandler()) {
        handler->RemoveCallbacksForId(this, socket->GetId());
        handler->RemoveCallbacks(socket);
    }
    socket->Stop();
    socket->SetUpperLayer(nullptr);
    socket->EndComm();
}

// The record stays owned by the HTTP information; the pointer is valid only until the challenges
// are reset, as DeleteChallengeRecord does.
const AuthChallengeRecord* NameCompletionHandler::GetChallengeRecord()
{
    UrlLoadState* state = GetRecord()->GetLoadState();
    HttpInformation* info = state ? state->FindHttpInfo() : nullptr;
    return info ? info->challenges.get() : nullptr;
}

void NameCompletionHandler::DeleteChallengeRecord()
{
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (HttpInformation* info = state ? state->FindHttpInfo() : nullptr)
        info->challenges.reset();
}

// Continues the probe that HandleProbeEnd left waiting after a 407: the same request gets the new
// proxy credentials, is reset and is sent again for the same candidate.
void NameCompletionHandler::ApplyAuthentication(AuthEntry* entry)
{
    m_queuedForAuthentication = false;
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (!entry || !m_request || !state || !(entry->GetKind() & AUTH_PROXY))
        return;
    const HttpRequestTarget* target = m_request->Target();
    AuthRequest request;
    request.method = HttpMethodName(m_request->GetMethod());
    request.path = IsHttps() ? nullptr : "/";
    request.host = target->originServer ? target->originServer->Name() : nullptr;
    request.port = target->originPort;
    request.tunnel = IsHttps();
    const SecretText value = entry->GetAuthorization(request);
    m_request->SetProxyAuthorization(value.IsSet() ? value.CStr() : nullptr);
    m_proxyCredentials = entry->GetId();
    state->SetHeadersAnnounced(false);
    // Marks that credentials were sent, so that another 407 is queued as a repeated attempt.
    state->GetHttpInfo()->proxyAuthState = 2;
    m_request->ResetRequest();
    StartRequest();
}

bool NameCompletionHandler::UsesCredentials(AuthEntry* entry)
{
    (void)entry;
    return true;
}

bool NameCompletionHandler::UsesProxyCredentials(AuthEntry* entry)
{
    // The cast selects the const overload; without it this function would call itself endlessly.
    return UsesProxyCredentials(static_cast<const AuthEntry*>(entry));
}

bool NameCompletionHandler::UsesCredentials(const AuthEntry* entry)
{
    (void)entry;
    return true;
}

bool NameCompletionHandler::UsesProxyCredentials(const AuthEntry* entry)
{
    return !entry || !m_request || m_proxyCredentials == entry->GetId();
}

// Ends the whole walk, even when candidates are left. The request is released before the error is
// posted, and code 1 gives 32901, code 2 gives 32902 and other values give 33366.
void NameCompletionHandler::AuthenticationFailed(int code)
{
    m_queuedForAuthentication = false;
    // The user gave up on the proxy (or its challenge cannot be answered): the load fails
    // instead of asking again for every further candidate.
    UrlLoadState* state = GetRecord()->GetLoadState();
    if (HttpInformation* info = state ? state->FindHttpInfo() : nullptr)
        info->proxyAuthState = 0;
    ReleaseRequest();
    Post(MSG_COMM_ERROR, code == 1 ? 32901 : (code == 2 ? 32902 : 33366));
}
