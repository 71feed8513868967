// comm/http/HttpConnectionLink.h
// A server queue's hold on one of its HTTP connections, kept in least recently used order.
#pragma once

#include "core/containers/ListElement.h"

#include <cstdint>

class HttpConnection;

class HttpConnectionLink : public ListElement {
public:
    // Owns the connection.
    explicit HttpConnectionLink(HttpConnection* connection);
    // Closes and stops the connection, deleting it when safe, else releasing it.
    ~HttpConnectionLink() override;

    virtual bool IsIdle();
    virtual bool CanTakeRequest();
    virtual void PrepareClose() {}
    virtual bool HasId(uint32_t id);
    virtual bool SafeToDelete();
    virtual uint32_t GetId();

    HttpConnection* Connection() const { return m_connection; }
    HttpConnectionLink* Next() const { return static_cast<HttpConnectionLink*>(NextElement()); }
    // When the link was last chosen (a program-wide counter: smaller is longer ago).
    uint64_t LastUse() const { return m_lastUse; }
    void Touch();

private:
    HttpConnection* m_connection;
    uint64_t m_lastUse = 0;
};
