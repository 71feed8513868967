// tests/windows/tst_Document.cpp
// The document base class: scrolling under zoom, the scroll step of tall content, and mouse selection.
#include "WindowFixture.h"

#include "layout/devices/OutputDevice.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocumentManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::WindowFixture;

// A document of a given content size whose mouse handling answers as told.
class SizedDocument : public Document {
public:
    // The view is fixed at 800 by 600, and the expected scroll limits follow from it: the furthest
    // position is the content size less the view size.
    SizedDocument(DocumentManager* manager, int contentWidth, int contentHeight)
        : Document(manager, Url(), 800, 600, -1),
          contentWidth(contentWidth),
          contentHeight(contentHeight)
    {
    }
    int GetContentWidth() override { return contentWidth; }
    int GetContentHeight() override { return contentHeight; }
    // Logs the event code and gives back the preset answer, which decides whether the base class
    // goes on to select: 1 leaves the event to it, while 2 and 9 keep it from selecting.
    int HandleMouseEvent(int code, int, int, bool, bool, bool) override
    {
        calls.push_back("event " + std::to_string(code));
        return mouseAnswer;
    }
    void StartSelection(int x, int y) override
    {
        calls.push_back("start " + std::to_string(x) + "," + std::to_string(y));
    }
    void ExtendSelection(int x, int y) override
    {
        calls.push_back("extend " + std::to_string(x) + "," + std::to_string(y));
    }

    int contentWidth;
    int contentHeight;
    int mouseAnswer = 1;
    std::vector<std::string> calls;
};

// One horizontal scroll: the zoom in percent, the position asked for and the one the document must
// end at.
struct ScrollCase {
    const char* name;
    int zoom;
    bool updateView;
    int x;
    int contentWidth;
    int expected;
};

class DocumentScrollTest : public WindowFixture, public ::testing::WithParamInterface<ScrollCase> {};

// The zoom is set before the scroll because it decides the rounding. The device's position is
// compared only when the view is updated, since otherwise the scroll need not have reached it.
TEST_P(DocumentScrollTest, CutsToTensUnderZoomAndClampsToTheContent)
{
    const ScrollCase& c = GetParam();
    window->SetScale(c.zoom);
    SizedDocument document(window->GetDocManager0(), c.contentWidth, 0);
    document.SetXScroll(c.x, c.updateView, false);
    EXPECT_EQ(document.GetXScroll(), c.expected);
    if (c.updateView) {
        EXPECT_EQ(window->GetOutputDevice()->GetScrollX(), c.expected);
    }
}

// At 150 percent 57 is cut to 50, but only when the view moves too. With content 5000 wide the
// limit is 5000 - 800 = 4200, so 4900 ends there. Content of 500 is narrower than the view, which
// leaves 0 as the one valid position.
const ScrollCase kScrollCases[] = {
    {"zoom_150_view_cut_to_tens", 150, true, 57, 5000, 50},
    {"zoom_100_view_exact", 100, true, 57, 5000, 57},
    {"zoom_150_no_view_exact", 150, false, 57, 5000, 57},
    {"beyond_the_end_clamps", 100, true, 4900, 5000, 4200},
    {"narrower_than_view_stays_at_zero", 100, true, 300, 500, 0},
    {"negative_clamps_to_zero", 100, false, -40, 5000, 0},
};

INSTANTIATE_TEST_SUITE_P(Scrolling, DocumentScrollTest, ::testing::ValuesIn(kScrollCases),
                         [](const ::testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

// The scrollable range here is 100600 - 600 = 100000 pixels, which gives a step of 4. The device
// then counts in steps, so position 8000 becomes 8000 / 4 = 2000, while the document height it is
// told stays in pixels. A range of 300 needs no scaling and keeps step 1.
TEST_F(WindowFixture, TallContentGetsAScrollStepForTheDevice)
{
    SizedDocument document(window->GetDocManager0(), 800, 600 + 100000);
    document.SetYScroll(8000, false, false);
    document.UpdateScrollbars();
    EXPECT_EQ(document.GetScrollStep(), 4);
    EXPECT_EQ(window->GetOutputDevice()->GetScrollY(), 2000);
    EXPECT_EQ(window->GetOutputDevice()->GetDocumentHeight(), 600 + 100000);

    SizedDocument small(window->GetDocManager0(), 800, 900);
    small.UpdateScrollbars();
    EXPECT_EQ(small.GetScrollStep(), 1);
}

struct MouseCase {
    const char* name;
    int answer;
    bool shift;
    std::vector<std::string> calls;
    // Whether a selection waits for the release, read between the press and the release.
    bool pendingAfterPress;
};

class DocumentMouseTest : public WindowFixture, public ::testing::WithParamInterface<MouseCase> {};

// The full call order is compared, so the mouse event must come before the selection call it
// permits. After the release no selection may be pending, whichever way the press went.
TEST_P(DocumentMouseTest, APressLeftToTheCallerSelects)
{
    const MouseCase& c = GetParam();
    SizedDocument document(window->GetDocManager0(), 800, 600);
    document.mouseAnswer = c.answer;
    document.MouseDown(10, 20, c.shift, false);
    EXPECT_EQ(document.IsSelectionPending(), c.pendingAfterPress);
    document.MouseUp(30, 40, c.shift, false);
    EXPECT_FALSE(document.IsSelectionPending());
    EXPECT_EQ(document.calls, c.calls);
}

// A plain press starts a selection at 10,20 and its release extends it to 30,40. With shift the
// press itself extends an existing selection, so nothing is pending and the release adds no call.
const MouseCase kMouseCases[] = {
    {"press_starts_release_extends", 1, false, {"event 8", "start 10,20", "event 9", "extend 30,40"}, true},
    {"shift_press_extends_only", 1, true, {"event 8", "extend 10,20", "event 9"}, false},
    {"handled_press_selects_nothing", 2, false, {"event 8", "event 9"}, false},
    {"image_icon_press_selects_nothing", 9, false, {"event 8", "event 9"}, false},
};

INSTANTIATE_TEST_SUITE_P(Presses, DocumentMouseTest, ::testing::ValuesIn(kMouseCases),
                         [](const ::testing::TestParamInfo<MouseCase>& info) { return info.param.name; });

}  // namespace
