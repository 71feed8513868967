// comm/ftp/FtpConnectionLink.h
// An FTP server queue's hold on one of its control connections.
#pragma once

#include "comm/http/ConnectionLink.h"

class FtpConnection;

class FtpConnectionLink : public ConnectionLink {
public:
    // Owns the connection.
    explicit FtpConnectionLink(FtpConnection* connection);
    // Stops the connection (a request it serves fails), deleting it when safe, else releasing it.
    ~FtpConnectionLink() override;

    bool IsIdle() override;
    // False once the connection is closed or quitting; a busy connection can still serve.
    bool CanTakeRequest() override;
    bool HasId(uint32_t id) override;
    bool SafeToDelete() override;
    uint32_t GetId() override;

    FtpConnection* Connection() const { return m_connection; }

private:
    FtpConnection* m_connection;
};
