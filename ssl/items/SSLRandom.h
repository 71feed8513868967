// ssl/items/SSLRandom.h
// The 32-byte hello random.
#pragma once

#include "ssl/items/SSLDataItem.h"

// Keeps 32 bytes inside the item for the inherited decoding and encoding. The default constructor
// does not set them, so they must be decoded or written through Bytes before they are read.
class SSLRandom : public SSLDataItem {
public:
    static constexpr uint32_t kSize = 32;
    SSLRandom() : SSLDataItem(kSize) { SetData(m_bytes); }
    SSLRandom(const SSLRandom& other) : SSLDataItem(other)
    {
        *this = other;
        SetData(m_bytes);
    }
    SSLRandom& operator=(const SSLRandom& other)
    {
        for (uint32_t i = 0; i < kSize; ++i)
            m_bytes[i] = other.m_bytes[i];
        return *this;
    }
    uint8_t* Bytes() { return m_bytes; }
    const uint8_t* Bytes() const { return m_bytes; }

private:
    uint8_t m_bytes[kSize];
};
