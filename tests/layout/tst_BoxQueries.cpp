// tests/layout/tst_BoxQueries.cpp
// The box at a point and in a rectangle, subtree copies, reversed children, frame placement under zoom and the repaint walks.
#include "doc/css/CssNames.h"
#include "layout/boxes/block/PageBox.h"
#include "layout/boxes/inline/OwnTextBox.h"
#include "layout/boxes/replaced/FrameBox.h"
#include "layout/boxes/replaced/LayoutFrame.h"
#include "layout/boxes/replaced/ImageBox.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/images/DocumentImageList.h"
#include "layout/images/Image.h"
#include "tests/layout/BoxTreeFixture.h"
#include "tests/layout/DeviceFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace {

using tirel::test::BoxTree;

// root (0, 0, 200, 200)
//   a     (10, 10, 100, 50)     block in flow
//     a1  (0, 0, 20, 20)        leaf
//   b     (50, 30, 100, 50)     leaf in flow, later, overlapping a
//   p     (150, 150, 40, 40)    leaf positioned (relative), z-index 2, overlapping nothing
//   h     (0, 120, 60, 60)      hidden block
//     h1  (0, 0, 60, 60)        visible leaf of a hidden box
//   o     (120, 0, 20, 20)      block with a leaf reaching out to (160..170, 5..15)
//     o1  (40, 5, 10, 10)
class BoxAt : public testing::Test {
protected:
    // Boxes are made in the order in which they are to stand as siblings, which the searches
    // depend on. Positions are relative to the parent, so o1 at (40, 5) in o is at (160, 5) in the
    // root.
    BoxAt()
    {
        m_boxes["root"] = m_tree.Block(nullptr, 0, 0, 200, 200);
        LayoutBox* root = m_boxes["root"];
        m_boxes["a"] = m_tree.Block(root, 10, 10, 100, 50);
        m_boxes["a1"] = m_tree.Leaf(m_boxes["a"], 0, 0, 20, 20);
        m_boxes["b"] = m_tree.Leaf(root, 50, 30, 100, 50);
        BoxStyle* positioned = m_tree.Style();
        // p gets both a position and a z-index, and the style has to be complete before the leaf
        // is made from it.
        positioned->main->position = CSS_VALUE_RELATIVE;
        m_tree.Extra(positioned)->zIndex = 2;
        m_boxes["p"] = m_tree.Leaf(root, 150, 150, 40, 40, positioned);
        BoxStyle* hidden = m_tree.Style();
        hidden->main->visibility = CSS_VALUE_HIDDEN;
        m_boxes["h"] = m_tree.Block(root, 0, 120, 60, 60, hidden);
        // h1 gets no style of its own, so only its parent is hidden. This is what tells a search
        // that skips hidden subtrees from one that looks at each box alone.
        m_boxes["h1"] = m_tree.Leaf(m_boxes["h"], 0, 0, 60, 60);
        m_boxes["o"] = m_tree.Block(root, 120, 0, 20, 20);
        m_boxes["o1"] = m_tree.Leaf(m_boxes["o"], 40, 5, 10, 10);
        // The rectangle of o ends at x 140 and o1 lies wholly outside it. The bounds are given in
        // the coordinates of o's parent, 120 + 40 = 160 to 170, and let a search go into o for a
        // point its own rectangle does not hold.
        m_boxes["o"]->AddToBounds(160, 5, 170, 15);
    }
    // Turns a result into its name so that a failed check prints something readable. "?" means a
    // box that a test added without entering it in the map, which differs from finding no box at
    // all.
    std::string NameOf(const LayoutBox* box) const
    {
        if (!box)
            return "none";
        for (const auto& [name, b] : m_boxes) {
            if (b == box)
                return name;
        }
        return "?";
    }

    // Holds the boxes for the whole test; the map below only points to them.
    BoxTree m_tree;
    std::map<std::string, LayoutBox*> m_boxes;
};

// The point is in the root's coordinates, and expected is a name as NameOf gives it.
struct AtCase {
    const char* name;
    int x;
    int y;
    const char* expected;
};

// Edges count on both sides: a1 spans 10..30, so x = 30 still hits it and 31 falls to a. At (60,
// 40) both a and b hold the point, and with z order on the earlier one is found. At (150, 18) the
// point is within the bounds of o but in neither o nor o1, so the search goes back to the root.
const AtCase kAtCases[] = {
    {"inside_first_child_deepest", 15, 15, "a1"},
    {"right_edge_of_child_counts", 30, 15, "a1"},
    {"bottom_edge_of_child_counts", 15, 30, "a1"},
    {"just_past_the_edge_is_parent", 31, 15, "a"},
    {"later_sibling_alone", 140, 70, "b"},
    {"overlap_z_index_0_gives_way_to_earlier", 60, 40, "a"},
    {"root_itself_outside_children", 5, 100, "root"},
    {"hidden_subtree_is_not_searched", 30, 150, "root"},
    {"positioned_child", 160, 160, "p"},
    {"outside_the_root", 201, 50, "none"},
    {"negative_point", -1, -1, "none"},
    {"bounds_hold_a_child_outside", 165, 10, "o1"},
    {"bounds_without_a_child_there", 150, 18, "root"},
};

class BoxAtPoint : public BoxAt, public testing::WithParamInterface<AtCase> {};

TEST_P(BoxAtPoint, FindsTheDeepestVisibleBox)
{
    const AtCase& c = GetParam();
    // The null says that no earlier hit is to be skipped, so this is the first box found. The last
    // argument turns z order on.
    LayoutBox* hit = m_boxes["root"]->GetBoxAt(c.x, c.y, nullptr, false, 0, 0, true);
    EXPECT_EQ(NameOf(hit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Points, BoxAtPoint, testing::ValuesIn(kAtCases),
                         [](const testing::TestParamInfo<AtCase>& info) { return std::string(info.param.name); });

// The same point as in the overlap case of the table, with only the last argument changed.
TEST_F(BoxAt, WithoutZOrderTheLaterSiblingWins)
{
    EXPECT_EQ(NameOf(m_boxes["root"]->GetBoxAt(60, 40, nullptr, false, 0, 0, false)), "b");
}

TEST_F(BoxAt, AfterStepsThroughTheHitsInSearchOrder)
{
    // At (15, 15) the hits are a1, then a, then the root.
    LayoutBox* root = m_boxes["root"];
    std::string hits;
    const LayoutBox* after = nullptr;
    // The loop ends at the first null. The limit of 10 is there so that a search that keeps giving
    // the same box fails the comparison instead of hanging.
    for (int guard = 0; guard < 10; ++guard) {
        // Each hit is passed back as the place to continue from, so the search resumes behind it
        // and comes to the boxes further out.
        after = root->GetBoxAt(15, 15, after, false, 0, 0, true);
        hits += NameOf(after) + " ";
        if (!after)
            break;
    }
    EXPECT_EQ(hits, "a1 a root none ");
}

// With the scroll position passed in, a fixed box is compared with the point less the scroll: 105
// - 100 = 5 lies in 0..10, while 5 - 100 = -95 does not. The box so appears to move along with the
// view.
TEST_F(BoxAt, FixedBoxesAnswerAtTheirViewPosition)
{
    LayoutBox* root = m_boxes["root"];
    BlockBox* fixed = m_tree.Block(root, 0, 0, 10, 10);
    fixed->SetFixed(true);
    // Scrolled by 100, the fixed box at view (0..10) holds document point (5, 105).
    EXPECT_EQ(root->GetBoxAt(5, 105, nullptr, true, 0, 100, true), fixed);
    EXPECT_NE(root->GetBoxAt(5, 5, nullptr, true, 0, 100, true), fixed);
}

// A search calling itself once per level would need a hundred thousand stack frames here. Both
// kinds of search are tried on the same chain.
TEST_F(BoxAt, DeepTreesAnswerWithoutRecursion)
{
    // A chain at a's (30, 0), beside a1.
    LayoutBox* parent = m_tree.Block(m_boxes["a"], 30, 0, 20, 20);
    for (int i = 0; i < 100000; ++i)
        parent = m_tree.Block(parent, 0, 0, 20, 20);
    LayoutBox* leaf = m_tree.Leaf(parent, 0, 0, 20, 20);
    // The chain lies at (40, 10) to (60, 30) in the root, past the right edge of a1 at 30. The
    // point and the rectangle both stay left of x = 50, where b begins, so only the chain can
    // answer.
    EXPECT_EQ(m_boxes["root"]->GetBoxAt(45, 15, nullptr, false, 0, 0, true), leaf);
    EXPECT_EQ(m_boxes["root"]->GetBoxInRect(40, 10, 5, 5, false, 0, 0), leaf);
}

// forward picks the end of the tree order from which the search starts. It matters only when more
// than one leaf overlaps.
struct RectCase {
    const char* name;
    int x;
    int y;
    int w;
    int h;
    bool forward;
    const char* expected;
};

// Leaves are the blocks without children: a1, b, p, h1 (hidden, still found), o1.
const RectCase kRectCases[] = {
    {"overlaps_first_leaf", 12, 12, 5, 5, true, "a1"},
    {"touching_edge_only_is_not_overlap", 30, 10, 25, 25, true, "b"},
    {"forward_takes_first", 0, 0, 200, 200, true, "a1"},
    {"backward_takes_last", 0, 0, 200, 200, false, "o1"},
    {"hidden_leaves_count", 10, 130, 5, 5, true, "h1"},
    {"nothing_there", 180, 100, 5, 5, true, "none"},
};

class BoxInRect : public BoxAt, public testing::WithParamInterface<RectCase> {};

// Unlike a point, a rectangle that only touches an edge does not match: 30..55 meets a1 at its
// right edge 30 and passes it over, then overlaps b in 50..55 by 30..35. Visibility plays no part,
// and z order is not asked for.
TEST_P(BoxInRect, FindsTheFirstLeafOverlapping)
{
    const RectCase& c = GetParam();
    EXPECT_EQ(NameOf(m_boxes["root"]->GetBoxInRect(c.x, c.y, c.w, c.h, c.forward, 0, 0)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, BoxInRect, testing::ValuesIn(kRectCases),
                         [](const testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

// The call is made on a, but the boxes checked are one level further down, in its line. Reversing
// only the direct children would leave x, y, z as they were.
TEST_F(BoxAt, ReverseChildrenReversesEveryLevel)
{
    LayoutBox* line = m_tree.Line(m_boxes["a"], 0, 0, 20, 20);
    BoxGeometry g;
    // Static so that the characters outlive the boxes, which stay in the fixture's tree after the
    // locals of this test are gone. The three runs are one character each of the same text.
    static const char kText[] = "xyz";
    LayoutBox* x = new OwnTextBox(line, kText, 0, 1, false, &g, nullptr);
    LayoutBox* y = new OwnTextBox(line, kText, 1, 1, false, &g, nullptr);
    LayoutBox* z = new OwnTextBox(line, kText, 2, 1, false, &g, nullptr);
    LayoutBox::ReverseChildren(m_boxes["a"]);
    EXPECT_EQ(line->GetFirstChildBox(), z);
    EXPECT_EQ(z->GetNextBox(), y);
    EXPECT_EQ(y->GetNextBox(), x);
}

TEST_F(BoxAt, CopyChildrenCopiesSubtreesAndStopsAtAPage)
{
    HTMLayoutInfo info;
    DocumentImageList images;
    // Copying an image box registers it through this pointer, so it is set before the first copy.
    info.imageList = &images;
    LayoutBox* source = m_boxes["root"];
    BlockBox* copy = m_tree.Block(m_boxes["p"], 0, 0, 10, 10);
    // The box was made under p, which is itself part of the source. It is taken out before
    // copying, or the walk would meet the copy within the tree it is copying and the count would
    // not be 8.
    copy->Unlink();
    // root has a (with a1), b, p, h (with h1), o (with o1): 8 boxes.
    EXPECT_EQ(copy->CopyChildrenFrom(&info, source), 8);
    ASSERT_NE(copy->GetFirstChildBox(), nullptr);
    EXPECT_EQ(copy->GetFirstChildBox()->GetX(), 10);
    EXPECT_EQ(copy->GetFirstChildBox()->GetFirstChildBox()->GetWidth(), 20);
    // The copy of a box with a bounds record has its own.
    EXPECT_TRUE(copy->GetLastChildBox()->HasBounds());
    // Once unlinked, the copy is no longer reached through the root, so the test has to release
    // and delete it itself.
    LayoutBox::ReleaseSubtreeProperties(copy);
    delete copy;

    // An image box copied is registered with the image list.
    BlockBox* withImage = m_tree.Block(m_boxes["o"], 0, 0, 10, 10);
    BoxGeometry g;
    g.width = 5;
    // Made directly, without the list, so the single placement counted below comes from the copy.
    new ImageBox(nullptr, withImage, 1, 0, false, &g, nullptr);
    BlockBox* target = m_tree.Block(m_boxes["o"], 0, 0, 10, 10);
    EXPECT_EQ(target->CopyChildrenFrom(&info, withImage), 1);
    EXPECT_EQ(images.GetPlacementCount(), 1);
    // Empties the list while the image boxes it has placements for still exist.
    images.Clear();

    // Copying stops at a page box: the two children before it (with a grandchild) are made.
    BlockBox* pages = m_tree.Block(m_boxes["o"], 0, 0, 10, 10);
    // The inner call makes the child and the outer one puts a grandchild into it, which gives two
    // of the three boxes to be copied.
    m_tree.Block(m_tree.Block(pages, 0, 0, 5, 5), 0, 0, 1, 1);
    m_tree.Block(pages, 0, 0, 5, 5);
    BoxGeometry pageGeometry;
    new PageBox(pages, &pageGeometry);
    // Stands behind the page box and must be left out; a copy that merely skipped the page would
    // return 4.
    m_tree.Block(pages, 0, 0, 5, 5);
    BlockBox* into = m_tree.Block(m_boxes["o"], 0, 0, 10, 10);
    EXPECT_EQ(into->CopyChildrenFrom(&info, pages), 3);
}

// Stands in for a real frame: it answers with a parent position chosen by the test and keeps what
// it was last told.
class RecordingFrame : public LayoutFrame {
public:
    bool GetParentFramePosition(int* x, int32_t* y) const override
    {
        *x = parentX;
        *y = parentY;
        // The position is written in either case, and the return value alone says whether it is to
        // be used.
        return nested;
    }
    void SetPosition(int x, int32_t y, int scrollX, int32_t scrollY) override
    {
        at = {x, y, scrollX, scrollY};
        ++moves;
    }
    bool nested = false;
    int parentX = 0;
    int32_t parentY = 0;
    std::array<int, 4> at {};
    // Shows that the frame is moved exactly once; at alone would not reveal a second call with the
    // same values.
    int moves = 0;
};

struct FrameCase {
    const char* name;
    int zoom;
    bool nested;
    int x;
    int y;
};

// The box is at 4 + 6 = 10 and 5 + 6 = 11. At 150 percent that is 15 and 16.5, which goes up to
// 17; at 50 percent 5.5 goes up to 6. A nested frame adds the parent's position before scaling:
// (10 + 100) * 1.5 = 165 and (11 + 200) * 1.5 = 316.5, so 317.
const FrameCase kFrameCases[] = {
    {"zoom_100_as_is", 100, false, 10, 11},
    {"zoom_150_rounds_up", 150, false, 15, 17},
    {"zoom_50", 50, false, 5, 6},
    {"nested_adds_parent_frame", 100, true, 110, 211},
    {"nested_zoom_150", 150, true, 165, 317},
};

class FramePlacement : public DeviceFixture, public testing::WithParamInterface<FrameCase> {};

TEST_P(FramePlacement, MovesTheFrameToItsBox)
{
    const FrameCase& c = GetParam();
    // The zoom belongs to the device, so it must exist before MoveFrames is called; the tree
    // itself stays unscaled.
    MakeDevice(100, 100, c.zoom);
    BoxTree tree;
    LayoutBox* root = tree.Block(nullptr, 0, 0, 200, 200);
    LayoutBox* block = tree.Block(root, 4, 5, 100, 100);
    LayoutBox* line = tree.Line(block, 6, 6, 50, 50);
    BoxGeometry g;
    auto* box = new FrameBox(nullptr, line, &g);
    RecordingFrame frame;
    frame.nested = c.nested;
    frame.parentX = 100;
    frame.parentY = 200;
    box->SetFrame(&frame);
    // The scroll position 3, 4 is handed on to the frame as it is, at every zoom.
    root->MoveFrames(m_device.get(), c.nested, 3, 4);
    EXPECT_EQ(frame.moves, 1);
    EXPECT_EQ(frame.at, (std::array<int, 4> {c.x, c.y, 3, 4}));
}

INSTANTIATE_TEST_SUITE_P(Zooms, FramePlacement, testing::ValuesIn(kFrameCases),
                         [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// Records the repaints the walks ask for.
struct CountingDevice : OutputDevice {
    CountingDevice() : OutputDevice(nullptr, 0) {}
    void Update(int x, int y, int w, int h) override { updates.push_back({x, y, w, h}); }
    // Kept in the order of the calls, which the tests rely on when they look at single entries.
    std::vector<std::array<int, 4>> updates;
};

// The two walks treat the same tree differently. For blinking, the line's rectangle is enough and
// the walk does not go on to its text; the view position is 50 - 30 = 20 because the scroll is
// passed in.
TEST(BoxRepaints, BlinkingLineRepaintsWholeWithoutItsTextBoxes)
{
    CountingDevice device;
    BoxTree tree;
    LayoutBox* root = tree.Block(nullptr, 0, 0, 200, 200);
    LayoutBox* block = tree.Block(root, 0, 50, 200, 40);
    LineBox* line = tree.Line(block, 5, 0, 100, 20);
    line->SetTextDecoration(LayoutBox::DecorationBlink);
    BoxGeometry g;
    g.width = 10;
    static const char kText[] = "ab";
    new OwnTextBox(line, kText, 0, 2, false, &g, nullptr);
    LayoutBox::UpdateBlinkingBoxes(root, &device, 0, 30);
    ASSERT_EQ(device.updates.size(), 1u);
    EXPECT_EQ(device.updates[0], (std::array<int, 4> {5, 20, 100, 20}));

    // Without this the update from the blinking walk would be counted among the three below.
    device.updates.clear();
    block->UpdateSubtree(&device, 0, 0);
    // The block, its line, and the text box, each at its own view position.
    ASSERT_EQ(device.updates.size(), 3u);
    EXPECT_EQ(device.updates[0], (std::array<int, 4> {0, 50, 200, 40}));
    EXPECT_EQ(device.updates[1], (std::array<int, 4> {5, 50, 100, 20}));
}

}  // namespace

namespace {

// The first block is not fixed and must cause no update. A child of a fixed box is repainted too,
// at its parent's position plus its own: 10 + 1 = 11 and 20 + 2 = 22.
TEST(BoxRepaints, FixedBoxesRepaintAtTheirViewPosition)
{
    CountingDevice device;
    BoxTree tree;
    LayoutBox* root = tree.Block(nullptr, 0, 0, 200, 800);
    tree.Block(root, 0, 0, 200, 100);
    BlockBox* fixed = tree.Block(root, 10, 20, 30, 40);
    fixed->SetFixed(true);
    tree.Leaf(fixed, 1, 2, 3, 4);
    LayoutBox::UpdateFixedBoxes(root, &device);
    ASSERT_EQ(device.updates.size(), 2u);
    EXPECT_EQ(device.updates[0], (std::array<int, 4> {10, 20, 30, 40}));
    EXPECT_EQ(device.updates[1], (std::array<int, 4> {11, 22, 3, 4}));
}

// Here the box itself scrolls with the document and only its background is fixed, so the scroll is
// subtracted from its place: 300 - 250 = 50. The whole box is repainted, not just the 10 by 10
// image.
TEST(BoxRepaints, FixedBackgroundRepaintsTheBoxInViewCoordinates)
{
    CountingDevice device;
    BoxTree tree;
    DocumentImageList images;
    const int index = images.AddImage(Image(new tirel::test::FakeImageRep(10, 10, 0, 0)));
    LayoutBox* root = tree.Block(nullptr, 0, 0, 200, 800);
    BoxStyle* style = tree.Style();
    BoxBackground* background = tree.Background(style);
    // The style refers to the image by its index in the list, so the image is added first and the
    // same list is passed to the walk.
    background->image = index;
    background->word = 140 | BoxBackground::kFixed;
    tree.Block(root, 0, 300, 200, 100, style);
    // The device is scrolled to 250: the box shows at view y 50.
    device.SetScrollY(250);
    LayoutBox::UpdateFixedBackgrounds(root, &device, &images);
    ASSERT_EQ(device.updates.size(), 1u);
    EXPECT_EQ(device.updates[0], (std::array<int, 4> {0, 50, 200, 100}));
}

}  // namespace
