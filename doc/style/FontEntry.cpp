// doc/style/FontEntry.cpp
// A face of the font list.
#include "doc/style/FontEntry.h"

#include <cstring>

// Stores a face's number, flags and name, cutting the name to fit; a null name or negative length
// gives an empty one.
FontEntry::FontEntry(int number, const char* name, int length, uint16_t flags)
    : m_number(static_cast<uint16_t>(number)),
      m_flags(flags)
{
    if (!name || length < 0)
        length = 0;
    if (length > kMaxName)
        length = kMaxName;
    if (length)
        std::memcpy(m_name, name, static_cast<size_t>(length));
    m_name[length] = '\0';
}
