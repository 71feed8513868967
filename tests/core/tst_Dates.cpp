// tests/core/tst_Dates.cpp
// Date patterns, the three HTTP date forms and their time values under several time zones.
#include "core/text/Dates.h"
#include "tests/support/TestNames.h"
#include "tests/support/TimeZoneGuard.h"

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

using tirel::test::JoinName;
using tirel::test::NameFromText;

using ZoneGuard = tirel::test::TimeZoneGuard;

// Takes the calendar year and a month from 1 and stores them as struct tm counts them: 1994 and 11
// become 94 and 10. Nothing is checked or normalised, so the format table can build invalid
// fields, such as month 13, which is stored as 12.
struct tm Fields(int year, int mon, int mday, int hour, int min, int sec, int wday)
{
    struct tm t;
    // Clears the members not set below, such as the day of the year and the daylight-saving flag,
    // which would otherwise hold indeterminate values.
    std::memset(&t, 0, sizeof t);
    t.tm_year = year - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = mday;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_wday = wday;
    return t;
}

constexpr time_t k19941106 = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT

struct HttpDateCase {
    const char* zone;
    const char* text;
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter, so it
// has to stay in the same namespace as the type.
void PrintTo(const HttpDateCase& c, std::ostream* os)
{
    *os << c.zone << " | " << c.text;
}

class HttpDateInZone : public ::testing::TestWithParam<HttpDateCase> {};

// Every form must give the same fields and the same time value in every zone. A conversion that
// went through local time would show up as a shift, for example 3600 seconds in Berlin in
// November.
TEST_P(HttpDateInZone, ParsesAndFormatsAsGmt)
{
    ZoneGuard zone(GetParam().zone);
    struct tm t;
    ASSERT_EQ(ParseDate(GetParam().text, &t), 1);
    EXPECT_EQ(t.tm_year, 94);
    EXPECT_EQ(t.tm_mon, 10);
    EXPECT_EQ(t.tm_mday, 6);
    EXPECT_EQ(t.tm_hour, 8);
    EXPECT_EQ(t.tm_min, 49);
    EXPECT_EQ(t.tm_sec, 37);
    // Sunday is 0. The last form has no weekday in its text, so there the parser has to work it
    // out from the date.
    EXPECT_EQ(t.tm_wday, 0);

    const time_t value = ParseDateToTime(GetParam().text);
    EXPECT_EQ(value, k19941106);
    char buffer[64];
    ASSERT_EQ(FormatHttpDate(&value, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "Sun, 06 Nov 1994 08:49:37 GMT");
    // The last argument chooses between a four-digit and a two-digit year.
    ASSERT_EQ(FormatCompactDate(value, buffer, sizeof buffer, true), 1);
    EXPECT_STREQ(buffer, "19941106 084937");
    ASSERT_EQ(FormatCompactDate(value, buffer, sizeof buffer, false), 1);
    EXPECT_STREQ(buffer, "941106 084937");
}

constexpr const char* kZones[] = {"UTC", "Europe/Berlin", "America/New_York"};
constexpr const char* kForms[] = {
    "Sun, 06 Nov 1994 08:49:37 GMT",   // RFC 1123
    "Sunday, 06-Nov-94 08:49:37 GMT",  // RFC 850
    "Sun Nov  6 08:49:37 1994",        // asctime
    "Sunday, 06-11-94 08:49:37 GMT",   // RFC 850 with a month number
    "Sunday, 06 November 1994 08:49:37 GMT",
    "Sun Nov 6, 1994, 08:49:37",
    "06-Nov-1994 08:49:37",  // no weekday
};

// Pairs each zone with each form, giving 3 x 7 = 21 cases, so a new zone or form is covered by
// adding one entry to its array.
std::vector<HttpDateCase> AllZonesAndForms()
{
    std::vector<HttpDateCase> cases;
    for (const char* zone : kZones)
        for (const char* form : kForms)
            cases.push_back({zone, form});
    return cases;
}

// The test name is made of both zone and form, because GoogleTest requires names to be unique
// within a suite, and either part alone repeats.
INSTANTIATE_TEST_SUITE_P(Dates, HttpDateInZone, ::testing::ValuesIn(AllZonesAndForms()), [](const auto& info) {
    return JoinName({NameFromText(info.param.zone), NameFromText(info.param.text)});
});

TEST(Dates, SummerDateRoundTripsInEveryZone)
{
    // A date inside daylight-saving time in both non-UTC zones.
    for (const char* zone : kZones) {
        ZoneGuard guard(zone);
        // At this moment Berlin is two hours ahead of GMT and already on 16 July, while New York
        // is four hours behind, so a mix-up with local time would change the day or the hour.
        const time_t value = ParseDateToTime("Wed, 15 Jul 2026 23:30:00 GMT");
        EXPECT_EQ(value, 1784158200) << zone;
        char buffer[30];
        ASSERT_EQ(FormatHttpDate(&value, buffer, sizeof buffer), 1);
        EXPECT_STREQ(buffer, "Wed, 15 Jul 2026 23:30:00 GMT") << zone;
    }
}

struct ParseCase {
    const char* text;
    int ok;
    int year;  // tm_year
};

// The year column counts from 1900, so "05" read as 2005 gives 105. For rejected texts it is only
// a filler, as the test compares the year after a successful parse alone.
constexpr ParseCase kParseCases[] = {
    {"Sat, 01 Jan 05 00:00:00 GMT", 1, 105},  // two-digit years below 70 are 2000-2069
    {"Fri, 01 Jan 99 00:00:00 GMT", 1, 99},
    {"Thu, 01 Jan 1970 00:00:01 GMT", 1, 70},
    {"sun, 06 Nov 1994 08:49:37 GMT", 0, 0},  // weekday names are case-sensitive
    {"Sun, 06 nov 1994 08:49:37 GMT", 0, 0},  // so are months
    {"Sunny, 06 Nov 1994 08:49:37 GMT", 0, 0},
    {"Sun, 06 Nox 1994 08:49:37 GMT", 0, 0},
    {"Sunday, 06-13-94 08:49:37 GMT", 0, 0},  // month number out of range
    {"Sun, 06 Nov 1994", 0, 0},               // no time
    {"Sun, 06 Nov 1994 08:49", 0, 0},
    {"", 0, 0},
    {"  ,, ", 0, 0},
    {"Sun, 99999999999 Nov 1994 08:49:37 GMT", 0, 0},
};

TEST(Dates, ParseTable)
{
    for (const ParseCase& c : kParseCases) {
        struct tm t;
        EXPECT_EQ(ParseDate(c.text, &t), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(t.tm_year, c.year) << c.text;
        }
    }
    struct tm t;
    // A null text is rejected like an unreadable one.
    EXPECT_EQ(ParseDate(nullptr, &t), 0);
}

// The value 0 is kept for texts that do not parse. Early dates, including those before 1970, give
// 1 instead, so a caller can tell a very old date from a bad one.
TEST(Dates, TimeValueLimits)
{
    EXPECT_EQ(ParseDateToTime("Tue, 31 Dec 1969 23:59:59 GMT"), 1);
    EXPECT_EQ(ParseDateToTime("Thu, 01 Jan 1970 12:00:00 GMT"), 1);
    EXPECT_EQ(ParseDateToTime("Sat, 07 Feb 1970 00:00:00 GMT"), 1);
    // The limit is 37 days after the start of 1970, 37 x 86400 = 3196800. That second still gives
    // 1, and the next one is the first to give its real value.
    EXPECT_EQ(ParseDateToTime("Sat, 07 Feb 1970 00:00:01 GMT"), 3196801);
    // A year as late as 2040 is treated as 2036, with the month, day and time kept.
    EXPECT_EQ(ParseDateToTime("Sun, 06 Nov 2040 08:49:37 GMT"), ParseDateToTime("Thu, 06 Nov 2036 08:49:37 GMT"));
    EXPECT_EQ(ParseDateToTime("not a date"), 0);
}

TEST(Dates, FormatNeedsRoomForTheTerminator)
{
    const struct tm t = Fields(1994, 11, 6, 8, 49, 37, 0);
    char buffer[40];
    // The date has 29 characters, so 29 bytes leave no room for the NUL and the call fails; 30 is
    // the smallest size that works.
    EXPECT_EQ(FormatDate(t, kHttpDatePattern, buffer, 29), 0);
    EXPECT_EQ(FormatDate(t, kHttpDatePattern, buffer, 30), 1);
    EXPECT_STREQ(buffer, "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(FormatDate(t, kHttpDatePattern, buffer, 0), 0);
    EXPECT_EQ(FormatDate(t, nullptr, buffer, 40), 0);
}

struct FormatCase {
    struct tm fields;
    const char* pattern;
    int ok;
    const char* expected;
};

// A pattern code is the byte 0xA7 followed by a letter, and other characters are copied. A field
// out of range makes the call fail, while an unknown or cut-short code prints nothing and the call
// still succeeds.
TEST(Dates, FormatTable)
{
    // The literals are split before D because it is a hex digit and would be taken into the \xA7
    // escape.
    const FormatCase cases[] = {
        {Fields(1899, 12, 31, 0, 0, 0, 0), "\xA7Y", 0, nullptr},  // year before 1900
        {Fields(2026, 13, 1, 0, 0, 0, 0), "\xA7M", 0, nullptr},   // month out of range
        {Fields(2026, 1, 32, 0, 0, 0, 0),
         "\xA7"
         "D",
         0, nullptr},  // day out of range
        {Fields(2026, 1, 1, 24, 0, 0, 0), "\xA7h", 0, nullptr},
        {Fields(2026, 1, 1, 0, 0, 0, 7), "\xA7w", 0, nullptr},           // weekday out of range
        {Fields(2026, 1, 1, 0, 0, 0, 4), "<\xA7W\xA7N\xA7q>", 1, "<>"},  // codes that print nothing
        {Fields(2026, 1, 1, 0, 0, 0, 4), "x\xA7", 1, "x"},               // a cut-short code
        {Fields(2026, 3, 9, 7, 5, 3, 1),
         "\xA7y/\xA7M/\xA7"
         "D \xA7n \xA7w",
         1, "26/03/09 Mar Mon"},
    };
    for (const FormatCase& c : cases) {
        char buffer[40] = "unchanged";
        EXPECT_EQ(FormatDate(c.fields, c.pattern, buffer, sizeof buffer), c.ok) << c.pattern;
        // Failing cases have a null expected text, so the buffer is compared only after success.
        if (c.ok) {
            EXPECT_STREQ(buffer, c.expected);
        }
    }
}

TEST(Dates, CurrentYearMatchesTheClock)
{
    // The clock is read before the call under test, so the year from the call can be equal or
    // later, but not earlier.
    const time_t now = std::time(nullptr);
    struct tm t;
    gmtime_r(&now, &t);
    int month = 0;
    const int year = CurrentYear(&month);
    // The clock may tick into a new year between the two reads; both answers are fine then.
    EXPECT_GE(year, t.tm_year + 1900);
    // The month is reported from 1 to 12, unlike tm_mon, which starts at 0.
    EXPECT_GE(month, 1);
    EXPECT_LE(month, 12);
    EXPECT_EQ(CurrentYear(nullptr), year);
    char buffer[30];
    EXPECT_EQ(FormatHttpDateNow(buffer, sizeof buffer), 1);
    EXPECT_EQ(std::strlen(buffer), 29u);
}

}  // namespace
