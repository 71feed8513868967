// tests/ui/tst_DialogScreen.cpp
// The password prompt in the real program on its own X server, against a python3 Basic server.
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

class DialogScreenTest : public ScreenTest {
protected:
    QString StartServer() { return StartPythonServer(QStringLiteral(TIREL_TEST_DATA "/basic_auth_server.py")); }
};

TEST_F(DialogScreenTest, WrongPasswordAsksAgainCancelShowsTheRefusalAndTerminationNeverAsks)
{
    const QString base = StartServer();
    ASSERT_FALSE(base.isEmpty());
    const QString address = base + QStringLiteral("a/page");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + address});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The prompt is captioned with the address; a wrong password asks again.
    QString prompt = WaitWindow(QStringLiteral("^") + address + QStringLiteral("$"));
    ASSERT_FALSE(prompt.isEmpty());
    Keys(prompt, {QStringLiteral("=alice"), QStringLiteral("Tab"), QStringLiteral("=wrong"), QStringLiteral("Return")});
    ASSERT_TRUE(RunEventLoopUntil(
        [&] {
            const QString again = FindShown(QStringLiteral("^") + address + QStringLiteral("$"));
            return !again.isEmpty() && again != prompt;
        },
        kWindowWaitMs));
    prompt = FindShown(QStringLiteral("^") + address + QStringLiteral("$"));
    // Cancel (Tab order: name, password, OK, Cancel) shows the server's 401 page.
    Keys(prompt, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")});
    EXPECT_FALSE(WaitWindow(QStringLiteral("Denied]$")).isEmpty()) << server.readAllStandardError().toStdString();

    // SIGTERM ends the program without the exit dialog.
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(60000));
    EXPECT_TRUE(FindShown(QStringLiteral("Exit Tirel")).isEmpty());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
}  // namespace tirel::test
