// comm/http/HttpConnectionLink.h
// A server queue's hold on one of its HTTP connections, kept in least recently used order.
#pragma once

#include "comm/http/ConnectionLink.h"

#include <cstdint>

class HttpConnection;

class HttpConnectionLink : public ConnectionLink {
public:
    // Owns the connection.
    explicit HttpConnectionLink(HttpConnection* connection);
    // Closes and stops the connection, deleting it when safe, else releasing it.
    ~HttpConnectionLink() override;

    bool IsIdle() override;
    bool CanTakeRequest() override;
    bool HasId(uint32_t id) override;
    bool SafeToDelete() override;
    uint32_t GetId() override;

    HttpConnection* Connection() const { return m_connection; }
    HttpConnectionLink* Next() const { return static_cast<HttpConnectionLink*>(NextElement()); }

private:
    HttpConnection* m_connection;
};
