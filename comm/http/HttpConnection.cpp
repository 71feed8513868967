// comm/http/HttpConnection.cpp
// One persistent HTTP/1.1 connection: writes its requests' texts, reads and splits their responses.
#include "comm/http/HttpConnection.h"

#include "comm/http/HttpRequest.h"
#include "comm/http/HttpServerQueue.h"
#include "comm/decoders/TransferDecoderChain.h"
#include "core/messages/DelayedMessage.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/text/ParameterList.h"
#include "core/prefs/Prefs.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRegistry.h"

#include <QByteArrayAlgorithms>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Carries the requests of a server queue over one connection, several at a time where the server
// allows it. m_links holds them in sending order; m_current is the one whose response is being
// read, m_sending the one whose text is not finished. WriteRequests sends until it meets a held or
// unfinished request. ProcessReceivedData gathers and parses a header block, then lets the current
// request pull its body, and ResponseComplete moves on to the next. When the connection fails or
// closes, the remaining requests go back to the queue or end with an error.
std::vector<char> g_receiveBuffer;

// How long a request with an expected "100" waits before its body is sent regardless.
constexpr int kContinueWaitMs = 1500;
// 2147483648 bytes. DecodeChunk compares after each digit, so the 64-bit value cannot wrap before
// the limit is noticed.
constexpr uint64_t kMaxChunkSize = uint64_t(1) << 31;

const Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The length of the line break at p (CR LF and LF CR count as one); 0 when the bytes do
// not show it yet (a lone CR or LF at the end, whose partner may follow).
size_t BreakLength(const char* p, size_t available)
{
    if (available == 0 || !IsBreak(p[0]))
        return 0;
    if (available < 2)
        return 0;
    if ((p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r'))
        return 2;
    // Two equal characters, such as LF LF, are two breaks: only the first is counted, and the
    // second remains as an empty line.
    return 1;
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307;
}

// EndCurrent sends the errors of proxied requests through here. Four codes have a counterpart,
// such as 32897 for 32869; others stay as they are.
int ProxyErrorCode(int code)
{
    switch (code) {
    case 32869:
        return 32897;
    case 32871:
        return 32898;
    case 32872:
        return 32899;
    case 32873:
        return 32900;
    default:
        return code;
    }
}

}  // namespace

// One request on the connection, in the order they were added; null once it was removed.
class HttpConnection::RequestLink : public ListElement {
public:
    explicit RequestLink(HttpRequest* request) : request(request) {}
    RequestLink* Next() const { return static_cast<RequestLink*>(NextElement()); }
    HttpRequest* request;
};

// The buffer is shared by the program's HTTP connections, so its content holds only until the next
// read. Callers copy it out at once: ReadHeaders into a string, ReadChunked into m_pending.
char* HttpConnection::ReceiveBuffer(size_t* size)
{
    const Prefs* prefs = CurrentPrefs();
    int kb = prefs ? prefs->GetNetworkBufferSize() : 6;
    if (kb <= 0)
        kb = 6;
    // A setting of 0 gives 6 KB, or 6144 bytes, and 20000 is cut to 9999 KB.
    if (kb > 9999)
        kb = 9999;
    const size_t wanted = static_cast<size_t>(kb) * 1024;
    // Reallocates only when the setting changed; pointers handed out earlier are invalid after
    // that.
    if (g_receiveBuffer.size() != wanted + 1)
        g_receiveBuffer.assign(wanted + 1, '\0');
    *size = wanted;
    return g_receiveBuffer.data();
}

void FreeHttpReceiveBuffer()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<char>().swap(g_receiveBuffer);
}

HttpConnection::HttpConnection(MessageHandler* handler, CommLayer* sink, HttpServerQueue* queue)
    : ProtocolLayer(handler, nullptr, sink),
      m_queue(queue),
      m_info(&m_ownInfo)
{
    size_t size;
    ReceiveBuffer(&size);
}

HttpConnection::~HttpConnection()
{
    if (MessageHandler* handler = HandlerOrGlobal())
        RemoveDelayedMessages(handler, MSG_HTTP_REQUEST_TIMER, 0, 0);
    // Requests still linked lose their connection; nothing points back here afterwards.
    while (ListElement* e = m_links.First()) {
        auto* link = static_cast<RequestLink*>(e);
        // A request that belongs to another connection by now must keep that one.
        if (link->request && link->request->Connection() == this)
            link->request->SetConnection(nullptr);
        delete link;
    }
    if (m_current)
        m_current->SetUpperLayer(nullptr);
    SetUpperLayer(nullptr);
}

// Looking for null would find a link whose request was removed, so callers pass a real request.
HttpConnection::RequestLink* HttpConnection::FindLink(HttpRequest* request) const
{
    for (ListElement* e = m_links.First(); e; e = e->NextElement())
        if (static_cast<RequestLink*>(e)->request == request)
            return static_cast<RequestLink*>(e);
    return nullptr;
}

HttpConnection::RequestLink* HttpConnection::NextLinkAfterCurrent() const
{
    RequestLink* link = m_current ? FindLink(m_current) : nullptr;
    // Without a current request, as after EndCurrent, the first link is the next one.
    return link ? link->Next() : static_cast<RequestLink*>(m_links.First());
}

void HttpConnection::ReportUp(int code, quintptr par1, quintptr par2)
{
    if (m_current) {
        DepthGuard guard(this);
        m_current->SetProgressInformation(code, par1, par2);
    }
}

void HttpConnection::SetCallbacks(MessageTarget* object, MessageTarget* target)
{
    static constexpr uint16_t kMessages[] = {MSG_COMM_CLOSED, MSG_COMM_ERROR};
    if (MessageHandler* handler = HandlerOrGlobal()) {
        if (object)
            handler->SetCallbackList(object, GetId(), kMessages, 2);
        // A target equal to the object is already registered by the call above.
        if (target && target != object)
            handler->SetCallbackList(target, GetId(), kMessages, 2);
    }
    // The sink reports its end to this connection, not to the object. HandleCallback then settles
    // the requests and reports on with this connection's own id.
    if (GetSink())
        GetSink()->SetCallbacks(object, this);
}

void HttpConnection::SetServerProperties()
{
    if (!m_queue)
        return;
    // Takes over what earlier connections learned about the server. HTTP/1.0 is assumed only when
    // the version is known; ParseResponseHeader and CheckServerQuirks write new findings back to
    // the queue.
    m_http10 = m_queue->IsVersionKnown() && !m_queue->IsPersistent();
    m_versionKnown = m_queue->IsVersionKnown();
    m_keepAlive = m_queue->SupportsKeepAlive();
    m_continueAllowed = m_queue->AnswersContinue();
    m_notIIS = m_queue->IsNotIIS();
    m_serverAnnounced = m_queue->IsServerAnnounced();
}

int HttpConnection::Connected()
{
    if (m_current && m_current->tunnel) {
        m_current->tunnel->SetResponseInfo(nullptr);
        m_current->tunnel = nullptr;
    }
    m_connected = true;
    // The request may have been removed while the connection was being opened; nobody is left to
    // use it.
    if (!m_current) {
        Stop();
        return 0;
    }
    // The layers above a tunnel hear of the connection only when the proxy has answered 200, in
    // HeaderBlockDone.
    if (m_current->GetMethod() == HTTP_METHOD_CONNECT)
        return 1;
    return CommLayer::Connected();
}

bool HttpConnection::SafeToDelete()
{
    // A link left in the list blocks deletion, which is why the removing methods delete links
    // instead of just clearing their request.
    return m_links.Empty() && ProtocolLayer::SafeToDelete();
}

bool HttpConnection::CanTakeRequest()
{
    if (m_closing || !GetSink() || GetSink()->Closed() || (m_http10 && !m_keepAlive))
        return false;
    // The limit comes from the server's Keep-Alive field, and 0 means none was given. With max=5
    // the connection is full after five requests.
    if (m_keepAliveMax > 0 && m_requestsTaken >= m_keepAliveMax)
        return false;
    for (ListElement* e = m_links.First(); e; e = e->NextElement())
        if (!static_cast<RequestLink*>(e)->request)
            return false;
    return true;
}

bool HttpConnection::IsIdle()
{
    auto* first = static_cast<RequestLink*>(m_links.First());
    // No request in front is not enough: a connection that is closing is not idle either, as it
    // cannot be used again.
    return (!first || !first->request) && CanTakeRequest();
}

// --- Writing -------------------------------------------------------------------------------

void HttpConnection::RequestMoreData()
{
    // AddRequest writes nothing until this flag is set, so the first request waits until the layer
    // below asks for data.
    if (!m_started) {
        m_started = true;
        if (GetSink())
            GetSink()->SetFlag(1);
    }
    if (!m_sending) {
        WriteRequests();
        return;
    }
    HttpRequest* request = m_sending;
    // The header part went out earlier with the Expect field. The body follows once a 100 response
    // or the timer has given permission.
    if (request->expectContinue && request->continuePermission && !request->sent) {
        request->sent = true;
        m_sending = nullptr;
        const std::string& body = request->GetPostData();
        // The body is copied by length, so null bytes in it survive, and CR LF is added: 10 bytes
        // of body make 12 to send.
        char* text = new char[body.size() + 2];
        std::memcpy(text, body.data(), body.size());
        std::memcpy(text + body.size(), "\r\n", 2);
        ProtocolLayer::SendData(text, body.size() + 2);
    }
}

void HttpConnection::WriteRequests()
{
    for (RequestLink* link = static_cast<RequestLink*>(m_links.First()); link; link = link->Next()) {
        HttpRequest* request = link->request;
        if (!request)
            break;
        // Sent requests are stepped over to reach the first unsent one, except that a held one
        // stops the walk.
        if (request->sent) {
            if (request->held)
                break;
            continue;
        }
        // Requests must go out in list order, because responses are matched to them by order
        // alone. A request that cannot go yet therefore stops those behind it too.
        if (request->held || request->beingSent)
            break;
        if (!GetSink() || GetSink()->Closed())
            break;
        GetSink()->SetConnectedProgressCode(kProgressCodeDefault);
        request->ResetRequest();
        // Fetched again after the reset, so that m_info points to the info the request holds now.
        if (request == m_current)
            m_info = request->GetResponseInfo();
        request->beingSent = true;
        m_sending = request;
        size_t length = 0;
        char* text = request->ComposeRequest(&length);
        if (request->GetMethod() != HTTP_METHOD_CONNECT) {
            DepthGuard guard(this);
            request->SetProgressInformation(17, static_cast<quintptr>(GetSecurityLevel()),
                                            reinterpret_cast<quintptr>(GetSecurityText()));
        }
        if (request->expectContinue) {
            if (MessageHandler* handler = HandlerOrGlobal()) {
                // The timer is tied to the request's id, by which HandleCallback tells it from
                // that of another request.
                handler->SetCallback(this, MSG_HTTP_REQUEST_TIMER, request->GetId());
                PostDelayedMessage(handler, MSG_HTTP_REQUEST_TIMER, request->GetId(), 0, kContinueWaitMs);
            }
        }
        // ComposeRequest may leave sent false when a body is still to follow; m_sending then keeps
        // the request for RequestMoreData.
        if (request->sent)
            m_sending = nullptr;
        ProtocolLayer::SendData(text, length);
        // Another request written now would land in front of the outstanding body.
        if (m_sending)
            break;
    }
}

// --- Adding and removing requests -----------------------------------------------------------

void HttpConnection::PostDataReady()
{
    // The request reads on while its reads come back full, so one queued report is enough:
    // one per read would queue many reads behind the receivers' data messages.
    if (m_dataReadyQueued)
        return;
    m_dataReadyQueued = true;
    PostMessage(HandlerOrGlobal(), MSG_COMM_DATA_READY, GetId(), 0);
}

void HttpConnection::MakeCurrent(HttpRequest* request)
{
    // A report queued for the request before goes to nobody, or to this one early.
    m_dataReadyQueued = false;
    m_current = request;
    SetUpperLayer(request);
    // Without a request m_info falls back to the connection's own info, so code that reads it
    // needs no null check.
    m_info = request ? request->GetResponseInfo() : &m_ownInfo;
    if (request) {
        // The data message carries the connection's id but is delivered to the current request, so
        // the registration moves along with the role.
        if (MessageHandler* handler = HandlerOrGlobal())
            handler->SetCallback(request, MSG_COMM_DATA_READY, GetId());
    }
}

int HttpConnection::AddRequest(HttpRequest* request)
{
    // Taken before the new link is appended, or it would be the new link itself.
    RequestLink* previous = static_cast<RequestLink*>(m_links.Last());
    int ahead = 0;
    for (ListElement* e = m_links.First(); e; e = e->NextElement())
        if (static_cast<RequestLink*>(e)->request)
            ++ahead;
    (new RequestLink(request))->AppendTo(&m_links);
    ++m_requestsTaken;
    request->SetConnection(this);
    // From here on CanTakeRequest refuses more, while those already linked still run.
    if (request->WantsClose())
        m_closing = true;
    HttpRequest* before = previous ? previous->request : nullptr;
    // Once the headers before it have arrived, a new request need not be held: its place in the
    // order is settled.
    if (before && !before->headersReceived) {
        const bool knownHttp11 = m_queue && m_queue->IsVersionKnown() && m_queue->IsPersistent();
        // Sending before the earlier response requires that both requests can be repeated and have
        // no query, and that the earlier one is not a retry. On a fresh connection to an unknown
        // server, the second request sees one ahead and is held. A third sees two and passes that
        // test, yet WriteRequests still stops at the held second.
        const bool mayPipeline = request->IsIdempotent() && !(m_http10 && m_keepAlive) &&
            (knownHttp11 || !m_firstResponsePending || ahead >= 2) && !(knownHttp11 && !m_notIIS) && !before->retried &&
            !request->HasQuery() && !before->HasQuery() && before->IsIdempotent();
        request->held = !mayPipeline;
    } else {
        request->held = false;
    }
    // Only the request at the front can be current; a later one gets its turn from
    // ResponseComplete.
    if (!m_current && m_links.First() && static_cast<RequestLink*>(m_links.First())->request == request)
        MakeCurrent(request);
    const bool closed = !GetSink() || GetSink()->Closed();
    // A request held behind one already sent is released when that one's response arrives, so
    // there is nothing to write now.
    if (!closed && m_started && !(request->held && before && before->sent))
        RequestMoreData();
    return 1;
}

// A request that was not sent yet just drops out and the connection goes on. One that was sent
// leaves a response behind that nobody will read, so the connection can take no more.
void HttpConnection::RemoveRequest(HttpRequest* request)
{
    RequestLink* link = FindLink(request);
    if (!link)
        return;
    if (request->beingSent || request->sent) {
        m_closing = true;
        // Those behind it would have to wait for the unwanted response, so they go back to the
        // queue for another connection.
        for (RequestLink* later = link->Next(); later;) {
            RequestLink* next = later->Next();
            if (HttpRequest* r = later->request) {
                later->request = nullptr;
                r->SetConnection(nullptr);
                if (m_queue)
                    m_queue->AddRequest(r);
            }
            delete later;
            later = next;
        }
    }
    link->request = nullptr;
    if (m_sending == request)
        m_sending = nullptr;
    request->SetConnection(nullptr);
    // The registration made in MakeCurrent ends here, or data messages would still reach the
    // removed request.
    if (MessageHandler* handler = HandlerOrGlobal())
        handler->RemoveCallback(request, MSG_COMM_DATA_READY, GetId());
    const bool wasCurrent = request == m_current;
    // The link goes in every case: a closing connection takes no request anyway, and a link
    // left behind would keep the connection from ever being deleted.
    delete link;
    if (wasCurrent) {
        m_current = nullptr;
        SetUpperLayer(nullptr);
        m_info = &m_ownInfo;
        // The rest of the response cannot be skipped, so the sink goes too. No closed message is
        // posted.
        CloseAndDropSink(false);
    }
}

void HttpConnection::RequeueRequests(RequestLink* first, bool retry)
{
    // Set before requests return to the queue, so that CanTakeRequest refuses them here.
    m_closing = true;
    for (RequestLink* link = first; link;) {
        RequestLink* next = link->Next();
        HttpRequest* request = link->request;
        link->request = nullptr;
        if (request) {
            const bool wasSent = request->beingSent || request->sent;
            request->SetConnection(nullptr);
            if (m_sending == request)
                m_sending = nullptr;
            // A sent request that is not idempotent, and any sent OPTIONS, ends with an error if
            // no headers came. An unsent one of the same kind goes back to the queue.
            if (wasSent && !request->headersReceived &&
                (!request->IsIdempotent() || request->GetMethod() == HTTP_METHOD_OPTIONS)) {
                // Never sent twice: the server may have acted on it.
                PostMessage(request->HandlerOrGlobal(), MSG_COMM_ERROR, request->GetId(), kCommErrorEarlyEnd);
            } else {
                // The mark is for requests that really went out. It keeps AddRequest from
                // pipelining behind them and HandleCallback from repeating a cut-off body again.
                if (retry && wasSent)
                    request->retried = true;
                if (m_queue)
                    m_queue->AddRequest(request);
            }
        }
        delete link;
        link = next;
    }
}

void HttpConnection::CloseAndDropSink(bool postClosed)
{
    m_closing = true;
    if (CommLayer* sink = GetSink()) {
        // Stopped while it is still attached; after SetSink(nullptr) the connection counts as
        // unable to take requests.
        sink->Stop();
        SetSink(nullptr);
    }
    if (postClosed)
        PostMessage(HandlerOrGlobal(), MSG_COMM_CLOSED, GetId(), 0);
}

void HttpConnection::EndCurrent(uint16_t msg, int code)
{
    // Kept in a local, because m_current is cleared before the final message is posted.
    HttpRequest* request = m_current;
    if (!request)
        return;
    // Translated here, before the message goes out; a plain close keeps its code.
    if (msg == MSG_COMM_ERROR && request->ThroughProxy())
        code = ProxyErrorCode(code);
    if (RequestLink* link = FindLink(request))
        delete link;
    if (m_sending == request)
        m_sending = nullptr;
    if (MessageHandler* handler = HandlerOrGlobal())
        handler->RemoveCallback(request, MSG_COMM_DATA_READY, GetId());
    // The request is fully detached before its end is announced, so it can be added elsewhere
    // without a tie to this connection.
    request->SetConnection(nullptr);
    m_current = nullptr;
    SetUpperLayer(nullptr);
    m_info = &m_ownInfo;
    PostMessage(request->HandlerOrGlobal(), msg, request->GetId(), static_cast<quintptr>(code));
}

void HttpConnection::Fail(int code)
{
    // The current request has to leave the list first: it gets the error, and the links that
    // remain are the ones to retry.
    EndCurrent(MSG_COMM_ERROR, code);
    RequeueRequests(static_cast<RequestLink*>(m_links.First()), true);
    // After a framing error the start of the next response is unknown, so the unread bytes are of
    // no use.
    m_pending.clear();
    m_pendingAt = 0;
    m_headerBlock.Clear();
    CloseAndDropSink(true);
}

void HttpConnection::ConnectionClosed()
{
    m_closing = true;
    // The server closed before the empty line that ends a header. What arrived is still parsed, so
    // that the request can learn its status.
    if (m_current && !m_current->headersReceived && m_headerBlock.Size() > 0) {
        if (ParseResponseHeader(m_headerBlock.Text())) {
            m_current->headersReceived = true;
            ReportUp(21);
        }
        m_headerBlock.Clear();
    }
    if (m_current)
        RemoveRequest(m_current);
}

void HttpConnection::Stop()
{
    ConnectionClosed();
    // Asked for again, since removing the current request may already have dropped the sink.
    if (GetSink())
        GetSink()->Stop();
}

// --- Reading -------------------------------------------------------------------------------

void HttpConnection::ConsumePending(size_t n)
{
    // Moves an offset rather than erasing the front, which would copy the rest for each small
    // piece. The string is emptied once it is used up; n must not exceed PendingLeft.
    m_pendingAt += n;
    if (m_pendingAt >= m_pending.size()) {
        m_pending.clear();
        m_pendingAt = 0;
    }
}

size_t HttpConnection::ReadFromSink(char* buffer, size_t size)
{
    CommLayer* sink = GetSink();
    if (!sink || size == 0)
        return 0;
    DepthGuard guard(this);
    // The read can end the current request through a failure below, so callers compare m_current
    // again afterwards.
    return sink->ReadData(buffer, size);
}

int HttpConnection::ProcessReceivedData()
{
    DepthGuard guard(this);
    // A further round is needed when one response is complete and bytes of the next are already
    // pending: no new data message would come for those.
    for (;;) {
        HttpRequest* before = m_current;
        if (!m_current) {
            // Bytes nobody asked for: the connection is of no further use.
            CloseAndDropSink(true);
            return 0;
        }
        if (!m_current->headersReceived) {
            if (!ReadHeaders()) {
                // No complete header means waiting for data, unless the current request changed
                // and the one that took over has bytes to look at.
                if (!(PendingLeft() > 0 && m_current != before))
                    return 0;
                continue;
            }
        }
        if (!m_current)
            return 0;
        // The headers read belong to a request other than the one this round began with, so the
        // connection is given up.
        if (m_current != before) {
            ConnectionClosed();
            Stop();
            SetSink(nullptr);
            PostMessage(HandlerOrGlobal(), MSG_COMM_CLOSED, GetId(), 0);
            return 0;
        }
        // Remembered because ResponseComplete detaches m_info before it asks whether the answer
        // was a 206.
        m_lastStatus = m_info->status;
        HttpRequest* request = m_current;
        // These responses have no body, whatever length they state, so they are complete with
        // their headers. Waiting for a body would block the requests behind.
        if (request->GetMethod() == HTTP_METHOD_HEAD || m_info->status == 304 ||
            (m_info->lengthKnown && m_info->contentLength == 0 && !m_chunked)) {
            ReportUp(14);
            ResponseComplete();
        } else if (request->GetMethod() == HTTP_METHOD_CONNECT) {
            // With the tunnel open, the bytes belong to the request above; a refusal by the proxy
            // is reported instead.
            if (request->tunnelEstablished)
                request->ProcessReceivedData();
            else
                ReportUp(24);
            return 0;
        } else {
            RequestLink* next = NextLinkAfterCurrent();
            // The server will not answer what follows on this connection, so those requests move
            // before the body is read.
            if (next && next->request && m_info->closeAfter) {
                RequeueRequests(next, false);
            } else if (next && next->request && request->sent && next->request->held && !request->retried) {
                // The headers are in order, so the next request may go out while this body is
                // still arriving.
                next->request->held = false;
                RequestMoreData();
            }
            request->ProcessReceivedData();
        }
        // Pending bytes of the same request are left for its own next read; looping here would
        // spin.
        if (!(PendingLeft() > 0 && m_current != request && m_current))
            return 0;
    }
}

bool HttpConnection::ReadHeaders()
{
    // Parsing can call out to requests and the queue. A nested call must not read into the block
    // being parsed.
    if (m_parsingHeaders)
        return false;
    for (;;) {
        // The bytes to look at: what is pending, else a read from the sink.
        std::string fresh;
        if (PendingLeft() > 0) {
            // Leftovers of the previous response come before new bytes from the sink, or the order
            // of the stream would be lost.
            fresh.assign(m_pending, m_pendingAt, std::string::npos);
            m_pending.clear();
            m_pendingAt = 0;
        } else {
            size_t size;
            char* buffer = ReceiveBuffer(&size);
            const size_t got = ReadFromSink(buffer, size);
            if (got == 0)
                return false;
            fresh.assign(buffer, got);
        }
        // The read may have ended the request through a failure below.
        if (!m_current)
            return false;

        // A response that does not start with "HTTP" has no header at all.
        if (m_headerBlock.Size() < 5) {
            std::string start = m_headerBlock.Text() + fresh;
            size_t skip = 0;
            while (skip < start.size() && IsBreak(start[skip]))
                ++skip;
            // Five bytes after leading breaks are needed to judge: "HTT" has to wait for more,
            // while "<html>" is clearly no status line.
            if (start.size() - skip >= 5 &&
                (qstrnicmp(start.c_str() + skip, "HTTP", 4) != 0 || start[skip + 4] == '\t')) {
                m_headerBlock.Clear();
                // The bytes examined become the start of the body. The status is taken as 200, and
                // with no length given the end of the connection ends the text.
                m_pending = start;
                m_pendingAt = 0;
                m_info->Reset();
                m_info->status = 200;
                m_current->headersReceived = true;
                m_info->closeAfter = true;
                m_closing = true;
                ReportUp(21);
                return true;
            }
        }

        // Append stops at the end of the header block; what it leaves is body or the next response
        // and stays pending.
        const size_t taken = m_headerBlock.Append(fresh.data(), fresh.size());
        if (taken < fresh.size()) {
            m_pending.assign(fresh, taken, std::string::npos);
            m_pendingAt = 0;
        }
        // Bounds the memory a header can take. A null byte would cut the text short for the string
        // functions used in parsing.
        if (m_headerBlock.Size() > kMaxHeaderBlock ||
            std::memchr(m_headerBlock.Text().data(), '\0', m_headerBlock.Size())) {
            Fail(kCommErrorFailed);
            return false;
        }
        if (!m_headerBlock.Complete())
            return false;
        if (!HeaderBlockDone())
            return false;
        if (m_current && m_current->headersReceived)
            return true;
        // An interim response (1xx): the real one follows.
        if (!m_current)
            return false;
        // The next block can be tried at once only if bytes are left; otherwise the next data
        // message calls again.
        if (PendingLeft() == 0)
            return false;
    }
}

bool HttpConnection::HeaderBlockDone()
{
    const std::string block = m_headerBlock.Text();
    // Cleared before parsing, as the copy is complete and the next block must start empty.
    m_headerBlock.Clear();
    m_parsingHeaders = true;
    const bool parsed = ParseResponseHeader(block);
    m_parsingHeaders = false;
    if (!parsed) {
        Fail(kCommErrorFailed);
        return false;
    }
    HttpRequest* request = m_current;
    if (!request)
        return false;
    // The proxy has opened the tunnel: the layers above now get the delayed report of Connected.
    // The proxy's own response info is given up, so the answer coming through the tunnel starts
    // with a fresh one.
    if (request->GetMethod() == HTTP_METHOD_CONNECT && m_info->status == 200) {
        request->tunnelEstablished = true;
        request->headersReceived = true;
        CommLayer::Connected();
        request->SetResponseInfo(nullptr);
        m_info = request->GetResponseInfo();
        RequestMoreData();
        return true;
    }
    // A response header of any status ends the wait for "100", so the timer must not fire later.
    if (m_sending && m_sending->expectContinue) {
        if (MessageHandler* handler = HandlerOrGlobal()) {
            RemoveDelayedMessages(handler, MSG_HTTP_REQUEST_TIMER, m_sending->GetId(), 0);
            handler->RemoveCallback(this, MSG_HTTP_REQUEST_TIMER, m_sending->GetId());
        }
    }
    // Interim responses leave headersReceived false, and their status and fields are wiped, so
    // that the final response is not mixed with them. A 100 also releases the waiting body through
    // RequestMoreData.
    if (m_info->status >= 100 && m_info->status <= 199) {
        const int status = m_info->status;
        m_info->Reset();
        m_info->headers.Clear();
        if (status == 100 && m_sending && m_sending->expectContinue)
            m_sending->continuePermission = true;
        RequestMoreData();
        return true;
    }
    request->headersReceived = true;
    ReportUp(21);
    return true;
}

// Turns a header block into status, fields and the framing of the body, and settles what becomes
// of the requests behind. False means no usable status line; HeaderBlockDone answers that with
// Fail.
bool HttpConnection::ParseResponseHeader(const std::string& block)
{
    HttpResponseInfo* info = m_info;
    size_t start = 0;
    while (start < block.size() && IsBreak(block[start]))
        ++start;
    size_t lineEnd = start;
    while (lineEnd < block.size() && !IsBreak(block[lineEnd]))
        ++lineEnd;
    const std::string line = block.substr(start, lineEnd - start);

    // Version.
    if (line.size() >= 5 && qstrnicmp(line.c_str(), "HTTP/", 5) == 0) {
        int major = 0;
        int minor = 0;
        if (std::sscanf(line.c_str() + 5, "%d.%d", &major, &minor) == 2) {
            // "HTTP/1.0" gives 1 and 0 and counts as below; "HTTP/1.1" does not.
            const bool below11 = major < 1 || (major == 1 && minor < 1);
            if (!m_versionKnown) {
                if (below11) {
                    if (m_queue)
                        m_queue->SetPersistent(false);
                    m_http10 = true;
                    info->closeAfter = true;
                } else {
                    info->persistent = true;
                }
                m_versionKnown = true;
                if (m_queue)
                    m_queue->SetVersionKnown(true);
            } else {
                if (below11) {
                    if (m_queue)
                        m_queue->SetPersistent(false);
                    m_http10 = true;
                }
                // m_http10 is not cleared here, so after one 1.0 answer later ones on this
                // connection are treated alike, even if they say 1.1.
                info->closeAfter = m_http10;
                info->persistent = !m_http10;
            }
        }
    } else if (line.size() >= 5 && qstrnicmp(line.c_str(), "HTTP", 4) == 0 && (line[4] == ' ' || line[4] == '\t')) {
        // "HTTP 200 OK" names no version and is handled as HTTP/1.0.
        m_http10 = true;
        m_versionKnown = true;
        info->closeAfter = true;
        if (m_queue) {
            m_queue->SetPersistent(false);
            m_queue->SetVersionKnown(true);
        }
    }

    // Status and reason: three digits after the first blank that a digit follows.
    size_t blank = line.find(' ');
    // Extra blanks are stepped over: in "HTTP/1.1  200 OK" the blank at 8 is followed by another,
    // so the one at 9 is used.
    while (blank != std::string::npos && !(blank + 1 < line.size() && line[blank + 1] >= '0' && line[blank + 1] <= '9'))
        blank = line.find(' ', blank + 1);
    if (blank == std::string::npos || line.size() < blank + 4)
        return false;
    for (size_t i = blank + 1; i < blank + 4; ++i)
        if (line[i] < '0' || line[i] > '9')
            return false;
    // A fourth digit, as in "2000", makes the status invalid rather than being cut to 200.
    if (blank + 4 < line.size() && line[blank + 4] >= '0' && line[blank + 4] <= '9')
        return false;
    info->status = std::atoi(line.substr(blank + 1, 3).c_str());
    size_t reason = blank + 4;
    while (reason < line.size() && (line[reason] == ' ' || line[reason] == '\t'))
        ++reason;
    size_t reasonEnd = line.size();
    while (reasonEnd > reason && (line[reasonEnd - 1] == ' ' || line[reasonEnd - 1] == '\t'))
        --reasonEnd;
    info->reason = line.substr(reason, reasonEnd - reason);

    // The fields follow the status line (the field parser steps over its line break).
    info->headers.SetKeywordTable(HttpHeaderNames, HTTP_HEADER_NAME_COUNT);
    info->headers.ParseCopy(block.data() + lineEnd, block.size() - lineEnd);

    // The framing state of the previous response on this connection must not carry over, so it is
    // reset before the fields below set it anew.
    m_chunked = false;
    m_expectChunkSize = false;
    m_expectChunkBreak = false;
    m_lastChunk = false;
    m_trailersExpected = false;
    m_expected = 0;
    m_delivered = 0;
    info->lengthKnown = false;
    info->contentLength = 0;

    // Content-Length: only a decimal number counts.
    if (const char* value = info->headers.FindValue(HttpHeaderNames[HTTP_CONTENT_LENGTH])) {
        const char* p = value;
        uint64_t length = 0;
        bool digits = false;
        bool overflow = false;
        for (; *p >= '0' && *p <= '9'; ++p) {
            digits = true;
            // Tested before multiplying. Up to 1844674407370955160 the next digit still fits:
            // times ten plus 9 is 18446744073709551609, below the 64-bit maximum.
            if (length > (UINT64_MAX - 9) / 10)
                overflow = true;
            length = length * 10 + static_cast<uint64_t>(*p - '0');
        }
        while (*p == ' ' || *p == '\t')
            ++p;
        // "100 " is accepted, while an empty value, "100, 100" or an overflowing number leaves the
        // length unknown.
        if (digits && !*p && !overflow) {
            info->contentLength = length;
            info->lengthKnown = true;
            m_expected = length;
        }
    }

    // A partial answer names the total length.
    if (info->status == 206) {
        if (const char* range = info->headers.FindValue(HttpHeaderNames[HTTP_CONTENT_RANGE])) {
            unsigned long long first = 0;
            unsigned long long last = 0;
            unsigned long long total = 0;
            if (qstrnicmp(range, "bytes ", 6) == 0 &&
                std::sscanf(range, "%*s %llu-%llu/%llu", &first, &last, &total) == 3) {
                // Content-Range changes the reported length, not m_expected. For "bytes
                // 500-999/1000" with a Content-Length of 500, contentLength is 1000 and reading
                // still stops after 500. A total of "*" fails the scan and changes nothing.
                info->contentLength = total;
                info->lengthKnown = true;
                if (m_current && m_current->GetResumePosition())
                    m_current->SetTotalLength(total);
            }
        }
    }

    // Connection.
    if (HttpHeader* connection = info->headers.Find(HttpHeaderNames[HTTP_CONNECTION], nullptr, 1)) {
        ParameterList* parameters = connection->GetParameters(nullptr, 0, 5);
        if (info->persistent && parameters && parameters->Find("close", nullptr, 0))
            info->closeAfter = true;
        if (m_http10 && parameters) {
            // The names are copied because the header that holds them is deleted before they are
            // used.
            std::vector<std::string> named;
            for (Parameter* p = parameters->FirstParameter(); p; p = p->Next())
                if (p->name)
                    named.emplace_back(p->name);
            delete connection;
            // "close" counts here only as the first name.
            if (!named.empty() && qstricmp(named[0].c_str(), "close") == 0) {
                info->closeAfter = true;
                m_keepAlive = false;
            } else {
                for (const std::string& name : named) {
                    if (qstricmp(name.c_str(), "Keep-Alive") == 0) {
                        m_keepAlive = true;
                        // Lifts the closing set above for HTTP/1.0. It is set again further down
                        // if the body has no known length.
                        info->closeAfter = false;
                        if (m_queue)
                            m_queue->SetKeepAlive(true);
                        if (HttpHeader* keepAlive = info->headers.Find(HttpHeaderNames[HTTP_KEEP_ALIVE], nullptr, 1)) {
                            // "max=5" limits the connection to five requests, and a max without a
                            // value becomes 0, no limit.
                            if (ParameterList* values = keepAlive->GetParameters(nullptr, 0, 5))
                                if (Parameter* max = values->Find("max", nullptr, 0))
                                    m_keepAliveMax = max->value ? std::atoi(max->value) : 0;
                        }
                        continue;
                    }
                    // Fields named by Connection concern this hop alone and are removed, repeated
                    // ones too.
                    while (HttpHeader* field = info->headers.Find(name.c_str(), nullptr, 0))
                        delete field;
                }
            }
        }
    }

    if (info->persistent && !m_serverChecked)
        CheckServerQuirks();

    // Transfer-Encoding.
    if (HttpHeader* coding = info->headers.Find(HttpHeaderNames[HTTP_TRANSFER_ENCODING], nullptr, 1)) {
        std::vector<std::string> codings;
        if (ParameterList* parameters = coding->GetParameters(nullptr, 0, 1 | ParameterList::ValuesOnly)) {
            for (Parameter* p = parameters->FirstParameter(); p; p = p->Next()) {
                std::string token = p->value ? p->value : (p->name ? p->name : "");
                // Parameters of a coding are dropped: "gzip;q=1" becomes "gzip".
                const size_t cut = token.find_first_of(" \t;");
                if (cut != std::string::npos)
                    token.resize(cut);
                size_t lead = 0;
                while (lead < token.size() && (token[lead] == ' ' || token[lead] == '\t'))
                    ++lead;
                codings.push_back(token.substr(lead));
            }
        }
        for (size_t i = 0; i < codings.size(); ++i) {
            const std::string& name = codings[i];
            if (qstricmp(name.c_str(), "chunked") == 0) {
                // Chunking frames the message only as the last coding. For "gzip, chunked" the
                // chunks are taken apart here and a gzip decoder is added to the request.
                if (i + 1 == codings.size()) {
                    m_chunked = true;
                    // A Content-Length sent along no longer counts; the chunks say where the body
                    // ends.
                    info->lengthKnown = false;
                    m_expected = 0;
                    m_expectChunkSize = true;
                    m_chunkSize = m_chunkConsumed = 0;
                }
            } else if (qstricmp(name.c_str(), "identity") != 0 && !name.empty()) {
                info->lengthKnown = false;
                m_expected = 0;
                if (m_current)
                    m_current->TransferDecoders().AddCoding(name.c_str());
            }
        }
        // The codings are dealt with by this connection and the request's decoders, so the field
        // is not left for others to apply again.
        delete coding;
    }
    if (m_chunked && info->headers.Find(HttpHeaderNames[HTTP_TRAILER], nullptr, 1))
        m_trailersExpected = true;

    // With neither length nor chunks, only the end of the connection can end the body.
    if (!info->lengthKnown && !m_chunked && info->status != 304 && !(info->status >= 100 && info->status <= 199))
        info->closeAfter = true;
    if (m_current && m_current->GetMethod() == HTTP_METHOD_CONNECT && info->status == 200)
        info->closeAfter = true;

    // The final response is still to come, so the requests behind are not moved or released yet.
    if (info->status >= 100 && info->status <= 199)
        return true;
    if (info->closeAfter) {
        m_closing = true;
        RequestLink* next = NextLinkAfterCurrent();
        // They are passed on without the retry mark, because nothing failed.
        if (next)
            RequeueRequests(next, false);
    } else if (m_firstResponsePending) {
        m_firstResponsePending = false;
        RequestLink* next = NextLinkAfterCurrent();
        // A first response that keeps the connection open shows that it can carry more, so the
        // next held request is let go.
        if (next && next->request && next->request->held && m_current && m_current->sent && !m_current->retried) {
            next->request->held = false;
            RequestMoreData();
        }
    }
    return true;
}

void HttpConnection::CheckServerQuirks()
{
    m_serverChecked = true;
    const char* server = m_info->headers.FindValue(HttpHeaderNames[HTTP_SERVER]);
    if (server) {
        m_serverAnnounced = true;
        if (m_queue)
            m_queue->SetServerAnnounced(true);
    }
    // The check ignores case. Without a Server field m_notIIS becomes true; when it is false,
    // AddRequest stops pipelining to a server known to be HTTP/1.1.
    const bool iis4 = server && QByteArray(server).toLower().contains("iis/4.0");
    m_notIIS = !iis4;
    if (m_queue)
        m_queue->SetNotIIS(!iis4);
    // An IIS/4.0 server keeps its SSL sessions resumable when a connection stops early.
    if (iis4 && m_queue && m_queue->IsSecure() && m_queue->GetServerEntry())
        m_queue->GetServerEntry()->SetIIS4Server(m_queue->GetPort());
}

size_t HttpConnection::ReadBody(HttpRequest* request, char* buffer, size_t size)
{
    // A request further back in the list gets nothing: the bytes arriving now are not its own.
    if (request != m_current)
        return 0;
    return ReadData(buffer, size);
}

size_t HttpConnection::ReadData(char* buffer, size_t size)
{
    if (!m_current || !m_current->headersReceived || !buffer || size == 0)
        return 0;
    if (m_chunked)
        return ReadChunked(buffer, size);
    HttpRequest* request = m_current;
    size_t want = size;
    // Keeps the read within this body, as the bytes after it belong to the next response. With
    // 1000 expected, 900 delivered and room for 4096, 100 are read.
    if (m_info->lengthKnown && m_expected > m_delivered)
        want = static_cast<size_t>(std::min<uint64_t>(size, m_expected - m_delivered));
    else if (m_info->lengthKnown)
        want = 0;
    size_t got = 0;
    // Bytes that came in with the header precede those still in the sink.
    if (want > 0 && PendingLeft() > 0) {
        got = std::min(want, PendingLeft());
        std::memcpy(buffer, m_pending.data() + m_pendingAt, got);
        ConsumePending(got);
        // The sink does not announce bytes that were already taken from it, so the request is told
        // here to read on.
        if (m_info->lengthKnown && m_delivered + got < m_expected)
            PostDataReady();
    } else if (want > 0) {
        got = ReadFromSink(buffer, want);
    }
    if (m_current != request)
        return got;  // the read ended the request (the sink failed under it)
    m_delivered += got;
    CommLayer* sink = GetSink();
    // A body of unknown length is not ended here: HandleCallback reports it as finished when the
    // close message arrives.
    if (!sink || sink->Closed()) {
        if (RequestLink* next = NextLinkAfterCurrent())
            RequeueRequests(next, true);
        if (PendingLeft() == 0 && m_info->lengthKnown && m_delivered < m_expected) {
            // The body ended before its length: only a redirect's text may be cut short.
            if (IsRedirect(m_info->status))
                EndCurrent(MSG_COMM_CLOSED, 0);
            else
                EndCurrent(MSG_COMM_ERROR, kCommErrorEarlyEnd);
            return got;
        }
    }
    // Also reached when nothing was left to read, so a body that is already whole still gets
    // completed.
    if (m_info->lengthKnown && m_delivered >= m_expected)
        ResponseComplete();
    return got;
}

size_t HttpConnection::ReadChunked(char* buffer, size_t size)
{
    HttpRequest* request = m_current;
    size_t copied = 0;
    for (;;) {
        if (m_current != request || !m_chunked)
            break;
        // True means a step was made, perhaps without data, such as a size line; decoding goes on
        // until more bytes or more room are needed.
        if (DecodeChunk(buffer, size, &copied))
            continue;
        // Decoding can also stop because the response was completed or failed, and then the sink
        // must not be read for it.
        if (m_current != request || !m_chunked)
            break;
        if (copied >= size)
            break;
        size_t bufferSize;
        char* receive = ReceiveBuffer(&bufferSize);
        const size_t got = ReadFromSink(receive, bufferSize);
        if (got == 0)
            break;
        if (m_pendingAt > 0) {
            // The used front is cut off before appending, so m_pending does not grow with the
            // length of the body.
            m_pending.erase(0, m_pendingAt);
            m_pendingAt = 0;
        }
        m_pending.append(receive, got);
    }
    if (m_current == request && m_chunked) {
        CommLayer* sink = GetSink();
        if (!sink || sink->Closed()) {
            if (RequestLink* next = NextLinkAfterCurrent())
                RequeueRequests(next, true);
            // A chunked body closed before its last chunk is a failed load.
            EndCurrent(MSG_COMM_ERROR, kCommErrorEarlyEnd);
        } else if (copied >= size && PendingLeft() > 0) {
            // The caller's buffer is full while decoded input is still waiting, and the sink gives
            // no message for bytes it has already handed over.
            PostDataReady();
        }
    }
    return copied;
}

// Makes one step through size line, data, break and trailers; true means that another may follow.
// For "5", CR LF, "hello", CR LF, "0", CR LF, CR LF the steps read size 5, copy five bytes, skip
// the break and read size 0, and the last empty line completes the response.
bool HttpConnection::DecodeChunk(char* buffer, size_t size, size_t* copied)
{
    const char* data = m_pending.data() + m_pendingAt;
    const size_t available = PendingLeft();
    if (m_lastChunk) {
        // Trailers, or the empty line that says there are none.
        size_t end = 0;
        if (available >= 2 && IsBreak(data[0])) {
            end = BreakLength(data, available);
        } else {
            HttpHeaderBlock block;
            block.Append(data, available);
            if (!block.Complete()) {
                // Trailers that do not end within the limit fail, so that pending bytes cannot
                // pile up.
                if (available > kMaxHeaderBlock)
                    Fail(kCommErrorFailed);
                return false;
            }
            end = block.Size();
            m_info->trailers.ParseCopy(block.Text().data(), block.Size());
            m_info->trailersReceived = true;
            ReportUp(21);
        }
        // A lone CR or LF may still get its partner; consuming it now would leave the partner in
        // front of the next response.
        if (!end)
            return false;
        ConsumePending(end);
        // ReadChunked tests this flag after the call, so it must be off once the body has ended.
        m_chunked = false;
        m_lastChunk = false;
        ResponseComplete();
        return false;
    }
    if (m_expectChunkBreak) {
        const size_t length = BreakLength(data, available);
        if (!length) {
            if (available >= 1 && !IsBreak(data[0])) {
                m_expectChunkBreak = false;  // a missing break after a chunk is let pass
                m_expectChunkSize = true;
                return true;
            }
            return false;
        }
        ConsumePending(length);
        m_expectChunkBreak = false;
        m_expectChunkSize = true;
        return true;
    }
    if (m_expectChunkSize) {
        size_t lineEnd = 0;
        while (lineEnd < available && !IsBreak(data[lineEnd]))
            ++lineEnd;
        if (lineEnd > kMaxChunkLine) {
            Fail(kCommErrorEarlyEnd);
            return false;
        }
        // "5" and CR alone must wait, since LF may follow; with both break characters there, line
        // and break are consumed together.
        if (lineEnd + 1 >= available)
            return false;  // the line, its break and one byte more are needed
        uint64_t value = 0;
        size_t i = 0;
        while (i < lineEnd && (data[i] == ' ' || data[i] == '\t'))
            ++i;
        const size_t digitsStart = i;
        // Reading stops at the first character that is not hexadecimal, so "1a;x=1" gives 1 * 16 +
        // 10 = 26 and the extension is ignored.
        for (; i < lineEnd; ++i) {
            const char c = data[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                break;
            value = value * 16 + static_cast<uint64_t>(digit);
            if (value > kMaxChunkSize) {
                Fail(kCommErrorEarlyEnd);
                return false;
            }
        }
        // A line without a digit is an error; taken as 0 it would look like the last chunk and a
        // proper end.
        if (i == digitsStart) {
            Fail(kCommErrorEarlyEnd);
            return false;
        }
        ConsumePending(lineEnd + BreakLength(data + lineEnd, available - lineEnd));
        m_expectChunkSize = false;
        m_chunkSize = value;
        m_chunkConsumed = 0;
        if (value == 0)
            m_lastChunk = true;
        return true;
    }
    // Chunk data.
    const uint64_t left = m_chunkSize - m_chunkConsumed;
    const size_t room = size - *copied;
    // The smallest of what the chunk has left, the room and the bytes at hand: 8, 3 and 10 give 3.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(std::min<uint64_t>(left, room), available));
    // Either the buffer is full or no bytes are there; ReadChunked finds out which.
    if (n == 0)
        return false;
    std::memcpy(buffer + *copied, data, n);
    ConsumePending(n);
    *copied += n;
    m_chunkConsumed += n;
    m_delivered += n;
    if (m_chunkConsumed == m_chunkSize)
        m_expectChunkBreak = true;
    return true;
}

void HttpConnection::ResponseComplete()
{
    HttpRequest* done = m_current;
    if (!done)
        return;
    MessageHandler* handler = HandlerOrGlobal();
    if (handler)
        handler->RemoveCallback(done, MSG_COMM_DATA_READY, GetId());
    RequestLink* doneLink = FindLink(done);
    // Read before the finished link is deleted.
    RequestLink* next = doneLink ? doneLink->Next() : nullptr;
    delete doneLink;
    if (m_sending == done)
        m_sending = nullptr;
    done->SetConnection(nullptr);
    m_current = nullptr;
    SetUpperLayer(nullptr);
    m_info = &m_ownInfo;
    if (done->GetResumePosition() && !done->resumeValidated && m_lastStatus == 206) {
        // The first answer checked the resource: now the rest of it is asked for.
        done->resumeValidated = true;
        done->ResetRequest();
        // The finished request goes through the queue again rather than being announced as done;
        // resumeValidated keeps this to one extra round.
        if (m_queue)
            m_queue->AddRequest(done);
    } else {
        PostMessage(done->HandlerOrGlobal(), MSG_COMM_CLOSED, done->GetId(), 0);
    }

    HttpRequest* following = next ? next->request : nullptr;
    if (!following) {
        const Prefs* prefs = CurrentPrefs();
        UrlRegistry* registry = UrlRegistry::Current();
        const ServerEntry* server = m_queue ? m_queue->GetServerEntry() : nullptr;
        // The connection is kept for later requests unless something speaks against it: it is
        // closing, the server does not keep it alive, the limit is reached, or the settings forbid
        // it. A next link without a request also leads to closing.
        const bool close = next != nullptr || m_closing || (m_http10 && !m_keepAlive) || !GetSink() ||
            GetSink()->GetFlag() || (registry && registry->ConnectionLimitReached(server)) ||
            (prefs && (prefs->GetNoConnectionKeepalive() || prefs->GetOfflineMode()));
        if (close) {
            ConnectionClosed();
            Stop();
            SetSink(nullptr);
            PostMessage(handler, MSG_COMM_CLOSED, GetId(), 0);
        }
        return;
    }
    if (!GetSink() || GetSink()->Closed()) {
        // The requests behind were counting on this connection, so they go back to the queue to be
        // tried elsewhere.
        RequeueRequests(next, true);
        CloseAndDropSink(false);
        return;
    }
    MakeCurrent(following);
    m_info->Reset();
    // A request that was pipelined is already on its way and only its response is awaited. One
    // that was held or not sent is written now.
    if (!(following->sent && !following->held)) {
        following->held = false;
        WriteRequests();
    }
}

void HttpConnection::SetProgressInformation(int code, quintptr par1, quintptr par2)
{
    if (code != 26) {
        CommLayer::SetProgressInformation(code, par1, par2);
        return;
    }
    auto* result = reinterpret_cast<int*>(par2);
    // The layer below asks through par2 whether the request may be repeated. It may while no
    // headers have come and repeating does no harm; the answer is 1 and the request is reset.
    if (m_current && m_current->IsIdempotent() && !m_current->headersReceived) {
        if (result)
            *result = 1;
        m_current->ResetRequest();
        m_current->headersReceived = false;
        m_current->retried = true;
    } else {
        // A request that cannot be repeated is removed with the connection, and the result stays
        // as the caller set it.
        ConnectionClosed();
    }
}

void HttpConnection::HandleCallback(uint16_t msg, quintptr par1, quintptr par2)
{
    if (msg == MSG_HTTP_REQUEST_TIMER) {
        // A late timer of a request that is no longer being sent must not release the body of
        // another one.
        if (m_sending && m_sending->GetId() == par1) {
            if (MessageHandler* handler = HandlerOrGlobal())
                handler->RemoveCallback(this, MSG_HTTP_REQUEST_TIMER, par1);
            // No "100" within the wait: the server is taken as one that never sends it.
            if (m_queue)
                m_queue->SetAnswersContinue(false);
            m_sending->continuePermission = true;
            RequestMoreData();
        }
        return;
    }
    if (msg == MSG_COMM_DATA_READY) {
        // A message with the sink's id is passed on under this connection's id. One that already
        // carries it is dropped, or it would be posted forever.
        if (par1 != GetId())
            PostMessage(HandlerOrGlobal(), MSG_COMM_DATA_READY, GetId(), 0);
        return;
    }
    if (msg != MSG_COMM_ERROR && msg != MSG_COMM_CLOSED)
        return;
    // Messages of a sink that was replaced or dropped earlier do not concern the requests here.
    if (!GetSink() || !GetSink()->HasId(static_cast<uint32_t>(par1)))
        return;
    DepthGuard guard(this);
    uint16_t report = msg;
    int code = msg == MSG_COMM_ERROR ? static_cast<int>(par2) : 0;
    bool takeBack = false;
    if (HttpRequest* request = m_current) {
        // The connection ended before the header's closing empty line; what is there may still
        // hold a usable status.
        if (!request->headersReceived && m_headerBlock.Size() > 0 && !m_parsingHeaders) {
            const std::string block = m_headerBlock.Text();
            m_headerBlock.Clear();
            if (ParseResponseHeader(block)) {
                request->headersReceived = true;
                ReportUp(21);
            }
        }
        // An attempt counts when the request had begun to go out or a tunnel was involved, and the
        // count limits the repeats below.
        if (!request->headersReceived && (request->sent || request->beingSent || request->tunnel))
            ++request->tries;
        if (!m_http10 && request->headersReceived && m_info->lengthKnown && m_delivered < m_expected &&
            !request->retried) {
            // Turning this off makes AddRequest hold requests for this server instead of
            // pipelining them.
            if (m_queue)
                m_queue->SetNotIIS(false);
            if (request->IsIdempotent() && !request->HasQuery()) {
                // A kept-alive connection closed under the body: asked again once, anew.
                request->ResetRequest();
                request->headersReceived = false;
                request->retried = true;
                ReportUp(26);
                takeBack = true;
            }
        }
        // Without headers, a request returns to the queue if it can be repeated or was not sent.
        // With four tries counted it still goes back; at five it ends with an error.
        if (!takeBack && m_connected && !request->headersReceived && request->tries < 5 &&
            request->GetMethod() != HTTP_METHOD_CONNECT && !request->tunnel && code != 33366 &&
            (request->IsIdempotent() || !(request->sent || request->beingSent)))
            takeBack = true;
        if (!takeBack) {
            // Here the close is the regular end of the body, so the request ends without error.
            const bool bodyEndsWithClose = !m_info->lengthKnown && !m_chunked;
            if (request->headersReceived && PendingLeft() == 0 && (bodyEndsWithClose || IsRedirect(m_info->status))) {
                report = MSG_COMM_CLOSED;
                code = 0;
            } else if (msg == MSG_COMM_CLOSED) {
                // Closed before the response was whole: never reported as success. A request
                // that must not be sent twice ends as cut short.
                report = MSG_COMM_ERROR;
                code = request->headersReceived || !request->IsIdempotent() ? kCommErrorEarlyEnd : kCommErrorNoAddress;
            }
            // Overrides the code chosen above once the tries are used up.
            if (request->tries > 4) {
                report = MSG_COMM_ERROR;
                code = kCommErrorNoAddress;
            }
            EndCurrent(report, code);
        }
    }
    // The rest, the taken-back request first, goes back to the queue.
    RequeueRequests(static_cast<RequestLink*>(m_links.First()), true);
    // What is left belongs to responses whose requests have gone to other connections.
    m_pending.clear();
    m_pendingAt = 0;
    m_headerBlock.Clear();
    // Set when the request was taken back: it is with the queue now and may run on another
    // connection, so no pointer to it may stay here.
    if (m_current) {
        m_current = nullptr;
        SetUpperLayer(nullptr);
        m_info = &m_ownInfo;
    }
    m_closing = true;
    if (CommLayer* sink = GetSink()) {
        sink->Stop();
        SetSink(nullptr);
    }
    // Posted last, when requests and sink are detached, so the receiver finds a connection with
    // nothing left to lose.
    PostMessage(HandlerOrGlobal(), report, GetId(), static_cast<quintptr>(code));
}
