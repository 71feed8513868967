// tests/core/tst_ReplacingFile.cpp
// The replacing writer: the names of its temporary files, links followed, counted and reported failures, modes.
#include "core/files/ReplacingFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives the replacing writer against real files in temporary folders and compares what is left on
// disk. A writer gets its path, then its options, then Open, text through Stream and at last
// Commit. The tests look at the folder afterwards with stat, a file list or a fresh read. The
// failure count is shared by the whole process, so it is only compared with a value taken
// beforehand. The name check touches no files and runs from a table.
struct TemporaryNameCase {
    const char* name;
    const char* file;
    bool temporary;
};

class TemporaryNameTest : public ::testing::TestWithParam<TemporaryNameCase> {};

TEST_P(TemporaryNameTest, RecognisesOnlyNamesThatOpenMakes)
{
    // The base name is fixed and a match needs it, a dot and exactly six letters or digits.
    // "tirel.ini.bad" fails on the count, while "tirel.ini.a1-2c3" has six characters but fails on
    // the dash.
    EXPECT_EQ(ReplacingFile::IsTemporaryOf(GetParam().file, "tirel.ini"), GetParam().temporary);
}

INSTANTIATE_TEST_SUITE_P(Names, TemporaryNameTest,
                         ::testing::Values(TemporaryNameCase {"six_letters_and_digits", "tirel.ini.a1B2c3", true},
                                           TemporaryNameCase {"the_file_itself", "tirel.ini", false},
                                           TemporaryNameCase {"five_characters", "tirel.ini.a1B2c", false},
                                           TemporaryNameCase {"seven_characters", "tirel.ini.a1B2c3d", false},
                                           TemporaryNameCase {"damaged_copy", "tirel.ini.bad", false},
                                           TemporaryNameCase {"punctuation", "tirel.ini.a1-2c3", false},
                                           TemporaryNameCase {"other_file", "tirel.inx.a1B2c3", false},
                                           TemporaryNameCase {"no_dot", "tirel.inixa1B2c3", false}),
                         [](const ::testing::TestParamInfo<TemporaryNameCase>& info) {
                             // GoogleTest allows only letters, digits and underscores here, so a
                             // case carries its own label instead of using the file name with its
                             // dots.
                             return std::string(info.param.name);
                         });

TEST(ReplacingFileTest, FollowsLinksToTheFileTheyName)
{
    QTemporaryDir dir;
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    // This link is relative and the next one absolute. "second" has to be looked up in the folder
    // that holds the link, not in the working directory.
    ASSERT_EQ(::symlink("second", (base + "/first").c_str()), 0);
    ASSERT_EQ(::symlink((base + "/sub/target").c_str(), (base + "/second").c_str()), 0);
    // Neither "sub" nor "sub/target" is ever created, so the last name in the chain comes back
    // even when nothing exists there.
    EXPECT_EQ(ReplacingFile::ResolveTarget(base + "/first"), base + "/sub/target");
    EXPECT_EQ(ReplacingFile::ResolveTarget(base + "/plain"), base + "/plain");
    // A loop ends instead of running on.
    ASSERT_EQ(::symlink("loop", (base + "/loop").c_str()), 0);
    EXPECT_EQ(ReplacingFile::ResolveTarget(base + "/loop"), base + "/loop");
}

TEST(ReplacingFileTest, CountsEveryFailure)
{
    QTemporaryDir dir;
    // Other tests in the same process may have failed writes already, so only the difference
    // counts.
    const int before = ReplacingFile::FailureCount();
    ::testing::internal::CaptureStderr();
    ReplacingFile missingFolder(QFile::encodeName(dir.filePath("no/such/file")).toStdString());
    EXPECT_FALSE(missingFolder.Open("w", false));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReplacingFile::FailureCount(), before + 1);
    // The whole captured text is compared, so a second message would fail the test as well as a
    // missing one.
    EXPECT_EQ(errors, "tirel: cannot write " + missingFolder.Target() + ": No such file or directory\n");

    ReplacingFile good(QFile::encodeName(dir.filePath("good")).toStdString());
    ASSERT_TRUE(good.Open("w", false));
    std::fputs("text\n", good.Stream());
    EXPECT_TRUE(good.Commit());
    EXPECT_EQ(ReplacingFile::FailureCount(), before + 1);
}

TEST(ReplacingFileTest, KeepsATargetThatHoldsTheSameBytesAndReplacesOneThatDiffers)
{
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("data")).toStdString();
    // Each call uses a new writer for the same path. EXPECT_TRUE is used since an ASSERT macro
    // returns without a value and would not compile in a lambda that returns one.
    auto write = [&](const char* text) {
        ReplacingFile file(path);
        EXPECT_TRUE(file.Open("w", false));
        std::fputs(text, file.Stream());
        return file.Commit();
    };
    // The inode number tells whether the path still names the same file: a rename over it brings
    // in another inode, rewriting in place would not. 0 stands for a failed stat.
    auto inode = [&] {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    auto read = [&] {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
    };
    ASSERT_TRUE(write("first\n"));
    const auto kept = inode();
    ASSERT_TRUE(write("first\n"));
    EXPECT_EQ(inode(), kept);                                                  // not replaced
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {"data"});  // no temporary left
    ASSERT_TRUE(write("first\nsecond\n"));
    // The temporary file exists beside the old one before it takes its place, so the two cannot
    // share an inode number.
    EXPECT_NE(inode(), kept);
    EXPECT_EQ(read(), "first\nsecond\n");
    ASSERT_TRUE(write("first\nsecoNd\n"));  // same length, other bytes
    EXPECT_EQ(read(), "first\nsecoNd\n");
    // Other permission bits are put right by replacing, even for the same bytes.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // Taken after chmod, which keeps the inode, so a different number below can only come from the
    // write.
    const auto open = inode();
    ASSERT_TRUE(write("first\nsecoNd\n"));
    EXPECT_NE(inode(), open);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits. The old 0644 is not carried over, because a writer
    // without SetShared gives its file 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ReplacingFileTest, ACallerThatReportsFailuresGetsTheErrorAndNothingIsPrinted)
{
    QTemporaryDir dir;
    ::testing::internal::CaptureStderr();
    ReplacingFile missingFolder(QFile::encodeName(dir.filePath("no/such/file")).toStdString());
    // Set before Open, since Open is the first call that can fail and print.
    missingFolder.SetReportErrors(false);
    EXPECT_FALSE(missingFolder.Open("w", false));
    EXPECT_EQ(missingFolder.GetError(), ENOENT);
    // A file cannot replace a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ReplacingFile folder(QFile::encodeName(dir.filePath("folder")).toStdString());
    folder.SetReportErrors(false);
    // Open succeeds although the path is a folder, because it only makes the temporary file. The
    // clash shows at Commit.
    ASSERT_TRUE(folder.Open("w", false));
    std::fputs("text\n", folder.Stream());
    EXPECT_FALSE(folder.Commit());
    EXPECT_EQ(folder.GetError(), EISDIR);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The list holds files only, so the folder itself does not appear in it and an abandoned
    // temporary would.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "no temporary file is left";
}

TEST(ReplacingFileTest, ASharedNewFileTakesTheUmaskAndAnOldFileKeepsItsMode)
{
    QTemporaryDir dir;
    // The umask belongs to the process. The old value is kept and put back at the end so that
    // later tests are not affected.
    const mode_t mask = ::umask(022);
    const std::string path = QFile::encodeName(dir.filePath("saved.txt")).toStdString();
    auto save = [&] {
        ReplacingFile file(path);
        file.SetShared(true);
        EXPECT_TRUE(file.Open("w", true));
        std::fputs("text\n", file.Stream());
        EXPECT_TRUE(file.Commit());
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return info.st_mode & 0777;
    };
    // A new shared file gets 0666 without the umask bits: 0666 & ~022 is 0644.
    EXPECT_EQ(save(), 0644u);
    // 0640 is neither the private 0600 nor the 0644 that the umask gives, so finding it again
    // proves that it was taken from the old file.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(save(), 0640u);
    ::umask(mask);
}

}  // namespace
