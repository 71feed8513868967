// layout/style/CssLength.h
// Converting CSS numbers with units to pixels, with the rounding and truncation layout uses.
#pragma once

#include <cstdint>

class CssDecl;

// A length whose unit does not convert.
constexpr int32_t kCssLengthNotConverted = 0x7fffffff;

// Units of a number declaration.
enum CssLengthUnit : int {
    CSS_LENGTH_NUMBER = 0,
    CSS_LENGTH_PERCENT = 1,
    CSS_LENGTH_OTHER = 2,
    CSS_LENGTH_EM = 3,
    CSS_LENGTH_EX = 4,
    CSS_LENGTH_PX = 5,
    CSS_LENGTH_CM = 6,
    CSS_LENGTH_MM = 7,
    CSS_LENGTH_IN = 8,
    CSS_LENGTH_PT = 9,
    CSS_LENGTH_PC = 10,
};

// The nearest integer, halves going to the larger one; saturated to the 32-bit range short of
// kCssLengthNotConverted (NaN gives 0).
int32_t RoundToNearest(double value);
// Truncated toward zero, saturated the same way.
int32_t TruncateToPixels(double value);
// Saturates to a range.
int32_t ClampLength(int32_t value, int32_t low, int32_t high);

// Pixels of a number in a unit at a resolution in dots per inch: plain numbers and em round
// v x fontSize; percent is v x base / 100; ex v x fontSize / 2; px v; absolute units through
// the resolution; all truncated. kCssLengthNotConverted for any other unit.
int32_t ConvertCssLengthAt(int dotsPerInch, double number, int unit, int base, int fontSize);
// The same for a number declaration (kind 5 or 6, its first number); kCssLengthNotConverted
// for any other kind.
int32_t CssDeclToPixelsAt(int dotsPerInch, const CssDecl* decl, int base, int fontSize);
