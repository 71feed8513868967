// tests/windows/tst_FramesTool.cpp
// tirel-window on frameset pages from a python3 page peer: the frame tree, each frame's load, targets, history, pictures.
#include "WindowsToolFixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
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
        // A frameset page shown in a frame of another.
        WritePage("outer.html",
                  "<title>Outer</title><frameset cols=\"*,*\"><frame src=\"a.html\" name=\"o1\">"
                  "<frame src=\"inner.html\" name=\"o2\"></frameset>\n");
        WritePage("inner.html",
                  "<title>Inner</title><frameset rows=\"*,*\"><frame src=\"b.html\" name=\"i1\">"
                  "<frame src=\"c.html\" name=\"i2\"></frameset>\n");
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

TEST_F(FramesToolTest, InlineFramesLoadOnceAndFollowTheirBoxesThroughRelayoutsAndZoom)
{
    WritePage("inline.html",
              "<body style=\"margin:0\"><div style=\"height:20px\"></div>"
              "<iframe src=\"a.html\" width=200 height=50></iframe>"
              "<iframe src=\"inline.html\" width=60 height=30></iframe></body>\n");
    const std::vector<std::string> lines =
        Run({"--set", "Extensions|IFrames=1", "open", Url("inline.html"), "wait", "frames", "size", "150x400", "wait",
             "frames", "zoom", "200", "wait", "frames"},
            "1 frame");
    EXPECT_EQ(exitCode, 0);
    // The second frame names its own page and stays empty; the narrower view puts it on a line
    // of its own; the frames keep their numbers and document units under the zoom. Places count
    // the document view's margins.
    const std::string a = " in=-1 frame name=\"\" ";
    const std::vector<std::string> expected = {
        "1 frames",
        "1 frame 2" + a + "at=8,28 size=200x50 border=2 sides=tlbr url=http://127.0.0.1:P/a.html",
        "1 frame 3" + a + "at=208,48 size=60x30 border=2 sides=tlbr url=-",
        "1 frames",
        "1 frame 2" + a + "at=8,28 size=200x50 border=2 sides=tlbr url=http://127.0.0.1:P/a.html",
        "1 frame 3" + a + "at=8,78 size=60x30 border=2 sides=tlbr url=-",
        "1 frames",
        "1 frame 2" + a + "at=8,28 size=200x50 border=2 sides=tlbr url=http://127.0.0.1:P/a.html",
        "1 frame 3" + a + "at=8,78 size=60x30 border=2 sides=tlbr url=-",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Requests("inline.html"), 1);
    EXPECT_EQ(Requests("a.html"), 1);
}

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

TEST_F(FramesToolTest, TheFocusMovesOverTheFramesThatShowAPageAndWrapsAround)
{
    // The frame that names the frameset itself shows nothing and is passed over; the frames of
    // a frameset shown in a frame take their turns.
    struct Walk {
        const char* page;
        std::vector<std::string> steps;
        std::vector<std::string> active;
    };
    const Walk walks[] = {
        {"set.html", {"next", "next", "next", "next", "prev", "prev"}, {"2", "4", "6", "2", "6", "4"}},
        {"outer.html", {"prev", "next", "next"}, {"6", "2", "5"}},
    };
    for (const Walk& walk : walks) {
        std::vector<std::string> arguments = {"open", Url(walk.page), "wait"};
        for (const std::string& step : walk.steps)
            for (const std::string& word : {std::string("focus"), step, std::string("frames")})
                arguments.push_back(word);
        std::vector<std::string> active;
        for (const std::string& line : Run(arguments, "1 frame "))
            if (line.size() > 7 && line.compare(line.size() - 7, 7, " active") == 0)
                active.push_back(line.substr(8, line.find(' ', 8) - 8));
        EXPECT_EQ(active, walk.active) << walk.page;
    }
}

TEST_F(FramesToolTest, AFrameStillLoadingKeepsTheWindowLoadingUntilAStop)
{
    WritePage("slow.html",
              "<title>Slow</title><frameset cols=\"*,*\"><frame src=\"a.html\" name=\"quick\">"
              "<frame src=\"endless\" name=\"slow\"></frameset>\n");
    const ToolRun waiting = WindowsToolTest::Run({"open", Url("slow.html"), "wait"}, "3");
    EXPECT_EQ(waiting.exitCode, 1);
    EXPECT_EQ(Matching(waiting, "timeout"), std::vector<std::string>({"timeout"}));
    EXPECT_TRUE(Matching(waiting, "1 done").empty());
    const std::vector<std::string> stopped =
        Run({"open", Url("slow.html"), "pause", "1000", "stop", "wait", "frames"}, "1 ");
    EXPECT_EQ(exitCode, 0);
    const std::vector<std::string> expected = {
        "1 frame 2 in=1 frame name=\"quick\" at=0,0 size=399x600 border=2 sides=---r url=http://127.0.0.1:P/a.html",
        "1 frame 3 in=1 frame name=\"slow\" at=401,0 size=399x600 border=2 sides=-l-- url=http://127.0.0.1:P/endless",
    };
    std::vector<std::string> frames;
    for (const std::string& line : stopped)
        if (line.rfind("1 frame 2 ", 0) == 0 || line.rfind("1 frame 3 ", 0) == 0)
            frames.push_back(line);
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(std::count(stopped.begin(), stopped.end(), "1 idle"), 1);
}

TEST_F(FramesToolTest, APreviewOfAFramesetShowsEachFramesPagesAndLeavesTheFramesAsTheyWere)
{
    // Every frame that shows a page gives its own paged copy, a frameset shown in a frame its
    // frames'; the frame that shows nothing gives no page. The copies load nothing.
    struct Preview {
        const char* page;
        std::vector<const char*> requested;
    };
    const Preview previews[] = {
        {"set.html", {"set.html", "a.html", "b.html", "c.html"}},
        {"outer.html", {"outer.html", "a.html", "inner.html", "b.html", "c.html"}},
    };
    for (const Preview& preview : previews) {
        SCOPED_TRACE(preview.page);
        std::vector<int> earlier;
        for (const char* path : preview.requested)
            earlier.push_back(Requests(path));
        const std::vector<std::string> lines =
            Run({"open", Url(preview.page), "wait", "frames", "preview", "on", "preview", "off", "frames"}, "1 ");
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "1 preview on pages=3"), 1) << testing::PrintToString(lines);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "1 preview off"), 1);
        // The frames listed before and after the preview are the same, addresses and all.
        const auto first = std::find(lines.begin(), lines.end(), "1 frames");
        const auto second = std::find(first + 1, lines.end(), "1 frames");
        ASSERT_NE(second, lines.end());
        const std::vector<std::string> before(first, std::find(first, lines.end(), "1 end"));
        const std::vector<std::string> after(second, std::find(second, lines.end(), "1 end"));
        EXPECT_GT(before.size(), 3u);
        EXPECT_EQ(before, after);
        for (size_t i = 0; i < preview.requested.size(); ++i)
            EXPECT_EQ(Requests(preview.requested[i]), earlier[i] + 1) << preview.requested[i];
    }
}

TEST_F(FramesToolTest, APreviewOfAFramesetPaintsTheFramesSheetsOneBelowTheOtherOnTheDesk)
{
    // A window tall enough for the three A4 sheets of set.html at 100 dots per inch: each
    // frame's sheet shows its page's background inside the margins, the desk is dark grey;
    // after the preview the frames paint their pages again.
    const QString preview = home.filePath("preview.png");
    const QString frames = home.filePath("frames.png");
    const std::vector<std::string> lines =
        Run({"--set", "Printer|Print Background=1", "--size", "800x2600", "open", Url("set.html"), "wait", "preview",
             "on", "png", preview.toStdString(), "preview", "off", "png", frames.toStdString()},
            "1 png");
    ASSERT_EQ(lines, std::vector<std::string>({"1 png 800x2600", "1 png 800x2600"}));
    struct Probe {
        int x;
        int y;
        QRgb colour;
    };
    const Probe inPreview[] = {
        {4, 4, qRgb(0x64, 0x64, 0x64)},       // the desk
        {40, 40, qRgb(0xff, 0xff, 0xff)},     // the first sheet's margin
        {300, 400, qRgb(0xff, 0xcc, 0xcc)},   // the left frame's page on it
        {300, 1185, qRgb(0x64, 0x64, 0x64)},  // the desk between the sheets
        {300, 1600, qRgb(0xcc, 0xff, 0xcc)},  // the top frame's page on the second sheet
        {300, 2560, qRgb(0xcc, 0xcc, 0xff)},  // the right frame's on the third
    };
    const Probe afterwards[] = {
        {50, 300, qRgb(0xff, 0xcc, 0xcc)},
        {300, 100, qRgb(0xcc, 0xff, 0xcc)},
        {700, 300, qRgb(0xcc, 0xcc, 0xff)},
    };
    for (const auto& [path, probes] :
         {std::pair(preview, std::vector<Probe>(std::begin(inPreview), std::end(inPreview))),
          std::pair(frames, std::vector<Probe>(std::begin(afterwards), std::end(afterwards)))}) {
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        for (const Probe& probe : probes)
            EXPECT_EQ(image.pixel(probe.x, probe.y) & 0xffffff, probe.colour & 0xffffff)
                << path.toStdString() << " " << probe.x << "," << probe.y;
    }
}

struct TargetCase {
    const char* name;
    const char* page;
    const char* frame;   // the frame whose page has the link
    const char* target;  // empty: none
    // What the frames show afterwards, "number:path" each ("-" for none), and the window's
    // address.
    const char* frames;
    const char* window;
};

const TargetCase kTargetCases[] = {
    {"no_target_stays_in_its_frame", "set.html", "2", "", "1:- 2:d 3:- 4:b 5:- 6:c", "set.html"},
    {"self", "set.html", "2", "_self", "1:- 2:d 3:- 4:b 5:- 6:c", "set.html"},
    {"another_frame_by_name", "set.html", "2", "right", "1:- 2:a 3:- 4:b 5:- 6:d", "set.html"},
    {"a_frame_inside_a_nested_set", "set.html", "2", "top", "1:- 2:a 3:- 4:d 5:- 6:c", "set.html"},
    {"top_replaces_the_frameset", "set.html", "2", "_Top", "", "d.html"},
    {"parent_of_a_frame_of_the_window_is_the_window", "set.html", "4", "_parent", "", "d.html"},
    {"parent_of_a_frame_in_a_framed_set_is_that_frame", "outer.html", "5", "_parent", "1:- 2:a 3:d", "outer.html"},
    {"sibling_in_a_framed_set", "outer.html", "5", "i2", "1:- 2:a 3:inner 4:- 5:b 6:d", "outer.html"},
    {"frame_of_the_top_set_from_a_framed_set", "outer.html", "5", "o1", "1:- 2:d 3:inner 4:- 5:b 6:c", "outer.html"},
};

class FramesTargetTest : public FramesToolTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(FramesTargetTest, ALinkInAFrameOpensInItsTarget)
{
    const TargetCase& c = GetParam();
    std::vector<std::string> arguments = {"open", Url(c.page), "wait", "flink", c.frame, "d.html"};
    if (*c.target)
        arguments.push_back(c.target);
    for (const char* word : {"wait", "frames", "history"})
        arguments.push_back(word);
    std::string frames;
    std::string window;
    for (const std::string& line : Run(arguments, "1 ")) {
        const size_t url = line.rfind(" url=");
        if (line.rfind("1 frame ", 0) == 0 && url != std::string::npos) {
            std::string where = line.substr(url + 5);
            if (where != "-")
                where = where.substr(where.rfind('/') + 1, where.rfind('.') - where.rfind('/') - 1);
            const size_t number = line.find(' ', 8);
            frames += (frames.empty() ? "" : " ") + line.substr(8, number - 8) + ":" + where;
        } else if (line.rfind("1 history ", 0) == 0 && url != std::string::npos) {
            window = line.substr(line.rfind('/') + 1);
        }
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(window, c.window);
}

INSTANTIATE_TEST_SUITE_P(Targets, FramesTargetTest, ::testing::ValuesIn(kTargetCases),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

}  // namespace
