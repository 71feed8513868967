// tests/layout/tst_DocumentImageList.cpp
// The document's image list: numbering, lookups, placements shown and hidden, and the shown counts they give their images.
#include "layout/boxes/replaced/ImageBox.h"
#include "layout/images/DocumentImageList.h"
#include "doc/style/BoxStyle.h"
#include "layout/devices/OutputDevice.h"
#include "layout/images/Image.h"
#include "tests/layout/BoxTreeFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

namespace {

using tirel::test::BoxTree;
using tirel::test::FakeImageRep;

TEST(ImageHandle, SharesAndReleasesItsImage)
{
    // The image starts without references of its own: two handles give a count of 2, and a third
    // brings it to 3. The raw pointer is borrowed, so it may be read only while one of the handles
    // in the inner block lives.
    auto* rep = new FakeImageRep(4, 4, qRgb(0, 0, 0), qRgb(1, 1, 1));
    {
        Image a(rep);
        Image b = a;
        EXPECT_EQ(rep->GetReferences(), 2);
        Image c;
        EXPECT_TRUE(c.IsEmpty());
        c.Assign(a);
        c.Assign(c);  // referencing first keeps a self-assignment alive
        EXPECT_EQ(rep->GetReferences(), 3);
        EXPECT_FALSE(c.IsEmpty());
    }
    // The last handle deleted the image (ASan would report otherwise); the empty image stays.
    Image empty;
    // A default handle points at the shared empty image rather than at null, so Rep() can be
    // followed without a check. That image has no size.
    EXPECT_EQ(empty.Rep(), Image::EmptyRep());
    EXPECT_FALSE(empty.Rep()->HasSize());
}

// An index to look up in a list of two entries, and whether an entry stands there. Numbers start
// at 1, which leaves 0 free to mean no image.
struct IndexCase {
    const char* name;
    int index;
    bool found;
};

const IndexCase kIndexCases[] = {
    {"zero_is_none", 0, false}, {"first", 1, true}, {"last", 2, true}, {"beyond", 3, false}, {"negative", -1, false},
};

class ImageListIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(ImageListIndex, AnswersOnlyForNumberedEntries)
{
    const IndexCase& c = GetParam();
    DocumentImageList list;
    EXPECT_EQ(list.AddImage(Image(new FakeImageRep(4, 4, 0, 0))), 1);
    // An empty image takes a number like any other, so index 2 is a real entry that holds nothing
    // to show.
    EXPECT_EQ(list.AddImage(Image()), 2);
    EXPECT_EQ(list.ImageAt(c.index) != nullptr, c.found);
    // Index 1 alone gives back a filled handle. Index 2 holds the empty image, and for 0, 3 and -1
    // the list answers with an empty handle instead of failing.
    EXPECT_EQ(list.ImageCopyAt(c.index).IsEmpty(), c.index != 1);
    // Ready follows the existence of the entry, not its content: the empty image at 2 is ready,
    // while a number outside the list is not.
    EXPECT_EQ(list.IsImageReady(c.index), c.found);
}

// gtest takes only letters, digits and underscores in test names, so the case names are written
// that way and passed on unchanged.
INSTANTIATE_TEST_SUITE_P(Indexes, ImageListIndex, testing::ValuesIn(kIndexCases),
                         [](const testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

// The four calls answer 1, 2, 1 and 3. The second adding of the same image finds entry 1 again,
// but an empty image gets a new number at every adding, so two empty entries stay apart and can be
// filled separately.
TEST(DocumentImageList, AddImageFindsTheSameImageButNeverTheEmptyOne)
{
    DocumentImageList list;
    Image image(new FakeImageRep(4, 4, 0, 0));
    EXPECT_EQ(list.AddImage(image), 1);
    EXPECT_EQ(list.AddImage(Image()), 2);
    EXPECT_EQ(list.AddImage(image), 1);
    EXPECT_EQ(list.AddImage(Image()), 3);
    DocumentImageList other;
    list.CopyImagesTo(&other);
    EXPECT_EQ(other.GetImageCount(), 3);
    // Clearing the images gives up the numbers too, so index 1 answers null afterwards.
    list.ClearImages();
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_EQ(list.ImageAt(1), nullptr);
}

// One image box of 20 x 10 at (100, 0) in a line of a 400 x 400 root, registered with the list but
// not yet shown. The tests move it between shown and hidden and read the effect from the shown
// count of its image.
class ImagePlacements : public testing::Test {
protected:
    ImagePlacements()
    {
        m_rep = new FakeImageRep(4, 4, 0, 0);
        m_index = m_list.AddImage(Image(m_rep));
        LayoutBox* root = m_tree.Block(nullptr, 0, 0, 400, 400);
        BoxGeometry g;
        g.width = 20;
        g.height = 10;
        // The line first: a box made inside a box constructor's arguments would take the other's
        // allocation mark.
        LayoutBox* line = m_tree.Line(root, 0, 0, 400, 10);
        m_box = new ImageBox(nullptr, line, m_index, 0, false, &g, nullptr);
        // The geometry carries only the size, so the position is set separately, before the box is
        // registered and any test looks at it.
        m_box->SetX(100);
        m_list.AddPlacement(m_box, nullptr, true);
    }
    ~ImagePlacements() override { m_list.Clear(); }

    // The tree is declared before the list. Members go in reverse order, so the list, whose
    // placements point at boxes, is destroyed first.
    BoxTree m_tree;
    DocumentImageList m_list;
    // Borrowed: the handle inside the list holds the reference, so this must not be read once the
    // list has given the image up.
    FakeImageRep* m_rep;
    int m_index;
    LayoutBox* m_box;
};

// Hiding must take back only what was counted before. The placement was never shown, so HideAll
// leaves the count at 0 instead of taking it to -1.
TEST_F(ImagePlacements, RegisteredButNeverPaintedIsNeverShown)
{
    EXPECT_FALSE(m_list.PlacementOf(m_box)->shown);
    EXPECT_EQ(m_list.PlacementOf(m_box)->kind, 0);
    m_list.HideAll();
    EXPECT_EQ(m_rep->GetShownCount(), 0);
    EXPECT_EQ(m_list.FindImageBox(nullptr), m_box);
}

// A rectangle to keep and whether the box survives it. The box covers x 100 to 120 and y 0 to 10.
// A rectangle starting at x 120 still touches it, one starting at 121 does not; likewise y 10
// touches and y 11 misses.
struct HideCase {
    const char* name;
    int x;
    int y;
    int w;
    int h;
    bool stays;
};

// The box was shown at (100, 0) with 20 x 10; touching edges count as inside.
const HideCase kHideCases[] = {
    {"over_it", 90, 0, 50, 50, true},
    {"touching_left_edge", 0, 0, 100, 5, true},
    {"touching_right_edge", 120, 0, 10, 5, true},
    {"one_pixel_right", 121, 0, 10, 5, false},
    {"below", 100, 11, 10, 10, false},
    {"touching_bottom", 100, 10, 10, 10, true},
};

// The parameter comes through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class HideOutside : public ImagePlacements, public testing::WithParamInterface<HideCase> {};

TEST_P(HideOutside, HidesWhatDoesNotTouchTheRectangle)
{
    const HideCase& c = GetParam();
    m_list.SetBoxShown(m_box, 100, 0);
    // The repeated call is deliberate: a placement counts once when it turns from hidden to shown,
    // so showing it again at the same place must leave the count at 1.
    m_list.SetBoxShown(m_box, 100, 0);
    EXPECT_EQ(m_rep->GetShownCount(), 1);
    m_list.HideOutside(c.x, c.y, c.w, c.h);
    EXPECT_EQ(m_list.PlacementOf(m_box)->shown, c.stays);
    // The image's count has to follow the placement's flag, so a hidden box gives its use back and
    // a kept one still holds exactly one.
    EXPECT_EQ(m_rep->GetShownCount(), c.stays ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, HideOutside, testing::ValuesIn(kHideCases),
                         [](const testing::TestParamInfo<HideCase>& info) { return std::string(info.param.name); });

TEST_F(ImagePlacements, UpdateShownCountsBoxesInsideTheView)
{
    // This view starts at y 100 while the box ends at y 10, so nothing is counted. The next view
    // starts at 0 and takes the box in, and the placement then remembers the document position at
    // which it was shown.
    m_list.UpdateShown(0, 100, 400, 300);
    EXPECT_EQ(m_rep->GetShownCount(), 0);
    m_list.UpdateShown(0, 0, 400, 300);
    EXPECT_EQ(m_rep->GetShownCount(), 1);
    EXPECT_EQ(m_list.PlacementOf(m_box)->shownX, 100);
}

// Clear drops the placements but must first hand back the uses of those still shown; otherwise the
// image would go on counting a box that nobody can hide any more.
TEST_F(ImagePlacements, ClearingGivesTheShownUsesBack)
{
    m_list.SetBoxShown(m_box, 100, 0);
    m_list.Clear();
    EXPECT_EQ(m_rep->GetShownCount(), 0);
    EXPECT_EQ(m_list.GetPlacementCount(), 0);
}

TEST_F(ImagePlacements, ReplacedImageTakesOverTheShownUses)
{
    m_list.SetBoxShown(m_box, 100, 0);
    auto* next = new FakeImageRep(4, 4, 0, 0, false);
    // A handle of the test's own keeps the new image alive whatever the list does with its entry,
    // so the count can still be read after Clear.
    Image keep(next);
    // The box is shown once, so the incoming image must start with a count of 1 under the same
    // number. It was made undecoded, which is why the entry is no longer ready.
    m_list.ReplaceImage(m_index, keep, false);
    EXPECT_EQ(next->GetShownCount(), 1);
    EXPECT_FALSE(m_list.IsImageReady(m_index));
    m_list.Clear();
    EXPECT_EQ(next->GetShownCount(), 0);
}

TEST_F(ImagePlacements, BackgroundImageShownOnceAndOnlyWhenNotEmpty)
{
    // Without a background image there is nothing to count a use on, so the request is dropped and
    // the flag stays false. Once an image is set, asking twice counts one use, and HideAll gives
    // back the background's use as well as those of the boxes.
    m_list.SetBackgroundShown(true);
    EXPECT_FALSE(m_list.IsBackgroundShown());
    auto* rep = new FakeImageRep(4, 4, 0, 0);
    m_list.SetBackgroundImage(Image(rep));
    m_list.SetBackgroundShown(true);
    m_list.SetBackgroundShown(true);
    EXPECT_EQ(rep->GetShownCount(), 1);
    m_list.HideAll();
    EXPECT_EQ(rep->GetShownCount(), 0);
}

// Records the repaints asked of the device instead of painting.
struct RepaintDevice : OutputDevice {
    RepaintDevice() : OutputDevice(nullptr, 0) {}
    void Update(int x, int y, int w, int h) override { updates.push_back({x, y, w, h}); }
    // Kept in call order and compared whole, so a missing, doubled or additional request fails a
    // test.
    std::vector<std::array<int, 4>> updates;
};

using Rect = std::array<int, 4>;

// One repaint request and its expected outcome. The box is cut to the view and then shifted by the
// view's origin: with a view starting at y 4, rows 4 to 10 are left, which gives y 0 and a height
// of 6.
struct ProgressiveCase {
    const char* name;
    bool decoded;
    int border;
    Rect view;      // the visible rectangle in document coordinates
    // Rows below this count are not asked for again: with 6 of 10 drawn, the request starts at y 6
    // and is 4 high.
    int32_t state;  // the placement's rows drawn before
    // With 0 the box at y 0 is skipped, with INT32_MAX no box here is. The limit does not apply
    // when repaintAll is set.
    int32_t limitY;
    bool repaintAll;
    // Negative for a progressive repaint. With a frame number the whole inside of the box is asked
    // for, whatever rows were drawn before, and the state stays as it was.
    int frame;
    std::vector<Rect> updates;  // relative to the view's origin
    // A decoded image that was asked for ends at its full height, 10 or 6 with a border of 2. An
    // undecoded one keeps its old value, since more rows are to come.
    int32_t stateAfter;
};

// The image box stands at (100, 0) with 20 x 10 (a border insets its image on every side).
const ProgressiveCase kProgressiveCases[] = {
    {"decoded_box_in_the_view_repaints_whole",
     true,
     0,
     {0, 0, 400, 300},
     0,
     INT32_MAX,
     false,
     -1,
     {{100, 0, 20, 10}},
     10},
    {"view_scrolled_into_the_box", true, 0, {0, 4, 400, 300}, 0, INT32_MAX, false, -1, {{100, 0, 20, 6}}, 10},
    {"view_ending_inside_the_box", true, 0, {0, 0, 110, 300}, 0, INT32_MAX, false, -1, {{100, 0, 10, 10}}, 10},
    {"box_outside_the_view_asks_nothing", true, 0, {0, 20, 400, 300}, 0, INT32_MAX, false, -1, {}, 0},
    {"still_decoding_keeps_its_rows_to_come",
     false,
     0,
     {0, 0, 400, 300},
     0,
     INT32_MAX,
     false,
     -1,
     {{100, 0, 20, 10}},
     0},
    {"rows_already_drawn_are_not_asked_again",
     false,
     0,
     {0, 0, 400, 300},
     6,
     INT32_MAX,
     false,
     -1,
     {{100, 6, 20, 4}},
     6},
    {"all_rows_drawn_asks_nothing", true, 0, {0, 0, 400, 300}, 10, INT32_MAX, false, -1, {}, 10},
    {"repaint_all_starts_the_rows_again", true, 0, {0, 0, 400, 300}, 10, INT32_MAX, true, -1, {{100, 0, 20, 10}}, 10},
    {"at_the_limit_is_skipped", true, 0, {0, 0, 400, 300}, 0, 0, false, -1, {}, 0},
    {"limit_ignored_when_repainting_all", true, 0, {0, 0, 400, 300}, 0, 0, true, -1, {{100, 0, 20, 10}}, 10},
    {"border_insets_the_image", true, 2, {0, 0, 400, 300}, 0, INT32_MAX, false, -1, {{102, 2, 16, 6}}, 6},
    {"animation_frame_repaints_the_inside", true, 2, {0, 0, 400, 300}, 3, INT32_MAX, false, 1, {{102, 2, 16, 6}}, 3},
    {"animation_frame_outside_the_view", true, 0, {0, 50, 400, 300}, 0, INT32_MAX, false, 1, {}, 0},
};

// A line of a 400 x 400 root, for image boxes.
LayoutBox* ImageLine(BoxTree& tree)
{
    return tree.Line(tree.Block(nullptr, 0, 0, 400, 400), 0, 0, 400, 10);
}

// An image box of 20 x 10 showing the image at the index, at (x, 0) in the line, registered
// with the list.
ImageBox* PlaceImageBox(LayoutBox* line, DocumentImageList& list, int index, int border, int x)
{
    BoxGeometry g;
    g.width = 20;
    g.height = 10;
    auto* box = new ImageBox(nullptr, line, index, border, false, &g, nullptr);
    box->SetX(x);
    list.AddPlacement(box, nullptr, true);
    return box;
}

class ProgressiveRepaint : public testing::TestWithParam<ProgressiveCase> {};

TEST_P(ProgressiveRepaint, AsksTheDeviceForTheImagesNewPartOnly)
{
    const ProgressiveCase& c = GetParam();
    RepaintDevice device;
    DocumentImageList list(&device);
    auto* rep = new FakeImageRep(4, 4, 0, 0, c.decoded);
    const int index = list.AddImage(Image(rep));
    BoxTree tree;
    ImageBox* box = PlaceImageBox(ImageLine(tree), list, index, c.border, 100);
    // The list hands its placements out as const, so the cast is how a case puts the rows drawn
    // earlier in place.
    const_cast<DocumentImageList::Placement*>(list.PlacementOf(box))->paintState = c.state;
    list.RepaintImage(nullptr, index, c.view[0], c.view[1], c.view[2], c.view[3], c.limitY, c.repaintAll, c.frame);
    EXPECT_EQ(device.updates, c.updates);
    EXPECT_EQ(list.PlacementOf(box)->paintState, c.stateAfter);
    // Only a progressive repaint of a visible part counts the box as shown.
    EXPECT_EQ(rep->GetShownCount(), c.frame < 0 && !c.updates.empty() ? 1 : 0);
    EXPECT_EQ(rep->draws, 0) << "nothing is drawn outside the paint event";
    // The tree was declared after the list and is destroyed before it, so the placements have to
    // go now, while the boxes they point at still exist.
    list.Clear();
}

INSTANTIATE_TEST_SUITE_P(Rectangles, ProgressiveRepaint, testing::ValuesIn(kProgressiveCases),
                         [](const testing::TestParamInfo<ProgressiveCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ProgressiveRepaint, OtherImagesAndBoxesWithoutAnImageAskNothing)
{
    RepaintDevice device;
    DocumentImageList list(&device);
    const int shown = list.AddImage(Image(new FakeImageRep(4, 4, 0, 0)));
    const int other = list.AddImage(Image(new FakeImageRep(4, 4, 0, 0)));
    const int empty = list.AddImage(Image());
    BoxTree tree;
    LayoutBox* line = ImageLine(tree);
    PlaceImageBox(line, list, shown, 0, 0);
    PlaceImageBox(line, list, empty, 0, 0);
    // The list knows this image, but no box shows it, so the box of the first image must stay
    // untouched. The next call names an image that does have a box, yet is empty and so has
    // nothing to repaint.
    list.RepaintImage(nullptr, other, 0, 0, 400, 300, INT32_MAX, true, -1);
    list.RepaintImage(nullptr, empty, 0, 0, 400, 300, INT32_MAX, true, -1);
    // Without an address nothing is compared by address.
    list.RepaintImage(nullptr, -1, 0, 0, 400, 300, INT32_MAX, true, -1);
    EXPECT_TRUE(device.updates.empty());
    list.Clear();
}

// One background repaint. For the block, 300 - 250 puts the top at 50 with the full height of 100.
// The root starts above the view and is cut to y 0; its own end would be at 800 - 250 = 550, but
// its background is carried on to 600.
struct BackgroundCase {
    const char* name;
    bool decoded;
    bool force;
    bool rootBox;  // the root has no parent: its background reaches the rectangle's bottom
    std::vector<Rect> updates;
};

// The view is scrolled to 250 and shows 800 x 600; the block stands at (0, 300) with 200 x 100,
// the root at (0, 0) with 200 x 800.
const BackgroundCase kBackgroundCases[] = {
    {"decoded_block_repaints_its_box", true, true, false, {{0, 50, 200, 100}}},
    {"without_force_nothing", true, false, false, {}},
    {"undecoded_nothing", false, true, false, {}},
    {"root_to_the_rectangles_bottom", true, true, true, {{0, 0, 200, 600}}},
};

class BackgroundRepaint : public testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundRepaint, RepaintsFromTheBoxToTheRectanglesEnd)
{
    const BackgroundCase& c = GetParam();
    RepaintDevice device;
    DocumentImageList list(&device);
    const int index = list.AddImage(Image(new FakeImageRep(10, 10, 0, 0, c.decoded)));
    BoxTree tree;
    BoxStyle* style = tree.Style();
    // The style goes either to the root or to the block, so exactly one box carries the
    // background, and that box is the one registered below.
    tree.Background(style)->image = index;
    LayoutBox* root = tree.Block(nullptr, 0, 0, 200, 800, c.rootBox ? style : nullptr);
    LayoutBox* block = c.rootBox ? root : tree.Block(root, 0, 300, 200, 100, style);
    list.AddPlacement(block, nullptr, true);
    list.RepaintPlacement(*list.PlacementOf(block), 0, 250, 800, 600, c.force);
    EXPECT_EQ(device.updates, c.updates);
    list.Clear();
}

INSTANTIATE_TEST_SUITE_P(Placements, BackgroundRepaint, testing::ValuesIn(kBackgroundCases),
                         [](const testing::TestParamInfo<BackgroundCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
