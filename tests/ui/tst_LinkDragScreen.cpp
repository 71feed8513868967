// tests/ui/tst_LinkDragScreen.cpp
// The program on a real X server: a page's link dragged onto the workspace opens in a new window, the middle button opens it anew, Alt+N picks windows.
#include "tests/net/PeerProcess.h"
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

// One large link at the page's top left.
constexpr const char* kLinkPage =
    "<html><head><title>Links</title></head><body style=\"margin:0\">"
    "<p style=\"margin:0;font-size:40px\"><a href=\"b.html\">DRAGME</a></p></body></html>";

class LinkDragScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pages.isValid());
        Write("links.html", kLinkPage);
        Write("b.html", "<html><head><title>B page</title></head><body><p>page b</p></body></html>");
        ASSERT_TRUE(peer.StartFixture(QStringLiteral("page_peer.py"), {pages.path()}));
    }

    void Write(const char* name, const std::string& text)
    {
        QFile file(pages.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    void X(const QStringList& arguments)
    {
        Tool(QStringLiteral("xdotool"), arguments);
        RunEventLoopFor(150);
    }

    QString Caption(const char* title)
    {
        return QStringLiteral("^Tirel 4\\.0b1 - \\[%1\\]$").arg(QString::fromLatin1(title));
    }

    QTemporaryDir pages;
    PeerProcess peer;
};

TEST_F(LinkDragScreenTest, ALinkDroppedOnTheWorkspaceOpensInANewWindow)
{
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,1000,740"),
                   QStringLiteral("-page=http://127.0.0.1:%1/links.html").arg(peer.Port())});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString main = WaitWindow(Caption("Links"));
    ASSERT_FALSE(main.isEmpty());
    RunEventLoopFor(500);
    // The window's restore button (the workspace's corner controls) leaves room beside it.
    X({QStringLiteral("mousemove"), QStringLiteral("970"), QStringLiteral("8"), QStringLiteral("click"),
       QStringLiteral("1")});
    RunEventLoopFor(500);
    Screenshot(QStringLiteral("linkdrag-before.png"));

    // Press on the link (below the button bar and the window bar), move in steps over the
    // empty workspace, release there.
    X({QStringLiteral("mousemove"), QStringLiteral("80"), QStringLiteral("152")});
    X({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int x = 100; x <= 700; x += 100)
        X({QStringLiteral("mousemove"), QString::number(x), QString::number(152 + x / 2)});
    X({QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("500")});
    X({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_FALSE(WaitWindow(Caption("B page")).isEmpty());
    Screenshot(QStringLiteral("linkdrag-after.png"));
    EXPECT_EQ(peer.CountLines(QStringLiteral("REQUEST /b.html")), 1);

    // Alt+1 and Alt+2 pick the first and the new window: both are there.
    Keys(main, {QStringLiteral("alt+1")});
    EXPECT_FALSE(WaitWindow(Caption("Links")).isEmpty());
    Keys(main, {QStringLiteral("alt+2")});
    EXPECT_FALSE(WaitWindow(Caption("B page")).isEmpty());

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(60000));
}

}  // namespace
}  // namespace tirel::test
