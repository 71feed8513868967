// tests/windows/tst_StyleObjectsTool.cpp
// tirel-window against a page peer: an element's style object reads and writes the formatted box (places, sizes, colours, visibility, z-index) and keeps other names as plain properties.
#include "tests/windows/TwoOriginsToolFixture.h"

#include "tests/support/TestNames.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowObjectsToolTest;

// The unnamed namespace keeps this type apart from the StyleCase of the tool's style command
// tests, which has other fields.
struct StyleCase {
    const char* name;
    const char* expression;  // s is the style of the placed box a, p of a plain paragraph
    const char* value;       // the eval line's value
};

// Box a sets every property the reading cases ask for except visibility and clip. Paragraph p sets
// none, which gives the unset answers, and r has only a relative offset.
constexpr const char* kStylePage =
    "<title>S</title><body>"
    "<div id=a style=\"position: absolute; left: 200px; top: 100px; width: 50px; height: 40px; z-index: 1;"
    " color: #102030; background: #405060\">A</div>"
    "<p id=p>para</p>"
    "<div id=r style=\"position: relative; left: 30px\">r</div>"
    "</body>";

class StyleObjectTest : public WindowObjectsToolTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleObjectTest, ReadsAndWritesTheFormattedBox)
{
    WritePage("s.html", kStylePage);
    // The declarations of s and p come first in the same script, so a case can use both. eval
    // answers with the value of the last statement, so an expression that writes must end by
    // reading something back.
    const ToolRun run = Run({"open", "@P@/s.html", "wait", "eval",
                             std::string("var s = document.getElementById('a').style,"
                                         " p = document.getElementById('p').style; ") +
                                 GetParam().expression});
    ASSERT_EQ(run.exitCode, 0);
    // The line carries the type as well as the value, so a case also fixes whether a property
    // answers with a number or a string.
    EXPECT_EQ(Evals(run), (std::vector<std::string> {GetParam().value}));
}

// Cases with several reads join them into one string to fit the single answer. Numbers are cut to
// whole pixels (70.9 gives 70) and held to the range (1e12 gives 32767). In WidthIsAPlainProperty
// the answer "50 10" shows the box keeping its width of 50 while the object merely remembers the
// 10.
const StyleCase kStyleCases[] = {
    // Reads
    {"PlaceAndSize", "[s.left, s.pixelLeft, s.top, s.pixelTop, s.pixelWidth, s.pixelHeight].join()",
     "string \"200,200,100,100,50,40\""},
    {"RelativeLeftIsItsOffset", "document.getElementById('r').style.left", "number 30"},
    {"Colours", "[s.color, s.background, s.backgroundColor].join()", "string \"#102030,#405060,#405060\""},
    {"VisibilityUnsetIsVisible", "s.visibility", "string \"visible\""},
    {"ClipUnsetIsAnEmptyRect", "s.clip", "string \"rect()\""},
    {"ZIndex", "s.zIndex", "number 1"},
    {"ZIndexOfAStaticBoxIsAuto", "p.zIndex", "string \"auto\""},
    {"BackgroundColorUnsetIsEmpty", "p.backgroundColor", "string \"\""},
    {"BackgroundUnsetIsNotAnswered", "typeof p.background", "string \"undefined\""},
    {"WidthIsNoStyleName", "typeof s.width + typeof s.display", "string \"undefinedundefined\""},
    // Writes
    {"TextLeftIsTakenAsItsNumber", "s.left = '10'; s.left", "number 10"},
    {"PixelWidthChangesTheBox", "s.pixelWidth = 70.9; s.pixelWidth", "number 70"},
    {"WidthIsAPlainProperty", "s.width = 10; s.pixelWidth + ' ' + s.width", "string \"50 10\""},
    {"ColourByName", "s.color = 'red'; s.color", "string \"#ff0000\""},
    {"ColourByNumber", "s.color = 0x00ff80; s.color", "string \"#00ff80\""},
    {"InvalidColourChangesNothing", "s.color = 'no such colour'; s.color", "string \"#102030\""},
    {"NegativeColourChangesNothing", "s.color = -1; s.color", "string \"#102030\""},
    {"BackgroundColorIsTheBackground", "s.backgroundColor = '#000080'; s.background", "string \"#000080\""},
    {"NoBackgroundOfItsOwnStaysNone", "p.background = 'red'; typeof p.background", "string \"undefined\""},
    {"Hidden", "s.visibility = 'hidden'; s.visibility", "string \"hidden\""},
    {"UnknownVisibilityChangesNothing", "s.visibility = 'sideways'; s.visibility", "string \"visible\""},
    {"ZIndexFromText", "s.zIndex = '5'; s.zIndex", "number 5"},
    {"HugeNumbersAreHeld", "s.pixelWidth = 1e12; s.pixelWidth", "number 32767"},
    {"NaNIsZero", "s.pixelHeight = NaN; s.pixelHeight", "number 0"},
    {"DisplayIsAPlainProperty", "s.display = 'none'; s.display + ' ' + s.pixelWidth", "string \"none 50\""},
};

// ValuesIn takes the whole table, so a new row becomes a test by itself. GoogleTest requires the
// generated names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Names, StyleObjectTest, ::testing::ValuesIn(kStyleCases), tirel::test::NameField());

TEST_F(WindowObjectsToolTest, AStyleObjectOfAFramesetAnswersNothing)
{
    WritePage("set.html", "<frameset id=fs cols=\"50%,50%\"><frame src=\"f.html\"><frame src=\"f.html\"></frameset>");
    WritePage("f.html", "<p>f");
    // The colour reads back as "red", just as written; a formatted box would answer "#ff0000", as
    // ColourByName shows. zIndex was never written, so it is undefined.
    const ToolRun run = Run({"open", "@P@/set.html", "wait", "eval",
                             "var st = document.getElementById('fs').style; st.color = 'red';"
                             " typeof st + ' ' + st.color + ' ' + st.zIndex"});
    ASSERT_EQ(run.exitCode, 0);
    // Written names stay plain properties of the object.
    EXPECT_EQ(Evals(run), (std::vector<std::string> {"string \"object red undefined\""}));
}

TEST_F(WindowObjectsToolTest, AScriptMovesAndColoursABoxOnTheScreen)
{
    WritePage("move.html",
              "<body style=\"margin: 0; background: white\">"
              "<div id=a style=\"position: absolute; left: 0; top: 0; width: 40px; height: 40px;"
              " background: #0000ff\"></div>");
    const std::string picture = home.filePath("moved.png").toStdString();
    // The picture is taken after the script in the same run, so it shows the moved box. The
    // closing 1 merely gives eval a simple value to print.
    const ToolRun run =
        Run({"open", "@P@/move.html", "wait", "eval",
             "var s = document.getElementById('a').style; s.left = 100; s.top = 50; s.background = '#00c000'; 1", "png",
             picture});
    ASSERT_EQ(run.exitCode, 0);
    const QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    // The 40-pixel box now covers x 100 to 139 and y 50 to 89, so 120,70 lies well inside it, and
    // #00c000 is 0, 192, 0 in decimal. The point 20,20 was the middle of the box before the move.
    EXPECT_EQ(image.pixelColor(120, 70), QColor(0, 192, 0));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white)) << "the box's old place is repainted";
}

}  // namespace
