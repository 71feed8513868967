// doc/text/NameTable.cpp
// Lookups in the length-bucketed name tables.
#include "doc/text/NameTable.h"

#include "doc/text/AsciiClasses.h"

#include <cstring>

int32_t NameTable::Lookup(const char* name, int length, int32_t notFound, bool caseSensitive) const
{
    if (!name || length < 0 || length > maxLength)
        return notFound;
    for (int i = starts[length]; i < starts[length + 1]; ++i) {
        const bool same =
            caseSensitive ? std::memcmp(names[i], name, length) == 0 : AsciiEqualNoCase(names[i], name, length);
        if (same)
            return codes[i];
    }
    return notFound;
}

const char* NameTable::NameOf(int32_t code) const
{
    for (int i = 0; i < count; ++i) {
        if (codes[i] == code)
            return names[i];
    }
    return nullptr;
}
