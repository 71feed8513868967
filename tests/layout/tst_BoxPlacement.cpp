// tests/layout/tst_BoxPlacement.cpp
// Boxes built by hand: line alignment by vertical-align, repaint strips of the setters, where content goes next, z-index order, width changes in lines.
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/OwnTextBox.h"
#include "layout/boxes/tree/OutOfFlowRun.h"
#include "layout/boxes/tree/RepaintArea.h"
#include "layout/properties/LayoutProperties.h"
#include "tests/layout/PoolFixture.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Sets only the sizes and leaves the rest of the record as BoxGeometry makes it. An ascent of 0
// suits blocks and lines; only text runs pass one.
BoxGeometry Geometry(int width, int height, int ascent = 0)
{
    BoxGeometry g;
    g.width = width;
    g.height = height;
    g.ascent = ascent;
    return g;
}

// Tests build their trees through the helpers here and hold plain pointers. Just the roots are
// kept for teardown; a box made under a parent is reached through its root.
class Boxes : public PoolFixture {
protected:
    // Runs before the destructor of PoolFixture, so the boxes are gone by the time the base class
    // cleans up.
    ~Boxes() override
    {
        // The area is set through a static function and outlives a test, while the RepaintArea
        // objects are locals of the test bodies and are already destroyed here. Clearing the
        // pointer first keeps the deletes below from reporting to a dead area.
        LayoutBox::SetRepaintArea(nullptr);
        for (LayoutBox* root : m_roots) {
            // The walk over the subtree needs the tree still standing, so properties are released
            // before the root is deleted.
            LayoutBox::ReleaseSubtreeProperties(root);
            delete root;
        }
    }

    // Makes a vertical in-flow block with no parent and no properties. Its height starts at 0, so
    // a test that looks at heights has to bring its own.
    LayoutBox* Root(int width = 400)
    {
        BoxGeometry g = Geometry(width, 0);
        auto* root = new BlockBox(nullptr, nullptr, true, &g, nullptr, false, true);
        m_roots.push_back(root);
        return root;
    }

    // A block whose record holds the parent font of the lines in it.
    LayoutBox* Block(LayoutBox* parent, int fontAscent, int descentPlusOne)
    {
        // The helpers share one pattern: make a record, fill it, hand it to the constructor, then
        // release it. The values have to be set before the box is made, and the box goes on using
        // them after the release, so the release ends only the helper's own hold.
        LayoutProperties* p = LayoutProperties::New();
        p->fontAscent = static_cast<int16_t>(fontAscent);
        p->fontDescentPlusOne = static_cast<int16_t>(descentPlusOne);
        BoxGeometry g = Geometry(400, 0);
        auto* box = new BlockBox(nullptr, parent, true, &g, p, false, true);
        LayoutProperties::Release(p);
        return box;
    }

    // A run of text: its ascent, line height and half-leading.
    LayoutBox* Text(LayoutBox* line, int ascent, int lineHeight, int halfLeading)
    {
        // The box height leaves out the leading, which lies half above and half below. With line
        // height 24 and half-leading 2 the box is 24 - 2 * 2 = 20 high, while the line still has
        // to make room for 24.
        LayoutProperties* p = LayoutProperties::New();
        p->lineHeight = static_cast<int16_t>(lineHeight);
        p->halfLeading = static_cast<int16_t>(halfLeading);
        p->fontAscent = static_cast<int16_t>(ascent);
        BoxGeometry g = Geometry(30, lineHeight - 2 * halfLeading, ascent);
        auto* box = new OwnTextBox(line, "abc", 0, 3, false, &g, p);
        LayoutProperties::Release(p);
        return box;
    }

    // Replaced content of the given height (a horizontal block stands for it).
    LayoutBox* Image(LayoutBox* line, int height, int keyword, int offset = 0, bool outOfFlow = false)
    {
        // The height goes into lineHeight as well, with no half-leading, so the extent used for
        // alignment equals the box. The ascent stays 0: there is no text inside to take a baseline
        // from.
        LayoutProperties* p = LayoutProperties::New();
        p->SetVerticalAlign(keyword, offset);
        p->lineHeight = static_cast<int16_t>(height);
        BoxGeometry g = Geometry(20, height);
        auto* box = new BlockBox(nullptr, line, false, &g, p, outOfFlow, true);
        LayoutProperties::Release(p);
        return box;
    }

    // Roots to be torn down by the destructor. A root deleted by a test itself must not stay in
    // here, or it would be deleted twice.
    std::vector<LayoutBox*> m_roots;
};

// The first three values after the name are input and the last four are expected results.
// lineHeight is the height of the whole line after alignment, not the line height of the text run,
// which is 24 in each case.
struct AlignCase {
    const char* name;
    int keyword;
    int offset;
    int imageHeight;
    int lineHeight;
    int baseline;
    int imageY;
    int textY;
};

// Joins the tree helpers and teardown of Boxes with a table of cases; each case gets a fresh
// fixture and so a fresh tree.
class LineAlignment : public Boxes, public testing::WithParamInterface<AlignCase> {};

// A text run (ascent 16, line height 24, half-leading 2) beside an image aligned by the
// keyword; the parent font has ascent 16 and descent plus one 5.
TEST_P(LineAlignment, PlacesTheImageByItsKeyword)
{
    // Measured from the baseline, downwards positive, the text takes -16 - 2 = -18 to -18 + 24 =
    // 6. The line spans the text and the image together, and its baseline is the distance from its
    // top to 0. The text box then stands at the baseline less its ascent, so textY is baseline -
    // 16 throughout.
    const AlignCase& c = GetParam();
    LayoutBox* block = Block(Root(), 16, 5);
    BoxGeometry lg = Geometry(400, 19);
    auto* line = new LineBox(block, &lg);
    LayoutBox* text = Text(line, 16, 24, 2);
    LayoutBox* image = Image(line, c.imageHeight, c.keyword, c.offset);
    // The alignment has to run before the getters below, because it is what replaces the starting
    // height of 19 and moves the children. Its return value and GetBaseline must agree.
    EXPECT_EQ(line->AlignLine(false), c.baseline);
    EXPECT_EQ(line->GetHeight(), c.lineHeight);
    EXPECT_EQ(line->GetBaseline(), c.baseline);
    EXPECT_EQ(image->GetY(), c.imageY);
    EXPECT_EQ(text->GetY(), c.textY);
}

// Three rows traced: bottom on the baseline puts the image at -30..0, so the line is -30..6,
// height 36 and baseline 30. Middle centres it 16 / 3 = 5 above the baseline, at -20..10, which
// covers the text: height 30, baseline 20. For text_top the image starts at -16 and ends at 14, so
// the line is -18..14, height 32, and the image sits at 18 - 16 = 2. In the top and bottom rows
// the baseline stays at the text's 18, even when the image is taller than the text.
INSTANTIATE_TEST_SUITE_P(Keywords, LineAlignment,
                         testing::Values(AlignCase {"baseline_bottom_on_the_baseline", 80, 0, 30, 36, 30, 0, 14},
                                         AlignCase {"length_raises_by_the_offset", 0, 5, 30, 41, 35, 0, 19},
                                         AlignCase {"middle_a_third_of_the_ascent_up", 84, 0, 30, 30, 20, 0, 4},
                                         AlignCase {"sub_half_below", 81, 0, 30, 33, 18, 3, 2},
                                         AlignCase {"super", 82, 0, 30, 32, 26, 0, 10},
                                         AlignCase {"text_top", 83, 0, 30, 32, 18, 2, 2},
                                         AlignCase {"text_bottom", 85, 0, 30, 31, 25, 0, 9},
                                         AlignCase {"top_of_the_line", 68, 0, 10, 24, 18, 0, 2},
                                         AlignCase {"bottom_of_the_line", 69, 0, 10, 24, 18, 14, 2},
                                         AlignCase {"top_taller_than_the_text", 68, 0, 30, 30, 18, 0, 2}),
                         [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

// The top of the line comes from one run and the bottom from the other: 27 + 6 = 33, more than
// either line height. The boxes stand at the baseline less their ascents, 27 - 16 = 11 and 27 - 24
// = 3.
TEST_F(Boxes, TextRunsOfTwoSizesShareTheBaselineWithTheirLeading)
{
    LayoutBox* block = Block(Root(), 16, 5);
    BoxGeometry lg = Geometry(400, 19);
    auto* line = new LineBox(block, &lg);
    LayoutBox* small = Text(line, 16, 24, 2);
    LayoutBox* large = Text(line, 24, 30, 3);
    // Extents around the baseline: small -18..6, large -27..3.
    EXPECT_EQ(line->AlignLine(false), 27);
    EXPECT_EQ(line->GetHeight(), 33);
    EXPECT_EQ(small->GetY(), 11);
    EXPECT_EQ(large->GetY(), 3);
    // Aligning again gives the same places.
    line->AlignLine(false);
    EXPECT_EQ(small->GetY(), 11);
    EXPECT_EQ(line->GetHeight(), 33);
}

// The image is out of flow and 30 high, more than the line's 19, so any attempt to fit the line
// around it would show in the height. Instead the result is 0 and nothing moves.
TEST_F(Boxes, ALineHoldingAFloatIsNotAligned)
{
    LayoutBox* block = Block(Root(), 16, 5);
    BoxGeometry lg = Geometry(400, 19);
    auto* line = new LineBox(block, &lg);
    LayoutBox* image = Image(line, 30, 80, 0, true);
    EXPECT_EQ(line->AlignLine(false), 0);
    EXPECT_EQ(line->GetHeight(), 19);
    EXPECT_EQ(image->GetY(), 0);
}

// from and to are x positions of a box 20 wide; left and right bound the expected strip, with
// right being one past the last column.
struct StripCase {
    const char* name;
    int from;
    int to;
    int left;
    int right;
};

class MoveStrips : public Boxes, public testing::WithParamInterface<StripCase> {};

// A move must repaint both the place left and the place taken, so the strip is the union of the
// two. From 10 to 30 that is 10..30 and 30..50, hence 10..50; from 5 to 0 it is 5..25 and 0..20,
// hence 0..25.
TEST_P(MoveStrips, ReportTheStripThatChanged)
{
    const StripCase& c = GetParam();
    LayoutBox* root = Root();
    // The parent has to count as painted, or the move below would report nothing.
    root->SetFlag(LayoutBox::FlagPainted, true);
    BoxGeometry g = Geometry(20, 10);
    auto* box = new BlockBox(nullptr, root, true, &g, nullptr, false, true);
    // The starting position is set before there is an area, so this move leaves no trace in the
    // strip being checked.
    box->SetX(c.from);
    RepaintArea area(0, 0, 400, 400);
    LayoutBox::SetRepaintArea(&area);
    // Marked as painted just before the move that counts, so that the check at the end can see the
    // setter take the flag away.
    box->SetFlag(LayoutBox::FlagPainted, true);
    box->SetX(c.to);
    int left = 0, right = 0;
    int32_t top = 0, bottom = 0;
    ASSERT_TRUE(area.GetRect(&left, &top, &right, &bottom));
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 10);
    // The area grew, so the box is to be painted again.
    EXPECT_FALSE(box->HasFlag(LayoutBox::FlagPainted));
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveStrips,
                         testing::Values(StripCase {"right_from_10_to_30", 10, 30, 10, 50},
                                         StripCase {"back_from_30_to_10_covers_the_old_place", 30, 10, 10, 50},
                                         StripCase {"left_by_5", 5, 0, 0, 25}),
                         [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

// The two conditions are tried one after the other on the same box. The painted flag must survive
// both moves, since it is dropped only when a strip was really added.
TEST_F(Boxes, NothingIsReportedWithoutAnAreaOrWithAnUnpaintedParent)
{
    LayoutBox* root = Root();
    BoxGeometry g = Geometry(20, 10);
    auto* box = new BlockBox(nullptr, root, true, &g, nullptr, false, true);
    // Set on the box but not on the root, which is what makes the second move below silent.
    box->SetFlag(LayoutBox::FlagPainted, true);
    box->SetX(30);  // no area
    RepaintArea area(0, 0, 400, 400);
    LayoutBox::SetRepaintArea(&area);
    box->SetX(60);  // the parent was never painted
    int left = 0, right = 0;
    int32_t top = 0, bottom = 0;
    EXPECT_FALSE(area.GetRect(&left, &top, &right, &bottom));
    EXPECT_TRUE(box->HasFlag(LayoutBox::FlagPainted));
}

// The same margins and paddings are given to a vertical block and a horizontal row. The insets are
// 7 + 4 = 11 on the left, 3 + 6 = 9 on the right and 5 at the top, so the free width of 200 is 200
// - 11 - 9 = 180. Only the axis along which content is placed includes its inset: the block
// answers 0 for x and the row 0 for y.
TEST_F(Boxes, WhereContentGoesNext)
{
    LayoutProperties* p = LayoutProperties::New();
    p->marginTop = 5;
    p->marginLeft = 7;
    p->marginRight = 3;
    p->paddingLeft = 4;
    p->paddingRight = 6;
    BoxGeometry g = Geometry(200, 0);
    // (Roots are made first: a box's allocation must not be interleaved with another's.)
    LayoutBox* first = Root();
    LayoutBox* second = Root();
    auto* block = new BlockBox(nullptr, first, true, &g, p, false, true);
    auto* row = new BlockBox(nullptr, second, false, &g, p, false, true);
    LayoutProperties::Release(p);

    // got is filled while the list is being built, so a list holds the state of the boxes at that
    // moment and not at the time of the check.
    struct Case {
        const char* what;
        int got;
        int expected;
    };
    // Empty: the start inside the insets; the free width is the width less both insets.
    std::vector<Case> empty = {{"block next y", block->GetNextY(), 5},     {"block next x", block->GetNextX(), 0},
                               {"row next x", row->GetNextX(), 11},        {"row next y", row->GetNextY(), 0},
                               {"block free", block->GetFreeWidth(), 180}, {"row free", row->GetFreeWidth(), 180},
                               {"block bottom", block->GetBottomY(), 0}};
    for (const Case& c : empty)
        EXPECT_EQ(c.got, c.expected) << c.what;

    BoxGeometry cg = Geometry(50, 12);
    auto* child = new BlockBox(nullptr, block, true, &cg, nullptr, false, true);
    auto* cell = new BlockBox(nullptr, row, true, &cg, nullptr, false, true);
    (void)child;
    (void)cell;
    // Has to be built after the children are added. The block moves on by the child's height, 5 +
    // 12 = 17; the row moves on by its width, 11 + 50 = 61, which leaves 200 - 61 - 9 = 130 free.
    // The bottom of the block does not yet count the child.
    std::vector<Case> filled = {{"block next y", block->GetNextY(), 5 + 12},
                                {"row next x", row->GetNextX(), 11 + 50},
                                {"row free", row->GetFreeWidth(), 200 - 61 - 9},
                                {"block bottom while open", block->GetBottomY(), 5}};
    for (const Case& c : filled)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

// The nearest in-flow child before a run of floats, asked once (so the run is remembered),
// then after the siblings change: always what a walk over every sibling finds.
struct FlowRunCase {
    const char* name;
    // Changes the children of `parent` (in flow, five floats after it: boxes[0..5]); `other`
    // is a second root.
    std::function<void(LayoutBox* parent, std::vector<LayoutBox*>& boxes, LayoutBox* other)> change;
};

// The search may answer from a remembered run, so each case changes the tree behind its back and
// compares it with a plain walk.
class OutOfFlowRuns : public Boxes, public testing::WithParamInterface<FlowRunCase> {};

// The query is made twice before the change, first to walk and then to answer with the run
// remembered, and twice after it. ASSERT is used before the change because the later comparison
// means nothing if the starting point is already wrong.
TEST_P(OutOfFlowRuns, GiveWhatTheWholeWalkGives)
{
    LayoutBox* parent = Root();
    LayoutBox* other = Root();
    BoxGeometry g = Geometry(10, 10);
    std::vector<LayoutBox*> boxes;
    // Only the box at index 0 is in flow; the five after it are out of flow and form the run.
    for (int i = 0; i < 6; ++i)
        boxes.push_back(new BlockBox(nullptr, parent, true, &g, nullptr, i > 0, true));
    // The reference answer, read from the tree alone. It is null when no in-flow child is left. It
    // must not look into boxes, because a case may have deleted an entry.
    auto wholeWalk = [&] {
        LayoutBox* c = parent->GetLastChildBox();
        while (c && c->IsOutOfFlow())
            c = c->GetPrevBox();
        return c;
    };
    ASSERT_EQ(InFlowChildAtOrBefore(parent, parent->GetLastChildBox(), false), boxes[0]);
    ASSERT_EQ(InFlowChildAtOrBefore(parent, parent->GetLastChildBox(), false), boxes[0]);
    // From here on the pointers in boxes may be dangling or belong to the other root.
    GetParam().change(parent, boxes, other);
    EXPECT_EQ(InFlowChildAtOrBefore(parent, parent->GetLastChildBox(), false), wholeWalk());
    // And again, from what that walk remembered.
    EXPECT_EQ(InFlowChildAtOrBefore(parent, parent->GetLastChildBox(), false), wholeWalk());
}

// The expected box differs by case: the appended float leaves the answer at boxes[0], the inserted
// or prepended box becomes the answer itself, and deleting or moving away boxes[0] leaves only
// floats, so the answer is null.
const FlowRunCase kFlowRunCases[] = {
    {"nothing_changed", [](LayoutBox*, std::vector<LayoutBox*>&, LayoutBox*) {}},
    {"float_appended",
     [](LayoutBox* parent, std::vector<LayoutBox*>&, LayoutBox*) {
         BoxGeometry g = Geometry(10, 10);
         new BlockBox(nullptr, parent, true, &g, nullptr, true, true);
     }},
    {"in_flow_box_put_into_the_run",
     [](LayoutBox* parent, std::vector<LayoutBox*>& boxes, LayoutBox*) {
         BoxGeometry g = Geometry(10, 10);
         auto* box = new BlockBox(nullptr, parent, true, &g, nullptr, false, true);
         // The constructor has put the box last; moving it behind boxes[2] splits the run, so the
         // search from the end now stops after three floats.
         box->InsertAfter(boxes[2]);
     }},
    {"in_flow_box_before_the_run_deleted",
     [](LayoutBox*, std::vector<LayoutBox*>& boxes, LayoutBox*) {
         // Same order as in the fixture's teardown. After the delete a remembered pointer to this
         // box would be dangling, so the search has to forget it.
         LayoutBox::ReleaseSubtreeProperties(boxes[0]);
         delete boxes[0];
     }},
    {"in_flow_box_before_the_run_moved_away",
     [](LayoutBox*, std::vector<LayoutBox*>& boxes, LayoutBox* other) { boxes[0]->AppendTo(&other->Children()); }},
    {"floats_taken_off_the_end_and_the_last_put_back",
     [](LayoutBox* parent, std::vector<LayoutBox*>& boxes, LayoutBox* other) {
         // Goes down to index 0, so the parent is emptied completely. Putting boxes[5] back gives
         // it the same last child as before but with nothing in front of it, and a run remembered
         // by its last box alone would be out of date.
         for (int i = 5; i >= 0; --i)
             boxes[i]->AppendTo(&other->Children());
         boxes[5]->AppendTo(&parent->Children());
     }},
    {"in_flow_box_put_first",
     [](LayoutBox* parent, std::vector<LayoutBox*>& boxes, LayoutBox*) {
         LayoutBox::ReleaseSubtreeProperties(boxes[0]);
         delete boxes[0];
         BoxGeometry g = Geometry(10, 10);
         auto* box = new BlockBox(nullptr, parent, true, &g, nullptr, false, true);
         // Moves the new box from the end to the front, so the whole run of five floats lies
         // between it and the last child.
         box->PrependTo(&parent->Children());
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, OutOfFlowRuns, testing::ValuesIn(kFlowRunCases), tirel::test::NameField());

// Equal values must keep the order in which the boxes were made: the two boxes with 1 stay as
// made[1], made[3] and the two with 2 as made[0], made[6].
TEST_F(Boxes, ZOrderMovesBoxesBackPastHigherOnesAndKeepsEqualOnesInOrder)
{
    LayoutBox* root = Root();
    // -32768 is not sorted as the lowest number. Its box lands after -1 and before the later box
    // with 0, just where another 0 would go.
    const int zs[] = {2, 1, -32768, 1, -1, 0, 2};
    std::vector<LayoutBox*> made;
    for (int z : zs) {
        LayoutProperties* p = LayoutProperties::New();
        p->zIndex = static_cast<int16_t>(z);
        BoxGeometry g = Geometry(10, 1);
        made.push_back(new BlockBox(nullptr, root, true, &g, p, true, true));
        LayoutProperties::Release(p);
    }
    root->SortChildrenIntoZOrder();
    std::vector<LayoutBox*> order;
    for (LayoutBox* b = root->GetFirstChildBox(); b; b = b->GetNextBox())
        order.push_back(b);
    const std::vector<LayoutBox*> expected = {made[4], made[2], made[5], made[1], made[3], made[0], made[6]};
    EXPECT_EQ(order, expected);
}

TEST_F(Boxes, TenThousandZIndexedSiblingsSort)
{
    LayoutBox* root = Root();
    for (int i = 0; i < 10000; ++i) {
        LayoutProperties* p = LayoutProperties::New();
        // The values run from -50 to 50 and start -50, -9, 32, -28, so neighbours are far out of
        // order and each value occurs many times. The largest product is about 79 million and fits
        // an int.
        p->zIndex = static_cast<int16_t>((i * 7919) % 101 - 50);
        BoxGeometry g = Geometry(10, 1);
        new BlockBox(nullptr, root, true, &g, p, true, true);
        LayoutProperties::Release(p);
    }
    root->SortChildrenIntoZOrder();
    // Lower than any value given above, so the first box always passes.
    int previous = -32768;
    int count = 0;
    for (LayoutBox* b = root->GetFirstChildBox(); b; b = b->GetNextBox(), ++count) {
        ASSERT_GE(b->GetLayoutProperties()->zIndex, previous);
        previous = b->GetLayoutProperties()->zIndex;
    }
    // The order check alone would also pass if boxes had been lost from the list while it was
    // relinked.
    EXPECT_EQ(count, 10000);
}

// The children are 20 wide and start at 0, 20 and 40; the middle one grows to 25. Left to right,
// the one after it moves to 45. Right to left, its right edge stays at 15 + 25 = 40, so it and the
// box before it move 5 to the left, the first one to -5.
TEST_F(Boxes, AChildGrowingInARightToLeftLineMovesItAndTheBoxesBeforeIt)
{
    LayoutBox* block = Block(Root(), 16, 5);
    struct Case {
        const char* name;
        bool rightToLeft;
        std::vector<int> xs;  // of the three children after the middle one grows by 5
    };
    const Case cases[] = {{"left_to_right", false, {0, 20, 45}}, {"right_to_left", true, {-5, 15, 40}}};
    for (const Case& c : cases) {
        BoxGeometry lg = Geometry(400, 19);
        auto* line = new LineBox(block, &lg);
        line->SetFlag(LayoutBox::FlagRightToLeft, c.rightToLeft);
        std::vector<LayoutBox*> kids;
        for (int i = 0; i < 3; ++i) {
            kids.push_back(Image(line, 5, 80));
            kids.back()->SetFlag(LayoutBox::FlagClosed, true);
        }
        // The call sets the new width on the child itself, so the test does not call SetWidth
        // first.
        line->ChildWidthChanged(kids[1], 25);
        EXPECT_EQ(kids[1]->GetWidth(), 25) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(kids[i]->GetX(), c.xs[i]) << c.name << " child " << i;
        // Both cases put their line into the same block, so this one is closed before the next is
        // made.
        line->SetFlag(LayoutBox::FlagClosed, true);
    }
}

// Position in the line decides: only the first child is at the start. No box here is given a
// hidden style, so the search up through the parents finds nothing.
TEST_F(Boxes, LineStartsAndHiddenAncestors)
{
    LayoutBox* block = Block(Root(), 16, 5);
    BoxGeometry lg = Geometry(400, 19);
    auto* line = new LineBox(block, &lg);
    LayoutBox* first = Image(line, 5, 80);
    LayoutBox* second = Image(line, 5, 80);
    EXPECT_TRUE(first->IsAtLineStart());
    EXPECT_FALSE(second->IsAtLineStart());
    // Boxes in a block stand at a line start of their own.
    EXPECT_TRUE(block->IsAtLineStart());
    EXPECT_FALSE(second->HasHiddenAncestor());
}

// The record is worked out afresh by each call. The child first reaches 10 + 80 = 90 and widens
// it; once the child fits inside, the right edge must come back to the box's own 50.
TEST_F(Boxes, FittingToChildrenCoversTheOnesThatStickOut)
{
    LayoutBox* root = Root(100);
    BoxGeometry g = Geometry(50, 20);
    auto* box = new BlockBox(nullptr, root, true, &g, nullptr, false, true);
    BoxGeometry cg = Geometry(80, 5);
    auto* child = new BlockBox(nullptr, box, true, &cg, nullptr, false, true);
    child->SetX(10);
    box->FitToChildren();
    int x0 = 0, x1 = 0;
    int32_t y0 = 0, y1 = 0;
    ASSERT_TRUE(box->GetRect(&x0, &y0, &x1, &y1));
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(x1, 90);
    EXPECT_EQ(y1, 20);  // the box's own rectangle is in the record too
    child->SetX(0);
    child->SetWidth(10);
    box->FitToChildren();
    ASSERT_TRUE(box->GetRect(&x0, &y0, &x1, &y1));
    EXPECT_EQ(x1, 50);
}

}  // namespace
