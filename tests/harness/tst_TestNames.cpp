// tests/harness/tst_TestNames.cpp
// Checks the helper that turns test case texts and numbers into GoogleTest names.
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using tirel::test::JoinName;
using tirel::test::NameFromNumber;
using tirel::test::NameFromText;

namespace {

// Every byte of a name is a letter, a digit or '_', as GoogleTest requires.
bool IsValidName(const std::string& name)
{
    // The loop below would accept an empty name, so it is refused here.
    if (name.empty())
        return false;
    for (unsigned char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Runs of separators shrink to one underscore and those at the ends are dropped, so "__x__" and
// "x" give the same name.
TEST(TestNames, SignsBecomeWordsJoinedByOneUnderscore)
{
    EXPECT_EQ(NameFromText("g.."), "g_dot_dot");
    EXPECT_EQ(NameFromText("../g"), "dot_dot_slash_g");
    EXPECT_EQ(NameFromText("http://a/b?y#s"), "http_colon_slash_slash_a_slash_b_question_y_hash_s");
    EXPECT_EQ(NameFromText("<a href=x&y>"), "lt_a_href_eq_x_amp_y_gt");
    EXPECT_EQ(NameFromText("two  words"), "two_words");
    EXPECT_EQ(NameFromText("__x__"), "x");
    EXPECT_EQ(NameFromText("snake_case"), "snake_case");
    EXPECT_EQ(NameFromText("Tab\tName"), "Tab_tab_Name");
}

TEST(TestNames, EmptyNullAndBlankTextsHaveNamesOfTheirOwn)
{
    EXPECT_EQ(NameFromText(""), "empty");
    // The cast picks the const char* form, since a bare nullptr could also convert to std::string.
    EXPECT_EQ(NameFromText(static_cast<const char*>(nullptr)), "null");
    EXPECT_EQ(NameFromText("   "), "blank");
    // Blanks at the ends become a word, unlike those between words. This is what keeps "a," and
    // "a, " apart.
    EXPECT_EQ(NameFromText("  a, "), "blank_a_comma_blank");
    EXPECT_NE(NameFromText("a,"), NameFromText("a, "));
    // The explicit length is needed to carry the zero byte, where a plain literal would end at the
    // a.
    EXPECT_EQ(NameFromText(std::string("a\0b", 3)), "a_nul_b");
}

TEST(TestNames, OtherBytesBecomeTheirHexValue)
{
    EXPECT_EQ(NameFromText("caf\xC3\xA9"), "caf_xC3_xA9");
    // The name has no leading underscore here, because the hex word has nothing before it to be
    // joined to.
    EXPECT_EQ(NameFromText("\x01"), "x01");
    for (int c = 0; c < 256; ++c) {
        const std::string text(1, static_cast<char>(c));
        EXPECT_TRUE(IsValidName(NameFromText(text))) << c;
    }
}

TEST(TestNames, NumbersUseTheirShortestExactForm)
{
    EXPECT_EQ(NameFromNumber(0), "0");
    EXPECT_EQ(NameFromNumber(-0.0), "minus_0");
    EXPECT_EQ(NameFromNumber(-1.5), "minus_1_dot_5");
    EXPECT_EQ(NameFromNumber(0.1), "0_dot_1");
    EXPECT_EQ(NameFromNumber(1e21), "1e_plus_21");
    EXPECT_EQ(NameFromNumber(2147483648.0), "2147483648");
    EXPECT_EQ(NameFromNumber(std::nan("")), "NaN");
    EXPECT_EQ(NameFromNumber(-std::numeric_limits<double>::infinity()), "minus_Infinity");
    // The sum is 0.30000000000000004, so a form with fewer digits would give both numbers one
    // name.
    EXPECT_NE(NameFromNumber(0.1 + 0.2), NameFromNumber(0.3));
}

TEST(TestNames, LongNamesAreCutAtAWordAndKeptApartByAHash)
{
    EXPECT_EQ(tirel::test::LimitName("short_name", 20), "short_name");
    // Both texts begin with the same 60 letters, so cutting at 40 alone would make them equal.
    const std::string a = tirel::test::LimitName(std::string(60, 'a') + "_tail_one", 40);
    const std::string b = tirel::test::LimitName(std::string(60, 'a') + "_tail_two", 40);
    EXPECT_LE(a.size(), 40u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(IsValidName(a));
    // The hash depends on the text alone, so a test keeps its name between calls.
    EXPECT_EQ(a, tirel::test::LimitName(std::string(60, 'a') + "_tail_one", 40));
    const std::string words = tirel::test::LimitName("one_two_three_four_five_six_seven_eight", 30);
    EXPECT_EQ(words.substr(0, 8), "one_two_");
    EXPECT_EQ(words.find("_h"), words.rfind("_h"));
}

TEST(TestNames, JoinSkipsEmptyParts)
{
    EXPECT_EQ(JoinName({"a", "", "b_c"}), "a_b_c");
    // With nothing to join the result is still a usable name.
    EXPECT_EQ(JoinName({}), "empty");
}

}  // namespace
