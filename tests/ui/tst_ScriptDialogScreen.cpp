// tests/ui/tst_ScriptDialogScreen.cpp
// A page's alert in the real program on its own X server: the "JavaScript" box with the page's text, closed with Return.
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

class ScriptDialogScreenTest : public ScreenTest {
protected:
    // python3's own HTTP server over the folder; its address, or empty. It logs each request
    // on its standard error.
    QString StartServer()
    {
        server.setWorkingDirectory(pages.path());
        server.start(QStringLiteral(TIREL_PYTHON3),
                     {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                      QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
        if (!server.waitForStarted(10000))
            return QString();
        QByteArray said;
        RunEventLoopUntil(
            [&] {
                server.waitForReadyRead(10);
                said += server.readAllStandardOutput();
                return said.contains("port ");
            },
            20000);
        const int at = said.indexOf("port ");
        if (at < 0)
            return QString();
        const QByteArray port = said.mid(at + 5).split(' ').value(0);
        return QStringLiteral("http://127.0.0.1:%1/").arg(QString::fromLatin1(port));
    }

    void WritePage(const char* name, const char* text)
    {
        QFile file(pages.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir pages;
};

TEST_F(ScriptDialogScreenTest, AnAlertIsAJavaScriptBoxThatReturnClosesAndTheScriptGoesOn)
{
    WritePage("page.html",
              "<title>alerting</title><p>page<script>alert('<b>plain</b> text'); "
              "location = 'next.html'</script>");
    WritePage("next.html", "<title>next</title><p>next");
    const QString base = StartServer();
    ASSERT_FALSE(base.isEmpty());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + base + QStringLiteral("page.html")});
    ASSERT_TRUE(program.waitForStarted(10000));

    QString box;
    ASSERT_TRUE(RunEventLoopUntil([&] { return !(box = FindWindow(QStringLiteral("^JavaScript$"))).isEmpty(); },
                                  kWindowWaitMs));
    // Give the box a moment to paint, then keep the screen for the eye.
    RunEventLoopUntil([] { return false; }, 3000);
    EXPECT_FALSE(Screenshot(QStringLiteral("script-alert.png")).isNull());
    // Nothing after the alert ran while it was open.
    EXPECT_FALSE(server.readAllStandardError().contains("GET /next.html"));

    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    QByteArray log;
    EXPECT_TRUE(RunEventLoopUntil(
        [&] {
            server.waitForReadyRead(10);
            log += server.readAllStandardError();
            return log.contains("GET /next.html");
        },
        kWindowWaitMs));
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(60000));
}

}  // namespace
}  // namespace tirel::test
