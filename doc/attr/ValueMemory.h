// doc/attr/ValueMemory.h
// Memory for a document's attribute values: its pool, with large blocks kept beside it.
#pragma once

#include <cstddef>
#include <vector>

class MemoryPool;

// Values are never freed one by one: everything goes when the memory does. A block larger
// than a pool chunk, or any block when there is no pool, comes from the heap and is
// remembered here, so even a megabyte-long attribute value is kept whole.
class ValueMemory {
public:
    // The pool is not owned; null keeps every block on the heap.
    explicit ValueMemory(MemoryPool* pool);
    ~ValueMemory();
    ValueMemory(const ValueMemory&) = delete;
    ValueMemory& operator=(const ValueMemory&) = delete;

    // n bytes aligned for any object; never null (the heap serves what the pool cannot).
    void* Allocate(size_t n);
    // A copy of n bytes and a NUL after them.
    char* CopyText(const char* text, size_t n);
    MemoryPool* GetPool() const { return m_pool; }

private:
    MemoryPool* m_pool;
    std::vector<void*> m_heapBlocks;
};
