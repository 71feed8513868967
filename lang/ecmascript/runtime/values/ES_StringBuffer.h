// lang/ecmascript/runtime/values/ES_StringBuffer.h
// The engine's one string type: counted 8-bit text that string values share and that printers and messages grow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

// 8-bit text, counted in bytes and always NUL-terminated once it holds text.
// A string value holds a counted reference to its buffer and never changes
// it; a buffer used for printing or for a message belongs to its maker and
// is not counted. Growth that finds no memory returns 0 and leaves the
// buffer as it was.
class ES_StringBuffer {
public:
    // The longest text a buffer holds (256 MiB). Growth past it fails as if
    // no memory were left, so that a script doubling a string meets an error
    // long before it exhausts the machine.
    static constexpr uint32_t kMaxLength = 256u << 20;

    ES_StringBuffer() = default;
    explicit ES_StringBuffer(const char* text);
    // The 32-bit signed integer in decimal ("%d").
    explicit ES_StringBuffer(int32_t number);
    ES_StringBuffer(const char* bytes, uint32_t length);
    ES_StringBuffer(const ES_StringBuffer& other);
    ES_StringBuffer& operator=(const ES_StringBuffer&) = delete;
    ~ES_StringBuffer();

    // Makes counted records for string values (reference count 0); null
    // when no memory is available for the record itself. Make and MakeJoined
    // put the record and its text in one block of exactly the text's size
    // (one allocation, no room to spare); when that block cannot be had the
    // record is made alone and has no text, as when its text alone failed.
    static ES_StringBuffer* Make(const char* text);
    static ES_StringBuffer* Make(const char* bytes, uint32_t length);
    // The first text followed by the second (length and length2 bytes).
    static ES_StringBuffer* MakeJoined(const char* bytes, uint32_t length, const char* bytes2, uint32_t length2);
    static ES_StringBuffer* MakeCopy(const ES_StringBuffer& other);

    // Records of string values come from the C allocator, so that a record
    // made with its text in one block is freed by the same delete.
    static void* operator new(std::size_t n, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;

    // The text; the empty text when nothing was ever stored.
    const char* Text() const { return text ? text : ""; }
    // The stored pointer itself: null when nothing was ever stored.
    const char* RawText() const { return text; }
    char* WritableText() { return text; }
    uint32_t Length() const { return length; }
    uint32_t Capacity() const { return capacity; }
    uint32_t RefCount() const { return ref_count; }

    // Makes room for n bytes (the NUL included), keeping the text: the
    // capacity grows by n, but not past kMaxLength + 1. 1 on success, 0
    // without memory or when n is more than that.
    int Grow(uint32_t n);
    // As Grow, but the old text is not kept: the caller writes the whole new
    // text and then calls SetLength.
    int PrepareOverwrite(uint32_t n);
    // Sets the length after the caller wrote text, and the NUL after it.
    void SetLength(uint32_t new_length);

    int Append(const char* more);
    int Append(const char* bytes, uint32_t count);
    int Append(const ES_StringBuffer& other);
    int AppendChar(char c);
    // Replaces the whole text.
    int SetText(const char* new_text);

    // 1 when the other's bytes equal this text's bytes from the offset on.
    int MatchAt(const ES_StringBuffer& other, uint32_t offset) const;

    void AddRef() { ++ref_count; }
    // Frees the record at the step from 1 to 0; nothing at 0.
    void Release()
    {
        if (ref_count > 1)
            --ref_count;  // the common case, without a call
        else
            ReleaseLast();
    }

private:
    // Release at count 0 or 1.
    void ReleaseLast();
    int Reallocate(uint32_t n, bool keep);

    // Makes a record in a block with room for `room` bytes of text after
    // it; null without memory.
    static ES_StringBuffer* MakeInBlock(uint32_t room);
    // The text is the one stored in the record's own block (never freed
    // apart from the record).
    bool TextInBlock() const { return in_block && text == reinterpret_cast<const char*>(this + 1); }

    char* text = nullptr;
    uint32_t length = 0;
    uint32_t capacity = 0;
    uint32_t ref_count = 0;
    bool in_block = false;  // made by MakeInBlock: the first text follows the record
};
