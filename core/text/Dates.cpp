// core/text/Dates.cpp
// Date formatting with the browser's pattern codes, and parsing of the three HTTP date forms.
#include "core/text/Dates.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Prints struct tm fields through a pattern, and reads date text back into struct tm or time_t.
// The formatting functions that take a time convert it to UTC fields and end in FormatDate.
// ParseDate reads the weekday, picks a form parser from it and the character that follows, and
// converts the collected DateFields; ParseDateToTime turns that result into seconds. Both
// directions use these name tables, whose order must match tm_wday and tm_mon.
const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsLetter(char c)
{
    // The cast matters: a negative char passed to isalpha is undefined behaviour.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Writes a two-digit (or wider) number at buffer[written]; false when it does not fit.
bool PutNumber(int value, char* buffer, int size, int& written, int minWidthOut)
{
    const int room = size - written;
    const int n = std::snprintf(buffer + written, room, "%02d", value);
    // snprintf returns the length it needed, so n >= room means the text was cut; a negative error
    // result fails the first test.
    if (n < minWidthOut || n >= room)
        return false;
    written += n;
    return true;
}

// A small cursor over the date text, with the pieces of the scanf-style patterns.
struct Scanner {
    // A failed step does not put the cursor back, so each alternative pattern starts with a new
    // Scanner.
    const char* p;

    void SkipSpace()
    {
        while (IsSpace(*p))
            ++p;
    }
    // An unsigned decimal number, after optional white space.
    bool Number(unsigned& out)
    {
        SkipSpace();
        if (!IsDigit(*p))
            return false;
        unsigned long v = 0;
        while (IsDigit(*p)) {
            v = v * 10 + static_cast<unsigned>(*p - '0');
            // Checked after each digit, so a long run of digits is refused before it can overflow;
            // the largest number accepted is 1000000.
            if (v > 1000000)
                return false;
            ++p;
        }
        out = static_cast<unsigned>(v);
        return true;
    }
    // One character, which must be in the set.
    bool OneOf(const char* set)
    {
        // strchr also finds the terminating NUL of the set, so the end of the text must be ruled
        // out first or the cursor would run past it.
        if (*p == '\0' || !std::strchr(set, *p))
            return false;
        ++p;
        return true;
    }
    // A literal character; a blank matches any run of white space (also none).
    bool Literal(char c)
    {
        if (c == ' ') {
            SkipSpace();
            return true;
        }
        if (*p != c)
            return false;
        ++p;
        return true;
    }
    bool Literals(const char* text)
    {
        for (; *text; ++text) {
            if (!Literal(*text))
                return false;
        }
        return true;
    }
    // Exactly three characters (a month name), copied.
    bool Month3(char out[4])
    {
        // Copies whatever characters are there; ParseDate later compares them with the month
        // names.
        for (int i = 0; i < 3; ++i) {
            if (p[i] == '\0')
                return false;
            out[i] = p[i];
        }
        out[3] = '\0';
        p += 3;
        return true;
    }
    // A month word: its first three characters, its further letters skipped.
    bool MonthWord(char out[4])
    {
        if (!Month3(out))
            return false;
        while (IsLetter(*p))
            ++p;
        return true;
    }
    bool Time(unsigned& h, unsigned& m, unsigned& s)
    {
        return Number(h) && Literal(':') && Number(m) && Literal(':') && Number(s);
    }
};

struct DateFields {
    unsigned day = 0, year = 0, hour = 0, minute = 0, second = 0;
    unsigned monthNumber = 0;  // for the numeric RFC 850 variant; 0 when the name is read
    char month[4] = {0, 0, 0, 0};
};

bool ParseRfc1123(const char* text, DateFields& f)
{
    Scanner s {text};
    // Matches "06 Nov 1994 08:49:37", also with dashes. What follows the seconds, such as "GMT",
    // is not looked at.
    return s.Number(f.day) && s.OneOf(" -") && s.Month3(f.month) && s.OneOf(" -") && s.Number(f.year) &&
        s.Literal(' ') && s.Time(f.hour, f.minute, f.second);
}

// Tries "06-Nov-94", then "06-11-94", then a month word as in "06 November 1994", each followed by
// the time. The fields are reset before each try, so nothing from a failed one remains.
bool ParseRfc850(const char* text, DateFields& f)
{
    {
        Scanner s {text};
        f = DateFields();
        if (s.Number(f.day) && s.Literal('-') && s.Month3(f.month) && s.Literal('-') && s.Number(f.year) &&
            s.Literal(' ') && s.Time(f.hour, f.minute, f.second))
            return true;
    }
    {
        Scanner s {text};
        f = DateFields();
        if (s.Number(f.day) && s.Literal('-') && s.Number(f.monthNumber) && s.Literal('-') && s.Number(f.year) &&
            s.Literal(' ') && s.Time(f.hour, f.minute, f.second)) {
            if (f.monthNumber >= 1 && f.monthNumber <= 12)
                std::memcpy(f.month, kMonths[f.monthNumber - 1], 4);
            // Any other number leaves no month name, so the month check fails.
            return true;
        }
    }
    Scanner s {text};
    f = DateFields();
    return s.Number(f.day) && s.OneOf(" -") && s.MonthWord(f.month) && s.OneOf(" -") && s.Number(f.year) &&
        s.Literal(' ') && s.Time(f.hour, f.minute, f.second);
}

bool ParseAsctime(const char* text, DateFields& f)
{
    {
        Scanner s {text};
        f = DateFields();
        // Matches "Nov  6 08:49:37 1994"; the blank literal takes the double space before a
        // one-digit day.
        if (s.MonthWord(f.month) && s.Literal(' ') && s.Number(f.day) && s.Literal(' ') &&
            s.Time(f.hour, f.minute, f.second) && s.Literal(' ') && s.Number(f.year))
            return true;
    }
    Scanner s {text};
    f = DateFields();
    // Matches "Nov 6, 1994, 08:49:37".
    return s.MonthWord(f.month) && s.Literal(' ') && s.Number(f.day) && s.Literals(", ") && s.Number(f.year) &&
        s.Literals(", ") && s.Time(f.hour, f.minute, f.second);
}

}  // namespace

// Returns 1 with terminated text, or 0 when a field is out of range or the buffer is too small.
// The buffer may hold unterminated text after a 0, so it must not be used then.
int FormatDate(const struct tm& fields, const char* pattern, char* buffer, int size)
{
    if (!pattern || !buffer || size <= 0)
        return 0;
    int written = 0;
    const char* p = pattern;
    while (written < size && *p) {
        if (*p != kDateCode) {
            buffer[written++] = *p++;
            continue;
        }
        const char letter = p[1];
        if (letter == '\0')
            break;  // a code cut short by the end of the pattern prints nothing
        p += 2;
        // Two digits and the NUL need three bytes. The test comes before the switch, so it also
        // applies to codes that print nothing.
        if (written + 2 >= size)
            return 0;
        int value = 0, low = 0, high = 0;
        switch (letter) {
        case 'h':
            value = fields.tm_hour;
            low = 0;
            high = 23;
            break;
        case 'm':
            value = fields.tm_min;
            low = 0;
            high = 59;
            break;
        case 's':
            value = fields.tm_sec;
            low = 0;
            high = 59;
            break;
        case 'D':
            value = fields.tm_mday;
            low = 1;
            high = 31;
            break;
        case 'M':
            value = fields.tm_mon + 1;
            low = 1;
            high = 12;
            break;
        case 'y':
            // tm_year counts from 1900: 2024 is held as 124 and prints 24. Years before 1900 can
            // give a negative remainder, which the range check refuses.
            value = fields.tm_year % 100;
            low = 0;
            high = 99;
            break;
        case 'Y':
            if (fields.tm_year < 0 || written + 5 >= size)
                return 0;
            if (!PutNumber(fields.tm_year + 1900, buffer, size, written, 4))
                return 0;
            continue;
        case 'w':
        case 'n': {
            const int index = letter == 'w' ? fields.tm_wday : fields.tm_mon;
            const int count = letter == 'w' ? 7 : 12;
            // Three letters and the NUL need four bytes.
            if (index < 0 || index >= count || written + 3 >= size)
                return 0;
            std::memcpy(buffer + written, letter == 'w' ? kWeekdays[index] : kMonths[index], 3);
            written += 3;
            continue;
        }
        default:
            continue;  // W, N and unknown letters print nothing
        }
        if (value < low || value > high)
            return 0;
        if (!PutNumber(value, buffer, size, written, 2))
            return 0;
    }
    // "abc" with size 3 fills the buffer and leaves no place for the NUL.
    if (written >= size)
        return 0;
    buffer[written] = '\0';
    return 1;
}

int FormatHttpDate(const time_t* value, char* buffer, int size)
{
    if (!value)
        return 0;
    struct tm fields;
    // gmtime_r fills the caller's struct and returns null when the year cannot be represented.
    if (!gmtime_r(value, &fields))
        return 0;
    return FormatDate(fields, kHttpDatePattern, buffer, size);
}

int FormatHttpDateNow(char* buffer, int size)
{
    const time_t now = std::time(nullptr);
    return FormatHttpDate(&now, buffer, size);
}

int FormatCompactDate(time_t value, char* buffer, int size, bool fourDigitYear)
{
    struct tm fields;
    if (!gmtime_r(&value, &fields))
        return 0;
    return FormatDate(fields, fourDigitYear ? kCompactDatePattern4 : kCompactDatePattern2, buffer, size);
}

int CurrentYear(int* month)
{
    static time_t cachedAt = -1;
    static int year = 1970;
    static int monthOfYear = 1;
    const time_t now = std::time(nullptr);
    // The conversion is repeated only when the second changes. cachedAt moves only on success, so
    // a failed conversion returns the earlier values and is tried again.
    if (now != cachedAt) {
        struct tm fields;
        if (gmtime_r(&now, &fields)) {
            year = fields.tm_year + 1900;
            monthOfYear = fields.tm_mon + 1;
            cachedAt = now;
        }
    }
    if (month)
        *month = monthOfYear;
    return year;
}

int ParseDate(const char* text, struct tm* fields)
{
    if (!text || !fields)
        return 0;
    // The fields are cleared before parsing and filled only at the end, so a failed parse leaves
    // them all zero.
    std::memset(fields, 0, sizeof *fields);
    fields->tm_isdst = 0;

    const char* p = text;
    while (IsSpace(*p))
        ++p;

    // Weekday: absent before a digit, else a short or a long name.
    bool longName = false;
    int weekday = 0;
    // Text that starts with a digit has no weekday and keeps 0, the number of Sunday.
    if (IsLetter(*p)) {
        const char* start = p;
        while (IsLetter(*p))
            ++p;
        const size_t length = static_cast<size_t>(p - start);
        weekday = -1;
        for (int i = 0; i < 7 && weekday < 0; ++i) {
            // Three letters must equal a short name; any other length may be a prefix of a long
            // one, so "Thurs" gives 4. Case matters, and the first match wins.
            const char* name = length == 3 ? kWeekdays[i] : kLongWeekdays[i];
            if (std::strlen(name) >= length && std::strncmp(start, name, length) == 0)
                weekday = i;
        }
        if (weekday < 0)
            return 0;
        longName = length != 3;
    } else if (!IsDigit(*p)) {
        return 0;
    }
    // Steps over the comma and blanks after the weekday, up to the next letter or digit.
    while (*p && !IsLetter(*p) && !IsDigit(*p))
        ++p;

    DateFields f;
    bool parsed = false;
    // A weekday not written with three letters selects the RFC 850 forms. Otherwise a letter means
    // that the month comes first, and a digit that the day does.
    if (longName)
        parsed = ParseRfc850(p, f);
    else if (IsLetter(*p))
        parsed = ParseAsctime(p, f);
    else if (IsDigit(*p))
        parsed = ParseRfc1123(p, f);
    if (!parsed)
        return 0;

    int month = -1;
    for (int i = 0; i < 12; ++i) {
        if (std::strncmp(f.month, kMonths[i], 3) == 0)
            month = i;
    }
    if (month < 0)
        return 0;

    // tm_year counts from 1900: 1994 becomes 94, a plain 94 stays 94, and 24 becomes 124, which is
    // 2024.
    int year = static_cast<int>(f.year);
    if (year >= 1900)
        year -= 1900;
    else if (year < 70)
        year += 100;

    fields->tm_wday = weekday;
    fields->tm_mday = static_cast<int>(f.day);
    fields->tm_mon = month;
    fields->tm_year = year;
    fields->tm_hour = static_cast<int>(f.hour);
    fields->tm_min = static_cast<int>(f.minute);
    fields->tm_sec = static_cast<int>(f.second);
    return 1;
}

// Returns 0 for text that cannot be read and 1 for dates too early to use, so callers can tell the
// two apart.
time_t ParseDateToTime(const char* text)
{
    struct tm fields;
    if (!ParseDate(text, &fields))
        return 0;
    if (fields.tm_year < 70)
        return 1;
    // In 1970, any date in January, a day below 1 and any midnight also give 1. The epoch itself
    // would otherwise come out as 0, the failure result.
    if (fields.tm_year == 70 &&
        (fields.tm_mon == 0 || fields.tm_mday < 1 || (fields.tm_hour == 0 && fields.tm_min == 0 && fields.tm_sec == 0)))
        return 1;
    // Later years are pulled back to 2036 with month and day kept: 6 Nov 2050 becomes 6 Nov 2036.
    if (fields.tm_year > 136)
        fields.tm_year = 136;
    // HTTP dates are GMT whatever the local zone is.
    const time_t value = timegm(&fields);
    // timegm reports failure as -1, which is turned into this function's own failure value.
    return value == static_cast<time_t>(-1) ? 0 : value;
}
