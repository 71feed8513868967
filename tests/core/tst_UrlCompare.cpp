// tests/core/tst_UrlCompare.cpp
// Address comparisons with escapes decoded: without case, and by prefix for cookie paths.
#include "core/text/UrlStrings.h"

#include <gtest/gtest.h>

namespace {

struct CompareCase {
    const char* a;
    const char* b;
    int expected;
};

TEST(UrlCompare, NoCase)
{
    constexpr CompareCase cases[] = {
        {"X://A%42C", "x://abc", 0},
        {"Host.Example", "host.example", 0},
        {"a%7E", "A~", 0},
        {"abc", "abd", -1},
        {"abd", "ABC", 1},
        {"ab", "abc", -1},
        {"abc", "ab", 1},
        {"", "", 0},
        {"", "a", -1},
        {"ab%", "ab%41", -1},  // '%' at the end
        {"ab%4", "abc", 1},    // '%' and one character at the end
        {"abc", "ab%4", 1},
        {"%zz", "%00", 0},  // non-hexadecimal digits count 0 and are left out
        {"\xE9", "a", -1},  // characters compare as signed bytes
        {nullptr, "", 0},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(CompareUrlStringsNoCase(c.a, c.b), c.expected) << (c.a ? c.a : "(null)") << " | " << c.b;
}

TEST(UrlCompare, StartsWith)
{
    constexpr CompareCase cases[] = {
        {"/a%2", "/abc", 1},  // a prefix ending in a cut-short escape matches up to there
        {"/a%", "/abc", 1},     {"/a%2F", "/a/b", 1}, {"/a/", "/a%2Fb", 1}, {"/docs", "/docs/index.html", 1},
        {"/docs", "/Docs", 0},                     // exact comparison
        {"/docs/", "/docs", 0},                    // the text ends first
        {"", "/x", 1},          {"/a", "/%4", 0},  // a cut-short escape in the text
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(UrlStringStartsWith(c.a, c.b), c.expected) << c.a << " | " << c.b;
    EXPECT_EQ(UrlStringStartsWith(nullptr, "/"), 0);
}

}  // namespace
