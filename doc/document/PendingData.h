// doc/document/PendingData.h
// The text scripts wrote that waits to be parsed, as a list of chunks; one buffer per level of running scripts.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"

#include <cstddef>

class PendingChunk;

// A document keeps a stack of these (newest last): a script that starts while another one
// runs gets a buffer of its own, whose text is parsed before what the outer one wrote.
// Text of any size is kept: every chunk but the last is full, and no chunk is empty.
class PendingData : public ListElement {
public:
    PendingData() = default;
    ~PendingData() override;

    // Fills the last chunk, then adds chunks.
    void Append(const char* text, size_t length);
    // The bytes of all chunks.
    size_t GetLength() const;
    // Drops n bytes from the front: whole chunks first, then the front of the next one.
    void Consume(size_t n);
    // Drops n bytes from the end.
    void DropBack(size_t n);
    // The bytes of the first chunk (null and 0 when there is none).
    const char* GetFirst(size_t& length) const;
    // The first chunk exists and is not empty.
    bool HasData() const;
    // Moves all of the other buffer's text to the end of this one.
    void AppendFrom(PendingData& other);
    int ChunkCount() const { return m_chunks.Count(); }

private:
    PendingChunk* FirstChunk() const;
    PendingChunk* LastChunk() const;

    LinkedList m_chunks;
};
