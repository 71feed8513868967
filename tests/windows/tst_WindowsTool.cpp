// tests/windows/tst_WindowsTool.cpp
// tirel-window with several windows against a python3 page peer: new, close, link targets, clones, the windows file, trees.
#include "WindowsToolFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowsToolTest;

// Window 1 is there from the start, so three "new" commands give 2, 3 and 4. Closing 3 frees that
// id and the next "new" takes it again instead of 5. The list keeps the order of opening, not of
// ids, so the reopened 3 comes after 4.
TEST_F(WindowsToolTest, NewWindowsTakeTheLowestFreeIdAndTheLastIsActive)
{
    const ToolRun run = Run({"new", "new", "new", "window", "3", "close", "new", "windows"});
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> expected = {
        "1 opened", "2 opened",           "3 opened",           "4 opened",           "3 closed",
        "3 opened", "1 window name=\"\"", "2 window name=\"\"", "4 window name=\"\"", "3 window name=\"\" active",
    };
    EXPECT_EQ(run.lines, expected);
}

TEST_F(WindowsToolTest, ALinkIntoANamedWindowOpensItOnceAndThenReusesIt)
{
    // After the first link the new window 2 is active, so the second link is followed from "news"
    // itself. Its target is the window it already stands in, which must load c.html in place.
    const ToolRun run = Run({"open", "@P@/a.html", "wait", "link", "b.html", "news", "wait", "windows", "link",
                             "c.html", "news", "wait", "windows", "history", "window", "2", "history"});
    EXPECT_EQ(run.exitCode, 0);
    // Exactly one "2 opened" line shows that the second link made no window, and the empty list
    // for id 3 shows that it did not go to another one either.
    EXPECT_EQ(Matching(run, "2 opened").size(), 1u);
    EXPECT_EQ(Matching(run, "3 "), std::vector<std::string> {});
    EXPECT_EQ(Matching(run, "2 window"),
              (std::vector<std::string> {"2 window name=\"news\" active", "2 window name=\"news\" active"}));
    // The link left window 1 alone: its history still ends at a.html. Document numbers run on
    // across windows, so window 2's entries are 2 and 3 although they are its first two.
    EXPECT_EQ(Matching(run, "1 entry"),
              (std::vector<std::string> {"1 entry 1 doc=1 kind=6 own http://127.0.0.1:P/a.html \"A\" current"}));
    EXPECT_EQ(Matching(run, "2 entry"),
              (std::vector<std::string> {
                  "2 entry 1 doc=2 kind=6 own http://127.0.0.1:P/b.html \"B\"",
                  "2 entry 2 doc=3 kind=6 own http://127.0.0.1:P/c.html \"C\" current",
              }));
}

// One row of the target table: the links to follow and the state expected after the last of them.
struct TargetCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Placed before the first command, as options of the tool itself.
    std::vector<std::string> options;
    std::vector<std::string> targets;  // one link to b.html per target
    std::vector<std::string> windows;  // the windows list at the end
    std::string firstShows;            // window 1's address at the end
};

class WindowsToolTargetTest : public WindowsToolTest, public ::testing::WithParamInterface<TargetCase> {};

// Follows each target's link from window 1, then compares the list of windows and the address
// window 1 ended on. The two together tell a link that opened or reused another window from one
// that loaded in place.
TEST_P(WindowsToolTargetTest, TheTargetNameChoosesTheWindow)
{
    const TargetCase& c = GetParam();
    std::vector<std::string> arguments = c.options;
    for (const char* word : {"open", "@P@/a.html", "wait"})
        arguments.push_back(word);
    for (const std::string& target : c.targets) {
        // Going back to window 1 before each link matters because a link may have made another
        // window active, and the next would then start from there.
        for (const std::string& word : {std::string("window"), std::string("1"), std::string("link"),
                                        std::string("b.html"), target, std::string("wait")})
            arguments.push_back(word);
    }
    // Window 1 is chosen once more so that the list marks it active in every row and "history"
    // prints its address, whatever the last link did.
    for (const char* word : {"window", "1", "windows", "history"})
        arguments.push_back(word);
    const ToolRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> windows;
    // The id at the start of the line varies here, so the lines are picked by their middle part.
    for (const std::string& line : run.lines)
        if (line.find(" window name=") != std::string::npos)
            windows.push_back(line);
    EXPECT_EQ(windows, c.windows);
    const std::vector<std::string> history = Matching(run, "1 history");
    // Must stop the test when it fails, since the next check reads the first element.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_NE(history[0].find(" url=http://127.0.0.1:P/" + c.firstShows), std::string::npos) << history[0];
}

// The reserved names match in any case ("_Blank", "_TOP"), while ordinary names are told apart by
// case: "Main", "main", "Main" opens windows 2 and 3, and the third link goes back into 2. With
// Ignore Target set, both kinds of link load b.html into window 1.
const TargetCase kTargetCases[] = {
    {"blank_any_case_opens_a_new_window",
     {},
     {"_Blank"},
     {"1 window name=\"\" active", "2 window name=\"\""},
     "a.html"},
    {"self_stays", {}, {"_self"}, {"1 window name=\"\" active"}, "b.html"},
    {"top_at_top_level_stays", {}, {"_TOP"}, {"1 window name=\"\" active"}, "b.html"},
    {"parent_at_top_level_stays", {}, {"_parent"}, {"1 window name=\"\" active"}, "b.html"},
    {"window_names_keep_their_case",
     {},
     {"Main", "main", "Main"},
     {"1 window name=\"\" active", "2 window name=\"Main\"", "3 window name=\"main\""},
     "a.html"},
    {"ignore_target_keeps_blank_links_here",
     {"--set", "User Prefs|Ignore Target=1"},
     {"_blank"},
     {"1 window name=\"\" active"},
     "b.html"},
    {"ignore_target_keeps_named_links_here",
     {"--set", "User Prefs|Ignore Target=1"},
     {"news"},
     {"1 window name=\"\" active"},
     "b.html"},
};

INSTANTIATE_TEST_SUITE_P(Targets, WindowsToolTargetTest, ::testing::ValuesIn(kTargetCases),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

TEST_F(WindowsToolTest, ACloneHasTheSameHistoryAndShowsTheCurrentEntry)
{
    // Going back before cloning makes the first of two entries current. A clone that only copied
    // the entries and stood at the newest would report current=2 and b.html.
    const ToolRun run = Run({"open", "@P@/a.html", "wait", "open", "@P@/b.html", "wait", "back", "wait", "clone",
                             "wait", "window", "2", "history"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Matching(run, "2 history"),
              (std::vector<std::string> {"2 history current=1 min=1 max=2 url=http://127.0.0.1:P/a.html"}));
    const std::vector<std::string> entries = Matching(run, "2 entry");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].find("/a.html \"A\" current"), std::string::npos) << entries[0];
    EXPECT_NE(entries[1].find("/b.html \"B\""), std::string::npos) << entries[1];
}

TEST_F(WindowsToolTest, SavedWindowsComeBackWithTheirHistories)
{
    const std::string file = home.filePath("saved.win").toStdString();
    // The zoom of 135 is reported as 130, so the test expects the adjusted value and not the one
    // asked for. The zoom is not looked at again after the restore.
    const ToolRun saved = Run({"open", "@P@/a.html", "wait", "open", "@P@/b.html", "wait", "zoom", "135", "new", "open",
                               "@P@/c.html", "wait", "save", file});
    EXPECT_EQ(saved.exitCode, 0);
    EXPECT_EQ(Matching(saved, "saved"), std::vector<std::string> {"saved 1"});
    EXPECT_EQ(Matching(saved, "1 zoom"), std::vector<std::string> {"1 zoom 130"});

    // There is no "wait" here: the windows, their entries and the active window come from the file
    // alone. The address is therefore "-" and no entry is marked current, although window 1 still
    // knows that it stood at entry 2 of 2.
    const ToolRun restored = Run({"--restore", file, "windows", "history", "window", "2", "history"});
    EXPECT_EQ(restored.exitCode, 0);
    const std::vector<std::string> expected = {
        "1 opened",
        "2 opened",
        "1 window name=\"\"",
        "2 window name=\"\" active",
        "1 history current=2 min=1 max=2 url=-",
        "1 entry 1 doc=1 kind=6 own http://127.0.0.1:P/a.html \"A\"",
        "1 entry 2 doc=2 kind=6 own http://127.0.0.1:P/b.html \"B\"",
        "2 history current=1 min=1 max=1 url=-",
        "2 entry 1 doc=3 kind=6 own http://127.0.0.1:P/c.html \"C\"",
    };
    EXPECT_EQ(restored.lines, expected);
}

TEST_F(WindowsToolTest, SaveWithoutAFileWritesThePreferencesFile)
{
    const ToolRun run = Run({"new", "save"});
    EXPECT_EQ(Matching(run, "saved"), std::vector<std::string> {"saved 1"});
    EXPECT_TRUE(QFile::exists(home.filePath(".tirel/tirel.win")));
    EXPECT_EQ(run.exitCode, 0);
}

TEST_F(WindowsToolTest, AFailedSaveIsReportedWithItsReasonAndFailsTheRun)
{
    const ToolRun refused = Run({"new", "save", home.filePath("no/such/folder/x.win").toStdString()});
    // The word "save" picks up a "saved 1" line as well, so the single expected line also shows
    // that no success was reported.
    EXPECT_EQ(Matching(refused, "save"), std::vector<std::string> {"save failed: No such file or directory"});
    EXPECT_EQ(refused.exitCode, 1);
    // A folder in the file's place cannot be replaced by the rename.
    ASSERT_TRUE(QDir(home.path()).mkdir("taken.win"));
    const ToolRun taken = Run({"new", "save", home.filePath("taken.win").toStdString()});
    // The temporary file can be written this time, and the failure comes from the last step, so
    // the reason differs from the one for a missing folder.
    EXPECT_EQ(Matching(taken, "save"), std::vector<std::string> {"save failed: Is a directory"});
    EXPECT_EQ(taken.exitCode, 1);
}

struct TreeCase {
    const char* name;
    const char* path;  // the page's path on the peer
    bool scripts;      // the page's SCRIPTs write into it
};

class WindowsToolTreeTest : public WindowsToolTest, public ::testing::WithParamInterface<TreeCase> {};

// Loads the page in a window and has tirel-parse read the same address, then requires equal trees.
// However the bytes are cut on their way, the tree must not change.
TEST_P(WindowsToolTreeTest, APageInPiecesGivesTheTreeOfItsAddress)
{
    std::string page = "<html><head><title>Slow</title></head><body><h1>Head</h1><p>one <b>two</b>";
    // The length is given because a plain "\0" literal would end at once and append nothing. The
    // page is meant to hold a real zero byte in its text.
    page += std::string("\0", 1);
    page += " three<ul><li>x<li>y</ul><table><tr><td>cell</table>&amp; &lt;end&gt;</body></html>\n";
    WritePage("slow.html", page);
    // The outer script writes a second script, which writes too. The inner end tag is split in two
    // strings, since a whole one would end the outer script early.
    WritePage("script.html",
              "<title>S</title><p>before<script>document.write(\"<p>written \" + (6 * 7));"
              "document.writeln(\"<script>document.write('<b>inner<' + '/b>')<\" + \"/script>\")</script>"
              "<p>after\n");
    const std::string address = Base() + GetParam().path;
    const ToolRun window = Run({"open", address, "wait", "tree"});
    EXPECT_EQ(window.exitCode, 0);
    QStringList parseArguments {"tree"};
    if (GetParam().scripts)
        parseArguments << "--scripts";
    parseArguments << QString::fromStdString(address);
    const ToolRun parsed = RunProgram(QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-parse/tirel-parse"), parseArguments);
    ASSERT_EQ(parsed.exitCode, 0);
    // Guards against two nearly empty outputs that agree with each other.
    ASSERT_GT(parsed.lines.size(), 5u);
    const auto begin = std::find(window.lines.begin(), window.lines.end(), "1 tree");
    const auto end = std::find(window.lines.begin(), window.lines.end(), "1 end");
    // Both markers must exist before the range is made: stepping past the end iterator is
    // undefined.
    ASSERT_NE(begin, window.lines.end());
    ASSERT_NE(end, window.lines.end());
    EXPECT_EQ(std::vector<std::string>(begin + 1, end), parsed.lines);
    if (GetParam().scripts) {
        // What the scripts wrote, the inner one's too, is in the page.
        std::string tree;
        for (auto line = begin; line != end; ++line)
            tree += *line + "\n";
        // The text "written 42" can only come from evaluating 6 * 7, so this fails if both
        // programs merely skipped the scripts and agreed on that.
        EXPECT_NE(tree.find("#text \"written 42\""), std::string::npos) << tree;
        EXPECT_NE(tree.find("#text \"inner\""), std::string::npos) << tree;
    }
}

// Each page comes whole, in seven-byte and in one-byte writes, so tags, entities and script text
// get split at many different places.
const TreeCase kTreeCases[] = {
    {"whole", "/slow.html", false},
    {"seven_byte_writes", "/trickle/slow.html", false},
    {"one_byte_writes", "/bytes/slow.html", false},
    {"script_writes_whole", "/script.html", true},
    {"script_writes_seven_byte_writes", "/trickle/script.html", true},
    {"script_writes_one_byte_writes", "/bytes/script.html", true},
};

INSTANTIATE_TEST_SUITE_P(Pieces, WindowsToolTreeTest, ::testing::ValuesIn(kTreeCases),
                         [](const ::testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

TEST_F(WindowsToolTest, ACutPageEndsWithWhatArrived)
{
    // The 200 filler characters keep the two checked texts well apart, so the exact place of the
    // cut does not matter as long as it falls between them.
    WritePage("long.html", "<title>Cut</title><p>first half of the page</p>" + std::string(200, 'x') + "<p>second");
    const ToolRun run = Run({"open", "@P@/cut/long.html", "wait", "tree"}, "10");
    EXPECT_EQ(run.exitCode, 0);
    const auto begin = std::find(run.lines.begin(), run.lines.end(), "1 tree");
    ASSERT_NE(begin, run.lines.end());
    std::string tree;
    // Runs to the end of the output, so the word "second" is ruled out everywhere after the tree's
    // marker.
    for (auto line = begin; line != run.lines.end(); ++line)
        tree += *line + "\n";
    EXPECT_NE(tree.find("first half"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("second"), std::string::npos) << tree;
}

TEST_F(WindowsToolTest, APageThatNeverEndsMakesWaitTimeOut)
{
    // The "history" after "wait" must not run: "timeout" has to be the last line, and the exit
    // code tells of the failure.
    const ToolRun run = Run({"open", "@P@/endless", "wait", "history"}, "2");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "timeout");
}

}  // namespace
