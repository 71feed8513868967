// core/UrlCompare.h
// Comparisons of address texts with their %XX escapes decoded: without case, and by prefix.
#pragma once

// Like CompareUrlStrings (-1, 0, 1), with every decoded character lower-cased first, so that
// "X://A%42C" equals "x://abc". A table of host names compares its keys with it.
int CompareUrlStringsNoCase(const char* a, const char* b);

// 1 when the text begins with the prefix, both decoded and compared exactly; 0 when the text
// ends first or a character differs. A prefix that ends in a cut-short escape counts as
// matched up to there; a cut-short escape in the text gives 0.
int UrlStringStartsWith(const char* prefix, const char* text);
