// comm/http/ConnectionLink.h
// A server queue's hold on one of its connections (HTTP or FTP), kept in least recently used order.
#pragma once

#include "core/containers/ListElement.h"

#include <cstdint>

// The queues close idle connections of any protocol through this base; destroying a link
// closes its connection.
class ConnectionLink : public ListElement {
public:
    ConnectionLink();
    ~ConnectionLink() override = default;

    virtual bool IsIdle() = 0;
    virtual bool CanTakeRequest() = 0;
    virtual void PrepareClose() {}
    virtual bool HasId(uint32_t id) = 0;
    virtual bool SafeToDelete() = 0;
    virtual uint32_t GetId() = 0;

    ConnectionLink* Next() const { return static_cast<ConnectionLink*>(NextElement()); }
    // When the link was last chosen (a program-wide counter: smaller is longer ago).
    uint64_t LastUse() const { return m_lastUse; }
    void Touch();

private:
    uint64_t m_lastUse = 0;
};
