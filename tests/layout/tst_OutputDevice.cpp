// tests/layout/tst_OutputDevice.cpp
// The screen device: exact pixels of borders, rules, frames and clearing at zoom 100 and 150, update clipping, sizes and text.
#include "layout/devices/DeviceViewFactory.h"
#include "layout/devices/HandCursor.h"
#include "tests/layout/DeviceFixture.h"
#include "tests/support/TestNames.h"

#include <QCursor>
#include <QFontDatabase>
#include <QPointer>
#include <QScrollBar>

#include <cstring>
#include <string>

namespace {

// Checks the pixels, sizes and text measures that a screen device produces. The drawing tests get
// a device from MakeDevice, whose size is in view pixels, and hand their calls to Paint, which
// runs them inside a paint and returns the image. RowsOf and ColumnsOf then reduce one column or
// row of that image to the first and last position of a colour. Drawing arguments are document
// units while image positions are view pixels, so at zoom 150 the expected positions are one and a
// half times as large. Device state such as the background carries over from one Paint to the
// next.
constexpr QRgb kBase = 0xFFC0C0C0;  // the interface background
// Document colours keep red in the lowest byte, the reverse of QRgb: 0x0000FF is drawn as
// qRgb(255, 0, 0), and 0xFF0000 comes out blue. A grey reads the same both ways.
constexpr int32_t kGrey = 0x808080;

// One border side: where it is drawn and which rows or columns it covers.
struct BorderCase {
    // Becomes part of the GoogleTest name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    int zoom;
    int x, y, length, width, style;
    int32_t colour;
    // With start set (top or left), the line grows from its position towards higher rows or
    // columns; without it, the position is the last one covered. Width 6 at 20 thus covers 20 to
    // 25 for a top side and 15 to 20 for a bottom side.
    bool horizontal, start;
    QRgb expected;    // the colour of the line
    int first, last;  // rows (horizontal) or columns (vertical) it covers; -1 when nothing is drawn
    // In view pixels, unlike x and y, so it has to be scaled by hand: column 50 at zoom 100 is
    // column 75 at zoom 150.
    int probe;        // the column (horizontal) or row (vertical) looked at
};

// Opaque grey in QRgb layout, with the alpha byte set, because the value is compared directly with
// what QImage::pixel returns.
constexpr QRgb Grey(int v)
{
    return 0xFF000000u | (static_cast<QRgb>(v) << 16) | (static_cast<QRgb>(v) << 8) | static_cast<QRgb>(v);
}

// At zoom 150 a top side at 20 with width 6 starts on row 30 and is 9 rows deep, so it ends on row
// 38. Grey shades are half the channel for dark (128 gives 64) and halfway to 255 for light (96
// gives 176). Pure red moves by 65 instead: 255 falls to 190 in the dark shade, and the empty
// channels rise to 65 in the light one.
const BorderCase kBorderCases[] = {
    {"inset_top_grey_is_dark", 100, 10, 20, 100, 6, 155, kGrey, true, true, Grey(64), 20, 25, 50},
    {"inset_top_grey_at_zoom_150", 150, 10, 20, 100, 6, 155, kGrey, true, true, Grey(64), 30, 38, 75},
    {"inset_bottom_grey_is_light", 100, 10, 20, 100, 6, 155, 0x606060, true, false, Grey(176), 15, 20, 50},
    // Zoomed, a bottom or right side lies on the last view row or column of the box's last
    // document pixel (21 covers 31.5 to 33), not on its first.
    {"inset_bottom_at_zoom_150_on_the_last_row", 150, 10, 21, 100, 1, 155, 0x606060, true, false, Grey(176), 32, 32,
     75},
    {"inset_right_at_zoom_150_on_the_last_column", 150, 21, 10, 60, 1, 155, 0x606060, false, false, Grey(176), 32, 32,
     40},
    {"outset_top_grey_is_light", 100, 10, 20, 100, 6, 156, 0x606060, true, true, Grey(176), 20, 25, 50},
    {"groove_left_is_dark", 100, 30, 10, 60, 4, 153, kGrey, false, true, Grey(64), 30, 33, 40},
    {"ridge_right_is_dark", 100, 30, 10, 60, 4, 154, kGrey, false, false, Grey(64), 27, 30, 40},
    {"inset_top_red_takes_three_quarters", 100, 10, 20, 100, 2, 155, 0x0000FF, true, true, qRgb(190, 0, 0), 20, 21, 50},
    {"outset_top_red_light", 100, 10, 20, 100, 2, 156, 0x0000FF, true, true, qRgb(255, 65, 65), 20, 21, 50},
    {"solid_keeps_the_colour", 100, 10, 20, 100, 3, 151, 0x00FF00, true, true, qRgb(0, 255, 0), 20, 22, 50},
    {"double_is_one_solid_line", 100, 10, 20, 100, 3, 152, 0x00FF00, true, true, qRgb(0, 255, 0), 20, 22, 50},
    {"dotted_is_solid", 100, 10, 20, 100, 1, 149, 0xFF0000, true, true, qRgb(0, 0, 255), 20, 20, 50},
    {"dashed_is_solid", 100, 10, 20, 100, 1, 150, 0xFF0000, true, true, qRgb(0, 0, 255), 20, 20, 50},
    {"none_draws_nothing", 100, 10, 20, 100, 6, 1, 0xFF0000, true, true, qRgb(0, 0, 255), -1, -1, 50},
    {"hidden_draws_nothing", 100, 10, 20, 100, 6, 148, 0xFF0000, true, true, qRgb(0, 0, 255), -1, -1, 50},
    {"unknown_style_draws_nothing", 100, 10, 20, 100, 6, 4000, 0xFF0000, true, true, qRgb(0, 0, 255), -1, -1, 50},
    {"width_0_draws_nothing", 100, 10, 20, 100, 0, 151, 0xFF0000, true, true, qRgb(0, 0, 255), -1, -1, 50},
};

// The fixture already brings in testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class BorderLines : public DeviceFixture, public testing::WithParamInterface<BorderCase> {};

TEST_P(BorderLines, CoverTheirRowsInTheirShade)
{
    const BorderCase& c = GetParam();
    OutputDevice& device = MakeDevice(200, 100, c.zoom);
    const QImage image =
        Paint([&] { device.DrawBorderLine(c.x, c.y, c.length, c.width, c.style, c.colour, c.horizontal, c.start); });
    // A horizontal line is measured down one column and a vertical one along one row, so the span
    // found is the thickness of the line and not its length.
    const auto span = c.horizontal ? RowsOf(image, c.probe, c.expected) : ColumnsOf(image, c.probe, c.expected);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.second, c.last);
    // The span tells only the first and last match. The loop below also rules out gaps of another
    // colour inside the line and stray shades beside it.
    if (c.first >= 0) {
        // Nothing but the line and the background in the probe.
        for (int i = 0; i < (c.horizontal ? image.height() : image.width()); ++i) {
            const QRgb p = c.horizontal ? image.pixel(c.probe, i) : image.pixel(i, c.probe);
            EXPECT_TRUE(p == c.expected || p == kBase) << i;
        }
    } else {
        // Uses the document row as an image row and the probe as a column, which holds because the
        // rows that draw nothing are horizontal and at zoom 100. A new row of that kind must keep
        // to this.
        EXPECT_EQ(image.pixel(c.probe, c.y), kBase);
    }
}

INSTANTIATE_TEST_SUITE_P(OutputDevice, BorderLines, testing::ValuesIn(kBorderCases),
                         [](const testing::TestParamInfo<BorderCase>& info) { return std::string(info.param.name); });

// Both corners belong to the rectangle. Under zoom the right edge is the last view column of its
// document pixel: 19 ends at 20 * 1.5 - 1 = 29, whereas scaling 19 itself would stop at 28.
TEST_F(DeviceFixture, ClearRectIsInclusiveAndScaled)
{
    OutputDevice& device = MakeDevice(200, 100);
    QImage image = Paint([&] {
        device.SetBgColor(0x0000FF);
        device.ClearRect(10, 5, 19, 14);
    });
    EXPECT_EQ(ColumnsOf(image, 10, qRgb(255, 0, 0)), std::make_pair(10, 19));
    EXPECT_EQ(RowsOf(image, 10, qRgb(255, 0, 0)), std::make_pair(5, 14));

    OutputDevice& zoomed = MakeDevice(200, 100, 150);
    image = Paint([&] {
        zoomed.SetBgColor(0x0000FF);
        zoomed.ClearRect(10, 10, 19, 19);
    });
    EXPECT_EQ(ColumnsOf(image, 20, qRgb(255, 0, 0)), std::make_pair(15, 29));
    // Right edge past left edge: nothing.
    image = Paint([&] {
        zoomed.SetBgColor(0xFF0000);
        // The probe at (70, 80) lies where the rectangle would be if its swapped edges were put in
        // order, so blue there would show that it had been drawn.
        zoomed.ClearRect(50, 50, 40, 60);
    });
    // Still red because the paint began with the background set in the paint before; changing the
    // background inside a paint does not repaint what is already there.
    EXPECT_EQ(image.pixel(70, 80), qRgb(255, 0, 0));
}

TEST_F(DeviceFixture, TheFirstBackgroundFixesTheShades)
{
    OutputDevice& device = MakeDevice(200, 100);
    EXPECT_TRUE(device.IsDefaultBgColor());
    // Bit 25 marks the colour as the default one, so a caller that wants the plain colour has to
    // mask it off. A colour that was set comes back without the bit.
    EXPECT_EQ(device.GetBgColor(), 0xC0C0C0 | (1 << 25));
    device.SetBgColor(0x804020);
    EXPECT_FALSE(device.IsDefaultBgColor());
    // The second colour replaces the background but not the shades, which were derived when the
    // first one was set. That is why the cross below is not a shade of green.
    device.SetBgColor(0x00FF00);
    EXPECT_EQ(device.GetBgColor(), 0x00FF00);
    // The cross is drawn in the dark shade of the first colour (0x20, 0x40, 0x80 halved).
    const QImage image = Paint([&] { device.DrawCross(10, 10, 20, 20); });
    EXPECT_EQ(image.pixel(15, 15), qRgb(0x10, 0x20, 0x40));
    // The far end of the diagonal: a cross 20 wide from 10 ends on pixel 29.
    EXPECT_EQ(image.pixel(29, 29), qRgb(0x10, 0x20, 0x40));
    EXPECT_EQ(image.pixel(60, 60), qRgb(0, 255, 0));
}

// The shades come from the default background: 0xC0 halved is 0x60, and halfway from 0xC0 to 0xFF
// is 0xE0. A shaded rule is a sunken outline whose inside keeps the background, while an unshaded
// one is plain black.
TEST_F(DeviceFixture, RulesAndFramesUseTheShades)
{
    OutputDevice& device = MakeDevice(200, 100);
    QImage image = Paint([&] {
        device.DrawHorizontalRule(10, 10, 100, 4, true);
        device.DrawHorizontalRule(10, 30, 100, 1, false);
        device.Draw3DFrame(10, 50, 50, 30, 2, true);
    });
    const QRgb dark = 0xFF606060, light = 0xFFE0E0E0;
    EXPECT_EQ(image.pixel(50, 10), dark);
    EXPECT_EQ(image.pixel(10, 12), dark);
    EXPECT_EQ(image.pixel(50, 13), light);
    // The right side of the rule stands on column 110, the start plus the length, so the rule
    // covers one column more than its length.
    EXPECT_EQ(image.pixel(110, 12), light);
    EXPECT_EQ(image.pixel(50, 11), kBase);
    EXPECT_EQ(image.pixel(50, 30), qRgb(0, 0, 0));
    // Sunken: dark top and left two pixels deep, light bottom and right.
    EXPECT_EQ(image.pixel(30, 50), dark);
    EXPECT_EQ(image.pixel(30, 51), dark);
    EXPECT_EQ(image.pixel(30, 52), kBase);
    EXPECT_EQ(image.pixel(10, 60), dark);
    EXPECT_EQ(image.pixel(30, 79), light);
    EXPECT_EQ(image.pixel(30, 78), light);
    // The frame, unlike the rule, ends inside its size: 50 wide from 10 has its last column at 59,
    // and 30 high from 50 has its last row at 79.
    EXPECT_EQ(image.pixel(59, 60), light);

    OutputDevice& zoomed = MakeDevice(200, 100, 150);
    image = Paint([&] { zoomed.DrawHorizontalLine(10, 10, 20); });
    // Both ends are scaled and both are drawn: 10 becomes 15 and 10 + 20 becomes 45.
    EXPECT_EQ(ColumnsOf(image, 15, qRgb(0, 0, 0)), std::make_pair(15, 45));
}

TEST_F(DeviceFixture, AZoomedShadedRuleEndsOnTheLastRowOfItsBox)
{
    // Rows 10 to 13 are view rows 15 to 20 at 150 percent.
    OutputDevice& zoomed = MakeDevice(200, 100, 150);
    const QImage image = Paint([&] { zoomed.DrawHorizontalRule(10, 10, 100, 4, true); });
    const QRgb dark = 0xFF606060, light = 0xFFE0E0E0;
    EXPECT_EQ(RowsOf(image, 75, dark), std::make_pair(15, 15));
    EXPECT_EQ(RowsOf(image, 75, light), std::make_pair(20, 20));
    // Column 165 is the right side, 110 * 1.5. It is light over the full height, so the top right
    // corner belongs to the light sides.
    EXPECT_EQ(RowsOf(image, 165, light), std::make_pair(15, 20));
    // The dark left side stops one row short, because the bottom left corner belongs to the light
    // bottom line.
    EXPECT_EQ(RowsOf(image, 15, dark), std::make_pair(15, 19));
    EXPECT_EQ(image.pixel(75, 21), kBase);
}

// Inversion takes each channel from 255, so a second pass over the same rectangle gives the first
// colour back. The second paint relies on the background set in the first.
TEST_F(DeviceFixture, InvertingTwiceRestoresThePixels)
{
    OutputDevice& device = MakeDevice(100, 60);
    QImage image = Paint([&] {
        device.SetBgColor(0x204080);
        device.ClearRect(0, 0, 99, 59);
        device.InvertRect(10, 10, 20, 20);
    });
    EXPECT_EQ(image.pixel(15, 15), qRgb(255 - 0x80, 255 - 0x40, 255 - 0x20));
    EXPECT_EQ(image.pixel(35, 15), qRgb(0x80, 0x40, 0x20));
    image = Paint([&] {
        device.ClearRect(0, 0, 99, 59);
        device.InvertRect(10, 10, 20, 20);
        device.InvertRect(10, 10, 20, 20);
    });
    EXPECT_EQ(image.pixel(15, 15), qRgb(0x80, 0x40, 0x20));
}

// The calls made before the paint must be dropped, not kept for later: the corner pixel they would
// have touched is still the background after the next paint.
TEST_F(DeviceFixture, NothingDrawsOutsideAPaint)
{
    OutputDevice& device = MakeDevice(100, 60);
    EXPECT_FALSE(device.IsPainting());
    device.DrawRectangle(0, 0, 50, 50);
    device.DrawBorderLine(0, 0, 50, 5, 151, 0, true, true);
    device.DrawString(0, 0, "x", 1);
    device.InvertRect(0, 0, 10, 10);
    bool painting = false;
    const QImage image = Paint([&] { painting = device.IsPainting(); });
    EXPECT_TRUE(painting);
    EXPECT_FALSE(device.IsPainting());
    EXPECT_EQ(image.pixel(0, 0), kBase);
}

TEST_F(DeviceFixture, PaintHandsTheDocumentTheVisibleRectangleInDocumentUnits)
{
    MakeDevice(300, 150, 150);
    // The empty callback is enough, since what is checked is the rectangle the owner receives
    // during the paint: 300 x 150 view pixels divided by 1.5 give 200 x 100.
    Paint([] {});
    EXPECT_EQ(m_owner.rect[0], 0);
    EXPECT_EQ(m_owner.rect[1], 0);
    EXPECT_EQ(m_owner.rect[2], 200);
    EXPECT_EQ(m_owner.rect[3], 100);
}

// An update rectangle in view pixels and what the view is asked to repaint (w 0: nothing).
struct UpdateCase {
    const char* name;
    int x, y, w, h;
    int ex, ey, ew, eh;
};

// The view is 200 x 100, and the part outside is cut off: x 190 with width 50 leaves 10 columns,
// and x -5 with width 20 leaves 15 starting at 0. Far edges are exclusive, so a rectangle from -30
// with width 30 ends at 0 and touches nothing.
const UpdateCase kUpdateCases[] = {
    {"inside", 10, 10, 20, 20, 10, 10, 20, 20},           {"straddles_right_edge", 190, 10, 50, 5, 190, 10, 10, 5},
    {"straddles_left_edge", -5, 10, 20, 5, 0, 10, 15, 5}, {"straddles_top_and_bottom", 10, -10, 5, 200, 10, 0, 5, 100},
    {"wholly_left", -30, 10, 30, 5, 0, 0, 0, 0},          {"wholly_above", 10, -30, 5, 30, 0, 0, 0, 0},
    {"starts_at_right_edge", 200, 10, 5, 5, 0, 0, 0, 0},  {"starts_at_bottom_edge", 10, 100, 5, 5, 0, 0, 0, 0},
    {"negative_size", 10, 10, -5, 5, 0, 0, 0, 0},
};

class UpdateClipping : public DeviceFixture, public testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateClipping, AsksTheViewOnlyForTheVisiblePart)
{
    const UpdateCase& c = GetParam();
    OutputDevice& device = MakeDevice(200, 100);
    auto* view = dynamic_cast<OffscreenDeviceView*>(device.GetView());
    ASSERT_NE(view, nullptr);
    // Building and sizing the device may already have caused updates, so the test counts from here
    // and not from zero.
    const int before = view->updateCount();
    device.Update(c.x, c.y, c.w, c.h);
    if (c.ew == 0) {
        // Only the count is checked here; the last rectangle would be one from an earlier request.
        EXPECT_EQ(view->updateCount(), before);
        return;
    }
    ASSERT_EQ(view->updateCount(), before + 1);
    EXPECT_EQ(view->lastUpdate(), QRect(c.ex, c.ey, c.ew, c.eh));
}

INSTANTIATE_TEST_SUITE_P(OutputDevice, UpdateClipping, testing::ValuesIn(kUpdateCases),
                         [](const testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

// Scaling down drops the fraction: 800 / 1.5 gives 533. The rendering width first gives up 16 view
// pixels, so it is 784 at zoom 100 and 522 at zoom 150; the height gives up none.
TEST_F(DeviceFixture, SizesAreDocumentUnitsUnderZoom)
{
    OutputDevice& device = MakeDevice(800, 600, 150);
    EXPECT_EQ(device.GetWinWidthUnscaled(), 800);
    EXPECT_EQ(device.GetWinHeightUnscaled(), 600);
    EXPECT_EQ(device.GetWinWidth(), 533);
    EXPECT_EQ(device.GetWinHeight(), 400);
    EXPECT_EQ(device.GetRenderingViewWidth(), 522);
    EXPECT_EQ(device.GetRenderingViewHeight(), 400);
    // -4.5 is cut towards zero, not rounded down to -5.
    EXPECT_EQ(device.Scale(-3), -4);
    // Huge values are capped at 1 << 23, so the 64-bit product never reaches the int result
    // unbounded.
    EXPECT_EQ(device.Scale(int64_t {1} << 40), 1 << 23);
    OutputDevice& plain = MakeDevice(800, 600, 100);
    EXPECT_EQ(plain.GetRenderingViewWidth(), 784);
    EXPECT_EQ(plain.GetWinWidth(), 800);
    EXPECT_EQ(plain.Scale(333), 333);
    EXPECT_EQ(plain.Unscale(333), 333);
}

TEST_F(DeviceFixture, CursorKindsMapToShapesAndSomeLeaveTheCursor)
{
    OutputDevice& device = MakeDevice();
    QWidget* viewport = device.GetViewWidget()->viewport();
    device.SetCursor(13);
    EXPECT_EQ(viewport->cursor().shape(), Qt::IBeamCursor);
    // Kinds 4 and 15 leave the cursor alone, which shows only because the I-beam was set just
    // before; the order of these calls matters.
    device.SetCursor(4);
    EXPECT_EQ(viewport->cursor().shape(), Qt::IBeamCursor);
    device.SetCursor(15);
    EXPECT_EQ(viewport->cursor().shape(), Qt::IBeamCursor);
    device.SetCursor(14);
    EXPECT_EQ(viewport->cursor().shape(), Qt::WaitCursor);
    device.SetCursor(3);
    EXPECT_EQ(viewport->cursor().shape(), Qt::BitmapCursor);
    // Read after kind 3 has already needed the hand, so the two further calls must reuse it. The
    // count of 1 shows that it is built once and then shared.
    const int builds = HandCursorBuildCount();
    HandCursor();
    HandCursor();
    EXPECT_EQ(HandCursorBuildCount(), builds);
    EXPECT_EQ(builds, 1);
}

// Font metrics in DejaVu Sans.
class DejaVuDevice : public DeviceFixture {
protected:
    // The tests below expect exact pixel counts that hold for this one font. Skipping here also
    // keeps their bodies from running, so they can dereference m_device without a check.
    void SetUp() override
    {
        if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
            GTEST_SKIP() << "DejaVu Sans is not installed";
        OutputDevice& device = MakeDevice(200, 100);
        device.GetFontAttributes()->SetFamily("DejaVu Sans");
        device.SetFontSize(16);
    }
};

TEST_F(DejaVuDevice, MetricsAndWidthsComeFromTheUnzoomedFont)
{
    OutputDevice& device = *m_device;
    EXPECT_EQ(device.GetFontAscent(), 15);
    EXPECT_EQ(device.GetFontDescent(), 5);
    // The device counts one pixel more than the font metrics do: 15 + 5 is 20, against a metrics
    // height of 19, which is also the line height.
    EXPECT_EQ(device.GetFontAscent() + device.GetFontDescent(), device.GetFontMetrics().height() + 1);
    EXPECT_EQ(device.GetLineHeight(), 19);
    EXPECT_EQ(device.GetTextWidthRaw("0000", 4), 41);
    device.SetZoom(150);
    // The zoom must not change the measure, because layout works in document units: the width
    // stays at 41 at zoom 150.
    EXPECT_EQ(device.GetTextWidthRaw("0000", 4), 41);
    device.SetFontSize(10);
    EXPECT_EQ(device.GetLineHeight(), 12);
    device.SetFontSize(11);
    EXPECT_EQ(device.GetLineHeight(), 13);
    device.SetFontSize(14);
    EXPECT_EQ(device.GetLineHeight(), 16);
}

// Bold begins at step 6 of SetFontWeight, with 5 still counting as not bold, while the attributes
// report weights in hundreds: 700 after SetBold and 400 after SetNotBold.
TEST_F(DejaVuDevice, WeightsAreOneToOne)
{
    OutputDevice& device = *m_device;
    device.SetBold();
    EXPECT_EQ(device.GetFontAttributes()->GetWeight(), 700);
    EXPECT_TRUE(device.IsBold());
    device.SetFontWeight(6);
    EXPECT_TRUE(device.IsBold());
    device.SetFontWeight(5);
    EXPECT_FALSE(device.IsBold());
    device.SetNotBold();
    EXPECT_EQ(device.GetFontAttributes()->GetWeight(), 400);
}

TEST_F(DejaVuDevice, LongAndOddTextsMeasureWithoutConversion)
{
    OutputDevice& device = *m_device;
    const std::string longText(5000, '\xA0');
    const std::string spaces(5000, ' ');
    // 4096 bytes and more are measured as they are: no-break spaces stay no-break spaces.
    EXPECT_EQ(device.GetTextWidthNbsp(longText.data(), 5000), device.GetTextWidthRaw(longText.data(), 5000));
    // Below the 4096-byte limit the no-break spaces are turned into plain spaces first, so both
    // widths must agree.
    EXPECT_EQ(device.GetTextWidthNbsp("\xA0\xA0", 2), device.GetTextWidthRaw("  ", 2));
    std::string bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    // The buffer holds each byte value once, starting with a zero byte, so the text has to be
    // taken by its length and not up to a terminator.
    EXPECT_GT(device.GetTextWidthRaw(bytes.data(), 256), 0);
    EXPECT_EQ(device.GetTextWidthRaw(nullptr, 5), 0);
    EXPECT_EQ(device.GetTextWidthRaw("abc", -1), 0);
    const QImage image = Paint([&] {
        device.DrawString(0, 0, longText.data(), 5000);
        device.DrawStringNbsp(0, 20, longText.data(), 5000);
        device.DrawNormalizedString(0, 40, spaces.data(), 5000, true, true);
        // Set after the long texts are drawn, so that only the last string is red and the scan
        // below can tell it apart.
        device.SetColorValue(0x0000FF);
        device.DrawString(5, 60, "IIII", 4);
    });
    // The red text lies below y 60 only.
    int reddest = -1;
    // Scans from the top and keeps the first row with a red pixel. The colour limits leave room
    // for smoothed glyph edges and exclude the grey background, whose green is far above 60.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 5; x < 40; ++x) {
            const QColor p(image.pixel(x, y));
            if (p.red() > 200 && p.green() < 60 && reddest < 0)
                reddest = y;
        }
    }
    // Shows that y is the top of the text and not its baseline, since letters standing on a
    // baseline at 60 would reach above it. If no red is found, the value is still -1 and the check
    // fails too.
    EXPECT_GE(reddest, 60);
}

// White-space normalization: input, collapse, output.
struct NormalizeCase {
    const char* name;
    const char* input;
    int length;
    bool collapse;
    const char* output;
};

// A run of blanks, tabs and line breaks shrinks to one space, even at the start of the text. A
// no-break space becomes a space but does not join the run, so "a\xA0 b" keeps two. The blank
// after \xA0 also ends the escape; a letter such as b directly after it would be read as another
// hex digit.
const NormalizeCase kNormalizeCases[] = {
    {"collapse_mixed_run", "a \t\n b", 6, true, "a b"},
    {"collapse_leading_pair_keeps_one", "  x", 3, true, " x"},
    {"no_collapse_each_byte_a_space", "a \t\nb", 5, false, "a   b"},
    {"nbsp_becomes_space_and_is_not_white", "a\xA0 b", 4, true, "a  b"},
    {"empty", "", 0, true, ""},
    {"only_white", "\r\n\t", 3, true, " "},
};

class Normalize : public testing::TestWithParam<NormalizeCase> {};

TEST_P(Normalize, MapsWhiteSpaceToSpaces)
{
    const NormalizeCase& c = GetParam();
    // A copy, because the function writes the new length back through the pointer and the table is
    // constant.
    int length = c.length;
    const char* out = NormalizeWhitespace(c.input, &length, c.collapse);
    EXPECT_EQ(std::string(out, length), c.output);
}

INSTANTIATE_TEST_SUITE_P(OutputDevice, Normalize, testing::ValuesIn(kNormalizeCases),
                         [](const testing::TestParamInfo<NormalizeCase>& info) {
                             return std::string(info.param.name);
                         });

// From 4096 bytes on, the source pointer itself comes back and the length stays, even with
// collapsing asked for. Shorter texts come back in a buffer that may in turn be passed in as the
// source.
TEST(NormalizeWhitespace, LongTextsComeBackUnchangedAndTheBufferMayBeTheSource)
{
    const std::string text(4096, '\t');
    int length = 4096;
    EXPECT_EQ(NormalizeWhitespace(text.data(), &length, true), text.data());
    EXPECT_EQ(length, 4096);
    int first = 5;
    const char* once = NormalizeWhitespace("a\xA0\t\tb", &first, true);
    // Copied before the second call, which may write over the text that once points to.
    const std::string kept(once, first);
    int again = first;
    const char* twice = NormalizeWhitespace(once, &again, true);
    EXPECT_EQ(kept, "a  b");
    // The second pass gives a different result: the former no-break space is now a plain space and
    // collapses with its neighbour.
    EXPECT_EQ(std::string(twice, again), "a b");
}

// A run of spaces counts once, as the two before "three" show, and the one at the end of "one two
// " does not count because no word follows it.
TEST(CountWordGaps, CountsSpacesAfterWords)
{
    EXPECT_EQ(CountWordGaps("one two  three", 14), 2);
    EXPECT_EQ(CountWordGaps("one two ", 8), 1);
    EXPECT_EQ(CountWordGaps("   ", 3), 0);
    EXPECT_EQ(CountWordGaps(nullptr, 3), 0);
}

}  // namespace

namespace {

TEST_F(DeviceFixture, DocumentSizesReachTheViewScaledAndSwitchTheBars)
{
    OutputDevice& device = MakeDevice(200, 100, 150);
    // At zoom 150 the document is 1500 x 75 in a view of 200 x 100, so only the width overflows
    // and only the horizontal bar comes on.
    device.SetDocumentSize(1000, 50, 20, 0);
    auto* view = dynamic_cast<OffscreenDeviceView*>(device.GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->contentsWidth(), 1500);
    EXPECT_EQ(view->contentsHeight(), 75);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view->contentsX(), 30);
    EXPECT_EQ(device.GetScrollX(), 20);
    device.SetScrollX(57);
    EXPECT_EQ(view->contentsX(), 85);
    // 57 is 85.5 in the view and is stored as 85. Dividing back gives 56.67, so plain truncation
    // would return 56; the getter must still give the value that was set.
    EXPECT_EQ(device.GetScrollX(), 57);
    device.RefreshView();
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Scrolling mode 0: no bars ever, and the whole width to lay out.
    m_owner.zoom = 100;
    // Replaces the device used so far and destroys it, so neither device nor view may be used from
    // here on.
    m_device = std::make_unique<OutputDevice>(&m_owner, 0);
    m_device->SetViewSize(200, 100);
    m_device->SetDocumentSize(1000, 1000, 0, 0);
    EXPECT_EQ(m_device->GetViewWidget()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The whole 200 pixels: without bars, the 16 pixels set aside in the other mode are not taken
    // off.
    EXPECT_EQ(m_device->GetRenderingViewWidth(), 200);
}

// A factory that makes offscreen views of 300 x 200 pixels, or none when told so.
class CountingViewFactory : public DeviceViewFactory {
public:
    DeviceView* CreateView(OutputDevice* device) override
    {
        // Counted before the check, so a request that gets no view is counted as well.
        ++made;
        if (!makeViews)
            return nullptr;
        auto* view = new OffscreenDeviceView(device);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(300, 200);
        last = view;
        return view;
    }

    bool makeViews = true;
    int made = 0;
    // A QPointer turns null when its object is deleted, which lets the test see the view die with
    // its device.
    QPointer<OffscreenDeviceView> last;
};

TEST_F(DeviceFixture, AnInstalledFactoryMakesTheViewAndTheDeviceOwnsIt)
{
    CountingViewFactory factory;
    DeviceViewFactory::Install(&factory);
    {
        // The inner scope ends the device while the factory still exists, so the check after it
        // can look at what became of the view.
        OutputDevice device(&m_owner, 2);
        EXPECT_EQ(factory.made, 1);
        ASSERT_FALSE(factory.last.isNull());
        EXPECT_EQ(device.GetView(), static_cast<DeviceView*>(factory.last.data()));
        EXPECT_EQ(device.GetWinWidthUnscaled(), 300);
        EXPECT_EQ(device.GetWinHeightUnscaled(), 200);
        // The device starts with both scroll bars off, whoever made the view.
        EXPECT_EQ(factory.last->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(factory.last->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
    EXPECT_TRUE(factory.last.isNull());

    // A factory that makes none leaves the device its own view.
    factory.makeViews = false;
    {
        OutputDevice device(&m_owner, 2);
        // The factory was asked a second time before the device fell back to its own view, which
        // starts at 800 x 600.
        EXPECT_EQ(factory.made, 2);
        EXPECT_NE(dynamic_cast<OffscreenDeviceView*>(device.GetView()), nullptr);
        EXPECT_EQ(device.GetWinWidthUnscaled(), 800);
        EXPECT_EQ(device.GetWinHeightUnscaled(), 600);
    }
    // The factory is a local object and the installed pointer outlives this test, so it has to be
    // taken out before the function returns.
    DeviceViewFactory::Install(nullptr);
}

TEST_F(DeviceFixture, APaintOfAScrolledViewDrawsRelativeToTheVisibleArea)
{
    OutputDevice& device = MakeDevice(200, 100);
    device.SetDocumentSize(2000, 2000, 300, 400);
    const QImage image = Paint([&] {
        device.SetBgColor(0x0000FF);
        device.ClearRect(0, 0, 9, 9);
    });
    // Makes sure the view really is scrolled; at offset 0 the pixel checks below would hold
    // without proving anything.
    ASSERT_EQ(device.GetViewWidget()->horizontalScrollBar()->value(), 300);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(9, 9), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(10, 10), qRgb(255, 0, 0));
}

}  // namespace
