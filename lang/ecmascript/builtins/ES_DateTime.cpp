// lang/ecmascript/builtins/ES_DateTime.cpp
// The calendar computations on time values, local time from the C library, and the date text reader and writers.
#include "lang/ecmascript/builtins/ES_DateTime.h"

#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace ES_DateTime {

namespace {
const int kMonthStart[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
const char* const kWeekDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// x mod n with the sign of n (n > 0).
double Modulo(double x, double n)
{
    double r = std::fmod(x, n);
    return r < 0 ? r + n : r;
}

bool IsLeap(double year)
{
    return DaysInYear(year) == 366;
}
}  // namespace

double TimeClip(double t)
{
    if (!std::isfinite(t) || std::fabs(t) > kMaxTime)
        return ES_NaN;
    // + 0 turns a -0 into +0.
    return std::trunc(t) + 0.0;
}

double Day(double t)
{
    return std::floor(t / kMsPerDay);
}

double TimeWithinDay(double t)
{
    return Modulo(t, kMsPerDay);
}

int WeekDay(double t)
{
    return int(Modulo(Day(t) + 4, 7));
}

int DaysInYear(double year)
{
    if (std::fmod(year, 4) != 0)
        return 365;
    if (std::fmod(year, 100) != 0)
        return 366;
    return std::fmod(year, 400) != 0 ? 365 : 366;
}

double DayFromYear(double y)
{
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) + std::floor((y - 1601) / 400);
}

double YearFromTime(double t)
{
    double day = Day(t);
    double year = std::floor(day / 365.2425) + 1970;
    while (DayFromYear(year) > day)
        --year;
    while (DayFromYear(year + 1) <= day)
        ++year;
    return year;
}

int MonthFromTime(double t)
{
    double year = YearFromTime(t);
    int within = int(Day(t) - DayFromYear(year));
    const int* starts = kMonthStart[IsLeap(year)];
    int month = 11;
    while (month > 0 && starts[month] > within)
        --month;
    return month;
}

int DateFromTime(double t)
{
    double year = YearFromTime(t);
    int within = int(Day(t) - DayFromYear(year));
    return within - kMonthStart[IsLeap(year)][MonthFromTime(t)] + 1;
}

int HourFromTime(double t)
{
    return int(Modulo(std::floor(t / kMsPerHour), 24));
}

int MinFromTime(double t)
{
    return int(Modulo(std::floor(t / kMsPerMinute), 60));
}

int SecFromTime(double t)
{
    return int(Modulo(std::floor(t / kMsPerSecond), 60));
}

int MsFromTime(double t)
{
    return int(Modulo(t, kMsPerSecond));
}

double MakeDay(double year, double month, double date)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date))
        return ES_NaN;
    year = std::trunc(year);
    month = std::trunc(month);
    date = std::trunc(date);
    double y = year + std::floor(month / 12);
    // Far beyond any valid time value: the day number would lose its units.
    if (std::fabs(y) > 1e8)
        return ES_NaN;
    int m = int(Modulo(month, 12));
    return DayFromYear(y) + kMonthStart[IsLeap(y)][m] + date - 1;
}

double MakeTime(double hour, double minute, double second, double ms)
{
    if (!std::isfinite(hour) || !std::isfinite(minute) || !std::isfinite(second) || !std::isfinite(ms))
        return ES_NaN;
    return std::trunc(hour) * kMsPerHour + std::trunc(minute) * kMsPerMinute + std::trunc(second) * kMsPerSecond +
        std::trunc(ms);
}

double MakeDate(double day, double time)
{
    if (!std::isfinite(day) || !std::isfinite(time))
        return ES_NaN;
    return day * kMsPerDay + time;
}

double LocalOffset(double t)
{
    if (!std::isfinite(t))
        return 0;
    time_t seconds = time_t(std::floor(t / kMsPerSecond));
    struct tm fields;
    if (!localtime_r(&seconds, &fields))
        return 0;
    return double(fields.tm_gmtoff) * kMsPerSecond;
}

double LocalTime(double t)
{
    return t + LocalOffset(t);
}

double UTC(double l)
{
    if (!std::isfinite(l))
        return ES_NaN;
    // The offsets in force some hours either side of the moment l names
    // (a zone changes its offset at most once in that span). A local time
    // in the hour repeated when clocks go back names two moments: the
    // earlier is taken. One skipped when they go forward is read with the
    // offset before the change.
    constexpr double kSpan = 6 * kMsPerHour;
    double guess = l - LocalOffset(l);
    double before = LocalOffset(guess - kSpan), after = LocalOffset(guess + kSpan);
    double early = l - before, late = l - after;
    bool early_fits = LocalOffset(early) == before, late_fits = LocalOffset(late) == after;
    if (early_fits && late_fits)
        return std::min(early, late);
    if (late_fits)
        return late;
    return early;
}

double CurrentTime()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return TimeClip(double(now.tv_sec) * kMsPerSecond + double(now.tv_nsec / 1000000));
}

namespace {
// A cursor over date text that never reads past its end.
class DateText {
public:
    DateText(const char* text, size_t length) : m_text(text), m_length(length) {}

    bool AtEnd() const { return m_at >= m_length; }
    unsigned char Peek(size_t ahead = 0) const
    {
        return m_at + ahead < m_length ? static_cast<unsigned char>(m_text[m_at + ahead]) : 0;
    }
    void Skip(size_t count = 1) { m_at = m_at + count < m_length ? m_at + count : m_length; }
    void SkipBlanks()
    {
        while (!AtEnd() && std::isspace(Peek()))
            Skip();
    }
    void SkipDigits()
    {
        while (!AtEnd() && std::isdigit(Peek()))
            Skip();
    }
    bool IsDigit() const { return !AtEnd() && std::isdigit(Peek()); }
    bool IsLetter() const { return !AtEnd() && std::isalpha(Peek()); }

    // A decimal number after blanks, with an optional sign; false without
    // digits. Values are capped far beyond any date field.
    bool ReadNumber(double& value)
    {
        SkipBlanks();
        bool negative = false;
        if (Peek() == '+' || Peek() == '-') {
            if (!std::isdigit(Peek(1)))
                return false;
            negative = Peek() == '-';
            Skip();
        }
        if (!IsDigit())
            return false;
        double n = 0;
        while (IsDigit()) {
            if (n < 1e12)
                n = n * 10 + (Peek() - '0');
            Skip();
        }
        value = negative ? -n : n;
        return true;
    }

    // The run of letters at the cursor (not consumed).
    size_t LetterRun() const
    {
        size_t n = 0;
        while (m_at + n < m_length && std::isalpha(static_cast<unsigned char>(m_text[m_at + n])))
            ++n;
        return n;
    }
    // True when the next `count` bytes equal the name's first bytes, case
    // ignored (the name must be that long).
    bool StartsWith(const char* name, size_t count) const
    {
        for (size_t i = 0; i < count; ++i) {
            if (!name[i] || m_at + i >= m_length)
                return false;
            if (std::tolower(static_cast<unsigned char>(m_text[m_at + i])) !=
                std::tolower(static_cast<unsigned char>(name[i])))
                return false;
        }
        return true;
    }

private:
    const char* m_text;
    size_t m_length;
    size_t m_at = 0;
};

// The month of the letter run at the cursor (at least three letters, the
// beginning of a month name), consumed with the blanks after it; -1 when none.
int ReadMonth(DateText& text)
{
    size_t run = text.LetterRun();
    if (run < 3)
        return -1;
    for (int month = 0; month < 12; ++month) {
        if (text.StartsWith(kMonthNames[month], run)) {
            text.Skip(run);
            text.SkipBlanks();
            return month;
        }
    }
    return -1;
}

bool ReadDay(DateText& text, double& day)
{
    if (!text.ReadNumber(day) || day < 1 || day > 31)
        return false;
    text.SkipDigits();
    return true;
}

// The zone after the time: true with the offset in minutes when one is
// written, false for local time.
bool ReadZone(DateText& text, double& offset_minutes)
{
    text.SkipBlanks();
    offset_minutes = 0;
    bool named = false;
    size_t run = text.LetterRun();
    if ((run == 3 && (text.StartsWith("GMT", 3) || text.StartsWith("UTC", 3))) ||
        (run == 2 && text.StartsWith("UT", 2)) || (run == 1 && text.StartsWith("Z", 1))) {
        text.Skip(run);
        named = true;
    }
    unsigned char sign = text.Peek();
    if ((sign == '+' || sign == '-') && std::isdigit(text.Peek(1))) {
        double z = 0;
        if (!text.ReadNumber(z))
            return named;
        double magnitude = std::fabs(z);
        double minutes = std::floor(magnitude / 100) * 60 + std::fmod(magnitude, 100);
        offset_minutes = z < 0 ? -minutes : minutes;
        return true;
    }
    return named;
}
}  // namespace

double ParseDateText(const char* bytes, size_t length)
{
    DateText text(bytes ? bytes : "", bytes ? length : 0);
    text.SkipBlanks();
    bool day_first = text.IsDigit();
    if (!day_first) {
        for (const char* name : kWeekDayNames) {
            if (text.StartsWith(name, 3)) {
                while (!text.AtEnd() && text.Peek() != ',' && !std::isspace(text.Peek()))
                    text.Skip();
                while (!text.AtEnd() && (text.Peek() == ',' || std::isspace(text.Peek())))
                    text.Skip();
                // After the week day either order may follow.
                day_first = text.IsDigit();
                break;
            }
        }
    }
    double day = 0;
    if (day_first) {
        if (!ReadDay(text, day))
            return ES_NaN;
        text.SkipBlanks();
    }
    int month = ReadMonth(text);
    if (month < 0)
        return ES_NaN;
    if (!day_first) {
        if (!ReadDay(text, day))
            return ES_NaN;
        while (!text.AtEnd() && !text.IsDigit())
            text.Skip();
    }
    double year = 0;
    if (!text.ReadNumber(year))
        return ES_NaN;
    text.SkipDigits();
    double hours = 0, minutes = 0, seconds = 0;
    text.SkipBlanks();
    bool local = true;
    double offset_minutes = 0;
    if (!text.AtEnd()) {
        if (text.IsDigit()) {
            if (!text.ReadNumber(hours) || text.Peek() != ':')
                return ES_NaN;
            text.Skip();
            if (!text.ReadNumber(minutes) || text.Peek() != ':')
                return ES_NaN;
            text.Skip();
            if (!text.ReadNumber(seconds))
                return ES_NaN;
            text.SkipDigits();
        }
        local = !ReadZone(text, offset_minutes);
    }
    double t = MakeDate(MakeDay(year, month, day), MakeTime(hours, minutes, seconds, 0));
    if (local)
        t = UTC(t);
    else
        t -= offset_minutes * kMsPerMinute;
    return TimeClip(t);
}

namespace {
struct Fields {
    const char* week_day;
    const char* month;
    long long year;
    int date, hours, minutes, seconds;
};

Fields FieldsOf(double t)
{
    return {kWeekDayNames[WeekDay(t)],
            kMonthNames[MonthFromTime(t)],
            (long long)YearFromTime(t),
            DateFromTime(t),
            HourFromTime(t),
            MinFromTime(t),
            SecFromTime(t)};
}

// The zone as hours × 100 + minutes, both with the sign of the difference.
int ZoneNumber(double t, double local)
{
    int minutes = int(std::trunc((local - t) / kMsPerMinute));
    return minutes / 60 * 100 + minutes % 60;
}

// The name of the local standard time at t (also while daylight saving is
// on): the zone name of t or of the nearest earlier month without daylight
// saving. Copied, as the C library may reuse its names.
void ZoneName(double t, char* name, size_t size)
{
    name[0] = 0;
    // Month steps back over a year reach standard time in every zone that
    // has it.
    for (int month = 0; month <= 12; ++month) {
        double moment = t - month * 30 * kMsPerDay;
        time_t seconds = time_t(std::floor(moment / kMsPerSecond));
        struct tm fields;
        if (!localtime_r(&seconds, &fields) || !fields.tm_zone)
            continue;
        if (fields.tm_isdst == 0 || !name[0])
            std::snprintf(name, size, "%s", fields.tm_zone);
        if (fields.tm_isdst == 0)
            return;
    }
}

int Finish(char* buffer, int n)
{
    if (n < 0) {
        buffer[0] = 0;
        return 0;
    }
    return n < int(kDateTextSize) ? n : int(kDateTextSize) - 1;
}

int Invalid(char* buffer)
{
    return Finish(buffer, std::snprintf(buffer, kDateTextSize, "Invalid Date"));
}
}  // namespace

int FormatDateLocal(char* buffer, double t)
{
    if (std::isnan(t))
        return Invalid(buffer);
    double local = LocalTime(t);
    Fields f = FieldsOf(local);
    char zone[32];
    ZoneName(t, zone, sizeof zone);
    return Finish(buffer,
                  std::snprintf(buffer, kDateTextSize, "%s, %02d %s %04lld %02d:%02d:%02d GMT%+05d (%s)", f.week_day,
                                f.date, f.month, f.year, f.hours, f.minutes, f.seconds, ZoneNumber(t, local), zone));
}

int FormatDateLocale(char* buffer, double t)
{
    if (std::isnan(t))
        return Invalid(buffer);
    double local = LocalTime(t);
    Fields f = FieldsOf(local);
    char zone[32];
    ZoneName(t, zone, sizeof zone);
    return Finish(buffer,
                  std::snprintf(buffer, kDateTextSize, "%s %s %02d, %02d:%02d:%02d GMT%+05d (%s) %04lld", f.week_day,
                                f.month, f.date, f.hours, f.minutes, f.seconds, ZoneNumber(t, local), zone, f.year));
}

int FormatDateUTC(char* buffer, double t)
{
    if (std::isnan(t))
        return Invalid(buffer);
    Fields f = FieldsOf(t);
    return Finish(buffer,
                  std::snprintf(buffer, kDateTextSize, "%s, %02d %s %04lld %02d:%02d:%02d GMT", f.week_day, f.date,
                                f.month, f.year, f.hours, f.minutes, f.seconds));
}

}  // namespace ES_DateTime
