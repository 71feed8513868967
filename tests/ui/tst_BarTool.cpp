// tests/ui/tst_BarTool.cpp
// tirel-ui's bar commands run as a program: button images from a button set, grey copies and their cache, the button bar's and window bar's dumps and steps.
#include "tests/net/ToolProcess.h"
#include "tests/support/TestNames.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

// Runs a command-line tool as a separate process in a temporary home and compares its printed
// lines with the expected text. The fixture fills a button folder with good and broken files plus
// the ini that names them, and Run points the tool at that folder. Tests that need other settings,
// or none, call RunTool directly. Steps passed with --do build on one another within one process,
// so their order matters: a second click means something else than the first.
const QString Tool = QStringLiteral(TIREL_UI_TOOL);

class BarToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // A directory with an image's name, for the Save key. mkpath also creates the parent
        // folder, which the saves below need because they create no folders themselves.
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("buttons/folder.png")));
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(QColor(200, 100, 40));
        ASSERT_TRUE(image.save(home.filePath(QStringLiteral("buttons/new.png"))));
        QImage indexed(4, 4, QImage::Format_Indexed8);
        // Entry 0 is opaque and entry 1 fully transparent. fill(0) gives all 16 pixels the first
        // entry, then only pixel 1,1 is moved to the second.
        indexed.setColorTable({qRgb(200, 100, 40), qRgba(0, 0, 0, 0)});
        indexed.fill(0);
        indexed.setPixel(1, 1, 1);
        // Where Qt cannot write GIF, the same name receives PNG data, so the file's extension does
        // not tell its format. Either way the image has a colour table.
        ASSERT_TRUE(indexed.save(home.filePath(QStringLiteral("buttons/indexed.gif")), "GIF") ||
                    indexed.save(home.filePath(QStringLiteral("buttons/indexed.gif")), "PNG"));
        // The length is given because the data starts with a zero byte: read as a C string it
        // would be empty. Four bytes and the eight of " garbage" make 12.
        Write("buttons/binary.png", QByteArray("\x00\x01\x02\xff garbage", 12));
        // The Toolbar keys cover a good file, a missing one, a directory, unreadable data and an
        // empty value, in the order of icon indexes 0 to 4. Keys left out here are the ones
        // expected to come out as built in.
        Write("buttons/buttons.ini",
              "[Toolbar]\nNew=new.png\nOpen=missing.png\nSave=folder.png\nPrint=binary.png\n"
              "Copy=\n[Progressbar]\nStop=new.png\n");
    }
    // The name is relative to the home. The file is closed when the function returns, so the data
    // is on disk before the tool starts.
    void Write(const char* name, const QByteArray& data)
    {
        QFile file(home.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // The two prepends run in reverse: the value goes in first, then --set before it, so the tool
    // sees --set, the setting, and then the test's own arguments.
    std::string Run(QStringList arguments, int expectedExit = 0)
    {
        arguments.prepend(QStringLiteral("User Prefs|Button Directory=") + home.filePath(QStringLiteral("buttons")));
        arguments.prepend(QStringLiteral("--set"));
        return RunTool(Tool, home, arguments, expectedExit);
    }
    // GoogleTest makes a new fixture object for each test, so no test sees the files or
    // preferences another one left.
    QTemporaryDir home;
};

struct IconCase {
    const char* name;
    const char* kind;
    const char* index;
    const char* line;  // "PATH" stands for the button folder
};

// A key that names something unusable gives null, not the built-in image, and an empty value
// counts as such a key. Only an absent key falls back to the built-in image, and where there is
// none the result is empty.
const IconCase kIcons[] = {
    {"named file", "0", "0", "icon 0 0 file \"PATH/new.png\" 32x32\n"},
    {"missing file is null", "0", "1", "icon 0 1 null\n"},
    {"directory is null", "0", "2", "icon 0 2 null\n"},
    {"binary file is null", "0", "3", "icon 0 3 null\n"},
    {"empty name is null", "0", "4", "icon 0 4 null\n"},
    {"no key is built in", "0", "5", "icon 0 5 builtin 32x32\n"},
    {"no built-in image", "0", "14", "icon 0 14 empty\n"},
    {"progress bar file", "1", "16", "icon 1 16 file \"PATH/new.png\" 32x32\n"},
    {"progress bar built in", "1", "17", "icon 1 17 builtin 20x16\n"},
    {"outside the table", "0", "99", "icon 0 99 empty\n"},
};

class IconToolTest : public BarToolTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconToolTest, LineNamesWhereTheImageCameFrom)
{
    // The temporary folder's name changes from run to run, so the table cannot hold it and it is
    // put in here.
    const QString expected =
        QString::fromLatin1(GetParam().line).replace(QStringLiteral("PATH"), home.filePath(QStringLiteral("buttons")));
    EXPECT_EQ(Run({"icon", GetParam().kind, GetParam().index}), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(BarTool, IconToolTest, ::testing::ValuesIn(kIcons), NameField());

TEST_F(BarToolTest, MissingButtonSetGivesBuiltInImages)
{
    // Run is not used, because its button folder holds a usable new.png. With a set file that does
    // not exist, icon 0 must come out built in.
    EXPECT_EQ(RunTool(Tool, home, {"--set", "User Prefs|Button Set=nothing.ini", "icon", "0", "0"}, 0),
              "icon 0 0 builtin 32x32\n");
}

TEST_F(BarToolTest, GreyCopyFollowsTheFormulaAndIsCachedOnce)
{
    // ((b + g) / 2 + r) / 2 for (200, 100, 40): (70 + 200) / 2 = 135.
    EXPECT_EQ(Run({"gray", home.filePath("buttons/new.png"), "0,0", "31,31", "32,0"}),
              "gray 32x32 depth=32\n"
              "pixel 0,0 135,135,135,255\n"
              "pixel 31,31 135,135,135,255\n"
              "pixel 32,0 outside\n"
              "cache miss\n"
              "cache hit\n");
}

TEST_F(BarToolTest, IndexedImageStaysIndexedAndKeepsItsTransparentEntry)
{
    // ((g + r) / 2 + b) / 2 for (200, 100, 40): (150 + 40) / 2 = 95.
    const std::string out = Run({"gray", home.filePath("buttons/indexed.gif"), "0,0", "1,1"});
    // The colour table weighs the channels differently from the 32-bit image: the same colour
    // gives 95 here and 135 there. The depth of 8 shows that the copy was not converted to 32
    // bits.
    EXPECT_EQ(out,
              "gray 4x4 depth=8\n"
              "pixel 0,0 95,95,95,255\n"
              "pixel 1,1 0,0,0,0\n"
              "cache miss\n"
              "cache hit\n");
}

TEST_F(BarToolTest, UnreadableImageIsReported)
{
    // The tool must exit with 1 and print this one line, with no pixel or cache lines after it.
    EXPECT_EQ(Run({"gray", home.filePath("buttons/binary.png")}, 1), "gray null\n");
}

// The example of the simple layout: its buttons in order, Back and Forward disabled.
TEST_F(BarToolTest, SimpleButtonBarShowsItsNineWidgets)
{
    const std::string out = RunTool(Tool, home, {"--set", "User Prefs|ToolBar Type=1", "buttonbar"}, 0);
    std::string shown;
    for (const QString& line : QString::fromStdString(out).split(QLatin1Char('\n'))) {
        // The dump lists hidden widgets too, and these must not enter the comparison.
        if (!line.contains(QStringLiteral(" shown=1")))
            continue;
        // Split at the quote marks and counted from 0, section 3 is the second quoted text: in a
        // "x" b "y" it is y.
        if (line.startsWith(QStringLiteral("  separator")))
            shown += "| ";
        else
            shown += line.section(QLatin1Char('"'), 3, 3).toStdString() + " ";
        if (line.contains(QStringLiteral("\"Back\"")) || line.contains(QStringLiteral("\"Forward\""))) {
            EXPECT_TRUE(line.contains(QStringLiteral(" enabled=0 "))) << line.toStdString();
        }
    }
    EXPECT_EQ(shown, "New | Print Hotlist Back Reload Forward | Home ") << out;
    // rfind limited to position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(out.rfind("bar - \"Button bar\" options=", 0), 0u) << out;
}

TEST_F(BarToolTest, ButtonBarClickCallsItsSlotAndTheMenuWritesOneKey)
{
    const std::string out = RunTool(
        Tool, home, {"buttonbar", "--do", "click button 7", "--do", "rclick bar", "--do", "choose &Simple layout"}, 0);
    EXPECT_NE(out.find("do click button 7\ncall hotlistVisibilityToggle()\n"), std::string::npos) << out;
    EXPECT_NE(out.find("item - \"&Properties...\""), std::string::npos) << out;
    EXPECT_NE(out.find("pref User Prefs|Toolbar Type=1\n"), std::string::npos) << out;
}

TEST_F(BarToolTest, WindowBarShowsOneButtonPerTitleAndReportsClicks)
{
    const std::string out = RunTool(Tool, home,
                                    {"windowbar", "One", "Two", "--do", "click button 1", "--do", "click button 1",
                                     "--do", "hover button 2", "--do", "hover none", "--do", "key button 2 Right"},
                                    0);
    EXPECT_EQ(out.rfind("bar - \"Window bar\" rows=1 size=", 0), 0u) << out;
    EXPECT_NE(out.find("  button - \"One\" window=1 title=\"One\" on=0 bold=0 "), std::string::npos) << out;
    // The title given last is the active window at first, which is why the first click on button 1
    // activates it.
    EXPECT_NE(out.find("  button - \"Two\" window=2 title=\"Two\" on=1 bold=1 "), std::string::npos) << out;
    // The pointer comes over the button first: an empty window has no address to show.
    EXPECT_NE(out.find("do click button 1\nsignal buttonBorderCrossed(\"\")\nsignal clicked(1,1)\n"
                       "caption \"Tirel 4.0b1 - [One]\"\n"),
              std::string::npos)
        << out;
    // The second click finds window 1 active: it asks to minimize it.
    EXPECT_NE(out.find("signal clicked(1,0)\n"), std::string::npos) << out;
    // The clicks left the pointer on button 1, so moving to button 2 crosses two borders, out of
    // one and into the other. Leaving for nowhere crosses one.
    EXPECT_NE(out.find("do hover button 2\nsignal buttonBorderCrossed(\"\")\nsignal buttonBorderCrossed(\"\")\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("do hover none\nsignal buttonBorderCrossed(\"\")\n"), std::string::npos) << out;
    // Right on the last of the two buttons wraps round to the first.
    EXPECT_NE(out.find("do key button 2 Right\nfocus button 1\n"), std::string::npos) << out;
}

TEST_F(BarToolTest, WindowBarOverflowsIntoTheArrowMenuAndTiles)
{
    // The arrow's menu is read before the option step, which gives the bar its second row. The
    // last step dumps the bar again to show the new row count.
    const std::string out = RunTool(Tool, home,
                                    {"windowbar", "--width", "300", "A", "B", "C", "D", "--do", "menu arrow", "--do",
                                     "option 2 1", "--do", "bardump"},
                                    0);
    // The arrow takes the last 20 of the 300 pixels, so it starts at 280.
    EXPECT_NE(out.find("  button arrow \"\" shown=1 geom=280,0,20,"), std::string::npos) << out;
    EXPECT_NE(out.find("  item - \"C\""), std::string::npos) << out;
    EXPECT_NE(out.find("  item - \"D\""), std::string::npos) << out;
    EXPECT_EQ(out.find("  item - \"A\""), std::string::npos) << out;
    EXPECT_NE(out.find("bar - \"Window bar\" rows=2 "), std::string::npos) << out;
}

TEST_F(BarToolTest, DropOnAWindowButtonOpensThereAndOnTheBarAnew)
{
    const std::string out = RunTool(Tool, home,
                                    {"windowbar", "One", "--do", "drop button 1 uri http://127.0.0.1:9/a", "--do",
                                     "drop bar uri http://127.0.0.1:9/b"},
                                    0);
    EXPECT_NE(out.find("do drop button 1 uri http://127.0.0.1:9/a\ndrop accepted\n"), std::string::npos) << out;
    EXPECT_NE(out.find("do drop bar uri http://127.0.0.1:9/b\n"), std::string::npos) << out;
    EXPECT_NE(out.find("opened window"), std::string::npos) << out;
}

}  // namespace
}  // namespace tirel::test
