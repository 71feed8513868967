// doc/css/CssMemory.h
// Where style-sheet objects are allocated: the document's value memory, else the current pool.
#pragma once

#include <cstddef>

class ValueMemory;

// Style-sheet objects are never freed one by one. While a sheet or a STYLE attribute is
// parsed, a CssMemoryScope names the value memory they go to (the document's pool, with
// large blocks kept beside it); without one they come from the memory manager's current
// pool, and without a pool from the heap (the caller then owns them).
class CssMemoryScope {
public:
    explicit CssMemoryScope(ValueMemory* memory);
    ~CssMemoryScope();
    CssMemoryScope(const CssMemoryScope&) = delete;
    CssMemoryScope& operator=(const CssMemoryScope&) = delete;

private:
    ValueMemory* m_previous;
};

// The value memory in effect, or null.
ValueMemory* CurrentCssMemory();
// n bytes aligned for any object from the memory in effect; never null.
void* CssAllocate(size_t n);
// A NUL-terminated copy of n bytes.
char* CssCopyText(const char* text, size_t n);
// True when objects are made on the heap (no value memory and no current pool).
bool CssOnHeap();
