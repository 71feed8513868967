// doc/text/NameTable.h
// A fixed table of names sorted by length, with a bucket index of start positions per length.
#pragma once

#include <cstdint>

// The names of length L are the entries starts[L] up to starts[L + 1]; the index has
// maxLength + 2 entries. Within one length the entries keep their stored order.
struct NameTable {
    const char* const* names;
    const int32_t* codes;
    const uint16_t* starts;
    int maxLength;
    int count;

    // The code of the first entry of that length whose name matches (ASCII case ignored
    // unless caseSensitive), or notFound. A name longer than the longest is unknown at once.
    int32_t Lookup(const char* name, int length, int32_t notFound, bool caseSensitive = false) const;
    // The name of the first entry with the code, in stored order, or null.
    const char* NameOf(int32_t code) const;
};
