// layout/boxes/inline/ListMarkerText.cpp
// Formatting list numbers as digits, letters and roman numerals.
#include "layout/boxes/inline/ListMarkerText.h"

#include <cctype>

// Turns a list number into marker text. GetListMarkerText picks a formatter by list style and
// appends the suffix to whatever comes back, so a negative number in letters gives the suffix
// alone. The formatters keep no state between calls.
std::string FormatAlpha(int32_t number, bool upper)
{
    std::string text;
    const char first = upper ? 'A' : 'a';
    int64_t n = number > 0 ? int64_t(number) - 1 : number;
    // Letters have no zero digit, hence the minus 1 on each round: 28 starts as n = 27 and gives
    // b, then 27 / 26 - 1 = 0 gives a, so the text is "ab".
    while (n >= 0) {
        text.insert(text.begin(), static_cast<char>(first + n % 26));
        n = n / 26 - 1;
    }
    return text;
}

std::string FormatRoman(int32_t number, bool upper)
{
    if (number >= 4000)
        return "....";
    static const struct {
        int value;
        const char* text;
    } kRows[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                 {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string text;
    // The rows descend and include the subtractive pairs, so taking the largest that fits is
    // enough: 49 gives XL, and the 9 left gives IX.
    for (const auto& row : kRows) {
        while (number >= row.value) {
            text += row.text;
            number -= row.value;
        }
    }
    if (!upper) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string GetListMarkerText(int32_t number, int listStyle, const char* suffix)
{
    std::string text;
    switch (listStyle) {
    case ListStyle::kDecimal:
        text = std::to_string(number);
        break;
    case ListStyle::kLowerAlpha:
    case ListStyle::kUpperAlpha:
        text = FormatAlpha(number, listStyle == ListStyle::kUpperAlpha);
        break;
    case ListStyle::kLowerRoman:
    case ListStyle::kUpperRoman:
        text = FormatRoman(number, listStyle == ListStyle::kUpperRoman);
        break;
    default:
        return text;
    }
    if (suffix)
        text += suffix;
    return text;
}
