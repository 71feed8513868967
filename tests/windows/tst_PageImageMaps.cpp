// tests/windows/tst_PageImageMaps.cpp
// Links of images on a laid-out page: AREAs of client-side maps, ISMAP points and the shapes under a point, over image boxes placed by hand.
#include "tests/windows/PageEventsFixture.h"

#include "doc/document/LogicalDocument.h"
#include "layout/boxes/replaced/ImageBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::PageEventsTest;

// A map of four AREAs (a rectangle, a NOHREF rectangle, a circle with a target, two
// SHAPE=default areas of which the last counts, an AREA without SHAPE or COORDS), an image
// using it and an ISMAP image in a link, each in a line of its own after a word.
constexpr const char* kMapPage =
    "<map name=m>"
    "<area id=r shape=rect coords=\"0,0,49,19\" href=\"r.html\">"
    "<area id=no shape=rect coords=\"50,0,99,19\" nohref href=\"n.html\">"
    "<area id=c shape=circle coords=\"150,20,10\" href=\"c.html\" target=side>"
    "<area id=d1 shape=default href=\"first-default.html\">"
    "<area id=plain href=\"plain.html\">"
    "<area id=d2 shape=default href=\"default.html\">"
    "</map>"
    "<p style=\"margin:0;font-size:30px;line-height:50px\"><span id=s>X</span><img id=i width=200 height=40 "
    "usemap=\"#m\"></p>"
    "<p style=\"margin:0;font-size:30px;line-height:50px\"><span id=t>X</span><a id=ia href=\"map\"><img id=j "
    "width=200 height=40 ismap></a></p>"
    "<p style=\"margin:0;font-size:30px;line-height:50px\"><span id=u>X</span><img id=k width=200 height=40 "
    "usemap=\"#nothing\"></p>";

// Gives a test what it needs to ask a laid-out page about a place in an image: the image's layout
// box, found by element id, and the view point for a point inside it. Load must come first,
// because PlaceImage reads the trees of the current document and answers null when one of them is
// not there. Tests assert on that answer before they use the box.
class ImageMapTest : public PageEventsTest {
protected:
    // The image box of 200 x 40 the layout made for the IMG of the id.
    LayoutBox* PlaceImage(const char* id)
    {
        HtmlDocument* page = document->GetHtmlDocument();
        LogicalDocument* tree = document->GetLogicalDocument();
        HtmlElement* image = tree && tree->GetRoot() ? tree->GetRoot()->FindById(id) : nullptr;
        LayoutBox* root = page ? page->GetRootBox() : nullptr;
        if (!image || !root)
            return nullptr;
        // The element's own box need not be the image box, so the walk goes down through first
        // children until an image box turns up or the chain ends in null.
        LayoutBox* box = root->GetElementBox(image);
        while (box && box->GetType() != LayoutBox::KindImage)
            box = box->GetFirstChildBox();
        // A box of another size counts as not found. The coordinates in the cases, such as the far
        // corner 199,39, hold only for 200 by 40.
        return box && box->GetWidth() == 200 && box->GetHeight() == 40 ? box : nullptr;
    }

    // The view point at (x, y) of the box.
    static std::pair<int, int> At(const LayoutBox* box, int x, int y)
    {
        return {box->GetAbsX() + x, box->GetAbsY() + y};
    }
};

// One point and the link expected there. The point is relative to the image box; "-" stands for an
// empty Url in address and for a null pointer in target.
struct AreaCase {
    const char* name;
    const char* image;
    int x;
    int y;
    const char* address;
    const char* target;
};

class ImageLinkTest : public ImageMapTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(ImageLinkTest, TheLinkOfTheImagePoint)
{
    ASSERT_NE(Load(kMapPage), nullptr);
    LayoutBox* box = PlaceImage(GetParam().image);
    ASSERT_NE(box, nullptr);
    const auto [x, y] = At(box, GetParam().x, GetParam().y);
    // No row expects this text, so a call that leaves the target untouched fails even in the rows
    // that expect no target.
    const char* target = "unset";
    const Url url = document->GetLinkAtPoint(x, y, &target, nullptr);
    EXPECT_EQ(std::string(url.IsEmpty() ? "-" : url.GetNameWithAnchor(1)), GetParam().address);
    EXPECT_EQ(std::string(target ? target : "-"), GetParam().target);
}

// The circle row lies 2,2 from the centre 150,20, well inside the radius of 10. The point 190,35
// is outside both rectangles and the circle, so a default area answers. The point 60,10 lies in
// the NOHREF rectangle, which ends the search: neither its own HREF nor the default address comes
// back.
const AreaCase kAreaCases[] = {
    {"RectangleArea", "i", 10, 10, "http://127.0.0.1:9/r.html", "-"},
    {"NohrefAreaGivesNoLink", "i", 60, 10, "-", "-"},
    {"CircleAreaWithItsTarget", "i", 152, 22, "http://127.0.0.1:9/c.html", "side"},
    {"OutsideEveryShapeTheLastDefaultArea", "i", 190, 35, "http://127.0.0.1:9/default.html", "-"},
    {"IsmapAppendsThePointInTheImage", "j", 10, 20, "http://127.0.0.1:9/map?10,20", "-"},
    {"IsmapAtTheFarCorner", "j", 199, 39, "http://127.0.0.1:9/map?199,39", "-"},
    {"UsemapNamingNoMap", "k", 10, 10, "-", "-"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImageLinkTest, ::testing::ValuesIn(kAreaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first two points lie in different areas, the third one pixel beside the second and still in
// the circle, so a change of area and a move within one are both covered. The recorded entries
// name the AREA elements, not the IMG whose box was hit.
TEST_F(ImageMapTest, TheAreaUnderTheMouseIsTheEventElementWithItsImage)
{
    ASSERT_NE(Load(kMapPage), nullptr);
    LayoutBox* box = PlaceImage("i");
    ASSERT_NE(box, nullptr);
    const auto [x0, y0] = At(box, 10, 10);
    const auto [x1, y1] = At(box, 152, 22);
    document->HandleMouseEvent(11, x0, y0, false, false, false);
    document->HandleMouseEvent(11, x1, y1, false, false, false);
    document->HandleMouseEvent(11, x1 + 1, y1, false, false, false);
    RunEvents();
    EXPECT_EQ(recorder.events, (std::vector<std::string> {"10 AREA#r", "12 AREA#r", "10 AREA#c", "11 AREA#c"}));
}

// One point and the shape expected there. Empty points mean that the call writes no coordinates,
// and then the shape of the row is not compared.
struct ShapeCase {
    const char* name;
    const char* image;
    int x;
    int y;
    // Number of ints the call is told it may write.
    int capacity;
    std::vector<int> points;  // relative to the image box; a circle's radius as it is
    int shape;
};

class ImageMapAreaTest : public ImageMapTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ImageMapAreaTest, TheShapeUnderThePointInViewCoordinates)
{
    ASSERT_NE(Load(kMapPage), nullptr);
    LayoutBox* box = PlaceImage(GetParam().image);
    ASSERT_NE(box, nullptr);
    const auto [x, y] = At(box, GetParam().x, GetParam().y);
    // The fill value is far from any coordinate of the image, so a slot the call should have
    // written but did not shows up in the comparison.
    std::vector<int> points(static_cast<size_t>(GetParam().capacity) + 1, -7777);
    int count = GetParam().capacity;
    int shape = -1;
    const int written = document->GetImageMapArea(x, y, points.data(), &count, &shape);
    std::vector<int> expected = GetParam().points;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Coordinates at even places are x and at odd places y, but the third number of a circle
        // is a length and must not move with the box. With a box at 30,5 the circle 150,20,10
        // becomes 180,25,10, and the rectangle 0,0,49,19 becomes 30,5,79,24.
        const bool radius = GetParam().shape == 2 && i == 2;
        expected[i] += radius ? 0 : i % 2 == 0 ? box->GetAbsX() : box->GetAbsY();
    }
    // The count is asserted before the resize, which would otherwise hide a wrong number of
    // coordinates by cutting the array to the expected length.
    ASSERT_EQ(written, static_cast<int>(expected.size()));
    points.resize(expected.size());
    EXPECT_EQ(points, expected);
    if (written > 0) {
        EXPECT_EQ(shape, GetParam().shape);
    }
}

// A capacity of exactly four is already too small for the four coordinates of a rectangle: that
// row expects nothing written, not a shortened list.
const ShapeCase kShapeCases[] = {
    {"Rectangle", "i", 10, 10, 16, {0, 0, 49, 19}, 1},
    {"CircleKeepsItsRadius", "i", 152, 22, 16, {150, 20, 10}, 2},
    {"NohrefAreaHasNoShape", "i", 60, 10, 16, {}, 1},
    {"DefaultAreaWithoutCoords", "i", 190, 35, 16, {}, 0},
    {"CoordinatesThatDoNotFitWriteNothing", "i", 10, 10, 4, {}, 1},
    {"IsmapImageHasNoShape", "j", 10, 20, 16, {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImageMapAreaTest, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Focus goes through the areas in document order, whatever a point on the image would answer: d1
// takes its turn although d2 is the default area that gives the link.
TEST_F(ImageMapTest, TabFocusesTheAreasOfTheMapInOrder)
{
    ASSERT_NE(Load(kMapPage), nullptr);
    ASSERT_NE(PlaceImage("i"), nullptr);
    int rectangle[4];
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(document->MoveLinkFocus(HE_A, HE_A, true, rectangle));
        seen.push_back(tirel::test::Label(document->GetHtmlDocument()->GetFocusedLinkElement()));
    }
    // NOHREF areas still have an HREF here and take the focus; following them gives nothing.
    EXPECT_EQ(seen, (std::vector<std::string> {"AREA#r", "AREA#no", "AREA#c", "AREA#d1"}));
}

// Bad input: a 10,000-byte HREF around an ISMAP image, and 10,000 AREAs with broken COORDS.
TEST_F(ImageMapTest, AnIsmapLinkOfTenThousandBytesKeepsItsWholeAddress)
{
    const std::string href(10000, 'h');
    ASSERT_NE(Load("<p style=\"margin:0;font-size:30px;line-height:50px\"><span id=t>X</span><a id=ia href=\"" + href +
                   "\"><img id=j width=200 height=40 ismap></a></p>"),
              nullptr);
    LayoutBox* box = PlaceImage("j");
    ASSERT_NE(box, nullptr);
    const auto [x, y] = At(box, 199, 39);
    const Url url = document->GetLinkAtPoint(x, y, nullptr, nullptr);
    const std::string name = url.IsEmpty() ? "-" : url.GetNameWithAnchor(1);
    // The address as the link holds it (the address library keeps its own length limit),
    // then the point.
    const Url* link = document->GetLogicalDocument()->GetRoot()->FindById("ia")->GetAnchorHRef();
    ASSERT_NE(link, nullptr);
    const std::string own = link->GetNameWithAnchor(1);
    // If the link kept only a short piece of its HREF, the comparison below would say little about
    // long addresses, so a length above 4,000 is demanded first.
    ASSERT_GT(own.size(), 4000u);
    const std::string expected = own + "?199,39";
    // The lengths are compared on their own so that a cut address reports by how much it is short.
    EXPECT_EQ(name.size(), expected.size());
    // Compared as a bool, because a failing EXPECT_EQ would print both addresses in full; the
    // message shows the first 40 and last 20 characters instead.
    EXPECT_TRUE(name == expected) << name.substr(0, 40) << "..."
                                  << name.substr(name.size() > 20 ? name.size() - 20 : 0);
}

TEST_F(ImageMapTest, TenThousandAreasWithBrokenCoordsGiveTheDefaultOrNothing)
{
    std::string html = "<map name=m>";
    const char* broken[] = {"", "x", "1,", ",,,,", "-5,-5,-1", "99999999999,1,2,3", "1,2,3,4,5,6,7", "a,b,c,d"};
    // The shape repeats after 3 areas and the COORDS after 8, so any 24 areas in a row hold every
    // pairing. Area 5, for example, is a rect whose first number, 99999999999, is beyond a 32-bit
    // int.
    for (int i = 0; i < 10000; ++i)
        html += std::string("<area shape=") +
            (i % 3 == 0       ? "circle"
                 : i % 3 == 1 ? "poly"
                              : "rect") +
            " coords=\"" + broken[i % 8] + "\" href=\"a" + std::to_string(i) + ".html\">";
    html += "<area id=d shape=default href=\"default.html\"></map>"
            "<p style=\"margin:0;font-size:30px;line-height:50px\"><span id=s>X</span><img id=i width=200 height=40 "
            "usemap=\"#m\"></p>";
    ASSERT_NE(Load(html), nullptr);
    LayoutBox* box = PlaceImage("i");
    ASSERT_NE(box, nullptr);
    // Two opposite corners and a point in the middle, so that both the edges and the inside of the
    // image are tried.
    for (const auto& [px, py] : std::vector<std::pair<int, int>> {{0, 0}, {100, 20}, {199, 39}}) {
        const auto [x, y] = At(box, px, py);
        const Url url = document->GetLinkAtPoint(x, y, nullptr, nullptr);
        const std::string name = url.IsEmpty() ? "-" : url.GetNameWithAnchor(1);
        // Which area wins is left open. The answer must be empty or begin with the page's own
        // server, which rfind with position 0 tests as a prefix.
        EXPECT_TRUE(name == "-" || name.rfind("http://127.0.0.1:9/", 0) == 0) << name;
        int points[16];
        int count = 16;
        int shape = 0;
        const int written = document->GetImageMapArea(x, y, points, &count, &shape);
        EXPECT_GE(written, 0);
        // Strictly below the capacity, in line with the shape cases, where a list as long as the
        // capacity is not written.
        EXPECT_LT(written, 16);
        document->HandleMouseEvent(11, x, y, false, false, false);
    }
    int rectangle[4];
    EXPECT_TRUE(document->MoveLinkFocus(HE_A, HE_A, true, rectangle));
    // Nothing is compared after this; the queued mouse events over the broken areas just have to
    // run through.
    RunEvents();
}

}  // namespace
