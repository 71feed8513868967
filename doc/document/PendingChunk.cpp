// doc/document/PendingChunk.cpp
// Filling, consuming and refilling one piece of script-written text.
#include "doc/document/PendingChunk.h"

#include <algorithm>
#include <cstring>

// Keeps text in one fixed buffer that stays NUL-terminated after each change, hence the extra
// byte. Append fills the tail, while Consume cuts the front and refills from the chunks that
// follow.
PendingChunk::PendingChunk() : m_buffer(new char[kCapacity + 1])
{
    m_buffer[0] = '\0';
}

PendingChunk::~PendingChunk() = default;

size_t PendingChunk::Append(const char* text, size_t length)
{
    // With 32760 bytes held and 10 offered, 6 are taken; the caller has to place the other 4.
    const size_t n = std::min(length, kCapacity - m_length);
    if (n == 0)
        return 0;
    std::memcpy(m_buffer.get() + m_length, text, n);
    m_length += n;
    m_buffer[m_length] = '\0';
    return n;
}

void PendingChunk::Consume(size_t n)
{
    n = std::min(n, m_length);
    std::memmove(m_buffer.get(), m_buffer.get() + n, m_length - n);
    m_length -= n;
    m_buffer[m_length] = '\0';
    while (m_length < kCapacity) {
        PendingChunk* next = NextChunk();
        if (!next)
            break;
        const size_t taken = Append(next->GetData(), next->GetLength());
        if (taken == next->GetLength()) {
            delete next;
            continue;
        }
        // A partial take means this chunk is full, so the loop ends once the neighbour's remainder
        // has moved to its front.
        std::memmove(next->m_buffer.get(), next->m_buffer.get() + taken, next->m_length - taken);
        next->m_length -= taken;
        next->m_buffer[next->m_length] = '\0';
    }
}

void PendingChunk::DropBack(size_t n)
{
    m_length -= std::min(n, m_length);
    m_buffer[m_length] = '\0';
}
