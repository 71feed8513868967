// tests/ecmascript/tst_Parser.cpp
// Parser over the data files in data/parser: the printed tree and the declarations, or the syntax error's position; deep nesting and memory failure.
#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/runtime/ES_FunctionCode.h"
#include "lang/ecmascript/runtime/ES_FunctionDeclaration.h"
#include "lang/ecmascript/runtime/ES_Memory.h"
#include "lang/ecmascript/parser/ES_ParseState.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"
#include "tests/ecmascript/DataCases.h"
#include "tests/ecmascript/ScriptRunner.h"
#include "tests/support/GoldenFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Regular-expression literals become strings of their text in these tests.
int TextAsRegExp(ES_Object*, const char* text, uint32_t length, JS_Value& result)
{
    result.SetStringBytes(text, length);
    return 1;
}

std::string Names(const ES_FunctionCode& code)
{
    std::string out;
    for (uint32_t i = 0; i < code.VariableCount(); ++i)
        out += std::string(i ? " " : "") + code.Variable(i)->Text();
    return out;
}

// The program's statements as printed, then its var names and its function
// declarations (with their parameters and their own var names).
std::string Dump(AST_Block* block, const ES_FunctionCode& bottom)
{
    ES_StringBuffer text("");
    for (uint32_t i = 0; i < block->Count(); ++i)
        block->StatementAt(i)->PrintStatement(text);
    std::string dump(text.Text(), text.Length());
    if (bottom.VariableCount())
        dump += "vars: " + Names(bottom) + "\n";
    for (uint32_t i = 0; i < bottom.DeclarationCount(); ++i) {
        const ES_FunctionDeclaration* f = bottom.Declaration(i);
        dump += std::string("function ") + f->GetName()->Text() + "(";
        for (uint32_t p = 0; p < f->ParameterCount(); ++p)
            dump += std::string(p ? ", " : "") + f->Parameter(p)->Text();
        dump += ")";
        if (f->VariableCount())
            dump += " vars: " + Names(*f);
        if (f->DeclarationCount())
            dump += " functions: " + std::to_string(f->DeclarationCount());
        dump += "\n";
        ES_StringBuffer body("");
        f->Body()->PrintStatement(body);
        dump += std::string(body.Text(), body.Length());
    }
    while (!dump.empty() && dump.back() == '\n')
        dump.pop_back();
    return dump;
}

// Program mode over the pieces, or the mode the case names ("function" or
// "eval") over the whole text.
std::string ParseCase(const DataCase& c, const std::vector<ES_TextPiece>& pieces)
{
    const std::string mode = c.Block("mode", "program");
    ES_FunctionCode bottom;
    std::string dump;
    {
        std::unique_ptr<ES_ParseState> parse_state(
            mode == "program" ? new ES_ParseState(nullptr, &bottom, pieces.data(), static_cast<uint32_t>(pieces.size()))
                              : new ES_ParseState(nullptr, &bottom, c.input.data(),
                                                  static_cast<uint32_t>(c.input.size()), mode == "function"));
        ES_ParseState& state = *parse_state;
        state.SetRegExpLiteralMaker(TextAsRegExp);
        AST_Block* block = state.Parse();
        if (!block)
            return "syntax error at " + std::to_string(state.ErrorLine()) + ":" + std::to_string(state.ErrorColumn());
        dump = Dump(block, bottom);
        // Cases with a #result also run, in slices of a large budget and of
        // one step, and give the outcome after the dump.
        if (c.blocks.count("result")) {
            const std::string outcome = RunProgram(block, 10000);
            EXPECT_EQ(RunProgram(block, 0), outcome) << c.file << ":" << c.line;
            dump += "\n=> " + outcome;
        }
        delete block;
    }
    return dump;
}

std::vector<DataCase> AllCases()
{
    return ReadDataFolder(TIREL_TEST_DATA "/parser");
}

class ParserData : public ::testing::TestWithParam<DataCase> {};

TEST_P(ParserData, WholeText)
{
    const DataCase& c = GetParam();
    const std::string actual = ParseCase(c, {{c.input.data(), static_cast<uint32_t>(c.input.size())}});
    if (tirel::test::UpdateGoldenFiles())  // for reviewing new cases: prints what the parser gives
        std::printf("@@@ %s:%d\n%s\n@@@\n", c.file.c_str(), c.line, actual.c_str());
    std::string expected = c.Block("expected");
    if (c.blocks.count("result"))
        expected += "\n=> " + c.Block("result");
    EXPECT_EQ(actual, expected) << c.file << ":" << c.line;
}

// Programs only: function bodies and eval code are compiled from one text.
std::vector<DataCase> ProgramCases()
{
    std::vector<DataCase> programs;
    for (const DataCase& c : AllCases())
        if (c.Block("mode", "program") == "program")
            programs.push_back(c);
    return programs;
}

class ParserPieces : public ::testing::TestWithParam<DataCase> {};

TEST_P(ParserPieces, PiecesOfRandomSizes)
{
    const DataCase& c = GetParam();
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const std::vector<ES_TextPiece> pieces = RandomPieces(c.input, seed * 104729 + c.line, seed == 1 ? 1 : 9);
        std::string expected = c.Block("expected");
        if (c.blocks.count("result"))
            expected += "\n=> " + c.Block("result");
        ASSERT_EQ(ParseCase(c, pieces), expected) << c.file << ":" << c.line << " seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ParserData, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<DataCase>& info) { return DataCaseName(info.param); });
INSTANTIATE_TEST_SUITE_P(Files, ParserPieces, ::testing::ValuesIn(ProgramCases()),
                         [](const ::testing::TestParamInfo<DataCase>& info) { return DataCaseName(info.param); });

TEST(ParserData, FilesAreFound)
{
    EXPECT_GT(AllCases().size(), 50u);
}

AST_Block* ParseProgram(const std::string& text, ES_FunctionCode& bottom, uint32_t* line = nullptr,
                        uint32_t* column = nullptr)
{
    ES_TextPiece piece = {text.data(), static_cast<uint32_t>(text.size())};
    ES_ParseState state(nullptr, &bottom, &piece, 1);
    AST_Block* block = state.Parse();
    if (line)
        *line = state.ErrorLine();
    if (column)
        *column = state.ErrorColumn();
    return block;
}

std::string Repeat(const std::string& text, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

struct NestingCase {
    const char* name;
    const char* open;
    const char* middle;
    const char* close;
};

const NestingCase kNestingCases[] = {
    {"Parentheses", "(", "x", ")"},
    {"Arrays", "[", "x", "]"},
    {"Blocks", "{", "x", "}"},
    {"Ifs", "if (x) ", "y", ""},
    {"Unary", "!", "x", ""},
    {"Assignments", "a = ", "x", ""},
    {"Conditionals", "a ? b : ", "x", ""},
    {"Calls", "f(", "x", ")"},
    {"News", "new ", "x", ""},
    {"Functions", "function f() {", "x", "}"},
    {"ObjectValues", "x = {a: ", "x", "}"},
};

class ParserNesting : public ::testing::TestWithParam<NestingCase> {};

// Nesting the parser can follow parses; far deeper nesting is a syntax
// error, never a crash.
TEST_P(ParserNesting, TooDeepIsASyntaxErrorAndNeverACrash)
{
    const NestingCase& c = GetParam();
    {
        ES_FunctionCode bottom;
        const size_t n = ES_ParseState::kMaxNesting / 2 - 2;
        AST_Block* block = ParseProgram(Repeat(c.open, n) + c.middle + Repeat(c.close, n), bottom);
        EXPECT_NE(block, nullptr) << "depth " << n;
        delete block;
    }
    for (size_t n : {size_t(ES_ParseState::kMaxNesting + 1), size_t(100000)}) {
        ES_FunctionCode bottom;
        uint32_t line = 0;
        uint32_t column = 0;
        AST_Block* block = ParseProgram(Repeat(c.open, n) + c.middle + Repeat(c.close, n), bottom, &line, &column);
        EXPECT_EQ(block, nullptr) << "depth " << n;
        EXPECT_EQ(line, 1u);
        EXPECT_GT(column, 1u);
        delete block;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ParserNesting, ::testing::ValuesIn(kNestingCases),
                         [](const ::testing::TestParamInfo<NestingCase>& info) { return info.param.name; });

// Long left-nested chains (a + a + ..., a.b.c ...) parse up to a bound and
// are refused beyond it, so deleting and printing them stays shallow enough.
TEST(ParserChains, LongChainsParseUpToTheirBound)
{
    const char* links[] = {" + a", ".b", "()", ", a"};
    for (const char* link : links) {
        ES_FunctionCode bottom;
        AST_Block* block = ParseProgram("a" + Repeat(link, 5000), bottom);
        EXPECT_NE(block, nullptr) << link;
        delete block;
        ES_FunctionCode refused;
        block = ParseProgram("a" + Repeat(link, 20000), refused);
        EXPECT_EQ(block, nullptr) << link;
        delete block;
    }
}

// Restores normal allocation however a test ends.
struct AllocationFailureGuard {
    explicit AllocationFailureGuard(long successes) { ES_SetAllocationFailureAfter(successes); }
    ~AllocationFailureGuard() { ES_SetAllocationFailureAfter(-1); }
};

// Failing the n-th allocation, for every n up to the last one a parse
// needs, fails the parse cleanly (AddressSanitizer checks that nothing
// leaks or is freed twice); with enough memory the parse succeeds.
TEST(ParserMemory, EveryAllocationFailureFailsTheParseCleanly)
{
    const std::string text = "var a = [1, , 'x'], o = {p: 1, 'q': a};\n"
                             "function f(x, y) { var z = x + y * 2; return z; }\n"
                             "L: for (var i in o) { if (i) continue L; else break; }\n"
                             "try { throw new f(1)(2).g[3]; } catch (e) { a.b = !e; } finally { s = \"t\"; }\n"
                             "switch (a) { case 1: a++; default: a = typeof a ? void 0 : delete a.b; }\n"
                             "do x -= 1; while (x > 0)\n"
                             "with (o) y = function g() { return this; };\n";
    long failures = 0;
    bool succeeded = false;
    for (long n = 0; n < 5000 && !succeeded; ++n) {
        ES_FunctionCode bottom;
        AllocationFailureGuard guard(n);
        AST_Block* block = ParseProgram(text, bottom);
        succeeded = block != nullptr;
        failures += !succeeded;
        delete block;
    }
    EXPECT_TRUE(succeeded);
    EXPECT_GT(failures, 20);  // the parse does allocate through the engine
}

TEST(Parser, ParsesOnceOnly)
{
    ES_FunctionCode bottom;
    const char text[] = "x = 1";
    ES_TextPiece piece = {text, sizeof text - 1};
    ES_ParseState state(nullptr, &bottom, &piece, 1);
    AST_Block* block = state.Parse();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(state.Parse(), nullptr);
    delete block;
}

TEST(Parser, RegularExpressionLiteralsNeedTheirMaker)
{
    ES_FunctionCode bottom;
    const char text[] = "x = /a/g";
    ES_TextPiece piece = {text, sizeof text - 1};
    ES_ParseState state(nullptr, &bottom, &piece, 1);
    EXPECT_EQ(state.Parse(), nullptr);
}

}  // namespace

namespace {

// Random texts from script fragments: whatever the parser makes of them, it
// makes the same of them whole and in pieces, and it never crashes or leaks.
TEST(ParserRandomText, WholeAndInPiecesGiveTheSameResult)
{
    const char* fragments[] = {
        "(",       ")",     "{",    "}",      "[",        "]",      ";",        ",",       ":",     "?",
        "=",       "+",     "-",    "++",     "--",       "/",      "*",        "%",       "<",     ">>>=",
        "!",       "~",     "&&",   "||",     ".",        " ",      "\n",       "\r\n",    "a",     "b1",
        "$",       "_x",    "0",    "12.5e3", "0x1F",     "'s'",    "\"t\\n\"", "'open",   "/re/g", "/*c*/",
        "/*\n*/",  "//c\n", "<!--", "-->",    "function", "return", "var",      "if",      "else",  "for",
        "in",      "while", "do",   "break",  "continue", "switch", "case",     "default", "try",   "catch",
        "finally", "throw", "new",  "delete", "typeof",   "void",   "this",     "null",    "true",  "with",
        "class",   "\\",    "@",    "\xe9",
    };
    const size_t count = sizeof fragments / sizeof fragments[0];
    std::mt19937 random(9);
    std::uniform_int_distribution<size_t> pick(0, count - 1);
    std::uniform_int_distribution<int> length(1, 40);
    int parsed = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += fragments[pick(random)];
        DataCase c;
        c.input = text;
        const std::string whole = ParseCase(c, {{text.data(), static_cast<uint32_t>(text.size())}});
        ASSERT_EQ(ParseCase(c, RandomPieces(text, i, 3)), whole) << text;
        parsed += whole.rfind("syntax error", 0) != 0;
    }
    EXPECT_GT(parsed, 30);  // some of them are programs
}

}  // namespace
