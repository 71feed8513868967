// url/names/UrlEscape.cpp
// Escaping of the bytes that may not stand in an address, and hexadecimal digit helpers.
#include "url/names/UrlEscape.h"

#include <cstring>

namespace {
// Indexed by a nibble from 0 to 15. The digits are upper case, so the escapes written from them
// are too: byte 180 gives "%B4".
constexpr char kHexDigits[] = "0123456789ABCDEF";
}

char HexDigitHigh(unsigned char byte)
{
    return kHexDigits[byte >> 4];
}

char HexDigitLow(unsigned char byte)
{
    return kHexDigits[byte & 0x0F];
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool UrlCharNeedsEscape(unsigned char byte)
{
    // '%' is not in the list, so EscapeUrlText leaves a sequence such as "%20" alone instead of
    // escaping it twice.
    switch (byte) {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '"':
    case '<':
    case '>':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '`':
    case '{':
    case '}':
    case 180:
        return true;
    default:
        return false;
    }
}

int CountUrlEscapes(const char* text)
{
    // The "file:" test is case-sensitive. EscapeUrlText has no such exception, so a caller must
    // use this count to decide whether to escape at all.
    if (!text || !*text || std::strncmp(text, "file:", 5) == 0)
        return 0;
    int count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (UrlCharNeedsEscape(*p))
            ++count;
    return count;
}

void EscapeUrlText(char* destination, const char* text)
{
    if (!destination)
        return;
    char* out = destination;
    if (text) {
        // Output runs ahead of input as soon as a byte is escaped, so the two buffers must not
        // overlap. "a b" becomes "a%20b" and takes 3 + 2 * 1 + 1 = 6 bytes.
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
            if (UrlCharNeedsEscape(*p)) {
                *out++ = '%';
                *out++ = HexDigitHigh(*p);
                *out++ = HexDigitLow(*p);
            } else {
                *out++ = static_cast<char>(*p);
            }
        }
    }
    *out = '\0';
}

void DecodeUrlEscapes(char* text)
{
    if (!text)
        return;
    char* out = text;
    for (char* p = text; *p; ++p) {
        if (*p == '%') {
            const int high = HexDigitValue(p[1]);
            // p[2] is read only when p[1] is a digit and so not the terminator; a text ending in
            // "%" is never read past its end.
            const int low = high >= 0 ? HexDigitValue(p[2]) : -1;
            // %00 stays escaped: a decoded NUL would silently cut the text short.
            if (high >= 0 && low >= 0 && (high | low) != 0) {
                *out++ = static_cast<char>(high * 16 + low);
                // The loop's own step passes the last digit. Decoded output is not read again, so
                // "%2541" becomes "%41", not "A".
                p += 2;
                continue;
            }
        }
        *out++ = *p;
    }
    *out = '\0';
}

int HexPairValue(char high, char low)
{
    const int a = HexDigitValue(high);
    const int b = HexDigitValue(low);
    return (a < 0 ? 0 : a) * 16 + (b < 0 ? 0 : b);
}

void UnescapeInPlace(char* text, size_t* length)
{
    size_t out = 0;
    for (size_t in = 0; in < *length; ++in) {
        // Both characters must lie within the length, so a trailing "%4" is copied as it is. No
        // terminator is written, and "%00" yields a zero byte.
        if (text[in] == '%' && in + 2 < *length) {
            text[out++] = static_cast<char>(HexPairValue(text[in + 1], text[in + 2]));
            in += 2;
        } else {
            text[out++] = text[in];
        }
    }
    *length = out;
}

std::string EscapeUrlName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // A bare "#" would begin an anchor and a bare "%" would read as an escape: "50%#1" becomes
        // "50%25%231".
        if (UrlCharNeedsEscape(byte) || c == '#' || c == '%') {
            out += '%';
            out += HexDigitHigh(byte);
            out += HexDigitLow(byte);
        } else {
            out += c;
        }
    }
    return out;
}
