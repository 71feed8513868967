// tests/core/tst_StdioFile.cpp
// The line-oriented file: lines, numbers, long lines and the open modes.
#include "core/StdioFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

class StdioFileTest : public ::testing::Test
{
protected:
    std::string Path(const char* name) const { return QFile::encodeName(dir.filePath(name)).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(StdioFileTest, WritesAndReadsLinesAndNumbers)
{
    {
        StdioFile file;
        ASSERT_EQ(file.Open(Path("h.txt").c_str(), StdioFile::Write, 0, 0), 0);
        file.WriteString("Title");
        file.WriteString(nullptr);
        file.WriteLong(-1234567);
        file.WriteLong(42);
    }
    StdioFile file;
    ASSERT_EQ(file.Open(Path("h.txt").c_str(), StdioFile::Read), 0);
    char line[32];
    EXPECT_EQ(file.ReadLine(line, sizeof line, false), StdioFile::Ok);
    EXPECT_STREQ(line, "Title");
    long number = 0;
    EXPECT_EQ(file.ReadLong(&number), StdioFile::Ok);
    EXPECT_EQ(number, -1234567);
    short small = 0;
    EXPECT_EQ(file.ReadShort(&small), StdioFile::Ok);
    EXPECT_EQ(small, 42);
    EXPECT_EQ(file.ReadLine(line, sizeof line, false), StdioFile::EndOfFile);
    EXPECT_EQ(file.ReadLong(nullptr), StdioFile::EndOfFile);
}

TEST_F(StdioFileTest, SkipDropsRestOfLongLine)
{
    {
        StdioFile file;
        ASSERT_EQ(file.Open(Path("long.txt").c_str(), StdioFile::Write), 0);
        file.WriteString("0123456789abcdef");
        file.WriteString("next");
        file.WriteString("0123456789abcdef");
    }
    StdioFile file;
    ASSERT_EQ(file.Open(Path("long.txt").c_str(), StdioFile::Read), 0);
    char line[8];
    EXPECT_EQ(file.ReadLine(line, sizeof line, true), StdioFile::Ok);
    EXPECT_STREQ(line, "0123456");
    EXPECT_EQ(file.ReadLine(line, sizeof line, true), StdioFile::Ok);
    EXPECT_STREQ(line, "next");
    // Without skipping, the rest of the line comes with the next read.
    EXPECT_EQ(file.ReadLine(line, sizeof line, false), StdioFile::Ok);
    EXPECT_STREQ(line, "0123456");
    EXPECT_EQ(file.ReadLine(line, sizeof line, false), StdioFile::Ok);
    EXPECT_STREQ(line, "789abcd");
}

TEST_F(StdioFileTest, ModesAndFailures)
{
    EXPECT_EQ(StdioFile::ModeText(StdioFile::Write, 1), "wb");
    EXPECT_EQ(StdioFile::ModeText(StdioFile::Read, 0), "rt");
    EXPECT_EQ(StdioFile::ModeText(StdioFile::Read, 2), "rt");
    StdioFile file;
    EXPECT_EQ(file.Open(Path("missing/x.txt").c_str(), StdioFile::Write), 1);
    EXPECT_EQ(file.Open(Path("absent.txt").c_str(), StdioFile::Read), 1);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.WriteString("nothing"), 0);
    char line[8];
    EXPECT_EQ(file.ReadRawLine(line, sizeof line), StdioFile::EndOfFile);
}

TEST(PathBufferTest, CopiesAtMost4093Characters)
{
    std::string longPath(5000, 'p');
    std::vector<char> buffer(4100, 'x');
    CopyPath(buffer.data(), longPath.c_str());
    EXPECT_EQ(std::string(buffer.data()).size(), 4093u);
    EXPECT_NE(PathHasText(buffer.data()), 0);
    CopyPath(buffer.data(), "");
    EXPECT_EQ(PathHasText(buffer.data()), 0);
}

} // namespace
