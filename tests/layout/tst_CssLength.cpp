// tests/layout/tst_CssLength.cpp
// Tables of CSS length conversion, rounding and the resolution of lengths with maxima and defaults.
#include "doc/css/CssDecl.h"
#include "doc/css/CssNames.h"
#include "layout/style/CssLength.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// One length with the values it may be measured against: the base serves percentages, the font
// size em, ex and plain numbers.
struct ConvertCase {
    const char* name;
    double number;
    int unit;
    int base;
    int fontSize;
    // The expected pixels, or kCssLengthNotConverted where the unit has no length. Saturated
    // results stop one short of the 32-bit limits, at 2147483646 and -2147483647.
    int32_t pixels;
};

// Only em and plain numbers round; the rest truncate. At 100 dots per inch 12 points are 12 * 100
// / 72 = 16.67, giving 16, and a centimetre is 39.37, giving 39. Half an em at 13 is 6.5 and gives
// 7, -6.5 gives -6. An ex is half the font size, so one at 13 is 6.5 and gives 6.
const ConvertCase kConvertCases[] = {
    {"inch_at_100_dpi", 1, CSS_LENGTH_IN, 0, 16, 100},
    {"twelve_points", 12, CSS_LENGTH_PT, 0, 16, 16},
    {"one_pica", 1, CSS_LENGTH_PC, 0, 16, 16},
    {"one_centimetre", 1, CSS_LENGTH_CM, 0, 16, 39},
    {"ten_millimetres", 10, CSS_LENGTH_MM, 0, 16, 39},
    {"one_em_at_13", 1, CSS_LENGTH_EM, 0, 13, 13},
    {"half_em_at_13_rounds_up", 0.5, CSS_LENGTH_EM, 0, 13, 7},
    {"negative_half_em_rounds_toward_larger", -0.5, CSS_LENGTH_EM, 0, 13, -6},
    {"plain_number_is_em", 1.5, CSS_LENGTH_NUMBER, 0, 10, 15},
    {"two_ex_at_13", 2, CSS_LENGTH_EX, 0, 13, 13},
    {"ex_truncates", 1, CSS_LENGTH_EX, 0, 13, 6},
    {"pixels_truncate", 7.9, CSS_LENGTH_PX, 0, 16, 7},
    {"negative_pixels_truncate_toward_zero", -7.9, CSS_LENGTH_PX, 0, 16, -7},
    {"ten_percent_of_500", 10, CSS_LENGTH_PERCENT, 500, 16, 50},
    {"percent_truncates", 33, CSS_LENGTH_PERCENT, 10, 16, 3},
    {"seconds_do_not_convert", 1, CSS_LENGTH_OTHER, 0, 16, kCssLengthNotConverted},
    {"unknown_unit_does_not_convert", 1, 17, 0, 16, kCssLengthNotConverted},
    {"huge_pixels_saturate", 1e30, CSS_LENGTH_PX, 0, 16, 2147483646},
    {"huge_negative_em_saturates", -1e30, CSS_LENGTH_EM, 0, 16, -2147483647},
};

class ConvertCssLengthTable : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertCssLengthTable, GivesPixels)
{
    const ConvertCase& c = GetParam();
    // The resolution is passed in as 100, so the results for inches, points and centimetres do not
    // hang on the screen.
    EXPECT_EQ(ConvertCssLengthAt(100, c.number, c.unit, c.base, c.fontSize), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Units, ConvertCssLengthTable, testing::ValuesIn(kConvertCases),
                         [](const testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

// A value and the whole number expected for it.
struct RoundCase {
    const char* name;
    double value;
    int32_t rounded;
};

// A half goes to the larger number on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where
// std::round would give -3. Values too large for 32 bits saturate, and a NaN gives 0.
const RoundCase kRoundCases[] = {
    {"half_goes_up", 2.5, 3},
    {"negative_half_goes_up", -2.5, -2},
    {"below_half_goes_down", 2.49, 2},
    {"above_half_goes_up", 2.51, 3},
    {"whole_stays", 4.0, 4},
    {"negative_below_half", -2.6, -3},
    {"zero", 0.0, 0},
    {"huge_saturates", 1e20, 2147483646},
    {"huge_negative_saturates", -1e20, -2147483647},
    {"not_a_number_gives_zero", std::numeric_limits<double>::quiet_NaN(), 0},
};

class RoundToNearestTable : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToNearestTable, Rounds)
{
    EXPECT_EQ(RoundToNearest(GetParam().value), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(Values, RoundToNearestTable, testing::ValuesIn(kRoundCases),
                         [](const testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

// One width declaration with the limits it is resolved under.
struct ResolveCase {
    const char* name;
    float number;
    int unit;
    int maximum;
    // Returned when the unit cannot be converted; it is not held to the range from 0 to the
    // maximum.
    int fallback;
    int result;
};

// A percentage comes back negated and truncated, 50 as -50 and 12.7 as -12, for it cannot be
// turned into pixels here. Pixel lengths are held between 0 and the maximum, so -5 gives 0 and
// cannot be taken for a percentage.
const ResolveCase kResolveCases[] = {
    {"pixels", 120, CSS_LENGTH_PX, 32767, -32768, 120},
    {"percentage_is_negated", 50, CSS_LENGTH_PERCENT, 32767, -32768, -50},
    {"fractional_percentage_truncates", 12.7f, CSS_LENGTH_PERCENT, 32767, -32768, -12},
    {"above_maximum_clamps", 40000, CSS_LENGTH_PX, 32767, -32768, 32767},
    {"negative_clamps_to_zero", -5, CSS_LENGTH_PX, 32767, -32768, 0},
    {"em_uses_font_size", 2, CSS_LENGTH_EM, 32767, -32768, 32},
    {"unconvertible_gives_default", 3, CSS_LENGTH_OTHER, 32767, -32768, -32768},
    {"small_maximum", 300, CSS_LENGTH_PX, 255, -1, 255},
};

class ResolveCssLengthTable : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveCssLengthTable, Resolves)
{
    const ResolveCase& c = GetParam();
    const CssNumberDecl decl(CSS_PROPERTY_WIDTH, c.number, static_cast<uint32_t>(c.unit));
    HTMLayoutInfo info;
    // The 16 is the font size, which makes 2 em come out as 32.
    EXPECT_EQ(ResolveCssLength(nullptr, &decl, 16, true, info, c.maximum, c.fallback), c.result);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ResolveCssLengthTable, testing::ValuesIn(kResolveCases),
                         [](const testing::TestParamInfo<ResolveCase>& info) { return std::string(info.param.name); });

// A keyword, a plain integer and a null declaration all give kCssLengthNotConverted; only a number
// with a unit is measured.
TEST(CssDeclToPixels, OnlyNumbersConvert)
{
    HTMLayoutInfo info;
    const CssTypeDecl keyword(CSS_PROPERTY_WIDTH, CSS_VALUE_AUTO);
    const CssLongDecl value(CSS_PROPERTY_Z_INDEX, 4);
    const CssNumberDecl number(CSS_PROPERTY_WIDTH, 1, CSS_LENGTH_IN);
    EXPECT_EQ(CssDeclToPixels(info, &keyword, true, 0, 16), kCssLengthNotConverted);
    EXPECT_EQ(CssDeclToPixels(info, &value, true, 0, 16), kCssLengthNotConverted);
    EXPECT_EQ(CssDeclToPixels(info, nullptr, true, 0, 16), kCssLengthNotConverted);
    // A freshly made HTMLayoutInfo also converts at 100 pixels to the inch.
    EXPECT_EQ(CssDeclToPixels(info, &number, true, 0, 16), 100);
}

}  // namespace
