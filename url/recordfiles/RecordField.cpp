// url/recordfiles/RecordField.cpp
// One tagged record in memory: built from typed values and child records, read back by getters.
#include "url/recordfiles/RecordField.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Writes the low `width` bytes of value most significant first, right-aligned in `width`.
void PutBigEndian(uint8_t* out, uint16_t width, uint32_t value)
{
    // Filling from the last byte backwards lets each shift bring down the next byte, and bits
    // above the width are dropped. Width 2 and value 0x1234 give 12 34.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

// Inverse of PutBigEndian. A width of 0 gives 0, which TakeUnsigned relies on once the payload is
// used up.
uint32_t GetBigEndian(const uint8_t* in, uint16_t width)
{
    uint32_t value = 0;
    for (uint16_t i = 0; i < width; ++i)
        value = value << 8 | in[i];
    return value;
}

// The largest payload a length field of that width can carry.
uint64_t MaxLength(uint16_t width)
{
    return width >= 4 ? 0xFFFFFFFFull : (1ull << (8 * width)) - 1;
}

// Builds the tag and length fields of a record into header; answers their size, or 0 when
// the widths are unusable or the length does not fit its field.
size_t BuildRecordHead(uint8_t* header, const RecordFormat& format, uint32_t tag, uint32_t length)
{
    if (!RecordWidthUsable(format.tagWidth) || !RecordWidthUsable(format.lengthWidth))
        return 0;
    PutBigEndian(header, format.tagWidth, tag & ~kRecordFlagTag);
    // Bit 31 marks a flag record in memory only. In the stored form the mark is the top bit of the
    // first tag byte, whatever the tag width: with a 1-byte tag, 0x8000000B becomes 8B and the
    // head ends there.
    if (tag & kRecordFlagTag) {
        header[0] |= 0x80;
        return format.tagWidth;
    }
    if (length > MaxLength(format.lengthWidth))
        return 0;
    // With widths 1 and 2, tag 1 and length 300 give 01 01 2C, three bytes. Callers pass 8 bytes,
    // enough for the widest head of 4 + 4.
    PutBigEndian(header + format.tagWidth, format.lengthWidth, length);
    return format.tagWidth + format.lengthWidth;
}

// FormatOr hands out a reference to this object, so it must have static storage.
const RecordFormat kDefaultFormat;

}  // namespace

RecordField::RecordField(uint32_t tag) : m_tag(tag), m_pool(MemoryPool::DocumentMemory)
{
}

// On failure the field may hold the part of the payload that arrived, so callers have to look at
// *ok before using it.
RecordField::RecordField(std::FILE* stream, const RecordFormat& format, bool* ok) : m_tag(0)
{
    const bool whole = stream &&
        ReadRecordInto(*this, format, [stream](uint8_t* out, size_t n) { return std::fread(out, 1, n, stream); });
    if (ok)
        *ok = whole;
}

RecordField::~RecordField()
{
    // The payload has to be zeroed while the pool still owns the piece memory, so this runs before
    // the members are destroyed.
    ReleaseStorage();
    m_children.Clear();
    Unlink();
}

// Shared by the stream constructor and ReadChild, which differ only in where `read` takes its
// bytes. A short answer from `read` counts as a record cut short. Bytes already appended stay in
// the field, so the caller must discard it or report the failure.
template <typename Read>
bool RecordField::ReadRecordInto(RecordField& field, const RecordFormat& format, Read read)
{
    if (!RecordWidthUsable(format.tagWidth) || !RecordWidthUsable(format.lengthWidth))
        return false;
    uint8_t head[4];
    if (read(head, format.tagWidth) != format.tagWidth)
        return false;
    // The reverse of BuildRecordHead: the top bit of the first tag byte moves to bit 31, so a
    // 1-byte tag 8B becomes 0x8000000B. It is masked off first, or it would end up inside the tag
    // number.
    const bool flagged = head[0] & 0x80;
    head[0] &= 0x7F;
    field.m_tag = GetBigEndian(head, format.tagWidth);
    if (flagged) {
        field.m_tag |= kRecordFlagTag;
        return true;
    }
    if (read(head, format.lengthWidth) != format.lengthWidth)
        return false;
    // The stored length is not used to reserve memory. Storage grows only as bytes arrive, so a
    // length far beyond the data costs no more than the data itself. A length of 5000 is read as
    // 4096 and then 904.
    uint32_t left = GetBigEndian(head, format.lengthWidth);
    uint8_t piece[kPieceSize];
    while (left > 0) {
        const size_t want = std::min<uint32_t>(left, kPieceSize);
        const size_t got = read(piece, want);
        const bool appended = got > 0 && field.AddData(piece, got);
        // The stack copy is wiped before the result is tested, so the failure path leaves no
        // payload behind either.
        std::memset(piece, 0, got);
        if (got != want || !appended)
            return false;
        left -= static_cast<uint32_t>(got);
    }
    return true;
}

// Picks the storage for the new total. At any time the payload lies either in m_buffer or in
// m_pieces, and once it has moved to pieces later appends go straight there. When an allocation
// fails the payload keeps what it had.
bool RecordField::AddData(const void* bytes, size_t count)
{
    if (!bytes)
        return false;
    if (count == 0)
        return true;
    // Keeps m_length within 32 bits. Written as a subtraction so that the test itself cannot
    // overflow.
    if (count > 0xFFFFFFFFu - m_length)
        return false;
    const auto* in = static_cast<const uint8_t*>(bytes);
    const size_t total = m_length + count;
    if (m_pieces.empty()) {
        if (!m_buffer && m_length == 0 && total <= kInlineSize) {
            m_buffer = m_inline;
            m_capacity = kInlineSize;
        } else if (total > m_capacity && total <= kHeapSize && m_buffer != nullptr && m_buffer == m_inline) {
            // The payload outgrows the inline buffer: 500 bytes followed by 100 make 600, so the
            // 500 are copied to the heap and wiped from m_inline. Nothing changes if the
            // allocation fails.
            auto* heap = new (std::nothrow) uint8_t[kHeapSize];
            if (!heap)
                return false;
            std::memcpy(heap, m_inline, m_length);
            std::memset(m_inline, 0, m_length);
            m_buffer = heap;
            m_capacity = kHeapSize;
        } else if (!m_buffer && m_length == 0 && total < kHeapSize) {
            // A first append of 513 to 16383 bytes skips the inline buffer. A larger first append
            // matches none of these cases and goes directly to pieces.
            m_buffer = new (std::nothrow) uint8_t[kHeapSize];
            if (!m_buffer)
                return false;
            m_capacity = kHeapSize;
        }
        if (m_buffer && total <= m_capacity) {
            std::memcpy(m_buffer + m_length, in, count);
            m_length = static_cast<uint32_t>(total);
            return true;
        }
        // Too big for the buffer, or there is no buffer yet. In the second case MoveToPieces has
        // nothing to do: a first append of 20000 bytes becomes four full pieces and one of 3616.
        if (!MoveToPieces())
            return false;
    }
    return AppendToPieces(in, count);
}

bool RecordField::MoveToPieces()
{
    if (!m_buffer)
        return true;
    if (m_length > 0) {
        // The old payload becomes piece 0 with size equal to capacity, so the next append opens a
        // new piece. A read offset into the buffer is still right afterwards, because it now
        // counts within piece 0. If the pool gives nothing, the buffer stays in use untouched.
        auto* data = static_cast<uint8_t*>(m_pool.AllocateUnaligned(m_length));
        if (!data)
            return false;
        std::memcpy(data, m_buffer, m_length);
        m_pieces.push_back({data, m_length, m_length});
        // Must come before the delete below. The inline buffer is wiped too, since it lives on
        // inside the object.
        std::memset(m_buffer, 0, m_length);
    }
    if (m_buffer != m_inline)
        delete[] m_buffer;
    m_buffer = nullptr;
    m_capacity = 0;
    return true;
}

bool RecordField::AppendToPieces(const uint8_t* bytes, size_t count)
{
    // Fill the newest piece, then take new pieces of kPieceSize bytes. On a failed
    // allocation the bytes appended so far are taken back, so the payload keeps what it had.
    const uint32_t before = m_length;
    // With 4000 of 4096 bytes used in the newest piece, an append of 200 puts 96 there and 104 in
    // a new piece.
    while (count > 0) {
        if (m_pieces.empty() || m_pieces.back().size == m_pieces.back().capacity) {
            auto* data = static_cast<uint8_t*>(m_pool.AllocateUnaligned(kPieceSize));
            if (!data) {
                TruncateTo(before);
                return false;
            }
            m_pieces.push_back({data, 0, kPieceSize});
        }
        Piece& last = m_pieces.back();
        const size_t n = std::min<size_t>(count, last.capacity - last.size);
        std::memcpy(last.data + last.size, bytes, n);
        last.size += static_cast<uint32_t>(n);
        // m_length is kept in step with the pieces on every pass, because TruncateTo works out
        // from it how much to take back.
        m_length += static_cast<uint32_t>(n);
        bytes += n;
        count -= n;
    }
    return true;
}

void RecordField::TruncateTo(uint32_t size)
{
    if (size >= m_length)
        return;
    if (m_buffer) {
        std::memset(m_buffer + size, 0, m_length - size);
    } else {
        // Bytes are removed from the newest piece backwards. With pieces of 4096 and 1000 bytes,
        // dropping 1500 empties and removes the second and leaves 3596 in the first. The memory of
        // a removed piece stays with the pool until ReleaseStorage clears it.
        uint32_t drop = m_length - size;
        while (drop > 0 && !m_pieces.empty()) {
            Piece& last = m_pieces.back();
            const uint32_t n = std::min(drop, last.size);
            std::memset(last.data + last.size - n, 0, n);
            last.size -= n;
            drop -= n;
            if (last.size == 0)
                m_pieces.pop_back();
        }
    }
    m_length = size;
    // A read position beyond the new end would make Remaining() wrap around, so reading starts
    // over.
    if (m_consumed > size)
        ResetRead();
}

// Null text counts as success and adds nothing. The terminating NUL is not stored; GetText puts
// one back.
bool RecordField::AddText(const char* text)
{
    return !text || AddData(text, std::strlen(text));
}

// Compact form leaves out leading zero bytes, so a zero takes no bytes at all. GetU8 still answers
// 0, because an empty payload reads as 0.
bool RecordField::AddU8(uint8_t value, bool compact)
{
    return (compact && value == 0) || AddData(&value, 1);
}

bool RecordField::AddU16(uint16_t value, bool compact)
{
    uint8_t bytes[2];
    PutBigEndian(bytes, 2, value);
    // Compact 0x00FF is stored as the single byte FF, 0x0100 as two bytes and 0 as none.
    const size_t skip = compact ? (value == 0 ? 2 : (value < 0x100 ? 1 : 0)) : 0;
    return AddData(bytes + skip, 2 - skip);
}

bool RecordField::AddU32(uint32_t value, bool compact)
{
    uint8_t bytes[4];
    PutBigEndian(bytes, 4, value);
    // Compact 0x1234 skips two bytes and stores 12 34; for 0 all four are skipped. GetU32 reads a
    // short payload as the low bytes of the value, so both come back unchanged.
    size_t skip = 0;
    if (compact)
        while (skip < 4 && bytes[skip] == 0)
            ++skip;
    return AddData(bytes + skip, 4 - skip);
}

bool RecordField::AddU16Array(const uint16_t* values, size_t count)
{
    if (!values)
        return false;
    // Elements are always stored at full width, since TakeArray finds their number by dividing the
    // remaining bytes by the element size. If one fails, the values before it stay in the payload.
    for (size_t i = 0; i < count; ++i)
        if (!AddU16(values[i], false))
            return false;
    return true;
}

bool RecordField::AddU32Array(const uint32_t* values, size_t count)
{
    if (!values)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!AddU32(values[i], false))
            return false;
    return true;
}

bool RecordField::AddFromFile(std::FILE* stream, size_t count)
{
    if (!stream)
        return false;
    uint8_t piece[kPieceSize];
    while (count > 0) {
        const size_t got = std::fread(piece, 1, std::min<size_t>(count, kPieceSize), stream);
        // Running out of data is not a failure here, so a caller that needs exactly count bytes
        // has to compare GetLength() before and after.
        if (got == 0)
            break;
        const bool appended = AddData(piece, got);
        std::memset(piece, 0, got);
        if (!appended)
            return false;
        count -= got;
    }
    return true;
}

// Lets AddField and WriteToFile handle the payload without knowing how it is stored: one span for
// a buffer, one for each piece otherwise. An empty payload succeeds without a call.
template <typename Out>
bool RecordField::ForEachSpan(Out out) const
{
    if (m_buffer)
        return m_length == 0 || out(m_buffer, m_length);
    for (const Piece& piece : m_pieces)
        if (piece.size && !out(piece.data, piece.size))
            return false;
    return true;
}

// The argument wins, then the field's own format, then widths 1 and 2. m_format is a plain pointer
// the field does not own, so the object behind it must stay alive while the field uses it.
const RecordFormat& RecordField::FormatOr(const RecordFormat* format) const
{
    if (format)
        return *format;
    return m_format ? *m_format : kDefaultFormat;
}

// Only the child's payload bytes are copied, not its m_children list, and its read position does
// not matter. With widths 1 and 2, a child with tag 13 and payload "abc" is appended as 0D 00 03
// 61 62 63.
bool RecordField::AddField(const RecordField& child, const RecordFormat* format)
{
    uint8_t head[8];
    const size_t headSize = BuildRecordHead(head, FormatOr(format), child.m_tag, child.m_length);
    if (headSize == 0)
        return false;
    // The head goes in before the payload, so a failure in between would leave a head without its
    // data. The old length is noted here to undo both.
    const uint32_t before = m_length;
    bool ok = AddData(head, headSize);
    if (ok && !(child.m_tag & kRecordFlagTag))
        ok = child.ForEachSpan([this](const uint8_t* bytes, size_t n) { return AddData(bytes, n); });
    if (!ok)
        TruncateTo(before);  // the payload keeps what it had
    return ok;
}

bool RecordField::AddTextField(const RecordFormat* format, uint32_t tag, const char* text)
{
    // The temporary child lets the length be known before the head is built. Null text gives a
    // record with length 0.
    RecordField child(tag);
    return child.AddText(text) && AddField(child, format);
}

bool RecordField::AddU32Field(const RecordFormat* format, uint32_t tag, uint32_t value, bool compact)
{
    RecordField child(tag);
    return child.AddU32(value, compact) && AddField(child, format);
}

bool RecordField::AddEmptyField(const RecordFormat* format, uint32_t tag)
{
    RecordField child(tag);
    return AddField(child, format);
}

bool RecordField::WriteToFile(std::FILE* stream, const RecordFormat* format) const
{
    if (!stream)
        return false;
    uint8_t head[8];
    const size_t headSize = BuildRecordHead(head, FormatOr(format), m_tag, m_length);
    if (headSize == 0)
        return false;
    // Success means that stdio took the bytes. They may still be buffered, so a full disk can show
    // up only when the stream is closed. After a failure part of the record may already be in the
    // stream.
    if (std::fwrite(head, 1, headSize, stream) != headSize)
        return false;
    if (m_tag & kRecordFlagTag)
        return true;
    return ForEachSpan([stream](const uint8_t* bytes, size_t n) { return std::fwrite(bytes, 1, n, stream) == n; });
}

// Leaves the read position alone; Clear resets it as well, and the destructor has no need to. The
// wiping has to come before m_pool.Clear(), which takes back the memory the pieces point to.
void RecordField::ReleaseStorage()
{
    if (m_buffer) {
        std::memset(m_buffer, 0, m_length);
        if (m_buffer != m_inline)
            delete[] m_buffer;
    }
    for (const Piece& piece : m_pieces)
        std::memset(piece.data, 0, piece.size);
    m_pieces.clear();
    m_pool.Clear();
    m_buffer = nullptr;
    m_capacity = 0;
    m_length = 0;
}

// The tag, the format and the parsed children are kept.
void RecordField::Clear()
{
    ReleaseStorage();
    ResetRead();
}

void RecordField::ResetRead()
{
    m_readPiece = 0;
    m_readOffset = 0;
    m_consumed = 0;
}

// Does not check the count against what remains, so callers limit it first. A zero count returns
// before the destination is touched, which lets ReadData pass null.
void RecordField::Take(uint8_t* destination, size_t count)
{
    if (count == 0)
        return;
    if (m_buffer) {
        std::memcpy(destination, m_buffer + m_readOffset, count);
        m_readOffset += count;
        m_consumed += count;
        return;
    }
    while (count > 0 && m_readPiece < m_pieces.size()) {
        const Piece& piece = m_pieces[m_readPiece];
        const size_t n = std::min(count, piece.size - m_readOffset);
        std::memcpy(destination, piece.data + m_readOffset, n);
        destination += n;
        count -= n;
        m_consumed += n;
        m_readOffset += n;
        // Moving on at the end of a piece also covers an offset already at the end of piece 0
        // after MoveToPieces: that pass copies 0 bytes and goes to the next piece.
        if (m_readOffset == piece.size) {
            ++m_readPiece;
            m_readOffset = 0;
        }
    }
}

bool RecordField::ReadData(void* destination, size_t* count)
{
    if (!count)
        return false;
    const size_t remaining = Remaining();
    // Noted before *count is overwritten, so that a request for all remaining bytes succeeds even
    // when there are none. A null destination copies nothing, and so fails only if a nonzero count
    // was asked for.
    const bool asked = *count != 0;
    size_t n = *count == 0 ? remaining : std::min(*count, remaining);
    if (!destination)
        n = 0;
    Take(static_cast<uint8_t*>(destination), n);
    *count = n;
    return !(asked && n == 0);
}

char* RecordField::GetText()
{
    if (m_length != 0 && Remaining() == 0)
        return nullptr;
    const size_t n = Remaining();
    char* text = new (std::nothrow) char[n + 1];
    if (!text)
        return nullptr;
    // Taken only after the allocation succeeded, so a failure leaves the read position where it
    // was. The caller frees the text with delete[].
    Take(reinterpret_cast<uint8_t*>(text), n);
    text[n] = '\0';
    return text;
}

uint8_t* RecordField::GetBytes(size_t* count)
{
    if (!count)
        return nullptr;
    const size_t remaining = Remaining();
    // *count is both request and answer. It is cleared next so that each null return below also
    // reports 0.
    const size_t n = (*count == 0 || *count > remaining) ? remaining : *count;
    *count = 0;
    if (n == 0)
        return nullptr;
    auto* bytes = new (std::nothrow) uint8_t[n];
    if (!bytes)
        return nullptr;
    Take(bytes, n);
    *count = n;
    return bytes;
}

// Takes fewer bytes when fewer remain and treats them as the low end of the number: 01 02 03 read
// with width 4 gives 0x010203. `negative` reports the top bit of the first byte taken, which the
// signed getters use to extend short values.
uint32_t RecordField::TakeUnsigned(size_t width, bool* negative)
{
    uint8_t bytes[4] = {};
    const size_t n = std::min(width, Remaining());
    Take(bytes, n);
    if (negative)
        *negative = n > 0 && (bytes[0] & 0x80);
    return GetBigEndian(bytes, static_cast<uint16_t>(n));
}

uint8_t RecordField::GetU8()
{
    return static_cast<uint8_t>(TakeUnsigned(1, nullptr));
}

int8_t RecordField::GetI8()
{
    return static_cast<int8_t>(TakeUnsigned(1, nullptr));
}

uint16_t RecordField::GetU16()
{
    return static_cast<uint16_t>(TakeUnsigned(2, nullptr));
}

uint32_t RecordField::GetU32()
{
    return TakeUnsigned(4, nullptr);
}

int16_t RecordField::GetI16()
{
    // Must be worked out before TakeUnsigned, which moves the read position and so changes
    // Remaining().
    const size_t n = std::min<size_t>(2, Remaining());
    bool negative = false;
    uint32_t value = TakeUnsigned(2, &negative);
    if (negative && n < 2)
        value |= ~0u << (8 * n);
    return static_cast<int16_t>(value);
}

int32_t RecordField::GetI32()
{
    const size_t n = std::min<size_t>(4, Remaining());
    bool negative = false;
    uint32_t value = TakeUnsigned(4, &negative);
    // Fills the missing high bytes with the sign: FF 38 becomes 0xFFFFFF38, which is -200. The n <
    // 4 test also keeps the shift below 32, where it would be undefined.
    if (negative && n < 4)
        value |= ~0u << (8 * n);
    return static_cast<int32_t>(value);
}

template <typename T>
T* RecordField::TakeArray(size_t* count)
{
    if (!count)
        return nullptr;
    // Only whole elements are taken. Ten remaining bytes give two 32-bit values, and the last two
    // bytes stay unread.
    const size_t whole = Remaining() / sizeof(T);
    if (*count == 0 || *count > whole)
        *count = whole;
    if (*count == 0)
        return nullptr;
    T* values = new (std::nothrow) T[*count];
    if (!values) {
        *count = 0;
        return nullptr;
    }
    // Each element has its full width here, so the cast alone gives signed types the right sign.
    for (size_t i = 0; i < *count; ++i)
        values[i] = static_cast<T>(TakeUnsigned(sizeof(T), nullptr));
    return values;
}

uint16_t* RecordField::GetU16Array(size_t* count)
{
    return TakeArray<uint16_t>(count);
}

uint32_t* RecordField::GetU32Array(size_t* count)
{
    return TakeArray<uint32_t>(count);
}

int16_t* RecordField::GetI16Array(size_t* count)
{
    return TakeArray<int16_t>(count);
}

int32_t* RecordField::GetI32Array(size_t* count)
{
    return TakeArray<int32_t>(count);
}

std::unique_ptr<RecordField> RecordField::ReadChild(const RecordFormat* format)
{
    if (Remaining() == 0)
        return nullptr;
    auto child = std::make_unique<RecordField>(0);
    // The child gets its own copy of the payload and does not depend on this field afterwards.
    // Limiting each read to Remaining() turns a nested length that runs past the parent's end into
    // a short read, and so into null. The bytes consumed up to then are not given back.
    const bool whole = ReadRecordInto(*child, FormatOr(format), [this](uint8_t* out, size_t n) {
        const size_t use = std::min(n, Remaining());
        Take(out, use);
        return use;
    });
    if (!whole)
        return nullptr;
    // The child inherits the stored format, not the argument. A caller that passes a format here
    // has to pass it again for the child's own children.
    child->m_format = m_format;
    return child;
}

void RecordField::ParseChildren(const RecordFormat* format)
{
    m_children.Clear();
    ResetRead();
    // Ownership passes to the list. A record cut short ends the loop just as the end of the
    // payload does, and the children before it are kept. The read position is not rewound
    // afterwards.
    while (std::unique_ptr<RecordField> child = ReadChild(format))
        child.release()->AppendTo(&m_children);
}

RecordField* RecordField::FindChild(uint32_t tag) const
{
    // Compares the whole in-memory tag, so a flag record is found only if bit 31 is set in the
    // argument. The first match in payload order wins.
    for (ListElement* e = m_children.First(); e; e = e->NextElement())
        if (static_cast<RecordField*>(e)->m_tag == tag)
            return static_cast<RecordField*>(e);
    return nullptr;
}

char* RecordField::GetChildText(uint32_t tag) const
{
    RecordField* child = FindChild(tag);
    if (!child)
        return nullptr;
    // Rewinding first makes repeated calls give the same text. A missing child gives null, an
    // empty one "".
    child->ResetRead();
    return child->GetText();
}

uint32_t RecordField::GetChildU32(uint32_t tag) const
{
    RecordField* child = FindChild(tag);
    // A missing child and a stored zero both give 0; HasChild tells them apart.
    if (!child)
        return 0;
    child->ResetRead();
    return child->GetU32();
}

int32_t RecordField::GetChildI32(uint32_t tag) const
{
    RecordField* child = FindChild(tag);
    if (!child)
        return 0;
    child->ResetRead();
    return child->GetI32();
}

RecordField* RecordField::NextChild(const RecordField* after, uint32_t tag) const
{
    // The list check keeps the walk from running through another field's children.
    if (!after || after->OwnerList() != &m_children)
        return nullptr;
    if (tag == 0)
        tag = after->m_tag;
    for (ListElement* e = after->NextElement(); e; e = e->NextElement())
        if (static_cast<RecordField*>(e)->m_tag == tag)
            return static_cast<RecordField*>(e);
    return nullptr;
}
