// tests/core/tst_KeywordTable.cpp
// Keyword tables: binary search ignoring case, prefix search, and the default entry.
#include "core/text/KeywordTable.h"

#include <gtest/gtest.h>

namespace {

// Checks three lookups over small tables in which entry 0 has no name and holds the default value,
// returned when nothing matches. The exact lookups use binary search, so the named entries must be
// sorted by name. The prefix lookup takes the first entry that fits, so there the order of the
// table decides. The count passed in includes entry 0.
constexpr KeywordEntry kCodings[] = {
    {nullptr, 0}, {"chunked", 2}, {"deflate", 3}, {"gzip", 5}, {"identity", 1}, {"x-deflate", 3}, {"x-gzip", 5},
};
constexpr int kCodingCount = sizeof kCodings / sizeof kCodings[0];

struct LookupCase {
    const char* name;
    int32_t expected;
};

TEST(KeywordTable, LookupIgnoresCase)
{
    constexpr LookupCase cases[] = {
        {"gzip", 5},     {"GZIP", 5},    {"Chunked", 2},   {"x-gzip", 5},
        {"identity", 1}, {"deflate", 3}, {"X-Deflate", 3}, {"aaa", 0},  // before every entry
        {"zzz", 0},                                                     // after every entry
        {"gzi", 0},                                                     // a prefix is not a match
        {"gzipx", 0},    {"", 0},
    };
    for (const LookupCase& c : cases)
        EXPECT_EQ(KeywordLookup(c.name, kCodings, kCodingCount), c.expected) << c.name;
    EXPECT_EQ(KeywordLookup(nullptr, kCodings, kCodingCount), 0);
}

TEST(KeywordTable, SmallTablesAndTheDefault)
{
    constexpr KeywordEntry two[] = {{nullptr, 9}, {"only", 4}};
    EXPECT_EQ(KeywordLookup("ONLY", two, 2), 4);
    EXPECT_EQ(KeywordLookup("other", two, 2), 9);
    EXPECT_EQ(KeywordLookup("only", two, 1), 9);
    // With a count of 0 or no table there is no entry 0 to take a default from, so the result is
    // -1.
    EXPECT_EQ(KeywordLookup("only", two, 0), -1);
    EXPECT_EQ(KeywordLookup("only", nullptr, 2), -1);
}

TEST(KeywordTable, LookupNComparesOnlyThePrefix)
{
    EXPECT_EQ(KeywordLookupN("gzip;q=1", 4, kCodings, kCodingCount), 5);
    EXPECT_EQ(KeywordLookupN("chunkedXYZ", 7, kCodings, kCodingCount), 2);
    // With all 8 characters counted, ;q=1 is part of the name and nothing matches.
    EXPECT_EQ(KeywordLookupN("gzip;q=1", 8, kCodings, kCodingCount), 0);
}

TEST(KeywordTable, PrefixLookupTakesTheFirstEntryInTableOrder)
{
    // text/ stands before text/html, so text/html; charset=x gives 1 and never reaches 2.
    constexpr KeywordEntry table[] = {{nullptr, -5}, {"text/", 1}, {"text/html", 2}, {"image/", 3}};
    EXPECT_EQ(KeywordLookupPrefix("text/html; charset=x", table, 4), 1);
    EXPECT_EQ(KeywordLookupPrefix("IMAGE/png", table, 4), 3);
    EXPECT_EQ(KeywordLookupPrefix("audio/x", table, 4), -5);
    // The text must hold the whole entry name; tex is too short for text/.
    EXPECT_EQ(KeywordLookupPrefix("tex", table, 4), -5);
    EXPECT_EQ(KeywordLookupPrefix("text/", table, 1), -5);
    EXPECT_EQ(KeywordLookupPrefix(nullptr, table, 4), -5);
}

}  // namespace
