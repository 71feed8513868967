// core/memory/NewInCurrentPool.h
// Makes an object in the memory manager's current pool, or on the heap when no pool is current.
#pragma once

#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"

#include <new>
#include <utility>

// The object lives as long as the pool (its destructor never runs); without a current pool
// (or when the pool cannot serve the size) it comes from the heap and the caller owns it.
template <typename T, typename... Args>
T* NewInCurrentPool(Args&&... args)
{
    MemoryManager* manager = MemoryManager::Instance();
    MemoryPool* pool = manager ? manager->currentPool() : nullptr;
    if (pool) {
        if (void* p = pool->Allocate(sizeof(T)))
            return new (p) T(std::forward<Args>(args)...);
    }
    return new T(std::forward<Args>(args)...);
}
