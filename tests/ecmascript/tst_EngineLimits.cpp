// tests/ecmascript/tst_EngineLimits.cpp
// Programs at the engine's size limits: long statement, case, element and key lists, long object chains, huge strings.
#include "BuiltinFixture.h"

#include "lang/ecmascript/parser/ES_Program.h"

#include <functional>
#include <string>

namespace {

class EngineLimitTest : public BuiltinTest {};

// Counts that once overflowed the 16-bit resume point of a step, on both
// sides of each old limit.
struct ListCase {
    const char* name;
    std::function<std::string(int)> program;
    std::function<std::string(int)> expected;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c)
{
    return out << c.name;
}

std::string Number(int n)
{
    return std::to_string(n);
}

const ListCase kListCases[] = {
    {"BlockStatements",
     [](int n) {
         std::string text = "var count = 0;\n";
         for (int i = 0; i < n - 2; ++i)
             text += "count++;\n";
         return text + "var last = count;\n";
     },
     [](int n) { return Number(n - 2); }},
    {"SwitchCases",
     [](int n) {
         std::string text = "var last = 'none';\nswitch (" + Number(n - 1) + ") {\n";
         for (int i = 0; i < n; ++i)
             text += "case " + Number(i) + ": last = " + Number(i) + "; break;\n";
         return text + "}\n";
     },
     [](int n) { return Number(n - 1); }},
    {"ArrayLiteralElements",
     [](int n) {
         std::string text = "var a = [";
         for (int i = 0; i < n; ++i)
             text += Number(i) + ",";
         return text + "];\nvar last = a.length + ' ' + a[" + Number(n - 1) + "];\n";
     },
     [](int n) { return "'" + Number(n) + " " + Number(n - 1) + "'"; }},
    // Index names keep the lookups fast; the named case is below.
    {"ObjectLiteralProperties",
     [](int n) {
         std::string text = "var o = {";
         for (int i = 0; i < n; ++i)
             text += (i ? ", " : "") + Number(i) + ": " + Number(i);
         return text + "};\nvar last = o[" + Number(n - 1) + "];\n";
     },
     [](int n) { return Number(n - 1); }},
    {"ForInKeys",
     [](int n) {
         return "var o = {};\nfor (var i = 0; i < " + Number(n) +
             "; i++) o[i] = i;\nvar last = 0;\nfor (var k in o) last++;\n";
     },
     [](int n) { return Number(n); }},
};

class LongListTest : public EngineLimitTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(LongListTest, KeepsEveryMemberPastTheOldLimits)
{
    for (int n : {16383, 16384, 32767, 32768, 32769}) {
        EXPECT_EQ(RunText(GetParam().program(n), "last"), GetParam().expected(n)) << n;
    }
}

// Named members, whose lookups are linear: once past the old limits.
TEST_F(EngineLimitTest, KeepsEveryNamedMemberPastTheOldLimits)
{
    std::string literal = "var o = {";
    for (int i = 0; i < 32769; ++i)
        literal += (i ? ", p" : "p") + Number(i) + ": " + Number(i);
    EXPECT_EQ(RunText(literal + "};\nvar last = o.p32768;\n", "last"), "32768");
    EXPECT_EQ(RunText("var o = {};\nfor (var i = 0; i < 16384; i++) o['k' + i] = i;\n"
                      "var last = 0;\nfor (var k in o) last++;\n",
                      "last"),
              "16384");
}

INSTANTIATE_TEST_SUITE_P(Lists, LongListTest, ::testing::ValuesIn(kListCases),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// Dropping a long chain releases one link after the other: no recursion
// per link, whether the chain goes while the program runs or with the
// global object.
TEST_F(EngineLimitTest, LongObjectChainsEndWithoutRecursion)
{
    const std::string build = "var o = null;\nfor (var i = 0; i < 100000; i++) o = {next: o};\n";
    EXPECT_EQ(RunText(build + "o = null;\nvar done = 'dropped';\n", "done"), "'dropped'");
    EXPECT_EQ(RunText(build +
                          "var arrays = null;\nfor (var j = 0; j < 60000; j++) arrays = [arrays];\n"
                          "var done = 'kept';\n",
                      "done"),
              "'kept'");
    // The teardown of the fixture frees the chains still held.
}

TEST_F(EngineLimitTest, WithWithoutBodyStillNeedsAnObject)
{
    EXPECT_EQ(RunText("var r = 'none';\ntry { with (undefinedName) {} } catch (e) { r = 'caught'; }\n", "r"),
              "'caught'");
    EXPECT_EQ(RunText("var r = 'none';\ntry { with (null); } catch (e) { r = 'caught'; }\n", "r"), "'caught'");
    EXPECT_EQ(RunText("var r = 'none';\nwith ({}) {}\nr = 'ran';\n", "r"), "'ran'");
}

TEST_F(EngineLimitTest, StringsStopAt256MiBWithACatchableError)
{
    const std::string text = "var s = 'x', steps = 0, r = 'none';\n"
                             "try { while (true) { s += s; steps++; } } catch (e) { r = e.name + ' ' + steps; }\n"
                             "s = null;\n";
    // 2^28 bytes is the longest string: the step to 2^29 fails.
    EXPECT_EQ(RunText(text, "r"), "'RangeError 28'");
}

TEST_F(EngineLimitTest, UnclosedCommentIsASyntaxErrorWhereItOpens)
{
    EXPECT_EQ(RunText("var a = 1;\n  /* open\nnever closed\n", "a"), "syntax error at 2:3");
    EXPECT_EQ(RunText("var a = 1; /**/ var b = 2;\n", "b"), "2");
}

}  // namespace
