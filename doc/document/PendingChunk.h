// doc/document/PendingChunk.h
// One piece of the text that scripts wrote: at most 32766 bytes followed by a NUL.
#pragma once

#include "core/containers/ListElement.h"

#include <cstddef>
#include <memory>

class PendingChunk : public ListElement {
public:
    static constexpr size_t kCapacity = 32766;

    PendingChunk();
    ~PendingChunk() override;

    // Copies as much of the text as fits; the number of bytes taken.
    size_t Append(const char* text, size_t length);
    // Drops n bytes (fewer than the chunk holds) from the front, then pulls bytes forward
    // from the chunks after it until this one is full again; chunks emptied so are deleted.
    void Consume(size_t n);
    // Drops n bytes (at most what the chunk holds) from the end.
    void DropBack(size_t n);

    const char* GetData() const { return m_buffer.get(); }
    size_t GetLength() const { return m_length; }
    PendingChunk* NextChunk() const { return static_cast<PendingChunk*>(NextElement()); }

private:
    std::unique_ptr<char[]> m_buffer;
    size_t m_length = 0;
};
