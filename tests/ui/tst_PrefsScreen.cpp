// tests/ui/tst_PrefsScreen.cpp
// The preference and address dialogs on their own X server: keys typed with xdotool, results read from tirel.ini and a python3 server.
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

// How long a key binding of the main window may take to open its dialog before the build is
// taken to have none (the menus bind Alt+P and F2).
constexpr int kBindingWaitMs = 20000;

class PrefsScreenTest : public ScreenTest {
protected:
    // Focuses the window and gives the program a moment to take the focus and to read the
    // keyboard map (a lone Shift does that): the modifiers of a first key sent at once are lost.
    void Settle(const QString& window)
    {
        Keys(window, {QStringLiteral("shift")});
        RunEventLoopUntil([] { return false; }, 700);
    }
    QString UserFile() const { return home.path() + QStringLiteral("/.tirel/tirel.ini"); }
    bool UserFileHas(const QByteArray& line) const
    {
        QFile file(UserFile());
        return file.open(QIODevice::ReadOnly) && file.readAll().split('\n').contains(line);
    }
    QString StartProgram()
    {
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TIREL_PROGRAM), {QStringLiteral("-geom=0,0,800,600")});
        if (!program.waitForStarted(10000))
            return QString();
        return WaitWindow(QStringLiteral("^Tirel"));
    }
};

TEST_F(PrefsScreenTest, DialogKeysStoreAutoTile)
{
    // The tool's preference dialog on the X server: Alt+T ticks the box, Return presses OK.
    // The tool holds the dialog open for as long as the test may wait for it (a loaded
    // machine takes many seconds to show it) and is ended once the file has the setting.
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(TIREL_UI_TOOL),
               {QStringLiteral("--screen"), QStringLiteral("--home"), home.path(), QStringLiteral("--do"),
                QStringLiteral("pause 200000"), QStringLiteral("prefs"), QStringLiteral("window")});
    ASSERT_TRUE(tool.waitForStarted(10000));
    const QString dialog = WaitWindow(QStringLiteral("^Preferences$"));
    ASSERT_FALSE(dialog.isEmpty());
    Settle(dialog);
    // A mnemonic clicks its box after the button's short animation: Return waits for it.
    Keys(dialog, {QStringLiteral("alt+t")});
    RunEventLoopUntil([] { return false; }, 700);
    Screenshot(QStringLiteral("prefs-tool.png"));
    Keys(dialog, {QStringLiteral("Return")});
    const bool stored = RunEventLoopUntil([&] { return UserFileHas("Auto Tile=1"); }, kWindowWaitMs);
    tool.kill();
    tool.waitForFinished(5000);
    EXPECT_TRUE(stored) << tool.readAllStandardOutput().toStdString() << tool.readAllStandardError().toStdString();
}

TEST_F(PrefsScreenTest, AltPTileReturnInTheProgram)
{
    const QString main = StartProgram();
    ASSERT_FALSE(main.isEmpty());
    Settle(main);
    Keys(main, {QStringLiteral("alt+p")});
    const QString dialog = WaitWindow(QStringLiteral("^Preferences$"), kBindingWaitMs);
    ASSERT_FALSE(dialog.isEmpty()) << "Alt+P opened no preference dialog";
    Settle(dialog);
    // A mnemonic clicks its box after the button's short animation: Return waits for it.
    Keys(dialog, {QStringLiteral("alt+t")});
    RunEventLoopUntil([] { return false; }, 700);
    Keys(dialog, {QStringLiteral("Return")});
    EXPECT_TRUE(RunEventLoopUntil([&] { return UserFileHas("Auto Tile=1"); }, kWindowWaitMs));
    Screenshot(QStringLiteral("prefs-program.png"));
}

TEST_F(PrefsScreenTest, F2AddressReturnLoadsIt)
{
    const QString base = StartPythonServer(QStringLiteral(TIREL_TEST_DATA "/basic_auth_server.py"));
    ASSERT_FALSE(base.isEmpty());
    const QString main = StartProgram();
    ASSERT_FALSE(main.isEmpty());
    Settle(main);
    Keys(main, {QStringLiteral("F2")});
    const QString dialog = WaitWindow(QStringLiteral("^Direct URL addressing$"), kBindingWaitMs);
    ASSERT_FALSE(dialog.isEmpty()) << "F2 opened no address dialog";
    Settle(dialog);
    Keys(dialog, {QStringLiteral("=") + base + QStringLiteral("typed/page"), QStringLiteral("Return")});
    QByteArray requests;
    EXPECT_TRUE(RunEventLoopUntil(
        [&] {
            requests += server.readAllStandardError();
            return requests.contains("/typed/page");
        },
        kWindowWaitMs))
        << requests.toStdString();
    EXPECT_FALSE(WaitWindow(QStringLiteral("\\[Open\\]$")).isEmpty());
}

}  // namespace
}  // namespace tirel::test
