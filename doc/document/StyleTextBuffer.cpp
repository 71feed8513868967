// doc/document/StyleTextBuffer.cpp
// Appending to and reading collected element text.
#include "doc/document/StyleTextBuffer.h"

#include "doc/attr/ValueMemory.h"

#include <new>

// Collects text as a linked list whose nodes and bytes both come from the caller's ValueMemory, so
// that memory must outlive the buffer. Joined reads the chunks back in append order, by stored
// length and not up to a terminator.
void StyleTextBuffer::Append(ValueMemory& memory, const char* text, size_t length)
{
    if (!text || length == 0)
        return;
    StyleTextChunk* chunk = new (memory.Allocate(sizeof(StyleTextChunk))) StyleTextChunk;
    chunk->text = memory.CopyText(text, length);
    chunk->length = length;
    if (last)
        last->next = chunk;
    else
        first = chunk;
    last = chunk;
    ++chunkCount;
}

std::string StyleTextBuffer::Joined() const
{
    std::string out;
    for (const StyleTextChunk* c = first; c; c = c->next)
        out.append(c->text, c->length);
    return out;
}
