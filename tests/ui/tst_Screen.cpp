// tests/ui/tst_Screen.cpp
// The program on a real X server (Xvfb): what a user sees of the first page, and an address typed after F8.
#include "tests/net/PeerProcess.h"
#include "tests/support/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>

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

// The smallest rectangle holding every pixel of the colour; empty when there is none.
QRect Extent(const QImage& image, const QColor& colour)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                found |= QRect(x, y, 1, 1);
    return found;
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

// The rows of a screenshot's column: the first row shown, the last and how many pixels show rows.
struct RowsShown {
    int first = -1;
    int last = -1;
    int pixels = 0;
};

RowsShown ReadRows(const QImage& image, int x)
{
    RowsShown shown;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        if (c.blue() != 128 || c.red() + c.green() != 255 || c.red() > 99)
            continue;
        if (shown.first < 0)
            shown.first = c.red();
        shown.last = c.red();
        ++shown.pixels;
    }
    return shown;
}

// How long a window may take to show a page. The browser under test is the sanitized build,
// which on a busy machine (the whole suite runs in parallel) can take tens of seconds to start.
constexpr int kWindowWaitMs = 90000;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) << tool << " is missing";
        ASSERT_TRUE(home.isValid());
        // The server tells its display number on its standard output once it listens. Another
        // server of the machine may take that display at the same moment: then this one is
        // not the one answering at its number, and a new one is started.
        for (int attempt = 0; attempt < 5 && display.isEmpty(); ++attempt)
            StartServer();
        ASSERT_FALSE(display.isEmpty()) << "no X server could be started";
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("http_proxy"));
        environment.remove(QStringLiteral("HTTP_PROXY"));
        // The X keyboard library reads atom names with strndup from buffers without a final
        // NUL; the sanitizers' strict string checks would stop the program there, in a system
        // library, before its first window.
        QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        if (!sanitizer.isEmpty()) {
            sanitizer.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
            environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer);
        }
    }

    void StartServer()
    {
        xvfb.setProgram(QStringLiteral("Xvfb"));
        xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
        xvfb.start();
        if (!xvfb.waitForStarted(5000))
            return;
        if (!RunEventLoopUntil([this] { return xvfb.canReadLine() || xvfb.waitForReadyRead(10); }, 20000))
            return;
        const QString number = QStringLiteral(":") + QString::fromLatin1(xvfb.readLine().trimmed());
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), number);
        const QByteArray size = Tool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}).trimmed();
        if (size == "1024 768" && xvfb.state() == QProcess::Running) {
            display = number;
            return;
        }
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }

    // Runs a tool of the X server's display to its end; its standard output.
    QByteArray Tool(const QString& name, const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(name, arguments);
        tool.waitForFinished(20000);
        return tool.readAllStandardOutput();
    }

    // The X window whose name holds the text, or empty.
    QString FindWindow(const QString& name)
    {
        return QString::fromLatin1(
                   Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), name}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .value(0);
    }

    // The whole screen as the user sees it, also kept as a PNG beside the test's home.
    QImage Screenshot(const QString& name)
    {
        QProcess xwd;
        QProcess convert;
        xwd.setProcessEnvironment(environment);
        xwd.setStandardOutputProcess(&convert);
        xwd.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
        convert.start(QStringLiteral("convert"), {QStringLiteral("xwd:-"), QStringLiteral("png:-")});
        xwd.waitForFinished(20000);
        convert.waitForFinished(20000);
        const QByteArray png = convert.readAllStandardOutput();
        QFile file(QDir::tempPath() + QStringLiteral("/tirel-screen-") + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(png);
        return QImage::fromData(png, "PNG");
    }

    QTemporaryDir home;
    QProcess xvfb;
    QProcess program;
    QString display;
    QProcessEnvironment environment;
};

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
    // block stands at the view's top left, at its size, inside the window and below its
    // caption; the rest of the view is the white page.
    EXPECT_EQ(first.pixelColor(900, 700), QColor(Qt::black));
    const QRect block = Extent(first, QColor(255, 0, 0));
    EXPECT_EQ(block.size(), QSize(200, 100)) << "red at " << block.x() << "," << block.y();
    EXPECT_GE(block.left(), 0);
    EXPECT_LT(block.left(), 20);
    EXPECT_GT(block.top(), 10);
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
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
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
