// doc/document/StyleTextBuffer.h
// The collected text of a STYLE, LINK or SCRIPT element, as a list of pooled chunks.
#pragma once

#include <cstddef>
#include <string>

class ValueMemory;

struct StyleTextChunk {
    char* text = nullptr;
    size_t length = 0;
    StyleTextChunk* next = nullptr;
};

struct StyleTextBuffer {
    StyleTextChunk* first = nullptr;
    StyleTextChunk* last = nullptr;
    size_t chunkCount = 0;

    // Appends a copy of the text as a new chunk (nothing for an empty text).
    void Append(ValueMemory& memory, const char* text, size_t length);
    // All chunks joined.
    std::string Joined() const;
};
