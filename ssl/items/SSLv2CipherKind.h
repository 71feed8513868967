// ssl/items/SSLv2CipherKind.h
// The three bytes of an SSL 2.0 cipher kind; SSL 3.0 suites travel in SSL 2.0 hellos as {0, id}.
#pragma once

#include "ssl/items/SSLCipherId.h"

// Holds three bytes for the inherited fixed-size decoding and encoding, and can be built from a
// two-byte suite id by putting 0 in front: the id {0, 5} becomes {0, 0, 5}. That conversion is
// explicit, so an id never turns into a kind unnoticed.
class SSLv2CipherKind : public SSLDataItem {
public:
    SSLv2CipherKind() : SSLv2CipherKind(0, 0, 0) {}
    SSLv2CipherKind(uint8_t a, uint8_t b, uint8_t c) : SSLDataItem(3), m_bytes {a, b, c} { SetData(m_bytes); }
    explicit SSLv2CipherKind(const SSLCipherId& id) : SSLv2CipherKind(0, id.First(), id.Second()) {}
    SSLv2CipherKind(const SSLv2CipherKind& other)
        : SSLDataItem(other),
          m_bytes {other.m_bytes[0], other.m_bytes[1], other.m_bytes[2]}
    {
        SetData(m_bytes);
    }
    SSLv2CipherKind& operator=(const SSLv2CipherKind& other)
    {
        for (int i = 0; i < 3; ++i)
            m_bytes[i] = other.m_bytes[i];
        return *this;
    }
    bool operator==(const SSLv2CipherKind& other) const
    {
        return m_bytes[0] == other.m_bytes[0] && m_bytes[1] == other.m_bytes[1] && m_bytes[2] == other.m_bytes[2];
    }
    // The index must be 0, 1 or 2; it is not checked.
    uint8_t Byte(int index) const { return m_bytes[index]; }

private:
    uint8_t m_bytes[3];
};
