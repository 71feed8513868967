// tests/windows/tst_PageEventsTool.cpp
// tirel-window against a page peer: a click's events and link, fragment jumps without a request, Back to the scrolled place, META refresh rules.
#include "tests/windows/WindowsToolFixture.h"

#include "tests/support/EventLoop.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowsToolTest;

class PageEventsToolTest : public WindowsToolTest {
protected:
    // The peer's request lines, once its output has come in.
    int SettledRequests()
    {
        // The peer's output arrives through the event loop, so a count taken straight after a run
        // could miss its last requests. The count goes on over all runs of one test, which is why
        // tests with several runs compare differences.
        tirel::test::RunEventLoopFor(300);
        return Requests();
    }
};

std::string LongPage()
{
    std::string html = "<title>Long</title>";
    for (int i = 0; i < 200; ++i)
        html += "<p>line " + std::to_string(i) + "</p>";
    // The text is put in twice with the heading between, so there are 200 paragraphs above it to
    // scroll past and 200 below it that let it reach the top of the view.
    return html + "<h2 id=target>target</h2>" + html;
}

TEST_F(PageEventsToolTest, AClickRunsTheMouseEventsThenFollowsTheLink)
{
    WritePage("link.html",
              "<p style=\"margin:0;font-size:30px;line-height:50px\"><a id=a href=\"b.html\">LINK</a></p>");
    // The click command alone has to produce the whole sequence of moving, pressing and releasing,
    // since no hover comes before it.
    const ToolRun run = Run({"open", "@P@/link.html", "wait", "click", "10,25", "wait"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> expected {"1 click 10,25 link=http://127.0.0.1:P/b.html",
                                             "1 event 10 A#a",
                                             "1 event 8 A#a",
                                             "1 event 9 A#a",
                                             "1 event 7 A#a",
                                             "1 follow http://127.0.0.1:P/b.html target=-"};
    // Only these three kinds of lines are kept, in the order they were printed. The comparison
    // therefore also shows that the click names its link before any event runs and that the follow
    // comes after the last event.
    std::vector<std::string> got;
    for (const std::string& line : run.lines)
        if (line.find(" click ") != std::string::npos || line.find(" event ") != std::string::npos ||
            line.find(" follow ") != std::string::npos)
            got.push_back(line);
    EXPECT_EQ(got, expected);
    // The title shows that the link's page was really loaded and not only announced.
    EXPECT_FALSE(Matching(run, "1 title \"B\"").empty());
}

TEST_F(PageEventsToolTest, AFragmentJumpMakesNoRequestAndBackReturnsToTheScrolledPlace)
{
    WritePage("long.html", LongPage());
    // The last scroll has no position after it and only prints where the view is, which gives the
    // second of the two scroll lines checked below.
    const ToolRun run = Run({"open", "@P@/long.html", "wait", "scroll", "0,900", "link", "#target", "wait", "at",
                             "20,10", "back", "wait", "scroll"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "1 at 20,10"), (std::vector<std::string> {"1 at 20,10 H2#target"}));
    const std::vector<std::string> scrolls = Matching(run, "1 scroll ");
    ASSERT_EQ(scrolls.size(), 2u);
    // The y value is the part after the comma: "1 scroll 0,905" gives 905. The bounds below allow
    // 40 pixels either way from the 900 that was scrolled to.
    const int y = std::stoi(scrolls[1].substr(scrolls[1].find(',') + 1));
    EXPECT_GE(y, 860);
    EXPECT_LE(y, 940);
    // The one request is for the page itself; neither the jump nor the way back adds another.
    EXPECT_EQ(SettledRequests(), 1);
}

TEST_F(PageEventsToolTest, RefreshRulesOfNetworkPages)
{
    // A page from the network may not refresh to a file address, so the tool reports "-" for it,
    // the same as for no refresh.
    WritePage("tofile.html", "<meta http-equiv=refresh content=\"0;url=file:///etc/passwd\"><p>x");
    WritePage("self.html", "<title>Self</title><meta http-equiv=refresh content=\"0\"><p>self");
    WritePage("bad.html", "<meta http-equiv=refresh content=\"99999999999\"><p>x");
    const ToolRun file = Run({"open", "@P@/tofile.html", "wait", "refresh", "pause", "300"});
    EXPECT_EQ(Matching(file, "1 refresh"), (std::vector<std::string> {"1 refresh -"}));
    // The run before this one has already made requests, so the counts below are taken from here.
    const int before = SettledRequests();
    const ToolRun self = Run({"open", "@P@/self.html", "pause", "3000"});
    EXPECT_EQ(self.exitCode, 0);
    // The first load and twenty refreshes; the twenty-first is not made.
    EXPECT_EQ(SettledRequests() - before, 21);
    const ToolRun off = Run({"--set", "User Prefs|Client Pull=0", "open", "@P@/self.html", "wait", "pause", "500"});
    // With the preference off the page is loaded once and not refreshed, which adds one to the 21
    // from before.
    EXPECT_EQ(SettledRequests() - before, 22);
    const ToolRun bad = Run({"open", "@P@/bad.html", "wait", "pause", "200"});
    EXPECT_EQ(bad.exitCode, 0);
}

// The pixels of the rows [top, bottom) of the picture that are mostly red or mostly blue.
std::pair<int, int> RedAndBlue(const QImage& image, int top, int bottom)
{
    int red = 0;
    int blue = 0;
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = 0; x < 200 && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each comparison adds 0 or 1. The limits leave out the blended edges of letters: pure
            // red (255, 0, 0) counts, while red half mixed with white, about (255, 128, 128), does
            // not.
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    return {red, blue};
}

TEST_F(PageEventsToolTest, AHoveredLinkWrappedOverTwoLinesShowsItsHoverColourInBoth)
{
    // Without a body margin the two lines of the link fill the rows 0 to 30 and 30 to 60, which
    // are the ranges counted below.
    WritePage("wrap.html",
              "<style>a{color:#0000ff} a:hover{color:#ff0000}</style><body style=\"margin:0\">"
              "<div style=\"width:120px;font-size:20px;line-height:30px\">"
              "<a href=x.html>aaaa bbbb cccc dddd</a></div>");
    const QString over = home.filePath("over.png");
    const QString away = home.filePath("away.png");
    const ToolRun run = Run({"open", "@P@/wrap.html", "wait", "hover", "10,15", "png", over.toStdString(), "hover",
                             "300,300", "png", away.toStdString()});
    ASSERT_EQ(run.exitCode, 0);
    const QImage hovered(over);
    const QImage left(away);
    // A picture that could not be read has no rows, so its counts would be 0 and the checks for no
    // blue or no red would pass without having seen anything.
    ASSERT_FALSE(hovered.isNull());
    ASSERT_FALSE(left.isNull());
    // The pointer on the first line: both lines red.
    const auto [firstRed, firstBlue] = RedAndBlue(hovered, 0, 30);
    const auto [secondRed, secondBlue] = RedAndBlue(hovered, 30, 60);
    EXPECT_GT(firstRed, 30);
    EXPECT_EQ(firstBlue, 0);
    EXPECT_GT(secondRed, 30) << "the link's second line shows the hover colour too";
    EXPECT_EQ(secondBlue, 0);
    // The pointer away: both lines blue again.
    EXPECT_EQ(RedAndBlue(left, 0, 60).first, 0);
    // The second line is checked for blue as well, since no red alone would also be true of an
    // empty area.
    EXPECT_GT(RedAndBlue(left, 30, 60).second, 30);
}

struct BadRefreshCase {
    const char* name;
    // The text is placed inside a double-quoted attribute, so it may not contain a double quote
    // itself.
    const char* content;
    const char* refresh;  // what GetRefreshURL gives
};

class BadRefreshTest : public PageEventsToolTest, public ::testing::WithParamInterface<BadRefreshCase> {};

// Content that is no delay refreshes nowhere; a delay too long for the timer makes no
// request while the page is shown.
TEST_P(BadRefreshTest, NoRefreshIsMadeAndTheToolEnds)
{
    WritePage("bad.html",
              std::string("<title>Bad</title><meta http-equiv=refresh content=\"") + GetParam().content + "\"><p>bad");
    // The pause leaves time for a wrong refresh to show: a delay cut down to a small or negative
    // number would fire early and raise the request count above 1.
    const ToolRun run = Run({"open", "@P@/bad.html", "wait", "refresh", "pause", "1500"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "1 refresh"), (std::vector<std::string> {std::string("1 refresh ") + GetParam().refresh}));
    EXPECT_EQ(SettledRequests(), 1);
}

// Without a valid delay there is no refresh address, even when a url part follows. The delay
// 99999999999 is well formed but above 2147483647, the largest 32-bit int; its address is still
// given, and it is the page's own when the content names none.
const BadRefreshCase kBadRefreshCases[] = {
    {"Letters", "abc", "-"},
    {"NegativeDelay", "-5;url=x", "-"},
    {"DelayPastEveryTimer", "99999999999", "http://127.0.0.1:P/bad.html"},
    {"DelayPastEveryTimerWithATarget", "99999999999;url=b.html", "http://127.0.0.1:P/b.html"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadRefreshTest, ::testing::ValuesIn(kBadRefreshCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
