// layout/boxes/inline/ListMarkerText.h
// The text of a list marker or counter: decimal digits, letters or roman numerals.
#pragma once

#include <cstdint>
#include <string>

namespace ListStyle {
inline constexpr int kDisc = 96;
inline constexpr int kCircle = 97;
inline constexpr int kSquare = 98;
inline constexpr int kDecimal = 99;
inline constexpr int kLowerRoman = 100;
inline constexpr int kUpperRoman = 101;
inline constexpr int kLowerAlpha = 102;
inline constexpr int kUpperAlpha = 103;
}  // namespace ListStyle

// The number in the list style followed by the suffix (may be null); styles that are not
// numbered give the empty text, without the suffix.
std::string GetListMarkerText(int32_t number, int listStyle, const char* suffix);
// 1 a, 26 z, 27 aa; 0 a; negative numbers the empty text.
std::string FormatAlpha(int32_t number, bool upper);
// 1994 MCMXCIV; "...." from 4000; zero and negative numbers the empty text.
std::string FormatRoman(int32_t number, bool upper);
