// tests/core/tst_DataFile.cpp
// Big-endian primitives and counted strings round-trip, and survive short or oversized input.
#include "core/files/DataFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

// An anonymous file holding the given bytes, rewound to the start.
FILE* StreamWith(const std::string& bytes)
{
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Writing leaves the position at the end of the file, so without the rewind the first read
    // would meet end of file.
    std::rewind(f);
    return f;
}

std::string Contents(FILE* f)
{
    // A stream open for both directions needs a flush or a reposition between writing and reading.
    // The loop below leaves the position at the end, so callers rewind again before they read
    // values.
    std::fflush(f);
    std::rewind(f);
    std::string out;
    // The result stays an int until it has been compared, because as a char the byte 0xFF could be
    // taken for EOF.
    for (int c; (c = std::fgetc(f)) != EOF;)
        out += static_cast<char>(c);
    return out;
}

TEST(DataFile, IntegersAreWrittenMostSignificantFirst)
{
    FILE* f = std::tmpfile();
    WriteByte(0xAB, f);
    WriteUInt16BE(0x1234, f);
    WriteUInt32BE(0xDEADBEEF, f);
    WriteUInt32BE(0, f);
    // The length is given because the text holds NUL bytes that would otherwise end it: 1 + 2 + 4
    // + 4 = 11 bytes.
    EXPECT_EQ(Contents(f), std::string("\xAB\x12\x34\xDE\xAD\xBE\xEF\0\0\0\0", 11));
    std::rewind(f);
    EXPECT_EQ(ReadByte(f), 0xAB);
    EXPECT_EQ(ReadUInt16BE(f), 0x1234);
    EXPECT_EQ(ReadUInt32BE(f), 0xDEADBEEFu);
    EXPECT_EQ(ReadUInt32BE(f), 0u);
    // A read at the end gives 0, the same as a stored zero byte, so the value alone does not tell
    // the two apart.
    EXPECT_EQ(ReadByte(f), 0);  // end of file
    std::fclose(f);
}

struct ShortReadCase {
    std::string bytes;
    int width;
    uint32_t expected;
};

// Missing bytes are not filled in as low-order zeros. The bytes 12 34 read as a 32-bit value give
// 0x1234, not 0x12340000, and an empty stream gives 0.
TEST(DataFile, StreamsEndingInsideAValueGiveTheBytesRead)
{
    const ShortReadCase cases[] = {
        {std::string("\x12\x34", 2), 4, 0x1234},
        {std::string("\x12\x34\x56", 3), 4, 0x123456},
        {std::string("\x7F", 1), 2, 0x7F},
        {std::string(), 2, 0},
        {std::string(), 4, 0},
    };
    for (const ShortReadCase& c : cases) {
        FILE* f = StreamWith(c.bytes);
        const uint32_t got = c.width == 2 ? ReadUInt16BE(f) : ReadUInt32BE(f);
        EXPECT_EQ(got, c.expected) << c.bytes.size() << " bytes, width " << c.width;
        std::fclose(f);
    }
}

struct CountedCase {
    const char* text;
    std::string bytes;
};

// The stored form is a two-byte big-endian length followed by the bytes without a NUL, so "path=/x
// y" takes 2 + 9 = 11 bytes. Null and "" are both stored as length 0, so a reader gets "" back for
// either.
TEST(DataFile, CountedStringsRoundTrip)
{
    // The literal for "a" is split after \x01 because a hex escape takes in every hex digit that
    // follows, and the letter a is one.
    const CountedCase cases[] = {
        {nullptr, std::string("\0\0", 2)},
        {"", std::string("\0\0", 2)},
        {"a",
         std::string("\0\x01"
                     "a",
                     3)},
        {"path=/x y", std::string("\0\x09path=/x y", 11)},
        {"\xE9t\xE9", std::string("\0\x03\xE9t\xE9", 5)},
    };
    for (const CountedCase& c : cases) {
        FILE* f = std::tmpfile();
        WriteCountedString(c.text, f);
        // The marker shows that the reader consumes exactly the counted bytes; one byte too many
        // or too few would garble 0xBEEF.
        WriteUInt16BE(0xBEEF, f);  // a following field
        EXPECT_EQ(Contents(f), c.bytes + "\xBE\xEF");
        std::rewind(f);
        char buffer[32];
        const int n = ReadCountedString(buffer, sizeof buffer, f);
        EXPECT_EQ(n, c.text ? static_cast<int>(std::strlen(c.text)) : 0);
        EXPECT_STREQ(buffer, c.text ? c.text : "");
        EXPECT_EQ(ReadUInt16BE(f), 0xBEEF);
        std::fclose(f);
    }
}

// A text of length 5 needs 6 bytes with its NUL, so sizes 5, 4 and 1 are all too small. The reader
// then returns 0 and an empty text, but still moves past all five bytes, which keeps later fields
// aligned.
TEST(DataFile, CountedStringThatDoesNotFitIsSkippedWhole)
{
    for (int size : {5, 4, 1}) {
        FILE* f = StreamWith(std::string("\0\x05hello\x00\x02ok", 11));
        // The old content shows that the buffer is really emptied when a text is skipped, even
        // with a size of 1, where only the NUL fits.
        char buffer[8] = "junk";
        EXPECT_EQ(ReadCountedString(buffer, size, f), 0) << size;
        EXPECT_STREQ(buffer, "");
        // The next field is read correctly.
        EXPECT_EQ(ReadCountedString(buffer, sizeof buffer, f), 2);
        EXPECT_STREQ(buffer, "ok");
        std::fclose(f);
    }
    FILE* f = StreamWith(std::string("\0\x05hello", 7));
    char buffer[8];
    EXPECT_EQ(ReadCountedString(buffer, 6, f), 5);  // length below the size fits
    EXPECT_STREQ(buffer, "hello");
    std::fclose(f);
}

// The count promises 8 bytes but only 3 follow. The reader returns the number it got and
// terminates the text there. The next call finds no count at all, which reads as length 0 and
// gives an empty text.
TEST(DataFile, TruncatedCountedStringKeepsWhatWasThere)
{
    FILE* f = StreamWith(std::string("\0\x08"
                                     "abc",
                                     5));
    char buffer[16];
    EXPECT_EQ(ReadCountedString(buffer, sizeof buffer, f), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(ReadCountedString(buffer, sizeof buffer, f), 0);
    EXPECT_STREQ(buffer, "");
    std::fclose(f);
}

// The count has two bytes, so the longest text is 0xFFFF = 65535 bytes. Of the 70000 characters
// the writer stores the first 65535 and the matching count, so the file stays readable.
TEST(DataFile, WriterCutsTextsAtTheLengthLimit)
{
    const std::string longText(70000, 'x');
    FILE* f = std::tmpfile();
    WriteCountedString(longText.c_str(), f);
    const std::string bytes = Contents(f);
    ASSERT_EQ(bytes.size(), 2u + kMaxCountedString);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFF");
    std::rewind(f);
    // One byte more than the longest text leaves room for the NUL; without it the reader would
    // skip the text and return 0.
    std::string buffer(kMaxCountedString + 1, '\0');
    EXPECT_EQ(ReadCountedString(buffer.data(), static_cast<int>(buffer.size()), f), kMaxCountedString);
    std::fclose(f);
}

TEST(DataFile, OpenDataFileJoinsDirectoryAndName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString();
    // Both spellings of the folder must lead to the same file. The second round also opens for
    // writing over the file left by the first.
    for (const std::string& directory : {path, path + "/"}) {
        FILE* f = OpenDataFile(directory.c_str(), "cookies.dat", "wb");
        ASSERT_NE(f, nullptr) << directory;
        WriteUInt16BE(7, f);
        std::fclose(f);
        struct stat st;
        ASSERT_EQ(::stat((path + "/cookies.dat").c_str(), &st), 0);
        // Only the owner may read or write the finished file.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        f = OpenDataFile(directory.c_str(), "cookies.dat", "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ReadUInt16BE(f), 7);
        std::fclose(f);
    }
    EXPECT_EQ(OpenDataFile(path.c_str(), "missing.dat", "rb"), nullptr);
    EXPECT_EQ(OpenDataFile("", "x", "wb"), nullptr);
    EXPECT_EQ(OpenDataFile(nullptr, "x", "wb"), nullptr);
    // The joined path may not need more than 1023 bytes.
    const std::string tooLong(1024 - 2 - path.size(), 'n');
    // The folder, a slash, the name and the NUL add up to path + 1 + (1022 - path) + 1 = 1024
    // bytes, one more than fits. The open then fails rather than using a shortened name.
    EXPECT_EQ(OpenDataFile(path.c_str(), tooLong.c_str(), "wb"), nullptr);
}

// A file opened for writing takes the place of the old one only at fclose. Until then, readers
// that open the name get the old content, so the result of fclose tells whether the new content is
// in place.
TEST(DataFile, RewrittenFileReplacesTheOldOnlyWhenClosedWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString();
    FILE* f = OpenDataFile(path.c_str(), "cookies.dat", "wb");
    ASSERT_NE(f, nullptr);
    WriteUInt16BE(1, f);
    ASSERT_EQ(std::fclose(f), 0);

    f = OpenDataFile(path.c_str(), "cookies.dat", "wb");
    ASSERT_NE(f, nullptr);
    WriteUInt16BE(2, f);
    // The flush hands the new value to the system. Without it, the old value read below could be
    // explained by bytes still waiting in the stream's buffer.
    std::fflush(f);
    // While the new file is written the old one stays whole.
    FILE* old = OpenDataFile(path.c_str(), "cookies.dat", "rb");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(ReadUInt16BE(old), 1);
    std::fclose(old);
    ASSERT_EQ(std::fclose(f), 0);
    f = OpenDataFile(path.c_str(), "cookies.dat", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadUInt16BE(f), 2);
    std::fclose(f);
    // After the replace, the listing shows the data file alone, with no working file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"cookies.dat"});

    // "w+" reads back what it wrote before it is closed.
    f = OpenDataFile(path.c_str(), "cookies.dat", "w+b");
    ASSERT_NE(f, nullptr);
    WriteCountedString("abc", f);
    std::rewind(f);
    char text[8];
    EXPECT_EQ(ReadCountedString(text, sizeof text, f), 3);
    EXPECT_STREQ(text, "abc");
    ASSERT_EQ(std::fclose(f), 0);
}

// Opening and writing succeed here because the target is not touched until the close. The replace
// fails at that point, so a caller that ignores the result of fclose would miss the loss of its
// data.
TEST(DataFile, FailedReplaceIsReportedByFcloseAndKeepsWhatWasThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder in the file's place cannot be replaced by a rename.
    ASSERT_TRUE(QDir(dir.path()).mkpath("windows.dat/inside"));
    // The folder has a subfolder in it, so it is not empty.
    FILE* f = OpenDataFile(dir.path().toStdString().c_str(), "windows.dat", "wb");
    ASSERT_NE(f, nullptr);
    WriteUInt32BE(42, f);
    EXPECT_NE(std::fclose(f), 0);
    EXPECT_TRUE(QFileInfo(dir.filePath("windows.dat/inside")).isDir());
    // The failed replace must not leave the unfinished file behind either.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
