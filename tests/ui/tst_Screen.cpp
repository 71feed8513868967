// tests/ui/tst_Screen.cpp
// The program on a real X server (Xvfb): what a user sees of the first page, and an address typed after F8.
#include "tests/net/PeerProcess.h"
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tirel::test {
namespace {

// One HTTP answer of a titled page: a red block of 200 x 100 pixels at its top left, then the title.
std::string Answer(const std::string& title)
{
    const std::string body = "<html><head><title>" + title +
        "</title></head><body style=\"margin:0;padding:0\">"
        "<div style=\"width:200px;height:100px;background:#ff0000\"></div><p>" +
        title + "</p></body></html>";
    return "@close HTTP/1.0 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: " + std::to_string(body.size()) +
        "\\r\\n\\r\\n" + body;
}

// A page of 100 rows 20 pixels high; row i is the colour (i, 255 - i, 128), so a pixel tells
// which row it shows.
std::string RowsAnswer()
{
    std::string body = "<html><head><title>Rows</title></head><body style=\"margin:0;padding:0\">";
    for (int i = 0; i < 100; ++i)
        body += "<div style=\"height:20px;background:rgb(" + std::to_string(i) + "," + std::to_string(255 - i) +
            ",128)\"></div>";
    body += "</body></html>";
    return "@close HTTP/1.0 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: " + std::to_string(body.size()) +
        "\\r\\n\\r\\n" + body;
}

TEST_F(ScreenTest, ShowsTheStartPageAndOpensAnAddressTypedAfterF8AndSavesAtTermination)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartHttpPeer(home.filePath(QStringLiteral("script")), {Answer("A page"), Answer("B page")}));
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(peer.Port());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + base + QStringLiteral("a.html")});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The page's title reaches the main window's caption once it is shown.
    QString window;
    ASSERT_TRUE(RunEventLoopUntil(
        [&] {
            window = FindWindow(QStringLiteral("Tirel 4.0b1 - \\[A page\\]"));
            return !window.isEmpty();
        },
        kWindowWaitMs))
        << program.readAllStandardError().toStdString();
    EXPECT_TRUE(RunEventLoopUntil([&] { return peer.CountLines(QStringLiteral("REQUEST")) == 1; }, 10000));
    RunEventLoopFor(300);
    const QImage first = Screenshot(QStringLiteral("first.png"));
    ASSERT_FALSE(first.isNull());
    // The main window fills (0, 0)-(799, 599), the screen beyond it is black. The page's red
    // block stands at the view's top left, at its size, inside the window; the first window
    // is maximized, so its view starts at the workspace's top edge, its frame's title lying
    // outside; the rest of the view is the white page.
    EXPECT_EQ(first.pixelColor(900, 700), QColor(Qt::black));
    const QRect block = Extent(first, QColor(255, 0, 0));
    EXPECT_EQ(block.size(), QSize(200, 100)) << "red at " << block.x() << "," << block.y();
    EXPECT_GE(block.left(), 0);
    EXPECT_LT(block.left(), 20);
    EXPECT_GE(block.top(), 1);
    EXPECT_LT(block.top(), 120);
    EXPECT_EQ(first.pixelColor(block.right() + 1, block.top()), QColor(Qt::white));
    EXPECT_EQ(first.pixelColor(block.left(), block.bottom() + 1), QColor(Qt::white));
    EXPECT_EQ(first.pixelColor(400, 300), QColor(Qt::white));

    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F8")});
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), base + QStringLiteral("b.html")});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(
        RunEventLoopUntil([&] { return !FindWindow(QStringLiteral("\\[B page\\]")).isEmpty(); }, kWindowWaitMs));
    EXPECT_TRUE(RunEventLoopUntil([&] { return peer.CountLines(QStringLiteral("REQUEST")) == 2; }, 10000));
    bool asked = false;
    for (const QString& line : peer.Lines())
        asked = asked || line.contains(QStringLiteral("GET /b.html"));
    EXPECT_TRUE(asked);
    Screenshot(QStringLiteral("typed.png"));

    program.terminate();
    ASSERT_TRUE(ProgramEnded());
    // The windows were saved while they existed: the window with both pages of its history.
    QFile saved(home.filePath(QStringLiteral(".tirel/tirel.win")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains((base + QStringLiteral("a.html")).toLatin1()));
    EXPECT_TRUE(bytes.contains((base + QStringLiteral("b.html")).toLatin1()));
}

TEST_F(ScreenTest, PageDownMovesTheViewByItsHeightEndShowsTheLastScreenfulHomeTheFirst)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartHttpPeer(home.filePath(QStringLiteral("script")), {RowsAnswer()}));
    program.setProcessEnvironment(environment);
    program.start(
        QStringLiteral(TIREL_PROGRAM),
        {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=http://127.0.0.1:%1/rows.html").arg(peer.Port())});
    ASSERT_TRUE(program.waitForStarted(10000));
    QString window;
    ASSERT_TRUE(RunEventLoopUntil(
        [&] {
            window = FindWindow(QStringLiteral("\\[Rows\\]"));
            return !window.isEmpty();
        },
        kWindowWaitMs))
        << program.readAllStandardError().toStdString();
    RunEventLoopFor(300);
    const RowsShown top = ReadRows(Screenshot(QStringLiteral("rows-top.png")), 100);
    ASSERT_EQ(top.first, 0);
    ASSERT_GT(top.pixels, 100);
    ASSERT_LT(top.pixels, 2000);

    // The keys go to the view: a click into the page gives it the focus.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("200")});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    auto press = [&](const char* key, const char* shot) {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
        RunEventLoopFor(400);
        return ReadRows(Screenshot(QString::fromLatin1(shot)), 100);
    };
    // Page Down moves by the visible height: the row at the top is the one that stood just
    // below the view (rows are 20 pixels, so to within a row).
    const RowsShown down = press("Next", "rows-down.png");
    EXPECT_NEAR(down.first * 20, top.pixels, 20) << "top row " << down.first << ", view " << top.pixels;
    // End shows the last screenful: the last row at the bottom, the view full.
    const RowsShown end = press("End", "rows-end.png");
    EXPECT_EQ(end.last, 99);
    EXPECT_EQ(end.pixels, top.pixels);
    const RowsShown back = press("Home", "rows-home.png");
    EXPECT_EQ(back.first, 0);
    EXPECT_EQ(back.pixels, top.pixels);
}

TEST_F(ScreenTest, TheViewShowsWhatTirelRenderPaintsOfThePage)
{
    // Blocks only: text is measured by each program's own fonts.
    const std::string page = "<html><head><title>Blocks</title></head><body style=\"margin:0;padding:0\">"
                             "<div style=\"width:200px;height:100px;background:#ff0000\"></div>"
                             "<div style=\"width:120px;height:60px;margin:20px 0 0 240px;border:6px ridge #3060c0;"
                             "background:#f0c040\"></div></body></html>";
    QFile file(home.filePath(QStringLiteral("blocks.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(page.data(), qint64(page.size()));
    file.close();
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=file://") + file.fileName()});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(RunEventLoopUntil([&] { return !FindWindow(QStringLiteral("\\[Blocks\\]")).isEmpty(); }, kWindowWaitMs))
        << program.readAllStandardError().toStdString();
    RunEventLoopFor(300);
    const QImage screen = Screenshot(QStringLiteral("blocks.png"));
    const QRect red = Extent(screen, QColor(255, 0, 0));
    ASSERT_EQ(red.size(), QSize(200, 100));
    // The part of the view from its top left (the red block's corner) that holds both blocks.
    const QImage view = screen.copy(red.x(), red.y(), 420, 220).convertToFormat(QImage::Format_RGB888);

    const QString png = home.filePath(QStringLiteral("blocks-render.png"));
    QProcess render;
    render.setProcessEnvironment(environment);
    render.start(QStringLiteral(TIREL_RENDER),
                 {QStringLiteral("--width"), QStringLiteral("420"), QStringLiteral("--height"), QStringLiteral("220"),
                  QStringLiteral("--png"), png, file.fileName()});
    ASSERT_TRUE(render.waitForFinished(30000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(rendered.size(), view.size());
    int differing = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            differing += view.pixel(x, y) != rendered.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels differ; the pictures are " << png.toStdString() << " and the screenshot";
}

}  // namespace
}  // namespace tirel::test
