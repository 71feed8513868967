// ssl/connection/SSLDataChunk.h
// Bytes queued for sending in records of one content type, with how many have been taken.
#pragma once

#include "core/containers/ListElement.h"

#include <cstdint>
#include <memory>

class SSLDataChunk : public ListElement {
public:
    // Takes the buffer (new char[]).
    SSLDataChunk(uint32_t contentType, char* buffer, uint32_t length)
        : m_type(contentType),
          m_bytes(buffer),
          m_length(length)
    {
    }

    uint32_t ContentType() const { return m_type; }
    const uint8_t* Unsent() const { return reinterpret_cast<const uint8_t*>(m_bytes.get()) + m_taken; }
    uint32_t Left() const { return m_length - m_taken; }
    void Take(uint32_t count) { m_taken += count < Left() ? count : Left(); }

private:
    uint32_t m_type;
    std::unique_ptr<char[]> m_bytes;
    uint32_t m_length;
    uint32_t m_taken = 0;
};
