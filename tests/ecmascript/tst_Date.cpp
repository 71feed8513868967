// tests/ecmascript/tst_Date.cpp
// Date arithmetic, local time in three zones across their daylight-saving changes, date text read and written, and bad date text.
#include "BuiltinFixture.h"

#include "lang/ecmascript/builtins/ES_DateTime.h"
#include "tests/support/TestNames.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

using namespace ES_DateTime;

// Compares as the date tests need: two NaNs count as equal, which == denies, and 0 differs from
// -0, which == does not notice.
bool SameNumber(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

TEST(DateArithmetic, CalendarOperations)
{
    // The limit is 100 million days of 86400000 ms on either side of 1970. One millisecond more is
    // still exact in a double, so the edge can be tested precisely.
    EXPECT_EQ(TimeClip(8.64e15), 8.64e15);
    EXPECT_TRUE(std::isnan(TimeClip(8.64e15 + 1)));
    EXPECT_TRUE(std::isnan(TimeClip(-8.64e15 - 1)));
    // Fractions are cut towards zero, and a result of zero must be positive: -0.5 gives 0, not -0.
    EXPECT_TRUE(SameNumber(TimeClip(-1.5), -1));
    EXPECT_TRUE(SameNumber(TimeClip(-0.5), 0));
    EXPECT_TRUE(std::isnan(TimeClip(ES_Infinity)));
    // A century year is a leap year when it divides by 400, so 1900 has 365 days and 2000 has 366.
    // The rule also holds for negative years.
    EXPECT_EQ(DaysInYear(1900), 365);
    EXPECT_EQ(DaysInYear(2000), 366);
    EXPECT_EQ(DaysInYear(2004), 366);
    EXPECT_EQ(DaysInYear(-4), 366);
    // Moments before 1970 round down, not towards zero: -1 is the last millisecond of 1969.
    EXPECT_EQ(YearFromTime(-1), 1969);
    EXPECT_EQ(YearFromTime(0), 1970);
    EXPECT_EQ(YearFromTime(946684800000.0 - 1), 1999);
    EXPECT_EQ(YearFromTime(946684800000.0), 2000);
    EXPECT_EQ(YearFromTime(-8.64e15), -271821);
    EXPECT_EQ(YearFromTime(8.64e15), 275760);
    // Months count from 0 and carry into the year: month 13 of 2000 is February 2001, and month -1
    // is December 1999. Day 0 is the last day of the month before.
    EXPECT_EQ(MakeDay(2000, 13, 1), MakeDay(2001, 1, 1));
    EXPECT_EQ(MakeDay(2000, -1, 1), MakeDay(1999, 11, 1));
    EXPECT_EQ(MakeDay(2000, 0, 0), MakeDay(1999, 11, 31));
    EXPECT_EQ(MakeDay(1970, 0, 1), 0);
    EXPECT_TRUE(std::isnan(MakeDay(ES_NaN, 0, 1)));
    EXPECT_TRUE(std::isnan(MakeDay(2000, ES_Infinity, 1)));
    // Days of the week count from Sunday as 0. Day one of 1970 was a Thursday, 4, and the
    // millisecond before it falls on Wednesday, 3.
    EXPECT_EQ(WeekDay(0), 4);
    EXPECT_EQ(WeekDay(-1), 3);
    EXPECT_EQ(WeekDay(-8.64e15), 2);
    EXPECT_EQ(MonthFromTime(951782400000.0), 1);  // 29 February 2000
    EXPECT_EQ(DateFromTime(951782400000.0), 29);
    // The time of day must not turn negative before 1970: -1 reads as 23:59:59.999.
    EXPECT_EQ(HourFromTime(-1), 23);
    EXPECT_EQ(MsFromTime(-1), 999);
}

// Runs with TZ set to a zone, and back to UTC afterwards.
class ZoneTest : public BuiltinTest {
protected:
    void UseZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        // Changing the variable alone is not enough; tzset makes the C library read it again.
        tzset();
    }
    void TearDown() override
    {
        // TZ belongs to the whole process, so tests that run later would otherwise inherit the
        // last zone used here.
        UseZone("UTC");
        BuiltinTest::TearDown();
    }
};

struct ZoneCase {
    const char* zone;
    double time;  // UTC
    const char* text;
    // Given in minutes from local time to UTC, so the sign is opposite to that in the text:
    // GMT+0100 gives -60 and GMT-0500 gives 300.
    double offset;  // getTimezoneOffset
    // The local fields lead back to the same moment, except in the hour
    // repeated when clocks go back, which names the earlier moment.
    int back = 0;
};

// Lets a failing case be reported by its zone and text instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ZoneCase& c)
{
    return out << c.zone << " at " << c.text;
}

class LocalTimeTest : public ZoneTest, public ::testing::WithParamInterface<ZoneCase> {};

// Time values of 2000: 15 January and 15 July 12:00 UTC, and the moments the
// clocks change (Berlin 26 March 01:00 and 29 October 01:00 UTC, New York
// 2 April 07:00 and 29 October 06:00 UTC), each with the millisecond before.
const ZoneCase kZoneCases[] = {
    {"UTC", 947937600000, "Saturday, 15 January 2000 12:00:00 GMT+0000 (UTC)", 0},
    {"UTC", 963662400000, "Saturday, 15 July 2000 12:00:00 GMT+0000 (UTC)", 0},
    {"UTC", 0, "Thursday, 01 January 1970 00:00:00 GMT+0000 (UTC)", 0},
    {"Europe/Berlin", 947937600000, "Saturday, 15 January 2000 13:00:00 GMT+0100 (CET)", -60},
    {"Europe/Berlin", 963662400000, "Saturday, 15 July 2000 14:00:00 GMT+0200 (CET)", -120},
    {"Europe/Berlin", 954032400000 - 1, "Sunday, 26 March 2000 01:59:59 GMT+0100 (CET)", -60},
    {"Europe/Berlin", 954032400000, "Sunday, 26 March 2000 03:00:00 GMT+0200 (CET)", -120},
    {"Europe/Berlin", 972781200000 - 1, "Sunday, 29 October 2000 02:59:59 GMT+0200 (CET)", -120},
    {"Europe/Berlin", 972781200000, "Sunday, 29 October 2000 02:00:00 GMT+0100 (CET)", -60, -3600000},
    {"Europe/Berlin", 0, "Thursday, 01 January 1970 01:00:00 GMT+0100 (CET)", -60},
    {"America/New_York", 947937600000, "Saturday, 15 January 2000 07:00:00 GMT-0500 (EST)", 300},
    {"America/New_York", 963662400000, "Saturday, 15 July 2000 08:00:00 GMT-0400 (EST)", 240},
    {"America/New_York", 954658800000 - 1, "Sunday, 02 April 2000 01:59:59 GMT-0500 (EST)", 300},
    {"America/New_York", 954658800000, "Sunday, 02 April 2000 03:00:00 GMT-0400 (EST)", 240},
    {"America/New_York", 972799200000 - 1, "Sunday, 29 October 2000 01:59:59 GMT-0400 (EST)", 240},
    {"America/New_York", 972799200000, "Sunday, 29 October 2000 01:00:00 GMT-0500 (EST)", 300, -3600000},
    {"America/New_York", -1, "Wednesday, 31 December 1969 18:59:59 GMT-0500 (EST)", 300},
};

// GoogleTest wants distinct parameter names made of letters, digits and underscores. Zone and text
// together tell the rows apart.
std::string ZoneCaseName(const ::testing::TestParamInfo<ZoneCase>& info)
{
    return tirel::test::NameFromText(std::string(info.param.zone) + " " + info.param.text);
}

TEST_P(LocalTimeTest, FieldsAndOffset)
{
    const ZoneCase& c = GetParam();
    UseZone(c.zone);
    char text[kDateTextSize];
    FormatDateLocal(text, c.time);
    EXPECT_STREQ(text, c.text);
    // The time goes into the script as a whole number, since std::to_string of a double would add
    // decimals. The script leaves three results: r with the offset first, back with the drift
    // after rebuilding from local fields, and round with the drift after parsing both text forms.
    std::string script = "var d = new Date(" + std::to_string((long long)c.time) +
        "); var r = d.getTimezoneOffset() + ' ' + d.getFullYear() + '-' + d.getMonth() + '-' + d.getDate() + ' ' +"
        " d.getHours() + ':' + d.getMinutes() + ':' + d.getSeconds() + ' ' + d.getDay();"
        " var back = new Date(d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes(),"
        " d.getSeconds(), d.getMilliseconds()).getTime() - d.getTime();"
        " var round = (Date.parse(d.toString()) - d.getTime()) + ',' + (Date.parse(d.toUTCString()) - d.getTime());";
    std::string fields = RunText(script, "r");
    // RunText shows a string in quotes, so the offset lies between the opening quote and the first
    // space: '-60 2000-0-15 ... yields -60.
    EXPECT_EQ(fields.substr(1, fields.find(' ') - 1), std::to_string(int(c.offset))) << fields;
    // Both text forms parse back to the moment (the milliseconds are not
    // written).
    double ms = std::fmod(c.time, 1000);
    // fmod keeps the sign of its first argument, so -1 gives -1 and becomes 999, the millisecond
    // within its second.
    if (ms < 0)
        ms += 1000;
    // In Berlin, 972781200000 shows as 02:00 for the second time that night. Its fields name the
    // first 02:00, one hour earlier, hence -3600000.
    EXPECT_EQ(RunText(script, "back"), std::to_string(c.back));
    // Parsing lands on the start of the second, so a moment ending in 999 ms comes back 999 too
    // early in both forms.
    EXPECT_EQ(RunText(script, "round"), "'" + std::to_string(-int(ms)) + "," + std::to_string(-int(ms)) + "'");
}
INSTANTIATE_TEST_SUITE_P(Zones, LocalTimeTest, ::testing::ValuesIn(kZoneCases), ZoneCaseName);

struct ParseCase {
    const char* text;
    // Expected in UTC, Berlin and New York (local text differs by zone).
    double utc, berlin, new_york;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c)
{
    // The quotes make the empty text and leading spaces visible in a report.
    return out << "'" << c.text << "'";
}

class ParseDateTest : public ZoneTest, public ::testing::WithParamInterface<ParseCase> {};

const double kNaN = std::nan("");
constexpr double kMay17 = 958566896000;  // 17 May 2000 12:34:56 UTC
constexpr double kHour = 3600000;

// A text with its own zone gives one result everywhere: +0200 takes two hours off, and the name in
// brackets does not alter that. Without a zone it is local time, so in May Berlin subtracts two
// hours and New York adds four. Letter case does not matter and "janu" passes for January. A
// missing time means midnight, but a partial one such as 10:20 is refused. The year 300000 is well
// formed but beyond the largest time value.
const ParseCase kParseCases[] = {
    {"Wednesday, 17 May 2000 12:34:56 GMT", kMay17, kMay17, kMay17},
    {"17 May 2000 12:34:56 GMT", kMay17, kMay17, kMay17},
    {"Wed, 17 May 2000 12:34:56 UTC", kMay17, kMay17, kMay17},
    {"17 may 2000 12:34:56 Z", kMay17, kMay17, kMay17},
    {"Wednesday, 17 May 2000 12:34:56 GMT+0200 (CET)", kMay17 - 2 * kHour, kMay17 - 2 * kHour, kMay17 - 2 * kHour},
    {"17 May 2000 12:34:56 -0500", kMay17 + 5 * kHour, kMay17 + 5 * kHour, kMay17 + 5 * kHour},
    {"17 May 2000 12:34:56 +0530", kMay17 - 5.5 * kHour, kMay17 - 5.5 * kHour, kMay17 - 5.5 * kHour},
    {"May 17, 2000 12:34:56", kMay17, kMay17 - 2 * kHour, kMay17 + 4 * kHour},
    {"Wednesday, May 17, 2000 12:34:56", kMay17, kMay17 - 2 * kHour, kMay17 + 4 * kHour},
    {"May 17, 2000 12:34:56 GMT", kMay17, kMay17, kMay17},
    {"Wednesday, 17 May 2000 12:34:56", kMay17, kMay17 - 2 * kHour, kMay17 + 4 * kHour},
    {"  17 MAY 2000", 958521600000, 958521600000 - 2 * kHour, 958521600000 + 4 * kHour},
    {"January 2, 1970 GMT", 86400000, 86400000, 86400000},
    {"2 jan 1970 00:00:00 GMT", 86400000, 86400000, 86400000},
    {"2 janu 1970 GMT", 86400000, 86400000, 86400000},
    {"Thu, 01 Jan 1970 00:00:10 GMT", 10000, 10000, 10000},
    {"Ja 2 1970", kNaN, kNaN, kNaN},
    {"32 Jan 1970", kNaN, kNaN, kNaN},
    {"0 Jan 1970", kNaN, kNaN, kNaN},
    {"1 Jan 1970 10", kNaN, kNaN, kNaN},
    {"1 Jan 1970 10:20", kNaN, kNaN, kNaN},
    {"1 Foo 1970", kNaN, kNaN, kNaN},
    {"garbage", kNaN, kNaN, kNaN},
    {"", kNaN, kNaN, kNaN},
    {"17 May", kNaN, kNaN, kNaN},
    {"1 Jan 300000 GMT", kNaN, kNaN, kNaN},
    {"1 Jan -1 00:00:00 GMT", -62198755200000, -62198755200000, -62198755200000},
};

std::string ParseCaseName(const ::testing::TestParamInfo<ParseCase>& info)
{
    // A parameter name may not be empty, so the row without text gets a word of its own.
    return info.param.text[0] ? tirel::test::NameFromText(info.param.text) : std::string("empty");
}

TEST_P(ParseDateTest, GivesTheTimeValueInEachZone)
{
    const ParseCase& c = GetParam();
    const struct {
        const char* zone;
        double expected;
    } kZones[] = {{"UTC", c.utc}, {"Europe/Berlin", c.berlin}, {"America/New_York", c.new_york}};
    // The zone changes between calls within one process, so an offset remembered from the previous
    // zone would give a wrong result here.
    for (const auto& zone : kZones) {
        UseZone(zone.zone);
        double t = ParseDateText(c.text, std::strlen(c.text));
        EXPECT_TRUE(SameNumber(t, zone.expected)) << zone.zone << ": " << t;
    }
}
INSTANTIATE_TEST_SUITE_P(Forms, ParseDateTest, ::testing::ValuesIn(kParseCases), ParseCaseName);

// Every prefix of a long date text, and the text with bytes replaced, each
// in a buffer of exactly its length: a time value or NaN, and no read past
// the end (the sanitizers watch the buffer's edge).
TEST(DateText, EveryPrefixAndDamagedTextIsReadWithinItsLength)
{
    const std::string text = "Wednesday, 17 May 2000 12:34:56 GMT+0200 (CET)";
    for (size_t length = 0; length <= text.size(); ++length) {
        // The buffer has no terminating null, so the parser has to stop by the length alone. An
        // empty prefix still gets one byte, with 0 passed as its length.
        std::unique_ptr<char[]> buffer(new char[length ? length : 1]);
        std::memcpy(buffer.get(), text.data(), length);
        double t = ParseDateText(buffer.get(), length);
        EXPECT_TRUE(std::isnan(t) || std::fabs(t) <= kMaxTime) << length;
    }
    for (size_t at = 0; at < text.size(); ++at) {
        // The replacements stand for a null in the middle, both signs, a misplaced separator, an
        // extra digit and a stray letter, each tried at every position.
        for (char replacement : {'\0', '-', '+', ':', '9', 'x'}) {
            std::string damaged = text;
            damaged[at] = replacement;
            std::unique_ptr<char[]> buffer(new char[damaged.size()]);
            std::memcpy(buffer.get(), damaged.data(), damaged.size());
            double t = ParseDateText(buffer.get(), damaged.size());
            EXPECT_TRUE(std::isnan(t) || std::fabs(t) <= kMaxTime) << damaged;
        }
    }
    // Such a run of digits is far beyond what an integer can hold. It must end as NaN, both alone
    // and as a year, and not wrap round to a plausible date.
    std::string long_text(100000, '9');
    EXPECT_TRUE(std::isnan(ParseDateText(long_text.data(), long_text.size())));
    long_text = "1 Jan " + std::string(100000, '9');
    EXPECT_TRUE(std::isnan(ParseDateText(long_text.data(), long_text.size())));
    // A null pointer gives NaN even when the length claims there is text.
    EXPECT_TRUE(std::isnan(ParseDateText(nullptr, 5)));
}

TEST(DateText, FormsOfInvalidAndFarDates)
{
    char text[kDateTextSize];
    FormatDateLocal(text, kNaN);
    EXPECT_STREQ(text, "Invalid Date");
    FormatDateLocale(text, kNaN);
    EXPECT_STREQ(text, "Invalid Date");
    FormatDateUTC(text, kNaN);
    EXPECT_STREQ(text, "Invalid Date");
    FormatDateUTC(text, -8.64e15);
    EXPECT_STREQ(text, "Tuesday, 20 April -271821 00:00:00 GMT");
    // Both limits fall on whole seconds, so their text loses nothing and parses back to exactly
    // the same value, sign of the year included.
    EXPECT_EQ(ParseDateText(text, std::strlen(text)), -8.64e15);
    FormatDateUTC(text, 8.64e15);
    EXPECT_STREQ(text, "Saturday, 13 September 275760 00:00:00 GMT");
    EXPECT_EQ(ParseDateText(text, std::strlen(text)), 8.64e15);
    // This form puts the year last and uses local time, so the expected text holds while the
    // process runs in UTC.
    FormatDateLocale(text, 0);
    EXPECT_STREQ(text, "Thursday January 01, 00:00:00 GMT+0000 (UTC) 1970");
}

}  // namespace

namespace {

TEST_F(ZoneTest, LocalTimesAroundTheChangesOfTheClocks)
{
    UseZone("Europe/Berlin");
    // 02:30 does not exist on 26 March 2000: read with the offset before
    // the change, it is 01:30 UTC, shown as 03:30 summer time.
    EXPECT_EQ(RunText("var r = new Date(2000, 2, 26, 2, 30).getTime();", "r"), "954034200000");
    EXPECT_EQ(RunText("var r = new Date(2000, 2, 26, 2, 30).getHours();", "r"), "3");
    // 02:30 on 29 October 2000 happens twice: the earlier moment, in summer time.
    EXPECT_EQ(RunText("var r = new Date(2000, 9, 29, 2, 30).getTimezoneOffset();", "r"), "-120");
    UseZone("America/New_York");
    // The same gap in New York: 02:30 on 2 April is read with the winter offset as 07:30 UTC,
    // which shows as 03:30.
    EXPECT_EQ(RunText("var r = new Date(2000, 3, 2, 2, 30).getHours();", "r"), "3");
    // 01:30 occurs twice that night, and 240 shows that the first, in summer time, was chosen.
    EXPECT_EQ(RunText("var r = new Date(2000, 9, 29, 1, 30).getTimezoneOffset();", "r"), "240");
    // The zone name is that of the standard time in force at the moment,
    // whatever was printed before.
    char text[kDateTextSize];
    // The offset in force then is 4 hours, 56 minutes and 2 seconds, which puts midnight UTC at
    // 19:03:58 the day before. The text writes hours and minutes of it, -0456.
    FormatDateLocal(text, -8.64e15);
    EXPECT_STREQ(text, "Monday, 19 April -271821 19:03:58 GMT-0456 (LMT)");
    // Printed straight after the LMT date, this must not keep that name. It shows EST although the
    // offset is that of summer time.
    FormatDateLocal(text, 963662400000);
    EXPECT_STREQ(text, "Saturday, 15 July 2000 08:00:00 GMT-0400 (EST)");
    // Months count from 0, so this is July minus January: 240 - 300 = -60.
    EXPECT_EQ(
        RunText("var r = new Date(2000, 6, 1).getTimezoneOffset() - new Date(2000, 0, 1).getTimezoneOffset();", "r"),
        "-60");
}

}  // namespace
