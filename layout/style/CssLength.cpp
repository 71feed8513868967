// layout/style/CssLength.cpp
// Unit conversion of CSS lengths, computed in double and saturated into 32 bits.
#include "layout/style/CssLength.h"

#include "doc/css/CssDecl.h"

#include <cmath>

namespace {

// The range stops one short of the 32-bit maximum, so that no saturated length can equal
// kCssLengthNotConverted.
constexpr double kLowest = -2147483647.0;
constexpr double kHighest = 2147483646.0;

int32_t Saturate(double value)
{
    // NaN fails both comparisons below and would reach the integer cast, where the result is
    // undefined.
    if (std::isnan(value))
        return 0;
    if (value <= kLowest)
        return static_cast<int32_t>(kLowest);
    if (value >= kHighest)
        return static_cast<int32_t>(kHighest);
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t RoundToNearest(double value)
{
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
    return Saturate(std::floor(value + 0.5));
}

int32_t TruncateToPixels(double value)
{
    return Saturate(std::trunc(value));
}

int32_t ClampLength(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

int32_t ConvertCssLengthAt(int dotsPerInch, double v, int unit, int base, int fontSize)
{
    const double r = dotsPerInch;
    switch (unit) {
    case CSS_LENGTH_NUMBER:
    case CSS_LENGTH_EM:
        // At font size 13, 1.5em is 19.5 and rounds to 20, where the truncating units would give
        // 19.
        return RoundToNearest(v * fontSize);
    case CSS_LENGTH_PERCENT:
        return TruncateToPixels(v * base / 100.0);
    case CSS_LENGTH_EX:
        return TruncateToPixels(v * fontSize * 0.5);
    case CSS_LENGTH_PX:
        return TruncateToPixels(v);
    case CSS_LENGTH_CM:
        return TruncateToPixels(v * r / 2.54);
    case CSS_LENGTH_MM:
        return TruncateToPixels(v * r / 25.4);
    case CSS_LENGTH_IN:
        return TruncateToPixels(v * r);
    case CSS_LENGTH_PT:
        // 72 points make an inch: 12pt at 96 dots per inch is 16 pixels.
        return TruncateToPixels(v * r / 72.0);
    case CSS_LENGTH_PC:
        // A pica is 12 points, so 1pc also gives 16 at 96 dots per inch.
        return TruncateToPixels(v * r * 12.0 / 72.0);
    default:
        return kCssLengthNotConverted;
    }
}

int32_t CssDeclToPixelsAt(int dotsPerInch, const CssDecl* decl, int base, int fontSize)
{
    // The kind is tested first because the cast below is unchecked.
    if (!decl || (decl->GetDeclType() != CSS_DECL_NUMBER && decl->GetDeclType() != CSS_DECL_NUMBER2))
        return kCssLengthNotConverted;
    const auto* number = static_cast<const CssNumberDecl*>(decl);
    return ConvertCssLengthAt(dotsPerInch, number->GetNumberValue(), number->GetUnit(), base, fontSize);
}
