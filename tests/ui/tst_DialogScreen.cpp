// tests/ui/tst_DialogScreen.cpp
// The password prompt in the real program on its own X server, against a python3 Basic server.
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QDir>
#include <QFile>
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

TEST_F(DialogScreenTest, RightSecondAnswerLoadsSendsAheadPrefillsOtherRealmsAndTheDialogsOpen)
{
    const QString base = StartServer();
    ASSERT_FALSE(base.isEmpty());
    // Failing scripts are reported in a dialog.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
    QFile ini(home.filePath(QStringLiteral(".tirel/tirel.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[User Prefs]\nJavaScript Errors=1\nShow Exit Dialog=0\n");
    ini.close();
    const QString address = base + QStringLiteral("a/page");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + address});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString caption = QStringLiteral("^") + address + QStringLiteral("$");

    // A wrong password asks again; the right one, typed after the name kept, loads the page.
    QString prompt = WaitWindow(caption);
    ASSERT_FALSE(prompt.isEmpty());
    Keys(prompt, {QStringLiteral("=alice"), QStringLiteral("Tab"), QStringLiteral("=wrong"), QStringLiteral("Return")});
    ASSERT_TRUE(RunEventLoopUntil(
        [&] {
            const QString again = FindShown(caption);
            return !again.isEmpty() && again != prompt;
        },
        kWindowWaitMs));
    prompt = FindShown(caption);
    Keys(prompt, {QStringLiteral("Tab"), QStringLiteral("=secret"), QStringLiteral("Return")});
    const QString main = WaitWindow(QStringLiteral("\\[Inside\\]$"));
    ASSERT_FALSE(main.isEmpty()) << server.readAllStandardError().toStdString();

    // A later page there is sent the credentials ahead: no prompt.
    QByteArray log;
    const QByteArray good = "Basic " + QByteArray("alice:secret").toBase64();
    Keys(main,
         {QStringLiteral("F8"), QStringLiteral("=") + base + QStringLiteral("a/other"), QStringLiteral("Return")});
    EXPECT_TRUE(RunEventLoopUntil(
        [&] {
            log += server.readAllStandardError();
            return log.contains("/a/other " + good);
        },
        kWindowWaitMs))
        << log.toStdString();
    EXPECT_FALSE(log.contains("/a/other None")) << log.toStdString();

    // Another realm asks with the last name filled in: Tab, the password and Return load it.
    const QString other = base + QStringLiteral("b/page");
    Keys(main, {QStringLiteral("F8"), QStringLiteral("=") + other, QStringLiteral("Return")});
    prompt = WaitWindow(QStringLiteral("^") + other + QStringLiteral("$"));
    ASSERT_FALSE(prompt.isEmpty());
    Keys(prompt, {QStringLiteral("Tab"), QStringLiteral("=secret"), QStringLiteral("Return")});
    EXPECT_FALSE(WaitWindow(QStringLiteral("\\[Inside B\\]$")).isEmpty())
        << server.readAllStandardError().toStdString();

    // An unknown type asks; Alt+T shows it as text.
    Keys(main, {QStringLiteral("F8"), QStringLiteral("=") + base + QStringLiteral("u.bin"), QStringLiteral("Return")});
    const QString unknown = WaitWindow(QStringLiteral("^Unknown type$"));
    ASSERT_FALSE(unknown.isEmpty());
    Keys(unknown, {QStringLiteral("alt+t")});
    EXPECT_TRUE(
        RunEventLoopUntil([&] { return FindShown(QStringLiteral("^Unknown type$")).isEmpty(); }, kWindowWaitMs));
    EXPECT_FALSE(WaitWindow(QStringLiteral("u\\.bin\\]$")).isEmpty());

    // A script that does not parse opens the error dialog.
    Keys(main, {QStringLiteral("F8"), QStringLiteral("=") + base + QStringLiteral("s.html"), QStringLiteral("Return")});
    const QString error = WaitWindow(QStringLiteral("^Script execution error$"));
    EXPECT_FALSE(error.isEmpty());
    if (!error.isEmpty())
        Keys(error, {QStringLiteral("Return")});

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
}  // namespace tirel::test
