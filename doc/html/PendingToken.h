// doc/html/PendingToken.h
// A token handed back to the tokenizer, and the raw-text scanner's in-comment state.
#pragma once

#include <cstdint>

// Each document owns one: frames parse interleaved, and a shared push-back or comment flag
// would leak from one document into another.
struct PendingToken {
    const char* start = nullptr;  // for a start tag: its attribute text
    int32_t length = 0;
    int32_t code = 0;
    int32_t valid = 0;      // 1 while a pushed-back token waits
    int32_t inComment = 0;  // SkipToEndTag stopped inside a comment
};
