// doc/text/AsciiClasses.h
// Character classes of document text by ASCII alone, whatever the process locale says.
#pragma once

// Bytes above 127 belong to no class, so Latin-1 letters are neither letters nor blanks here.

inline bool IsAsciiSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool IsAsciiDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsAsciiAlpha(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool IsAsciiAlnum(unsigned char c)
{
    return IsAsciiAlpha(c) || IsAsciiDigit(c);
}

inline bool IsAsciiHexDigit(unsigned char c)
{
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline unsigned char AsciiUpper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

inline unsigned char AsciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Compares n bytes ignoring ASCII case; true when they match.
inline bool AsciiEqualNoCase(const char* a, const char* b, int n)
{
    for (int i = 0; i < n; ++i) {
        if (AsciiLower(static_cast<unsigned char>(a[i])) != AsciiLower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
