// lang/ecmascript/runtime/values/ES_NumberText.cpp
// Number text from the shortest round-trip digits of std::to_chars, and radix digits by exact integer division.
#include "lang/ecmascript/runtime/values/ES_NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

int DoubleToDigits(double d, char* digits, int* position, bool* negative)
{
    *negative = std::signbit(d);
    if (std::isnan(d) || std::isinf(d)) {
        const char* text = std::isnan(d) ? "NaN" : "Infinity";
        std::strcpy(digits, text);
        *position = 9999;
        return static_cast<int>(std::strlen(text));
    }
    if (d == 0) {
        std::strcpy(digits, "0");
        *position = 1;
        return 1;
    }
    // Shortest round-trip form in scientific layout: d[.ddd]e(+|-)x.
    char scientific[40];
    const std::to_chars_result result =
        std::to_chars(scientific, scientific + sizeof scientific, std::fabs(d), std::chars_format::scientific);
    int count = 0;
    const char* p = scientific;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.' && count < kMaxDigits)
            digits[count++] = *p;
    }
    // to_chars writes no trailing zeros in its shortest form, but a zero
    // here would only shorten the string, never change the value.
    while (count > 1 && digits[count - 1] == '0')
        --count;
    digits[count] = '\0';
    int exponent = 0;
    if (p < result.ptr)
        std::from_chars(p + 1 + (p[1] == '+'), result.ptr, exponent);
    *position = exponent + 1;
    return count;
}

char* NumberToText(char* buffer, double d)
{
    char digits[kMaxDigits + 1];
    int n = 0;
    bool negative = false;
    const int k = DoubleToDigits(d, digits, &n, &negative);
    char* out = buffer;
    if (std::isnan(d)) {
        std::strcpy(buffer, "NaN");
        return buffer;
    }
    if (negative && d != 0)
        *out++ = '-';
    if (n == 9999) {
        std::strcpy(out, digits);
        return buffer;
    }
    if (n >= -5 && n <= 21) {
        if (n > 0) {
            for (int i = 0; i < k; ++i) {
                if (i == n)
                    *out++ = '.';
                *out++ = digits[i];
            }
            for (int i = k; i < n; ++i)
                *out++ = '0';
        } else {
            *out++ = '0';
            *out++ = '.';
            for (int i = 0; i < -n; ++i)
                *out++ = '0';
            for (int i = 0; i < k; ++i)
                *out++ = digits[i];
        }
    } else {
        *out++ = digits[0];
        if (k > 1) {
            *out++ = '.';
            for (int i = 1; i < k; ++i)
                *out++ = digits[i];
        }
        *out++ = 'e';
        const int exponent = n - 1;
        *out++ = exponent < 0 ? '-' : '+';
        out = std::to_chars(out, buffer + kNumberTextSize - 1, exponent < 0 ? -exponent : exponent).ptr;
    }
    *out = '\0';
    return buffer;
}

namespace {

const char kRadixDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Writes the digits of a non-negative integral double, least significant
// first, into reversed; returns how many. The value is split into a 53-bit
// mantissa shifted left by a binary exponent, held as 32-bit words, and
// divided by the radix word by word, so every digit is exact.
int ReversedRadixDigits(double magnitude, unsigned radix, char* reversed)
{
    if (magnitude < 18446744073709551616.0) {  // 2^64
        uint64_t value = static_cast<uint64_t>(magnitude);
        int count = 0;
        do {
            reversed[count++] = kRadixDigits[value % radix];
            value /= radix;
        } while (value != 0);
        return count;
    }
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
    uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;  // >= 11 here, at most 971
    constexpr int kWords = 34;        // 1024 bits and a spare word
    uint32_t words[kWords] = {};
    const int wordShift = shift / 32;
    const int bitShift = shift % 32;
    // Place mantissa << bitShift (at most 85 bits) from word wordShift up.
    words[wordShift] = static_cast<uint32_t>(mantissa << bitShift);
    words[wordShift + 1] = static_cast<uint32_t>(bitShift ? mantissa >> (32 - bitShift) : mantissa >> 32);
    words[wordShift + 2] = static_cast<uint32_t>(bitShift ? mantissa >> (64 - bitShift) : 0);
    int top = kWords - 1;
    while (top > 0 && words[top] == 0)
        --top;
    int count = 0;
    while (top > 0 || words[0] != 0) {
        uint64_t remainder = 0;
        for (int i = top; i >= 0; --i) {
            const uint64_t current = (remainder << 32) | words[i];
            words[i] = static_cast<uint32_t>(current / radix);
            remainder = current % radix;
        }
        reversed[count++] = kRadixDigits[remainder];
        while (top > 0 && words[top] == 0)
            --top;
    }
    return count;
}

}  // namespace

int NumberToRadixText(char* buffer, int size, double d, double radix)
{
    const double roundedRadix = std::round(radix);
    if (!(roundedRadix >= 2 && roundedRadix <= 36))
        return -1;
    if (roundedRadix == 10) {
        char text[kNumberTextSize];
        NumberToText(text, d);
        const int length = static_cast<int>(std::strlen(text));
        if (length >= size)
            return -1;
        std::memcpy(buffer, text, length + 1);
        return length;
    }
    const char* special = nullptr;
    if (std::isnan(d))
        special = "NaN";
    else if (std::isinf(d))
        special = d < 0 ? "-Infinity" : "Infinity";
    if (special) {
        const int length = static_cast<int>(std::strlen(special));
        if (length >= size)
            return -1;
        std::memcpy(buffer, special, length + 1);
        return length;
    }
    const double rounded = std::round(d);
    const bool negative = rounded < 0;
    char reversed[kRadixTextSize];
    const int count = ReversedRadixDigits(std::fabs(rounded), static_cast<unsigned>(roundedRadix), reversed);
    const int length = count + (negative ? 1 : 0);
    if (length >= size)
        return -1;
    char* out = buffer;
    if (negative)
        *out++ = '-';
    for (int i = count - 1; i >= 0; --i)
        *out++ = reversed[i];
    *out = '\0';
    return length;
}
