// tests/windows/tst_PageEvents.cpp
// Mouse events, links at a point, hover links, link focus and fragment positions of a laid-out HTML page.
#include "tests/windows/PageEventsFixture.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/engine/LayoutDriver.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TestNames.h"
#include "windows/documents/DocumentPositions.h"
#include "windows/documents/ElementEventWatch.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/seams/WindowListServices.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using tirel::test::kTwoLines;
using tirel::test::Label;
using tirel::test::PageEventsTest;
using tirel::test::RunEventLoopUntil;

// One pointer step: a code at a document point.
struct Step {
    // The recorder starts its event strings with the same numbers, so a step with code 8 on the
    // link comes back as "8 A#a".
    int code;
    int x;
    int y;
};

// One result belongs to each step, but the number of events is independent of the number of steps:
// three steps on one link give three results and four events, while three steps outside the page
// give three results and no event.
struct MouseCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> results;
    std::vector<std::string> events;
};

class MouseEventTest : public PageEventsTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseEventTest, TheEventsQueuedRunInOrderWithTheirDefaultActions)
{
    ASSERT_NE(Load(kTwoLines), nullptr);
    std::vector<int> results;
    // The whole sequence is queued before anything runs, so the results cannot depend on what the
    // events do later. The fourth argument is true just for code 8.
    for (const Step& step : GetParam().steps)
        results.push_back(document->HandleMouseEvent(step.code, step.x, step.y, step.code == 8, false, false));
    EXPECT_EQ(results, GetParam().results);
    // HandleMouseEvent leaves its events in a queue, so the recorder can be compared only after
    // they have run.
    RunEvents();
    EXPECT_EQ(recorder.events, GetParam().events);
}

// The point (10, 25) lies on the link A#a and (10, 75) on SPAN#s, the second line. In the first
// case the move to y 25 gives "10 A#a", and the move to y 75 gives "12 A#a" and then "10 SPAN#s";
// code 11 is recorded only when a second move stays on the same element. The result 2 comes from
// code 7 on an element. The other steps here give 1, also outside the page, so only the event list
// tells a hit from a miss.
const MouseCase kMouseCases[] = {
    {"OverBeforeOut", {{11, 10, 25}, {11, 10, 75}}, {1, 1}, {"10 A#a", "12 A#a", "10 SPAN#s"}},
    {"MoveWithinOneElement", {{11, 10, 25}, {11, 12, 26}}, {1, 1}, {"10 A#a", "11 A#a"}},
    {"DownAndUpOnOneElementClick",
     {{11, 10, 25}, {8, 10, 25}, {9, 10, 25}},
     {1, 1, 1},
     {"10 A#a", "8 A#a", "9 A#a", "7 A#a"}},
    {"APressWithoutAMoveStillCounts", {{8, 10, 75}, {9, 10, 75}}, {1, 1}, {"8 SPAN#s", "9 SPAN#s", "7 SPAN#s"}},
    {"DownAndUpOnTwoElementsNoClick", {{8, 10, 25}, {9, 10, 75}}, {1, 1}, {"8 A#a", "9 SPAN#s"}},
    {"AClickCodeOnAnElementIsHandled", {{7, 10, 75}}, {2}, {"7 SPAN#s"}},
    {"OutsideThePageNothing", {{11, 10, 5000}, {7, -50, -50}, {8, 100000, 10}}, {1, 1, 1}, {}},
};

// The name becomes part of the test's name, so GoogleTest needs it to be unique in this table and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MouseEventTest, ::testing::ValuesIn(kMouseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageEventsTest, AClickOnALinkFollowsItPostedAfterTheEvents)
{
    ASSERT_NE(Load(kTwoLines), nullptr);
    document->MouseMove(10, 25, false, false);
    document->MouseDown(10, 25, false, false);
    document->MouseUp(10, 25, false, false);
    // This must stand before RunEvents: it shows that the three mouse calls return before the link
    // is followed, so a caller is not left inside a document that is already being replaced.
    EXPECT_TRUE(recorder.follows.empty()) << "nothing is followed inside the caller";
    RunEvents();
    ASSERT_EQ(recorder.follows.size(), 1u);
    // The recorder writes "target=-" for a link without a target, and "posted" marks a follow that
    // did not happen inside the caller.
    EXPECT_EQ(recorder.follows[0], "http://127.0.0.1:9/b.html target=- posted");
    EXPECT_EQ(recorder.status, "http://127.0.0.1:9/b.html");
}

TEST_F(PageEventsTest, QueuedEventsAreDroppedWhenTheTreeGoes)
{
    ASSERT_NE(Load(kTwoLines), nullptr);
    document->HandleMouseEvent(11, 10, 25, false, false, false);
    document->HandleMouseEvent(8, 10, 25, true, false, false);
    // Without this count the test would also pass if the two steps had queued nothing at all.
    ASSERT_EQ(document->GetQueuedEventCount(), 2u);
    document->Restart(document->GetURL());
    EXPECT_EQ(document->GetQueuedEventCount(), 0u);
    // An empty queue is not enough: an event already posted to the loop could still arrive after
    // the restart, so the loop gets time to deliver it before the recorder is checked.
    tirel::test::RunEventLoopFor(50);
    EXPECT_TRUE(recorder.events.empty());
}

// A "-" in address stands for an empty URL and a "-" in target for a null pointer, since the test
// turns both into that text before it compares.
struct LinkCase {
    const char* name;
    const char* html;
    int x;
    int y;
    const char* address;
    const char* target;
};

class LinkAtPointTest : public PageEventsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkAtPointTest, TheLinkUnderTheViewPoint)
{
    ASSERT_NE(Load(GetParam().html), nullptr);
    // Both outputs start with values that no case expects, so the checks fail if GetLinkAtPoint
    // leaves them alone. Where no link is found it must still set the target to null and the frame
    // to -1.
    const char* target = "unset";
    int frame = 5;
    const Url url = document->GetLinkAtPoint(GetParam().x, GetParam().y, &target, &frame);
    EXPECT_EQ(std::string(url.IsEmpty() ? "-" : url.GetNameWithAnchor(1)), GetParam().address);
    EXPECT_EQ(std::string(target ? target : "-"), GetParam().target);
    EXPECT_EQ(frame, -1);
}

const LinkCase kLinkCases[] = {
    {"TextInALink", kTwoLines, 10, 25, "http://127.0.0.1:9/b.html", "-"},
    {"TextOutsideLinks", kTwoLines, 10, 75, "-", "-"},
    {"BelowThePage", kTwoLines, 10, 5000, "-", "-"},
    {"BaseTargetOfTheLink",
     "<base target=side><p style=\"margin:0;font-size:30px;line-height:50px\"><a href=\"c.html#f\">LINK</a></p>", 10,
     25, "http://127.0.0.1:9/c.html#f", "side"},
    {"OwnTargetWins",
     "<base target=side><p style=\"margin:0;font-size:30px;line-height:50px\"><a target=top href=c.html>LINK</a></p>",
     10, 25, "http://127.0.0.1:9/c.html", "top"},
    {"AnAnchorWithoutHref", "<p style=\"margin:0;font-size:30px;line-height:50px\"><a name=n>LINK</a></p>", 10, 25, "-",
     "-"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LinkAtPointTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageEventsTest, TheHoverStyleFollowsALinkWrappedOverTwoLines)
{
    // The box is too narrow for the four words at this size, so the link breaks into two lines of
    // 30 pixels. A y of 15 is then in the first line and 45 in the second.
    HtmlDocument* page = Load("<style>a:hover{color:red}</style>"
                              "<div style=\"width:120px;font-size:20px;line-height:30px;margin:0\">"
                              "<a id=w href=x.html>aaaa bbbb cccc dddd</a></div>");
    ASSERT_NE(page, nullptr);
    document->TrackPointer(10, 15);
    ASSERT_NE(page->GetHoverElement(), nullptr);
    // The comparison is by element pointer, so both lines must lead to the one A element and not
    // to separate pieces of its text.
    const HtmlElement* first = page->GetHoverElement();
    document->TrackPointer(10, 45);
    EXPECT_EQ(page->GetHoverElement(), first) << "the second line belongs to the same link";
    // A point far below the box must clear the hover element; keeping the last one would leave the
    // link in its hover style.
    document->TrackPointer(10, 500);
    EXPECT_EQ(page->GetHoverElement(), nullptr);
}

TEST_F(PageEventsTest, TabGoesFromLinkToLinkAndWrapsOnce)
{
    // The anchor with only a name stands between the second and third link, so the order of focus
    // also shows that it is skipped.
    ASSERT_NE(Load("<p><a id=a href=1.html>one</a> text <a id=b href=2.html>two</a> <a name=x>no</a> "
                   "<a id=c href=3.html>three</a></p>"),
              nullptr);
    HtmlDocument* page = document->GetHtmlDocument();
    std::vector<std::string> seen;
    int rectangle[4];
    // Four steps over three links: the fourth goes past A#c and wraps to A#a.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(document->MoveLinkFocus(HE_A, HE_A, true, rectangle));
        seen.push_back(Label(page->GetFocusedLinkElement()));
    }
    EXPECT_EQ(seen, (std::vector<std::string> {"A#a", "A#b", "A#c", "A#a"}));
    // The focus is on the first link now, so one step backward has to wrap to the last one, A#c.
    ASSERT_TRUE(document->MoveLinkFocus(HE_A, HE_A, false, rectangle));
    EXPECT_EQ(Label(page->GetFocusedLinkElement()), "A#c");
    const char* target = nullptr;
    EXPECT_STREQ(document->GetFocusedLinkURL(&target).Name(1), "http://127.0.0.1:9/3.html");
    // The rectangle is the one of the last move. Its first two values are the left and top edge,
    // its last two the right and bottom edge, and a focused link must cover some area.
    EXPECT_LT(rectangle[0], rectangle[2]);
    EXPECT_LT(rectangle[1], rectangle[3]);
}

TEST_F(PageEventsTest, AFocusedLinkScrolledOutOfSightRestartsInTheView)
{
    std::string html = "<p><a id=top href=1.html>top</a></p>";
    // The filler makes the page much taller than the view, so the focused link at the top is out
    // of sight once the page is scrolled to its end.
    for (int i = 0; i < 100; ++i)
        html += "<p>line</p>";
    html += "<p><a id=low href=2.html>low</a></p><p><a id=lower href=3.html>lower</a></p>";
    ASSERT_NE(Load(html), nullptr);
    int rectangle[4];
    ASSERT_TRUE(document->MoveLinkFocus(HE_A, HE_A, true, rectangle));
    EXPECT_EQ(Label(document->GetHtmlDocument()->GetFocusedLinkElement()), "A#top");
    document->SetYScroll(document->GetContentHeight(), false, false);
    ASSERT_TRUE(document->MoveLinkFocus(HE_A, HE_A, true, rectangle));
    EXPECT_EQ(Label(document->GetHtmlDocument()->GetFocusedLinkElement()), "A#low");
}

TEST_F(PageEventsTest, APageWithoutLinksTakesNoFocus)
{
    ASSERT_NE(Load("<p>only text <a name=x>anchor</a></p>"), nullptr);
    int rectangle[4];
    // With no link to go to, the move reports failure, and the rectangle must not be used after
    // that.
    EXPECT_FALSE(document->MoveLinkFocus(HE_A, HE_A, true, rectangle));
    // The target output is optional here, and without a focus the URL is empty.
    EXPECT_TRUE(document->GetFocusedLinkURL(nullptr).IsEmpty());
}

std::string LongPage()
{
    // Each paragraph carries its own id, so the label of the element at the top of the view tells
    // which text stands there. The empty anchor has no text and is followed directly by the
    // heading. The 150 paragraphs after it let the heading scroll all the way to the top.
    std::string html;
    for (int i = 0; i < 150; ++i)
        html += "<p id=p" + std::to_string(i) + ">line " + std::to_string(i) + "</p>";
    html += "<a name=empty></a><h2 id=after>after</h2>";
    for (int i = 150; i < 300; ++i)
        html += "<p id=p" + std::to_string(i) + ">line " + std::to_string(i) + "</p>";
    return html;
}

TEST_F(PageEventsTest, AJumpToTheSameFragmentKeepsItsRecord)
{
    ASSERT_NE(Load(LongPage()), nullptr);
    document->GoToAnchor("p100", 2);
    // One record is for the place the page was loaded at and one for the jump made under number 2.
    EXPECT_EQ(document->GetPositions()->Count(), 2u);
    const int y = document->GetYScroll();
    EXPECT_GT(y, 0);
    // The number is new but the fragment is the one already shown, so no third record is added and
    // the view does not move.
    document->GoToAnchor("p100", 3);
    EXPECT_EQ(document->GetPositions()->Count(), 2u);
    EXPECT_EQ(document->GetYScroll(), y);
}

TEST_F(PageEventsTest, AFragmentWithoutTextPositionsAtTheNextLeaf)
{
    ASSERT_NE(Load(LongPage()), nullptr);
    document->GoToAnchor("empty", 2);
    // GetElementAtPoint takes a point in the view, so (20, 10) is just below its upper edge
    // whatever the scroll position is.
    HtmlElement* top = document->GetElementAtPoint(20, 10);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Label(top), "H2#after");
}

TEST_F(PageEventsTest, AFragmentNamingNothingStaysAtTheTop)
{
    ASSERT_NE(Load(LongPage()), nullptr);
    // The very long name also checks that the length of a fragment does no harm when nothing
    // matches it.
    document->GoToAnchor(std::string(5000, 'x').c_str(), 2);
    EXPECT_EQ(document->GetYScroll(), 0);
}

TEST_F(PageEventsTest, BackReturnsToTheSameTextAfterAResizeAndAfterAPurge)
{
    ASSERT_NE(Load(LongPage()), nullptr);
    // The scroll to 1000 belongs to number 1 and the jump to number 2. Choosing number 1 again
    // must bring back the first position, so both numbers have to be set in this order.
    document->SetHistoryNumber(1);
    document->SetYScroll(1000, false, false);
    document->GoToAnchor("after", 2);
    ASSERT_GT(document->GetYScroll(), 2000);
    document->SetHistoryNumber(1);
    // Back at the text that was on top, within a line of where it was.
    EXPECT_LE(document->GetYScroll(), 1040);
    // The bounds are 1000 less and plus 40, room for one line, because the position is kept by
    // text and not by pixel.
    EXPECT_GE(document->GetYScroll(), 960);
    const std::string before = Label(document->GetElementAtPoint(20, 10));
    // The search from position 0 works as a test for the prefix "P#p". It makes sure that the
    // later comparisons are about a numbered paragraph and not an empty label or the body.
    ASSERT_EQ(before.rfind("P#p", 0), 0u);

    // Narrower: the lines move, the text on top stays.
    document->SetHistoryNumber(2);
    // The new width is set while number 2 is shown, so going back to number 1 has to find its text
    // in lines it was never shown in. A remembered pixel offset would land on another paragraph.
    document->SetSize(300, 600, true, false);
    // The position can be looked up reliably only once the new layout is complete.
    ASSERT_TRUE(RunEventLoopUntil([&] { return document->GetHtmlDocument()->IsComplete(); }, 10000));
    document->SetHistoryNumber(1);
    EXPECT_EQ(Label(document->GetElementAtPoint(20, 10)), before);

    // Purged while not shown, then parsed and laid out again.
    document->SetInUse(false);
    ASSERT_EQ(document->PurgeContent(), 1);
    // The same text is parsed again, so the paragraph ids match those from before. Number 1 is not
    // chosen again after this: the new layout itself has to put the view back.
    ParseWhole(*document, LongPage());
    document->Format(0, 0, 0, 0);
    ASSERT_TRUE(RunEventLoopUntil([&] { return document->GetHtmlDocument()->IsComplete(); }, 10000));
    EXPECT_EQ(Label(document->GetElementAtPoint(20, 10)), before);
}

// Points anywhere outside the page, the view scrolled or not: no element, no link, no shape.
class OutsidePointTest : public PageEventsTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(OutsidePointTest, NothingIsFoundAndNothingQueued)
{
    std::string html = kTwoLines;
    for (int i = 0; i < 100; ++i)
        html += "<p>line</p>";
    HtmlDocument* page = Load(html);
    ASSERT_NE(page, nullptr);
    // The view's offset plays a part in finding an element. With a scroll of 300, a point at
    // INT_MAX has a document position that no longer fits an int.
    for (const int scroll : {0, 300}) {
        document->SetYScroll(scroll, false, false);
        const auto [x, y] = GetParam();
        EXPECT_EQ(document->GetElementAt(x, y), nullptr);
        EXPECT_EQ(document->GetElementAtPoint(x, y), nullptr);
        // Both outputs are optional and may be null.
        EXPECT_TRUE(document->GetLinkAtPoint(x, y, nullptr, nullptr).IsEmpty());
        int points[8];
        // The count goes in as the room in the points array.
        int count = 8;
        EXPECT_EQ(document->GetImageMapArea(x, y, points, &count, nullptr), 0);
        document->TrackPointer(x, y);
        EXPECT_EQ(page->GetHoverElement(), nullptr);
        // Each of these steps gives 1, as it also does on many elements, so the empty recorder
        // after RunEvents is what proves that nothing was queued.
        for (const int code : {11, 8, 9, 7})
            EXPECT_EQ(document->HandleMouseEvent(code, x, y, code == 8, false, false), 1);
    }
    RunEvents();
    EXPECT_TRUE(recorder.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Points, OutsidePointTest,
                         ::testing::Values(std::pair {-1, -1}, std::pair {5000, 10}, std::pair {10, 100000},
                                           std::pair {INT_MAX, INT_MAX}, std::pair {INT_MIN, INT_MIN},
                                           std::pair {INT_MAX, 10}, std::pair {10, INT_MIN}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so the coordinates are
                             // turned into names before they are joined.
                             return tirel::test::JoinName({tirel::test::NameFromNumber(info.param.first),
                                                           tirel::test::NameFromNumber(info.param.second)});
                         });

TEST_F(PageEventsTest, AFocusedLinkInAFixedBoxStaysInViewWhileThePageScrolls)
{
    // The fixed box comes first in the source but last in the order of the search, which the
    // sequence checked below depends on.
    std::string html = "<div style=\"position:fixed;top:0;left:0\"><a id=f href=f.html>fixed</a></div>"
                       "<p><a id=top href=1.html>top</a></p>";
    for (int i = 0; i < 100; ++i)
        html += "<p>line</p>";
    html += "<p><a id=low href=2.html>low</a></p>";
    ASSERT_NE(Load(html), nullptr);
    HtmlDocument* page = document->GetHtmlDocument();
    document->SetYScroll(document->GetContentHeight(), false, false);
    // The scroll asked for is more than the page allows, so the position really reached is read
    // back and used for the checks of the rectangle.
    const int scroll = document->GetYScroll();
    ASSERT_GT(scroll, 1000);
    // Without a focus the search starts at the first leaf; the fixed box's leaves come last.
    int rectangle[4];
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(document->MoveLinkFocus(HE_A, HE_A, true, rectangle));
        seen.push_back(Label(page->GetFocusedLinkElement()));
    }
    ASSERT_EQ(seen, (std::vector<std::string> {"A#top", "A#low", "A#f"}));
    // Its rectangle is where it shows: at the top of the scrolled view.
    EXPECT_GE(rectangle[1], scroll - 2);
    // The rectangle is in document coordinates: with a scroll of 3000, a box fixed at the top of
    // the view has its upper edge near 3000 and not near 0.
    EXPECT_LT(rectangle[3], scroll + 100);
    // Still in sight, so the search goes on after it (wrapping to the top) rather than
    // starting again in the view, which would find the low link.
    ASSERT_TRUE(document->MoveLinkFocus(HE_A, HE_A, true, rectangle));
    EXPECT_EQ(Label(page->GetFocusedLinkElement()), "A#top");
}

TEST_F(PageEventsTest, APositionPastTheEndOfAPageStillLoadingWaitsForTheRest)
{
    std::string first;
    for (int i = 0; i < 100; ++i)
        first += "<p id=p" + std::to_string(i) + ">line " + std::to_string(i) + "</p>";
    first += "<h2 id=last>last</h2><p>after</p>";
    // The document is built by hand because the data must come in two parts, with the layout
    // checked in between.
    document = std::make_unique<FramesDocument>(manager, registry->GetUrl("http://127.0.0.1:9/doc.html"), 784, 600, -1);
    document->SetInUse(true);
    document->WriteText(first.data(), first.size());
    // One call need not take in everything that was written, so it is repeated to get the first
    // part through the parser.
    for (int i = 0; i < 100; ++i)
        document->PassDataOn(false, false);
    document->Format(0, 0, 0, 0);
    HtmlDocument* page = document->GetHtmlDocument();
    ASSERT_NE(page, nullptr);
    tirel::test::RunEventLoopFor(300);
    // CloseWrite has not been called, so the layout must still be waiting for more. If it were
    // complete here, the test would not cover a page that is loading.
    ASSERT_NE(page->GetFormatState(), LAYOUT_COMPLETE);
    ASSERT_GT(document->GetContentHeight(), 600);
    // The heading stands in the last screenful of what came so far: it cannot reach the top.
    document->GoToAnchor("last", 2);
    // The view is 600 high, so with a content height of 4000 the scroll can be 3400 at most.
    // Adding 1 makes the comparison include that limit.
    EXPECT_LT(document->GetYScroll(), document->GetContentHeight() - 600 + 1);
    EXPECT_NE(Label(document->GetElementAtPoint(20, 10)), "H2#last");

    std::string rest;
    // These paragraphs add more than a screenful below the heading, which makes its position
    // reachable.
    for (int i = 0; i < 100; ++i)
        rest += "<p>more " + std::to_string(i) + "</p>";
    document->WriteText(rest.data(), rest.size());
    document->PassDataOn(false, false);
    document->CloseWrite();
    // The limit on the number of rounds turns a parser that never finishes into a failed test
    // instead of a hang.
    for (int i = 0; i < 10000 && !document->IsParsed(); ++i)
        document->PassDataOn(false, false);
    // The data that came lays out on, as the frames document makes it whenever data comes.
    page->FormatStep(document->GetLogicalDocument());
    ASSERT_TRUE(RunEventLoopUntil([&] { return page->GetFormatState() == LAYOUT_COMPLETE; }, 10000));
    // The waiting jump may be carried out a little after the layout is complete. The result of
    // this wait is not checked, because the comparison below then fails with the label that was
    // really found.
    RunEventLoopUntil([&] { return Label(document->GetElementAtPoint(20, 10)) == "H2#last"; }, 2000);
    EXPECT_EQ(Label(document->GetElementAtPoint(20, 10)), "H2#last");
}

TEST_F(PageEventsTest, AFragmentPastTheEndOfACompletePageShowsTheLastScreenful)
{
    std::string html;
    for (int i = 0; i < 100; ++i)
        html += "<p>line " + std::to_string(i) + "</p>";
    html += "<h2 id=last>last</h2><p>after</p>";
    ASSERT_NE(Load(html), nullptr);
    document->GoToAnchor("last", 2);
    // Only one short paragraph follows the heading and no more data is to come, so the jump ends
    // at the lowest scroll position, the content height less the 600 of the view.
    EXPECT_EQ(document->GetYScroll(), document->GetContentHeight() - 600);
}

}  // namespace
