// comm/http/ConnectionQueue.cpp
// The connections and waiting requests of one server: one host, one port, one secure flag.
#include "comm/http/ConnectionQueue.h"

#include "comm/http/ConnectionLink.h"
#include "comm/sockets/SocketComm.h"
#include "url/registry/ServerEntry.h"

namespace {
// Keeps the program's two lists of server queues and decides which idle connections are closed to
// free a slot. A queue is found by server entry, port and secure flag, and its links are expected
// in order of use, so a scan from the front meets the longest unused one first.
// MakeRoomForConnection checks the limit of the one server, then the total, and closes at most one
// connection. DeleteConnectionQueues empties both lists.
LinkedList g_httpQueues;
LinkedList g_ftpQueues;
}  // namespace

LinkedList& HttpServerQueues()
{
    return g_httpQueues;
}

LinkedList& FtpServerQueues()
{
    return g_ftpQueues;
}

ConnectionQueue::ConnectionQueue(ServerEntry* server, uint16_t port, bool secure)
    : m_server(server),
      m_port(port),
      m_secure(secure)
{
}

ConnectionQueue::~ConnectionQueue()
{
    // Unlinking moves the next request to the front, so the loop ends with an empty list. The
    // requests are not owned here.
    while (ListElement* e = m_waiting.First())
        e->Unlink();
    m_links.Clear();
}

bool ConnectionQueue::Matches(const ServerEntry* server, uint16_t port, bool secure) const
{
    // Servers are compared by address: two entries for the same host would count as different
    // servers.
    return m_secure == secure && m_port == port && m_server == server;
}

int ConnectionQueue::CloseIdleConnection(bool allowLast)
{
    // First and last being the same element means that there is exactly one link.
    if (!allowLast && m_links.First() && m_links.First() == m_links.Last())
        return 0;
    for (ListElement* e = m_links.First(); e; e = e->NextElement()) {
        auto* link = static_cast<ConnectionLink*>(e);
        if (link->IsIdle() || !link->CanTakeRequest()) {
            link->Unlink();
            delete link;
            return 1;
        }
    }
    return 0;
}

void ConnectionQueue::CloseIdleConnections()
{
    for (ListElement* e = m_links.First(); e;) {
        auto* link = static_cast<ConnectionLink*>(e);
        // The next element is fetched first, because the link may be deleted below.
        e = e->NextElement();
        if (link->IsIdle())
            delete link;
    }
}

ConnectionLink* ConnectionQueue::FindConnectionById(uint32_t id) const
{
    for (ListElement* e = m_links.First(); e; e = e->NextElement())
        if (static_cast<ConnectionLink*>(e)->HasId(id))
            return static_cast<ConnectionLink*>(e);
    return nullptr;
}

ConnectionLink* ConnectionQueue::LeastRecentlyUsedIdle() const
{
    // The first idle link is the oldest only while users of a link move it to the tail, as
    // FtpServerQueue::AddRequest does.
    for (ListElement* e = m_links.First(); e; e = e->NextElement())
        if (static_cast<ConnectionLink*>(e)->IsIdle())
            return static_cast<ConnectionLink*>(e);
    return nullptr;
}

ConnectionQueue* FindConnectionQueue(LinkedList& list, const ServerEntry* server, uint16_t port, bool secure)
{
    for (ListElement* e = list.First(); e; e = e->NextElement())
        if (static_cast<ConnectionQueue*>(e)->Matches(server, port, secure))
            return static_cast<ConnectionQueue*>(e);
    return nullptr;
}

int CloseIdleConnectionOfServer(LinkedList& list, bool allowLast, const ServerEntry* server)
{
    for (ListElement* e = list.First(); e; e = e->NextElement()) {
        auto* queue = static_cast<ConnectionQueue*>(e);
        if ((!server || queue->GetServerEntry() == server) && queue->CloseIdleConnection(allowLast))
            return 1;
    }
    return 0;
}

void CloseAllIdleConnections(LinkedList& list)
{
    for (ListElement* e = list.First(); e; e = e->NextElement())
        static_cast<ConnectionQueue*>(e)->CloseIdleConnections();
}

void MakeRoomForConnection(const ServerEntry* server)
{
    if (server && server->GetConnectionCount() >= SocketComm::MaxConnectionsServer()) {
        if (!CloseIdleConnectionOfServer(g_ftpQueues, true, server))
            CloseIdleConnectionOfServer(g_httpQueues, true, server);
        // The total is not checked in this case, even when no idle connection of the server was
        // found.
        return;
    }
    if (SocketComm::OpenCount() < SocketComm::MaxConnectionsTotal())
        return;
    // All slots are taken: the idle connection used longest ago, of any server, goes.
    ConnectionLink* oldest = nullptr;
    for (LinkedList* list : {&g_ftpQueues, &g_httpQueues}) {
        for (ListElement* e = list->First(); e; e = e->NextElement()) {
            ConnectionLink* idle = static_cast<ConnectionQueue*>(e)->LeastRecentlyUsedIdle();
            // Each queue offers one candidate. The use counter is shared by the whole program, so
            // values of different queues compare: 12 goes before 40.
            if (idle && (!oldest || idle->LastUse() < oldest->LastUse()))
                oldest = idle;
        }
    }
    if (oldest) {
        oldest->Unlink();
        delete oldest;
    }
}

void DeleteConnectionQueues()
{
    g_httpQueues.Clear();
    g_ftpQueues.Clear();
}
