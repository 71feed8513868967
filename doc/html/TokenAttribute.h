// doc/html/TokenAttribute.h
// One attribute of a tag as the tokenizer found it: its code and spans in the source text.
#pragma once

#include <cstdint>

// The tokenizer fills a caller's array of these in source order and ends it with an entry
// whose code is 0. The pointers refer to the caller's text and live only as long as it.
struct TokenAttribute {
    int32_t code = 0;             // attribute code: 1 an unknown name, 0 an empty one
    const char* value = nullptr;  // after an opening quote; null when there was no '='
    int32_t valueLength = 0;
    const char* name = nullptr;
    int32_t nameLength = 0;
};
