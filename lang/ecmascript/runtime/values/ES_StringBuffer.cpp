// lang/ecmascript/runtime/values/ES_StringBuffer.cpp
// Construction, growth, appending and matching of the engine's string buffers.
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include "lang/ecmascript/runtime/ES_Memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Builds and edits counted byte text, keeping pointer, length, capacity and closing NUL in step. A
// constructor that meets too long a text or finds no memory leaves the record empty, with null
// text and zero length and capacity, so failure shows only in that state. Make and MakeJoined go
// through MakeInBlock, which lays record and text in one block. Appends and SetText get their room
// from Reallocate, which moves text that outgrows its place into a separate block. TextInBlock
// then tells Reallocate and the destructor whether the old text may be freed by itself.
ES_StringBuffer::ES_StringBuffer(const char* source)
{
    if (!source)
        return;
    std::size_t n = std::strlen(source);
    if (n > kMaxLength)
        return;
    text = static_cast<char*>(ES_MallocSized(n + 1));
    if (!text)
        return;
    std::memcpy(text, source, n + 1);
    length = uint32_t(n);
    capacity = uint32_t(n + 1);
}

ES_StringBuffer::ES_StringBuffer(int32_t number)
{
    text = static_cast<char*>(ES_MallocSized(16));
    if (!text)
        return;
    capacity = 16;
    int n = std::snprintf(text, 16, "%d", int(number));
    length = n > 0 ? uint32_t(n) : 0;
}

ES_StringBuffer::ES_StringBuffer(const char* bytes, uint32_t count)
{
    if (count > kMaxLength)
        return;
    text = static_cast<char*>(ES_MallocSized(std::size_t(count) + 1));
    if (!text)
        return;
    // With a count of 0 the pointer may be null, and memcpy must not be given a null pointer even
    // for zero bytes.
    if (count)
        std::memcpy(text, bytes, count);
    text[count] = '\0';
    length = count;
    capacity = count + 1;
}

ES_StringBuffer::ES_StringBuffer(const ES_StringBuffer& other)
{
    // The copy takes over the spare capacity too, but not in_block or the reference count: its
    // text is always a separate allocation.
    if (other.capacity == 0 || !other.text)
        return;
    text = static_cast<char*>(ES_MallocSized(other.capacity));
    if (!text)
        return;  // no memory: the copy has no text
    std::memcpy(text, other.text, std::size_t(other.length) + 1);
    length = other.length;
    capacity = other.capacity;
}

ES_StringBuffer::~ES_StringBuffer()
{
    // The sized free needs the size that was allocated, so capacity must stay exactly that number.
    if (!TextInBlock())
        ES_FreeSized(text, capacity);
}

void* ES_StringBuffer::operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    return std::malloc(n);
}

void ES_StringBuffer::operator delete(void* block) noexcept
{
    std::free(block);
}

ES_StringBuffer* ES_StringBuffer::MakeInBlock(uint32_t room)
{
    // The block comes from ES_Malloc, like the separate text it replaces, so
    // that the failure hook sees one allocation per text as before.
    void* block = ES_Malloc(sizeof(ES_StringBuffer) + room);
    if (!block)
        return new (std::nothrow) ES_StringBuffer();
    // The class's own operator new hides the placement form, hence the global one.
    auto* record = ::new (block) ES_StringBuffer();
    record->in_block = true;
    record->text = reinterpret_cast<char*>(record + 1);
    record->capacity = room;
    record->text[0] = '\0';
    return record;
}

ES_StringBuffer* ES_StringBuffer::Make(const char* source)
{
    if (!source)
        return new (std::nothrow) ES_StringBuffer();
    std::size_t n = std::strlen(source);
    if (n > kMaxLength)
        return new (std::nothrow) ES_StringBuffer();
    return Make(source, uint32_t(n));
}

ES_StringBuffer* ES_StringBuffer::Make(const char* bytes, uint32_t count)
{
    return MakeJoined(bytes, count, nullptr, 0);
}

ES_StringBuffer* ES_StringBuffer::MakeJoined(const char* bytes, uint32_t count, const char* bytes2, uint32_t count2)
{
    // Added in 64 bits, since two counts of 2^31 would wrap to 0 in 32 bits and pass the limit
    // check.
    uint64_t total = uint64_t(count) + count2;
    if (total > kMaxLength)
        return new (std::nothrow) ES_StringBuffer();
    ES_StringBuffer* record = MakeInBlock(uint32_t(total + 1));
    if (!record || !record->text)
        return record;
    if (count)
        std::memcpy(record->text, bytes, count);
    if (count2)
        std::memcpy(record->text + count, bytes2, count2);
    record->length = uint32_t(total);
    record->text[total] = '\0';
    return record;
}

ES_StringBuffer* ES_StringBuffer::MakeCopy(const ES_StringBuffer& other)
{
    return new (std::nothrow) ES_StringBuffer(other);
}

int ES_StringBuffer::Reallocate(uint32_t n, bool keep)
{
    // Nothing changes here even when keep is false: the old text and length stay until the caller
    // overwrites them.
    if (capacity >= n)
        return 1;
    if (n > kMaxLength + 1)
        return 0;
    // Adding the old capacity at least doubles the room, so repeated small appends seldom copy:
    // capacity 16 asked for 20 becomes 36, and a later request for 37 gives 73.
    uint64_t wanted = uint64_t(capacity) + n;
    if (wanted > kMaxLength + 1)
        wanted = kMaxLength + 1;
    auto* block = static_cast<char*>(ES_MallocSized(std::size_t(wanted)));
    if (!block)
        return 0;
    if (keep && text && length)
        std::memcpy(block, text, std::size_t(length) + 1);
    else
        block[0] = '\0';
    if (!keep)
        length = 0;
    // Must come before text and capacity are replaced, as both the test and the sized free use the
    // old values. Room inside the record's block stays unused until the record is deleted.
    if (!TextInBlock())
        ES_FreeSized(text, capacity);
    text = block;
    capacity = uint32_t(wanted);
    return 1;
}

int ES_StringBuffer::Grow(uint32_t n)
{
    return Reallocate(n, true);
}

int ES_StringBuffer::PrepareOverwrite(uint32_t n)
{
    return Reallocate(n, false);
}

void ES_StringBuffer::SetLength(uint32_t new_length)
{
    // The length must stay below the capacity to leave a byte for the NUL: capacity 16 takes
    // lengths up to 15.
    if (!text || new_length >= capacity)
        return;
    length = new_length;
    text[length] = '\0';
}

int ES_StringBuffer::Append(const char* more)
{
    if (!more || !*more)
        return 1;
    std::size_t n = std::strlen(more);
    if (n > kMaxLength)
        return 0;
    return Append(more, uint32_t(n));
}

int ES_StringBuffer::Append(const char* bytes, uint32_t count)
{
    if (count == 0)
        return 1;
    uint64_t needed = uint64_t(length) + count + 1;
    if (needed > kMaxLength + 1 || !Grow(uint32_t(needed)))
        return 0;
    // The bytes must not lie in this buffer's own text, which Grow may just have freed.
    std::memcpy(text + length, bytes, count);
    length += count;
    text[length] = '\0';
    return 1;
}

int ES_StringBuffer::Append(const ES_StringBuffer& other)
{
    if (other.length == 0)
        return 1;
    if (&other == this) {
        // Appending a buffer to itself: copy the text first, since growing
        // may move it.
        ES_StringBuffer copy(other);
        // A copy that found no memory has length 0, which differs from the nonzero length here.
        if (copy.length != other.length)
            return 0;
        return Append(copy.text, copy.length);
    }
    return Append(other.text, other.length);
}

int ES_StringBuffer::AppendChar(char c)
{
    return Append(&c, 1);
}

int ES_StringBuffer::SetText(const char* new_text)
{
    // Null counts as empty text, yet still needs one byte for the NUL, so it can fail on a buffer
    // without storage.
    std::size_t n = new_text ? std::strlen(new_text) : 0;
    if (n > kMaxLength)
        return 0;
    if (!PrepareOverwrite(uint32_t(n + 1)))
        return 0;
    if (n)
        std::memcpy(text, new_text, n);
    text[n] = '\0';
    length = uint32_t(n);
    return 1;
}

int ES_StringBuffer::MatchAt(const ES_StringBuffer& other, uint32_t offset) const
{
    // The offset is checked first so that the subtraction cannot wrap. With length 5 and offset 3,
    // at most 2 bytes can match.
    if (offset > length || length - offset < other.length)
        return 0;
    // An empty text matches even at the very end, and returning here keeps null text pointers away
    // from memcmp.
    if (other.length == 0)
        return 1;
    return std::memcmp(text + offset, other.text, other.length) == 0 ? 1 : 0;
}

void ES_StringBuffer::ReleaseLast()
{
    // A buffer that was never counted belongs to its maker, so a stray release must neither wrap
    // the count nor delete it.
    if (ref_count == 0)
        return;
    if (--ref_count == 0)
        delete this;
}
