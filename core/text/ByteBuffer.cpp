// core/text/ByteBuffer.cpp
// A growable, owned array of bytes.
#include "core/text/ByteBuffer.h"

#include <climits>
#include <cstring>
#include <new>

// Keeps pointer and size in step: either null with 0, or an array of exactly Size() bytes.
// Constructors allocate through Init and Allocate, and Resize swaps in a new array.
ByteBuffer::ByteBuffer()
{
    Init(2);
}

ByteBuffer::ByteBuffer(int size)
{
    Init(size);
}

ByteBuffer::ByteBuffer(const char* text)
{
    if (!text) {
        Init(0);
        return;
    }
    size_t length = strlen(text);
    // The size includes the NUL, and INT_MAX + 1 would not fit an int.
    if (length >= static_cast<size_t>(INT_MAX)) {
        Init(0);
        return;
    }
    if (Init(static_cast<int>(length + 1)))
        memcpy(m_data, text, length + 1);
}

ByteBuffer::~ByteBuffer()
{
    Free();
}

char* ByteBuffer::Init(int size)
{
    m_data = nullptr;
    m_size = 0;
    return Allocate(size);
}

char* ByteBuffer::Allocate(int size)
{
    Free();
    if (size <= 0)
        return nullptr;
    m_data = new (std::nothrow) char[size];
    if (!m_data)
        return nullptr;
    m_size = size;
    m_data[0] = 0;
    return m_data;
}

void ByteBuffer::Free()
{
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
}

bool ByteBuffer::Resize(int newSize)
{
    if (newSize <= 0) {
        Free();
        return true;
    }
    // Allocated before the old array is freed, so a failure loses nothing.
    char* fresh = new (std::nothrow) char[newSize];
    if (!fresh)
        return false;
    int keep = newSize < m_size ? newSize : m_size;
    // Growing from 2 to 8 copies 2 bytes; the other 6 stay uninitialised.
    if (keep > 0)
        memcpy(fresh, m_data, keep);
    else
        fresh[0] = 0;
    delete[] m_data;
    m_data = fresh;
    m_size = newSize;
    return true;
}
