// core/text/ByteBuffer.h
// A growable, owned array of bytes.
#pragma once

// Owns `Size()` bytes at `Data()` (null and 0 when empty). Allocation failures
// leave the buffer empty (Allocate) or unchanged (Resize) instead of throwing.
class ByteBuffer {
public:
    ByteBuffer();  // 2 bytes
    explicit ByteBuffer(int size);
    // A copy of the text with its NUL; a null text gives an empty buffer.
    explicit ByteBuffer(const char* text);
    ~ByteBuffer();

    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    char* Data() { return m_data; }
    const char* Data() const { return m_data; }
    int Size() const { return m_size; }

    // Empties the buffer, then allocates `size` bytes.
    char* Init(int size);
    // Frees the old bytes; for a size above 0 allocates that many with the first
    // byte 0. Returns the data, null for a size of 0 or below or when allocation fails.
    char* Allocate(int size);
    void Free();
    // Keeps the first min(old, new) bytes. Returns false, leaving the buffer as it
    // was, when the new array cannot be allocated. A size of 0 or below frees.
    bool Resize(int newSize);

private:
    char* m_data = nullptr;
    int m_size = 0;
};
