// comm/sockets/SecureBuffer.cpp
// A growable byte buffer whose memory is overwritten with zeros before it is given back.
#include "comm/sockets/SecureBuffer.h"

#include <cstring>
#include <new>

namespace {

constexpr size_t kMinimumCapacity = 16384;

// Zeroing that the compiler may not drop as a dead store before the free.
void Wipe(uint8_t* data, size_t length)
{
    volatile uint8_t* p = data;
    while (length--)
        *p++ = 0;
}

}  // namespace

SecureBuffer::~SecureBuffer()
{
    if (m_data) {
        Wipe(m_data, m_capacity);
        delete[] m_data;
    }
}

bool SecureBuffer::Reserve(size_t size)
{
    if (size <= m_capacity)
        return true;
    const size_t capacity = size < kMinimumCapacity ? kMinimumCapacity : size;
    auto* grown = new (std::nothrow) uint8_t[capacity];
    if (!grown)
        return false;
    if (m_length)
        std::memcpy(grown, m_data, m_length);
    std::memset(grown + m_length, 0, capacity - m_length);
    if (m_data) {
        Wipe(m_data, m_capacity);
        delete[] m_data;
    }
    m_data = grown;
    m_capacity = capacity;
    return true;
}

bool SecureBuffer::Append(const void* bytes, size_t length)
{
    if (length == 0)
        return true;
    if (length > SIZE_MAX - m_length || !Reserve(m_length + length))
        return false;
    std::memcpy(m_data + m_length, bytes, length);
    m_length += length;
    return true;
}

void SecureBuffer::Consume(size_t length)
{
    if (length >= m_length) {
        if (m_data)
            Wipe(m_data, m_length);
        m_length = 0;
        return;
    }
    std::memmove(m_data, m_data + length, m_length - length);
    Wipe(m_data + m_length - length, length);
    m_length -= length;
}
