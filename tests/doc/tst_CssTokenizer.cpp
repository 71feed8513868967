// tests/doc/tst_CssTokenizer.cpp
// The CSS tokenizer: data-file cases fed whole and in pieces, numbers, units and rgb( ).
#include "doc/css/CssTokenDump.h"
#include "doc/css/CssTokenizer.h"
#include "tests/doc/DataCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using tirel::test::DataCase;

// Runs the tokenizer on cases from data files and calls its helpers for rgb( ), numbers, units and
// comments directly. A data case is tokenized whole, byte by byte and in random pieces, and each
// run must give the same dump. The direct tests fix the limits and the failure results, and show
// that a token cut off by the end of the data leaves the read position untouched, so the caller
// can retry with more.
class CssTokenFile : public testing::TestWithParam<DataCase> {};

TEST_P(CssTokenFile, GivesTheSameTokensWholeAndInPieces)
{
    const DataCase& c = GetParam();
    // The case file chooses the mode; without a "mode" block reading "value" the ordinary one is
    // used.
    const bool valueMode = c.Block("mode") == "value";
    std::string expected = c.Block("expected");
    // The block comes without the final line end that the dump has. An empty block stays empty,
    // since no tokens give no lines.
    if (!expected.empty())
        expected += "\n";
    EXPECT_EQ(DumpCssTokens(c.input, valueMode, {}), expected) << "whole";
    EXPECT_EQ(DumpCssTokens(c.input, valueMode, tirel::test::EvenPieces(c.input.size(), 1)), expected) << "1-byte";
    for (unsigned seed = 1; seed <= 4; ++seed) {
        EXPECT_EQ(DumpCssTokens(c.input, valueMode, tirel::test::RandomPieces(c.input.size(), seed, 6)), expected)
            << "random pieces, seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Data, CssTokenFile,
                         testing::ValuesIn(tirel::test::ReadDataFolder(TIREL_TEST_DATA "/css-tokens")),
                         [](const testing::TestParamInfo<DataCase>& info) {
                             return tirel::test::DataCaseName(info.param);
                         });

struct RgbCase {
    const char* name;
    const char* text;
    // Red in the low byte, then green, then blue; -1 for malformed text. Packed colours fill only
    // 24 bits, so they can't be mistaken for -1.
    int32_t expected;
};

class CssRgb : public testing::TestWithParam<RgbCase> {};

TEST_P(CssRgb, PacksTheThreeComponents)
{
    const RgbCase& c = GetParam();
    EXPECT_EQ(ParseCssRgb(c.text, static_cast<int>(std::string(c.text).size())), c.expected);
}

// Percentages are scaled to 255 and cut, not rounded: 50 % is 127.5 and gives 127, 12.5 % is
// 31.875 and gives 31. Numbers out of range are clamped, so 300 becomes 255 and -5 becomes 0,
// while a wrong count or form of components fails the whole text.
const RgbCase kRgbCases[] = {
    {"percentages", "100%, 50%, 0%", 255 | 127 << 8},
    {"clamped", "300,-5,12", 255 | 12 << 16},
    {"blanks_everywhere", " 1 , 2 ,3 ", 1 | 2 << 8 | 3 << 16},
    {"blank_before_percent", "50 %,0,0", 127},
    {"octal_digits_read_as_decimal", "010,0,0", 10},
    {"real_percent", "12.5%,0,0", 31},
    {"two_components", "1,2", -1},
    {"four_components", "1,2,3,4", -1},
    {"real_without_percent", "1.5,2,3", -1},
    {"hexadecimal", "0x10,2,3", -1},
    {"empty_component", "1,,3", -1},
    {"trailing_comma", "1,2,3,", -1},
    {"words", "red,green,blue", -1},
    {"empty", "", -1},
};

INSTANTIATE_TEST_SUITE_P(Texts, CssRgb, testing::ValuesIn(kRgbCases),
                         [](const testing::TestParamInfo<RgbCase>& info) { return std::string(info.param.name); });

TEST(CssTokenizer, ReadsOnlyTheFirst4095BytesOfRgb)
{
    std::string text = "1,2,3";
    EXPECT_EQ(ParseCssRgb(text.c_str(), 5), 0x030201);
    // Four bytes and 4091 blanks fill the limit of 4095 exactly, so the 3 is the first byte not
    // read and the third component is missing.
    std::string padded = "1,2," + std::string(4091, ' ') + "3";
    EXPECT_EQ(ParseCssRgb(padded.c_str(), static_cast<int>(padded.size())), -1) << "the 3 lies past the limit";
}

TEST(CssTokenizer, ConvertsNumbersIndependentlyOfTheLocale)
{
    EXPECT_FLOAT_EQ(ParseCssNumber("12.5", 4), 12.5f);
    EXPECT_FLOAT_EQ(ParseCssNumber("+.5", 3), 0.5f);
    EXPECT_FLOAT_EQ(ParseCssNumber("1e3", 3), 1000.0f);
    EXPECT_FLOAT_EQ(ParseCssNumber("-2", 2), -2.0f);
    // With 64 bytes the result is 0; dropping one leading zero leaves 63 bytes and the value 1 is
    // read.
    const std::string longNumber = std::string(63, '0') + "1";
    EXPECT_EQ(ParseCssNumber(longNumber.c_str(), 64), 0.0f) << "64 bytes are too long";
    EXPECT_FLOAT_EQ(ParseCssNumber(longNumber.c_str() + 1, 63), 1.0f);
}

TEST(CssTokenizer, ComparesUnitsWithoutCase)
{
    EXPECT_EQ(GetCssUnit("PX", 2), CSS_UNIT_PX);
    EXPECT_EQ(GetCssUnit("kHz", 3), CSS_UNIT_KHZ);
    EXPECT_EQ(GetCssUnit("%", 1), CSS_UNIT_PERCENT);
    EXPECT_EQ(GetCssUnit("", 0), CSS_UNIT_NONE);
    EXPECT_EQ(GetCssUnit("vw", 2), CSS_UNIT_OTHER);
}

TEST(CssTokenizer, AsksForMoreDataWhenAConstructIsCut)
{
    // Each text could still grow into something else: "12p" into 12px, "<!-" into a comment
    // opener, "ident" into a longer name.
    const char* cases[] = {"12p", "\"abc", "/* x", "url(a", "@med", "!imp", "#ab", "[x", "<!-", "~", "-", "ident"};
    for (const char* text : cases) {
        const std::string s = text;
        const char* position = s.data();
        const char* start = nullptr;
        int32_t length = 0;
        EXPECT_EQ(GetCssToken(position, start, length, s.data() + s.size(), true), CSS_TOKEN_MORE) << text;
        // The position must not move, or the start of the token would be lost when the caller
        // tries again with more data.
        EXPECT_EQ(position, s.data()) << text;
    }
}

TEST(CssTokenizer, CountsTheOpeningStarOfAComment)
{
    const std::string text = "/*/x";
    const char* position = text.data();
    EXPECT_EQ(SkipCssComment(position, text.data() + text.size(), false), CSS_TOKEN_COMMENT);
    EXPECT_EQ(std::string(position), "x");
}

}  // namespace
