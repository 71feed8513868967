// tests/ui/tst_PageScreen.cpp
// The program on a real X server with pages of links: hover colours, clicks, link focus keys, fragment jumps, Back and META refresh.
#include "tests/net/PeerProcess.h"
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QFile>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tirel::test {
namespace {

// A green block of 200 x 100 pixels at the page's top left tells where the view is; below it
// two links of 50-pixel lines, blue, red under the pointer.
constexpr const char* kLinksPage =
    "<html><head><title>Links</title><style>a{color:#0000ff} a:hover{color:#ff0000}</style></head>"
    "<body style=\"margin:0;padding:0\"><div style=\"width:200px;height:100px;background:#00ff00\"></div>"
    "<p style=\"margin:0;font-size:30px;line-height:50px\"><a href=\"b.html\">FIRST</a></p>"
    "<p style=\"margin:0;font-size:30px;line-height:50px\"><a href=\"c.html\">SECOND</a></p></body></html>";

// The pixels of the rectangle that pass the test.
int Count(const QImage& image, const QRect& rect, const std::function<bool(const QColor&)>& test)
{
    int n = 0;
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += test(image.pixelColor(x, y));
    return n;
}

bool Red(const QColor& c)
{
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

bool Blue(const QColor& c)
{
    return c.blue() > 200 && c.red() < 80 && c.green() < 80;
}

// The pale blue the focused link is shown in: neither white, nor the link's blue or red (whose
// edges on white keep red and green equal), nor the text's black.
bool FocusTint(const QColor& c)
{
    return c.green() - c.red() >= 10 && c.blue() >= c.green() && c.red() > 100;
}

class PageScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pages.isValid());
        WritePage("links.html", kLinksPage);
        WritePage("b.html", "<html><head><title>B page</title></head><body><p>page b</p></body></html>");
        WritePage("c.html", "<html><head><title>C page</title></head><body><p>page c</p></body></html>");
        ASSERT_TRUE(peer.StartFixture(QStringLiteral("page_peer.py"), {pages.path()}));
        base = QStringLiteral("http://127.0.0.1:%1/").arg(peer.Port());
    }

    void WritePage(const char* name, const std::string& text)
    {
        QFile file(pages.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Starts the program on the page and waits for its title in the caption; the X window.
    QString Open(const char* page, const QString& title)
    {
        program.setProcessEnvironment(environment);
        program.start(
            QStringLiteral(TIREL_PROGRAM),
            {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + base + QString::fromLatin1(page)});
        if (!program.waitForStarted(10000))
            return {};
        QString window;
        RunEventLoopUntil(
            [&] {
                window = FindWindow(QStringLiteral("Tirel 4\\.0b1 - \\[") + title + QStringLiteral("\\]"));
                return !window.isEmpty();
            },
            kWindowWaitMs);
        RunEventLoopFor(300);
        return window;
    }

    bool WaitForTitle(const QString& title)
    {
        return RunEventLoopUntil(
            [&] {
                return !FindWindow(QStringLiteral("Tirel 4\\.0b1 - \\[") + title + QStringLiteral("\\]")).isEmpty();
            },
            kWindowWaitMs);
    }

    void X(const QStringList& arguments) { Tool(QStringLiteral("xdotool"), arguments); }

    void MoveTo(int x, int y)
    {
        X({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
        RunEventLoopFor(500);
    }

    void Key(const char* key)
    {
        X({QStringLiteral("key"), QString::fromLatin1(key)});
        RunEventLoopFor(500);
    }

    bool Requested(const char* path)
    {
        for (const QString& line : peer.Lines())
            if (line == QStringLiteral("REQUEST ") + QString::fromLatin1(path))
                return true;
        return false;
    }

    QTemporaryDir pages;
    PeerProcess peer;
    QString base;
};

TEST_F(PageScreenTest, HoverColourShowsAndGoesF9TabAndReturnFollowTheFirstLinkAClickLoadsTheSecond)
{
    const QString window = Open("links.html", QStringLiteral("Links"));
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    const QRect block = Extent(Screenshot(QStringLiteral("links.png")), QColor(0, 255, 0));
    ASSERT_EQ(block.size(), QSize(200, 100));
    const int left = block.left();
    const int top = block.top();
    const QRect first(left, top + 100, 400, 50);
    const QRect second(left, top + 150, 400, 50);

    X({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    MoveTo(left + 20, top + 125);
    const QImage hovered = Screenshot(QStringLiteral("links-hover.png"));
    EXPECT_GT(Count(hovered, first, Red), 50) << "the first link shows its hover colour";
    EXPECT_EQ(Count(hovered, first, Blue), 0);
    EXPECT_GT(Count(hovered, second, Blue), 50);
    EXPECT_EQ(Count(hovered, second, Red), 0);

    MoveTo(left + 600, top + 400);
    const QImage away = Screenshot(QStringLiteral("links-away.png"));
    EXPECT_EQ(Count(away, first, Red), 0) << "the hover colour goes with the pointer";
    EXPECT_GT(Count(away, first, Blue), 50);
    EXPECT_EQ(Count(away, first, FocusTint), 0) << "no link has the focus yet";

    // F9 gives the document the keyboard focus, Tab the first link.
    Key("F9");
    Key("Tab");
    MoveTo(left + 20, top + 175);
    const QImage focused = Screenshot(QStringLiteral("links-hovered-focused.png"));
    EXPECT_GT(Count(focused, first, FocusTint), 500) << "the focused link shows its focus";
    EXPECT_GT(Count(focused, first, Blue), 50);
    EXPECT_GT(Count(focused, second, Red), 50) << "the second link shows its hover colour";
    EXPECT_EQ(Count(focused, second, FocusTint), 0) << "the second link has no focus";

    Key("Return");
    ASSERT_TRUE(WaitForTitle(QStringLiteral("B page")));
    EXPECT_TRUE(RunEventLoopUntil([&] { return Requested("/b.html"); }, 10000));
    EXPECT_FALSE(Requested("/c.html"));

    // Backspace goes Back; then a click on the second link loads it.
    Key("BackSpace");
    ASSERT_TRUE(WaitForTitle(QStringLiteral("Links")));
    RunEventLoopFor(300);
    X({QStringLiteral("mousemove"), QString::number(left + 20), QString::number(top + 175)});
    X({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(WaitForTitle(QStringLiteral("C page")));
    EXPECT_TRUE(RunEventLoopUntil([&] { return Requested("/c.html"); }, 10000));
    Screenshot(QStringLiteral("links-clicked.png"));
}

// 100 rows of 20 pixels, row i of the colour (i, 255 - i, 128) with its number at its left,
// then white room enough for any row to stand at the view's top; row 10 holds a link to row 80.
std::string RowsPage()
{
    std::string body = "<html><head><title>Rows</title></head><body style=\"margin:0;padding:0\">";
    for (int i = 0; i < 100; ++i) {
        body += "<div id=r" + std::to_string(i) +
            " style=\"height:20px;font-size:12px;line-height:20px;background:rgb(" + std::to_string(i) + "," +
            std::to_string(255 - i) + ",128)\">";
        if (i == 10)
            body += "<a href=\"#r80\" style=\"color:#000000\">to row 80</a>";
        else
            body += std::to_string(i);
        body += "</div>";
    }
    return body + "<div style=\"height:1000px\"></div></body></html>";
}

TEST_F(PageScreenTest, AFragmentLinkBringsItsTargetToTheTopWithoutARequestAndBackspaceReturns)
{
    WritePage("rows.html", RowsPage());
    const QString window = Open("rows.html", QStringLiteral("Rows"));
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    // The view's top left: the first pixel of row 0.
    const QRect rowZero = Extent(Screenshot(QStringLiteral("rows-start.png")), QColor(0, 255, 128));
    ASSERT_EQ(rowZero.height(), 20);
    const int left = rowZero.left();
    const int top = rowZero.top();
    const int column = left + 300;

    // Five steps of 10 pixels down: row 2 on top, its lower half showing.
    X({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    X({QStringLiteral("mousemove"), QString::number(column), QString::number(top + 300)});
    X({QStringLiteral("click"), QStringLiteral("1")});
    for (int i = 0; i < 5; ++i)
        Key("Down");
    const RowsShown scrolled = ReadRows(Screenshot(QStringLiteral("rows-scrolled.png")), column);
    ASSERT_EQ(scrolled.first, 2);
    const int requests = peer.CountLines(QStringLiteral("REQUEST"));
    ASSERT_EQ(requests, 1);

    // Row 10 stands 150 pixels below the view's top now; its link text at the row's left.
    X({QStringLiteral("mousemove"), QString::number(left + 15), QString::number(top + 160)});
    X({QStringLiteral("click"), QStringLiteral("1")});
    RunEventLoopFor(800);
    const QImage jumped = Screenshot(QStringLiteral("rows-jumped.png"));
    const RowsShown atTarget = ReadRows(jumped, column);
    EXPECT_EQ(atTarget.first, 80) << "the target row stands at the top";
    // Its text stands at the view's top (the text's line lies a pixel inside the row).
    EXPECT_EQ(jumped.pixelColor(column, top), QColor(80, 175, 128));
    EXPECT_EQ(jumped.pixelColor(column, top + 17), QColor(80, 175, 128));
    RunEventLoopFor(300);
    EXPECT_EQ(peer.CountLines(QStringLiteral("REQUEST")), requests) << "a fragment of the page is not asked for";

    Key("BackSpace");
    RunEventLoopFor(500);
    // Back to the text that was on top: the row it stands in, from its top.
    const RowsShown returned = ReadRows(Screenshot(QStringLiteral("rows-back.png")), column);
    EXPECT_EQ(returned.first, 2) << "Back returns to the scrolled place";
    RunEventLoopFor(300);
    EXPECT_EQ(peer.CountLines(QStringLiteral("REQUEST")), requests);
}

TEST_F(PageScreenTest, MetaRefreshLoadsItsTarget)
{
    WritePage("pull.html",
              "<html><head><title>Pull</title><meta http-equiv=refresh content=\"1;url=b.html\">"
              "</head><body><p>pulled on</p></body></html>");
    const QString window = Open("pull.html", QStringLiteral("Pull"));
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    Screenshot(QStringLiteral("pull.png"));
    ASSERT_TRUE(WaitForTitle(QStringLiteral("B page")));
    EXPECT_TRUE(RunEventLoopUntil([&] { return Requested("/b.html"); }, 10000));
    Screenshot(QStringLiteral("pulled.png"));
}

}  // namespace
}  // namespace tirel::test
