// tests/windows/tst_FramesTool.cpp
// tirel-window on frameset pages from a python3 page peer: the frame tree, each frame's load, targets, history, pictures.
#include "WindowsToolFixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::ToolRun;

class FramesToolTest : public tirel::test::WindowsToolTest {
protected:
    void SetUp() override
    {
        WindowsToolTest::SetUp();
        if (HasFatalFailure())
            return;
        // Three columns; the middle one holds two rows, the second of which names the frameset
        // itself and so must stay empty.
        WritePage("set.html",
                  "<html><head><title>Frames</title></head>\n"
                  "<frameset cols=\"100,50%,*\">\n"
                  "  <frame src=\"a.html\" name=\"left\">\n"
                  "  <frameset rows=\"*,2*\">\n"
                  "    <frame src=\"b.html\" name=\"top\">\n"
                  "    <frame src=\"set.html#again\" name=\"self\">\n"
                  "  </frameset>\n"
                  "  <frame src=\"c.html\" name=\"right\">\n"
                  "</frameset></html>\n");
        WritePage("a.html", "<title>A</title><body bgcolor=\"#ffcccc\"><p>page a</p></body>\n");
        WritePage("b.html", "<title>B</title><body bgcolor=\"#ccffcc\"><p>page b</p></body>\n");
        WritePage("c.html", "<title>C</title><body bgcolor=\"#ccccff\"><p>page c</p></body>\n");
        WritePage("d.html", "<title>D</title><body bgcolor=\"#ffffcc\"><p>page d</p></body>\n");
    }

    std::string Url(const char* path) const { return Base() + "/" + path; }

    // The tool's lines that start with the prefix, the peer's port as "P".
    std::vector<std::string> Run(const std::vector<std::string>& arguments, const std::string& prefix)
    {
        const ToolRun run = WindowsToolTest::Run(arguments);
        exitCode = run.exitCode;
        return Matching(run, prefix);
    }

    // Requests of a path the peer logged so far.
    int Requests(const char* path)
    {
        tirel::test::RunEventLoopFor(300);
        int n = 0;
        for (const QString& line : peer.Lines())
            n += line.trimmed() == QString::fromLatin1("REQUEST /") + QString::fromLatin1(path) ? 1 : 0;
        return n;
    }

    int exitCode = -1;
};

TEST_F(FramesToolTest, NestedFramesetsBuildTheTreeAndEachFrameLoadsItsPage)
{
    const std::vector<std::string> lines = Run({"open", Url("set.html"), "wait", "frames"}, "1 frame");
    EXPECT_EQ(exitCode, 0);
    const std::vector<std::string> expected = {
        "1 frames",
        "1 frame 1 in=-1 cols name=\"\" at=0,0 size=800x600 border=2 sides=---- url=-",
        "1 frame 2 in=1 frame name=\"left\" at=0,0 size=100x600 border=2 sides=---r url=http://127.0.0.1:P/a.html",
        "1 frame 3 in=1 rows name=\"\" at=102,0 size=398x600 border=2 sides=---- url=-",
        "1 frame 4 in=3 frame name=\"top\" at=102,0 size=398x199 border=2 sides=-lbr url=http://127.0.0.1:P/b.html",
        "1 frame 5 in=3 frame name=\"self\" at=102,201 size=398x399 border=2 sides=tl-r url=-",
        "1 frame 6 in=1 frame name=\"right\" at=502,0 size=298x600 border=2 sides=-l-- url=http://127.0.0.1:P/c.html",
    };
    EXPECT_EQ(lines, expected);
    // Each frame's page once; the frameset once, never again as its own frame.
    EXPECT_EQ(Requests("set.html"), 1);
    EXPECT_EQ(Requests("a.html"), 1);
    EXPECT_EQ(Requests("b.html"), 1);
    EXPECT_EQ(Requests("c.html"), 1);
}

TEST_F(FramesToolTest, TheWindowKeepsTheFramesetsTitle)
{
    const std::vector<std::string> lines = Run({"open", Url("set.html"), "wait"}, "1 title");
    EXPECT_EQ(lines, std::vector<std::string>({"1 title \"Frames\""}));
}

TEST_F(FramesToolTest, ALinkIntoANamedFrameLoadsThereAndHistoryMovesItBackAndForth)
{
    const std::vector<std::string> lines = Run({"open", Url("set.html"), "wait", "link", "d.html", "top", "wait",
                                                "frames", "back", "wait", "frames", "forward", "wait", "frames"},
                                               "1 frame 4 ");
    const std::string top = "1 frame 4 in=3 frame name=\"top\" at=102,0 size=398x199 border=2 sides=-lbr url=";
    const std::vector<std::string> expected = {
        top + "http://127.0.0.1:P/d.html",
        top + "http://127.0.0.1:P/b.html",
        top + "http://127.0.0.1:P/d.html",
    };
    EXPECT_EQ(lines, expected);
    // The other frames stayed; back and forward showed the kept pages without a request.
    EXPECT_EQ(Requests("b.html"), 1);
    EXPECT_EQ(Requests("d.html"), 1);
    EXPECT_EQ(Requests("a.html"), 1);
    EXPECT_EQ(Requests("set.html"), 1);
    const std::vector<std::string> done =
        Run({"open", Url("set.html"), "wait", "link", "d.html", "top", "wait", "back", "wait"}, "1 done");
    EXPECT_EQ(
        done,
        std::vector<std::string>({"1 done back=0 forward=0", "1 done back=1 forward=0", "1 done back=0 forward=1"}));
}

TEST_F(FramesToolTest, AFramesetShownAgainFromTheHistoryKeepsWhatItsFramesShowed)
{
    // Fresh pages are shown again from their stored copies, and the tool's window keeps no
    // page that is not shown: the frameset comes back purged, with its frames' histories.
    const std::vector<std::string> lines = Run({"open", Url("fresh/set.html"), "wait", "link", "d.html", "top", "wait",
                                                "open", Url("fresh/a.html"), "wait", "back", "wait", "frames"},
                                               "1 frame ");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[1].find("url=http://127.0.0.1:P/fresh/a.html"), std::string::npos) << lines[1];
    EXPECT_NE(lines[3].find("url=http://127.0.0.1:P/fresh/d.html"), std::string::npos) << lines[3];
    EXPECT_NE(lines[5].find("url=http://127.0.0.1:P/fresh/c.html"), std::string::npos) << lines[5];
    for (const char* page : {"fresh/set.html", "fresh/a.html", "fresh/b.html", "fresh/c.html", "fresh/d.html"})
        EXPECT_EQ(Requests(page), 1) << page;
}

TEST_F(FramesToolTest, AZoomedWindowSharesItsSizeInDocumentUnits)
{
    // The picture makes the window bring its document up to the zoomed view's size.
    const std::vector<std::string> lines =
        Run({"open", Url("set.html"), "wait", "zoom", "200", "png", home.filePath("zoom.png").toStdString(), "frames"},
            "1 frame ");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "1 frame 1 in=-1 cols name=\"\" at=0,0 size=400x300 border=2 sides=---- url=-");
    EXPECT_NE(lines[5].find("at=302,0 size=98x300"), std::string::npos) << lines[5];
}

TEST_F(FramesToolTest, ATargetThatNamesNoFrameOpensNothingInTheFrames)
{
    const std::vector<std::string> lines =
        Run({"open", Url("set.html"), "wait", "link", "d.html", "nowhere", "wait", "frames"}, "1 frame 4 ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("url=http://127.0.0.1:P/b.html"), std::string::npos);
}

TEST_F(FramesToolTest, APictureShowsEachFramesPageWithGreyGapsBetween)
{
    const QString picture = home.filePath("set.png");
    const std::vector<std::string> lines =
        Run({"open", Url("set.html"), "wait", "png", picture.toStdString()}, "1 png");
    ASSERT_EQ(lines, std::vector<std::string>({"1 png 800x600"}));
    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    struct Probe {
        int x;
        int y;
        QRgb colour;
    };
    const Probe probes[] = {
        {50, 300, qRgb(0xff, 0xcc, 0xcc)},   // the left frame's page
        {300, 100, qRgb(0xcc, 0xff, 0xcc)},  // the top of the middle column
        {700, 300, qRgb(0xcc, 0xcc, 0xff)},  // the right frame's page
        {300, 400, qRgb(0xc0, 0xc0, 0xc0)},  // the frame that shows nothing
        {100, 300, qRgb(0xff, 0xff, 0xff)},  // the gap: the left frame's light edge
        {101, 300, qRgb(0x80, 0x80, 0x80)},  // and the dark edge of the frame beside it
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(image.pixel(probe.x, probe.y) & 0xffffff, probe.colour & 0xffffff) << probe.x << "," << probe.y;
}

TEST_F(FramesToolTest, APageShownAgainFromTheHistoryPaintsAgain)
{
    // The left frame of the frameset and the plain page have the same background; the tool's
    // window drops the content of a page it does not show, so back makes it again.
    for (const char* page : {"set.html", "a.html"}) {
        const QString picture = home.filePath(QString::fromLatin1(page) + ".png");
        const std::vector<std::string> lines = Run(
            {"open", Url(page), "wait", "open", Url("d.html"), "wait", "back", "wait", "png", picture.toStdString()},
            "1 png");
        ASSERT_EQ(lines, std::vector<std::string>({"1 png 800x600"})) << page;
        const QImage image(picture);
        ASSERT_FALSE(image.isNull()) << page;
        EXPECT_EQ(image.pixel(50, 300) & 0xffffff, qRgb(0xff, 0xcc, 0xcc) & 0xffffff) << page;
    }
}

}  // namespace
