// core/memory/MemoryPool.cpp
// An arena of memory chunks freed as a whole, charged to one kind of the memory manager's usage.
#include "core/memory/MemoryPool.h"

#include "core/memory/MemoryChunk.h"
#include "core/memory/MemoryManager.h"

#include <new>

MemoryPool::MemoryPool(Kind kind) : m_kind(kind)
{
}

MemoryPool::~MemoryPool()
{
    Clear();
}

MemoryChunk* MemoryPool::Newest() const
{
    return static_cast<MemoryChunk*>(m_chunks.Last());
}

size_t MemoryPool::NewestAvailable() const
{
    const MemoryChunk* newest = Newest();
    return newest && newest->IsOpen() ? newest->available() : 0;
}

void MemoryPool::CloseNewest()
{
    MemoryChunk& newest = *Newest();
    if (newest.IsOpen()) {
        newest.Close();
        AccountUsage(newest.capacity());
    }
}

template <typename AllocateInChunk>
void* MemoryPool::AllocateWith(size_t n, AllocateInChunk allocate)
{
    if (MemoryChunk* newest = Newest()) {
        if (void* p = allocate(*newest))
            return p;
    }
    // No chunk can serve it: keep the open chunk for the requests that fit.
    if (n > MemoryChunk::kChunkSize)
        return nullptr;
    if (Newest())
        CloseNewest();
    MemoryChunk* chunk = new (std::nothrow) MemoryChunk;
    if (!chunk)
        return nullptr;
    chunk->AppendTo(&m_chunks);
    return allocate(*chunk);
}

void* MemoryPool::Allocate(size_t n)
{
    return AllocateWith(n, [n](MemoryChunk& c) { return c.AllocateAligned(n); });
}

void* MemoryPool::AllocateUnaligned(size_t n)
{
    return AllocateWith(n, [n](MemoryChunk& c) { return c.Allocate(n); });
}

bool MemoryPool::Free(void* pointer, size_t size)
{
    // Blocks are mostly freed in runs from one chunk (a tree released in the order it was
    // built): the chunk that took the last one is asked first. The chunks' ranges never
    // overlap, so the answer is the one the walk would give.
    if (m_lastFreed && m_lastFreed->Free(pointer, size))
        return true;
    for (MemoryChunk* chunk = Newest(); chunk; chunk = chunk->Prev()) {
        if (chunk != m_lastFreed && chunk->Free(pointer, size)) {
            m_lastFreed = chunk;
            return true;
        }
    }
    return false;
}

void MemoryPool::Close()
{
    if (Newest())
        CloseNewest();
}

void MemoryPool::Clear()
{
    int64_t closedBytes = 0;
    for (MemoryChunk* chunk = static_cast<MemoryChunk*>(m_chunks.First()); chunk; chunk = chunk->Next()) {
        if (!chunk->IsOpen())
            closedBytes += chunk->capacity();
    }
    m_lastFreed = nullptr;
    m_chunks.Clear();
    if (closedBytes)
        AccountUsage(-closedBytes);
}

void MemoryPool::AccountUsage(int64_t bytes)
{
    MemoryManager* manager = MemoryManager::Instance();
    if (!manager || m_kind == NotAccounted)
        return;
    // The counters are 64-bit: a cut here would miscount pools above 4 GiB for good.
    const uint64_t amount = bytes > 0 ? static_cast<uint64_t>(bytes) : 0 - static_cast<uint64_t>(bytes);
    const bool add = bytes > 0;
    switch (m_kind) {
    case ImageMemory:
        add ? manager->AddImageMemory(amount) : manager->SubImageMemory(amount);
        break;
    case DocumentMemory:
        add ? manager->AddDocumentMemory(amount) : manager->SubDocumentMemory(amount);
        break;
    case OtherMemory:
        add ? manager->AddOtherMemory(amount) : manager->SubOtherMemory(amount);
        break;
    case NotAccounted:
        break;
    }
}

void UsePool(MemoryPool* pool, bool use)
{
    if (MemoryManager* manager = MemoryManager::Instance())
        manager->SetCurrentPool(use ? pool : nullptr);
}

void* operator new(size_t size, MemoryPool& pool) noexcept
{
    return pool.Allocate(size);
}

void* operator new[](size_t size, MemoryPool& pool) noexcept
{
    return pool.Allocate(size);
}

void operator delete(void*, MemoryPool&) noexcept
{
}

void operator delete[](void*, MemoryPool&) noexcept
{
}
