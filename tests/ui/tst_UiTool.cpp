// tests/ui/tst_UiTool.cpp
// The tirel-ui developer tool run as a program: its dialogs, the main command and its steps, and bad usage.
#include "tests/net/ToolProcess.h"
#include "tests/support/LinePattern.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

const QString Tool = QStringLiteral(TIREL_UI_TOOL);

// The output with every size=WxH written as size=WxH: sizes follow the fonts of the machine.
std::string WithoutSizes(const std::string& text)
{
    return QString::fromStdString(text)
        .replace(QRegularExpression(QStringLiteral("size=\\d+x\\d+")), QStringLiteral("size=WxH"))
        .toStdString();
}

class UiToolTest : public ::testing::Test {
protected:
    std::string Run(const QStringList& arguments, int expectedExit)
    {
        return WithoutSizes(RunTool(Tool, home, arguments, expectedExit));
    }
    QTemporaryDir home;
};

TEST_F(UiToolTest, EscapeOnAnOkCancelDialogCancels)
{
    EXPECT_EQ(Run({"dialog", "base", "36", "4", "--do", "key Escape"}, 0),
              "dialog - \"\" size=WxH escape=32\n"
              "  group buttonbox \"\"\n"
              "    stretch - \"\"\n"
              "    button - \"OK\" id=4 enabled=1 default=1\n"
              "    button - \"Cancel\" id=32 enabled=1\n"
              "do key Escape\n"
              "signal cancelClicked()\n"
              "signal hidden()\n"
              "result 0\n");
}

TEST_F(UiToolTest, MainShowsTheDocumentWindowWithItsAddress)
{
    const std::string out = Run({"main", "tirel:about"}, 0);
    EXPECT_EQ(out.rfind("window \"Tirel main window\" \"Tirel 4.0b1 - [", 0), 0u) << out;
    EXPECT_NE(out.find("window documentwindow "), std::string::npos) << out;
    EXPECT_NE(out.find(" value=\"tirel:about\"\n"), std::string::npos) << out;
    // The page view holds the focus at start; F8 hands it to the address field.
    EXPECT_EQ(out.find("focus=1"), std::string::npos) << out;
    const std::string moved = Run({"main", "tirel:about", "--do", "key F8", "--do", "dump"}, 0);
    const std::string after = moved.substr(moved.find("do dump"));
    EXPECT_NE(after.find("combo \"document history\" \"\" enabled=1 focus=1 value=\"tirel:about\"\n"),
              std::string::npos)
        << moved;
}

TEST_F(UiToolTest, AnAddressWithAPasswordNeverShowsIt)
{
    const std::string out = Run({"main", "http://user:s3cret@127.0.0.1:9/"}, 0);
    EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
    EXPECT_NE(out.find("user"), std::string::npos) << out;
}

// Closing the main window asks; Escape keeps the program, OK ends it and stores the boxes.
TEST_F(UiToolTest, ClosingTheMainWindowAsksAndOkStoresTheSettings)
{
    const std::string out = Run({"main", "tirel:about", "--do", "close", "--do", "key Escape", "--do", "close", "--do",
                                 "click &Do not show this dialog again", "--do", "click OK"},
                                0);
    const std::string steps = out.substr(out.find("do close"));
    EXPECT_EQ(steps,
              "do close\n"
              "opened dialog exit \"Exit Tirel?\"\n"
              "do key Escape\n"
              "closed -\n"
              "do close\n"
              "opened dialog exit \"Exit Tirel?\"\n"
              "do click &Do not show this dialog again\n"
              "do click OK\n"
              "closed -\n"
              "pref User Prefs|Save Windows=0\n"
              "pref User Prefs|Show Exit Dialog=0\n");
}

// Tab leads from the address field to the zoom field, whose Return asks for the factor.
TEST_F(UiToolTest, TabFromTheAddressToTheZoomField)
{
    const std::string out =
        Run({"main", "tirel:about", "--do", "key F8", "--do", "key Tab", "--do", "type 200", "--do", "key Return"}, 0);
    EXPECT_NE(out.find("do key Return\nzoom 200\n"), std::string::npos) << out;
}

// A load's counters as the document window hands them to its address toolbar.
TEST_F(UiToolTest, FeedShowsTheProgressRow)
{
    const std::string out = Run({"main", "tirel:about", "--do", "feed start", "--do", "feed total 3000", "--do",
                                 "feed bytes 2048", "--do", "dump"},
                                0);
    const std::string dump = out.substr(out.find("do dump"));
    EXPECT_NE(dump.find("label \"byte progress\" \"2 kB\"\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("progress \"document progress\" \"\" value=2048 max=3000\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("label \"images progress\" \"0:0\"\n"), std::string::npos) << dump;
}

TEST_F(UiToolTest, MissingTargetsAndBadUsage)
{
    EXPECT_NE(Run({"dialog", "base", "36", "4", "--do", "click Nothing"}, 1).find("no Nothing\n"), std::string::npos);
    EXPECT_NE(Run({"main", "tirel:about", "--do", "move @nothing"}, 1).find("no @nothing\n"), std::string::npos);
    EXPECT_NE(Run({"main", "tirel:about", "--do", "focus @location"}, 1).find("no focus @location\n"),
              std::string::npos);
    Run({"main", "a", "b"}, 2);
    Run({"nothing"}, 2);
    Run({"dialog", "base", "36"}, 2);
}

// A main-window run and the lines it must print, in this order (others may come between); "*"
// in a line matches any text. PAGE in an argument stands
// for a small page of text in the test's home.
struct MainCase {
    const char* name;
    QStringList arguments;
    QStringList lines;
};

class MainStepsTest : public ::testing::TestWithParam<MainCase> {
protected:
    QTemporaryDir home;
};

TEST_P(MainStepsTest, PrintTheirEffects)
{
    const QString page = home.filePath(QStringLiteral("page.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p>Hello plain words here</p></body></html>\n");
    file.close();
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings(QStringLiteral("PAGE"), page);
    const QString out = QString::fromStdString(WithoutSizes(RunTool(Tool, home, arguments, 0)));
    const QStringList output = out.split(QLatin1Char('\n'));
    qsizetype at = 0;
    for (QString line : GetParam().lines) {
        line.replace(QStringLiteral("PAGE"), page);
        const QRegularExpression pattern(Pattern(line));
        while (at < output.size() && !pattern.match(output[at]).hasMatch())
            ++at;
        ASSERT_LT(at, output.size()) << "missing: " << line.toStdString() << "\n" << out.toStdString();
        ++at;
    }
}

const MainCase kMainCases[] = {
    // The address toolbar's menu, from the location label: Top moves the bar (its dump says
    // so), Minimal hides the zoom field and the state buttons, Off hides the bar.
    {"address_toolbar_menu",
     {"main", "tirel:about", "--do", "rclick @location", "--do", "choose &Top", "--do", "rclick @security 3,3", "--do",
      "choose &Minimal", "--do", "dump", "--do", "rclick @location", "--do", "choose &Off", "--do", "dump"},
     {"do rclick @location",
      "menu - \"\"",
      "  item - \"&Top\" id=3 enabled=1 checked=0",
      "  item - \"&Bottom\" id=4 enabled=1 checked=1",
      "  item - \"&Off\" id=5 enabled=1 checked=0",
      "  separator - \"\"",
      "  item - \"Layout\" id=- enabled=1",
      "    menu - \"Layout\"",
      "      item - \"&Standard\" id=0 enabled=1 checked=0",
      "      item - \"&Minimal\" id=1 enabled=1 checked=0",
      "      item - \"&Full\" id=2 enabled=1 checked=1",
      "  separator - \"\"",
      "  item - \"&Properties...\" id=6 enabled=1",
      "do choose &Top",
      "do rclick @security 3,3",
      "  item - \"&Top\" id=3 enabled=1 checked=1",
      "do choose &Minimal",
      "do dump",
      "            bar \"URL toolbar\" \"\" area=top",
      "                  label location \"Location:\"",
      "                  combo \"document history\" \"\" enabled=1 value=\"tirel:about\"",
      "do rclick @location",
      "      item - \"&Minimal\" id=1 enabled=1 checked=1",
      "do choose &Off",
      "do dump",
      "widget hotlist *"}},
    // Properties opens the preference dialog.
    {"address_toolbar_properties",
     {"main", "tirel:about", "--do", "rclick @location", "--do", "choose &Properties..."},
     {"do choose &Properties...", "opened dialog preference \"Preferences\""}},
    // The status bar's menu: its title row, and the clock switch written at once.
    {"status_bar_menu",
     {"--set", "User Prefs|Status Line=1", "main", "tirel:about", "--do", "rclick @Status bar", "--do",
      "choose Show &clock"},
     {"do rclick @Status bar", "menu - \"\"", "  title - \"Status bar\"", "  item - \"&Top\" id=0 enabled=1 checked=1",
      "  item - \"Show &clock\" id=- enabled=1 checked=1", "do choose Show &clock", "pref User Prefs|Show Clock=0"}},
    // The source viewer is an outside program: printed with its file, never started.
    {"source_viewer_exec", {"main", "PAGE", "--do", "key Ctrl+F3"}, {"do key Ctrl+F3", "exec xedit PAGE"}},
    // The focus to the zoom field by name, then a factor typed over its text.
    {"focus_then_type",
     {"main", "tirel:about", "--do", "focus @zoom", "--do", "key Ctrl+A", "--do", "type 150", "--do", "key Return"},
     {"do focus @zoom", "do key Return", "zoom 150"}},
    // A held button stays held through the move: the text passed over is selected.
    {"press_move_release_selects",
     {"main", "PAGE", "--do", "press 5,5", "--do", "move 300,20", "--do", "release", "--do", "selection"},
     {"do move 300,20", "do release", "do selection", "selection \"Hello plain words here\""}},
};

INSTANTIATE_TEST_SUITE_P(Runs, MainStepsTest, ::testing::ValuesIn(kMainCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tirel::test
