// core/memory/MemoryChunk.cpp
// One block of pool memory handed out by a bump pointer, with a free list kept inside it.
#include "core/memory/MemoryChunk.h"

#include <cstdlib>
#include <cstring>

// The free list lives at the end of the buffer and grows downward: each entry is a 32-bit
// block size followed by the block's 32-bit offset, the newest entry at the lowest address.

MemoryChunk::MemoryChunk() : m_buffer(static_cast<unsigned char*>(std::malloc(kChunkSize)))
{
    // Without a buffer the chunk has no room and every allocation from it fails.
    if (!m_buffer)
        m_capacity = 0;
}

MemoryChunk::~MemoryChunk()
{
    std::free(m_buffer);
}

void MemoryChunk::ReadEntry(uint32_t at, uint32_t& size, uint32_t& offset) const
{
    std::memcpy(&size, m_buffer + at, 4);
    std::memcpy(&offset, m_buffer + at + 4, 4);
}

void MemoryChunk::WriteEntry(uint32_t at, uint32_t size, uint32_t offset)
{
    std::memcpy(m_buffer + at, &size, 4);
    std::memcpy(m_buffer + at + 4, &offset, 4);
}

void* MemoryChunk::TakeNext(size_t n)
{
    if (n > available())
        return nullptr;
    void* result = m_buffer + m_used;
    m_used += static_cast<uint32_t>(n);
    return result;
}

void* MemoryChunk::AllocateAligned(size_t n)
{
    if (m_closed || !m_buffer)
        return nullptr;
    const uint32_t aligned = (m_used + kAlignment - 1) / kAlignment * kAlignment;
    // The rounding is kept even when the allocation then fails.
    m_used = aligned <= m_capacity - m_freeListBytes ? aligned : m_capacity - m_freeListBytes;
    return TakeNext(n);
}

void* MemoryChunk::Allocate(size_t n)
{
    if (m_closed || !m_buffer)
        return nullptr;
    if (m_freeListBytes) {
        if (void* reused = FindFreedBlock(n))
            return reused;
    }
    return TakeNext(n);
}

void* MemoryChunk::FindFreedBlock(size_t n)
{
    const uint32_t newest = m_capacity - m_freeListBytes;
    for (uint32_t at = newest; at < m_capacity; at += kEntrySize) {
        uint32_t size, offset;
        ReadEntry(at, size, offset);
        if (size != n)
            continue;
        // Close the gap: the newer entries move up by one entry.
        std::memmove(m_buffer + newest + kEntrySize, m_buffer + newest, at - newest);
        m_freeListBytes -= kEntrySize;
        return m_buffer + offset;
    }
    return nullptr;
}

int MemoryChunk::Free(void* pointer, size_t size)
{
    unsigned char* p = static_cast<unsigned char*>(pointer);
    if (p < m_buffer || p >= m_buffer + m_used)
        return 0;
    const uint32_t offset = static_cast<uint32_t>(p - m_buffer);
    // A block that does not lie wholly in the handed-out part is never listed: reusing
    // it would hand out memory that is not free.
    if (size == 0 || size > m_used - offset)
        return 1;
    if (available() >= kEntrySize + 1) {
        m_freeListBytes += kEntrySize;
        WriteEntry(m_capacity - m_freeListBytes, static_cast<uint32_t>(size), offset);
    }
    return 1;
}

void MemoryChunk::Close()
{
    if (m_closed)
        return;
    // The buffer is not shrunk: blocks already handed out must never move.
    m_freeListBytes = 0;
    m_capacity = m_used;
    m_closed = true;
}
