// tests/layout/tst_BoxPainting.cpp
// Pixels of painted box trees: borders and their shades, backgrounds and tiles, hidden subtrees, floats, fixed boxes, markers and decoration lines.
#include "layout/boxes/inline/ListMarkerBox.h"
#include "layout/boxes/inline/ListMarkerText.h"
#include "layout/boxes/inline/OwnTextBox.h"
#include "layout/boxes/tree/PaintArgs.h"
#include "layout/devices/PageDevice.h"
#include "layout/images/DocumentImageList.h"
#include "layout/images/Image.h"
#include "tests/layout/BoxTreeFixture.h"
#include "tests/layout/DeviceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::BoxTree;
using tirel::test::FakeImageRep;

constexpr int32_t kBlue = 0xFF0000;  // packed 0x00BBGGRR
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kWhite = 0xFFFFFF;
const QRgb kUiBase = qRgb(0xC0, 0xC0, 0xC0);

QRgb Unpack(int32_t c)
{
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

class BoxPainting : public DeviceFixture {
protected:
    QImage PaintTree(LayoutBox* root, int viewX = 0, int viewY = 0, DocumentImageList* images = nullptr)
    {
        return Paint([&] {
            PaintArgs args;
            args.device = m_device.get();
            args.images = images;
            args.viewX = viewX;
            args.viewY = viewY;
            args.clipX = m_owner.rect[0];
            args.clipY = m_owner.rect[1];
            args.clipWidth = m_owner.rect[2] - m_owner.rect[0];
            args.clipHeight = m_owner.rect[3] - m_owner.rect[1];
            root->Paint(args);
        });
    }

    BoxTree m_tree;
};

struct BorderCase {
    const char* name;
    int keyword;
    int32_t colour;
    QRgb top;     // a pixel of the top side
    QRgb bottom;  // a pixel of the bottom side
};

// Shades of 0x804020 (not grey): dark c/2 + c/4, light 255 - (255 - c)/2 - (255 - c)/4.
const BorderCase kBorderCases[] = {
    {"solid", CSS_VALUE_SOLID, 0x204080, qRgb(0x80, 0x40, 0x20), qRgb(0x80, 0x40, 0x20)},
    {"dotted_as_solid", 149, 0x204080, qRgb(0x80, 0x40, 0x20), qRgb(0x80, 0x40, 0x20)},
    {"double_as_solid", 152, 0x204080, qRgb(0x80, 0x40, 0x20), qRgb(0x80, 0x40, 0x20)},
    {"inset_dark_top", CSS_VALUE_INSET, 0x204080, qRgb(0x60, 0x30, 0x18), qRgb(0xA1, 0x71, 0x59)},
    {"outset_light_top", CSS_VALUE_OUTSET, 0x204080, qRgb(0xA1, 0x71, 0x59), qRgb(0x60, 0x30, 0x18)},
    {"groove_like_inset", CSS_VALUE_GROOVE, 0x204080, qRgb(0x60, 0x30, 0x18), qRgb(0xA1, 0x71, 0x59)},
    {"inset_grey_halves", CSS_VALUE_INSET, 0x808080, qRgb(0x40, 0x40, 0x40), qRgb(0xC0, 0xC0, 0xC0)},
    {"none_draws_nothing", 145, 0x204080, Unpack(kWhite), Unpack(kWhite)},
    {"hidden_draws_nothing", CSS_VALUE_HIDDEN, 0x204080, Unpack(kWhite), Unpack(kWhite)},
};

class BorderStyles : public BoxPainting, public testing::WithParamInterface<BorderCase> {};

TEST_P(BorderStyles, PaintSidesInTheirShades)
{
    const BorderCase& c = GetParam();
    MakeDevice(120, 80);
    BoxStyle* style = m_tree.Style(kWhite);
    BoxTree::SetBorder(style, m_tree.NewBorder(), 4, c.keyword, c.colour);
    m_tree.Block(nullptr, 10, 10, 100, 50, style);
    const QImage image = PaintTree(m_tree.Root());
    EXPECT_EQ(image.pixel(60, 11), c.top);
    EXPECT_EQ(image.pixel(60, 58), c.bottom);
    // The inside keeps the background; outside the box the view's.
    EXPECT_EQ(image.pixel(60, 35), Unpack(kWhite));
    EXPECT_EQ(image.pixel(5, 5), kUiBase);
    // The sides end at the box: nothing above or below the left side, nor beside the top one.
    EXPECT_EQ(image.pixel(11, 8), kUiBase);
    EXPECT_EQ(image.pixel(11, 61), kUiBase);
    EXPECT_EQ(image.pixel(111, 11), kUiBase);
}

INSTANTIATE_TEST_SUITE_P(Keywords, BorderStyles, testing::ValuesIn(kBorderCases),
                         [](const testing::TestParamInfo<BorderCase>& info) { return std::string(info.param.name); });

TEST_F(BoxPainting, RootColourFillsTheRootBoxOnly)
{
    MakeDevice(120, 80);
    m_tree.Block(nullptr, 0, 0, 100, 40, m_tree.Style(kBlue));
    const QImage image = PaintTree(m_tree.Root());
    EXPECT_EQ(image.pixel(0, 0), Unpack(kBlue));
    EXPECT_EQ(image.pixel(99, 39), Unpack(kBlue));
    EXPECT_EQ(image.pixel(100, 20), kUiBase);
    EXPECT_EQ(image.pixel(50, 40), kUiBase);
    // The device's background is the page's while painting and back afterwards.
    EXPECT_EQ(m_device->GetBgColor() & 0xFFFFFF, 0xC0C0C0);
}

TEST_F(BoxPainting, HiddenBoxHidesItsVisibleChildren)
{
    MakeDevice(120, 80);
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 120, 80, m_tree.Style(kWhite));
    BoxStyle* hidden = m_tree.Style(kBlue);
    hidden->main->visibility = CSS_VALUE_HIDDEN;
    BlockBox* parent = m_tree.Block(root, 10, 10, 60, 60, hidden);
    m_tree.Block(parent, 10, 10, 20, 20, m_tree.Style(kRed));
    const QImage image = PaintTree(root);
    EXPECT_EQ(image.pixel(15, 15), Unpack(kWhite));
    EXPECT_EQ(image.pixel(25, 25), Unpack(kWhite));
}

TEST_F(BoxPainting, FloatPaintsOverTheBlocksOfTheFlow)
{
    MakeDevice(120, 80);
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 120, 80, m_tree.Style(kWhite));
    BoxStyle* floatStyle = m_tree.Style(kGreen);
    BoxTree::SetBorder(floatStyle, m_tree.NewBorder(), 2, CSS_VALUE_SOLID, kBlue);
    // The float comes first in the tree, the block of the flow after it over the same place.
    m_tree.Block(root, 10, 10, 40, 40, floatStyle, true);
    m_tree.Block(root, 0, 0, 120, 60, m_tree.Style(kRed));
    const QImage image = PaintTree(root);
    EXPECT_EQ(image.pixel(30, 30), Unpack(kGreen));
    EXPECT_EQ(image.pixel(10, 30), Unpack(kBlue));  // its border, with its content
    EXPECT_EQ(image.pixel(80, 30), Unpack(kRed));
    EXPECT_EQ(image.pixel(80, 70), Unpack(kWhite));
}

TEST_F(BoxPainting, FixedBlockKeepsItsPlaceWhenTheViewScrolls)
{
    MakeDevice(120, 80);
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 120, 400, m_tree.Style(kWhite));
    BlockBox* fixed = m_tree.Block(root, 10, 10, 20, 20, m_tree.Style(kRed));
    fixed->SetFixed(true);
    m_tree.Block(root, 60, 10, 20, 20, m_tree.Style(kBlue));
    const QImage scrolled = PaintTree(root, 0, 100);
    EXPECT_EQ(scrolled.pixel(15, 15), Unpack(kRed));
    EXPECT_EQ(scrolled.pixel(65, 15), Unpack(kWhite));  // the block of the flow went up
    const QImage top = PaintTree(root);
    EXPECT_EQ(top.pixel(15, 15), Unpack(kRed));
    EXPECT_EQ(top.pixel(65, 15), Unpack(kBlue));
}

struct MarkerCase {
    const char* name;
    int style;
    bool centreInk;  // the centre of the shape is drawn
    bool edgeInk;    // its left edge, half way down, is drawn
};

const MarkerCase kMarkerCases[] = {
    {"disc_filled", ListStyle::kDisc, true, true},
    {"circle_outline", ListStyle::kCircle, false, true},
    {"square_outline", ListStyle::kSquare, false, true},
};

class MarkerShapes : public BoxPainting, public testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerShapes, DrawInTheTextColourCentredInTheMarkerArea)
{
    const MarkerCase& c = GetParam();
    MakeDevice(120, 80);
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 120, 80, m_tree.Style(kWhite, kRed));
    LineBox* line = m_tree.Line(root, 20, 20, 100, 20);
    BoxGeometry geometry;
    geometry.width = 20;
    geometry.height = 20;
    // Size 10 in a 20 x 20 area: the shape covers (25, 25) to (35, 35).
    new ListMarkerBox(nullptr, line, c.style, 10, 1, 20, &geometry, nullptr);
    const QImage image = PaintTree(root);
    EXPECT_EQ(image.pixel(30, 30) == Unpack(kRed), c.centreInk) << c.name;
    const auto columns = ColumnsOf(image, 30, Unpack(kRed));
    EXPECT_EQ(columns.first >= 24 && columns.first <= 26, c.edgeInk) << columns.first;
    EXPECT_LE(columns.second, 36);
    EXPECT_EQ(image.pixel(22, 22), Unpack(kWhite));
}

INSTANTIATE_TEST_SUITE_P(Styles, MarkerShapes, testing::ValuesIn(kMarkerCases),
                         [](const testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

// The rightmost column holding a pixel of colour c in rows [top, bottom).
int RightmostInk(const QImage& image, int top, int bottom, QRgb c)
{
    int right = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == c)
                right = std::max(right, x);
        }
    }
    return right;
}

int LeftmostInk(const QImage& image, int top, int bottom, QRgb c)
{
    int left = image.width();
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == c) {
                left = std::min(left, x);
                break;
            }
        }
    }
    return left;
}

TEST_F(BoxPainting, NumberMarkersEndAtTheRightOfTheirArea)
{
    MakeDevice(200, 100);
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 200, 100, m_tree.Style(kWhite, 0));
    BoxGeometry geometry;
    geometry.width = 60;
    geometry.height = 20;
    // Numbers 7 and 1000 in 60-pixel areas at x 20: the texts "7. " and "1000. " end on one
    // column (the suffix's blank is the last character), the longer one starting further left.
    LineBox* first = m_tree.Line(root, 20, 10, 100, 20);
    new ListMarkerBox(nullptr, first, ListStyle::kDecimal, 6, 7, 60, &geometry, nullptr);
    LineBox* second = m_tree.Line(root, 20, 50, 100, 20);
    new ListMarkerBox(nullptr, second, ListStyle::kDecimal, 6, 1000, 60, &geometry, nullptr);
    const QImage image = PaintTree(root);
    const QRgb black = qRgb(0, 0, 0);
    const int end7 = RightmostInk(image, 10, 30, black);
    const int end1000 = RightmostInk(image, 50, 70, black);
    ASSERT_GT(end7, 20);
    EXPECT_LT(end7, 80);
    EXPECT_NEAR(end7, end1000, 1);
    EXPECT_LT(LeftmostInk(image, 50, 70, black), LeftmostInk(image, 10, 30, black) - 10);
}

int BottommostInk(const QImage& image, int top, int bottom, QRgb c)
{
    for (int y = bottom - 1; y >= top; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == c)
                return y;
        }
    }
    return -1;
}

TEST_F(BoxPainting, NumberMarkersStandOnTheBaselineOfTheirLine)
{
    MakeDevice(200, 120);
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 200, 120, m_tree.Style(kWhite, 0));
    BoxGeometry geometry;
    geometry.width = 60;
    geometry.height = 30;
    // "7" has no descender: its lowest ink is the row above the baseline, wherever the line
    // puts its baseline in a box taller than the font.
    const int tops[] = {10, 60};
    const int baselines[] = {14, 24};
    for (int i = 0; i < 2; ++i) {
        LineBox* line = m_tree.Line(root, 20, tops[i], 100, 30);
        line->SetBaseline(baselines[i]);
        new ListMarkerBox(nullptr, line, ListStyle::kDecimal, 6, 7, 60, &geometry, nullptr);
    }
    const QImage image = PaintTree(root);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(BottommostInk(image, tops[i], tops[i] + 30, qRgb(0, 0, 0)), tops[i] + baselines[i] - 1, 1)
            << "baseline " << baselines[i];
}

TEST_F(BoxPainting, LineDecorationsSpanTheirTextBoxes)
{
    MakeDevice(200, 100);
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 200, 100, m_tree.Style(kWhite, kBlue));
    LineBox* line = m_tree.Line(root, 10, 20, 150, 20);
    line->SetBaseline(15);
    line->SetTextDecoration(LayoutBox::DecorationUnderline | LayoutBox::DecorationOverline);
    static const char kText[] = "decorated";
    BoxGeometry geometry;
    geometry.width = 80;
    geometry.height = 20;
    auto* text = new OwnTextBox(line, kText, 0, 9, false, &geometry, nullptr);
    text->SetX(30);
    const QImage image = PaintTree(root);
    // Underline a pixel size / 10 below the baseline (row 35 + size / 10), from x 40 to 119,
    // in the block's colour; nothing under the line outside the text box.
    const int size = m_device->GetFontAttributes()->GetPixelSize();
    const int underline = 35 + std::abs(size) / 10;
    EXPECT_EQ(ColumnsOf(image, underline, Unpack(kBlue)), std::make_pair(40, 119));
    const int overline = 35 - m_device->GetFontAscent();
    EXPECT_EQ(image.pixel(100, overline), Unpack(kBlue));
    EXPECT_EQ(image.pixel(130, overline), Unpack(kWhite));
}

// Two text boxes in a line at (10, 20): "aaaa" at 0 and "bbbb" at 50, each 40 wide. The
// selection's offsets are x offsets in its boxes; the selected part is inverted (white to
// black on the boxes' top row, which no glyph reaches).
struct SelectionCase {
    const char* name;
    int startBox;  // 0 the first box, 1 the second
    int startOffset;
    int endBox;
    int endOffset;
    bool hide;
    std::vector<int> inverted;     // columns of the top row that turn black
    std::vector<int> notInverted;  // columns that stay white
};

const SelectionCase kSelectionCases[] = {
    {"within_one_box", 0, 10, 0, 30, false, {20, 39}, {19, 40, 60}},
    {"within_one_box_reversed", 0, 30, 0, 10, false, {20, 39}, {19, 40}},
    {"across_two_boxes", 0, 10, 1, 20, false, {20, 49, 60, 79}, {19, 55, 80}},
    {"across_two_boxes_backwards", 1, 20, 0, 10, false, {20, 49, 60, 79}, {19, 55, 80}},
    {"hidden_selection", 0, 10, 1, 20, true, {}, {20, 49, 60, 79}},
};

class TextSelection : public BoxPainting, public testing::WithParamInterface<SelectionCase> {};

TEST_P(TextSelection, InvertsTheSelectedPartOfEachBox)
{
    const SelectionCase& c = GetParam();
    MakeDevice(200, 100);
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 200, 100, m_tree.Style(kWhite));
    LineBox* line = m_tree.Line(root, 10, 20, 150, 20);
    static const char kFirst[] = "aaaa";
    static const char kSecond[] = "bbbb";
    BoxGeometry geometry;
    geometry.width = 40;
    geometry.height = 20;
    LayoutBox* boxes[2] = {new OwnTextBox(line, kFirst, 0, 4, false, &geometry, nullptr),
                           new OwnTextBox(line, kSecond, 0, 4, false, &geometry, nullptr)};
    boxes[1]->SetX(50);
    const QImage image = Paint([&] {
        PaintArgs args;
        args.device = m_device.get();
        args.clipWidth = 200;
        args.clipHeight = 100;
        args.selectionStart = boxes[c.startBox];
        args.selectionStartOffset = c.startOffset;
        args.selectionEnd = boxes[c.endBox];
        args.selectionEndOffset = c.endOffset;
        args.hideSelection = c.hide;
        root->Paint(args);
    });
    for (int x : c.inverted)
        EXPECT_EQ(image.pixel(x, 20), qRgb(0, 0, 0)) << x;
    for (int x : c.notInverted)
        EXPECT_EQ(image.pixel(x, 20), Unpack(kWhite)) << x;
}

INSTANTIATE_TEST_SUITE_P(Ends, TextSelection, testing::ValuesIn(kSelectionCases),
                         [](const testing::TestParamInfo<SelectionCase>& info) {
                             return std::string(info.param.name);
                         });

// On paper a text is measured again when painted: a box that comes out wider or narrower than
// it was laid out moves the boxes after it in its line, unless the line's width is fixed; a
// screen paints the boxes where they are.
struct RemeasureCase {
    const char* name;
    bool paper;
    bool fixedLine;
    bool moves;
};

const RemeasureCase kRemeasureCases[] = {
    {"paper_moves_the_next_box", true, false, true},
    {"paper_keeps_a_fixed_line", true, true, false},
    {"screen_keeps_the_layout", false, false, false},
};

class TextOnPaper : public BoxPainting, public testing::WithParamInterface<RemeasureCase> {};

TEST_P(TextOnPaper, MeasuresAgainAndMovesTheLine)
{
    const RemeasureCase& c = GetParam();
    std::unique_ptr<OutputDevice> device;
    if (c.paper)
        device = std::make_unique<PageDevice>(nullptr);
    else
        device = std::make_unique<OutputDevice>(nullptr, 0);
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 300, 100, m_tree.Style(kWhite));
    LineBox* line = m_tree.Line(root, 0, 0, 300, 20);
    if (c.fixedLine)
        line->SetFlag(LayoutBox::FlagFixedWidth, true);
    static const char kFirst[] = "abc";
    static const char kSecond[] = "def";
    BoxGeometry geometry;
    geometry.width = 5;  // narrower than any font draws three letters
    geometry.height = 20;
    auto* first = new OwnTextBox(line, kFirst, 0, 3, false, &geometry, nullptr);
    auto* second = new OwnTextBox(line, kSecond, 0, 3, false, &geometry, nullptr);
    second->SetX(5);
    const int measured = device->GetTextWidth(kFirst, 3, false, false);
    ASSERT_GT(measured, 5);
    PaintArgs args;
    args.device = device.get();
    args.clipWidth = 300;
    args.clipHeight = 100;
    root->Paint(args);
    EXPECT_EQ(first->GetWidth(), c.moves ? measured : 5);
    EXPECT_EQ(second->GetX(), c.moves ? measured : 5);
}

INSTANTIATE_TEST_SUITE_P(Devices, TextOnPaper, testing::ValuesIn(kRemeasureCases),
                         [](const testing::TestParamInfo<RemeasureCase>& info) {
                             return std::string(info.param.name);
                         });

// Backgrounds with a fake 10 x 10 image (green, red 2 x 2 mark at each tile's corner).
struct TileCase {
    const char* name;
    int repeat;
    uint16_t flags;  // percentage and fixed bits
    int x;
    int y;
    int viewY;
    int marks;  // red marks in the box
    int firstMarkX;
    int firstMarkY;
    int covered;  // pixels of the box the tiles cover; the colour fills the rest
};

const TileCase kTileCases[] = {
    {"repeat", 140, 0, 0, 0, 0, 6 * 4, 20, 20, 60 * 40},
    {"repeat_x", 141, 0, 0, 0, 0, 6, 20, 20, 60 * 10},
    {"repeat_y", 142, 0, 0, 0, 0, 4, 20, 20, 10 * 40},
    {"no_repeat_offset", 143, 0, 5, 7, 0, 1, 25, 27, 100},
    {"no_repeat_right_bottom_percent", 143, BoxBackground::kXPercent | BoxBackground::kYPercent, 100, 100, 0, 1, 70, 50,
     100},
    {"no_repeat_scrolled", 143, 0, 0, 0, 10, 1, 20, 10, 100},
    {"fixed_stays_on_screen", 143, BoxBackground::kFixed, 30, 20, 10, 1, 50, 40, 100},
};

class BackgroundTiles : public BoxPainting, public testing::WithParamInterface<TileCase> {};

int CountMarks(const QImage& image, int* firstX, int* firstY)
{
    // A mark is a red pixel whose left and upper neighbours are not red.
    const QRgb red = Unpack(kRed);
    int n = 0;
    *firstX = *firstY = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != red)
                continue;
            if ((x > 0 && image.pixel(x - 1, y) == red) || (y > 0 && image.pixel(x, y - 1) == red))
                continue;
            if (n++ == 0) {
                *firstX = x;
                *firstY = y;
            }
        }
    }
    return n;
}

TEST_P(BackgroundTiles, StartWhereThePositionSays)
{
    const TileCase& c = GetParam();
    MakeDevice(120, 100);
    DocumentImageList images;
    auto* rep = new FakeImageRep(10, 10, qRgb(0, 0xFF, 0), Unpack(kRed));
    const int index = images.AddImage(Image(rep));
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 120, 400, m_tree.Style(kWhite));
    BoxStyle* style = m_tree.Style(kBlue);
    style->main->background->image = index;
    style->main->background->word = static_cast<uint16_t>(c.repeat | c.flags);
    style->main->background->x = static_cast<int16_t>(c.x);
    style->main->background->y = c.y;
    // A 60 x 40 box at (20, 20), scrolled by viewY.
    BlockBox* box = m_tree.Block(root, 20, 20, 60, 40, style);
    images.AddPlacement(box, nullptr, true);
    const QImage image = PaintTree(root, 0, c.viewY, &images);
    int x = 0, y = 0;
    EXPECT_EQ(CountMarks(image, &x, &y), c.marks);
    EXPECT_EQ(x, c.firstMarkX);
    EXPECT_EQ(y, c.firstMarkY);
    // The colour fills the box where no tile lies; nothing outside the box.
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            blue += image.pixel(x, y) == Unpack(kBlue);
    }
    EXPECT_EQ(blue, 60 * 40 - c.covered);
    EXPECT_EQ(image.pixel(85, 30), Unpack(kWhite));
    // Painting counts the image shown once, however often it paints.
    EXPECT_EQ(rep->GetShownCount(), 1);
    PaintTree(root, 0, c.viewY, &images);
    EXPECT_EQ(rep->GetShownCount(), 1);
    images.HideOutside(0, 1000, 100, 100);
    EXPECT_EQ(rep->GetShownCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Positions, BackgroundTiles, testing::ValuesIn(kTileCases),
                         [](const testing::TestParamInfo<TileCase>& info) { return std::string(info.param.name); });

TEST_F(BoxPainting, RepeatedTilesWithoutColourCoverTheBoxWithoutAFill)
{
    MakeDevice(120, 100);
    DocumentImageList images;
    auto* rep = new FakeImageRep(10, 10, qRgb(0, 0xFF, 0), Unpack(kRed));
    const int index = images.AddImage(Image(rep));
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 120, 100, m_tree.Style(kWhite));
    BoxStyle* style = m_tree.Style();
    m_tree.Background(style)->image = index;
    m_tree.Block(root, 20, 20, 60, 40, style);
    const QImage image = PaintTree(root, 0, 0, &images);
    EXPECT_EQ(image.pixel(25, 25), qRgb(0, 0xFF, 0));
    EXPECT_EQ(image.pixel(79, 59), qRgb(0, 0xFF, 0));
    EXPECT_EQ(image.pixel(85, 25), Unpack(kWhite));
}

TEST_F(BoxPainting, UndecodedBackgroundPaintsTheColourAndWaitsForTheImage)
{
    MakeDevice(120, 100);
    DocumentImageList images;
    auto* rep = new FakeImageRep(10, 10, qRgb(0, 0xFF, 0), Unpack(kRed), false);
    const int index = images.AddImage(Image(rep));
    BlockBox* root = m_tree.Block(nullptr, 0, 0, 120, 100, m_tree.Style(kWhite));
    BoxStyle* style = m_tree.Style(kBlue);
    style->main->background->image = index;
    BlockBox* box = m_tree.Block(root, 20, 20, 60, 40, style);
    images.AddPlacement(box, nullptr, true);
    const QImage image = PaintTree(root, 0, 0, &images);
    EXPECT_EQ(image.pixel(20, 20), Unpack(kBlue));
    EXPECT_EQ(rep->draws, 0);
    ASSERT_NE(images.PlacementOf(box), nullptr);
    EXPECT_TRUE(images.PlacementOf(box)->shown);
}

TEST_F(BoxPainting, DeepTreesPaintWithoutRecursion)
{
    MakeDevice(120, 80);
    LayoutBox* parent = m_tree.Block(nullptr, 0, 0, 120, 80, m_tree.Style(kWhite));
    for (int i = 0; i < 100000; ++i)
        parent = m_tree.Block(parent, 0, 0, 120, 80);
    m_tree.Block(parent, 10, 10, 20, 20, m_tree.Style(kRed));
    const QImage image = PaintTree(m_tree.Root());
    EXPECT_EQ(image.pixel(15, 15), Unpack(kRed));
}

}  // namespace
