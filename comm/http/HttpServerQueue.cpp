// comm/http/HttpServerQueue.cpp
// The HTTP side of a server queue: chooses each request's connection and learns what the server understands.
#include "comm/http/HttpServerQueue.h"

#include "comm/sockets/CommEvent.h"
#include "comm/http/HttpConnection.h"
#include "comm/http/HttpConnectionLink.h"
#include "comm/http/HttpRequest.h"
#include "comm/sockets/SocketComm.h"
#include "comm/sockets/SslConnectionFactory.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRegistry.h"

#include <memory>

namespace {

// Places requests for one server and port on connections, sharing a kept connection where the
// server allows it and building a new stack of layers otherwise. AddRequest is the way in: it
// lists the request as waiting, may hold it back behind an OPTIONS probe of a proxy, then hands it
// to the connection that ChooseConnection picks. Results return through HandleCallback, which goes
// by layer id and cleans up the queue's own OPTIONS requests and ended connections. The
// persistence, version and probe flags steer these choices.
constexpr int kProgressQueued = 25;

// A layer may be released from inside one of its own calls; when SafeToDelete says no, EndComm
// leaves the deletion for later.
void ReleaseLayer(CommLayer* layer)
{
    if (layer->SafeToDelete())
        delete layer;
    else
        layer->EndComm();
}

}  // namespace

HttpServerQueue::HttpServerQueue(ServerEntry* server, uint16_t port, bool secure)
    : ConnectionQueue(server, port, secure)
{
}

HttpServerQueue::~HttpServerQueue()
{
    // The probe is unlinked and m_probe cleared before Stop, so a callback set off by Stop no
    // longer finds it and cannot release it twice.
    if (m_probe) {
        m_probe->Link().Unlink();
        HttpRequest* probe = m_probe;
        m_probe = nullptr;
        probe->Stop();
        ReleaseLayer(probe);
    }
}

HttpServerQueue* HttpServerQueue::FindOrCreate(ServerEntry* server, uint16_t port, bool secure, bool create)
{
    if (auto* found = static_cast<HttpServerQueue*>(FindConnectionQueue(HttpServerQueues(), server, port, secure)))
        return found;
    if (!create)
        return nullptr;
    auto* queue = new HttpServerQueue(server, port, secure);
    queue->AppendTo(&HttpServerQueues());
    return queue;
}

// The first request makes and loads the probe; later ones, while it runs, only register for its
// end. True means that the request waits and is not on a connection yet.
bool HttpServerQueue::StartProbe(HttpRequest* request)
{
    MessageHandler* global = MessageHandler::Global();
    if (!global)
        return false;
    if (!m_probe) {
        auto target = std::make_unique<HttpRequestTarget>();
        // The proxy is entered as the origin too: with port 3128 in both places nothing differs,
        // ThroughProxy is false, and the probe addresses the proxy itself.
        target->connectServer = target->originServer = request->Target()->connectServer;
        target->connectPort = target->originPort = request->Target()->connectPort;
        target->requestPath = "*";
        m_probe = new HttpRequest(global, HTTP_METHOD_OPTIONS, std::move(target), IsSecure());
        m_probe->SetCallbacks(this, nullptr);
        // Both registrations come before Load, so the end of a probe that finishes early is not
        // missed.
        global->SetCallback(this, MSG_HTTP_TUNNEL_DONE, m_probe->GetId());
        global->SetCallback(request, MSG_HTTP_TUNNEL_DONE, m_probe->GetId());
        HttpRequest* probe = m_probe;
        probe->Load();
        return true;
    }
    global->SetCallback(request, MSG_HTTP_TUNNEL_DONE, m_probe->GetId());
    return true;
}

int HttpServerQueue::AddRequest(HttpRequest* request)
{
    if (!request)
        return 0;
    // A request may be added again after an earlier attempt, so it joins the end of the list
    // afresh and forgets its old connection.
    request->Link().Unlink();
    request->Link().AppendTo(&m_waiting);
    request->ResetRequest();
    request->SetConnection(nullptr);

    // A proxy not yet known answers a probe first; the request waits for it.
    if (request != m_probe && request->ThroughProxy() && !m_versionKnown && !m_probeDone)
        return StartProbe(request) ? 1 : 0;

    bool made = false;
    HttpConnectionLink* link = ChooseConnection(request, &made);
    if (!link)
        return 0;
    HttpConnection* connection = link->Connection();

    // A POST on an idle kept connection goes behind an OPTIONS request: when the server has
    // dropped the connection meanwhile, the OPTIONS request fails and the POST, not yet
    // sent, goes to another connection.
    if (!made && m_persistent && request->GetMethod() == HTTP_METHOD_POST && connection->IsIdle()) {
        if (MessageHandler* global = MessageHandler::Global()) {
            auto target = std::make_unique<HttpRequestTarget>();
            target->connectServer = target->originServer = request->Target()->connectServer;
            target->connectPort = target->originPort = request->Target()->connectPort;
            target->requestPath = "*";
            auto* options = new HttpRequest(global, HTTP_METHOD_OPTIONS, std::move(target), IsSecure());
            options->SetCallbacks(this, nullptr);
            // HandleCallback looks for OPTIONS requests by id in the waiting list, so this one
            // must be linked there to be drained and released.
            options->Link().InsertBefore(&request->Link());
            options->ResetRequest();
            connection->AddRequest(options);
        }
    }

    // The link used last moves to the end, so the walk in ChooseConnection meets longer unused
    // links first.
    link->Unlink();
    link->AppendTo(&m_links);
    link->Touch();
    if (!connection->AddRequest(request))
        return 0;
    {
        const char* host = m_server ? m_server->Name() : "";
        request->SetProgressInformation(kProgressQueued, 0, reinterpret_cast<quintptr>(host));
    }
    return made ? connection->Load() : 1;
}

// An idle link wins at once; otherwise the least loaded one is shared only when a limit is
// reached. With a server maximum of 2 and two usable links holding 3 and 1 requests, canTake is 2
// and the second is shared. With a maximum of 4 and no other limit reached, a new connection is
// made.
HttpConnectionLink* HttpServerQueue::ChooseConnection(HttpRequest* request, bool* made)
{
    *made = false;
    if (m_persistent || m_keepAlive) {
        HttpConnectionLink* leastLoaded = nullptr;
        int canTake = 0;
        for (ListElement* e = m_links.First(); e; e = e->NextElement()) {
            auto* link = static_cast<HttpConnectionLink*>(e);
            if (link->IsIdle())
                return link;
            if (!link->CanTakeRequest())
                continue;
            ++canTake;
            if (!leastLoaded || link->Connection()->RequestLinkCount() < leastLoaded->Connection()->RequestLinkCount())
                leastLoaded = link;
        }
        // Without a usable link the limits are not consulted, and a new connection is made
        // regardless.
        if (leastLoaded) {
            UrlRegistry* registry = UrlRegistry::Current();
            const bool limit = registry && registry->ConnectionLimitReached(m_server);
            if (canTake >= SocketComm::MaxConnectionsServer() || limit ||
                CountCommEvents(kCommEventWaiting) > SocketComm::MaxConnectionsTotal())
                return leastLoaded;
        }
    }
    HttpConnectionLink* link = NewConnection(request);
    *made = link != nullptr;
    return link;
}

// Builds the stack from the bottom up: a socket or CONNECT request as transport, the SSL layer if
// the queue is secure, then the HttpConnection that reports to this queue. The method check keeps
// a CONNECT request from needing a tunnel of its own.
HttpConnectionLink* HttpServerQueue::NewConnection(HttpRequest* request)
{
    MessageHandler* global = MessageHandler::Global();
    MakeRoomForConnection(m_server);
    CommLayer* transport = nullptr;
    if (IsSecure() && request->GetMethod() != HTTP_METHOD_CONNECT && request->ThroughProxy()) {
        // A secure request through a proxy travels through a CONNECT tunnel.
        auto* tunnel = new HttpRequest(global, request->Target(), IsSecure());
        tunnel->SetProxyAuthorization(request->GetProxyAuthorization().c_str());
        // The tunnel borrows the request's response info, so the two share one record of the
        // answer.
        tunnel->SetResponseInfo(request->GetResponseInfo());
        request->tunnel = tunnel;
        transport = tunnel;
    } else {
        transport = new SocketComm(global, m_server, m_port, 0);
    }
    CommLayer* sink = transport;
    if (IsSecure()) {
        // The SSL layer is given the origin, not m_server, which may be just the proxy in between.
        ProtocolLayer* ssl =
            CreateSSLConnection(global, request->Target()->originServer, request->Target()->originPort, 0);
        if (!ssl) {
            // The request must not keep a pointer to the tunnel that is deleted next.
            if (request->tunnel == transport)
                request->tunnel = nullptr;
            delete transport;
            return nullptr;
        }
        ssl->SetSink(transport);
        sink = ssl;
    }
    auto* connection = new HttpConnection(global, sink, this);
    connection->SetCallbacks(this, this);
    connection->SetServerProperties();
    auto* link = new HttpConnectionLink(connection);
    link->AppendTo(&m_links);
    return link;
}

// The request is detached and stopped but, unlike in DropWaitingRequest, not released.
void HttpServerQueue::RemoveRequest(HttpRequest* request)
{
    request->Link().Unlink();
    if (HttpConnection* connection = request->Connection())
        connection->RemoveRequest(request);
    request->SetConnection(nullptr);
    request->Stop();
}

void HttpServerQueue::DropWaitingRequest(HttpRequest* request)
{
    // Callbacks are removed first, so stopping the request does not lead back into HandleCallback
    // for it.
    if (MessageHandler* global = MessageHandler::Global())
        global->RemoveCallbacksForId(this, request->GetId());
    request->Link().Unlink();
    request->Stop();
    ReleaseLayer(request);
}

void HttpServerQueue::HandleCallback(uint16_t msg, quintptr par1, quintptr)
{
    const auto id = static_cast<uint32_t>(par1);
    HttpRequest* waiting = nullptr;
    if (m_probe && m_probe->GetId() == id)
        waiting = m_probe;
    for (ListElement* e = m_waiting.First(); e && !waiting; e = e->NextElement()) {
        HttpRequest* r = static_cast<HttpRequest::QueueLink*>(e)->request;
        if (r->GetId() == id && r->GetMethod() == HTTP_METHOD_OPTIONS)
            waiting = r;
    }
    if (msg == MSG_COMM_DATA_READY) {
        if (waiting) {
            // Nobody needs the body of an OPTIONS answer, so it is read and dropped until ReadData
            // has no more.
            char scratch[4096];
            while (waiting->ReadData(scratch, sizeof scratch) > 0) {}
        }
        return;
    }
    if (msg == MSG_HTTP_TUNNEL_DONE)
        return;
    if (msg != MSG_COMM_CLOSED && msg != MSG_COMM_ERROR)
        return;
    if (waiting && waiting == m_probe) {
        // An error counts as done just like a close, so a proxy that fails the probe is not probed
        // again. The flag is set before the message goes out, so a request added again in answer
        // passes the check in AddRequest.
        m_probeDone = true;
        PostMessage(MessageHandler::Global(), MSG_HTTP_TUNNEL_DONE, id, 0);
        m_probe = nullptr;
        DropWaitingRequest(waiting);
        return;
    }
    if (waiting) {
        DropWaitingRequest(waiting);
        return;
    }
    if (ConnectionLink* link = FindConnectionById(id)) {
        link->Unlink();
        delete link;
    }
}
