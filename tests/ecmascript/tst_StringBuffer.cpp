// tests/ecmascript/tst_StringBuffer.cpp
// The engine's string buffers: construction, growth by the requested size, appending and matching.
#include "lang/ecmascript/runtime/ES_Memory.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Checks string buffers both as plain local objects and as reference-counted records on the heap.
// Capacity counts the terminating zero, so a buffer made from a text holds its length plus one,
// and growth adds the requested size to the present capacity. Operations that need memory return 1
// on success and 0 on refusal, and a refusal leaves the old text in place. Records from Make and
// MakeJoined start unreferenced: they are either deleted directly or given AddRef and freed by the
// last Release. Tests that switch on allocation failure must switch it off again with -1, since
// the setting outlives the call.
TEST(StringBuffer, ConstructorsSetTextLengthAndCapacity)
{
    ES_StringBuffer empty;
    EXPECT_EQ(empty.RawText(), nullptr);
    EXPECT_STREQ(empty.Text(), "");
    ES_StringBuffer text("abc");
    EXPECT_STREQ(text.Text(), "abc");
    EXPECT_EQ(text.Length(), 3u);
    EXPECT_EQ(text.Capacity(), 4u);
    ES_StringBuffer bytes("abcdef", 4);
    EXPECT_STREQ(bytes.Text(), "abcd");
    EXPECT_EQ(bytes.Capacity(), 5u);
    ES_StringBuffer copy(bytes);
    EXPECT_STREQ(copy.Text(), "abcd");
    // The copy has storage of its own, so changing or destroying one buffer leaves the other's
    // text alone.
    EXPECT_NE(copy.RawText(), bytes.RawText());
    EXPECT_EQ(copy.RefCount(), 0u);
    ES_StringBuffer copy_of_empty(empty);
    EXPECT_EQ(copy_of_empty.RawText(), nullptr);
}

// INT32_MIN is the edge case, because its magnitude does not fit in an int32_t and negating it
// would overflow. The capacity is 16 for each number, while the longest text, -2147483648, needs
// 12 bytes with its terminator.
TEST(StringBuffer, IntegerConstructorWritesDecimal)
{
    const struct {
        int32_t number;
        const char* text;
    } cases[] = {{0, "0"}, {-1, "-1"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        ES_StringBuffer buffer(c.number);
        EXPECT_STREQ(buffer.Text(), c.text);
        EXPECT_EQ(buffer.Capacity(), 16u);
    }
}

TEST(StringBuffer, GrowAddsTheRequestedSize)
{
    ES_StringBuffer buffer("123456789");  // capacity 10
    ASSERT_EQ(buffer.Capacity(), 10u);
    // The argument is an amount to add, not a target: 10 + 12 gives 22. The later Grow(20) changes
    // nothing because 20 already fits in 22.
    ASSERT_EQ(buffer.Grow(12), 1);
    EXPECT_EQ(buffer.Capacity(), 22u);
    EXPECT_STREQ(buffer.Text(), "123456789");
    ASSERT_EQ(buffer.Grow(20), 1);  // enough room already
    EXPECT_EQ(buffer.Capacity(), 22u);
}

TEST(StringBuffer, RefusesToGrowPastTheLongestString)
{
    ES_StringBuffer buffer("abc");
    // This asks for one byte more than the longest string and its terminator take. The append
    // below it would reach 3 + kMaxLength - 2, which is one character past the limit.
    EXPECT_EQ(buffer.Grow(ES_StringBuffer::kMaxLength + 2), 0);
    // Refused before anything is read or allocated; the text stays.
    EXPECT_EQ(buffer.Append(buffer.Text(), ES_StringBuffer::kMaxLength - 2), 0);
    EXPECT_STREQ(buffer.Text(), "abc");
    EXPECT_EQ(buffer.Capacity(), 4u);
}

TEST(StringBuffer, AppendsTextBuffersAndCharacters)
{
    ES_StringBuffer buffer;
    // Appending nothing succeeds without allocating, so the raw text is still null afterwards.
    ASSERT_EQ(buffer.Append(""), 1);
    EXPECT_EQ(buffer.RawText(), nullptr);
    EXPECT_EQ(buffer.Length(), 0u);
    buffer.Append("ab");
    buffer.AppendChar('c');
    ES_StringBuffer other("de");
    buffer.Append(other);
    // The source lies in the storage that growth may move, and its length changes as the text is
    // added. The append has to copy just the five characters present at the start.
    buffer.Append(buffer);  // itself
    EXPECT_STREQ(buffer.Text(), "abcdeabcde");
    EXPECT_EQ(buffer.Length(), 10u);
    // Where char is signed this byte is negative, yet it must be stored as an ordinary character
    // and not be taken for an end or an error.
    buffer.AppendChar('\xff');
    EXPECT_EQ(buffer.Length(), 11u);
    EXPECT_EQ(static_cast<unsigned char>(buffer.Text()[10]), 0xffu);
    buffer.SetText("replaced");
    EXPECT_STREQ(buffer.Text(), "replaced");
}

TEST(StringBuffer, MatchAtComparesBytesFromTheOffset)
{
    ES_StringBuffer text("hello");
    // A match needs the whole of other to fit in what is left after the offset. The empty text
    // still matches at offset 5, the very end of "hello", but not at 6, which lies beyond it.
    const struct {
        const char* other;
        uint32_t offset;
        int expected;
    } cases[] = {
        {"hel", 0, 1}, {"llo", 2, 1}, {"lo", 3, 1}, {"lox", 3, 0},   {"low", 4, 0},  // 3 wanted, 1 left
        {"", 5, 1},    {"", 6, 0},    {"h", 1, 0},  {"hello", 0, 1}, {"hellos", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text.MatchAt(ES_StringBuffer(c.other), c.offset), c.expected) << c.other << " at " << c.offset;
}

TEST(StringBuffer, FailedGrowthKeepsTheText)
{
    ES_StringBuffer buffer("keep");
    // With 0 the next allocation already fails. "keep" fills its capacity of 5 exactly, so even
    // one more character needs memory.
    ES_SetAllocationFailureAfter(0);
    EXPECT_EQ(buffer.Append("more"), 0);
    EXPECT_EQ(buffer.AppendChar('x'), 0);
    ES_StringBuffer copy(buffer);
    // The checks above use EXPECT, which carries on after a failure, so this reset is reached. An
    // ASSERT there could return early and leave allocation failing for later tests.
    ES_SetAllocationFailureAfter(-1);
    EXPECT_STREQ(buffer.Text(), "keep");
    EXPECT_EQ(buffer.Length(), 4u);
    EXPECT_EQ(copy.RawText(), nullptr);
}

// Records for string values hold their first text in their own block; the
// text can still grow (it moves out of the block) and the record is freed
// with its block however it was made.
TEST(StringBuffer, RecordsMadeWithTheirTextGrowAndFree)
{
    const struct {
        const char* what;
        const char* first;
        uint32_t first_length;
        const char* second;
        uint32_t second_length;
        const char* joined;
    } cases[] = {
        {"both", "ab", 2, "cde", 3, "abcde"},
        {"first_only", "abc", 3, "", 0, "abc"},
        {"second_only", "", 0, "xy", 2, "xy"},
        {"empty", "", 0, "", 0, ""},
        {"stops_at_the_length", "abcdef", 2, "xyz", 1, "abx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ES_StringBuffer* record = ES_StringBuffer::MakeJoined(c.first, c.first_length, c.second, c.second_length);
        ASSERT_NE(record, nullptr);
        record->AddRef();
        // A joined record has text storage even when both parts are empty, unlike a
        // default-constructed buffer, whose raw text is null.
        ASSERT_NE(record->RawText(), nullptr);
        EXPECT_STREQ(record->Text(), c.joined);
        EXPECT_EQ(record->Length(), std::strlen(c.joined));
        EXPECT_EQ(record->Capacity(), record->Length() + 1);  // exactly the text
        const std::string grown = std::string(c.joined) + std::string(300, 'g');
        // The block has room for the first text only, so 300 more characters force the text to
        // move out of it before the record is freed.
        EXPECT_EQ(record->Append(std::string(300, 'g').c_str()), 1);
        EXPECT_STREQ(record->Text(), grown.c_str());
        record->Release();  // ASan reports a free of the wrong block or a leak
    }
    ES_StringBuffer* made = ES_StringBuffer::Make("text");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->Text(), "text");
    delete made;  // an unreferenced record is deleted as the parser does
}

// Running out of memory for the text still yields a record, so callers get a non-null pointer
// whose Text() reads as empty. Only RawText() tells this apart from a record that really holds an
// empty text.
TEST(StringBuffer, RecordsWithoutMemoryForTheirTextHaveNone)
{
    ES_SetAllocationFailureAfter(0);
    ES_StringBuffer* joined = ES_StringBuffer::MakeJoined("ab", 2, "cd", 2);
    ES_StringBuffer* made = ES_StringBuffer::Make("abc");
    ES_SetAllocationFailureAfter(-1);
    for (ES_StringBuffer* record : {joined, made}) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->RawText(), nullptr);
        EXPECT_STREQ(record->Text(), "");
        delete record;
    }
}

TEST(StringBuffer, CountedRecordsFreeAtTheLastRelease)
{
    ES_StringBuffer* record = ES_StringBuffer::Make("x");
    record->AddRef();
    record->AddRef();
    record->Release();
    // Two references less one release leaves 1. The count cannot be checked after the next
    // release, because the record is gone by then.
    EXPECT_EQ(record->RefCount(), 1u);
    record->Release();  // freed; ASan reports any leak or double free
}

}  // namespace
