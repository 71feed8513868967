// tests/ecmascript/tst_StepCounts.cpp
// Scripts take a fixed number of steps, and every slice but the last runs exactly its budget plus one of them.
#include "BuiltinFixture.h"

#include "lang/ecmascript/parser/ES_Program.h"

#include <string>

namespace {

// Runs small scripts in slices under a range of step budgets and checks two things for each: the
// result left in r, and the number of slices needed. A StepCase holds one script with both
// expectations, and kCases feeds the same rows to two parameterized tests that differ only in
// their budgets. RunAtBudget gives back the result as text and the slice count through its pointer
// argument. The count is then compared with the row's steps divided by budget plus one, rounded
// up. A change in how many steps the engine charges for a construct therefore changes the expected
// steps here, even where the script's result stays the same.
struct StepCase {
    const char* name;
    const char* program;  // leaves its result in the global r
    // Holds the printed form of the result, so a string keeps single quotes and a number has none:
    // 'bad!' against 11.
    const char* expected;
    int steps;  // the steps of the whole run, as counted by slices of budget 0
};

// GoogleTest uses this operator to print the parameter of a failing test. Without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const StepCase& c)
{
    return out << c.name;
}

// WithParamInterface adds only the parameter, so BuiltinTest has to supply the ::testing::Test
// base.
class StepCountTest : public BuiltinTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepCountTest, TakesItsStepsInFullSlices)
{
    const StepCase& c = GetParam();
    // Budget 0 is the exact check: the formula below then reduces to c.steps, so being off by a
    // single step fails. Budget 100000 covers the other end, where each script of the table
    // finishes in one slice.
    for (int32_t budget : {0, 1, 2, 3, 7, 100000}) {
        int slices = 0;
        EXPECT_EQ(RunAtBudget(c.program, budget, &slices), c.expected) << "budget " << budget;
        // Adding budget before the integer division rounds up, which counts a last slice that is
        // only partly filled. With 41 steps and budget 7 this is 48 / 8 = 6: five slices of 8
        // steps and one of a single step.
        EXPECT_EQ(slices, (c.steps + budget) / (budget + 1)) << "budget " << budget;
    }
}

// Budgets large enough that whole expressions of names, members and number
// operators run inside one step of their parent: they are charged exactly
// the steps they would have taken one by one.
TEST_P(StepCountTest, TakesItsStepsInSlicesThatHoldWholeExpressions)
{
    const StepCase& c = GetParam();
    // One large budget alone is a coarse check, but several together narrow the count down. For 41
    // steps, budget 9 expects 5 slices where 40 steps would give 4, and budget 40 expects 1 slice
    // where 42 steps would give 2.
    for (int32_t budget : {9, 10, 16, 25, 40, 64, 99}) {
        int slices = 0;
        EXPECT_EQ(RunAtBudget(c.program, budget, &slices), c.expected) << "budget " << budget;
        EXPECT_EQ(slices, (c.steps + budget) / (budget + 1)) << "budget " << budget;
    }
}

// Results can be worked out by hand. In LoopsAndCompoundAssignment r sums to 10, drops to 6 and 2,
// then rises to 3. In ConversionsOfObjects both additions take valueOf rather than toString, so 8
// + '7' gives '87'. The steps depend on the engine's own accounting and have to be measured at
// budget 0.
const StepCase kCases[] = {
    {"NamesLiteralsAndArithmetic", "var a = 3, b = 4; var r = a * b + 2 - (a % b);", "11", 41},
    {"RecursiveCalls", "function f(n) { if (n < 2) return n; return f(n - 1) + f(n - 2); } var r = f(7);", "13", 1069},
    {"LoopsAndCompoundAssignment",
     "var r = 0; for (var i = 0; i < 5; i++) { r += i; } while (r > 3) r -= 4; do { r++; } while (r < 2);", "3", 175},
    {"MembersAndThis",
     "function P(x) { this.x = x; this.y = [x, x + 1]; } P.prototype.sum = function () { return this.x + this.y[1]; };"
     "var p = new P(5); var r = p.sum() + p['x'];",
     "16", 99},
    {"ConditionsAndLogic",
     "var a = 1, b = 0; var r = (a && !b ? 'y' : 'n') + (b || 'z') + (a == '1') + (a === '1') + typeof b;",
     "'yztruefalsenumber'", 65},
    {"ObjectAndArrayLiterals", "var o = {a: 1, b: [2, 3], c: {d: 'x'}}; var r = o.a + o.b[1] + o.c.d;", "'4x'", 55},
    {"SwitchAndLabels",
     "var r = ''; outer: for (var i = 0; i < 4; i++) { switch (i) { case 1: r += 'a'; break; case 2: continue outer; "
     "default: r += i; } }",
     "'0a3'", 139},
    {"ThrowAndCatch", "var r; try { throw {m: 'bad'}; } catch (e) { r = e.m; } finally { r += '!'; }", "'bad!'", 43},
    {"WithAndEval", "var o = {k: 2}; var r; with (o) { r = k * eval('k + 1'); }", "6", 53},
    {"ArgumentsAndClosures",
     "function mk(n) { return function () { return n + arguments.length; }; } var r = mk(1)(1, 2) + mk(2)();", "5", 73},
    {"ConversionsOfObjects",
     "var o = {valueOf: function () { return 7; }, toString: function () { return 's'; }}; var r = (o + 1) + ('' + o);",
     "'87'", 55},
    {"ForInAndDelete", "var o = {a: 1, b: 2, c: 3}; delete o.b; var r = ''; for (var k in o) r += k + o[k];", "'a1c3'",
     77},
    {"ComputedMembers",
     "var a = [5, 6, 7], i = 2; var o = {k: 'x', 1: 'one'}; var key = {toString: function () { return 'k'; }};"
     "var r = a[i] + a[0] + o[key] + o[1] + 'abc'[1] + (a[9] === undefined); a[i] = 1; r += a[i] + o[key];",
     "'12xoneundefinedtrue1x'", 159},
    {"ArgumentsAliases",
     "function f(a, b) { arguments[0] = 9; var s = a + arguments[1]; b = 4; return s + arguments[1]; } var r = f(1, "
     "2);",
     "15", 67},
    {"ErrorsInMembers",
     "var r = ''; try { var u; r = u.x; } catch (e) { r = e.name; } try { r += missing[0]; } catch (e) { r += e.name; }"
     "try { r += null[u]; } catch (e) { r += '!'; }",
     "'TypeErrorReferenceError!'", 99},
    {"ChainsOfMembers",
     "var o = {a: {b: {c: [1, 2, {d: 'x'}]}}}, i = 1, k = {toString: function () { return '2'; }};"
     "var r = o.a.b.c[i] + o.a.b.c.length + o.a.b.c[k].d; o.a.b.c[i] = 5; r += o.a.b.c[1] + o.a['b'].c[0];"
     "try { r += o.a.x.y; } catch (e) { r += e.name; } try { r += o.a.x[0]; } catch (e) { r += '!'; }",
     "'5x6TypeError!'", 225},
    {"UnaryOperatorsAndLiteralsOfMembers",
     "var o = {n: 1, s: 'x', t: true}; var a = [o.n, o.s, -o.n, !o.t, typeof o.s, typeof o.q, void o.n];"
     "o.n++; --o.n; o.n += 2; delete o.s; var r = a.join() + o.n + ('s' in o) + {x: o.n}.x;"
     "try { r += !u.v; } catch (e) { r += e.name; } try { r += typeof u.v; } catch (e) { r += '!'; }",
     "'1,x,-1,false,string,undefined,3false3ReferenceError!'", 197},
    {"NumberOperatorsOfNamesAndLiterals",
     "var a = 6, s = 'b', o = {valueOf: function () { return 2; }}, t = true, u;"
     "function f(x, y) { return x * 10 + y; }"
     "var r = '' + f(a - 1, a % 4) + (s < 'c') + (a < s) + (o - 1) + (a * o) + (t - 0 === 1) + (u - 1) + (a > u);"
     "try { r += f(missing - 1, 0); } catch (e) { r += e.name; } try { r += f(1, a - gone); } catch (e) { r += '!'; }"
     "for (var i = 0; i < 3; i++) if (i <= a - 5) r += i;",
     "'52truefalse112trueNaNfalseReferenceError!01'", 327},
    {"NestedNumberExpressions",
     "function f(a, o, s) { var i = 1, j = 2;"
     "var r = a[i + j] * 2 + a[i] - (a[j - 1] + i) * (o.n - o.m.k); r = r + (a[i] + a[j] < o.n * 2);"
     "r = r + (a[i] + s) + (a[i + 1] + a[j * 2]) + (i - j < 0 && a[i - 1] + a[i] * 2 >= 5);"
     "for (var k = 0; k < 3; k++) a[k + 1] = a[k] * 2 + a[k + 1] % 3 - k;"
     "r += (a[i] == 4) + ',' + (o.m == null) + (s === 'x') + (a[i + 9] != undefined) + (o.m.k !== i * 2);"
     "var m = {floor: function (x) { return x + 1; }};"
     "r += Math.floor(a[i] / 3) + Math.sqrt(o.n * 5 - 9) + Math.floor('7') + m.floor(a[i] * 2) + Math.abs(-i);"
     "return r + a.join() + (o.m.k * o.n - a[a.length - 1]); }"
     "var r = f([1, 2, 3, 4], {n: 5, m: {k: 2}}, 'x');",
     "'22xNaNtruetrue,falsetruefalsefalse221,4,7,13-3'", 635},
};

// The name field becomes part of the test name, so a new row needs a unique one made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Scripts, StepCountTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
