// tests/ecmascript/tst_PrintRoundTrip.cpp
// Parsed programs printed back as source: the text reads back as the same tree and runs to the same result.
#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/runtime/ES_FunctionCode.h"
#include "lang/ecmascript/parser/ES_ParseState.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "tests/ecmascript/ScriptRunner.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Every case runs after these variables are set.
const char kPrelude[] = "var a = 1, b = 2, c = 3, d = 4, o = {p: 1}, F = function (v) { this.x = v; };\n"
                        "var f = function (v) { return function () { return v; }; };\n"
                        "var g = function () { return F; }, h = function () { return {K: F}; };\n"
                        "x = y = z = w = 0;\n";

// One program fragment with the two things expected of it. The fragment is parsed together with
// kPrelude, so the expected values count on a = 1, b = 2, c = 3 and d = 4.
struct RoundTripCase {
    // Appended directly to the prelude, whose final semicolon matters: without it, a source
    // starting with a parenthesis would read as a call on the value before it. The last statement
    // may omit its own semicolon; the printed form has one.
    const char* source;
    const char* printed;  // the case's statements as printed, after the prelude's
    // The outcome of RunProgram as text, which is why numbers and booleans are written as strings.
    // Rows that end in a bare variable, such as "; x", do so to make its value the outcome.
    const char* result;
};

// gtest finds this overload by argument-dependent lookup and shows the source in failure messages
// instead of the struct's bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.source;
}

// The program's statements as printed, or "syntax error".
std::string ParseAndPrint(const std::string& text, std::unique_ptr<AST_Block>& block)
{
    // Declared before the parse state that points to it, so it is destroyed after it. The tree
    // outlives both, since the caller prints and runs it later.
    ES_FunctionCode bottom;
    ES_TextPiece piece = {text.data(), static_cast<uint32_t>(text.size())};
    ES_ParseState state(nullptr, &bottom, &piece, 1);
    // Parse returns null on a syntax error, which leaves block empty; otherwise the caller's
    // unique_ptr now owns the tree.
    block.reset(state.Parse());
    if (!block)
        return "syntax error";
    ES_StringBuffer printed("");
    // Only the block's statements are printed, not the declarations collected in bottom. The
    // prelude and the cases therefore make their functions with function expressions, never with
    // declarations.
    for (uint32_t i = 0; i < block->Count(); ++i)
        block->StatementAt(i)->PrintStatement(printed);
    return std::string(printed.Text(), printed.Length());
}

// Parentheses must survive exactly where dropping them would change the tree. (a ^ b) | c loses
// them, because ^ binds tighter: 1 ^ 2 is 3, and 3 | 3 is 3. a ^ (b | c) keeps them: 2 | 3 is 3,
// and 1 ^ 3 is 2. a && (b && c) keeps them too, although the value would be the same, since the
// tree would differ. A space separates signs that would otherwise fuse, as in - -a, which without
// it would be a decrement.
const RoundTripCase kCases[] = {
    // Operands of looser operators, on either side.
    {"(a + b) * c", "(a + b) * c;\n", "9"},
    {"a + b * c", "a + b * c;\n", "7"},
    {"a * (b + c)", "a * (b + c);\n", "5"},
    {"(a << b) + c", "(a << b) + c;\n", "7"},
    {"a << (b + c)", "a << b + c;\n", "32"},
    {"(a & b) == 0", "(a & b) == 0;\n", "true"},
    {"a ^ (b | c)", "a ^ (b | c);\n", "2"},
    {"(a ^ b) | c", "a ^ b | c;\n", "3"},
    {"(a || b) && c", "(a || b) && c;\n", "3"},
    {"a || (b && c)", "a || b && c;\n", "1"},
    {"(a == b) == (c == d)", "a == b == (c == d);\n", "true"},
    {"a < (b < c)", "a < (b < c);\n", "false"},
    {"(a, b) + c", "(a, b) + c;\n", "5"},
    // Associativity both ways.
    {"(a - b) - c", "a - b - c;\n", "-4"},
    {"a - (b - c)", "a - (b - c);\n", "2"},
    {"a / (b / d)", "a / (b / d);\n", "2"},
    {"'' + (a + b)", "\"\" + (a + b);\n", "3"},
    {"a && (b && c)", "a && (b && c);\n", "3"},
    {"a = b = c", "a = b = c;\n", "3"},
    {"a += b *= c", "a += b *= c;\n", "7"},
    {"(a += b) * c", "(a += b) * c;\n", "9"},
    {"(a = b) + c", "(a = b) + c;\n", "5"},
    {"x = (a, b)", "x = (a, b);\n", "2"},
    // Unary chains and signs that would fuse.
    {"-(-a)", "- -a;\n", "1"},
    {"+(+a)", "+ +a;\n", "1"},
    {"-(--a)", "- --a;\n", "0"},
    {"+(++a)", "+ ++a;\n", "2"},
    {"a - -b", "a - -b;\n", "3"},
    {"a - --b", "a - --b;\n", "0"},
    {"a + +b", "a + +b;\n", "3"},
    {"a++ + b", "a++ + b;\n", "3"},
    {"!(!a)", "!!a;\n", "true"},
    {"~-a", "~-a;\n", "0"},
    {"-(a + b)", "-(a + b);\n", "-3"},
    {"-a * b", "-a * b;\n", "-2"},
    {"typeof (a + b)", "typeof (a + b);\n", "number"},
    {"typeof typeof a", "typeof typeof a;\n", "string"},
    {"void (a, b)", "void(a, b);\n", "undefined"},
    // New, calls and members mixed.
    {"new (g())(7).x", "new (g())(7).x;\n", "7"},
    {"new (h().K)(4).x", "new (h().K)(4).x;\n", "4"},
    {"(new F(2)).x", "new F(2).x;\n", "2"},
    {"typeof (new h).K", "typeof (new h).K;\n", "function"},
    {"(new g)(6), x", "(new g)(6), x;\n", "6"},
    {"new new g()(5).x", "new new g()(5).x;\n", "5"},
    {"typeof new new g", "typeof new new g;\n", "object"},
    {"(f)(1)()", "f(1)();\n", "1"},
    {"f((a, b))()", "f((a, b))();\n", "2"},
    {"[(a, b), c][0]", "[(a, b), c][0];\n", "2"},
    {"(1).toString() + 2", "1 .toString() + 2;\n", "12"},
    // Conditionals.
    {"(a ? b : c) ? d : 0", "(a ? b : c) ? d : 0;\n", "4"},
    {"a ? b : c ? d : 0", "a ? b : c ? d : 0;\n", "2"},
    {"a ? (b, c) : d", "a ? (b, c) : d;\n", "3"},
    {"(a = 0) ? b : c", "(a = 0) ? b : c;\n", "3"},
    {"x = a ? b = 5 : c, b", "x = a ? b = 5 : c, b;\n", "5"},
    // Function expressions and object literals at a statement's start.
    {"(function (v) { return v * 2; })(4)", "(function (v) {\nreturn v * 2;\n}\n)(4);\n", "8"},
    {"(function () { return 1; })() + 1", "(function () {\nreturn 1;\n}\n)() + 1;\n", "2"},
    {"x = function () { return 3; }()", "x = function () {\nreturn 3;\n}\n();\n", "3"},
    {"({p: (a, b)}).p", "({p : (a, b)}).p;\n", "2"},
    {"({}).q = 1", "({}).q = 1;\n", "1"},
    {"x = {p: 1}.p", "x = {p : 1}.p;\n", "1"},
    {"'' + function () { return (a + b) * c; }", "\"\" + function () {\nreturn (a + b) * c;\n}\n;\n",
     "function () {\nreturn (a + b) * c;\n}\n"},
    // The first part of a for head, where a bare "in" would end it.
    {"for (x = ('p' in o); false; ) a; x", "for (x = (\"p\" in o); false; )\na;\nx;\n", "true"},
    {"for (var y = ('p' in o) ? 1 : 2; false; ) a; y", "for (var y = (\"p\" in o) ? 1 : 2; false; )\na;\ny;\n", "1"},
    {"for (z = 0, w = ['p' in o]; false; ) a; w[0]", "for (z = 0, w = [\"p\" in o]; false; )\na;\nw[0];\n", "true"},
    {"for (x = (a, b); false; ) a; x", "for (x = (a, b); false; )\na;\nx;\n", "2"},
    {"for (x = 0; x < 3; x++, a = ('p' in o)) b; x", "for (x = 0; x < 3; x++, a = \"p\" in o)\nb;\nx;\n", "3"},
    // Holes in array literals.
    {"[,].length", "[,].length;\n", "1"},
    {"[, , 1, ,].length", "[, , 1, ,].length;\n", "4"},
    {"[a, , b][1]", "[a, , b][1];\n", "undefined"},
    {"[, a].length", "[, a].length;\n", "2"},
    {"[a,].length", "[a].length;\n", "1"},
    // Empty statements and blocks, which the tree holds as nothing.
    {"if (a) ; else b = 5; b", "if (a)\n;\nelse\nb = 5;\nb;\n", "2"},
    {"for (x = 0; x < 3; x++) ; x", "for (x = 0; x < 3; x++)\n;\nx;\n", "3"},
    {"for (k in o) ; k", "for (k in o)\n;\nk;\n", "p"},
    {"while (a--) {} a", "while (a--);\na;\n", "-1"},
    {"do ; while (a--); a", "do ;\nwhile (a--);a;\n", "-1"},
    {"L: for (x = 0; x < 2; x++) ; x", "L : for (x = 0; x < 2; x++)\n;\nx;\n", "2"},
    {"try { a = 5; } catch (e) {} a", "try {\na = 5;\n}\ncatch (e) {\n}\na;\n", "5"},
    {"try {} finally { a = 6; } a", "try {\n}\nfinally {\na = 6;\n}\na;\n", "6"},
    {"try {} finally {} a", "try {\n}\nfinally {\n}\na;\n", "1"},
    // Strings and property names that need quotes or escapes.
    {"('a\"b\\n' + 'c\\\\' + '\\x01').length", "(\"a\\\"b\\n\" + \"c\\\\\" + \"\\x01\").length;\n", "7"},
    {"x = {'a b': 1, 'if': 2, 1.50: 3, 7: 4, c: 5}; x['a b'] + x['if'] + x[1.5] + x[7] + x.c",
     "x = {\"a b\" : 1, \"if\" : 2, \"1.5\" : 3, 7 : 4, c : 5};\nx[\"a b\"] + x[\"if\"] + x[1.5] + x[7] + x.c;\n",
     "15"},
};

class PrintRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Printed, read back and printed again, a program gives the same text, and
// the printed program computes what the original computes.
TEST_P(PrintRoundTrip, ReadsBackAsTheSameProgram)
{
    const RoundTripCase& c = GetParam();
    std::unique_ptr<AST_Block> prelude;
    // The prelude is printed alone first, so that its printed length tells where the case's own
    // text starts in the combined output.
    const std::string prelude_text = ParseAndPrint(kPrelude, prelude);
    std::unique_ptr<AST_Block> original;
    const std::string printed = ParseAndPrint(std::string(kPrelude) + c.source, original);
    // This must be an ASSERT: if the source fails to parse, printed is just "syntax error", and
    // the substr call after it could start past the end and throw.
    ASSERT_EQ(printed.substr(0, prelude_text.size()), prelude_text);
    EXPECT_EQ(printed.substr(prelude_text.size()), c.printed);
    std::unique_ptr<AST_Block> reread;
    // A second printing must change nothing. That alone would not reveal lost parentheses: (a + b)
    // * c wrongly printed as a + b * c would also reprint unchanged. The expected text and the
    // results, 9 against 7, are what tell those apart.
    EXPECT_EQ(ParseAndPrint(printed, reread), printed);
    // Stops here when the printed text did not parse, since there would be no tree to run.
    ASSERT_TRUE(reread);
    // Both programs contain the prelude, so each run sets a, b, c and d again before the case's
    // code, even for cases that assign to them. The unique_ptrs keep ownership of the trees, and
    // both runs must get the same arguments to be comparable.
    const std::string outcome = RunProgram(original.get(), 10000, nullptr, {}, 4, true);
    EXPECT_EQ(outcome, c.result);
    // Compared with the original's outcome rather than c.result, so a difference between the two
    // programs shows up separately from a wrong expected value.
    EXPECT_EQ(RunProgram(reread.get(), 10000, nullptr, {}, 4, true), outcome);
}

// The sources are full of punctuation that gtest does not accept in test names, so each goes
// through NameFromText and then LimitName. The resulting names must still differ from row to row.
INSTANTIATE_TEST_SUITE_P(Forms, PrintRoundTrip, ::testing::ValuesIn(kCases), [](const auto& info) {
    return tirel::test::LimitName(tirel::test::NameFromText(info.param.source));
});

}  // namespace
