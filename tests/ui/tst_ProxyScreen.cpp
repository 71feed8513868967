// tests/ui/tst_ProxyScreen.cpp
// The proxy servers page in the real program on its own X server: reached and filled with xdotool keys, checked in tirel.ini.
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QDir>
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
    // Presses the left button at a point of the window.
    void ClickAt(const QString& window, int x, int y)
    {
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y),
              QStringLiteral("click"), QStringLiteral("1")});
    }
    // The window alone as a PNG beside the test's home: the root picture leaves a dialog of an
    // alpha visual black.
    void WindowShot(const QString& window, const QString& name)
    {
        QProcess xwd;
        QProcess convert;
        xwd.setProcessEnvironment(environment);
        xwd.setStandardOutputProcess(&convert);
        xwd.start(QStringLiteral("xwd"), {QStringLiteral("-id"), window, QStringLiteral("-silent")});
        convert.start(QStringLiteral("convert"),
                      {QStringLiteral("xwd:-"),
                       QStringLiteral("png:") + QDir::tempPath() + QStringLiteral("/tirel-screen-") + name});
        xwd.waitForFinished(20000);
        convert.waitForFinished(20000);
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
    // The dialog opens at its own size (740 x 574) with the page list on the left: a click on
    // the Network folder, then on "Proxy servers", the fourth tab of that folder.
    ClickAt(dialog, 54, 318);
    Pause(700);
    ClickAt(dialog, 523, 19);
    Pause(700);
    // Alt+T ticks "H&TTP" (after the button's short animation), Tab enters its field.
    Keys(dialog, {QStringLiteral("alt+t")});
    Pause(700);
    Keys(dialog, {QStringLiteral("Tab"), QStringLiteral("=HTTP://Proxy.Example:8080/")});
    Pause(300);
    WindowShot(dialog, QStringLiteral("proxy-page.png"));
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
