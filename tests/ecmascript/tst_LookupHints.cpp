// tests/ecmascript/tst_LookupHints.cpp
// One place in the code reads names from objects that change between its runs: the remembered position of a name never gives a stale or shadowed value.
#include "BuiltinFixture.h"

#include "tests/support/TestNames.h"

#include <string>

namespace {

// Runs small scripts in which the same piece of source reads a name or member again after the
// object, its prototype or the scope has changed. Each program appends what it read to the global
// r, so a stale value shows up at a definite place in the text. LookupHintTest runs each program
// at three step budgets and expects the same r from all of them.
struct HintCase {
    const char* name;
    const char* program;  // leaves its result in the global r
    const char* expected;
};

// Lets a failing test print the case by its name instead of by the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const HintCase& c)
{
    return out << c.name;
}

// Uses WithParamInterface because BuiltinTest is already a fixture; TestWithParam would bring in a
// second ::testing::Test base.
class LookupHintTest : public BuiltinTest, public ::testing::WithParamInterface<HintCase> {};

// Budget 0 runs every step on its own; the larger budgets let names and
// members be read whole inside their parent's step, where the hints are
// used most.
TEST_P(LookupHintTest, ReadsTheCurrentValue)
{
    const HintCase& c = GetParam();
    for (int32_t budget : {0, 3, 100000}) {
        // The result is compared in printed form, which is why expected strings carry single
        // quotes inside the C++ literal.
        EXPECT_EQ(RunAtBudget(c.program, budget), c.expected) << "budget " << budget;
    }
}

// In the shadowing case, pass 0 reads 'p' and then sets an own v, pass 1 reads 'own' and deletes
// it, and pass 2 must find the prototype's 'p' again. In the deletion case b gives 2, undefined
// and 9, and c must still give 3 although b left and came back. Where F.prototype is replaced, x
// keeps the prototype it was made with, so the reads give 1, 2 and 1 again.
const HintCase kCases[] = {
    {"OneMemberOverObjectsOfDifferentLayouts",
     "function get(o) { return o.x; } var a = {x: 1}, b = {y: 0, x: 2}, c = {y: 0, z: 0, w: 0, v: 0, u: 0, x: 3};"
     "var r = '' + get(a) + get(b) + get(c) + get(a) + get({});",
     "'1231undefined'"},
    {"OwnPropertyShadowsThePrototypesAfterTheFirstRead",
     "function P() {} P.prototype.v = 'p'; var o = new P(); var r = '';"
     "for (var i = 0; i < 3; i++) { r += o.v; if (i == 0) o.v = 'own'; if (i == 1) delete o.v; }",
     "'pownp'"},
    {"DeletedAndAddedAgainAtAnotherPosition",
     "var o = {a: 1, b: 2, c: 3}; function g() { return o.b; } var r = '' + g(); delete o.b; r += g();"
     "o.b = 9; r += g(); r += o.c;",
     "'2undefined93'"},
    {"PrototypeObjectReplaced",
     "function F() {} F.prototype = {m: 1}; var x = new F(); function h(o) { return o.m; } var r = '' + h(x);"
     "F.prototype = {n: 0, m: 2}; var y = new F(); r += h(y); r += h(x);",
     "'121'"},
    {"GlobalFunctionShadowedByTheActivationsPrototype",
     "function f() { return 1; } function call() { return f(); } var r = '' + call();"
     "Object.prototype.f = function () { return 2; }; r += call(); delete Object.prototype.f; r += call();",
     "'121'"},
    {"CalleeVariableAssignedBetweenCalls",
     "function a() { return 'a'; } function b() { return 'b'; } var f = a; function run() { return f(); }"
     "var r = run(); f = b; r += run(); var o = {m: a}; function m() { return o.m(); } r += m(); o.m = b; r += m();",
     "'abab'"},
    {"WithObjectGainsTheName",
     "var x = 'global'; var o = {}; var r = ''; for (var i = 0; i < 3; i++) { with (o) { r += x; } "
     "if (i == 0) o.x = 'with'; else delete o.x; }",
     "'globalwithglobal'"},
    {"MethodFoundOnDeeperPrototypes",
     "function A() {} A.prototype.k = function () { return 'A'; }; function B() {} B.prototype = new A();"
     "var objects = [new A(), new B(), {k: function () { return 'own'; }}]; var r = '';"
     "for (var i = 0; i < 6; i++) r += objects[i % 3].k();"
     "B.prototype.k = function () { return 'B'; }; r += objects[1].k();",
     "'AAownAAownB'"},
    {"NameAddedToTheGlobalObjectLater",
     "delete this.later; function read() { return typeof later == 'undefined' ? 'none' : later; } var r = read();"
     "later = 'set'; r += read(); r += this.later;",
     "'nonesetset'"},
    {"PendingPrototypeReadThroughAVariableAndThis",
     "function F() {} var o = F; var r = typeof o.prototype + (o.prototype.constructor === F);"
     "F.prototype.get = function () { return this.prototype; }; r += typeof F.prototype.get();",
     "'objecttrueundefined'"},
    {"PrimitivesAndTheGlobalObjectAsBases",
     "var s = 'abc', n = 5, x = 7; var r = '' + s.length + (n.constructor === Number) + this.x + (this.nothing === "
     "undefined);",
     "'3true7true'"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, LookupHintTest, ::testing::ValuesIn(kCases), tirel::test::NameField());

}  // namespace
