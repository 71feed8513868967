// tests/ecmascript/tst_Lexer.cpp
// Lexer and token filter over the data files in data/lexer, each case fed whole and in pieces of random sizes; positions and memory failure.
#include "lang/ecmascript/parser/ES_Lexer.h"
#include "lang/ecmascript/runtime/ES_Memory.h"
#include "lang/ecmascript/runtime/values/ES_NumberText.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/parser/ES_Token.h"
#include "lang/ecmascript/parser/ES_TokenFilter.h"
#include "tests/ecmascript/DataCases.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Turns texts into tokens and compares a printed dump of them with the expected one. Tokenize
// feeds the pieces to the lexer, bare or behind the token filter, has Describe print each token,
// and decides from the token just read how the next '/' is taken. The dump must not depend on how
// the text was cut. Further tests drive ES_Lexer directly for start positions, failed allocations
// and very long tokens, and the last one compares runs over generated bytes with each other,
// having no expected text.
std::vector<DataCase> AllCases()
{
    return ReadDataFolder(TIREL_TEST_DATA "/lexer");
}

// After these the next '/' divides, in the "previous" division mode.
bool EndsOperand(int token)
{
    switch (token) {
    case JS_IDENTIFIER:
    case JS_NUMERIC_LITERAL:
    case JS_STRING:
    case JS_REGULAR_EXPRESSION:
    case JS_THIS:
    case JS_NULL:
    case JS_TRUE:
    case JS_FALSE:
    case JS_OP_INCREMENT:
    case JS_OP_DECREMENT:
    case ')':
    case ']':
        return true;
    // A '}' and the keywords not listed above, such as return, land here, so a '/' after them
    // starts a regular expression.
    default:
        return false;
    }
}

// Consumes the token as well as printing it: a string token's record is deleted here, so each
// value may be described once and its string not used afterwards.
std::string Describe(int token, const ES_TokenValue& value)
{
    std::string line = ES_TokenName(token);
    if (token == JS_IDENTIFIER || token == JS_REGULAR_EXPRESSION) {
        line += " " + PrintableBytes(value.text, value.length);
    } else if (token == JS_NUMERIC_LITERAL) {
        char text[kNumberTextSize];
        line += std::string(" ") + NumberToText(text, value.number);
    } else if (token == JS_STRING) {
        // RawText may be null, and the empty text stands in for it because PrintableBytes is given
        // a pointer and a length.
        line += " \"" + PrintableBytes(value.string->RawText() ? value.string->RawText() : "", value.string->Length()) +
            "\"";
        // A fresh string has no holders yet, which is why a plain delete ends it instead of a
        // Release.
        EXPECT_EQ(value.string->RefCount(), 0u);
        delete value.string;
    }
    return line;
}

// Runs one case over the given pieces and returns the dump, one token a line.
std::string Tokenize(const DataCase& c, const std::vector<ES_TextPiece>& pieces)
{
    const std::string mode = c.Block("mode", "lexer");
    const std::string division_mode = c.Block("division", "previous");
    // The filter is built in each mode because it owns the lexer. In "lexer" mode its lexer is
    // scanned directly and the filter's own rules never run.
    ES_TokenFilter filter(mode == "function-body");
    filter.Lexer().SetInputPieces(pieces.data(), static_cast<uint32_t>(pieces.size()));
    const bool filtered = mode != "lexer";
    std::string dump;
    // With "always" this stays true and with "previous" it is recomputed after each token. Any
    // other word leaves it false, so that each '/' is read as the start of a regular expression.
    bool division = division_mode == "always";
    // The bound lets a lexer that never reaches the end still return, with a dump that lacks the
    // end token.
    for (int guard = 0; guard < 100000; ++guard) {
        ES_TokenValue value;
        int token;
        if (filtered) {
            // The filter takes the division choice from a field, while Scan takes it as an
            // argument, so it has to be set anew before each call.
            filter.division = division;
            token = filter.NextToken(value);
        } else {
            token = filter.Lexer().Scan(division, value);
        }
        std::string line = Describe(token, value);
        if (filtered && filter.newline_seen)
            line += " (newline)";
        // The separator goes before each line but the first, so the dump has no trailing newline.
        // The end token is added before the loop stops and is therefore part of the expected text.
        dump += (dump.empty() ? "" : "\n") + line;
        if (token == JS_END_OF_INPUT)
            break;
        if (division_mode == "previous")
            division = EndsOperand(token);
        // The parser's part of the filter: restricted keywords make the next
        // line terminator a ';'.
        if (filtered &&
            (token == JS_STMNT_RETURN || token == JS_STMNT_BREAK || token == JS_STMNT_CONTINUE ||
             token == JS_STMNT_THROW))
            filter.newline_significant = true;
    }
    return dump;
}

class LexerData : public ::testing::TestWithParam<DataCase> {};

TEST_P(LexerData, WholeText)
{
    const DataCase& c = GetParam();
    EXPECT_EQ(Tokenize(c, {{c.input.data(), static_cast<uint32_t>(c.input.size())}}), c.Block("expected"))
        << c.file << ":" << c.line;
}

TEST_P(LexerData, PiecesOfRandomSizes)
{
    const DataCase& c = GetParam();
    for (unsigned seed = 1; seed <= 8; ++seed) {
        // Seed 1: pieces of at most one byte, many of them empty.
        const std::vector<ES_TextPiece> pieces = RandomPieces(c.input, seed * 7919 + c.line, seed == 1 ? 1 : 6);
        ASSERT_EQ(Tokenize(c, pieces), c.Block("expected")) << c.file << ":" << c.line << " seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LexerData, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<DataCase>& info) { return DataCaseName(info.param); });

TEST(LexerData, FilesAreFound)
{
    // An empty folder would produce no parameterized tests and so no failures, so the number of
    // cases is checked on its own.
    EXPECT_GT(AllCases().size(), 50u);
}

// Lines and columns count from 1, whereas token_index counts from 0 and includes line terminator
// tokens.
struct PositionCase {
    const char* text;
    int token_index;  // which token, from 0
    uint32_t line;
    uint32_t column;
};

const PositionCase kPositionCases[] = {
    {"a b", 1, 1, 3},        {"a\nb", 2, 2, 1},                                   // a, LINE_TERM, b
    {"a\r\nb", 2, 2, 1},                                                          // CR LF is one line end
    {"a\rb", 2, 2, 1},       {"a\n\r\n\rb", 4, 4, 1}, {"/* x\ny */ z", 1, 2, 6},  // the comment is one LINE_TERM
    {"'s\\\nt' u", 1, 2, 4},                                                      // an escaped LF in a string
    {"\t\tx", 0, 1, 3},
};

class LexerPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(LexerPosition, TokensKnowWhereTheyStart)
{
    const PositionCase& c = GetParam();
    ES_Lexer lexer;
    lexer.SetInput(c.text, static_cast<uint32_t>(std::strlen(c.text)));
    ES_TokenValue value;
    // Scans up to and including the wanted token, because TokenLine and TokenColumn describe the
    // latest one.
    for (int i = 0; i <= c.token_index; ++i) {
        const int token = lexer.Scan(true, value);
        ASSERT_NE(token, JS_END_OF_INPUT);
        // Scan hands over the string record, so even a skipped string token has to be deleted.
        if (token == JS_STRING)
            delete value.string;
    }
    EXPECT_EQ(lexer.TokenLine(), c.line);
    EXPECT_EQ(lexer.TokenColumn(), c.column);
}

INSTANTIATE_TEST_SUITE_P(Cases, LexerPosition, ::testing::ValuesIn(kPositionCases), [](const auto& info) {
    return tirel::test::NameFromText(info.param.text) + "_token_" + std::to_string(info.param.token_index);
});

// Restores normal allocation however a test ends.
struct AllocationFailureGuard {
    // The argument is how many allocations may still succeed: 0 makes the very next one fail.
    explicit AllocationFailureGuard(long successes) { ES_SetAllocationFailureAfter(successes); }
    ~AllocationFailureGuard() { ES_SetAllocationFailureAfter(-1); }
};

TEST(LexerMemory, ATokenThatCannotBeKeptIsIllegalAndEndsTheInput)
{
    const char* texts[] = {"name + 1", "'string'", "12.5", "/re/g"};
    for (const char* text : texts) {
        ES_Lexer lexer;
        lexer.SetInput(text, static_cast<uint32_t>(std::strlen(text)));
        // Set after SetInput, so that the failure hits the scan. Being declared after the lexer,
        // the guard is also destroyed first, and normal allocation is back before the lexer goes.
        AllocationFailureGuard guard(0);
        ES_TokenValue value;
        EXPECT_EQ(lexer.Scan(false, value), JS_ILLEGAL) << text;
        EXPECT_TRUE(lexer.OutOfMemory());
        // The rest of the text, such as "+ 1", is dropped after the failure instead of being
        // scanned from the middle.
        EXPECT_EQ(lexer.Scan(false, value), JS_END_OF_INPUT);
    }
}

TEST(LexerMemory, TheStringRecordFailingIsIllegalToo)
{
    ES_Lexer lexer;
    const char text[] = "'abc' x";
    // The array's size includes the terminating zero, so one less gives the 7 characters of the
    // text.
    lexer.SetInput(text, sizeof text - 1);
    AllocationFailureGuard guard(1);  // the text buffer, not the record
    ES_TokenValue value;
    EXPECT_EQ(lexer.Scan(false, value), JS_ILLEGAL);
    EXPECT_TRUE(lexer.OutOfMemory());
}

TEST(Lexer, LongTokensGrowTheTextBuffer)
{
    const std::string name(100000, 'n');
    const std::string text = name + " '" + name + "' /" + name + "/";
    ES_Lexer lexer;
    lexer.SetInput(text.data(), static_cast<uint32_t>(text.size()));
    ES_TokenValue value;
    ASSERT_EQ(lexer.Scan(false, value), JS_IDENTIFIER);
    EXPECT_EQ(std::string(value.text, value.length), name);
    ASSERT_EQ(lexer.Scan(false, value), JS_STRING);
    EXPECT_EQ(std::string(value.string->Text(), value.string->Length()), name);
    delete value.string;
    ASSERT_EQ(lexer.Scan(false, value), JS_REGULAR_EXPRESSION);
    // A regular expression's text keeps both slashes, which makes it 100002 characters long.
    EXPECT_EQ(value.length, name.size() + 2);
    EXPECT_EQ(lexer.Scan(false, value), JS_END_OF_INPUT);
}

}  // namespace

namespace {

// Random bytes, biased toward the ones that start or end literals and
// comments: the tokens are the same whole and in pieces, in both filter
// modes, and scanning always ends.
TEST(LexerRandomBytes, WholeAndInPiecesGiveTheSameTokens)
{
    const char alphabet[] = "/*\\\"'\r\n \t[]x1.eE+-<!>=0xX$_";
    std::mt19937 random(42);
    std::uniform_int_distribution<int> any(0, 255);
    // Both bounds are inclusive and sizeof counts the terminating zero, so the last character's
    // index is the size minus 2.
    std::uniform_int_distribution<size_t> biased(0, sizeof alphabet - 2);
    std::uniform_int_distribution<int> length(0, 60);
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        // About three bytes in four come from the alphabet and the rest may be any value, zero
        // included, so lengths are passed along explicitly.
        for (int n = length(random); n > 0; --n)
            text += random() % 4 ? alphabet[biased(random)] : static_cast<char>(any(random));
        for (const char* mode : {"lexer", "filter"}) {
            DataCase c;
            c.input = text;
            // No "division" block is set, so Tokenize falls back to "previous" for both runs.
            c.blocks["mode"] = mode;
            const std::string whole = Tokenize(c, {{text.data(), static_cast<uint32_t>(text.size())}});
            ASSERT_EQ(Tokenize(c, RandomPieces(text, i, 2)), whole) << PrintableBytes(text.data(), text.size());
            // The end token is missing only if the token bound in Tokenize ran out, which would
            // show that scanning did not end.
            ASSERT_NE(whole.rfind("END"), std::string::npos);
        }
    }
}

}  // namespace
