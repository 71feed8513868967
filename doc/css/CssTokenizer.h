// doc/css/CssTokenizer.h
// Cuts a span of CSS text into tokens, numbers with units and names, resumable at any byte.
#pragma once

#include <cstdint>

// Token codes of GetCssToken. Tokens that stand for one byte return the byte itself.
enum CssToken : uint32_t {
    CSS_TOKEN_AT_NUMBER = 64,  // '@' followed by a digit or '-'
    CSS_TOKEN_IDENT = 2048,
    CSS_TOKEN_STRING = 2050,
    CSS_TOKEN_ESCAPED_STRING = 2051,  // escapes not yet resolved
    CSS_TOKEN_AT_KEYWORD = 2052,
    CSS_TOKEN_IMPORTANT = 2053,
    CSS_TOKEN_HASH = 2054,
    CSS_TOKEN_COMMENT = 2055,
    CSS_TOKEN_FUNCTION = 2057,
    CSS_TOKEN_URL = 2058,
    CSS_TOKEN_RGB = 2059,
    CSS_TOKEN_ATTR = 2060,
    CSS_TOKEN_COUNTER = 2061,
    CSS_TOKEN_COUNTERS = 2062,
    CSS_TOKEN_INCLUDES = 2063,  // "~="
    CSS_TOKEN_CLASS = 2064,
    CSS_TOKEN_NAMESPACE = 2065,  // a name followed by '|'
    CSS_TOKEN_ATTRIBUTE_SELECTOR = 2066,
    CSS_TOKEN_ERROR = 61440,
    CSS_TOKEN_MORE = 61441,  // the end of the span, or a construct cut while more data may come
};

// Number kinds, ORed with a unit code in number tokens.
enum CssNumberKind : uint32_t {
    CSS_NUMBER_INTEGER = 288,
    CSS_NUMBER_OCTAL = 320,  // a leading 0 and digits 0-7 only
    CSS_NUMBER_HEX = 352,    // "0x" and hexadecimal digits
    CSS_NUMBER_REAL = 384,   // with a decimal point or an exponent
};

enum CssUnit : uint32_t {
    CSS_UNIT_NONE = 256,
    CSS_UNIT_PERCENT = 257,
    CSS_UNIT_S = 258,
    CSS_UNIT_EM = 259,
    CSS_UNIT_EX = 260,
    CSS_UNIT_PX = 261,
    CSS_UNIT_CM = 262,
    CSS_UNIT_MM = 263,
    CSS_UNIT_IN = 264,
    CSS_UNIT_PT = 265,
    CSS_UNIT_PC = 266,
    CSS_UNIT_MS = 267,
    CSS_UNIT_HZ = 268,
    CSS_UNIT_DEG = 269,
    CSS_UNIT_RAD = 270,
    CSS_UNIT_KHZ = 271,
    CSS_UNIT_GRAD = 272,
    CSS_UNIT_OTHER = 273,
};

// A number token is a number kind ORed with a unit code: kind bits 0x1E0, unit bits 0x1F.
inline bool IsCssNumberToken(uint32_t token)
{
    return (token & ~0x1FFu) == 0 && (token & 0x100) && (token & 0xE0);
}

inline uint32_t CssNumberKindOf(uint32_t token)
{
    return token & 0x1E0;
}

inline uint32_t CssUnitOf(uint32_t token)
{
    return 0x100 | (token & 0x1F);
}

// Value mode: a '.' starts a number rather than a class. One flag for the program: the
// style-sheet parser sets it before each token, the STYLE-attribute parser keeps it on.
void SetCssValueMode(bool on);
bool CssValueMode();

// The next token of position..end; start and length give its text where it has one.
uint32_t GetCssToken(const char*& position, const char*& start, int32_t& length, const char* end, bool moreData);
// A run of letters, digits and '-': 1 with its span, or 0 when it reaches the end of the span
// while more data may come (position unchanged).
int ScanCssName(const char*& position, const char*& start, int32_t& length, const char* end, bool moreData);
// Skips the comment that starts at the '/' of "/*": CSS_TOKEN_COMMENT, or CSS_TOKEN_MORE
// when it is cut while more data may come.
uint32_t SkipCssComment(const char*& position, const char* end, bool moreData);
// The number at a digit or '.': its kind, CSS_TOKEN_ERROR or CSS_TOKEN_MORE.
uint32_t ScanCssNumber(const char*& position, const char*& start, int32_t& length, const char* end, bool moreData);

// The unit code of a unit text (compared without case); CSS_UNIT_NONE for an empty one.
uint32_t GetCssUnit(const char* text, int length);
// Standard decimal conversion of at most 63 bytes; 0 for a longer text.
float ParseCssNumber(const char* text, int length);
// The argument text of rgb( ) as red | green << 8 | blue << 16, or -1 when malformed.
int32_t ParseCssRgb(const char* text, int length);
