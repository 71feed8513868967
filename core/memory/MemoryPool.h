// core/memory/MemoryPool.h
// An arena of memory chunks freed as a whole, charged to one kind of the memory manager's usage.
#pragma once

#include "core/containers/LinkedList.h"

#include <cstddef>
#include <cstdint>

class MemoryChunk;

class MemoryPool {
public:
    enum Kind : uint8_t {
        NotAccounted = 0,
        ImageMemory = 1,
        DocumentMemory = 2,
        OtherMemory = 3
    };

    explicit MemoryPool(Kind kind = NotAccounted);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Aligned to alignof(std::max_align_t); null when n is larger than a chunk.
    void* Allocate(size_t n);
    // Unaligned, reusing a freed block of exactly n bytes when there is one.
    void* AllocateUnaligned(size_t n);
    // Offers the block to the chunks from the newest to the oldest; false when none holds it.
    bool Free(void* pointer, size_t size);
    // Closes the newest chunk and charges its size.
    void Close();
    // Deletes every chunk and gives back what the closed ones were charged.
    void Clear();
    // Adds (bytes > 0) to or subtracts (bytes <= 0, its absolute value) from the kind's counter.
    void AccountUsage(int64_t bytes);

    // Bytes the newest chunk can still hand out without a new chunk (0 without one).
    size_t NewestAvailable() const;

    Kind kind() const { return m_kind; }
    int chunkCount() const { return m_chunks.Count(); }

private:
    template <typename AllocateInChunk>
    void* AllocateWith(size_t n, AllocateInChunk allocate);
    void CloseNewest();

    MemoryChunk* Newest() const;

    LinkedList m_chunks;                 // of MemoryChunk, oldest first
    MemoryChunk* m_lastFreed = nullptr;  // the chunk that held the last freed block
    Kind m_kind;
};

// Makes the pool the memory manager's current pool when `use` is set, else the heap.
void UsePool(MemoryPool* pool, bool use);

// Placement in a pool: new (pool) T(...) gives null when the pool cannot serve the size.
// Objects made so are never deleted one by one; the pool frees them as a whole.
void* operator new(size_t size, MemoryPool& pool) noexcept;
void* operator new[](size_t size, MemoryPool& pool) noexcept;
void operator delete(void* pointer, MemoryPool& pool) noexcept;
void operator delete[](void* pointer, MemoryPool& pool) noexcept;
