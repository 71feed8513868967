// comm/sockets/SecureBuffer.h
// A growable byte buffer whose memory is overwritten with zeros before it is given back.
#pragma once

#include "core/containers/ListElement.h"

#include <cstddef>
#include <cstdint>

// For derived buffer classes of the secure layers: the bytes it held never stay behind in
// freed memory.
class SecureBuffer : public ListElement {
public:
    SecureBuffer() = default;
    // Zeroes the whole capacity before freeing it.
    ~SecureBuffer() override;

    // Grows to at least `size` bytes and at least 16384, keeping the used bytes; the old
    // memory is zeroed before it is freed. False when the memory cannot be had.
    bool Reserve(size_t size);
    // Appends bytes, growing as needed.
    bool Append(const void* bytes, size_t length);
    // Removes `length` bytes from the front, moving the rest down (the freed tail is zeroed).
    void Consume(size_t length);

    uint8_t* Data() const { return m_data; }
    size_t Capacity() const { return m_capacity; }
    size_t Length() const { return m_length; }
    uintptr_t Owner() const { return m_owner; }
    void SetOwner(uintptr_t owner) { m_owner = owner; }

private:
    uintptr_t m_owner = 0;
    uint8_t* m_data = nullptr;
    size_t m_capacity = 0;
    size_t m_length = 0;
};
