// core/text/UrlStrings.h
// Hashing and comparison of address texts with their %XX escapes decoded.
#pragma once

#include <cstdint>

// The bucket of a text among n buckets: groups of four decoded characters are
// packed into words and combined by XOR; the absolute value modulo n. An empty or
// null text, and n of 0, give 0.
uint32_t UrlHash(const char* text, uint32_t n);

// strcmp-like comparison (-1, 0, 1) with %XX escapes decoded on both sides, so that
// "a%41" equals "aA" and "%7e" equals "~". A truncated escape ("%" or "%4" at the
// end of either text) gives -1 and 1. A null text compares like an empty one.
int CompareUrlStrings(const char* a, const char* b);

// Like CompareUrlStrings, with every decoded character lower-cased first, so that
// "X://A%42C" equals "x://abc". Tables of host names compare their keys with it.
int CompareUrlStringsNoCase(const char* a, const char* b);

// 1 when the text begins with the prefix, both decoded and compared exactly; 0 when
// the text ends first or a character differs. A prefix that ends in a cut-short
// escape counts as matched up to there; a cut-short escape in the text gives 0.
int UrlStringStartsWith(const char* prefix, const char* text);
