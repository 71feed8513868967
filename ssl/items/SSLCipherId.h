// ssl/items/SSLCipherId.h
// The two id bytes of an SSL 3.0 / TLS cipher suite.
#pragma once

#include "ssl/items/SSLDataItem.h"

// Holds two id bytes in place and lets the inherited fixed-size decoding and encoding work on them
// through the data pointer. Comparison looks at the bytes alone, not at alerts or read position.
class SSLCipherId : public SSLDataItem {
public:
    SSLCipherId() : SSLCipherId(0, 0) {}
    SSLCipherId(uint8_t first, uint8_t second) : SSLDataItem(2), m_bytes {first, second} { SetData(m_bytes); }
    SSLCipherId(const SSLCipherId& other) : SSLDataItem(other), m_bytes {other.m_bytes[0], other.m_bytes[1]}
    {
        // Without this the copy would have null data, and Decode and Encode would do nothing.
        SetData(m_bytes);
    }
    SSLCipherId& operator=(const SSLCipherId& other)
    {
        m_bytes[0] = other.m_bytes[0];
        m_bytes[1] = other.m_bytes[1];
        return *this;
    }
    bool operator==(const SSLCipherId& other) const
    {
        return m_bytes[0] == other.m_bytes[0] && m_bytes[1] == other.m_bytes[1];
    }
    uint8_t First() const { return m_bytes[0]; }
    uint8_t Second() const { return m_bytes[1]; }

private:
    uint8_t m_bytes[2];
};
