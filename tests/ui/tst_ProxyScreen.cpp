// tests/ui/tst_ProxyScreen.cpp
// The proxy servers page in the real program on its own X server: reached and filled with xdotool keys, checked in tirel.ini.
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

// How long Alt+P may take to open the dialog in a loaded sanitizer build.
constexpr int kBindingWaitMs = 20000;

class ProxyScreenTest : public ScreenTest {
protected:
    // Focuses the window and lets the program read the keyboard map before the first key.
    void Settle(const QString& window)
    {
        Keys(window, {QStringLiteral("shift")});
        Pause(700);
    }
    static void Pause(int milliseconds)
    {
        RunEventLoopUntil([] { return false; }, milliseconds);
    }
    QByteArray UserFile() const
    {
        QFile file(home.path() + QStringLiteral("/.tirel/tirel.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ProxyScreenTest, TypedServerStoredNormalised)
{
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM), {QStringLiteral("-geom=0,0,800,600")});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString main = WaitWindow(QStringLiteral("^Tirel"));
    ASSERT_FALSE(main.isEmpty());
    Settle(main);
    Keys(main, {QStringLiteral("alt+p")});
    const QString dialog = WaitWindow(QStringLiteral("^Preferences$"), kBindingWaitMs);
    ASSERT_FALSE(dialog.isEmpty()) << "Alt+P opened no preference dialog";
    Settle(dialog);
    // The folder list has the focus: Network is the sixth folder. From there Tab reaches the
    // folder's tab bar, where Right moves to "Proxy servers", the fourth tab.
    Keys(dialog, {QStringLiteral("End"), QStringLiteral("Up"), QStringLiteral("Up")});
    Pause(700);
    Keys(dialog, {QStringLiteral("Tab"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right")});
    Pause(700);
    // Alt+T ticks "H&TTP" (after the button's short animation), Tab enters its field.
    Keys(dialog, {QStringLiteral("alt+t")});
    Pause(700);
    Keys(dialog, {QStringLiteral("Tab"), QStringLiteral("=HTTP://Proxy.Example:8080/")});
    Pause(300);
    Screenshot(QStringLiteral("proxy-page.png"));
    Keys(dialog, {QStringLiteral("Return")});
    const bool stored = RunEventLoopUntil(
        [&] {
            const QList<QByteArray> lines = UserFile().split('\n');
            return lines.contains("HTTP server=proxy.example:8080") && lines.contains("Use HTTP=1");
        },
        kWindowWaitMs);
    EXPECT_TRUE(stored) << UserFile().toStdString();
}

}  // namespace
}  // namespace tirel::test
