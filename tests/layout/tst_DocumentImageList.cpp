// tests/layout/tst_DocumentImageList.cpp
// The document's image list: numbering, lookups, placements shown and hidden, and the shown counts they give their images.
#include "layout/boxes/replaced/ImageBox.h"
#include "layout/images/DocumentImageList.h"
#include "layout/images/Image.h"
#include "tests/layout/BoxTreeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tirel::test::BoxTree;
using tirel::test::FakeImageRep;

TEST(ImageHandle, SharesAndReleasesItsImage)
{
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
    EXPECT_EQ(empty.Rep(), Image::EmptyRep());
    EXPECT_FALSE(empty.Rep()->HasSize());
}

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
    EXPECT_EQ(list.AddImage(Image()), 2);
    EXPECT_EQ(list.ImageAt(c.index) != nullptr, c.found);
    EXPECT_EQ(list.ImageCopyAt(c.index).IsEmpty(), c.index != 1);
    EXPECT_EQ(list.IsImageReady(c.index), c.found);
}

INSTANTIATE_TEST_SUITE_P(Indexes, ImageListIndex, testing::ValuesIn(kIndexCases),
                         [](const testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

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
    list.ClearImages();
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_EQ(list.ImageAt(1), nullptr);
}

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
        m_box->SetX(100);
        m_list.AddPlacement(m_box, nullptr, true);
    }
    ~ImagePlacements() override { m_list.Clear(); }

    BoxTree m_tree;
    DocumentImageList m_list;
    FakeImageRep* m_rep;
    int m_index;
    LayoutBox* m_box;
};

TEST_F(ImagePlacements, RegisteredButNeverPaintedIsNeverShown)
{
    EXPECT_FALSE(m_list.PlacementOf(m_box)->shown);
    EXPECT_EQ(m_list.PlacementOf(m_box)->kind, 0);
    m_list.HideAll();
    EXPECT_EQ(m_rep->GetShownCount(), 0);
    EXPECT_EQ(m_list.FindImageBox(nullptr), m_box);
}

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

class HideOutside : public ImagePlacements, public testing::WithParamInterface<HideCase> {};

TEST_P(HideOutside, HidesWhatDoesNotTouchTheRectangle)
{
    const HideCase& c = GetParam();
    m_list.SetBoxShown(m_box, 100, 0);
    m_list.SetBoxShown(m_box, 100, 0);
    EXPECT_EQ(m_rep->GetShownCount(), 1);
    m_list.HideOutside(c.x, c.y, c.w, c.h);
    EXPECT_EQ(m_list.PlacementOf(m_box)->shown, c.stays);
    EXPECT_EQ(m_rep->GetShownCount(), c.stays ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, HideOutside, testing::ValuesIn(kHideCases),
                         [](const testing::TestParamInfo<HideCase>& info) { return std::string(info.param.name); });

TEST_F(ImagePlacements, UpdateShownCountsBoxesInsideTheView)
{
    m_list.UpdateShown(0, 100, 400, 300);
    EXPECT_EQ(m_rep->GetShownCount(), 0);
    m_list.UpdateShown(0, 0, 400, 300);
    EXPECT_EQ(m_rep->GetShownCount(), 1);
    EXPECT_EQ(m_list.PlacementOf(m_box)->shownX, 100);
}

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
    Image keep(next);
    m_list.ReplaceImage(m_index, keep, false);
    EXPECT_EQ(next->GetShownCount(), 1);
    EXPECT_FALSE(m_list.IsImageReady(m_index));
    m_list.Clear();
    EXPECT_EQ(next->GetShownCount(), 0);
}

TEST_F(ImagePlacements, BackgroundImageShownOnceAndOnlyWhenNotEmpty)
{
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

}  // namespace
