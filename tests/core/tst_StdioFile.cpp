// tests/core/tst_StdioFile.cpp
// The line-oriented file: lines, numbers, long lines and the open modes.
#include "core/files/StdioFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

#include <sys/stat.h>

namespace {

// Checks the line file by round trips in a folder of its own: one object writes, another reads the
// result back. Open returns 0 on success, and reads report Ok or EndOfFile. Written text reaches
// its path only at Close or when the object is destroyed, which is why writers often sit in an
// inner block that ends before the reader opens. The folder goes away with the fixture.
class StdioFileTest : public ::testing::Test {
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
        // Null adds no line, not even an empty one: the read after "Title" already gives the first
        // number.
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
    // Numbers are stored as text, one to a line, so what WriteLong wrote can be read as a short if
    // it fits, as 42 does.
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
    // Eight bytes hold seven characters and the NUL, so the 16-character line is cut after
    // "0123456" and nine characters remain.
    char line[8];
    // With true the remaining "789abcdef" is thrown away and the next read starts at "next".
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
    // Only the value 1 gives binary mode here; 0 and 2 both give text mode.
    EXPECT_EQ(StdioFile::ModeText(StdioFile::Write, 1), "wb");
    EXPECT_EQ(StdioFile::ModeText(StdioFile::Read, 0), "rt");
    EXPECT_EQ(StdioFile::ModeText(StdioFile::Read, 2), "rt");
    StdioFile file;
    EXPECT_EQ(file.Open(Path("missing/x.txt").c_str(), StdioFile::Write), 1);
    EXPECT_EQ(file.Open(Path("absent.txt").c_str(), StdioFile::Read), 1);
    // The object stays closed after both failures, and the calls below must cope with that:
    // writing gives 0 and reading gives EndOfFile.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.WriteString("nothing"), 0);
    char line[8];
    EXPECT_EQ(file.ReadRawLine(line, sizeof line), StdioFile::EndOfFile);
}

// Opens the path with an object of its own and so sees what any other reader would, even while a
// writer is still open. The fallback text cannot be mistaken for the "old" or "new" that is
// expected.
std::string FirstLine(const std::string& path)
{
    StdioFile file;
    char line[64] = "";
    if (file.Open(path.c_str(), StdioFile::Read) != 0 || file.ReadLine(line, sizeof line, true) != StdioFile::Ok)
        return "(unreadable)";
    return line;
}

TEST_F(StdioFileTest, WritingReplacesTheFileOnlyAtCloseAndKeepsItPrivate)
{
    const std::string path = Path("global.dat");
    {
        StdioFile file;
        ASSERT_EQ(file.Open(path.c_str(), StdioFile::Write), 0);
        file.WriteString("old");
        ASSERT_TRUE(file.Close());
    }
    // Loosens the mode of the old file, so that 0600 further down shows the new file did not
    // inherit it.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

    StdioFile file;
    ASSERT_EQ(file.Open(path.c_str(), StdioFile::Write), 0);
    file.WriteString("new");
    // Until the file is closed the old one is whole.
    EXPECT_EQ(FirstLine(path), "old");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(FirstLine(path), "new");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Exactly one name may be left: the temporary file has become the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"global.dat"});
}

TEST_F(StdioFileTest, FailedReplaceKeepsTheTargetAndLeavesNoTemporary)
{
    // A folder in the file's place cannot be replaced by a rename.
    ASSERT_TRUE(QDir(dir.path()).mkpath("taken/inside"));
    StdioFile file;
    // Open only makes the temporary file and so succeeds. The folder gets in the way at Close.
    ASSERT_EQ(file.Open(Path("taken").c_str(), StdioFile::Write), 0);
    file.WriteString("lost");
    EXPECT_FALSE(file.Close());
    // A failed Close still closes the object, so there is nothing to retry on it.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(QFileInfo(dir.filePath("taken/inside")).isDir());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(PathBufferTest, CopiesAtMost4093Characters)
{
    std::string longPath(5000, 'p');
    // Has room for 4093 characters, the NUL and six more. The 'x' filling makes a missing NUL show
    // as a longer text.
    std::vector<char> buffer(4100, 'x');
    CopyPath(buffer.data(), longPath.c_str());
    EXPECT_EQ(std::string(buffer.data()).size(), 4093u);
    EXPECT_NE(PathHasText(buffer.data()), 0);
    CopyPath(buffer.data(), "");
    EXPECT_EQ(PathHasText(buffer.data()), 0);
}

}  // namespace
