// core/MemoryPool.cpp
// An arena of memory chunks freed as a whole, charged to one kind of the memory manager's usage.
#include "core/MemoryPool.h"

#include "core/MemoryChunk.h"
#include "core/MemoryManager.h"

#include <new>

// Serves requests from the newest chunk and starts another when that chunk refuses. A chunk is
// charged to the memory manager with its whole capacity at the moment the pool closes it, so an
// open chunk is not yet counted. Clear drops all chunks together and takes back the charges of the
// closed ones, and the destructor relies on it. The placement operators at the end lead
// new-expressions into a pool.
MemoryPool::MemoryPool(Kind kind)
    : kind_(kind)
{
}

MemoryPool::~MemoryPool()
{
    Clear();
}

// Needs at least one chunk, which both callers check. The IsOpen test keeps a chunk from being
// charged twice when Close is followed by a new allocation.
void MemoryPool::CloseNewest()
{
    MemoryChunk& newest = *chunks_.back();
    if (newest.IsOpen()) {
        newest.Close();
        AccountUsage(newest.capacity());
    }
}

template <typename AllocateInChunk>
void* MemoryPool::AllocateWith(size_t n, AllocateInChunk allocate)
{
    if (!chunks_.empty()) {
        if (void* p = allocate(*chunks_.back()))
            return p;
    }
    // No chunk can serve it: keep the open chunk for the requests that fit.
    if (n > MemoryChunk::kChunkSize)
        return nullptr;
    if (!chunks_.empty())
        CloseNewest();
    std::unique_ptr<MemoryChunk> chunk(new (std::nothrow) MemoryChunk);
    if (!chunk)
        return nullptr;
    chunks_.push_back(std::move(chunk));
    return allocate(*chunks_.back());
}

void* MemoryPool::Allocate(size_t n)
{
    return AllocateWith(n, [n](MemoryChunk& c) { return c.AllocateAligned(n); });
}

void* MemoryPool::AllocateUnaligned(size_t n)
{
    return AllocateWith(n, [n](MemoryChunk& c) { return c.Allocate(n); });
}

void MemoryPool::Free(void* pointer, size_t size)
{
    for (auto it = chunks_.rbegin(); it != chunks_.rend(); ++it) {
        if ((*it)->Free(pointer, size))
            return;
    }
}

void MemoryPool::Close()
{
    if (!chunks_.empty())
        CloseNewest();
}

void MemoryPool::Clear()
{
    // Summed before the chunks are destroyed, since their capacities are gone afterwards.
    int64_t closedBytes = 0;
    for (const auto& chunk : chunks_) {
        if (!chunk->IsOpen())
            closedBytes += chunk->capacity();
    }
    chunks_.clear();
    if (closedBytes)
        AccountUsage(-closedBytes);
}

void MemoryPool::AccountUsage(int64_t bytes)
{
    MemoryManager* manager = MemoryManager::Instance();
    if (!manager || kind_ == NotAccounted)
        return;
    const uint32_t amount = static_cast<uint32_t>(bytes > 0 ? bytes : -bytes);
    const bool add = bytes > 0;
    switch (kind_) {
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

// Being noexcept, a null result makes the new-expression yield null without running the
// constructor.
void* operator new(size_t size, MemoryPool& pool) noexcept
{
    return pool.Allocate(size);
}

void* operator new[](size_t size, MemoryPool& pool) noexcept
{
    return pool.Allocate(size);
}

// Called only if a constructor throws; the memory stays in the pool until Clear.
void operator delete(void*, MemoryPool&) noexcept
{
}

void operator delete[](void*, MemoryPool&) noexcept
{
}
