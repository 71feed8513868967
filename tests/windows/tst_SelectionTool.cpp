// tests/windows/tst_SelectionTool.cpp
// tirel-window against a page peer: drags onto the clipboard, the selection painted inverted and cleared without residue, find, style access and the global history file.
#include "tests/windows/WindowsToolFixture.h"

#include "tests/support/TestNames.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowsToolTest;

// Two paragraphs of one 40-pixel line each at the top of the view.
constexpr const char* kTwoParagraphs = "<title>Two</title><body style=\"margin:0\">"
                                       "<p style=\"margin:0;font-size:24px;line-height:40px\">First words here</p>"
                                       "<p style=\"margin:0;font-size:24px;line-height:40px\">Second line</p>";

// Each test writes its pages, makes one or more runs of the tool from a list of words, and then
// checks the printed lines that Matching picks out or the pictures the run saved. The page written
// in SetUp serves the drag and inversion tests; the others write their own or need none.
class SelectionToolTest : public WindowsToolTest {
protected:
    void SetUp() override
    {
        WindowsToolTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the page would be written on a half-built fixture.
        if (HasFatalFailure())
            return;
        WritePage("two.html", kTwoParagraphs);
    }
    // Pixels darker than mid grey inside the rectangle.
    static int DarkPixels(const QImage& image, const QRect& area)
    {
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=
        // in both loops: QRect(0, 0, 100, 40) covers x 0 to 99 and y 0 to 39, 4000 pixels. The
        // area must lie within the picture, as QImage::pixel has no valid answer outside it.
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    }
    // The tool saves to this path and the test loads from it, so both must use the same name.
    std::string Picture(const char* name) const { return home.filePath(QString::fromLatin1(name)).toStdString(); }
};

TEST_F(SelectionToolTest, ADragPutsTheTwoParagraphsOnTheClipboardEitherWayAndAClickLeavesIt)
{
    const ToolRun run =
        Run({"open", "@P@/two.html", "wait", "select-text", "2,20", "790,60", "clipboard", "select-text", "790,60",
             "2,20", "clipboard", "select-text", "100,20", "100,20", "selection", "clipboard"});
    ASSERT_EQ(run.exitCode, 0);
    // The doubled backslashes are meant: the tool prints a line break as the characters \r\n,
    // which keeps each answer on one line. The third entry is read after the click, when the
    // selection is already "none".
    EXPECT_EQ(Matching(run, "1 clipboard"),
              (std::vector<std::string> {"1 clipboard \"First words here\\r\\nSecond line\"",
                                         "1 clipboard \"First words here\\r\\nSecond line\"",
                                         "1 clipboard \"First words here\\r\\nSecond line\""}));
    EXPECT_EQ(Matching(run, "1 selection"), (std::vector<std::string> {"1 selection none"}));
}

TEST_F(SelectionToolTest, TheSelectionShowsInvertedAndAClickClearsItWithoutResidue)
{
    // All three pictures come from one run, so they show the same view and differ only by the
    // selection. The click at 400,300 falls below both lines, which end at y 80.
    const ToolRun run =
        Run({"open", "@P@/two.html", "wait", "png", Picture("before.png"), "selectall", "png", Picture("selected.png"),
             "select-text", "400,300", "400,300", "png", Picture("cleared.png")});
    ASSERT_EQ(run.exitCode, 0);
    const QImage before(QString::fromStdString(Picture("before.png")));
    const QImage selected(QString::fromStdString(Picture("selected.png")));
    const QImage cleared(QString::fromStdString(Picture("cleared.png")));
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(selected.isNull());
    ASSERT_FALSE(cleared.isNull());
    // The selected text's boxes are mostly dark (inverted white); the text alone is not.
    const QRect firstLine(0, 0, 100, 40);
    // Inverting turns the white around the letters dark and the letters light, so the dark count
    // must rise well beyond the text's own. With 600 dark pixels before, more than 1200 are needed
    // after.
    EXPECT_GT(DarkPixels(selected, firstLine), 2 * DarkPixels(before, firstLine));
    // QImage's comparison fails on differing formats, so both sides are brought to RGB32 first. It
    // then covers the whole picture, and one leftover inverted pixel is enough to fail.
    EXPECT_EQ(cleared.convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
}

TEST_F(SelectionToolTest, AFocusedLinkShowsInvertedOnlyWithInvertActiveElement)
{
    // The link's line is the first 40 pixels; Tab focuses it; Shift+Tab past the last link
    // wraps back to it, and the picture after a second focus must not invert twice.
    WritePage("link.html",
              "<body style=\"margin:0;background:white\">"
              "<p style=\"margin:0;font-size:24px;line-height:40px\"><a href=\"b.html\">Linked words</a>"
              " plain</p><p><a href=\"c.html\">other</a></p>");
    // Every call is a separate run with its own preference value, so no focus carries over from
    // one picture to the next. The lambda returns an image, which rules out the ASSERT macros
    // inside it; null pictures are caught after the calls instead.
    const auto picture = [&](const char* name, const char* invert, std::vector<std::string> keys) {
        std::vector<std::string> arguments {"--set", std::string("User Prefs|Invert Active Element=") + invert, "open",
                                            "@P@/link.html", "wait"};
        for (const std::string& key : keys)
            arguments.insert(arguments.end(), {"key", key});
        arguments.insert(arguments.end(), {"png", Picture(name)});
        const ToolRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 0);
        // One focus line is expected per key, so a key that moved no focus shows up here and not
        // just as a puzzling picture. Without keys the count is 0.
        EXPECT_EQ(Matching(run, "1 focus").size(), keys.size());
        return QImage(QString::fromStdString(Picture(name))).convertToFormat(QImage::Format_RGB32);
    };
    const QImage none = picture("none.png", "1", {});
    const QImage outlined = picture("outlined.png", "0", {"Tab"});
    const QImage inverted = picture("inverted.png", "1", {"Tab"});
    // The page has two links, so three Tabs go to the first, to the second and round to the first
    // again. The result must equal the picture after a single Tab.
    const QImage again = picture("again.png", "1", {"Tab", "Tab", "Tab"});
    ASSERT_FALSE(none.isNull() || outlined.isNull() || inverted.isNull() || again.isNull());
    const QRect linkLine(0, 0, 150, 40);
    EXPECT_NE(outlined, none) << "the focus shows";
    // The two limits leave a gap between the cases: if the plain line has 300 dark pixels, an
    // outline must stay under 600 and an inversion must pass 1200.
    EXPECT_LT(DarkPixels(outlined, linkLine), 2 * DarkPixels(none, linkLine)) << "an outline inverts nothing";
    EXPECT_GT(DarkPixels(inverted, linkLine), 4 * DarkPixels(none, linkLine)) << "the link's boxes show inverted";
    EXPECT_EQ(again, inverted) << "the focus came round to the same link";
}

TEST_F(SelectionToolTest, FindSelectsEachMatchInTurnWrapsAndScrollsToIt)
{
    // The hundred filler paragraphs push the second match out of the first view, so finding it has
    // to scroll.
    std::string tall = "<title>Tall</title><body style=\"margin:0\"><p>needle one</p>";
    for (int i = 0; i < 100; ++i)
        tall += "<p>filler " + std::to_string(i) + "</p>";
    WritePage("tall.html", tall + "<p>needle two</p>");
    // The finds run in order: first match, second match, wrap to the first, a case-sensitive
    // "Needle" that the lower-case page lacks, and an upward search. Each selection word reports
    // on the find just before it.
    const ToolRun run = Run({"open",      "@P@/tall.html", "wait", "find",   "needle",    "selection", "find", "needle",
                             "selection", "scroll",        "find", "needle", "selection", "scroll",    "find", "Needle",
                             "case",      "selection",     "find", "needle", "up",        "selection"});
    ASSERT_EQ(run.exitCode, 0);
    // The fourth entry shows that a failed find leaves nothing selected, not even the match found
    // before it.
    EXPECT_EQ(Matching(run, "1 selection"),
              (std::vector<std::string> {"1 selection \"needle\"", "1 selection \"needle\"", "1 selection \"needle\"",
                                         "1 selection none", "1 selection \"needle\""}));
    const std::vector<std::string> found = Matching(run, "1 found");
    // Five finds give four "found" lines and one "not-found". The count is fatal on mismatch
    // because the lines are indexed below.
    ASSERT_EQ(found.size(), 4u);
    // The wrap finds the first match again.
    EXPECT_EQ(found[2], found[0]);
    EXPECT_NE(found[1], found[0]);
    EXPECT_EQ(Matching(run, "1 not-found"), (std::vector<std::string> {"1 not-found"}));
    // The second match lay far below the view: the view moved to it, and back up at the wrap.
    const std::vector<std::string> scrolls = Matching(run, "1 scroll");
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_NE(scrolls[0], "1 scroll 0,0");
    EXPECT_EQ(scrolls[1], "1 scroll 0,0");
}

struct StyleCase {
    const char* name;
    // One or more style commands, each made of "style", an element's id, a property and, to set
    // it, a value. They follow the words that open the page.
    std::vector<std::string> words;
    // One line per style command, holding the value after that command; a command that sets prints
    // the value read back.
    std::vector<std::string> expected;
};

class StyleToolTest : public WindowsToolTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleToolTest, TheValueReadBackAfterSettingIt)
{
    // The boxes differ in positioning: r is relative, p is static and a is absolute with a
    // z-index.
    WritePage("style.html",
              "<body style=\"margin:0\"><div id=r style=\"position:relative;left:10px;width:100px;height:30px;"
              "background:#00ff00;color:#0000ff\">box</div><p id=p style=\"color:#123456\">plain</p>"
              "<div id=a style=\"position:absolute;left:200px;top:100px;width:50px;height:50px;z-index:1\">A</div>");
    std::vector<std::string> words {"open", "@P@/style.html", "wait"};
    words.insert(words.end(), GetParam().words.begin(), GetParam().words.end());
    const ToolRun run = Run(words);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "1 style"), GetParam().expected);
}

// Where a value can't be taken as given, the expected line shows what the box holds: 99999 becomes
// 32767, -4 becomes 0, and an unknown colour leaves #0000ff. For the static p, -32768 stands for
// an automatic z-index, which setting 3 does not change.
const StyleCase kStyleCases[] = {
    {"colour_read_and_set",
     {"style", "r", "color", "style", "r", "color", "#ff0000"},
     {"1 style r color \"#0000ff\"", "1 style r color \"#ff0000\""}},
    {"invalid_colour_changes_nothing", {"style", "r", "color", "nonsense"}, {"1 style r color \"#0000ff\""}},
    {"background", {"style", "r", "background", "#000080"}, {"1 style r background \"#000080\""}},
    {"relative_left_is_the_offset",
     {"style", "r", "left", "style", "r", "left", "40"},
     {"1 style r left 10", "1 style r left 40"}},
    {"width_held_to_32767", {"style", "r", "width", "99999"}, {"1 style r width 32767"}},
    {"negative_height_is_0", {"style", "r", "height", "-4"}, {"1 style r height 0"}},
    {"visibility",
     {"style", "r", "visibility", "style", "r", "visibility", "hidden", "style", "r", "visibility", "hidden"},
     {"1 style r visibility \"visible\"", "1 style r visibility \"hidden\"", "1 style r visibility \"hidden\""}},
    {"z_index",
     {"style", "a", "z-index", "style", "a", "z-index", "7"},
     {"1 style a z-index 1", "1 style a z-index 7"}},
    {"z_index_of_a_static_box_stays_auto", {"style", "p", "z-index", "3"}, {"1 style p z-index -32768"}},
    {"static_left_is_its_x", {"style", "p", "left", "25"}, {"1 style p left 25"}},
    {"no_such_element", {"style", "nothing", "color"}, {"1 style nothing none"}},
};

INSTANTIATE_TEST_SUITE_P(Properties, StyleToolTest, ::testing::ValuesIn(kStyleCases), tirel::test::NameField());

TEST_F(SelectionToolTest, TheGlobalHistoryIsWrittenAtTheEndAndReadAtTheNextStart)
{
    const ToolRun first = Run({"open", "@P@/a.html", "wait", "open", "@P@/b.html", "wait", "ghistory"});
    ASSERT_EQ(first.exitCode, 0);
    // The latest visit comes first, so b.html is number 1 although it was opened second.
    const std::vector<std::string> listed = Matching(first, "1 ghistory");
    ASSERT_EQ(listed.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the end
    // of the line open.
    EXPECT_EQ(listed[0].rfind("1 ghistory 1 \"B\" http://127.0.0.1:P/b.html ", 0), 0u);
    EXPECT_EQ(listed[1].rfind("1 ghistory 2 \"A\" http://127.0.0.1:P/a.html ", 0), 0u);
    QFile file(home.filePath(".tirel/historyrc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Each entry takes three lines, and the file ends with a line break: 2 * 3 lines plus the
    // empty piece after the last break make 7. Entries stand oldest first, the reverse of the
    // listing.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "A");
    // The file holds the real port, where the tool's compared output has P.
    EXPECT_EQ(lines[1], "http://127.0.0.1:" + QByteArray::fromStdString(port) + "/a.html");
    EXPECT_EQ(lines[3], "B");
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    const ToolRun second = Run({"open", "@P@/c.html", "wait", "ghistory"});
    ASSERT_EQ(second.exitCode, 0);
    const std::vector<std::string> again = Matching(second, "1 ghistory");
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0].rfind("1 ghistory 1 \"C\" ", 0), 0u);
    // The first 13 characters are "1 ghistory 1 ", including the entry's number. They are cut off
    // because the new visit moves B from 1 to 2 and A from 2 to 3, while the rest must survive the
    // restart unchanged.
    EXPECT_EQ(again[1].substr(13), listed[0].substr(13));
    EXPECT_EQ(again[2].substr(13), listed[1].substr(13));
}

TEST_F(SelectionToolTest, ADamagedHistoryFileKeepsWhatCameBeforeTheDamage)
{
    QDir(home.path()).mkpath(".tirel");
    QFile file(home.filePath(".tirel/historyrc"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first entry has its three lines; the second breaks off before its number and must be
    // dropped.
    file.write("Old\nhttp://old.example/\n100\nCut\nhttp://cut.example/\n");
    file.close();
    // No page is opened, so the listing holds only what was read from the file.
    const ToolRun run = Run({"ghistory"});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "1 ghistory"), (std::vector<std::string> {"1 ghistory 1 \"Old\" http://old.example/ 100"}));
}

}  // namespace
