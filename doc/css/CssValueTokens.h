// doc/css/CssValueTokens.h
// The value tokens of the declaration being read, as the sheet and STYLE-attribute parsers keep them.
#pragma once

#include "doc/css/CssPropertyValue.h"

#include <cstdint>

class LinkedList;
class Url;

struct CssValueTokens {
    const char* starts[kCssMaxValueTokens];
    int32_t lengths[kCssMaxValueTokens];
    uint32_t codes[kCssMaxValueTokens];
    int count = 0;
    const char* name = nullptr;
    int nameLength = 0;
    bool minus = false;

    bool Full() const { return count >= kCssMaxValueTokens; }
    // Keeps a token (nothing when 50 are kept).
    void Add(uint32_t code, const char* start, int32_t length)
    {
        if (Full())
            return;
        starts[count] = start;
        lengths[count] = length;
        codes[count] = code;
        ++count;
    }
    void Clear()
    {
        count = 0;
        name = nullptr;
        nameLength = 0;
        minus = false;
    }
    int Parse(LinkedList* list, const Url* base, bool important) const
    {
        return ParseCssPropertyValue(list, base, name, nameLength, starts, lengths, codes, count, important, minus);
    }
};

// The text of a number token written after '-': widened to take the sign.
inline void WidenNegativeNumber(uint32_t previous, const char* text, const char*& start, int32_t& length)
{
    if (previous == '-' && start > text && start[-1] == '-') {
        --start;
        ++length;
    }
}
