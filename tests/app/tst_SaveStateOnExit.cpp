// tests/app/tst_SaveStateOnExit.cpp
// Saving at exit with a fake window list and history: "Save Windows" on and off, and the private history file.
#include "app/SaveStateOnExit.h"
#include "core/prefs/Prefs.h"
#include "core/files/StdioFile.h"
#include "tests/core/PrefsFixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Calls SaveStateOnExit::Run with real preferences and two fakes: a window list that records the
// path of each save and gives a settable answer, and a history that writes two fixed entries and
// counts its writes. The fixture points the history file into the test's home folder, so the tests
// can read the result from disk. A test passes null for the window list or the history to leave
// that part out of the run.
class FakeWindows : public SessionWindows {
public:
    bool SaveSession(const char* path) override
    {
        paths.push_back(path ? path : "<derived>");
        return answer;
    }
    std::vector<std::string> paths;
    bool answer = true;
};

class FakeHistory : public HistoryEntries {
public:
    void Write(StdioFile& file) override
    {
        for (const char* line : {"http://127.0.0.1/a.html", "946684800", "http://127.0.0.1/b.html", "946684801"})
            file.WriteString(line);
        ++writes;
    }
    int writes = 0;
};

class SaveStateOnExitTest : public tirel::test::PrefsFixture {
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        Start();
        historyPath = HomePath("historyrc");
        prefs->SetGlobalHistoryFile(historyPath.c_str());
    }
    std::string historyPath;
    FakeWindows windows;
    FakeHistory history;
};

TEST_F(SaveStateOnExitTest, SavesTheWindowsOnlyWhenThePreferenceAsks)
{
    // The setting doubles as the expected number of saves: 0 must leave paths empty and 1 must add
    // exactly one entry.
    for (int save : {0, 1}) {
        windows.paths.clear();
        ASSERT_EQ(prefs->SetSaveWindows(save), 1);
        EXPECT_TRUE(SaveStateOnExit::Run(*prefs, &windows, nullptr));
        EXPECT_EQ(windows.paths.size(), static_cast<size_t>(save)) << save;
    }
    // The preference is still 1 from the last pass of the loop, so the windows are asked again and
    // their failure becomes the result of Run.
    windows.answer = false;
    EXPECT_FALSE(SaveStateOnExit::Run(*prefs, &windows, nullptr));
}

TEST_F(SaveStateOnExitTest, WritesTheHistoryToAPrivateFileReplacedWhole)
{
    ASSERT_EQ(prefs->SetSaveWindows(0), 1);
    EXPECT_TRUE(SaveStateOnExit::Run(*prefs, &windows, &history));
    EXPECT_EQ(history.writes, 1);
    EXPECT_TRUE(windows.paths.empty());
    EXPECT_EQ(ReadText(QString::fromStdString(historyPath)),
              "http://127.0.0.1/a.html\n946684800\nhttp://127.0.0.1/b.html\n946684801\n");
    struct stat info;
    ASSERT_EQ(::stat(historyPath.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode, which would otherwise make the comparison
    // fail.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SaveStateOnExitTest, FailedHistoryWriteKeepsTheOldFile)
{
    WriteHomeFile("historyrc", "old\n");
    // The file's folder cannot take a new file once the path names a folder inside a file.
    prefs->SetGlobalHistoryFile(HomePath("historyrc/inside").c_str());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveStateOnExit::Run(*prefs, nullptr, &history));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("tirel: cannot write "), std::string::npos);
    // The run fails before the history is asked for its entries, so a file that cannot be made
    // costs no call of Write.
    EXPECT_EQ(history.writes, 0);
    EXPECT_EQ(ReadText(QString::fromStdString(historyPath)), "old\n");
}

TEST_F(SaveStateOnExitTest, NothingToSaveWithoutWindowListOrHistory)
{
    ASSERT_EQ(prefs->SetSaveWindows(1), 1);
    EXPECT_TRUE(SaveStateOnExit::Run(*prefs, nullptr, nullptr));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(historyPath)));
}

}  // namespace
