// doc/css/CssPropertyValue.h
// Turns the value tokens of one declaration into typed declarations, shorthands expanded.
#pragma once

#include <cstdint>
#include <string>

class LinkedList;
class Url;

// The token code of an identifier written directly after '-'.
constexpr uint32_t CSS_TOKEN_MINUS_IDENT = 2049;
// The keyword code of "pre-wrap", written after a '-'.
constexpr int CSS_VALUE_PRE_WRAP = 157;
// At most this many value tokens are kept for one declaration.
constexpr int kCssMaxValueTokens = 50;

// Appends the declarations of one property and its value. 1 when the value was accepted (or
// is one that is passed over), 0 when it was rejected; a shorthand may have appended some
// declarations before it was rejected.
int ParseCssPropertyValue(LinkedList* list, const Url* base, const char* name, int nameLength,
                          const char* const* starts, const int32_t* lengths, const uint32_t* codes, int count,
                          bool important, bool minus);
int ParseCssFontFamily(LinkedList* list, const char* const* starts, const int32_t* lengths, const uint32_t* codes,
                       int count, bool important);
int ParseCssBackgroundPosition(LinkedList* list, const char* const* starts, const int32_t* lengths,
                               const uint32_t* codes, int count, int& index, bool important);
// The full address of a url( ) argument resolved against the base (absolute without one);
// empty when no address results.
std::string ResolveCssUrl(const Url* base, int length, const char* text);
// Resolves backslash escapes in place; the text ends with NUL. Returns the new length.
int UnescapeCssString(char* text);
