// lang/ecmascript/ES_NumberTextPlaceholder.cpp
// Number text from the shortest round-trip digits of std::to_chars, laid out in plain or exponential form.
#include "lang/ecmascript/ES_NumberTextPlaceholder.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char *ES_PlaceholderNumberToText(char *buffer, double d)
{
    char *out = buffer; // at least 32 bytes: the longest text takes 25
    if (std::isinf(d)) {
        std::strcpy(buffer, d < 0 ? "-Infinity" : "Infinity");
        return buffer;
    }
    if (d == 0) {
        std::strcpy(buffer, "0");
        return buffer;
    }
    if (d < 0) {
        *out++ = '-';
        d = -d;
    }
    // Shortest digits in scientific form: d[.ddd]e[+-]x.
    char sci[40];
    auto res = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    *res.ptr = '\0';
    char digits[24];
    int k = 0;
    const char *p = sci;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits[k++] = *p;
    int exponent = std::atoi(p + 1);
    int n = exponent + 1; // the value is 0.d1d2... x 10^n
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
        *out = '\0';
        return buffer;
    }
    *out++ = digits[0];
    if (k > 1) {
        *out++ = '.';
        for (int i = 1; i < k; ++i)
            *out++ = digits[i];
    }
    std::snprintf(out, 16, "e%c%d", n - 1 < 0 ? '-' : '+', n - 1 < 0 ? 1 - n : n - 1);
    return buffer;
}
