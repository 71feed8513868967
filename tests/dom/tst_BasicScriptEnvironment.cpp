// tests/dom/tst_BasicScriptEnvironment.cpp
// The least script host: document.write and writeln end the slice with their text, errors and runaway scripts are reported.
#include "dom/basic/BasicScriptEnvironment.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs short programs in a BasicScriptEnvironment and checks what they write, how they end and how
// many slices they take. RunProgram compiles a text, starts it in a new context and runs slices
// until it ends, while the callbacks collect writes, errors and stops into an Outcome. The table
// of cases compares such outcomes with the expected writes and error. Further tests drive the
// environment directly for the limit on contexts, for disabled scripts and for programs given in
// pieces.
struct RunCase {
    const char* name;
    const char* program;
    std::vector<std::string> writes;  // the text of each write, in order
    const char* error;                // the reported error text, "" for a script that ends well
};

// gtest finds this by argument type, so it has to stay in the namespace of RunCase. Failure
// messages then show the case name in place of the raw fields.
void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

// The cases do not say whether a program leaves a value, so both good endings are accepted.
bool EndedWell(int result)
{
    return result == ScriptEnvironment::kEndedWithoutValue || result == ScriptEnvironment::kEndedWithValue;
}

struct Outcome {
    std::vector<std::string> writes;
    // Runs parallel to writes: entry n belongs to write n.
    std::vector<int> slicesAtWrite;  // slices run before each write
    // Stays at -1 when the text does not compile, since no slice runs then.
    int result = -1;
    std::vector<std::string> errors;
    int stops = 0;
    int slices = 0;
};

Outcome RunProgram(const std::string& text, int steps = 10000)
{
    Outcome outcome;
    // The callbacks hold a reference to the outcome, which is declared first and so outlives the
    // environment.
    BasicScriptEnvironment environment([&](const char* written, size_t length) {
        outcome.writes.emplace_back(written, length);
        outcome.slicesAtWrite.push_back(outcome.slices);
    });
    environment.SetErrorReporter([&](const std::string& error) { outcome.errors.push_back(error); });
    environment.SetStopReporter([&]() { ++outcome.stops; });
    EXPECT_TRUE(environment.HasEngine());
    ScriptProgram* program = environment.CompileText(text.data(), text.size());
    if (!program)
        return outcome;
    ScriptContext* context = environment.CreateContext(0);
    EXPECT_NE(context, nullptr);
    environment.StartProgram(context, program);
    do {
        // Counted before the slice runs, so a write made in the first slice records 1 and not 0.
        ++outcome.slices;
        // The cap of 100000 slices in the loop condition keeps a script that is never stopped from
        // hanging the test; the result then still reads as not ended.
        outcome.result = environment.RunSlice(context, steps, false);
    } while (outcome.result == ScriptEnvironment::kNotEnded && outcome.slices < 100000);
    // The context was started on the program, so it is deleted before the program it runs.
    environment.DeleteContext(context);
    environment.DeleteProgram(program);
    return outcome;
}

class ScriptRuns : public testing::TestWithParam<RunCase> {};

TEST_P(ScriptRuns, WriteTheirTextAndReportTheirEnd)
{
    const RunCase& c = GetParam();
    const Outcome outcome = RunProgram(c.program);
    EXPECT_EQ(outcome.writes, c.writes);
    // An empty error text stands for a script that must end well and report nothing.
    if (*c.error) {
        EXPECT_EQ(outcome.result, ScriptEnvironment::kEndedWithError);
        // The whole list is compared, so a second report of the same error would fail too.
        EXPECT_EQ(outcome.errors, std::vector<std::string>({c.error}));
    } else {
        EXPECT_TRUE(EndedWell(outcome.result)) << outcome.result;
        EXPECT_TRUE(outcome.errors.empty());
    }
    EXPECT_EQ(outcome.stops, 0);
}

// Each argument is a write of its own, and writeln adds a separate "\n" after each: 'a', 'b' gives
// four writes. Without arguments neither function writes, not even a line end. Where an error
// follows a write, the text written before it is kept and the later 'z' is never written.
const RunCase kRuns[] = {
    {"write_one_text", "document.write('<b>x</b>')", {"<b>x</b>"}, ""},
    {"write_every_argument_as_text", "document.write('a', 1, true, null)", {"a", "1", "true", "null"}, ""},
    {"writeln_ends_every_argument", "document.writeln('a', 'b')", {"a", "\n", "b", "\n"}, ""},
    {"write_without_arguments", "document.write(); document.writeln()", {}, ""},
    {"ends_with_a_value", "document.write('x'); 5", {"x"}, ""},
    {"uncaught_error_after_a_write",
     "document.write('x'); nothing.y = 1; document.write('z')",
     {"x"},
     "no such variable \"nothing\""},
    {"thrown_text", "throw 'bad'", {}, "bad"},
    {"thrown_error_message", "throw new Error('broken')", {}, "broken"},
};

INSTANTIATE_TEST_SUITE_P(Programs, ScriptRuns, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// Each write ends the slice it runs in, so the feed parses the text before the script goes on.
TEST(BasicScriptEnvironment, EachWriteEndsTheSlice)
{
    const Outcome outcome = RunProgram("document.write('a'); document.write('b'); document.write('c')");
    EXPECT_EQ(outcome.writes, std::vector<std::string>({"a", "b", "c"}));
    // The default budget of 10000 steps would hold all three statements, so the rising slice
    // numbers come from the writes and not from the budget.
    EXPECT_EQ(outcome.slicesAtWrite, std::vector<int>({1, 2, 3}));
}

// A script that runs a thousand slices without writing is stopped; one that writes now and
// then runs on.
TEST(BasicScriptEnvironment, StopsAScriptThatRunsLongWithoutWriting)
{
    // The condition never becomes false, so only the environment can end this script; the small
    // budget makes the slices short.
    Outcome outcome = RunProgram("var i = 0; while (i >= 0) { i = i + 1 }", 100);
    EXPECT_EQ(outcome.result, ScriptEnvironment::kEndedWithError);
    EXPECT_EQ(outcome.stops, 1);
    // The exact count shows that the environment stopped the script, not RunProgram's own cap. The
    // stop goes to the stop reporter alone, and no error text is reported.
    EXPECT_EQ(outcome.slices, BasicScriptEnvironment::kSlicesWithoutWrite);
    EXPECT_TRUE(outcome.errors.empty());

    // An empty write counts as a write. The 2000 of them end at least 2000 slices, more than the
    // limit, but the slices between two writes stay few.
    outcome = RunProgram("for (var i = 0; i < 2000; ++i) { for (var j = 0; j < 40; ++j) {} document.write('') }"
                         "document.write('end')",
                         100);
    EXPECT_TRUE(EndedWell(outcome.result)) << outcome.result;
    EXPECT_EQ(outcome.stops, 0);
    EXPECT_GT(outcome.slices, BasicScriptEnvironment::kSlicesWithoutWrite);
}

TEST(BasicScriptEnvironment, MakesNoContextAfterThePagesLastScript)
{
    BasicScriptEnvironment environment(nullptr);
    int stops = 0;
    environment.SetStopReporter([&]() { ++stops; });
    for (int i = 0; i < BasicScriptEnvironment::kMaxScripts; ++i) {
        ScriptContext* context = environment.CreateContext(0);
        ASSERT_NE(context, nullptr) << i;
        // Each context is deleted at once, so the limit counts the contexts ever made and not
        // those alive together.
        environment.DeleteContext(context);
    }
    EXPECT_EQ(environment.CreateContext(0), nullptr);
    // The refused context is what triggers the report; the permitted ones trigger none.
    EXPECT_EQ(stops, 1);
}

TEST(BasicScriptEnvironment, CompilesNothingOnceScriptsAreStopped)
{
    BasicScriptEnvironment environment(nullptr);
    const char text[] = "document.write('x')";
    // The size leaves out the literal's closing null. Compiling succeeds first, so the same text
    // failing later can be put down to the disabling.
    ScriptProgram* program = environment.CompileText(text, sizeof text - 1);
    ASSERT_NE(program, nullptr);
    environment.DeleteProgram(program);
    // A text that does not parse gives null even while scripts are still enabled.
    EXPECT_EQ(environment.CompileText("x = (", 5), nullptr);
    environment.DisableScripts();
    EXPECT_FALSE(environment.HasEngine());
    EXPECT_EQ(environment.CompileText(text, sizeof text - 1), nullptr);
    EXPECT_EQ(environment.CreateContext(0), nullptr);
}

// A program given in pieces is read as one text: a piece may end inside a token.
TEST(BasicScriptEnvironment, CompilesPiecesAsOneText)
{
    std::vector<std::string> writes;
    BasicScriptEnvironment environment([&](const char* text, size_t length) { writes.emplace_back(text, length); });
    // The cuts fall inside "document" and inside "write", so joining tokens instead of characters
    // would not compile. The lengths 4, 8 and 13 leave out the closing nulls.
    const ScriptTextPiece pieces[] = {{"docu", 4}, {"ment.wri", 8}, {"te('a' + 'b')", 13}};
    ScriptProgram* program = environment.Compile(pieces, 3);
    ASSERT_NE(program, nullptr);
    ScriptContext* context = environment.CreateContext(6);
    environment.StartProgram(context, program);
    // The script's single write ends its slice, so it takes further calls to reach the end.
    while (environment.RunSlice(context, 10000, false) == ScriptEnvironment::kNotEnded) {}
    EXPECT_EQ(writes, std::vector<std::string>({"ab"}));
    environment.DeleteContext(context);
    environment.DeleteProgram(program);
}

}  // namespace
