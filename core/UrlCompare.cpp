// core/UrlCompare.cpp
// Comparisons of address texts with their %XX escapes decoded: without case, and by prefix.
#include "core/UrlCompare.h"

#include <cctype>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

enum class Decoded { Char, End, CutShortAtPercent, CutShortAfterOne };

// Takes the next character of p, decoding an escape: the first digit counts 0 when it is
// not hexadecimal, the second is left out then. Reports escapes cut short by the end.
Decoded Next(const char*& p, char& out)
{
    if (!*p)
        return Decoded::End;
    if (*p != '%') {
        out = *p++;
        return Decoded::Char;
    }
    if (!p[1])
        return Decoded::CutShortAtPercent;
    if (!p[2])
        return Decoded::CutShortAfterOne;
    const int high = HexValue(p[1]);
    const int low = HexValue(p[2]);
    int value = (high < 0 ? 0 : high) * 16;
    if (low >= 0)
        value |= low;
    out = static_cast<char>(value);
    p += 3;
    return Decoded::Char;
}

signed char Lower(char c)
{
    return static_cast<signed char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

int CompareUrlStringsNoCase(const char* a, const char* b)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    while (*a && *b) {
        char ca = 0, cb = 0;
        const Decoded da = Next(a, ca);
        if (da == Decoded::CutShortAtPercent)
            return -1;
        if (da == Decoded::CutShortAfterOne)
            return 1;
        const Decoded db = Next(b, cb);
        if (db == Decoded::CutShortAtPercent)
            return -1;
        if (db == Decoded::CutShortAfterOne)
            return 1;
        const signed char la = Lower(ca), lb = Lower(cb);
        if (la != lb)
            return la > lb ? 1 : -1;
    }
    if (*a)
        return 1;
    if (*b)
        return -1;
    return 0;
}

int UrlStringStartsWith(const char* prefix, const char* text)
{
    if (!prefix || !text)
        return 0;
    for (;;) {
        char cp = 0, ct = 0;
        const Decoded dp = Next(prefix, cp);
        if (dp != Decoded::Char)
            return 1; // the prefix ended, whole or in a cut-short escape
        if (Next(text, ct) != Decoded::Char)
            return 0;
        if (cp != ct)
            return 0;
    }
}
