// comm/http/ConnectionQueue.h
// The connections and waiting requests of one server: one host, one port, one secure flag.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"
#include "core/messages/MessageTarget.h"

#include <cstdint>

class ConnectionLink;
class ServerEntry;

class ConnectionQueue : public ListElement, public MessageTarget {
public:
    ConnectionQueue(ServerEntry* server, uint16_t port, bool secure);
    // Unlinks (without deleting) every waiting request and deletes every connection link.
    ~ConnectionQueue() override;

    bool Matches(const ServerEntry* server, uint16_t port, bool secure) const;
    // Closes the first link that is idle or cannot take requests; without allowLast a
    // queue's only link stays. 1 when one was closed.
    int CloseIdleConnection(bool allowLast);
    void CloseIdleConnections();
    ConnectionLink* FindConnectionById(uint32_t id) const;
    // The idle link used longest ago, or null.
    ConnectionLink* LeastRecentlyUsedIdle() const;

    ServerEntry* GetServerEntry() const { return m_server; }
    uint16_t GetPort() const { return m_port; }
    bool IsSecure() const { return m_secure; }
    LinkedList& WaitingRequests() { return m_waiting; }
    LinkedList& Links() { return m_links; }
    ConnectionQueue* Next() const { return static_cast<ConnectionQueue*>(NextElement()); }

protected:
    ServerEntry* m_server;
    uint16_t m_port;
    bool m_secure;
    LinkedList m_waiting;
    LinkedList m_links;  // least recently used first
};

// The program's queues of HTTP servers and of FTP servers.
LinkedList& HttpServerQueues();
LinkedList& FtpServerQueues();
// The first queue of the list that matches.
ConnectionQueue* FindConnectionQueue(LinkedList& list, const ServerEntry* server, uint16_t port, bool secure);
// Tries CloseIdleConnection on every queue of the server (every queue for none); 1 at the first success.
int CloseIdleConnectionOfServer(LinkedList& list, bool allowLast, const ServerEntry* server);
void CloseAllIdleConnections(LinkedList& list);
// Makes room for a new socket to the server: an idle connection of that server (FTP queues
// first) when the server is at its limit, else the least recently used idle connection of
// any server when all slots are taken.
void MakeRoomForConnection(const ServerEntry* server);
// At exit: deletes every queue, closing its connections.
void DeleteConnectionQueues();
