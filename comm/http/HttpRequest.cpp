// comm/http/HttpRequest.cpp
// One HTTP request on its way: queued per server, written on a connection, its response read through it.
#include "comm/http/HttpRequest.h"

#include "comm/decoders/DecoderSource.h"
#include "comm/http/HttpConnection.h"
#include "comm/http/HttpResponseInfo.h"
#include "comm/http/HttpServerQueue.h"
#include "comm/decoders/TransferDecoderChain.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "core/text/TextUtilities.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRegistry.h"

#include <QByteArrayAlgorithms>

#include <cstring>
#include <ctime>

namespace {

// Holds the settings of one request, turns them into the bytes to send and reads the response body
// back. The constructors choose a queue, Load adds the request to it, and ComposeRequest builds
// the text from whatever the setters have stored by then. HandleCallback takes the messages of the
// connection and the tunnel and posts them on under this request's own id. ReadData draws on the
// tunnel, the transfer decoders or the connection itself. These paths share m_connection, which
// becomes null on close, error, failed decoding or Stop, so it has to be checked before use.
constexpr const char* kMethodNames[] = {"GET", "POST", "HEAD", "CONNECT", "PUT", "OPTIONS", "DELETE", "TRACE"};
constexpr const char* kDefaultAccept = "text/html, image/png, image/jpeg, image/gif, image/x-xbitmap, */*";
// The closing "*;q=0" refuses every coding that is not listed.
constexpr const char* kAcceptEncoding = "deflate, gzip, x-gzip, identity, *;q=0";
constexpr const char* kTransferCodings = "deflate, gzip, chunked, identity, trailers";
constexpr const char* kDefaultUserAgent = "Mozilla/4.0 (Linux; US) Tirel 4.0 [en]";
constexpr size_t kContinueThreshold = 10240;

const Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

void Field(std::string& text, const char* name, const std::string& value)
{
    // An empty value leaves the whole field out, which is why ComposeRequest can pass "" for
    // fields that don't apply.
    if (value.empty())
        return;
    text += name;
    text += ": ";
    text += value;
    text += "\r\n";
}

void Wipe(std::string& secret)
{
    // clear() alone would only reset the length and leave the characters in the buffer, so they
    // are overwritten first.
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

// The connection's bytes under the request's transfer decoders.
class ConnectionSource : public DecoderSource {
public:
    explicit ConnectionSource(HttpRequest* request) : m_request(request) {}
    size_t ReadSource(char* out, size_t size, bool& finished) override
    {
        HttpConnection* connection = m_request->Connection();
        if (!connection) {
            finished = true;
            return 0;
        }
        const size_t got = connection->ReadBody(m_request, out, size);
        // The connection is looked up again after the read: if the request has lost it, the old
        // pointer is not used and the source counts as finished.
        finished = !m_request->Connection() || connection->BodyFinished(m_request);
        return got;
    }

private:
    HttpRequest* m_request;
};

}  // namespace

const char* HttpMethodName(int method)
{
    // The method number indexes kMethodNames, so the order of that array must follow the method
    // constants, and the 8 must follow its length.
    return method >= 0 && method < 8 ? kMethodNames[method] : nullptr;
}

// m_target is read from the argument before the move empties it. Members are initialized in the
// order of their declaration, so m_target has to stay declared ahead of m_ownTarget.
HttpRequest::HttpRequest(MessageHandler* handler, int method, std::unique_ptr<HttpRequestTarget> target, bool secure)
    : ProtocolLayer(handler, nullptr, nullptr),
      m_link(this),
      m_method(method),
      m_secure(secure),
      m_target(target.get()),
      m_ownTarget(std::move(target))
{
    SetResponseInfo(nullptr);
    FindQueue();
}

// Makes a CONNECT request on a target that it only borrows; the target must outlive the request.
HttpRequest::HttpRequest(MessageHandler* handler, HttpRequestTarget* sharedTarget, bool secure)
    : ProtocolLayer(handler, nullptr, nullptr),
      m_link(this),
      m_method(HTTP_METHOD_CONNECT),
      m_secure(secure),
      m_target(sharedTarget)
{
    SetResponseInfo(nullptr);
    FindQueue();
}

HttpRequest::~HttpRequest()
{
    // The connection and the message handler must let go of this object before its members are
    // destroyed.
    if (m_connection)
        m_connection->RemoveRequest(this);
    if (MessageHandler* handler = HandlerOrGlobal())
        handler->RemoveCallbacks(this);
    m_link.Unlink();
    Wipe(m_authorization);
    Wipe(m_proxyAuthorization);
    if (tunnel) {
        // Passing null gives the tunnel an info of its own, so it holds no pointer to one that
        // ends with this request.
        tunnel->SetResponseInfo(nullptr);
        tunnel->Stop();
        tunnel->EndComm();
        tunnel = nullptr;
    }
}

void HttpRequest::FindQueue()
{
    if (!m_target)
        return;
    // A secure request through a proxy belongs to the origin's queue (its tunnel goes
    // through the proxy); any other to the queue of the server it connects to.
    const bool tunnelled = m_secure && ThroughProxy() && m_method != HTTP_METHOD_CONNECT;
    // A secure GET for origin port 443 through a proxy on port 8080 joins the origin's queue for
    // 443, while the CONNECT that opens its tunnel joins the proxy's queue for 8080.
    ServerEntry* server = tunnelled ? m_target->originServer : m_target->connectServer;
    const uint16_t port = tunnelled ? m_target->originPort : m_target->connectPort;
    m_queue = HttpServerQueue::FindOrCreate(server, port, m_secure, true);
}

bool HttpRequest::IsIdempotent() const
{
    // Stricter than the HTTP term: PUT and DELETE count as not repeatable too.
    return m_method != HTTP_METHOD_POST && m_method != HTTP_METHOD_PUT && m_method != HTTP_METHOD_DELETE;
}

bool HttpRequest::HasQuery() const
{
    return m_target && m_target->requestPath.find('?') != std::string::npos;
}

void HttpRequest::SetAuthorization(const char* value)
{
    Wipe(m_authorization);
    m_authorization = value ? value : "";
}

void HttpRequest::SetProxyAuthorization(const char* value)
{
    Wipe(m_proxyAuthorization);
    m_proxyAuthorization = value ? value : "";
    // A request with a tunnel doesn't write this field itself; the tunnel's CONNECT carries it to
    // the proxy.
    if (tunnel)
        tunnel->SetProxyAuthorization(value);
}

void HttpRequest::SetCookie(const char* value, int version)
{
    m_hasCookie = value && *value;
    m_cookieVersion = version;
    if (!m_hasCookie)
        m_cookie.clear();
    else if (version >= 1)
        m_cookie = "$Version=" + std::to_string(version) + "; " + value;
    else
        m_cookie = value;
}

void HttpRequest::SetReferrer(const char* value)
{
    m_referrer = value ? value : "";
    if (m_referrer.size() > 7 && qstrnicmp(m_referrer.c_str(), "http://", 7) == 0 &&
        m_referrer.find('/', 7) == std::string::npos)
        m_referrer += '/';
}

// With `split`, the data may begin with header lines of its own, ended by a blank line. They are
// kept only if they declare a length that the data can fill; otherwise they are cut off and
// ComposeRequest writes the type and length. Without a blank line the data stays whole.
void HttpRequest::SetPostData(const char* data, size_t length, bool split)
{
    m_postData.assign(data ? data : "", data ? length : 0);
    ownHeaderPart = false;
    if (!split)
        return;
    size_t blank = m_postData.find("\n\n");
    size_t after = blank == std::string::npos ? 0 : blank + 2;
    const size_t other = m_postData.find("\n\r\n");
    // Both forms of the blank line are searched for, and the one that comes first ends the header
    // part. "\n\r\n" also matches inside "\r\n\r\n".
    if (other != std::string::npos && (blank == std::string::npos || other < blank)) {
        blank = other;
        after = other + 3;
    }
    if (blank == std::string::npos)
        return;
    const std::string head = m_postData.substr(0, blank + 1);
    size_t at = std::string::npos;
    for (size_t i = 0; i + 16 <= head.size(); ++i)
        if (qstrnicmp(head.c_str() + i, "\nContent-Length:", 16) == 0) {
            at = i + 16;
            break;
        }
    if (at != std::string::npos) {
        const uint64_t declared = std::strtoull(head.c_str() + at, nullptr, 10);
        // For "X: 1\nContent-Length: 3\n\nabcdef" the body starts at 24 and has 6 bytes, so the
        // data is cut to 27 and ends in "abc". The declared length is compared with what is left,
        // not added to `after`, so a huge number can't overflow.
        if (declared <= m_postData.size() - after) {
            m_postData.resize(after + declared);
            ownHeaderPart = true;
            closeAfter = true;
            return;
        }
    }
    m_postData.erase(0, after);
}

void HttpRequest::SetContentType(const char* value)
{
    m_contentType = value ? value : "";
}

void HttpRequest::SetIfModifiedSince(const char* value)
{
    m_ifModifiedSince = value ? value : "";
}

void HttpRequest::SetIfNoneMatch(const char* value)
{
    m_ifNoneMatch = value ? value : "";
}

void HttpRequest::SetIfRange(const char* value)
{
    m_ifRange = value ? value : "";
}

void HttpRequest::SetRangeStart(uint64_t start)
{
    m_rangeStart = start;
    m_rangeStartSet = true;
}

void HttpRequest::SetRangeEnd(uint64_t end)
{
    m_rangeEnd = end;
    m_rangeEndSet = true;
}

void HttpRequest::ClearRange()
{
    m_rangeStartSet = m_rangeEndSet = false;
}

void HttpRequest::SetResumePosition(uint64_t position)
{
    m_resumePosition = position;
    // Position 0 turns resuming off. Any other position has to be validated anew, and the total
    // length known so far is forgotten.
    m_resume = position != 0;
    if (m_resume) {
        resumeValidated = false;
        m_totalLength = 0;
    }
}

std::string HttpRequest::UserAgent() const
{
    char buffer[129];
    const int length = MakeUserAgent(buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string(kDefaultUserAgent);
}

// Resuming wins over a range that was set. For position 500 it gives "bytes=0-499" until
// validated, then "bytes=500-1199" if the total is 1200, or "bytes=500-" if the total is unknown.
// Ends are inclusive, hence the minus one. An end without a start, "bytes=-200", asks for the last
// 200 bytes.
std::string HttpRequest::RangeValue() const
{
    if (m_resume && m_resumePosition) {
        if (!resumeValidated)
            return "bytes=0-" + std::to_string(m_resumePosition - 1);
        if (m_totalLength)
            return "bytes=" + std::to_string(m_resumePosition) + "-" + std::to_string(m_totalLength - 1);
        return "bytes=" + std::to_string(m_resumePosition) + "-";
    }
    if (m_rangeStartSet)
        return "bytes=" + std::to_string(m_rangeStart) + "-" + (m_rangeEndSet ? std::to_string(m_rangeEnd) : "");
    if (m_rangeEndSet)
        return "bytes=-" + std::to_string(m_rangeEnd);
    return {};
}

std::string HttpRequest::HostValue() const
{
    if (!m_target || !m_target->originServer)
        return {};
    std::string host = m_target->originServer->Name();
    // The port is left out only when it is the scheme's default, so a secure request on port 80
    // still names it.
    if (m_target->originPort != (m_secure ? 443 : 80))
        host += ":" + std::to_string(m_target->originPort);
    return host;
}

// Returns a new char[] of `length` bytes without a closing zero; the caller takes it over. It also
// sets `sent` and expectContinue, which tell whether the body is still owed.
char* HttpRequest::ComposeRequest(size_t* length)
{
    m_requestTime = std::time(nullptr);
    if (m_info)
        m_info->requestTime = m_requestTime;
    expectContinue = false;
    const Prefs* prefs = CurrentPrefs();
    const bool proxy = ThroughProxy();
    const bool serverPersistent = m_queue && m_queue->IsPersistent();
    const bool versionKnown = m_queue && m_queue->IsVersionKnown();
    const bool knownHttp11 = versionKnown && serverPersistent;
    // A proxy not known to speak HTTP/1.1 gets HTTP/1.0 and the connection closes after it.
    const bool http10 = proxy && !knownHttp11;
    if (http10 && m_connection)
        m_connection->MarkClosing();
    const char* version = http10 ? "HTTP/1.0" : "HTTP/1.1";

    std::string text;
    // Leaves early so that the proxy sees only what it needs to open the tunnel; cookies,
    // authorization and referrer of the origin stay out of it. No body follows, so the request is
    // fully sent.
    if (m_method == HTTP_METHOD_CONNECT) {
        const char* host = m_target && m_target->originServer ? m_target->originServer->Name() : "";
        text = std::string("CONNECT ") + host + ":" + std::to_string(m_target ? m_target->originPort : 0) + " " +
            version + "\r\n";
        Field(text, "User-Agent", UserAgent());
        Field(text, "Proxy-Authorization", m_proxyAuthorization);
        Field(text, "Host", host);
        Field(text, "Connection", "close");
        text += "\r\n";
        sent = true;
        continuePermission = false;
        *length = text.size();
        char* out = new char[text.size()];
        std::memcpy(out, text.data(), text.size());
        return out;
    }

    bool appendBody = false;
    bool endsWithBlankLine = true;
    std::string contentLength;
    std::string contentType;
    if (m_method == HTTP_METHOD_POST) {
        if (ownHeaderPart) {
            // The posted data brings the rest of the header fields and the blank line, so none may
            // be written before it.
            endsWithBlankLine = false;
        } else {
            contentLength = std::to_string(m_postData.size());
            contentType =
                m_contentType.find('/') != std::string::npos ? m_contentType : "application/x-www-form-urlencoded";
        }
        const bool answersContinue = !m_queue || m_queue->AnswersContinue();
        // A body of 10240 bytes or more is held back behind "Expect: 100-continue" unless the
        // queue is not persistent or doesn't answer it, or the request goes out as HTTP/1.0, which
        // has no such step. A body of 5000 bytes goes out right after the header.
        if (m_postData.size() >= kContinueThreshold && (!m_queue || serverPersistent) && answersContinue && !http10)
            expectContinue = true;
        else
            appendBody = true;
    }
    continuePermission = false;

    const std::string path = m_target && !m_target->requestPath.empty() ? m_target->requestPath : "/";
    text = std::string(HttpMethodName(m_method)) + " " + path + " " + version + "\r\n";

    std::string connection;
    std::string te;
    const bool closes = closeAfter;
    // TE applies to one hop only, so HTTP/1.1 wants it named in Connection as well; both are sent
    // together. A server of unknown version gets Connection without TE, and a proxy not known to
    // speak HTTP/1.1 gets neither.
    if (!proxy) {
        if (versionKnown) {
            connection = closes ? "close, TE" : "Keep-Alive, TE";
            te = kTransferCodings;
        } else {
            connection = closes ? "close" : "Keep-Alive";
        }
    } else if (knownHttp11) {
        connection = closes ? "close, TE" : "Keep-Alive, TE";
        te = kTransferCodings;
    }

    const char* accept = prefs ? prefs->GetHTTPAccept() : nullptr;
    Field(text, "User-Agent", UserAgent());
    // Written without Field, because HTTP/1.1 requires Host even when its value is empty.
    text += "Host: " + HostValue() + "\r\n";
    Field(text, "Accept", accept && *accept ? accept : kDefaultAccept);
    if (prefs) {
        Field(text, "Accept-Language", prefs->GetHTTPAcceptLanguage() ? prefs->GetHTTPAcceptLanguage() : "");
        Field(text, "Accept-Charset", prefs->GetHTTPAcceptCharset() ? prefs->GetHTTPAcceptCharset() : "");
    }
    Field(text, "Accept-Encoding", kAcceptEncoding);
    Field(text, "Expect", expectContinue ? "100-continue" : "");
    Field(text, "Authorization", m_authorization);
    // On a secure or tunnelled request this would reach the origin server instead of the proxy.
    if (!tunnel && !m_secure)
        Field(text, "Proxy-Authorization", m_proxyAuthorization);
    if (!prefs || prefs->GetEnableReferrer())
        Field(text, "Referer", m_referrer);
    Field(text, "If-Modified-Since", m_ifModifiedSince);
    Field(text, "If-None-Match", m_ifNoneMatch);
    Field(text, "If-Range", m_ifRange);
    Field(text, "Cookie", m_cookie);
    // Cookie2 tells the server that version 1 cookies are understood although a version 0 cookie
    // was sent.
    Field(text, "Cookie2", m_hasCookie && m_cookieVersion == 0 ? "$Version=\"1\"" : "");
    Field(text, "Pragma", m_reload && !knownHttp11 ? "no-cache" : "");
    Field(text, "Cache-Control", m_reload ? "no-cache" : "");
    Field(text, "Connection", connection);
    Field(text, "TE", te);
    Field(text, "Range", RangeValue());
    Field(text, "Content-type", contentType);
    Field(text, "Content-length", contentLength);
    if (endsWithBlankLine)
        text += "\r\n";
    if (appendBody)
        text += m_postData;
    // When the body is held back, the request counts as not sent yet.
    sent = appendBody || !expectContinue;

    *length = text.size();
    char* out = new char[text.size()];
    std::memcpy(out, text.data(), text.size());
    return out;
}

void HttpRequest::ResetRequest()
{
    // Only the progress flags and the response info are cleared; the settings stay, so the same
    // request can be composed again.
    held = beingSent = sent = headersReceived = false;
    dataPending = tunnelEstablished = false;
    if (m_info)
        m_info->Reset();
}

// Null switches to a fresh info owned by the request, so m_info is set from construction on. An
// info passed in stays the caller's and must last until it is replaced.
void HttpRequest::SetResponseInfo(HttpResponseInfo* info)
{
    if (info) {
        m_ownInfo.reset();
        m_info = info;
        return;
    }
    m_ownInfo = std::make_unique<HttpResponseInfo>();
    m_info = m_ownInfo.get();
}

TransferDecoderChain& HttpRequest::TransferDecoders()
{
    if (!m_decoders)
        m_decoders = std::make_unique<TransferDecoderChain>();
    return *m_decoders;
}

bool HttpRequest::HasTransferDecoders() const
{
    return m_decoders && !m_decoders->IsEmpty();
}

void HttpRequest::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    switch (msg) {
    case MSG_COMM_DATA_READY:
        // A late message from an earlier connection must not be acknowledged on the current one,
        // hence the id check.
        if (m_connection && par1 == m_connection->GetId())
            m_connection->DataReadyTaken();
        ProcessReceivedData();
        break;
    case MSG_COMM_CLOSED:
        m_connection = nullptr;
        if (tunnel) {
            tunnel->SetResponseInfo(nullptr);
            tunnel = nullptr;
        }
        // Decoders that have not finished may still hold output, so the reader is told to read on
        // instead of being told of the close. With m_connection null, ConnectionSource reports the
        // end of input to them.
        PostMessage(HandlerOrGlobal(),
                    HasTransferDecoders() && !m_decoders->Finished() ? MSG_COMM_DATA_READY : MSG_COMM_CLOSED, GetId(),
                    0);
        break;
    case MSG_HTTP_TUNNEL_DONE:
        // The tunnel is ready, so the callback for its id is dropped and the request itself is
        // queued.
        if (MessageHandler* global = MessageHandler::Global())
            global->RemoveCallback(this, MSG_HTTP_TUNNEL_DONE, par1);
        Load();
        break;
    case MSG_COMM_ERROR:
        // The request leaves the connection before the pointer is dropped; the error code in par2
        // is passed on.
        if (m_connection)
            m_connection->RemoveRequest(this);
        m_connection = nullptr;
        tunnel = nullptr;
        PostMessage(HandlerOrGlobal(), MSG_COMM_ERROR, GetId(), par2);
        break;
    default:
        break;
    }
}

void HttpRequest::SetCallbacks(MessageTarget* object, MessageTarget* target)
{
    MessageHandler* handler = HandlerOrGlobal();
    if (!handler)
        return;
    static constexpr uint16_t kMessages[] = {MSG_COMM_DATA_READY, MSG_COMM_CLOSED, MSG_COMM_ERROR};
    // The same object given twice is registered once. A CONNECT request never registers `object`,
    // only a different `target`.
    if (target && target != object)
        handler->SetCallbackList(target, GetId(), kMessages, 3);
    if (object && m_method != HTTP_METHOD_CONNECT)
        handler->SetCallbackList(object, GetId(), kMessages, 3);
}

int HttpRequest::Load()
{
    return m_queue ? m_queue->AddRequest(this) : 0;
}

int HttpRequest::Connected()
{
    return CommLayer::Connected();
}

// Takes over `buffer`, which must come from new char[]; without a connection it is freed here.
void HttpRequest::SendData(char* buffer, size_t length)
{
    if (m_connection)
        m_connection->SendData(buffer, length);
    else
        delete[] buffer;
}

void HttpRequest::RequestMoreData()
{
    if (m_method == HTTP_METHOD_CONNECT)
        CommLayer::RequestMoreData();
}

size_t HttpRequest::ReadData(char* buffer, size_t size)
{
    // While tunnel data is pending it comes first, ahead of the decoders and the connection.
    if (dataPending && tunnel)
        return tunnel->ReadData(buffer, size);
    if (HasTransferDecoders()) {
        ConnectionSource source(this);
        const size_t got = m_decoders->Read(buffer, size, source);
        if (m_decoders->Failed()) {
            // Reported once: the request is off its connection and reads nothing more.
            m_decoders->Clear();
            if (m_connection)
                m_connection->RemoveRequest(this);
            m_connection = nullptr;
            PostMessage(HandlerOrGlobal(), MSG_COMM_ERROR, GetId(), kCommErrorBadCoding);
            return 0;
        }
        return got;
    }
    if (!m_connection)
        return 0;
    return m_connection->ReadBody(this, buffer, size);
}

void HttpRequest::SetProgressInformation(int code, quintptr par1, quintptr par2)
{
    // The message goes to the global handler, the same one from which HandleCallback removes the
    // callback when it receives it.
    if (code == 21 && m_method == HTTP_METHOD_OPTIONS)
        PostMessage(MessageHandler::Global(), MSG_HTTP_TUNNEL_DONE, GetId(), 0);
    CommLayer::SetProgressInformation(code, par1, par2);
}

void HttpRequest::ConnectionClosed()
{
    // Only the place in the queue is given up; m_connection stays set until Stop or a message
    // clears it.
    m_link.Unlink();
}

void HttpRequest::Stop()
{
    if (m_connection)
        m_connection->RemoveRequest(this);
    m_connection = nullptr;
    m_link.Unlink();
}

bool HttpRequest::Closed()
{
    return m_connection == nullptr;
}
