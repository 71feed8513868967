// tests/ecmascript/tst_BuiltinSlices.cpp
// Built-in methods that run script code (conversions, comparison functions) give the same result at every step budget.
#include "BuiltinFixture.h"

#include "lang/ecmascript/parser/ES_Program.h"

#include <string>

namespace {

// One script and its outcome. The name also becomes the test's name, so it must be unique within
// its table and hold only characters that GoogleTest accepts there. expected is the result as
// text, with a string value inside single quotes.
struct SliceCase {
    const char* name;
    const char* program;  // leaves its result in the global r
    const char* expected;
};

// GoogleTest uses this to print the parameter; without it a failure would show the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const SliceCase& c)
{
    return out << c.name;
}

class BuiltinSliceTest : public BuiltinTest, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(BuiltinSliceTest, GivesTheSameResultAtEveryBudget)
{
    // Each budget is compared with the fixed text, not with another run, so a result that is wrong
    // in the same way everywhere still fails. The budget in the message tells which run broke.
    for (int32_t budget : {10000, 0, 1, 2, 7}) {
        EXPECT_EQ(RunAtBudget(GetParam().program, budget), GetParam().expected) << "budget " << budget;
    }
}

// In the first case the log "13" shows that each object was converted once and in order, even when
// the work was split up. In the numeric sort 41 is prime, so the 40 values are all different: 0 to
// 40 without 24. That is why the sorted array starts with 0 to 5.
const SliceCase kArrayCases[] = {
    {"JoinConvertsObjectElements",
     "var log = ''; function T(n) { this.n = n; } T.prototype.toString = function () { log += this.n; return 'o' + "
     "this.n; };\n var r = [new T(1), 2, new T(3)].join('-') + ' ' + log;",
     "'o1-2-o3 13'"},
    {"LengthObjectIsConverted",
     "var o = {length: {valueOf: function () { return 2; }}, 0: 'a', 1: 'b', 2: 'c'};\n"
     "var r = Array.prototype.join.call(o, '+');",
     "'a+b'"},
    {"SortWithComparison",
     "var a = []; for (var i = 0; i < 40; i++) a[i] = (i * 17) % 41;\n"
     "a.sort(function (x, y) { return x - y; }); var r = a.slice(0, 6).join() + '|' + a.length;",
     "'0,1,2,3,4,5|40'"},
    {"SortByTextOfObjects",
     "var r = [{toString: function () { return 'b'; }}, 'c', {toString: function () { return 'a'; }}].sort().join();",
     "'a,b,c'"},
    {"ComparisonThatThrowsEndsTheSort",
     "var r; try { [3, 2, 1].sort(function () { throw 'x'; }); } catch (e) { r = 'caught ' + e; }", "'caught x'"},
    {"ToLocaleStringCallsEachElement",
     "var r = [1, {toLocaleString: function () { return 'L'; }}, [2, 3]].toLocaleString();", "'1,L,2,3'"},
    {"ConversionThatThrowsEndsJoin",
     "var r; try { [1, {toString: function () { throw 'bad'; }}].join(); } catch (e) { r = e; }", "'bad'"},
};

// In the conversion case the last "c" of "abcabc" is at 5, and splitting at "c" leaves "ab", "ab"
// and an empty piece, hence "5ab|ab|".
const SliceCase kStringCases[] = {
    {"ReplaceCallsTheFunctionForEachMatch",
     "var r = 'a1b22c333'.replace(/\\d+/g, function (m, at) { return '<' + m.length + '@' + at + '>'; });",
     "'a<1@1>b<2@3>c<3@6>'"},
    {"ReplaceMakesAnObjectAnswerAString",
     "var r = 'xyx'.replace(/x/g, function () { return {toString: function () { return 'T'; }}; });", "'TyT'"},
    {"ThisAndArgumentsAreConverted",
     "var t = {toString: function () { return 'abcabc'; }}; var p = {toString: function () { return 'c'; }};\n"
     "var r = String.prototype.lastIndexOf.call(t, p) + String.prototype.split.call(t, p).join('|');",
     "'5ab|ab|'"},
    {"StringOfAnObject",
     "var r = String({toString: function () { return 'o'; }}) + new String({valueOf: 1, toString: "
     "function () { return 'p'; }});",
     "'op'"},
};

INSTANTIATE_TEST_SUITE_P(String, BuiltinSliceTest, ::testing::ValuesIn(kStringCases),
                         [](const ::testing::TestParamInfo<SliceCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Array, BuiltinSliceTest, ::testing::ValuesIn(kArrayCases),
                         [](const ::testing::TestParamInfo<SliceCase>& info) { return std::string(info.param.name); });

}  // namespace
