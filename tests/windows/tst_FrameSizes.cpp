// tests/windows/tst_FrameSizes.cpp
// The frame tree built from FRAMESET elements: how ROWS and COLS share a frameset's size, and the frames' borders.
#include "WindowFixture.h"

#include "doc/document/LogicalDocument.h"
#include "doc/document/ParseSettings.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/devices/OutputDevice.h"
#include "windows/documents/FramesDocument.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocumentManager.h"

#include <QAbstractScrollArea>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tirel::test::WindowFixture;

// One row of the table: the test parses frameset, gives the tree a size of width by height, and
// compares the text that Leaves builds with leaves, character for character.
struct SizeCase {
    const char* name;
    const char* frameset;  // the page's FRAMESET, frames included
    int width;
    int height;
    // Each leaf as "x,y wxh sides" (sides: t, l, b, r where a neighbour touches, else -),
    // separated by " | ", in the order of the tree.
    const char* leaves;
};

// Where no border is given, neighbours lie 2 pixels apart, and the gaps come off before the sizes
// are shared. In the first row 600 less two gaps is 596: 100 pixels, then half of 596, 298, then
// 198 for the star, so the columns start at 0, 102 and 402. With border=0 there are no gaps and no
// sides are reported, though the frames adjoin. In the row with 2%, 2% of 600 would be 12, but 37
// is expected: the 25 extra come off the 500 pixels, leaving 475, and the star keeps 88.
const SizeCase kSizeCases[] = {
    {"pixels_percent_and_star_in_columns", "<frameset cols='100,50%,*' border=2><frame><frame><frame></frameset>", 600,
     400, "0,0 100x400 ---r | 102,0 298x400 -l-r | 402,0 198x400 -l--"},
    {"star_and_two_stars_in_rows", "<frameset rows='*,2*'><frame><frame></frameset>", 300, 600,
     "0,0 300x199 --b- | 0,201 300x399 t---"},
    {"percentages_over_100_scaled_and_stretched", "<frameset rows='30%,80%'><frame><frame></frameset>", 300, 400,
     "0,0 300x108 --b- | 0,110 300x290 t---"},
    {"pixel_rows_scaled_to_fill", "<frameset rows='100,100,100' border=0><frame><frame><frame></frameset>", 300, 600,
     "0,0 300x200 ---- | 0,200 300x200 ---- | 0,400 300x200 ----"},
    {"over_full_pixel_rows_share_alike", "<frameset rows='400,400' border=0><frame><frame></frameset>", 300, 600,
     "0,0 300x300 ---- | 0,300 300x300 ----"},
    {"over_full_pixels_leave_stars_a_little", "<frameset cols='500,500,*'><frame><frame><frame></frameset>", 600, 100,
     "0,0 285x100 ---r | 287,0 285x100 -l-r | 574,0 26x100 -l--"},
    {"zero_pixels_and_star", "<frameset cols='0,*'><frame><frame></frameset>", 600, 100,
     "0,0 0x100 ---r | 2,0 598x100 -l--"},
    {"more_frames_than_sizes_ignores_the_rest", "<frameset cols='50%,*'><frame><frame><frame></frameset>", 600, 100,
     "0,0 299x100 ---r | 301,0 299x100 -l--"},
    {"fewer_frames_than_sizes", "<frameset cols='100,*,*'><frame><frame></frameset>", 600, 100,
     "0,0 100x100 ---r | 102,0 498x100 -l--"},
    {"no_sizes_stacks_equal_rows", "<frameset><frame><frame></frameset>", 300, 400,
     "0,0 300x199 --b- | 0,201 300x199 t---"},
    {"small_percent_frame_takes_from_pixels", "<frameset cols='2%,*,500' border=0><frame><frame><frame></frameset>",
     600, 100, "0,0 37x100 ---- | 37,0 88x100 ---- | 125,0 475x100 ----"},
    {"rows_of_columns", "<frameset rows='100,*' cols='200,*' border=4><frame><frame><frame><frame></frameset>", 604,
     404, "0,0 200x100 --br | 204,0 400x100 -lb- | 0,104 200x300 t--r | 204,104 400x300 tl--"},
    {"nested_frameset_in_a_column",
     "<frameset cols='*,*'><frame><frameset rows='*,*'><frame><frame></frameset></frameset>", 402, 402,
     "0,0 200x402 ---r | 202,0 200x200 -lb- | 202,202 200x200 tl--"},
    {"no_borders_below_border_0",
     "<frameset cols='*,*' frameborder=1><frame><frameset rows='*,*' border=0>"
     "<frame><frame></frameset></frameset>",
     402, 400, "0,0 200x400 ---r | 202,0 200x200 ---- | 202,200 200x200 ----"},
};

// The result becomes part of the test's name, where googletest accepts just letters, digits and
// underscores and needs each name to be unique, so names in the table must keep to that.
std::string CaseName(const ::testing::TestParamInfo<SizeCase>& info)
{
    return info.param.name;
}

// Walks the tree depth first. A leaf describes itself, while a frameset adds nothing but its
// children's texts, so the leaves of a nested frameset stand in line with the outer ones.
std::string Leaves(FrameElement* frame)
{
    std::string text;
    if (!frame->IsFrameset()) {
        std::string sides;
        sides += frame->HasTopNeighbour() ? 't' : '-';
        sides += frame->HasLeftNeighbour() ? 'l' : '-';
        sides += frame->HasBottomNeighbour() ? 'b' : '-';
        sides += frame->HasRightNeighbour() ? 'r' : '-';
        // The positions are absolute, so a nested frame is given in the root's coordinates: in the
        // nested case the inner frames start at x 202, not at 0.
        return std::to_string(frame->GetAbsX()) + "," + std::to_string(frame->GetAbsY()) + " " +
            std::to_string(frame->GetWidth()) + "x" + std::to_string(frame->GetHeight()) + " " + sides;
    }
    for (FrameElement* child = frame->FirstChildFrame(); child; child = child->NextFrame()) {
        // The separator goes in front of each text but the first, so a single frame is written
        // without one.
        if (!text.empty())
            text += " | ";
        text += Leaves(child);
    }
    return text;
}

class FrameSizesTest : public WindowFixture, public ::testing::WithParamInterface<SizeCase> {
protected:
    // Parses the page and builds the frame tree of its FRAMESET with the given size.
    std::unique_ptr<FrameElement> Build(const std::string& html, int width, int height)
    {
        document = std::make_unique<FramesDocument>(window->GetDocManager0(), LoadedUrl("http://h/set.html"), width,
                                                    height, -1);
        // A reference made with false gives the tree that the next calls fill; true is the state
        // before Build and after TearDown.
        tree = LogicalDocumentRef(false);
        tree->SetAddress(document->GetURL());
        // The settings are in place before the text is fed, so the parse runs under the fixture's
        // prefs.
        tree->GetData()->settings = ParseSettings::FromPrefs(prefs.get());
        tree->FeedHtml(html.data(), html.size(), false);
        HtmlElement* frameset = tree->GetRoot() ? tree->GetRoot()->FindFirstOfType(HE_FRAMESET) : nullptr;
        // Without a FRAMESET there is nothing to build on; the null makes the caller's ASSERT_TRUE
        // end the test.
        if (!frameset)
            return nullptr;
        // The root takes the document's first frame number and is handed plain pointers to the
        // document and the FRAMESET element. Both belong to the fixture, so they have to outlive
        // the returned tree.
        auto root =
            std::make_unique<FrameElement>(document->TakeFrameNumber(), 0, 0, width, height, document.get(), frameset,
                                           window->GetOutputDevice(), FrameElement::kRelativeSize, 1, false, nullptr);
        // This adds the child frames but does not settle the shares; a test calls
        // DistributeFrameSizes before it reads any sizes.
        root->BuildFrameTree(document.get());
        return root;
    }
    void TearDown() override
    {
        // The document and tree go while the window still exists, because the base TearDown comes
        // last.
        document.reset();
        tree = LogicalDocumentRef(true);
        WindowFixture::TearDown();
    }

    std::unique_ptr<FramesDocument> document;
    LogicalDocumentRef tree {true};
};

TEST_P(FrameSizesTest, SharesTheFramesetAmongItsFrames)
{
    const SizeCase& c = GetParam();
    std::unique_ptr<FrameElement> root = Build(c.frameset, c.width, c.height);
    ASSERT_TRUE(root);
    root->DistributeFrameSizes(true, true, false, nullptr);
    EXPECT_EQ(Leaves(root.get()), c.leaves);
    // The frames go before TearDown releases the document and the tree they were built from.
    root.reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameSizesTest, ::testing::ValuesIn(kSizeCases), CaseName);

// Numbers follow the order of the tree: the root is 1, a is 2, the inner FRAMESET is 3 and b is 4,
// so a FRAMESET uses up a number just as a leaf does.
TEST_F(FrameSizesTest, NumbersEveryNodeAndGivesLeavesTheirOwnManagerAndView)
{
    std::unique_ptr<FrameElement> root =
        Build("<frameset cols='*,*'><frame name=a><frameset rows='*,*'><frame name=b><frame></frameset></frameset>",
              400, 300);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetNumber(), 1);
    EXPECT_EQ(root->FindFrameByName("a"), 2);
    EXPECT_EQ(root->FindFrameByName("b"), 4);
    EXPECT_EQ(root->FindFrameByName("B"), -1);  // names are compared exactly
    EXPECT_EQ(root->FindFrameByName(nullptr), -1);
    FrameElement* a = root->FindFrameByNumber(2);
    FrameElement* inner = root->FindFrameByNumber(3);
    // Both pointers are used below, so a failed lookup has to end the test here.
    ASSERT_TRUE(a && inner);
    EXPECT_EQ(a->GetDocManager()->GetFrameId(), 2);
    EXPECT_EQ(a->GetDocManager()->GetFrameElement(), a);
    EXPECT_TRUE(a->GetDevice());
    EXPECT_EQ(a->GetDevice()->GetDocumentManager(), a->GetDocManager());
    // A FRAMESET node has a manager of its own but no view.
    EXPECT_TRUE(inner->IsFrameset());
    EXPECT_FALSE(inner->GetDevice());
    // The views sit in the window's view.
    root->DistributeFrameSizes(true, true, false, nullptr);
    QWidget* view = a->GetDevice()->GetViewWidget();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->parentWidget(), window->GetOutputDevice()->GetViewWidget()->viewport());
    FrameElement* b = root->FindFrameByNumber(4);
    // Of 400 pixels, 398 remain after the gap, 199 for each column, so the second starts at 199 +
    // 2 = 201. Of 300, 298 remain, 149 for each row.
    EXPECT_EQ(b->GetDevice()->GetViewWidget()->geometry(), QRect(201, 0, 199, 149));
    root.reset();
}

TEST_F(FrameSizesTest, AResizeMovesTheFramesWithoutChangingTheirShares)
{
    std::unique_ptr<FrameElement> root = Build("<frameset cols='100,*'><frame><frame></frameset>", 400, 300);
    ASSERT_TRUE(root);
    root->DistributeFrameSizes(true, true, false, nullptr);
    // The pixel column stays at 100 while the star grows from 298 to 600 - 2 - 100 = 498.
    root->SetGeometry(0, 0, 600, 200);
    root->DistributeFrameSizes(true, true, false, nullptr);
    EXPECT_EQ(Leaves(root.get()), "0,0 100x200 ---r | 102,0 498x200 -l--");
    // Only the height changed: the columns keep their widths and take the new height.
    root->SetGeometry(0, 0, 600, 500);
    // The first argument is false here, unlike in the calls above; the widths stay 100 and 498
    // while both heights go from 200 to 500.
    root->DistributeFrameSizes(false, true, false, nullptr);
    EXPECT_EQ(Leaves(root.get()), "0,0 100x500 ---r | 102,0 498x500 -l--");
    root.reset();
}

}  // namespace
