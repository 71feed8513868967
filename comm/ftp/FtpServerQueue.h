// comm/ftp/FtpServerQueue.h
// The FTP requests and control connections of one server and port.
#pragma once

#include "comm/http/ConnectionQueue.h"

class FtpConnection;
class FtpConnectionLink;
class FtpRequest;

// The waiting list holds every request of the server until it is removed or deleted,
// served ones too. The queue hears MSG_COMM_CLOSED and MSG_COMM_ERROR of its connections
// (par1 the connection's id) and deletes the connection then.
class FtpServerQueue : public ConnectionQueue {
public:
    // Port 0 means 21.
    FtpServerQueue(ServerEntry* server, uint16_t port);
    ~FtpServerQueue() override;

    // The queue of the program's FTP list for the server and port, made when asked.
    static FtpServerQueue* FindOrCreate(ServerEntry* server, uint16_t port, bool create);

    // Puts the request on an idle connection, a new one within "Max Connections Server",
    // or lets it wait. 0 on failure, else 1 or the new connection's Load result.
    int AddRequest(FtpRequest* request);
    // The request leaves the waiting list; a connection that serves it lets it go and,
    // when the transfer was running, closes.
    void RemoveRequest(FtpRequest* request);
    // Among the waiting requests that are neither done nor served: the first whose path lies
    // in the connection's current directory, else the first.
    FtpRequest* NextRequestFor(const FtpConnection* connection);
    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;

    int ConnectionCount() const { return m_links.Count(); }

private:
    FtpConnectionLink* NewConnection();
};
