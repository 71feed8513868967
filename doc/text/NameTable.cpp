// doc/text/NameTable.cpp
// Lookups in the length-bucketed name tables.
#include "doc/text/NameTable.h"

#include "doc/text/AsciiClasses.h"

#include <cstring>

int32_t NameTable::Lookup(const char* name, int length, int32_t notFound, bool caseSensitive) const
{
    if (!name || length < 0 || length > maxLength)
        return notFound;
    if (length == 0)
        return starts[0] < starts[1] ? codes[starts[0]] : notFound;
    // Most entries of a length differ in the first byte: that byte is compared before the rest.
    if (caseSensitive) {
        for (int i = starts[length]; i < starts[length + 1]; ++i) {
            if (names[i][0] == name[0] && std::memcmp(names[i] + 1, name + 1, length - 1) == 0)
                return codes[i];
        }
        return notFound;
    }
    const unsigned char first = AsciiLower(static_cast<unsigned char>(name[0]));
    for (int i = starts[length]; i < starts[length + 1]; ++i) {
        if (AsciiLower(static_cast<unsigned char>(names[i][0])) == first &&
            AsciiEqualNoCase(names[i] + 1, name + 1, length - 1))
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
