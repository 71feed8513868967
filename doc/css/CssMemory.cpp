// doc/css/CssMemory.cpp
// Allocation of style-sheet objects from the value memory in effect or the current pool.
#include "doc/css/CssMemory.h"

#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "doc/attr/ValueMemory.h"

#include <cstring>
#include <new>

namespace {

ValueMemory* g_memory = nullptr;

MemoryPool* CurrentPool()
{
    MemoryManager* manager = MemoryManager::Instance();
    return manager ? manager->currentPool() : nullptr;
}

}  // namespace

CssMemoryScope::CssMemoryScope(ValueMemory* memory) : m_previous(g_memory)
{
    g_memory = memory;
}

CssMemoryScope::~CssMemoryScope()
{
    g_memory = m_previous;
}

ValueMemory* CurrentCssMemory()
{
    return g_memory;
}

bool CssOnHeap()
{
    return !g_memory && !CurrentPool();
}

void* CssAllocate(size_t n)
{
    if (n == 0)
        n = 1;
    if (g_memory)
        return g_memory->Allocate(n);
    if (MemoryPool* pool = CurrentPool()) {
        if (void* p = pool->Allocate(n))
            return p;
    }
    // A block larger than a pool chunk outside any value memory stays with the program.
    return ::operator new(n);
}

char* CssCopyText(const char* text, size_t n)
{
    char* copy = static_cast<char*>(CssAllocate(n + 1));
    if (n && text)
        std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}
