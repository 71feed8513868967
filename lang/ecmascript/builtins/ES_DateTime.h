// lang/ecmascript/builtins/ES_DateTime.h
// Date arithmetic on time values: the calendar, local time through the C library's zone data, date text read and written.
#pragma once

#include <cstddef>
#include <cstdint>

// A time value counts milliseconds since 1 January 1970 00:00:00 UTC, or is
// NaN for an invalid date. Nothing here calls back into scripts.
namespace ES_DateTime {

inline constexpr double kMsPerDay = 86400000.0;
inline constexpr double kMsPerHour = 3600000.0;
inline constexpr double kMsPerMinute = 60000.0;
inline constexpr double kMsPerSecond = 1000.0;
// The largest magnitude of a valid time value.
inline constexpr double kMaxTime = 8.64e15;

// NaN when not finite or beyond kMaxTime; otherwise cut toward zero.
double TimeClip(double t);

double Day(double t);
double TimeWithinDay(double t);
int WeekDay(double t);
int DaysInYear(double year);
double DayFromYear(double year);
double YearFromTime(double t);
int MonthFromTime(double t);
int DateFromTime(double t);
int HourFromTime(double t);
int MinFromTime(double t);
int SecFromTime(double t);
int MsFromTime(double t);

// The day number of the date; NaN when a field is not finite. Each field is
// cut toward zero first; months beyond 0 to 11 carry into the year.
double MakeDay(double year, double month, double date);
// Milliseconds within a day of the fields, each cut toward zero; NaN when a
// field is not finite.
double MakeTime(double hour, double minute, double second, double ms);
// day × msPerDay + time; NaN when either is not finite.
double MakeDate(double day, double time);

// The local zone's offset from UTC in milliseconds at the time value t, as
// the C library gives it for that moment (daylight saving included, and
// zones whose offset changed over the years right).
double LocalOffset(double t);
double LocalTime(double t);
// The time value whose local time is l.
double UTC(double l);
// The current time value (whole milliseconds).
double CurrentTime();

// Reads date text of `length` bytes: day first ("Wednesday, 17 May 2000
// 12:34:56 GMT") or month first ("May 17, 2000 12:34:56"), the week day and
// the time optional; a zone of "GMT", "UTC", "UT" or "Z" is UTC, "+hhmm",
// "-hhmm" or "GMT+hhmm" an offset from it, and text without a zone is local
// time. NaN when the text is not recognised; never reads past the end.
double ParseDateText(const char* text, size_t length);

// The text forms, written into `buffer` (kDateTextSize bytes); "Invalid
// Date" for NaN. Each returns the text's length.
inline constexpr size_t kDateTextSize = 128;
// "Thursday, 01 January 1970 01:00:00 GMT+0100 (CET)": local time.
int FormatDateLocal(char* buffer, double t);
// "Thursday January 01, 01:00:00 GMT+0100 (CET) 1970": local time.
int FormatDateLocale(char* buffer, double t);
// "Thursday, 01 January 1970 00:00:00 GMT".
int FormatDateUTC(char* buffer, double t);

}  // namespace ES_DateTime
