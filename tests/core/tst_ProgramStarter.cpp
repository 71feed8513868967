// tests/core/tst_ProgramStarter.cpp
// Outside programs: started with their argument list and no shell, their exit seen by the parent, and the tools' hook taking starts over.
#include "core/viewers/ProgramStarter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace tirel::test {
namespace {

// Waits for the one child the test started; its exit status, or -1.
int ChildStatus()
{
    int status = 0;
    if (::wait(&status) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(ProgramStarterTest, ArgumentsReachTheProgramWordForWordWithoutAShell)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string out = folder.filePath(QStringLiteral("out")).toStdString();
    // A shell would expand the $ and split the blanks; exec hands them over as they are.
    ASSERT_TRUE(ProgramStarter::Start({"/bin/sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out, "a b", "$HOME", "#x"}));
    EXPECT_EQ(ChildStatus(), 0);
    std::ifstream file(out);
    std::string text;
    std::getline(file, text);
    EXPECT_EQ(text, "a b|$HOME|#x|");
}

TEST(ProgramStarterTest, AMissingProgramEndsTheChildWithTheFailureStatus)
{
    ASSERT_TRUE(ProgramStarter::Start({"/nonexistent/program"}, nullptr, 42));
    EXPECT_EQ(ChildStatus(), 42);
    errno = 0;
    EXPECT_FALSE(ProgramStarter::Start({}));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(ProgramStarter::Start({""}));
}

TEST(ProgramStarterTest, TheHookTakesEveryStartOver)
{
    std::vector<std::string> seen;
    ProgramStarter::SetHook([&seen](const std::vector<std::string>& arguments) {
        seen = arguments;
        return false;
    });
    EXPECT_FALSE(ProgramStarter::Start({"/nonexistent/program", "file"}));
    ProgramStarter::SetHook(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string> {"/nonexistent/program", "file"}));
}

}  // namespace
}  // namespace tirel::test
