// doc/attr/ValueMemory.cpp
// Allocation of attribute values from a pool or, for large blocks, the heap.
#include "doc/attr/ValueMemory.h"

#include "core/memory/MemoryPool.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Serves blocks from the pool first and from the heap when the pool gives none. The destructor
// frees those heap blocks, but it runs no destructors of objects placed in them and leaves the
// pool alone.
ValueMemory::ValueMemory(MemoryPool* pool) : m_pool(pool)
{
}

ValueMemory::~ValueMemory()
{
    for (void* block : m_heapBlocks)
        ::operator delete(block);
}

void* ValueMemory::Allocate(size_t n)
{
    if (n == 0)
        n = 1;
    if (m_pool) {
        if (void* p = m_pool->Allocate(n))
            return p;
    }
    // Growing the vector first means that push_back cannot throw and leak the new block.
    m_heapBlocks.reserve(m_heapBlocks.size() + 1);
    void* block = ::operator new(n);
    m_heapBlocks.push_back(block);
    return block;
}

char* ValueMemory::CopyText(const char* text, size_t n)
{
    char* copy = static_cast<char*>(Allocate(n + 1));
    if (n)
        std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}
