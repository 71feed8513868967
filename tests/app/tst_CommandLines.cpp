// tests/app/tst_CommandLines.cpp
// The program's switches as a run sees them: geometry, bare start, first page; unknown and Qt arguments ignored.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the real program once per case and compares what its start-up trace says about the window
// with the expected lines. Each case supplies the arguments and those lines; the test starts and
// stops the program, cuts the trace down to the part from the first page line to "running", and
// compares the two lists in order. Every run gets a new home folder, so no settings carry over
// between cases.
struct CommandLineCase {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    QStringList arguments;
    // The trace lines from "page" to "running", without the "create", "step" and "seam" lines.
    std::vector<std::string> lines;
};

// ProgramFixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class CommandLineRunTest : public tirel::test::ProgramFixture, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineRunTest, PlacesOpensAndShowsTheWindowAsTheSwitchesSay)
{
    const CommandLineCase& c = GetParam();
    auto run = Run();
    // A non-zero result also covers a program that never reached "running" (-2) or did not exit
    // normally (-1).
    ASSERT_EQ(run->StartAndStop(c.arguments), 0) << run->StandardError();
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : run->TraceLines()) {
        // Once set it stays set, so everything before the first page line is dropped. rfind with
        // position 0 is a prefix test.
        inside = inside || line.rfind("page ", 0) == 0;
        const bool objects =
            line.rfind("create ", 0) == 0 || line.rfind("step ", 0) == 0 || line.rfind("seam ", 0) == 0;
        if (inside && !objects && line != "translation none" && line != "language en" && line != "tick 100")
            lines.push_back(line);
        // Checked after the line is stored, so "running" itself is compared but nothing traced
        // during shutdown is.
        if (line == "running")
            break;
    }
    EXPECT_EQ(lines, c.lines);
}

// The common ending for cases that keep the default size and page and do not start bare.
const std::vector<std::string> kDefaultWindow = {"window size 800 600", "window open tirel:about", "window show",
                                                 "running"};

std::vector<std::string> Lines(std::initializer_list<std::string> head, const std::vector<std::string>& tail)
{
    std::vector<std::string> lines(head);
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

// A move line is expected only when the place differs from -1 -1, so "none" and
// "geom_unmoved_place" have none. In "-geom=1x,-5,0,-3,99" the field 1x is no number and gives 0,
// -5 is taken as y, 0 and -3 are not above zero and leave 800 and 600, and the fifth field is
// ignored. The last case shows that switches are case-sensitive, take one dash and need the equals
// sign before a value.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineRunTest,
    ::testing::Values(
        CommandLineCase {"none", {}, Lines({"page tirel:about", "geometry -1 -1 800 600", "bare 0"}, kDefaultWindow)},
        CommandLineCase {
            "geom_place_only",
            {"-geom=10,20"},
            Lines({"page tirel:about", "geometry 10 20 800 600", "bare 0", "window move 10 20"}, kDefaultWindow)},
        CommandLineCase {"geom_empty_place_fields",
                         {"-geom=,,640,480"},
                         {"page tirel:about", "geometry 0 0 640 480", "bare 0", "window move 0 0",
                          "window size 640 480", "window open tirel:about", "window show", "running"}},
        CommandLineCase {
            "geom_bad_fields_give_0_and_small_sizes_keep_defaults",
            {"-geom=1x,-5,0,-3,99"},
            Lines({"page tirel:about", "geometry 0 -5 800 600", "bare 0", "window move 0 -5"}, kDefaultWindow)},
        CommandLineCase {"geom_unmoved_place",
                         {"-geom=-1,-1,300,200"},
                         {"page tirel:about", "geometry -1 -1 300 200", "bare 0", "window size 300 200",
                          "window open tirel:about", "window show", "running"}},
        CommandLineCase {"bare_shows_then_hides",
                         {"-bare"},
                         {"page tirel:about", "geometry -1 -1 800 600", "bare 1", "window size 800 600",
                          "window open tirel:about", "window show", "window hide", "running"}},
        CommandLineCase {"page_and_sdi",
                         {"-sdi", "-page=http://127.0.0.1:1/start.html"},
                         {"page http://127.0.0.1:1/start.html", "geometry -1 -1 800 600", "bare 0",
                          "window size 800 600", "window open http://127.0.0.1:1/start.html", "window show",
                          "running"}},
        CommandLineCase {"last_page_wins",
                         {"-page=a.html", "-page=b.html"},
                         {"page b.html", "geometry -1 -1 800 600", "bare 0", "window size 800 600",
                          "window open b.html", "window show", "running"}},
        CommandLineCase {
            "unknown_and_qt_arguments_are_ignored",
            {"-platform", "offscreen", "--bare", "-geom", "-geom10,20", "-page", "file.html", "-BARE", "-style=fusion"},
            Lines({"page tirel:about", "geometry -1 -1 800 600", "bare 0"}, kDefaultWindow)}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

}  // namespace
