// tests/core/tst_ReplacingFile.cpp
// The replacing writer: the names of its temporary files, links followed, and counted failures.
#include "core/files/ReplacingFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include <unistd.h>

namespace {

struct TemporaryNameCase {
    const char* name;
    const char* file;
    bool temporary;
};

class TemporaryNameTest : public ::testing::TestWithParam<TemporaryNameCase> {};

TEST_P(TemporaryNameTest, RecognisesOnlyNamesThatOpenMakes)
{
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
                             return std::string(info.param.name);
                         });

TEST(ReplacingFileTest, FollowsLinksToTheFileTheyName)
{
    QTemporaryDir dir;
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    ASSERT_EQ(::symlink("second", (base + "/first").c_str()), 0);
    ASSERT_EQ(::symlink((base + "/sub/target").c_str(), (base + "/second").c_str()), 0);
    EXPECT_EQ(ReplacingFile::ResolveTarget(base + "/first"), base + "/sub/target");
    EXPECT_EQ(ReplacingFile::ResolveTarget(base + "/plain"), base + "/plain");
    // A loop ends instead of running on.
    ASSERT_EQ(::symlink("loop", (base + "/loop").c_str()), 0);
    EXPECT_EQ(ReplacingFile::ResolveTarget(base + "/loop"), base + "/loop");
}

TEST(ReplacingFileTest, CountsEveryFailure)
{
    QTemporaryDir dir;
    const int before = ReplacingFile::FailureCount();
    ::testing::internal::CaptureStderr();
    ReplacingFile missingFolder(QFile::encodeName(dir.filePath("no/such/file")).toStdString());
    EXPECT_FALSE(missingFolder.Open("w", false));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReplacingFile::FailureCount(), before + 1);
    EXPECT_EQ(errors, "tirel: cannot write " + missingFolder.Target() + ": No such file or directory\n");

    ReplacingFile good(QFile::encodeName(dir.filePath("good")).toStdString());
    ASSERT_TRUE(good.Open("w", false));
    std::fputs("text\n", good.Stream());
    EXPECT_TRUE(good.Commit());
    EXPECT_EQ(ReplacingFile::FailureCount(), before + 1);
}

}  // namespace
