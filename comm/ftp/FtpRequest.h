// comm/ftp/FtpRequest.h
// One FTP retrieval, a file or a directory listing, waiting in its server's queue or served by a connection.
#pragma once

#include "comm/sockets/ProtocolLayer.h"
#include "core/containers/ListElement.h"
#include "url/auth/SecretText.h"

#include <cstdint>
#include <string>

class FtpConnection;
class FtpServerQueue;
class ServerEntry;

// Transfer types of a request.
enum FtpTransferType : int {
    FTP_TYPE_ASCII = 1,
    FTP_TYPE_BINARY = 2,
    FTP_TYPE_LISTING = 3,
};

// The request has no sink: the connection that serves it stands beside it and reports to
// it by upcalls (data, progress) and by messages posted with the request's id
// (MSG_COMM_CLOSED once the transfer is complete, MSG_COMM_ERROR with the failure's text id).
class FtpRequest : public ProtocolLayer {
public:
    // Its element of the queue's waiting list.
    class QueueLink : public ListElement {
    public:
        explicit QueueLink(FtpRequest* request) : request(request) {}
        FtpRequest* request;
    };

    // Finds or makes the queue of the server and port (0 means 21). The path is the
    // address path without its first "/", %XX escapes still in it.
    FtpRequest(MessageHandler* handler, ServerEntry* server, uint16_t port, std::string path, std::string userName,
               SecretText password, int type);
    // Leaves the waiting list and lets its connection go.
    ~FtpRequest() override;

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    // Registers both targets for this request's MSG_COMM_DATA_READY, MSG_COMM_CLOSED and
    // MSG_COMM_ERROR.
    void SetCallbacks(MessageTarget* object, MessageTarget* target) override;
    // Joins the queue. A user name, password or path whose decoded form holds CR, LF or NUL
    // is refused at once: MSG_COMM_ERROR 33062, and nothing is sent.
    int Load() override;
    // Reads through the data connection of its connection; 0 without one.
    size_t ReadData(char* buffer, size_t size) override;
    // Leaves the queue; a connection serving it stops the transfer.
    void Stop() override;
    void ConnectionClosed() override;

    void SetCredentials(std::string userName, SecretText password);
    // The text kept from the server's multi-line reply for the listing page; handed out once.
    std::string TakeMessage();
    void SetMessage(std::string message) { m_message = std::move(message); }

    const std::string& Path() const { return m_path; }
    const std::string& UserName() const { return m_userName; }
    const SecretText& Password() const { return m_password; }
    int Type() const { return m_type; }
    bool IsListing() const { return m_type == FTP_TYPE_LISTING; }
    uint32_t Size() const { return m_size; }
    void SetSize(uint32_t size) { m_size = size; }
    bool RestartWanted() const { return m_restartWanted; }
    uint32_t RestartOffset() const { return m_restartOffset; }
    void SetRestart(uint32_t offset)
    {
        m_restartWanted = true;
        m_restartOffset = offset;
    }
    bool RestartAccepted() const { return m_restartAccepted; }
    void SetRestartAccepted(bool on) { m_restartAccepted = on; }
    uint32_t CredentialId() const { return m_credentialId; }
    void SetCredentialId(uint32_t id) { m_credentialId = id; }

    bool IsDone() const { return m_done; }
    void SetDone(bool on) { m_done = on; }
    FtpConnection* Connection() const { return m_connection; }
    void SetConnection(FtpConnection* connection) { m_connection = connection; }
    FtpServerQueue* Queue() const { return m_queue; }
    void SetQueue(FtpServerQueue* queue) { m_queue = queue; }
    ServerEntry* Server() const { return m_server; }
    QueueLink& Link() { return m_link; }

private:
    // Leaves the waiting list; a serving connection lets the request go.
    void LeaveQueue();

    QueueLink m_link {this};
    FtpConnection* m_connection = nullptr;
    FtpServerQueue* m_queue = nullptr;
    ServerEntry* m_server;
    uint16_t m_port;
    bool m_done = false;
    std::string m_path;
    std::string m_userName;
    SecretText m_password;
    int m_type;
    bool m_restartWanted = false;
    bool m_restartAccepted = false;
    uint32_t m_restartOffset = 0;
    uint32_t m_credentialId = 0;
    std::string m_message;
    uint32_t m_size = 0;
};
