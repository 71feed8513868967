// core/memory/MemoryChunk.h
// One block of pool memory handed out by a bump pointer, with a free list kept inside it.
#pragma once

#include "core/containers/ListElement.h"

#include <cstddef>
#include <cstdint>

// Listed in its pool, newest last.
class MemoryChunk : public ListElement {
public:
    static constexpr uint32_t kChunkSize = 65471;
    // Every aligned block starts at a multiple of this.
    static constexpr uint32_t kAlignment = alignof(std::max_align_t);

    MemoryChunk();
    ~MemoryChunk() override;
    MemoryChunk(const MemoryChunk&) = delete;
    MemoryChunk& operator=(const MemoryChunk&) = delete;

    // n bytes at the next aligned offset, or null when they do not fit.
    void* AllocateAligned(size_t n);
    // A freed block of exactly n bytes when there is one, else the next n bytes unaligned.
    void* Allocate(size_t n);
    // The newest freed block of exactly n bytes, taken off the free list; null when none.
    void* FindFreedBlock(size_t n);
    // 0 when the pointer does not lie in the handed-out part of the chunk; else 1, and the
    // block is listed for reuse when the chunk has room for the list entry.
    int Free(void* pointer, size_t size);
    // Stops the chunk serving allocations; its size becomes the size it used.
    void Close();
    bool IsOpen() const { return !m_closed; }

    uint32_t capacity() const { return m_capacity; }
    uint32_t used() const { return m_used; }
    uint32_t freeListBytes() const { return m_freeListBytes; }
    uint32_t available() const { return m_capacity - m_used - m_freeListBytes; }
    MemoryChunk* Prev() const { return static_cast<MemoryChunk*>(PrevElement()); }
    MemoryChunk* Next() const { return static_cast<MemoryChunk*>(NextElement()); }

private:
    static constexpr uint32_t kEntrySize = 8;

    // The next n bytes after the used part, or null when they do not fit.
    void* TakeNext(size_t n);

    void ReadEntry(uint32_t at, uint32_t& size, uint32_t& offset) const;
    void WriteEntry(uint32_t at, uint32_t size, uint32_t offset);

    unsigned char* m_buffer;
    uint32_t m_capacity = kChunkSize;
    uint32_t m_used = 0;
    uint32_t m_freeListBytes = 0;
    bool m_closed = false;
};
