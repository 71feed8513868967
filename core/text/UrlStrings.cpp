// core/text/UrlStrings.cpp
// Hashing and comparison of address texts with their %XX escapes decoded.
#include "core/text/UrlStrings.h"

#include <cctype>
#include <initializer_list>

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

// Decodes the character at *p and advances past it. An escape needs two
// characters after the '%'; a shorter one is a plain '%'.
char DecodeNext(const char*& p)
{
    if (p[0] == '%' && p[1] != '\0' && p[2] != '\0') {
        int high = HexValue(p[1]);
        int low = HexValue(p[2]);
        int value = (high < 0 ? 0 : high) * 16;
        if (low >= 0)
            value |= low;
        p += 3;
        return static_cast<char>(value);
    }
    return *p++;
}

}  // namespace

uint32_t UrlHash(const char* text, uint32_t n)
{
    if (!text || !*text || n == 0)
        return 0;
    uint32_t h = 0;
    const char* p = text;
    while (*p) {
        uint32_t word = 0;
        for (int i = 0; i < 4 && *p; ++i) {
            char c = DecodeNext(p);
            int32_t extended = static_cast<int8_t>(c);
            word = (word << 8) | static_cast<uint32_t>(extended);
        }
        h ^= word;
    }
    int32_t signedHash = static_cast<int32_t>(h);
    uint32_t magnitude = signedHash < 0 ? 0u - static_cast<uint32_t>(signedHash) : static_cast<uint32_t>(signedHash);
    return magnitude % n;
}

namespace {

// strcmp-like walk over both texts, decoded; with foldCase each decoded character
// goes through the C library's lower-case table first.
int CompareDecoded(const char* a, const char* b, bool foldCase)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    while (*a && *b) {
        for (const char* side : {a, b}) {
            if (side[0] == '%' && side[1] == '\0')
                return -1;
            if (side[0] == '%' && side[2] == '\0')
                return 1;
        }
        char da = DecodeNext(a);
        char db = DecodeNext(b);
        if (foldCase) {
            da = static_cast<char>(std::tolower(static_cast<unsigned char>(da)));
            db = static_cast<char>(std::tolower(static_cast<unsigned char>(db)));
        }
        int8_t ca = static_cast<int8_t>(da);
        int8_t cb = static_cast<int8_t>(db);
        if (ca != cb)
            return ca > cb ? 1 : -1;
    }
    if (*a)
        return 1;
    if (*b)
        return -1;
    return 0;
}

}  // namespace

int CompareUrlStrings(const char* a, const char* b)
{
    return CompareDecoded(a, b, false);
}

int CompareUrlStringsNoCase(const char* a, const char* b)
{
    return CompareDecoded(a, b, true);
}

int UrlStringStartsWith(const char* prefix, const char* text)
{
    if (!prefix || !text)
        return 0;
    while (*prefix) {
        // A prefix that ends in a cut-short escape counts as matched up to there.
        if (prefix[0] == '%' && (prefix[1] == '\0' || prefix[2] == '\0'))
            return 1;
        // The text ending, or ending in a cut-short escape, does not match.
        if (!*text || (text[0] == '%' && (text[1] == '\0' || text[2] == '\0')))
            return 0;
        if (DecodeNext(prefix) != DecodeNext(text))
            return 0;
    }
    return 1;
}
