// tests/layout/tst_ListMarkerText.cpp
// The marker texts of list numbers in each list style, with and without a suffix.
#include "layout/boxes/inline/ListMarkerText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks GetListMarkerText against a table in which each row gives a number, a style, an optional
// suffix and the exact text wanted. The one parameterized test runs once per row and passes the
// three inputs straight through, so a new case needs only a new row. A null suffix means that
// nothing is appended.
struct MarkerCase {
    const char* name;
    int32_t number;
    int style;
    const char* suffix;
    const char* expected;
};

// Letters count in base 26 with no zero digit: 53 is 2*26+1, giving "ba", and 703 is 676+26+1,
// giving "aaa". The limits differ by style: alphabetic zero still gives "a", a negative number
// leaves only the suffix, and Roman numbers stop at 3999, with four dots for 4000. Style 1 and the
// disc drop even the suffix.
const MarkerCase kMarkerCases[] = {
    {"decimal_7", 7, ListStyle::kDecimal, nullptr, "7"},
    {"decimal_negative_with_suffix", -5, ListStyle::kDecimal, ". ", "-5. "},
    {"decimal_largest", 2147483647, ListStyle::kDecimal, nullptr, "2147483647"},
    {"decimal_smallest", INT32_MIN, ListStyle::kDecimal, nullptr, "-2147483648"},
    {"lower_alpha_1", 1, ListStyle::kLowerAlpha, nullptr, "a"},
    {"lower_alpha_26", 26, ListStyle::kLowerAlpha, nullptr, "z"},
    {"lower_alpha_27", 27, ListStyle::kLowerAlpha, nullptr, "aa"},
    {"lower_alpha_52", 52, ListStyle::kLowerAlpha, nullptr, "az"},
    {"lower_alpha_53", 53, ListStyle::kLowerAlpha, nullptr, "ba"},
    {"lower_alpha_702", 702, ListStyle::kLowerAlpha, nullptr, "zz"},
    {"lower_alpha_703", 703, ListStyle::kLowerAlpha, nullptr, "aaa"},
    {"upper_alpha_703", 703, ListStyle::kUpperAlpha, ". ", "AAA. "},
    {"alpha_zero", 0, ListStyle::kLowerAlpha, nullptr, "a"},
    {"alpha_negative", -3, ListStyle::kLowerAlpha, ". ", ". "},
    {"alpha_largest", 2147483647, ListStyle::kLowerAlpha, nullptr, "fxshrxw"},
    {"upper_roman_1994", 1994, ListStyle::kUpperRoman, nullptr, "MCMXCIV"},
    {"upper_roman_3999", 3999, ListStyle::kUpperRoman, nullptr, "MMMCMXCIX"},
    {"roman_4000", 4000, ListStyle::kLowerRoman, nullptr, "...."},
    {"lower_roman_14", 14, ListStyle::kLowerRoman, ". ", "xiv. "},
    {"roman_zero", 0, ListStyle::kUpperRoman, nullptr, ""},
    {"roman_negative", -1, ListStyle::kUpperRoman, nullptr, ""},
    {"none_with_suffix", 3, 1, ". ", ""},
    {"disc_with_suffix", 3, ListStyle::kDisc, ". ", ""},
};

class ListMarkerText : public testing::TestWithParam<MarkerCase> {};

TEST_P(ListMarkerText, FormatsTheNumber)
{
    const MarkerCase& c = GetParam();
    EXPECT_EQ(GetListMarkerText(c.number, c.style, c.suffix), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Styles, ListMarkerText, testing::ValuesIn(kMarkerCases),
                         [](const testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

}  // namespace
