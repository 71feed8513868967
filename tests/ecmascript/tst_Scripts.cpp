// tests/ecmascript/tst_Scripts.cpp
// Hand-built programs run in slices of tiny budgets: every statement, operator and call must resume exactly where it stopped.
#include "ScriptRunner.h"
#include "TreeBuilder.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using namespace tb;

// One row of a test table: a program, the name it is reported under and the text its run must
// give. The rows live in static arrays, so a row holds a function that builds the tree rather than
// the tree itself; every test builds its own tree and owns it.
struct ScriptCase {
    // Also becomes the last part of the test's name, so it must be made of letters and digits and
    // be unique within its table.
    const char* name;
    std::function<S()> build;
    // The final value as text, or "uncaught" and the thrown value's text. Square brackets hold an
    // error message, and one can follow a normal result too: an error that the script caught still
    // leaves its message there.
    const char* expected;
};

// GoogleTest uses this operator to print the parameter of a failing test. It has to stay in the
// namespace of ScriptCase, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const ScriptCase& c)
{
    return out << c.name;
}

// Has no state of its own. Three tables instantiate it below, so one test body covers statements,
// operators, and members and calls.
class Scripts : public ::testing::TestWithParam<ScriptCase> {};

// The same tree runs with budgets from 0 (one step per slice) upwards; every
// budget must give the same outcome.
TEST_P(Scripts, GiveTheSameOutcomeAtEveryBudget)
{
    // One tree serves all six runs, so a run must leave the nodes as it found them. The pointer
    // frees the tree after the last run.
    std::unique_ptr<AST_Statement> program(GetParam().build());
    // The large budget comes first: a failure there points at the meaning of a node, whereas
    // failures at small budgets alone point at the place where a node stops and resumes.
    for (int32_t budget : {10000, 0, 1, 2, 3, 7}) {
        EXPECT_EQ(RunProgram(program.get(), budget), GetParam().expected) << "budget " << budget;
    }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// s = ""; then the statements; then s as the program's value.
S CollectInto(std::initializer_list<S> statements)
{
    // The block is handed back as a raw pointer; the test that called build takes ownership of the
    // finished tree.
    auto* b = new AST_Block();
    // Starting with a string makes += join text: appending the number 5 adds the character 5
    // instead of doing arithmetic.
    b->AddStatement(Assign("s", Str("")));
    for (S s : statements)
        b->AddStatement(s);
    // As the last expression statement, this decides the program's value, whatever values the
    // loops or switches before it gave.
    b->AddStatement(Id("s"));
    return b;
}

E AppendS(E value)
{
    return Bin("+=", Id("s"), value);
}

const ScriptCase kStatementCases[] = {
    {"LabelledContinueAndBreakThroughNestedLoops",
     [] {
         // The sum i + j is numeric and then joined to the comma. At i = 0 the text becomes "0,",
         // and j = 1 continues the outer loop; at i = 1 it grows by "1,". At i = 2, j = 0 breaks
         // out of both loops. The second loop increments k before Continue, so Break is not
         // reached and k ends at 3.
         return CollectInto({
             Label("L",
                   For(Assign("i", Num(0)), Bin("<", Id("i"), Num(3)), Un("x++", Id("i")),
                       Block({For(Assign("j", Num(0)), Bin("<", Id("j"), Num(3)), Un("x++", Id("j")),
                                  Block({If(Bin("==", Id("j"), Num(1)), Continue("L")),
                                         If(Bin("==", Id("i"), Num(2)), Break("L")),
                                         AppendS(Bin("+", Bin("+", Id("i"), Id("j")), Str(",")))}))}))),
             // The consumed label does not disturb a later unlabelled loop.
             Assign("k", Num(0)),
             While(Bin("<", Id("k"), Num(3)), Block({Un("x++", Id("k")), Continue(), Break()})),
             AppendS(Id("k")),
         });
     },
     "0,1,3"},
    {"LabelledBreakLeavesALabelledBlock",
     [] {
         return CollectInto(
             {Label("out", Block({AppendS(Str("a")), Break("out"), AppendS(Str("b"))})), AppendS(Str("c"))});
     },
     "ac"},
    {"DoWhileRunsItsBodyFirst",
     [] {
         // n is 5, so the condition n < 3 is false from the start, yet the body has appended "5"
         // before the first test.
         return CollectInto(
             {Assign("n", Num(5)), DoWhile(Block({AppendS(Id("n")), Un("x--", Id("n"))}), Bin("<", Id("n"), Num(3)))});
     },
     "5"},
    {"LoopValueIsThatOfTheLastExpressionStatement",
     [] {
         // The passes evaluate 0, 10 and 20. In the third pass the break comes before x++, so 20
         // is the last expression value; in the earlier passes x++ supplies the later one.
         return Block({
             Assign("i", Num(0)),
             While(Bool(true),
                   Block({Bin("*", Id("i"), Num(10)), If(Bin("==", Id("i"), Num(2)), Break()), Un("x++", Id("i"))})),
         });
     },
     "20"},
    {"ForInVisitsNamedKeysThenIndices",
     [] {
         // Index 1 is stored before index 0, but the visit goes x, y, 0, 1: names in order of
         // insertion, then indices in ascending order. Each key is followed by its value, which
         // gives x1, y2, 04, 13.
         return CollectInto({Assign("o", ObjectLit({{"x", Num(1)}, {"y", Num(2)}})),
                             Bin("=", Index(Id("o"), Num(1)), Num(3)), Bin("=", Index(Id("o"), Num(0)), Num(4)),
                             ForIn(Id("k"), Id("o"), AppendS(Bin("+", Id("k"), Index(Id("o"), Id("k")))))});
     },
     "x1y20413"},
    {"ForInOverAnArrayGivesDecimalIndices",
     [] {
         return CollectInto({Assign("a", ArrayLit({Num(5), Num(6), Num(7)})),
                             ForIn(Decl("k"), Id("a"), AppendS(Bin("+", Id("k"), Str(";"))), true)});
     },
     "0;1;2;"},
    {"ForInSkipsKeysDeletedMeanwhileAndIgnoresNewOnes",
     [] {
         // The first pass visits a, deletes b and adds z. The loop must notice that b is gone
         // although it was there at the start, and must not pick up z, so c is the second and last
         // key.
         return CollectInto(
             {Assign("o", ObjectLit({{"a", Num(1)}, {"b", Num(2)}, {"c", Num(3)}})),
              ForIn(Id("k"), Id("o"),
                    Block({AppendS(Id("k")), Un("delete", Dot(Id("o"), "b")), Bin("=", Dot(Id("o"), "z"), Num(0))}))});
     },
     "ac"},
    {"ForInOverNullFails", [] { return Block({ForIn(Id("k"), Null(), nullptr)}); },
     "uncaught object [cannot convert undefined or null to object]"},
    {"SwitchFallsThroughAndFindsDefaultInTheMiddle",
     [] {
         // For x = 0 no clause matches, so default runs and falls into the clause for 3, giving
         // "d3". x = 1 falls into the clause for 2 and breaks, giving "12"; x = 2 gives "2". x = 3
         // gives "3", because the clause after default is still compared before default is chosen.
         return CollectInto({For(Assign("x", Num(0)), Bin("<", Id("x"), Num(4)), Un("x++", Id("x")),
                                 Switch(Id("x"),
                                        {{Num(1), AppendS(Str("1"))},
                                         {Num(2), Block({AppendS(Str("2")), Break()})},
                                         {nullptr, AppendS(Str("d"))},
                                         {Num(3), AppendS(Str("3"))}})),
                             AppendS(Str("|"))});
     },
     "d31223|"},
    {"SwitchWithoutClausesDoesNotEvaluateItsDiscriminant",
     [] {
         // Evaluating the call would end the program with a "no such variable" error, so reaching
         // "fine" shows that it was skipped.
         return Block({Switch(Call(Id("neverDefined")), {}), Str("fine")});
     },
     "fine"},
    {"SwitchClausesGiveNoValue",
     [] {
         // The clause runs and evaluates 5, but falling off the end of a switch drops that value.
         // The next case differs by a break alone, and there the 5 survives.
         return Block({Switch(Num(1), {{Num(1), Num(5)}})});
     },
     "undefined"},
    {"SwitchBreakCarriesTheClausesValue",
     [] {
         return Block({Switch(Num(1), {{Num(1), Block({Num(5), Break()})}})});
     },
     "5"},
    {"SwitchMatchesStrictly",
     [] {
         return CollectInto({Switch(Str("1"), {{Num(1), AppendS(Str("number"))}, {Str("1"), AppendS(Str("string"))}})});
     },
     "string"},
    {"ContinueInsideSwitchContinuesTheLoop",
     [] {
         // Continue has to pass through the switch to the loop around it. At i = 1 it skips the
         // append but still runs the loop's x++; otherwise the loop would stay at 1 forever.
         return CollectInto({For(Assign("i", Num(0)), Bin("<", Id("i"), Num(3)), Un("x++", Id("i")),
                                 Block({Switch(Id("i"), {{Num(1), Continue()}}), AppendS(Id("i"))}))});
     },
     "02"},
    {"FinallyRunsAfterReturnAndKeepsTheReturnValue",
     [] {
         // Try takes the block, the catch clauses and the finally block. The pending return value
         // 1 must survive while finally appends "f"; r is appended after the call, hence "f1".
         return CollectInto(
             {Assign("f", Fn(nullptr, Code({}, {Try(Block({Return(Num(1))}), {}, Block({AppendS(Str("f"))}))}))),
              Assign("r", Call(Id("f"))), AppendS(Id("r"))});
     },
     "f1"},
    {"ReturnInsideFinallyReplacesTheTrysReturn",
     [] {
         // The return in finally completes the function in its own right, so the pending 1 is
         // discarded and the call gives 2.
         return Block({Assign("g", Fn(nullptr, Code({}, {Try(Block({Return(Num(1))}), {}, Block({Return(Num(2))}))}))),
                       Call(Id("g"))});
     },
     "2"},
    {"BreakInsideFinallyDropsTheThrow",
     [] {
         // Break replaces the pending throw and leaves the loop without running x++, so i is still
         // 0 and nothing is reported as uncaught.
         return Block({For(Assign("i", Num(0)), Bin("<", Id("i"), Num(5)), Un("x++", Id("i")),
                           Try(Block({Throw(Id("i"))}), {}, Block({Break()}))),
                       Id("i")});
     },
     "0"},
    {"RethrowingTheCaughtValueReachesTheNextClause",
     [] {
         // A try may have several catch clauses. When a clause throws the very value it caught,
         // the next clause gets its turn, so f receives 1.
         return CollectInto(
             {Try(Block({Throw(Num(1))}),
                  {{"e", Block({Throw(Id("e"))})}, {"f", Block({AppendS(Bin("+", Str("second "), Id("f")))})}})});
     },
     "second 1"},
    {"ThrowingAnotherValueSkipsTheRemainingClauses",
     [] {
         // The thrown 2 differs from the caught 1, so it leaves the whole try and the clause for f
         // does not see it.
         return Block({Try(Block({Throw(Num(1))}), {{"e", Block({Throw(Num(2))})}, {"f", Block({Str("not here")})}})});
     },
     "uncaught 2"},
    {"AnErrorInsideTryIsCaughtAsUndefined",
     [] {
         // An error found by the interpreter carries no script value, so e is undefined inside the
         // clause. The second typeof runs outside it, where e is no longer declared, and also
         // gives "undefined" without a new error.
         return CollectInto({Try(Block({Call(Id("undefinedName"))}), {{"e", Block({AppendS(Un("typeof", Id("e")))})}}),
                             AppendS(Un("typeof", Id("e")))});
     },
     "undefinedundefined [no such variable \"undefinedName\"]"},
    {"EmptyTryStillRunsFinally",
     [] {
         return Block({Try(nullptr, {}, Block({Assign("x", Num(1))})), Id("x")});
     },
     "1"},
    {"ThrowCrossesCallsAndRestoresThis",
     [] {
         // The throw starts in o.m, where this is o, and crosses g before it is caught. The last
         // line compares this with the value saved at the start, so an unwinding that left o in
         // place would give false.
         return CollectInto({Assign("before", This()), Assign("o", ObjectLit({})),
                             Bin("=", Dot(Id("o"), "m"), Fn(nullptr, Code({}, {Throw(Str("x"))}))),
                             Assign("g", Fn(nullptr, Code({}, {Call(Dot(Id("o"), "m")), Return(Num(1))}))),
                             Try(Block({Call(Id("g"))}), {{"e", Block({AppendS(Id("e"))})}}),
                             AppendS(Bin("===", This(), Id("before")))});
     },
     "xtrue"},
    {"ClosuresKeepTheirActivation",
     [] {
         // Code takes parameters, statements, the names of local variables, then nested function
         // declarations. Each call of mk makes a separate n. c has counted to 2 and d to 1 before
         // the last expression, which computes 3 * 10 + 2 = 32.
         return Block({Assign("mk",
                              Fn(nullptr,
                                 Code({},
                                      {Var({Decl("n", Num(0))}),
                                       Return(Fn(nullptr, Code({}, {Un("x++", Id("n")), Return(Id("n"))})))},
                                      {"n"}))),
                       Assign("c", Call(Id("mk"))), Assign("d", Call(Id("mk"))), Call(Id("c")), Call(Id("c")),
                       Call(Id("d")), Bin("+", Bin("*", Call(Id("c")), Num(10)), Call(Id("d")))});
     },
     "32"},
    {"NamedFunctionExpressionCallsItselfAndStaysHidden",
     [] {
         // The name fact is visible inside the function, which lets it compute 5! = 120, but it is
         // not added to the scope around it, so typeof outside gives "undefined".
         return Block(
             {Assign(
                  "r",
                  Call(Fn("fact",
                          Code({"n"},
                               {Return(Cond(Id("n"), Bin("*", Id("n"), Call(Id("fact"), {Bin("-", Id("n"), Num(1))})),
                                            Num(1)))})),
                       {Num(5)})),
              Bin("+", Id("r"), Un("typeof", Id("fact")))});
     },
     "120undefined"},
    {"NestedFunctionDeclarations",
     [] {
         return Block({Assign("f",
                              Fn(nullptr,
                                 Code({"x"}, {Return(Call(Id("twice"), {Id("x")}))}, {},
                                      {Declare("twice", {"y"}, {Return(Bin("*", Id("y"), Num(2)))})}))),
                       Call(Id("f"), {Num(21)})});
     },
     "42"},
    {"ArgumentsAliasParameters",
     [] {
         // With one argument, writing arguments[0] also changes a, so 9 + 1 gives 10. Without
         // arguments there is nothing to tie a to: it stays undefined, and undefined + 0 is NaN.
         return Block({Assign("f",
                              Fn(nullptr,
                                 Code({"a"},
                                      {Bin("=", Index(Id("arguments"), Num(0)), Num(9)),
                                       Return(Bin("+", Id("a"), Dot(Id("arguments"), "length")))}))),
                       Bin("+", Bin("+", Call(Id("f"), {Num(1)}), Str(",")), Call(Id("f")))});
     },
     "10,NaN"},
    {"ArgumentsCountsEveryArgument",
     [] {
         // The function declares one parameter but gets three arguments: length 3 plus
         // arguments[2], which is 30, makes 33.
         return Block(
             {Assign(
                  "f",
                  Fn(nullptr,
                     Code({"a"}, {Return(Bin("+", Dot(Id("arguments"), "length"), Index(Id("arguments"), Num(2))))}))),
              Call(Id("f"), {Num(1), Num(2), Num(30)})});
     },
     "33"},
    {"VariablesKeepParametersAndFunctions",
     [] {
         // A variable that shares its name with a parameter or a nested function must not reset it
         // to undefined. So a keeps 1 and h remains a function, even after the Var statement
         // without an initial value has run.
         return Block(
             {Assign("f", Fn(nullptr, Code({"a"}, {Var({Decl("a")}), Return(Id("a"))}, {"a"}))),
              Assign("g",
                     Fn(nullptr,
                        Code({}, {Var({Decl("h")}), Return(Un("typeof", Id("h")))}, {"h"}, {Declare("h", {}, {})}))),
              Bin("+", Call(Id("f"), {Num(1)}), Call(Id("g")))});
     },
     "1function"},
    {"ConstructorsAndPrototypes",
     [] {
         // instanceof follows the prototype chain of its left operand. P.prototype is not on its
         // own chain, hence the false in the middle. q is made without an argument, so its x is
         // undefined.
         return Block(
             {Assign("P", Fn(nullptr, Code({"x"}, {Bin("=", Dot(This(), "x"), Id("x"))}))),
              Bin("=", Dot(Dot(Id("P"), "prototype"), "get"), Fn(nullptr, Code({}, {Return(Dot(This(), "x"))}))),
              Assign("p", New(Id("P"), {Num(4)})), Assign("q", New(Id("P"), {}, false)),
              Cat({Call(Dot(Id("p"), "get")), Bin("instanceof", Id("p"), Id("P")),
                   Bin("instanceof", Dot(Id("P"), "prototype"), Id("P")), Un("typeof", Dot(Id("q"), "x"))})});
     },
     "4truefalseundefined"},
    {"ConstructorReturningAnObjectGivesThatObject",
     [] {
         // An object returned by a constructor replaces the new one, so tag reads "other". A
         // returned number is ignored, and G gives the newly made object.
         return Block({Assign("other", ObjectLit({{"tag", Str("other")}})),
                       Assign("F", Fn(nullptr, Code({}, {Return(Id("other"))}))),
                       Assign("G", Fn(nullptr, Code({}, {Return(Num(5))}))),
                       Bin("+", Dot(New(Id("F"), {}), "tag"), Un("typeof", New(Id("G"), {})))});
     },
     "otherobject"},
    {"WithAddsTheObjectToTheScope",
     [] {
         // x exists on o, so the assignment inside With changes o.x to 2. y does not, so it lands
         // in the scope outside and o.y stays undefined; the sum is 2 + 3.
         return Block({Assign("o", ObjectLit({{"x", Num(1)}})),
                       With(Id("o"), Block({Assign("x", Num(2)), Assign("y", Num(3))})),
                       Bin("+", Bin("+", Dot(Id("o"), "x"), Id("y")), Un("typeof", Dot(Id("o"), "y")))});
     },
     "5undefined"},
    {"WithPassesOnAThrowOfItsExpressionEvenWithoutBody",
     [] {
         // The expression must be evaluated even when there is no body, because the evaluation
         // itself can throw.
         return Block({Assign("t", Fn(nullptr, Code({}, {Throw(Str("from expr"))}))), With(Call(Id("t")), nullptr),
                       Str("not reached")});
     },
     "uncaught from expr"},
    {"AnEmptyForReportsAnInfiniteLoop",
     [] {
         // A For with neither parts nor body could never end, and it throws an object instead of
         // spinning. The While with an empty body at the end of this file is not reported this
         // way.
         return Block({For(nullptr, nullptr, nullptr, nullptr), Str("not reached")});
     },
     "uncaught object [infinite loop]"},
    {"VarDeclarationsAssignInOrder",
     [] {
         // b reads a after a has received 1, so b is 2 and the sum is 3.
         return Block(
             {Var({Decl("a", Num(1)), Decl("b", Bin("+", Id("a"), Num(1))), Decl("c")}), Bin("+", Id("a"), Id("b"))});
     },
     "3"},
};

// The lambda names each test after its row instead of its index, so reordering the table does not
// rename tests.
INSTANTIATE_TEST_SUITE_P(Statements, Scripts, ::testing::ValuesIn(kStatementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Expressions as a whole program: the outcome is the expression's value.
const ScriptCase kOperatorCases[] = {
    {"StringTimesString", [] { return Bin("*", Str("3"), Str("4")); }, "12"},
    {"StringPlusNumber", [] { return Bin("+", Str("3"), Num(4)); }, "34"},
    {"AdditionIsLeftToRight", [] { return Bin("+", Bin("+", Num(3), Num(4)), Str("5")); }, "75"},
    {"UnsignedShiftOfMinusOne", [] { return Bin(">>>", Num(-1), Num(28)); }, "15"},
    {"UnsignedShiftAssign",
     [] {
         // As an unsigned 32-bit number -1 is 4294967295; shifting it right by 28 leaves the top
         // four bits, 15. The assignment must store that and not the signed result, -1.
         return Block({Assign("x", Num(-1)), Bin(">>>=", Id("x"), Num(28)), Id("x")});
     },
     "15"},
    {"ShiftCountIsModulo32", [] { return Bin("<<", Num(1), Num(32)); }, "1"},
    {"ComplementOfNaN", [] { return Un("~", Num(kNaN)); }, "-1"},
    {"RemainderKeepsTheDividendsSign", [] { return Bin("%", Num(-7), Num(3)); }, "-1"},
    {"ArithmeticShiftOfNegative", [] { return Bin(">>", Num(-8), Num(1)); }, "-4"},
    {"AndOfNegative", [] { return Bin("&", Num(-1), Num(255)); }, "255"},
    {"XorOfNegative", [] { return Bin("^", Num(-1), Num(1)); }, "-2"},
    {"OrOfNegative", [] { return Bin("|", Num(5), Num(-8)); }, "-3"},
    {"BitOperandsWrapAt32Bits", [] { return Bin("|", Num(4294967296.0 + 5), Num(0)); }, "5"},
    {"NullEqualsUndefined", [] { return Bin("==", Null(), Undef()); }, "true"},
    {"NullIsNotZero", [] { return Bin("==", Null(), Num(0)); }, "false"},
    {"StringEqualsTrue", [] { return Bin("==", Str("1"), Bool(true)); }, "true"},
    {"NaNIsNotNaN", [] { return Bin("==", Num(kNaN), Num(kNaN)); }, "false"},
    {"LooseVersusStrict",
     [] {
         return Cat({Bin("==", Str("1"), Num(1)), Bin("===", Str("1"), Num(1))});
     },
     "truefalse"},
    {"StrictNotEqual", [] { return Bin("!==", Num(0), Num(-0.0)); }, "false"},
    {"NotEqual", [] { return Bin("!=", Str("a"), Str("b")); }, "true"},
    {"StringsCompareByBytes",
     [] {
         // Bytes compare as unsigned values: 0xe9 is 233 and comes after "a", which is 97. With
         // signed characters the last answer would turn into true. A prefix such as "ab" sorts
         // before the longer "abc".
         return Cat({Bin("<", Str("abc"), Str("abd")), Bin("<", Str("ab"), Str("abc")), Bin("<", Str("Z"), Str("a")),
                     Bin("<", Str("\xe9"), Str("a"))});
     },
     "truetruetruefalse"},
    {"ComparisonWithNaNIsFalse",
     [] {
         // Both answers are false, so >= cannot be computed as the negation of <: with NaN that
         // would give true.
         return Cat({Bin("<", Num(1), Num(kNaN)), Bin(">=", Num(1), Num(kNaN))});
     },
     "falsefalse"},
    {"MixedComparison",
     [] {
         // Text is compared as text when both sides are strings. Here one side is a number, so
         // "10" becomes 10 and 10 < 9 is false.
         return Cat({Bin("<", Str("10"), Num(9)), Bin("<=", Num(2), Str("2"))});
     },
     "falsetrue"},
    {"GreaterThan", [] { return Bin(">", Num(2), Num(1)); }, "true"},
    {"OrYieldsTheFirstTrueValue",
     [] { return Bin("+", Bin("||", Num(0), Str("b")), Bin("||", Str("a"), Id("never"))); }, "ba"},
    {"AndYieldsTheFirstFalseValue", [] { return Bin("+", Bin("&&", Num(1), Num(2)), Bin("&&", Num(0), Id("never"))); },
     "2"},
    {"TypeofOfEveryKind",
     [] {
         // typeof accepts a name that does not resolve and gives "undefined", whereas the same
         // name in an addition is an error, as the next case shows.
         E t = Un("typeof", Id("undeclared"));
         for (E e : {Num(1), Str("s"), Bool(true), Null(), Undef(), ObjectLit({}), Fn(nullptr, Code({}, {}))})
             t = Bin("+", Bin("+", t, Str(",")), Un("typeof", e));
         return t;
     },
     "undefined,number,string,boolean,object,undefined,object,function"},
    {"UndeclaredNameInArithmeticIsAnError", [] { return Bin("+", Id("undeclared"), Num(1)); },
     "uncaught undefined [no such variable \"undeclared\"]"},
    {"DeleteRemovesAndAnswers",
     [] {
         // The operands run from left to right, so the property is already gone when typeof looks
         // at it. Deleting a name that does not exist also answers true.
         return Block({Assign("o", ObjectLit({{"x", Num(1)}})),
                       Bin("+", Bin("+", Un("delete", Dot(Id("o"), "x")), Un("typeof", Dot(Id("o"), "x"))),
                           Un("delete", Id("nothing")))});
     },
     "trueundefinedtrue"},
    {"VoidOfAnUndeclaredName", [] { return Bin("+", Un("void", Id("undeclared")), Str("")); }, "undefined"},
    {"InTestsIndicesAndNames",
     [] {
         // The text is read as an index where possible: a leading blank still finds element 1, a
         // trailing blank does not. "named" is found through its name, and a name no object has
         // used gives false.
         return Block({Assign("a", ArrayLit({Num(1), Num(2)})), Bin("=", Dot(Id("a"), "named"), Num(0)),
                       Cat({Bin("in", Str("1"), Id("a")), Bin("in", Num(1), Id("a")), Bin("in", Str(" 1"), Id("a")),
                            Bin("in", Str("1 "), Id("a")), Bin("in", Str("named"), Id("a")),
                            Bin("in", Str("never_used_name"), Id("a"))})});
     },
     "truetruetruefalsetruefalse"},
    {"InstanceofOnANumberIsAnError", [] { return Bin("instanceof", ObjectLit({}), Num(5)); },
     "uncaught undefined [attempted to evaluate instanceof on non-object]"},
    {"InstanceofOnAPlainObjectCannotTell", [] { return Bin("instanceof", ObjectLit({}), ObjectLit({})); },
     "uncaught undefined [object does not implement instanceof]"},
    {"InOnANumberIsAnError", [] { return Bin("in", Str("x"), Num(5)); },
     "uncaught undefined [attempted to evaluate in on non-object]"},
    {"IncrementAndDecrement",
     [] {
         // x++ hands y the old value 1 and leaves x at 2; --x then gives z the new value 1. If y
         // took the new value instead, the text would be "121".
         return Block({Assign("x", Num(1)), Assign("y", Un("x++", Id("x"))), Assign("z", Un("--x", Id("x"))),
                       Cat({Id("x"), Id("y"), Id("z")})});
     },
     "111"},
    {"IncrementOfANonReferenceIsAnError", [] { return Block({Un("++x", Str("5"))}); },
     "uncaught undefined [PutValue() attempted on non-reference]"},
    {"CompoundAssignments",
     [] {
         return Block({Assign("x", Num(10)), Bin("-=", Id("x"), Num(3)), Bin("*=", Id("x"), Num(2)),
                       Assign("s", Str("a")), Bin("+=", Id("s"), Num(1)), Bin("+", Id("x"), Id("s"))});
     },
     "14a1"},
    {"ObjectsConvertThroughValueOf",
     [] {
         // valueOf gives 5 to every operator here, even to the addition with a string: 5 + 1, 5 ==
         // 5, 5 * 2 and "x" joined with 5.
         return Block({Assign("o", ObjectLit({{"valueOf", Fn(nullptr, Code({}, {Return(Num(5))}))}})),
                       Cat({Bin("+", Id("o"), Num(1)), Bin("==", Id("o"), Num(5)), Bin("*", Id("o"), Num(2)),
                            Bin("+", Str("x"), Id("o"))})});
     },
     "6true10x5"},
    {"ObjectsConvertThroughToStringForStrings",
     [] {
         // The object has toString but no valueOf of its own, and both the comparison with a
         // string and its use as a property key must arrive at "T".
         return Block({Assign("o", ObjectLit({{"toString", Fn(nullptr, Code({}, {Return(Str("T"))}))}})),
                       Cat({Bin("==", Id("o"), Str("T")), Index(ObjectLit({{"T", Num(7)}}), Id("o"))})});
     },
     "true7"},
    {"CommaAndConditional", [] { return Bin("+", Bin(",", Num(1), Num(2)), Cond(Num(0), Str("a"), Str("b"))); }, "2b"},
    {"UnarySigns", [] { return Bin("+", Un("-", Str("3")), Un("+", Str("4"))); }, "1"},
    {"Not", [] { return Bin("+", Un("!", Str("")), Un("!", Num(1))); }, "1"},
};

INSTANTIATE_TEST_SUITE_P(Operators, Scripts, ::testing::ValuesIn(kOperatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

const ScriptCase kMemberAndCallCases[] = {
    {"StringLengthThroughAWrapper", [] { return Dot(Str("abc"), "length"); }, "3"},
    {"NumericKeysUseIndices",
     [] {
         // "1" and 1.0 both lead to element 1, which holds 11. true is not turned into the number
         // 1 but into the name "true", which the array lacks.
         return Block({Assign("a", ArrayLit({Num(10), Num(11)})),
                       Cat({Index(Id("a"), Str("1")), Index(Id("a"), Num(1.0)), Index(Id("a"), Bool(true))})});
     },
     "1111undefined"},
    {"OtherKeysUseNames",
     [] {
         // "01" is not the usual spelling of an index, -1 is negative, and 4294967296 is 2^32,
         // which does not fit in 32 bits; all three become names. Cut to 32 bits, the last would
         // overwrite element 0. Element 1 keeps its 11, and each named value can be read back
         // through its text.
         return Block(
             {Assign("a", ArrayLit({Num(10), Num(11)})), Bin("=", Index(Id("a"), Str("01")), Str("n")),
              Bin("=", Index(Id("a"), Num(-1)), Str("m")), Bin("=", Index(Id("a"), Num(4294967296.0)), Str("b")),
              Bin("+", Bin("+", Bin("+", Index(Id("a"), Num(1)), Dot(Id("a"), "01")), Index(Id("a"), Str("-1"))),
                  Index(Id("a"), Str("4294967296")))});
     },
     "11nmb"},
    {"ArrayLiteralWithOneNumberHasOneElement",
     [] {
         // A single number is an element, not a length: 1 + 7 = 8. Taken as the length, as new
         // Array(7) does, the sum would be NaN.
         return Block({Assign("a", ArrayLit({Num(7)})), Bin("+", Dot(Id("a"), "length"), Index(Id("a"), Num(0)))});
     },
     "8"},
    {"ArrayLiteralWithElisionsLeavesHoles",
     [] {
         // A null entry stands for a gap in the literal. It counts towards the length of 3 but
         // creates no property, so 1 in a is false.
         return Block({Assign("a", ArrayLit({Num(1), nullptr, Num(3)})),
                       Cat({Dot(Id("a"), "length"), Bin("in", Num(1), Id("a")), Index(Id("a"), Num(2))})});
     },
     "3false3"},
    {"NullMemberIsAnError", [] { return Dot(Null(), "x"); },
     "uncaught undefined [cannot convert undefined or null to object]"},
    {"CallingAnUnresolvableName", [] { return Call(Id("undefinedName")); },
     "uncaught undefined [no such variable \"undefinedName\"]"},
    {"CallingAnUndefinedProperty",
     [] {
         // A failed call through a property throws an object and names the property in its
         // message. A callee that is a plain number, further down, gives undefined and a message
         // without a name.
         return Block({Assign("o", ObjectLit({})), Call(Dot(Id("o"), "nothing"))});
     },
     "uncaught object [attempted function call on 'nothing', which is undefined]"},
    {"CallingANonObjectProperty",
     [] {
         return Block({Assign("o", ObjectLit({{"x", Num(5)}})), Call(Dot(Id("o"), "x"))});
     },
     "uncaught object [attempted function call on 'x', which has non-object value]"},
    {"CallingANumber", [] { return Call(Num(5)); }, "uncaught undefined [attempted function call on non-object]"},
    {"NewOfANumber", [] { return New(Num(5), {}, false); }, "uncaught undefined [attempted new on non-object]"},
    {"CallingAPlainObject", [] { return Call(ObjectLit({})); },
     "uncaught undefined [object does not implement Call(...)]"},
    {"MethodsGetTheirObjectAsThis",
     [] {
         // The same function runs twice. Called through o it reads o.v; called by its bare name it
         // gets the global object as this and reads the global v.
         return Block(
             {Assign("o", ObjectLit({{"v", Str("o")}, {"m", Fn(nullptr, Code({}, {Return(Dot(This(), "v"))}))}})),
              Assign("v", Str("global")), Assign("m", Dot(Id("o"), "m")),
              Bin("+", Call(Dot(Id("o"), "m")), Call(Id("m")))});
     },
     "oglobal"},
    {"LocalFunctionsGetTheGlobalObjectAsThis",
     [] {
         return Block({Assign("f", Fn(nullptr, Code({}, {Return(Call(Fn("inner", Code({}, {Return(This())}))))}))),
                       Bin("===", Call(Id("f")), This())});
     },
     "true"},
    {"ReturnWithoutValueGivesUndefined",
     [] { return Bin("+", Call(Fn(nullptr, Code({}, {Return()}))), Call(Fn(nullptr, Code({}, {Num(1)})))); }, "NaN"},
    {"DeepRecursionRunsWithoutMachineStack",
     [] {
         // Each level still has an addition to finish when it calls the next, so the calls from
         // count(2000) down to count(0) are all open at once. The pending work must survive every
         // slice boundary until it is added up on the way back.
         return Block(
             {Assign("count",
                     Fn("count",
                        Code({"n"},
                             {Return(Cond(Id("n"), Bin("+", Num(1), Call(Id("count"), {Bin("-", Id("n"), Num(1))})),
                                          Num(0)))}))),
              Call(Id("count"), {Num(2000)})});
     },
     "2000"},
};

INSTANTIATE_TEST_SUITE_P(MembersAndCalls, Scripts, ::testing::ValuesIn(kMemberAndCallCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The nodes with the standard library in place: literals are made by the
// standard constructors, and objects convert through Object.prototype.
class WithStandardObjects : public ::testing::TestWithParam<ScriptCase> {};

// Same loop as for the Scripts suite, with fewer budgets and a run that has the standard library
// in place.
TEST_P(WithStandardObjects, GiveTheSameOutcomeAtEveryBudget)
{
    std::unique_ptr<AST_Statement> program(GetParam().build());
    for (int32_t budget : {10000, 0, 1, 3}) {
        // The null pointer declines the slice count that the last test of this file asks for.
        EXPECT_EQ(RunProgram(program.get(), budget, nullptr, {}, 4, true), GetParam().expected) << "budget " << budget;
    }
}

const ScriptCase kStandardCases[] = {
    {"ObjectLiteralThroughTheObjectConstructor",
     [] {
         return Block({Assign("o", ObjectLit({{"a", Num(1)}, {"b", Str("x")}})),
                       Cat({Dot(Id("o"), "a"), Dot(Id("o"), "b"), Bin("instanceof", Id("o"), Id("Object")),
                            Bin("===", Dot(Id("o"), "constructor"), Id("Object"))})});
     },
     "1xtruetrue"},
    {"AnObjectResultIsTurnedIntoText", [] { return Block({ObjectLit({})}); }, "[object Object]"},
    {"AnArrayConvertsWithoutHint",
     [] {
         // The array turns into the text "1,2" first, so + joins instead of adding and the 1 ends
         // up behind it.
         return Bin("+", ArrayLit({Num(1), Num(2)}), Num(1));
     },
     "1,21"},
    {"AThrownTypeErrorCanBeCaught",
     [] {
         // The numbers stored on o hide the inherited toString and valueOf and cannot be called,
         // so no conversion is left and a TypeError is thrown. The script catches it and reads its
         // name; the message is still listed after the result.
         return Block({Assign("o", ObjectLit({{"toString", Num(1)}, {"valueOf", Num(2)}})),
                       Try(Block({Bin("+", Id("o"), Num(1))}),
                           {{"e", Block({Bin("+", Str("caught "), Dot(Id("e"), "name"))})}})});
     },
     "caught TypeError [object has no primitive value]"},
};

INSTANTIATE_TEST_SUITE_P(Standard, WithStandardObjects, ::testing::ValuesIn(kStandardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Drives the slices by hand, since a run to the end would never return for this program.
TEST(ScriptSlices, AnEndlessLoopRunsOnFromSliceToSlice)
{
    // Declared before the context, which is given a bare pointer to this tree, so the tree is
    // still there when the context is deleted.
    std::unique_ptr<AST_Statement> program(Block({While(Bool(true), nullptr)}));
    ErrorRecorder::Messages().clear();
    auto* global = new ES_GlobalObject();
    global->AddRef();  // the creator's reference
    auto* context = new ES_Context(global, 4, nullptr);
    context->PushStatement(program.get());
    // A result of 0 means that the script has more to do. Twenty in a row show that the loop
    // neither ends nor fails when a slice runs out.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ES_RunSlice(context, 10000, false), 0);
    // The context goes first because it was built on the global object.
    delete context;
    delete global;
}

TEST(ScriptSlices, OneExpressionStatementFinishesInOneSlice)
{
    std::unique_ptr<AST_Statement> program(Block({Bin("+", Num(1), Num(2))}));
    int slices = 0;
    // A budget of 10000 is far more than one addition needs, so the second slice counted below is
    // not due to an exhausted budget.
    EXPECT_EQ(RunProgram(program.get(), 10000, &slices), "3");
    EXPECT_EQ(slices, 2);  // the second slice turns the number into its text
}

}  // namespace
