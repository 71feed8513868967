// tests/ecmascript/tst_Lexer.cpp
// Lexer and token filter over the data files in data/lexer, each case fed whole and in pieces of random sizes; positions and memory failure.
#include "lang/ecmascript/ES_Lexer.h"
#include "lang/ecmascript/ES_Memory.h"
#include "lang/ecmascript/ES_NumberText.h"
#include "lang/ecmascript/ES_StringBuffer.h"
#include "lang/ecmascript/ES_Token.h"
#include "lang/ecmascript/ES_TokenFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One case of a data file: the script text, how the division flag is chosen,
// whether the filter is between, and the expected token dump.
struct LexerCase {
    std::string file;
    int line = 0;
    std::string input;
    std::string mode = "lexer";         // lexer, filter or function-body
    std::string division = "previous";  // previous, always or never
    std::string expected;
};

// \r \n \t \0 \\ and \xHH in a #data-escaped block.
std::string Unescape(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == '0')
            out += '\0';
        else if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

std::vector<LexerCase> ReadCases(const std::string &path)
{
    std::vector<LexerCase> cases;
    std::ifstream in(path);
    std::string line;
    std::string block;
    std::vector<std::string> lines;
    int number = 0;
    auto flush = [&]() {
        if (block == "expected" || block == "mode" || block == "division")
            while (!lines.empty() && lines.back().empty())
                lines.pop_back(); // the blank line between cases
        if (block.empty() || cases.empty()) {
            lines.clear();
            return;
        }
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i)
            joined += (i ? "\n" : "") + lines[i];
        LexerCase &c = cases.back();
        if (block == "data")
            c.input = joined;
        else if (block == "data-escaped")
            c.input = Unescape(joined);
        else if (block == "mode")
            c.mode = joined;
        else if (block == "division")
            c.division = joined;
        else if (block == "expected")
            c.expected = joined;
        lines.clear();
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.size() > 1 && line[0] == '#' && line.find(' ') == std::string::npos) {
            flush();
            block = line.substr(1);
            if (block == "data" || block == "data-escaped") {
                cases.push_back({});
                cases.back().file = std::filesystem::path(path).filename().string();
                cases.back().line = number;
            }
            continue;
        }
        if (line.rfind("# ", 0) == 0)
            continue; // a comment line of the data file
        lines.push_back(line);
    }
    flush();
    return cases;
}

std::vector<LexerCase> AllCases()
{
    std::vector<LexerCase> all;
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(TIREL_TEST_DATA "/lexer"))
        if (entry.path().extension() == ".dat")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string &file : files) {
        std::vector<LexerCase> cases = ReadCases(file);
        all.insert(all.end(), cases.begin(), cases.end());
    }
    return all;
}

std::string Printable(const char *bytes, size_t length)
{
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = bytes[i];
        if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// After these the next '/' divides, in the "previous" division mode.
bool EndsOperand(int token)
{
    switch (token) {
    case JS_IDENTIFIER: case JS_NUMERIC_LITERAL: case JS_STRING: case JS_REGULAR_EXPRESSION:
    case JS_THIS: case JS_NULL: case JS_TRUE: case JS_FALSE: case JS_OP_INCREMENT:
    case JS_OP_DECREMENT: case ')': case ']':
        return true;
    default:
        return false;
    }
}

std::string Describe(int token, const ES_TokenValue &value)
{
    std::string line = ES_TokenName(token);
    if (token == JS_IDENTIFIER || token == JS_REGULAR_EXPRESSION) {
        line += " " + Printable(value.text, value.length);
    } else if (token == JS_NUMERIC_LITERAL) {
        char text[kNumberTextSize];
        line += std::string(" ") + NumberToText(text, value.number);
    } else if (token == JS_STRING) {
        line += " \"" + Printable(value.string->RawText() ? value.string->RawText() : "", value.string->Length()) + "\"";
        EXPECT_EQ(value.string->RefCount(), 0u);
        delete value.string;
    }
    return line;
}

// Runs one case over the given pieces and returns the dump, one token a line.
std::string Tokenize(const LexerCase &c, const std::vector<ES_TextPiece> &pieces)
{
    ES_TokenFilter filter(c.mode == "function-body");
    filter.Lexer().SetInputPieces(pieces.data(), static_cast<uint32_t>(pieces.size()));
    const bool filtered = c.mode != "lexer";
    std::string dump;
    bool division = c.division == "always";
    for (int guard = 0; guard < 100000; ++guard) {
        ES_TokenValue value;
        int token;
        if (filtered) {
            filter.division = division;
            token = filter.NextToken(value);
        } else {
            token = filter.Lexer().Scan(division, value);
        }
        std::string line = Describe(token, value);
        if (filtered && filter.newline_seen)
            line += " (newline)";
        dump += (dump.empty() ? "" : "\n") + line;
        if (token == JS_END_OF_INPUT)
            break;
        if (c.division == "previous")
            division = EndsOperand(token);
        // The parser's part of the filter: restricted keywords make the next
        // line terminator a ';'.
        if (filtered && (token == JS_STMNT_RETURN || token == JS_STMNT_BREAK || token == JS_STMNT_CONTINUE ||
                         token == JS_STMNT_THROW))
            filter.newline_significant = true;
    }
    return dump;
}

class LexerData : public ::testing::TestWithParam<LexerCase> {};

TEST_P(LexerData, WholeText)
{
    const LexerCase &c = GetParam();
    EXPECT_EQ(Tokenize(c, {{c.input.data(), static_cast<uint32_t>(c.input.size())}}), c.expected)
        << c.file << ":" << c.line;
}

TEST_P(LexerData, PiecesOfRandomSizes)
{
    const LexerCase &c = GetParam();
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed * 7919 + c.line);
        std::uniform_int_distribution<size_t> size(0, seed == 1 ? 1 : 6); // seed 1: mostly one byte, some empty
        std::vector<ES_TextPiece> pieces;
        for (size_t at = 0; at < c.input.size();) {
            const size_t n = std::min(size(random), c.input.size() - at);
            pieces.push_back({c.input.data() + at, static_cast<uint32_t>(n)});
            at += n;
        }
        pieces.push_back({c.input.data() + c.input.size(), 0});
        ASSERT_EQ(Tokenize(c, pieces), c.expected) << c.file << ":" << c.line << " seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LexerData, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<LexerCase> &info) {
                             std::string name = info.param.file.substr(0, info.param.file.find('.')) + "_line" +
                                                std::to_string(info.param.line);
                             return name;
                         });

TEST(LexerData, FilesAreFound)
{
    EXPECT_GT(AllCases().size(), 50u);
}

struct PositionCase {
    const char *text;
    int token_index; // which token, from 0
    uint32_t line;
    uint32_t column;
};

const PositionCase kPositionCases[] = {
    {"a b", 1, 1, 3},
    {"a\nb", 2, 2, 1},          // a, LINE_TERM, b
    {"a\r\nb", 2, 2, 1},        // CR LF is one line end
    {"a\rb", 2, 2, 1},
    {"a\n\r\n\rb", 4, 4, 1},
    {"/* x\ny */ z", 1, 2, 6},  // the comment is one LINE_TERM
    {"'s\\\nt' u", 1, 2, 4},    // an escaped LF in a string
    {"\t\tx", 0, 1, 3},
};

class LexerPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(LexerPosition, TokensKnowWhereTheyStart)
{
    const PositionCase &c = GetParam();
    ES_Lexer lexer;
    lexer.SetInput(c.text, static_cast<uint32_t>(std::strlen(c.text)));
    ES_TokenValue value;
    for (int i = 0; i <= c.token_index; ++i) {
        const int token = lexer.Scan(true, value);
        ASSERT_NE(token, JS_END_OF_INPUT);
        if (token == JS_STRING)
            delete value.string;
    }
    EXPECT_EQ(lexer.TokenLine(), c.line);
    EXPECT_EQ(lexer.TokenColumn(), c.column);
}

INSTANTIATE_TEST_SUITE_P(Cases, LexerPosition, ::testing::ValuesIn(kPositionCases));

// Restores normal allocation however a test ends.
struct AllocationFailureGuard {
    explicit AllocationFailureGuard(long successes) { ES_SetAllocationFailureAfter(successes); }
    ~AllocationFailureGuard() { ES_SetAllocationFailureAfter(-1); }
};

TEST(LexerMemory, ATokenThatCannotBeKeptIsIllegalAndEndsTheInput)
{
    const char *texts[] = {"name + 1", "'string'", "12.5", "/re/g"};
    for (const char *text : texts) {
        ES_Lexer lexer;
        lexer.SetInput(text, static_cast<uint32_t>(std::strlen(text)));
        AllocationFailureGuard guard(0);
        ES_TokenValue value;
        EXPECT_EQ(lexer.Scan(false, value), JS_ILLEGAL) << text;
        EXPECT_TRUE(lexer.OutOfMemory());
        EXPECT_EQ(lexer.Scan(false, value), JS_END_OF_INPUT);
    }
}

TEST(LexerMemory, TheStringRecordFailingIsIllegalToo)
{
    ES_Lexer lexer;
    const char text[] = "'abc' x";
    lexer.SetInput(text, sizeof text - 1);
    AllocationFailureGuard guard(1); // the text buffer, not the record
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
    EXPECT_EQ(value.length, name.size() + 2);
    EXPECT_EQ(lexer.Scan(false, value), JS_END_OF_INPUT);
}

} // namespace
