// tests/layout/tst_RenderPaint.cpp
// tirel-render's painted pages and box lookups: the viewport and the whole document as PNG, the page colour, and the box at a point.
#include "tests/layout/DeviceFixture.h"
#include "tests/layout/RenderToolRun.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using tirel::test::Render;
using tirel::test::ToolRun;

class RenderPaint : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }
    QString Page(const std::string& html)
    {
        const QString path = m_home.filePath(QStringLiteral("page%1.html").arg(++m_pages));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.data(), static_cast<qint64>(html.size()));
        return path;
    }
    ToolRun Run(QStringList more) const { return Render(QStringList {QStringLiteral("--home"), m_home.path()} + more); }
    QString Png() const { return m_home.filePath(QStringLiteral("out.png")); }

    QTemporaryDir m_home;
    int m_pages = 0;
};

TEST_F(RenderPaint, AtNamesTheBoxAtEachPoint)
{
    const QString page = Page("<body style=\"margin:0;padding:0\"><div id=a style=\"height:40px\"></div>");
    const ToolRun run = Run({"--at", "5,40", "--at", "5,41", "--at", "-1,0", "--at", "100000,5", page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "at 5,40 block DIV#a 0 0 784 40\n"
              "at 5,41 none\n"
              "at -1,0 none\n"
              "at 100000,5 none\n");
}

struct ColourCase {
    const char* name;
    const char* html;
    QStringList settings;
    QRgb page;  // a pixel outside every box
};

const ColourCase kColourCases[] = {
    {"body_bgcolor",
     "<body bgcolor=\"#102030\" style=\"margin:0\"><div style=\"height:20px\"></div>",
     {},
     qRgb(0x10, 0x20, 0x30)},
    {"background_preference",
     "<body style=\"margin:0\"><div style=\"height:20px\"></div>",
     {"--set", "Background|Red=200", "--set", "Background|Green=100", "--set", "Background|Blue=50"},
     qRgb(200, 100, 50)},
    // A CSS background of BODY or the document element is the page's: it fills the view below
    // the document too; the document element's wins over BODY's.
    {"body_css_background",
     "<body style=\"margin:0;background:#405060\"><div style=\"height:20px\"></div>",
     {},
     qRgb(0x40, 0x50, 0x60)},
    {"root_css_background_before_body",
     "<style>html{background:#102030}</style><body style=\"margin:0;background:#405060\"><div "
     "style=\"height:20px\"></div>",
     {},
     qRgb(0x10, 0x20, 0x30)},
};

class RenderPageColour : public RenderPaint, public testing::WithParamInterface<ColourCase> {};

TEST_P(RenderPageColour, FillsTheViewOutsideTheBoxes)
{
    const ColourCase& c = GetParam();
    const ToolRun run = Run(c.settings + QStringList {"--png", Png(), Page(c.html)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QFile file(Png());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(26);
    // 8 bits per channel, colour type 2: RGB without alpha.
    ASSERT_EQ(header.size(), 26);
    EXPECT_EQ(header[24], 8);
    EXPECT_EQ(header[25], 2);
    const QImage image(Png());
    EXPECT_EQ(image.pixel(400, 300), c.page);
}

INSTANTIATE_TEST_SUITE_P(Sources, RenderPageColour, testing::ValuesIn(kColourCases),
                         [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST_F(RenderPaint, PngPaintsBordersAndBackgroundsOfThePage)
{
    const QString page =
        Page("<body style=\"margin:0;background:#ffffff\">"
             "<div style=\"margin:10px;height:40px;border:5px solid #0000ff;background:#00ff00\"></div>"
             "<div style=\"float:left;width:30px;height:30px;background:#ff0000\"></div>"
             "<div style=\"height:60px;background:#000000\"></div>");
    const ToolRun run = Run({"--png", Png(), page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage image(Png());
    ASSERT_EQ(image.size(), QSize(800, 600));
    // The first DIV's box is (18, 18, 748, 50) (BODY keeps 8 pixels inside), the float and the
    // block after it start at (8, 78).
    EXPECT_EQ(image.pixel(20, 40), qRgb(0, 0, 0xFF));        // the left border
    EXPECT_EQ(image.pixel(764, 40), qRgb(0, 0, 0xFF));       // the right border
    EXPECT_EQ(image.pixel(100, 40), qRgb(0, 0xFF, 0));       // its background
    EXPECT_EQ(image.pixel(5, 5), qRgb(0xFF, 0xFF, 0xFF));    // BODY's colour around it
    EXPECT_EQ(image.pixel(17, 20), qRgb(0xFF, 0xFF, 0xFF));  // nothing of the border outside its box
    EXPECT_EQ(image.pixel(20, 17), qRgb(0xFF, 0xFF, 0xFF));
    // The float stands over the block after it.
    EXPECT_EQ(image.pixel(15, 90), qRgb(0xFF, 0, 0));
    EXPECT_EQ(image.pixel(100, 90), qRgb(0, 0, 0));
}

// The box of the n-th line of a dump that starts with prefix: its document position.
bool BoxAt(const std::string& dump, const std::string& prefix, int n, int* x, int* y)
{
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = dump.find(prefix, i == 0 ? 0 : at + 1);
        if (at == std::string::npos)
            return false;
    }
    const size_t abs = dump.find("abs=", at);
    return abs != std::string::npos && std::sscanf(dump.c_str() + abs, "abs=%d,%d", x, y) == 2;
}

// Rows y0..y1 at column x that have the colour.
int RowsOfColour(const QImage& image, int x, int y0, int y1, QRgb colour)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        n += image.pixel(x, y) == colour;
    return n;
}

TEST_F(RenderPaint, CollapsedBordersDrawEachEdgeOnceSplitBetweenItsCells)
{
    const QString page = Page(
        "<body style=\"margin:0;background:#ffffff\">"
        "<table style=\"border-collapse:collapse;border:4px solid #0000ff\">"
        "<tr><td style=\"width:40px;height:20px;padding:0;border:1px solid #000000;border-bottom:3px solid #ff0000\">"
        "</td><td style=\"width:40px;padding:0;border:1px solid #000000\"></td></tr>"
        "<tr><td style=\"width:40px;height:20px;padding:0;border:1px solid #000000\"></td>"
        "<td style=\"width:40px;padding:0;border:1px solid #000000\"></td></tr></table>");
    const ToolRun run = Run({"--png", Png(), page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ToolRun boxes = Run({"--boxes", page});
    ASSERT_EQ(boxes.exitCode, 0) << boxes.err;
    const QImage image(Png());
    const QRgb red = qRgb(0xFF, 0, 0);
    const QRgb blue = qRgb(0, 0, 0xFF);
    // The 3-pixel edge between the first column's cells: 3 red rows, no more.
    EXPECT_EQ(RowsOfColour(image, 20, 0, 100, red), 3);
    // The table's 4-pixel edge, drawn by the outer cells, once: 4 blue rows above, 4 below.
    EXPECT_EQ(RowsOfColour(image, 20, 0, 30, blue), 4);
    int firstRed = -1;
    for (int y = 0; y < 100 && firstRed < 0; ++y) {
        if (image.pixel(20, y) == red)
            firstRed = y;
    }
    ASSERT_GE(firstRed, 0);
    // The upper cell's box ends after 2 of them, where the second row starts.
    int x = 0, y = 0;
    ASSERT_TRUE(BoxAt(boxes.out, "        block TR ", 1, &x, &y)) << boxes.out;
    EXPECT_EQ(y, firstRed + 2);
}

TEST_F(RenderPaint, EmptyCellsShowTheirBordersOnlyUnderEmptyCellsShow)
{
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show);
        const QString page = Page(std::string("<body style=\"margin:0;background:#ffffff\"><table border=1 "
                                              "cellspacing=4") +
                                  (show ? " style=\"empty-cells:show\"" : "") +
                                  "><tr><td style=\"width:30px;height:30px\"></td><td style=\"width:30px\">x</td>"
                                  "</tr><tr><td style=\"height:30px\">y</td></tr></table>");
        const ToolRun run = Run({"--png", Png(), page});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const ToolRun boxes = Run({"--boxes", page});
        ASSERT_EQ(boxes.exitCode, 0) << boxes.err;
        const QImage image(Png());
        const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
        // The second row's slot without a cell: a 1-pixel grey border, white inside.
        int x = 0, y = 0;
        ASSERT_TRUE(BoxAt(boxes.out, "          block - ", 0, &x, &y)) << boxes.out;
        EXPECT_EQ(image.pixel(x, y + 10), show ? qRgb(200, 200, 200) : white);
        EXPECT_EQ(image.pixel(x + 10, y + 10), white);
        // The first cell, without content: its own border only under show.
        ASSERT_TRUE(BoxAt(boxes.out, "          block TD ", 0, &x, &y)) << boxes.out;
        EXPECT_EQ(image.pixel(x, y + 10) != white, show);
        // A cell with content keeps its border.
        ASSERT_TRUE(BoxAt(boxes.out, "          block TD ", 1, &x, &y)) << boxes.out;
        EXPECT_NE(image.pixel(x, y + 10), white);
    }
}

TEST_F(RenderPaint, AnUnderlineRunsBelowItsTextAsWideAsTheText)
{
    // The text is laid out on the device that paints it, and the wrapper of U keeps its
    // baseline once the layout is complete.
    const QString page = Page("<body style=\"margin:0;color:#ff0000\"><u>xxxxxxxx</u>");
    const ToolRun run = Run({"--png", Png(), "--boxes", page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage image(Png());
    const QRgb red = qRgb(0xFF, 0, 0);
    int inkTop = -1, inkBottom = -1, inkLeft = image.width(), inkRight = -1;
    int lineRow = -1, lineLength = 0;
    for (int y = 0; y < 40; ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < 300; ++x) {
            if (image.pixel(x, y) != red) {
                run = 0;
                continue;
            }
            longest = std::max(longest, ++run);
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
        }
        if (longest > lineLength) {
            lineLength = longest;
            lineRow = y;
        }
        if (longest > 0 && inkTop < 0)
            inkTop = y;
        if (longest > 0)
            inkBottom = y;
    }
    ASSERT_GE(inkTop, 0);
    EXPECT_EQ(lineRow, inkBottom) << "the underline is the lowest ink";
    EXPECT_GT(lineRow, inkTop + 4);
    EXPECT_EQ(lineLength, inkRight - inkLeft + 1) << run.out;
}

TEST_F(RenderPaint, FullPaintsTheWholeDocumentAtTheRenderingWidth)
{
    const QString page = Page("<body style=\"margin:0\"><div style=\"height:1500px;background:#0000ff\"></div>"
                              "<div style=\"height:10px;background:#ff0000\"></div>");
    const ToolRun run = Run({"--png", Png(), "--full", page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage image(Png());
    // The rendering width, and the root box's height (the page and BODY's insets).
    EXPECT_EQ(image.width(), 784);
    ASSERT_GE(image.height(), 1510);
    ASSERT_LE(image.height(), 1550);
    int red = 0;
    for (int y = image.height() - 40; y < image.height(); ++y)
        red += image.pixel(20, y) == qRgb(0xFF, 0, 0);
    EXPECT_EQ(red, 10);
}

TEST_F(RenderPaint, FullStopsAtTheMostRows)
{
    const QString page = Page("<body style=\"margin:0\"><div style=\"height:40000px\"></div>");
    const ToolRun run = Run({"--png", Png(), "--full", page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(QImage(Png()).height(), 32767);
}

// Pixels darker than mid grey in columns x0..x1 of rows y0..y1.
int DarkPixels(const QImage& image, int x0, int x1, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            n += qGray(image.pixel(x, y)) < 128;
    }
    return n;
}

struct SpacingCase {
    const char* name;
    const char* style;
    int blankFrom, blankTo;  // columns without ink between the second word and the third
    int inkFrom, inkTo;      // columns the third word is drawn in
};

// The test font is 12 pixels a glyph: "aa bb ccc" is 108 pixels of a 120-pixel line.
const SpacingCase kSpacingCases[] = {
    // Justified: the 12 pixels go to the two gaps, 6 each, so "ccc" starts at 72 + 12.
    {"justified_line_widens_its_gaps", "text-align:justify", 67, 83, 85, 119},
    // Word spacing of its own: 4 pixels more after each blank, "ccc" at 72 + 8.
    {"word_spacing", "word-spacing:4px", 65, 79, 81, 115},
};

class RenderSpacing : public RenderPaint, public testing::WithParamInterface<SpacingCase> {};

TEST_P(RenderSpacing, TextIsDrawnWhereItsBoxesWereLaidOut)
{
    const SpacingCase& c = GetParam();
    const QString page =
        Page(std::string("<body style=\"margin:0;padding:0;background:#ffffff;font-family:'Nimbus Mono PS "
                         "[urw]';font-size:20px;line-height:27px\"><div style=\"width:120px;") +
             c.style + "\">aa bb ccc dddd</div>");
    const ToolRun run = Run({"--png", Png(), page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage image(Png());
    EXPECT_EQ(DarkPixels(image, c.blankFrom, c.blankTo, 0, 26), 0);
    EXPECT_GT(DarkPixels(image, c.inkFrom, c.inkTo, 0, 26), 20);
}

INSTANTIATE_TEST_SUITE_P(Gaps, RenderSpacing, testing::ValuesIn(kSpacingCases),
                         [](const testing::TestParamInfo<SpacingCase>& info) { return std::string(info.param.name); });

struct RuleCase {
    const char* name;
    int zoom;
    int left, top, right, bottom;  // the view pixels the rule's box covers
};

// The rule's box is (8, 11) to (109, 15) in document pixels at every zoom.
const RuleCase kRuleCases[] = {
    {"zoom_100", 100, 8, 11, 109, 15},
    // 8 x 1.5 = 12, 11 x 1.5 = 16.5; the box ends above 110 x 1.5 = 165 and 16 x 1.5 = 24.
    {"zoom_150", 150, 12, 16, 164, 23},
};

class RenderRule : public RenderPaint, public testing::WithParamInterface<RuleCase> {};

TEST_P(RenderRule, ShadedEdgesMeetAtTheScaledBoxEnds)
{
    const RuleCase& c = GetParam();
    const QString page = Page("<body style=\"padding:0;background:#ffffff\"><div style=\"width:102px;padding:11px 0 0 "
                              "8px\"><hr size=5 style=\"margin:0\"></div>");
    const ToolRun run = Run({"--zoom", QString::number(c.zoom), "--png", Png(), "--boxes", page});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.out.find("block HR 8 11 102 5 abs=8,11"), std::string::npos) << run.out;
    const QImage image(Png());
    const QRgb dark = qRgb(100, 100, 100), light = qRgb(228, 228, 228), white = qRgb(255, 255, 255);
    const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
    // Dark above and to the left, light below and to the right, each one view pixel deep.
    EXPECT_EQ(RowsOf(image, midX, dark), std::make_pair(c.top, c.top));
    EXPECT_EQ(RowsOf(image, midX, light), std::make_pair(c.bottom, c.bottom));
    EXPECT_EQ(ColumnsOf(image, midY, dark), std::make_pair(c.left, c.left));
    EXPECT_EQ(ColumnsOf(image, midY, light), std::make_pair(c.right, c.right));
    // The light edges run the whole side: the right one down to the bottom row, the bottom one
    // out to the right column, and nothing lies outside the box.
    EXPECT_EQ(image.pixel(c.right, c.bottom - 1), light);
    EXPECT_EQ(image.pixel(c.right - 1, c.bottom), light);
    EXPECT_EQ(image.pixel(c.left, c.bottom), light);
    for (int x = c.left - 2; x <= c.right + 2; ++x) {
        EXPECT_EQ(image.pixel(x, c.top - 1), white) << x;
        EXPECT_EQ(image.pixel(x, c.bottom + 1), white) << x;
    }
    for (int y = c.top - 2; y <= c.bottom + 2; ++y) {
        EXPECT_EQ(image.pixel(c.left - 1, y), white) << y;
        EXPECT_EQ(image.pixel(c.right + 1, y), white) << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, RenderRule, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(RenderPaint, UnwritablePngExitsWithOneAndTheReason)
{
    const QString page = Page("<body>x");
    const QString target = m_home.filePath(QStringLiteral("missing/dir/out.png"));
    const ToolRun run = Run({"--png", target, page});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("tirel-render: cannot write " + target.toStdString() + ": "), std::string::npos) << run.err;
}

}  // namespace
