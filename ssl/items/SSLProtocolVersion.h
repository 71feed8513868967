// ssl/items/SSLProtocolVersion.h
// The two-byte protocol version of SSL 3.0 and TLS (major, minor).
#pragma once

#include "ssl/items/SSLDataItem.h"

// Stores major and minor as two bytes in wire order, which the inherited decoding fills and
// encoding reads through the data pointer. A default object is 3, 1. Equality means the same pair;
// no ordering is offered.
class SSLProtocolVersion : public SSLDataItem {
public:
    SSLProtocolVersion() : SSLProtocolVersion(3, 1) {}
    SSLProtocolVersion(uint8_t major, uint8_t minor) : SSLDataItem(2), m_bytes {major, minor} { SetData(m_bytes); }
    SSLProtocolVersion(const SSLProtocolVersion& other)
        : SSLDataItem(other),
          m_bytes {other.m_bytes[0], other.m_bytes[1]}
    {
        SetData(m_bytes);
    }
    SSLProtocolVersion& operator=(const SSLProtocolVersion& other)
    {
        // Only the bytes change; this object's data pointer, read position, alert and parent stay
        // as they were.
        Set(other.Major(), other.Minor());
        return *this;
    }
    void Set(uint8_t major, uint8_t minor)
    {
        m_bytes[0] = major;
        m_bytes[1] = minor;
    }
    uint8_t Major() const { return m_bytes[0]; }
    uint8_t Minor() const { return m_bytes[1]; }
    bool operator==(const SSLProtocolVersion& other) const
    {
        return Major() == other.Major() && Minor() == other.Minor();
    }

private:
    uint8_t m_bytes[2];
};
