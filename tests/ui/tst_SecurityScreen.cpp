// tests/ui/tst_SecurityScreen.cpp
// The security page and the certificates dialog on their own X server: keys typed with xdotool, answers read from the tool.
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

class SecurityScreenTest : public ScreenTest {
protected:
    // Focuses the window and lets the program read the keyboard map before the first key.
    void Settle(const QString& window)
    {
        Keys(window, {QStringLiteral("shift")});
        RunEventLoopUntil([] { return false; }, 700);
    }
    void StartTool(const QStringList& words)
    {
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(TIREL_UI_TOOL),
                   QStringList {QStringLiteral("--screen"), QStringLiteral("--home"), home.path(),
                                QStringLiteral("--do"), QStringLiteral("pause 30000")} +
                       words);
        ASSERT_TRUE(tool.waitForStarted(10000));
    }
    void TearDown() override
    {
        if (tool.state() != QProcess::NotRunning) {
            tool.kill();
            tool.waitForFinished(5000);
        }
        ScreenTest::TearDown();
    }
    QProcess tool;
};

TEST_F(SecurityScreenTest, ReturnCancelsAFailedCheckQuestion)
{
    // Mode 5: the server's certificate does not match its name. A reflexive Return must not accept it.
    StartTool({QStringLiteral("dialog"), QStringLiteral("CertificatesDialog"), QStringLiteral("5")});
    const QString dialog = WaitWindow(QStringLiteral("^Wrong certificate name$"));
    ASSERT_FALSE(dialog.isEmpty());
    Settle(dialog);
    Screenshot(QStringLiteral("certificates-warning.png"));
    Keys(dialog, {QStringLiteral("Return")});
    ASSERT_TRUE(tool.waitForFinished(kWindowWaitMs));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("\nresult 0"))) << out.toStdString();
}

TEST_F(SecurityScreenTest, CipherListOpensFromThePageAndEscapeClosesIt)
{
    StartTool({QStringLiteral("prefs"), QStringLiteral("19")});
    const QString page = WaitWindow(QStringLiteral("^Preferences$"));
    ASSERT_FALSE(page.isEmpty());
    Settle(page);
    Keys(page, {QStringLiteral("alt+n")});
    const QString ciphers = WaitWindow(QStringLiteral("^SSL v3$"));
    ASSERT_FALSE(ciphers.isEmpty()) << "Alt+N opened no cipher list";
    Settle(ciphers);
    Screenshot(QStringLiteral("security-ciphers.png"));
    Keys(ciphers, {QStringLiteral("Escape")});
    EXPECT_TRUE(RunEventLoopUntil([&] { return FindWindow(QStringLiteral("^SSL v3$")).isEmpty(); }, kWindowWaitMs));
    EXPECT_FALSE(FindWindow(QStringLiteral("^Preferences$")).isEmpty());
}

}  // namespace
}  // namespace tirel::test
