// tests/ui/tst_MenusScreen.cpp
// The main window's keys in the real program on its own X server, against a python3 page server.
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

class MenusScreenTest : public ScreenTest {
protected:
    QString StartServer() { return StartPythonServer(QStringLiteral(TIREL_TEST_DATA "/basic_auth_server.py")); }

    // How many requests for the path the server logged so far.
    int Requests(const QByteArray& path)
    {
        log += server.readAllStandardError();
        return static_cast<int>(log.count(path + " "));
    }

    QByteArray log;
};

TEST_F(MenusScreenTest, KeysReachTheirCommandsWithAndWithoutTheMenuBar)
{
    const QString base = StartServer();
    ASSERT_FALSE(base.isEmpty());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
    QFile ini(home.filePath(QStringLiteral(".tirel/tirel.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[User Prefs]\nShow Exit Dialog=0\nStatus Line=2\nHome URL=" + (base + "home").toLatin1() + "\n");
    ini.close();
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + base + QStringLiteral("first")});
    ASSERT_TRUE(program.waitForStarted(10000));
    QString main;
    RunEventLoopUntil([&] { return !(main = FindWindow(QStringLiteral("^Tirel 4.0b1 - \\[Open\\]$"))).isEmpty(); },
                      kWindowWaitMs);
    ASSERT_FALSE(main.isEmpty());
    const QString open = QStringLiteral("Tirel 4.0b1 - [Open]");
    const QString untitled = QStringLiteral("Tirel 4.0b1 - [Untitled]");

    // Ctrl+N opens a window, Ctrl+Space takes it home, Ctrl+W closes it.
    Key(main, QStringLiteral("ctrl+n"));
    EXPECT_TRUE(WaitCaption(main, untitled));
    Key(main, QStringLiteral("ctrl+space"));
    EXPECT_TRUE(RunEventLoopUntil([&] { return Requests("/home") == 1; }, kWindowWaitMs));
    EXPECT_TRUE(WaitCaption(main, open));
    Key(main, QStringLiteral("ctrl+w"));
    RunEventLoopUntil([] { return false; }, 500);
    EXPECT_EQ(Caption(main), open);

    // Ctrl+F5 reloads every window: the first page is asked for again.
    const int before = Requests("/first");
    Key(main, QStringLiteral("ctrl+F5"));
    EXPECT_TRUE(RunEventLoopUntil([&] { return Requests("/first") > before; }, kWindowWaitMs)) << log.toStdString();

    // With the menu bar hidden Ctrl+N still acts and F2 does not.
    Key(main, QStringLiteral("ctrl+F11"));
    Key(main, QStringLiteral("ctrl+n"));
    EXPECT_TRUE(WaitCaption(main, untitled));
    Key(main, QStringLiteral("F2"));
    RunEventLoopUntil([] { return false; }, 1000);
    EXPECT_TRUE(FindWindow(QStringLiteral("^Direct URL addressing$")).isEmpty());
    Key(main, QStringLiteral("ctrl+F11"));

    // View > Status bar > Show clock, then Ctrl+Q: the choice is saved.
    Key(main, QStringLiteral("alt+v s c"));
    Key(main, QStringLiteral("ctrl+q"));
    ASSERT_TRUE(ProgramEnded());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Show Clock=0"));
}

}  // namespace
}  // namespace tirel::test
