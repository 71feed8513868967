// tests/net/tst_RecordFile.cpp
// Tagged record files: header and record bytes, typed values, nesting, damaged and oversized input.
#include "url/recordfiles/RecordField.h"
#include "url/recordfiles/RecordFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace std::string_literals;

// The stream is positioned at its start and belongs to the caller, who either closes it or hands
// it to a RecordFile. The temporary file vanishes when it is closed.
FILE* StreamWith(const std::string& bytes)
{
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // C requires a reposition or flush between writing to a stream and reading from it, so this is
    // more than a convenience.
    std::rewind(f);
    return f;
}

// Reads the stream back from its start (without closing it).
std::string Contents(FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string out;
    // c has to be an int: in a char, the byte 0xFF could not be told from EOF, and these files do
    // contain it.
    for (int c; (c = std::fgetc(f)) != EOF;)
        out += static_cast<char>(c);
    return out;
}

// The bytes a field writes as a record of its own (T = 1, L = 2).
std::string Bytes(const RecordField& field, const RecordFormat* format = nullptr)
{
    FILE* f = std::tmpfile();
    EXPECT_TRUE(field.WriteToFile(f, format));
    std::string out = Contents(f);
    std::fclose(f);
    return out;
}

// GetText hands over a new array, which the unique_ptr frees. A null result becomes "<null>", so
// it stays distinct from an empty text. The read position moves, so a second call sees what is
// left.
std::string Text(RecordField& field)
{
    std::unique_ptr<char[]> text(field.GetText());
    return text ? std::string(text.get()) : "<null>"s;
}

// Twelve bytes, high byte first: file version 0x1000 in four, application version 0x2000 in four,
// tag width 1 in two and length width 2 in two. The s suffix keeps the zero bytes, at which a
// plain C string would end.
const std::string kHeader = "\x00\x00\x10\x00\x00\x00\x20\x00\x00\x01\x00\x02"s;

// accepted and damaged are not opposites: version 8192 is refused yet not damaged.
struct HeaderCase {
    const char* name;
    std::string bytes;
    bool accepted;
    bool damaged;  // a rejected header that is damage, not a newer program's file or nothing
};

class RecordFileHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(RecordFileHeader, AcceptsOnlyUsableVersionsAndWidths)
{
    const HeaderCase& c = GetParam();
    // Every header is followed by one valid record: a rejected header yields nothing.
    RecordFile file;
    // The file takes over the stream, so the test does not close it. For the one_byte row, the
    // appended record byte is the whole content.
    EXPECT_EQ(file.ReadHeader(StreamWith(c.bytes + "\x8B"s)), c.accepted);
    std::unique_ptr<RecordField> record = file.ReadRecord();
    EXPECT_EQ(record != nullptr, c.accepted);
    if (record) {
        // The top bit of the stored tag moves to bit 31 in memory, so 0x8B becomes 0x8000000B
        // whatever the tag width is.
        EXPECT_EQ(record->GetTag(), 0x8000000Bu);
    }
    EXPECT_EQ(file.ReadRecord(), nullptr);
    // Closed in both cases: a refused header closes the file at once, an accepted one when the
    // read above meets the end.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.IsDamaged(), c.damaged);
}

// The version limit lies between 0x1FFF and 0x2000. The 0x80 rows would go wrong if the bytes were
// read as signed. The application version may be anything, while widths of 0 or above 4 are
// damage.
INSTANTIATE_TEST_SUITE_P(
    Headers, RecordFileHeader,
    testing::Values(
        HeaderCase {"written_form", kHeader, true, false},
        HeaderCase {"version_8191", "\x00\x00\x1F\xFF\x00\x00\x20\x00\x00\x01\x00\x02"s, true, false},
        HeaderCase {"version_8192", "\x00\x00\x20\x00\x00\x00\x20\x00\x00\x01\x00\x02"s, false, false},
        HeaderCase {"version_128_unsigned_bytes", "\x00\x00\x00\x80\x00\x00\x20\x00\x00\x01\x00\x02"s, true, false},
        HeaderCase {"version_high_byte_set", "\x80\x00\x00\x00\x00\x00\x20\x00\x00\x01\x00\x02"s, false, false},
        HeaderCase {"application_version_unchecked", "\x00\x00\x10\x00\xFF\xFF\xFF\xFF\x00\x01\x00\x02"s, true, false},
        HeaderCase {"tag_width_0", "\x00\x00\x10\x00\x00\x00\x20\x00\x00\x00\x00\x02"s, false, true},
        HeaderCase {"length_width_0", "\x00\x00\x10\x00\x00\x00\x20\x00\x00\x01\x00\x00"s, false, true},
        HeaderCase {"tag_width_5", "\x00\x00\x10\x00\x00\x00\x20\x00\x00\x05\x00\x02"s, false, true},
        HeaderCase {"length_width_huge", "\x00\x00\x10\x00\x00\x00\x20\x00\x00\x01\xFF\xFF"s, false, true},
        HeaderCase {"eleven_bytes", kHeader.substr(0, 11), false, true}, HeaderCase {"one_byte", ""s, false, true}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(RecordFile, HeaderOnlyYieldsNoRecord)
{
    RecordFile file;
    ASSERT_TRUE(file.ReadHeader(StreamWith(kHeader)));
    EXPECT_EQ(file.GetFileVersion(), 4096u);
    EXPECT_EQ(file.GetApplicationVersion(), 0x2000u);
    EXPECT_EQ(file.ReadRecord(), nullptr);
    // Running into the end of the file is not a failure, so Close still reports success.
    EXPECT_TRUE(file.Close());
}

TEST(RecordFile, ShortFileIsClosedAtOnce)
{
    RecordFile file;
    EXPECT_FALSE(file.ReadHeader(StreamWith("\x00\x00\x10"s)));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.ReadRecord(), nullptr);
}

TEST(RecordFile, WritesHeaderAndRecordsInTheTableLayout)
{
    FILE* f = std::tmpfile();
    RecordFile file;
    ASSERT_TRUE(file.WriteHeader(f, 0x20000, 1, 2));
    RecordField record(7);
    // Children are encoded into the payload as they are added, so the format has to be set before
    // the first Add call.
    record.SetFormat(&file.GetFormat());
    ASSERT_TRUE(record.AddTextField(nullptr, 30, "ab"));
    ASSERT_TRUE(record.AddEmptyField(nullptr, 0x8000000B));
    ASSERT_TRUE(record.AddU32Field(nullptr, 18, 5, false));
    ASSERT_TRUE(file.WriteRecord(record));
    // The outer length 0x0D is 13: 5 bytes for the text child (1 + 2 + 2), 1 for the flag and 7
    // for the integer (1 + 2 + 4). "ab" is a literal of its own because a and b are hex digits and
    // would be drawn into the \x02 escape.
    EXPECT_EQ(Contents(f),
              "\x00\x00\x10\x00\x00\x02\x00\x00\x00\x01\x00\x02"
              "\x07\x00\x0D"
              "\x1E\x00\x02"
              "ab"
              "\x8B"
              "\x12\x00\x04\x00\x00\x00\x05"s);
    EXPECT_TRUE(file.Close());
}

TEST(RecordFile, WiderFieldsAreRightAligned)
{
    RecordFormat wide {3, 4};
    RecordField field(0x8000000B);
    // The flag goes to the top bit of the three-byte tag, and the number 0x0B to its low end. A
    // flagged tag is followed by no length, even with a length width of 4.
    EXPECT_EQ(Bytes(field, &wide), "\x80\x00\x0B"s);
    RecordField plain(0x10203);
    plain.AddText("x");
    EXPECT_EQ(Bytes(plain, &wide), "\x01\x02\x03\x00\x00\x00\x01x"s);

    RecordFile file;
    // This header announces widths 3 and 4, and the reader must take them from there instead of
    // using the default 1 and 2.
    ASSERT_TRUE(file.ReadHeader(StreamWith("\x00\x00\x10\x00\x00\x00\x00\x00\x00\x03\x00\x04"s + Bytes(plain, &wide))));
    std::unique_ptr<RecordField> back = file.ReadRecord();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTag(), 0x10203u);
    EXPECT_EQ(Text(*back), "x");
}

TEST(RecordFile, FlagRecordIsOneByte)
{
    RecordField flag(0x8000000B);
    EXPECT_EQ(Bytes(flag), "\x8B"s);
    bool ok = false;
    FILE* f = StreamWith("\x8B"s);
    // Reads straight from a stream without a RecordFile. The stream stays with the caller, who
    // closes it, and success is reported through ok.
    RecordField back(f, RecordFormat(), &ok);
    std::fclose(f);
    EXPECT_TRUE(ok);
    EXPECT_EQ(back.GetTag(), 0x8000000Bu);
    EXPECT_EQ(back.GetLength(), 0u);
}

TEST(RecordFile, TruncatedRecordKeepsTheRecordsBeforeIt)
{
    // A whole record, then one whose length says 10 with only 6 payload bytes, then a
    // record that must not be read.
    RecordFile file;
    // The payload is a separate literal, since its first letters are hex digits and would extend
    // the \x0A escape.
    ASSERT_TRUE(file.ReadHeader(StreamWith(kHeader + "\x01\x00\x01z"s + "\x02\x00\x0A" + "abcdef")));
    std::unique_ptr<RecordField> first = file.ReadRecord();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(*first), "z");
    // The incomplete record is dropped as a whole, not returned with the 6 bytes that were there.
    // It also closes the file, so the next call cannot start reading in the middle of it.
    EXPECT_EQ(file.ReadRecord(), nullptr);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.ReadRecord(), nullptr);
    EXPECT_TRUE(file.IsDamaged());

    RecordFile cutInLength;
    // The file ends inside a record header: the tag and one of two length bytes are there.
    ASSERT_TRUE(cutInLength.ReadHeader(StreamWith(kHeader + "\x01\x00"s)));
    EXPECT_EQ(cutInLength.ReadRecord(), nullptr);
    EXPECT_TRUE(cutInLength.IsDamaged());
}

TEST(RecordFile, AnEmptyFileIsNoDamage)
{
    RecordFile file;
    EXPECT_FALSE(file.ReadHeader(StreamWith(""s)));
    // Nothing at all is refused but not called damaged, whereas a single byte is.
    EXPECT_FALSE(file.IsDamaged());
}

TEST(RecordFile, TheEndAfterAWholeRecordIsNoDamage)
{
    RecordFile file;
    ASSERT_TRUE(file.ReadHeader(StreamWith(kHeader + "\x01\x00\x01z"s)));
    EXPECT_NE(file.ReadRecord(), nullptr);
    EXPECT_EQ(file.ReadRecord(), nullptr);
    // The end is harmless here because it falls exactly between two records.
    EXPECT_FALSE(file.IsDamaged());
}

TEST(RecordFile, WritesOnlyInWritingModeAndReadsOnlyInReadingMode)
{
    RecordField field(1);
    RecordFile reader;
    ASSERT_TRUE(reader.ReadHeader(StreamWith(kHeader + "\x8B"s)));
    EXPECT_FALSE(reader.WriteRecord(field));

    FILE* f = std::tmpfile();
    RecordFile writer;
    ASSERT_TRUE(writer.WriteHeader(f, 0, 1, 2));
    // A read in writing mode just returns null and does no harm: the Close that follows still
    // succeeds.
    EXPECT_EQ(writer.ReadRecord(), nullptr);
    EXPECT_TRUE(writer.Close());
    EXPECT_FALSE(writer.WriteRecord(field));
}

TEST(RecordFile, PayloadAboveTheLengthFieldIsRefusedNotCut)
{
    // One byte more than a two-byte length can state, as 0xFFFF is 65535.
    std::string big(65536, 'q');
    RecordField field(3);
    // The field itself may grow past the limit. It is checked when the field is written or nested,
    // where the length width matters.
    ASSERT_TRUE(field.AddData(big.data(), big.size()));
    FILE* f = std::tmpfile();
    EXPECT_FALSE(field.WriteToFile(f));
    // The check comes before the first byte goes out, so not even a tag is left behind in the
    // stream.
    EXPECT_EQ(Contents(f), "");
    std::fclose(f);

    RecordField parent(2);
    EXPECT_FALSE(parent.AddField(field));
    // A refused child leaves the parent as it was, without a partial record in its payload.
    EXPECT_EQ(parent.GetLength(), 0u);

    FILE* out = std::tmpfile();
    RecordFile file;
    ASSERT_TRUE(file.WriteHeader(out, 0, 1, 2));
    EXPECT_FALSE(file.WriteRecord(field));
    // A failed write closes the file for good: Close reports the failure, and even a small valid
    // record is refused afterwards.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.HasFailed());
    EXPECT_FALSE(file.Close());
    RecordField later(4);
    EXPECT_FALSE(file.WriteRecord(later));

    RecordField limit(3);
    big.resize(65535);
    ASSERT_TRUE(limit.AddData(big.data(), big.size()));
    // The largest payload that fits: 1 tag byte, 2 length bytes and 65535 of data.
    EXPECT_EQ(Bytes(limit).size(), 3u + 65535u);
}

struct IntegerCase {
    const char* name;
    uint32_t value;
    // The compact form drops leading zero bytes, so 0x1234 takes two bytes and zero takes none.
    bool compact;
    std::string payload;
};

class RecordIntegers : public testing::TestWithParam<IntegerCase> {};

TEST_P(RecordIntegers, FullAndCompactFormsReadBack)
{
    const IntegerCase& c = GetParam();
    RecordField parent(1);
    ASSERT_TRUE(parent.AddU32Field(nullptr, 18, c.value, c.compact));
    // Skips the parent's own tag and length (3 bytes), which leaves the child: tag 0x12 for 18, a
    // two-byte length and the payload. For zero values this is the telling check, because
    // GetChildU32 also returns 0 when the child is missing.
    EXPECT_EQ(Bytes(parent).substr(3), "\x12"s + char(0) + char(c.payload.size()) + c.payload);
    // Children can be looked up only after this call; adding them just writes bytes.
    parent.ParseChildren();
    EXPECT_EQ(parent.GetChildU32(18), c.value);
}

INSTANTIATE_TEST_SUITE_P(Values, RecordIntegers,
                         testing::Values(IntegerCase {"five_full", 5, false, "\x00\x00\x00\x05"s},
                                         IntegerCase {"five_compact", 5, true, "\x05"s},
                                         IntegerCase {"zero_compact", 0, true, ""s},
                                         IntegerCase {"zero_full", 0, false, "\x00\x00\x00\x00"s},
                                         IntegerCase {"two_bytes_compact", 0x1234, true, "\x12\x34"s},
                                         IntegerCase {"high_byte_compact", 0x80000000u, true, "\x80\x00\x00\x00"s}),
                         [](const testing::TestParamInfo<IntegerCase>& info) { return std::string(info.param.name); });

TEST(RecordField, SmallIntegersAndSignedReads)
{
    RecordField f(1);
    f.AddU16(200, true);  // below 256: one byte
    f.AddU16(0, true);    // nothing
    f.AddU16(0x1234, false);
    f.AddU8(0, true);
    f.AddU8(7, false);
    // 1 + 0 + 2 + 0 + 1 bytes: the two compact zeros add nothing, so the reads below skip them.
    EXPECT_EQ(f.GetLength(), 4u);
    EXPECT_EQ(f.GetU8(), 200);
    EXPECT_EQ(f.GetU16(), 0x1234);
    EXPECT_EQ(f.GetU8(), 7);
    // Reading past the end gives 0 rather than an error.
    EXPECT_EQ(f.GetU32(), 0u);

    struct SignedCase {
        std::string payload;
        int32_t i32;
        int16_t i16;
    };
    // The sign comes from the first byte present, so short payloads are sign-extended: 80 gives
    // -128 and FF 00 gives -256. A 16-bit read of FF FF FF FE takes just the first two bytes,
    // hence -1.
    const SignedCase cases[] = {
        {"\xFF\xFF\xFF\xFE"s, -2, -1}, {"\x80"s, -128, -128}, {"\x7F"s, 127, 127}, {""s, 0, 0},
        {"\xFF\x00"s, -256, -256},
    };
    for (const SignedCase& c : cases) {
        RecordField g(1);
        g.AddData(c.payload.data(), c.payload.size());
        EXPECT_EQ(g.GetI32(), c.i32) << testing::PrintToString(c.payload);
        // Both reads are meant to start at the first byte, and GetI32 has already moved the
        // position.
        g.ResetRead();
        EXPECT_EQ(g.GetI16(), c.i16) << testing::PrintToString(c.payload);
    }
    RecordField b(1);
    b.AddData("\x80", 1);
    EXPECT_EQ(b.GetI8(), -128);
}

TEST(RecordField, TextReadsOnceUntilRewound)
{
    RecordField empty(1);
    EXPECT_EQ(Text(empty), "");
    // An empty payload reads as an empty text every time, whereas a used-up one gives null, as
    // shown below.
    EXPECT_EQ(Text(empty), "");

    RecordField text(1);
    text.AddText("hello");
    // Null adds nothing and leaves the earlier text intact.
    text.AddText(nullptr);
    EXPECT_EQ(Text(text), "hello");
    EXPECT_EQ(Text(text), "<null>");
    text.ResetRead();
    EXPECT_EQ(Text(text), "hello");
}

TEST(RecordField, DataAndArrays)
{
    RecordField f(1);
    EXPECT_FALSE(f.AddData(nullptr, 3));
    EXPECT_TRUE(f.AddData("x", 0));
    const uint32_t values[] = {1, 0xA0B0C0D0u};
    const uint16_t halves[] = {0x0102, 0xFFFE};
    ASSERT_TRUE(f.AddU32Array(values, 2));
    ASSERT_TRUE(f.AddU16Array(halves, 2));
    f.AddData("z", 1);
    // Two 4-byte values, two 2-byte values and one single byte.
    EXPECT_EQ(f.GetLength(), 13u);

    // Goes in as the number of elements wanted and comes back as the number delivered.
    size_t count = 0;
    std::unique_ptr<uint32_t[]> u32(f.GetU32Array(&count));
    ASSERT_EQ(count, 3u);  // 0 asks for every whole element: 13 bytes hold three
    EXPECT_EQ(u32[0], 1u);
    EXPECT_EQ(u32[1], 0xA0B0C0D0u);
    // The third element is made of the two 16-bit values, 01 02 and FF FE. The payload keeps no
    // element types, just bytes with the high one first.
    EXPECT_EQ(u32[2], 0x0102FFFEu);
    count = 5;
    EXPECT_EQ(f.GetU16Array(&count), nullptr);  // one byte left
    EXPECT_EQ(count, 0u);

    f.ResetRead();
    f.GetU32();
    count = 2;
    std::unique_ptr<int16_t[]> i16(f.GetI16Array(&count));
    ASSERT_EQ(count, 2u);
    // The skipped U32 was the first value, so this is the upper half of 0xA0B0C0D0 read as a
    // signed number.
    EXPECT_EQ(i16[0], static_cast<int16_t>(0xA0B0));

    f.ResetRead();
    char buffer[4] = {};
    size_t n = 4;
    EXPECT_TRUE(f.ReadData(buffer, &n));
    EXPECT_EQ(n, 4u);
    f.ResetRead();
    // Asking for more than there is succeeds and delivers what is left, 13 bytes here. Only a read
    // that finds nothing fails.
    n = 100;
    std::unique_ptr<uint8_t[]> all(f.GetBytes(&n));
    EXPECT_EQ(n, 13u);
    n = 1;
    EXPECT_FALSE(f.ReadData(buffer, &n));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(f.GetBytes(&n), nullptr);

    f.Clear();
    EXPECT_EQ(f.GetLength(), 0u);
    // An empty text instead of null shows that the field is truly empty again, not just read to
    // its end.
    EXPECT_EQ(Text(f), "");
}

TEST(RecordField, ChildrenAreFoundInPayloadOrder)
{
    RecordField parent(1);
    parent.AddTextField(nullptr, 16, "a");
    parent.AddEmptyField(nullptr, 0x80000019);
    parent.AddTextField(nullptr, 16, "b");
    parent.AddTextField(nullptr, 17, "v");
    parent.AddTextField(nullptr, 16, "c");
    parent.ParseChildren();

    RecordField* first = parent.FindChild(16);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(parent.HasChild(0x80000019));
    EXPECT_FALSE(parent.HasChild(25));  // the flag record is found only by its flagged tag
    std::unique_ptr<char[]> text(parent.GetChildText(17));
    EXPECT_STREQ(text.get(), "v");
    EXPECT_EQ(parent.GetChildText(99), nullptr);
    EXPECT_EQ(parent.GetChildU32(99), 0u);

    // Tag 0 stands for the tag of the child passed in, so this steps over the flag record to the
    // next 16.
    RecordField* second = parent.NextChild(first, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Text(*second), "b");
    RecordField* third = parent.NextChild(second, 0);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Text(*third), "c");
    EXPECT_EQ(parent.NextChild(third, 0), nullptr);
    // With a tag given, the search goes on behind the first argument and may change to another
    // tag.
    EXPECT_EQ(parent.NextChild(first, 17), parent.FindChild(17));
    EXPECT_EQ(parent.NextChild(nullptr, 16), nullptr);
    RecordField foreign(16);
    // The field must be one of this parent's own children; an equal tag is not enough.
    EXPECT_EQ(parent.NextChild(&foreign, 16), nullptr);

    // Parsing again replaces the children.
    parent.ParseChildren();
    // The child is looked up afresh, since the pointers obtained earlier belong to the children
    // that were replaced.
    EXPECT_EQ(parent.NextChild(parent.FindChild(16), 0)->GetTag(), 16u);
}

TEST(RecordField, CutChildEndsTheChildrenKeepingEarlierOnes)
{
    RecordField parent(1);
    parent.AddTextField(nullptr, 16, "kept");
    // Tag 0x11 is 17 and the length claims 9 bytes, but just the 5 of "short" follow. With the 3
    // header bytes that makes 8.
    parent.AddData("\x11\x00\x09short", 8);
    parent.ParseChildren();
    EXPECT_TRUE(parent.HasChild(16));
    EXPECT_FALSE(parent.HasChild(17));
}

TEST(RecordField, LargePayloadsRoundTripThroughEveryStorage)
{
    // 500 bytes stay inline, 9000 go to the heap buffer, 20000 cross it into pool pieces, and
    // 70000 bytes in small appends grow the pieces without losing order.
    for (size_t size : {500u, 9000u, 20000u, 40000u}) {
        std::string payload;
        // The pattern repeats every 23 bytes, which does not divide 700, so two swapped appends
        // would change the text.
        for (size_t i = 0; i < size; ++i)
            payload += static_cast<char>('a' + i % 23);
        RecordField field(9);
        // Appends of 700 bytes with a shorter last one: 9000 is twelve of them and 600 more.
        for (size_t at = 0; at < size; at += 700)
            ASSERT_TRUE(field.AddData(payload.data() + at, std::min<size_t>(700, size - at)));
        ASSERT_EQ(field.GetLength(), size);

        FILE* f = std::tmpfile();
        RecordFile writer;
        ASSERT_TRUE(writer.WriteHeader(f, 0, 1, 4));
        ASSERT_TRUE(writer.WriteRecord(field));
        // Read before Close, because the writer owns the stream.
        const std::string bytes = Contents(f);
        writer.Close();

        RecordFile reader;
        ASSERT_TRUE(reader.ReadHeader(StreamWith(bytes)));
        std::unique_ptr<RecordField> back = reader.ReadRecord();
        ASSERT_NE(back, nullptr) << size;
        EXPECT_EQ(Text(*back), payload) << size;
        // Text has used up the payload, so without the rewind GetBytes would find nothing.
        back->ResetRead();
        size_t count = 0;
        std::unique_ptr<uint8_t[]> raw(back->GetBytes(&count));
        EXPECT_EQ(count, size);
    }

    std::string big(20000, 'x');
    // Marks one byte just below 16384 in an otherwise uniform text, so a shift at that place would
    // show.
    big[16383] = 'y';
    RecordField once(1);
    ASSERT_TRUE(once.AddData(big.data(), big.size()));  // straight into pieces
    EXPECT_EQ(Text(once), big);
}

TEST(RecordField, ReadFromFileAppendsWhatTheStreamHolds)
{
    FILE* f = StreamWith(std::string(5000, 'k'));
    RecordField field(1);
    // A stream that ends early is no error here: 6000 bytes are asked for, 5000 arrive, and the
    // length tells how many.
    ASSERT_TRUE(field.AddFromFile(f, 6000));
    std::fclose(f);
    EXPECT_EQ(field.GetLength(), 5000u);
    EXPECT_FALSE(field.AddFromFile(nullptr, 1));
}

}  // namespace
