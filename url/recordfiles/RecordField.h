// url/recordfiles/RecordField.h
// One tagged record in memory: built from typed values and child records, read back by getters.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"
#include "core/memory/MemoryPool.h"
#include "url/recordfiles/RecordFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// The payload is kept in a 512-byte inline buffer, then in one 16384-byte heap buffer, and
// beyond that in pieces taken from a memory pool, so that appending never copies what is
// already stored more than once. Every stored byte is zeroed before its memory is released.
class RecordField : public ListElement {
public:
    static constexpr uint32_t kInlineSize = 512;
    static constexpr uint32_t kHeapSize = 16384;
    static constexpr uint32_t kPieceSize = 4096;

    // An empty field with the tag (bit 31 marks a flag record); its pool is charged to the
    // memory manager as document memory.
    explicit RecordField(uint32_t tag);
    // Reads one record from the stream; *ok is set only when the whole record was read.
    RecordField(std::FILE* stream, const RecordFormat& format, bool* ok);
    ~RecordField() override;

    uint32_t GetTag() const { return m_tag; }
    uint32_t GetLength() const { return m_length; }
    const RecordFormat* GetFormat() const { return m_format; }
    void SetFormat(const RecordFormat* format) { m_format = format; }

    // Writers. Each answers false when memory ran out or an argument was null.
    bool AddData(const void* bytes, size_t count);
    bool AddText(const char* text);
    bool AddU8(uint8_t value, bool compact);
    bool AddU16(uint16_t value, bool compact);
    bool AddU32(uint32_t value, bool compact);
    bool AddU16Array(const uint16_t* values, size_t count);
    bool AddU32Array(const uint32_t* values, size_t count);
    // Up to count bytes from the stream, in pieces of at most 4096 bytes; stops at the end
    // of the stream or on a read error.
    bool AddFromFile(std::FILE* stream, size_t count);
    // Appends the child's whole record (tag, length unless flagged, payload) in the format
    // (null: this field's own). False, and nothing appended, when the child's payload does
    // not fit the length width.
    bool AddField(const RecordField& child, const RecordFormat* format = nullptr);
    bool AddTextField(const RecordFormat* format, uint32_t tag, const char* text);
    bool AddU32Field(const RecordFormat* format, uint32_t tag, uint32_t value, bool compact);
    bool AddEmptyField(const RecordFormat* format, uint32_t tag);
    // Writes the record; false on any short write, and false without writing anything
    // when the payload is longer than the length width can express.
    bool WriteToFile(std::FILE* stream, const RecordFormat* format = nullptr) const;

    // Zeroes and releases the payload; the read position is rewound.
    void Clear();
    // Closes the newest chunk of the piece pool.
    void ClosePool() { m_pool.Close(); }

    // Readers: each reads from the read position and advances it.
    void ResetRead();
    // Copies up to *count bytes (0: all that remain) and sets *count to the number copied;
    // false when *count was nonzero and nothing remained.
    bool ReadData(void* destination, size_t* count);
    // A new[] NUL-terminated copy of what remains; "" for an empty payload; null once a
    // non-empty payload is used up.
    char* GetText();
    // A new[] copy of up to *count remaining bytes (all when 0 or more than remain).
    uint8_t* GetBytes(size_t* count);
    uint8_t GetU8();
    int8_t GetI8();
    uint16_t GetU16();
    int16_t GetI16();
    uint32_t GetU32();
    int32_t GetI32();
    uint16_t* GetU16Array(size_t* count);
    uint32_t* GetU32Array(size_t* count);
    int16_t* GetI16Array(size_t* count);
    int32_t* GetI32Array(size_t* count);

    // Children. ReadChild gives the next nested record (caller owns it), null at the end of
    // the payload or when the record there is cut short.
    std::unique_ptr<RecordField> ReadChild(const RecordFormat* format = nullptr);
    // Drops the present children, rewinds and appends every nested record in payload order.
    void ParseChildren(const RecordFormat* format = nullptr);
    RecordField* FindChild(uint32_t tag) const;
    bool HasChild(uint32_t tag) const { return FindChild(tag) != nullptr; }
    char* GetChildText(uint32_t tag) const;
    uint32_t GetChildU32(uint32_t tag) const;
    int32_t GetChildI32(uint32_t tag) const;
    // The next child after `after` whose tag equals tag (0: after's tag); null when after is
    // null or not a child of this field.
    RecordField* NextChild(const RecordField* after, uint32_t tag) const;
    RecordField* FirstChild() const { return static_cast<RecordField*>(m_children.First()); }

private:
    struct Piece {
        uint8_t* data;
        uint32_t size;
        uint32_t capacity;
    };

    // Reads one record through `read` (which fills up to n bytes and answers how many).
    template <typename Read>
    static bool ReadRecordInto(RecordField& field, const RecordFormat& format, Read read);
    bool AppendToPieces(const uint8_t* bytes, size_t count);
    bool MoveToPieces();
    // Drops the payload bytes from size on, zeroing them.
    void TruncateTo(uint32_t size);
    void ReleaseStorage();
    // Calls out(bytes, count) for the payload in order; false as soon as out does.
    template <typename Out>
    bool ForEachSpan(Out out) const;
    size_t Remaining() const { return m_length - m_consumed; }
    // Copies count bytes from the read position (count <= Remaining()).
    void Take(uint8_t* destination, size_t count);
    uint32_t TakeUnsigned(size_t width, bool* negative);
    template <typename T>
    T* TakeArray(size_t* count);
    const RecordFormat& FormatOr(const RecordFormat* format) const;

    uint32_t m_tag;
    uint32_t m_length = 0;
    uint32_t m_capacity = 0;
    uint8_t m_inline[kInlineSize];
    uint8_t* m_buffer = nullptr;  // m_inline, a heap buffer of kHeapSize, or null
    MemoryPool m_pool;
    std::vector<Piece> m_pieces;
    // Read position: the piece (when the payload lies in pieces), the offset within it or
    // within the buffer, and the bytes consumed in all.
    size_t m_readPiece = 0;
    size_t m_readOffset = 0;
    size_t m_consumed = 0;
    LinkedList m_children;
    const RecordFormat* m_format = nullptr;
};
