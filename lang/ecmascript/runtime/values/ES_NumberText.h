// lang/ecmascript/runtime/values/ES_NumberText.h
// Text of numbers: shortest round-trip decimal digits, the plain or exponential layout, and integer digits in radix 2 to 36.
#pragma once

// Room NumberToText needs: the longest text ("-1.2345678901234567e-308")
// takes 25 bytes with its NUL.
inline constexpr int kNumberTextSize = 32;

// Room NumberToRadixText needs for any double in any radix: the largest
// finite double has 1024 binary digits, plus a sign and the NUL.
inline constexpr int kRadixTextSize = 1026;

// Most significant digits DoubleToDigits writes (17 for a double), without
// the NUL.
inline constexpr int kMaxDigits = 17;

// The shortest string of decimal digits that reads back as the same double
// (no leading or trailing zeros), written NUL-terminated into digits (at
// least kMaxDigits + 1 bytes). *position is the place of the decimal point:
// the value is 0.d1d2... x 10^position. *negative is the sign bit, so it is
// set for -0 too. Zero gives "0" with position 1; an infinity gives
// "Infinity" and NaN gives "NaN", both with position 9999.
// Returns the number of characters written.
int DoubleToDigits(double d, char* digits, int* position, bool* negative);

// Writes the text of the number into buffer (at least kNumberTextSize bytes)
// and returns the buffer: plain digits while the decimal point lies from 5
// zeros before the first digit up to 21 digits after it, exponential form
// otherwise ("1e+21", "1.5e-7"). -0 gives "0"; the infinities give
// "Infinity" and "-Infinity"; NaN gives "NaN".
char* NumberToText(char* buffer, double d);

// Writes the text of the number in the given radix into buffer (size bytes,
// NUL included) and returns its length. The radix is rounded to the nearest
// integer; radix 10 gives NumberToText's text. Any other radix writes the
// number rounded to the nearest integer (halves away from zero), a '-' for a
// negative value, digits from "0123456789abcdefghijklmnopqrstuvwxyz", most
// significant first; NaN and the infinities give "NaN", "Infinity" and
// "-Infinity". Returns -1, writing nothing, when the radix is outside 2..36
// (NaN included) or the text does not fit; kRadixTextSize always fits.
int NumberToRadixText(char* buffer, int size, double d, double radix);
