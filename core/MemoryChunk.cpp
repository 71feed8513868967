// core/MemoryChunk.cpp
// One block of pool memory handed out by a bump pointer, with a free list kept inside it.
#include "core/MemoryChunk.h"

#include <cstdlib>
#include <cstring>

// The free list lives at the end of the buffer and grows downward: each entry is a 32-bit
// block size followed by the block's 32-bit offset, the newest entry at the lowest address.

MemoryChunk::MemoryChunk() : buffer_(static_cast<unsigned char*>(std::malloc(kChunkSize)))
{
    // Without a buffer the chunk has no room and every allocation from it fails.
    if (!buffer_)
        capacity_ = 0;
}

MemoryChunk::~MemoryChunk()
{
    std::free(buffer_);
}

void MemoryChunk::ReadEntry(uint32_t at, uint32_t& size, uint32_t& offset) const
{
    std::memcpy(&size, buffer_ + at, 4);
    std::memcpy(&offset, buffer_ + at + 4, 4);
}

void MemoryChunk::WriteEntry(uint32_t at, uint32_t size, uint32_t offset)
{
    std::memcpy(buffer_ + at, &size, 4);
    std::memcpy(buffer_ + at + 4, &offset, 4);
}

void* MemoryChunk::TakeNext(size_t n)
{
    if (n > available())
        return nullptr;
    void* result = buffer_ + used_;
    used_ += static_cast<uint32_t>(n);
    return result;
}

void* MemoryChunk::AllocateAligned(size_t n)
{
    if (closed_ || !buffer_)
        return nullptr;
    const uint32_t aligned = (used_ + kAlignment - 1) / kAlignment * kAlignment;
    // The rounding is kept even when the allocation then fails.
    used_ = aligned <= capacity_ - freeListBytes_ ? aligned : capacity_ - freeListBytes_;
    return TakeNext(n);
}

void* MemoryChunk::Allocate(size_t n)
{
    if (closed_ || !buffer_)
        return nullptr;
    if (freeListBytes_) {
        if (void* reused = FindFreedBlock(n))
            return reused;
    }
    return TakeNext(n);
}

void* MemoryChunk::FindFreedBlock(size_t n)
{
    const uint32_t newest = capacity_ - freeListBytes_;
    for (uint32_t at = newest; at < capacity_; at += kEntrySize) {
        uint32_t size, offset;
        ReadEntry(at, size, offset);
        if (size != n)
            continue;
        // Close the gap: the newer entries move up by one entry.
        std::memmove(buffer_ + newest + kEntrySize, buffer_ + newest, at - newest);
        freeListBytes_ -= kEntrySize;
        return buffer_ + offset;
    }
    return nullptr;
}

int MemoryChunk::Free(void* pointer, size_t size)
{
    unsigned char* p = static_cast<unsigned char*>(pointer);
    if (p < buffer_ || p >= buffer_ + used_)
        return 0;
    const uint32_t offset = static_cast<uint32_t>(p - buffer_);
    // A block that does not lie wholly in the handed-out part is never listed: reusing
    // it would hand out memory that is not free.
    if (size == 0 || size > used_ - offset)
        return 1;
    if (available() >= kEntrySize + 1) {
        freeListBytes_ += kEntrySize;
        WriteEntry(capacity_ - freeListBytes_, static_cast<uint32_t>(size), offset);
    }
    return 1;
}

void MemoryChunk::Close()
{
    if (closed_)
        return;
    // The buffer is not shrunk: blocks already handed out must never move.
    freeListBytes_ = 0;
    capacity_ = used_;
    closed_ = true;
}
