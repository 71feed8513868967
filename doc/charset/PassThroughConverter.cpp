// doc/charset/PassThroughConverter.cpp
// The converter of text that is already in the program's character set.
#include "doc/charset/PassThroughConverter.h"

#include <cstring>

size_t PassThroughConverter::Convert(const char* input, size_t length, char* output, size_t capacity, size_t& consumed)
{
    const size_t n = length < capacity ? length : capacity;
    if (n)
        std::memcpy(output, input, n);
    consumed = n;
    return n;
}
