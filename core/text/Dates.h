// core/text/Dates.h
// Date formatting with the browser's pattern codes, and parsing of the three HTTP date forms.
#pragma once

#include <ctime>

// The byte that starts a pattern code (the section sign in Latin-1).
inline constexpr char kDateCode = '\xA7';

// "Sun, 06 Nov 1994 08:49:37 GMT" (29 characters).
inline constexpr const char kHttpDatePattern[] = "\xA7"
                                                 "w, \xA7"
                                                 "D \xA7"
                                                 "n \xA7"
                                                 "Y \xA7"
                                                 "h:\xA7"
                                                 "m:\xA7"
                                                 "s GMT";
// "19941106 084937" and "941106 084937".
inline constexpr const char kCompactDatePattern4[] = "\xA7"
                                                     "Y\xA7"
                                                     "M\xA7"
                                                     "D \xA7"
                                                     "h\xA7"
                                                     "m\xA7"
                                                     "s";
inline constexpr const char kCompactDatePattern2[] = "\xA7"
                                                     "y\xA7"
                                                     "M\xA7"
                                                     "D \xA7"
                                                     "h\xA7"
                                                     "m\xA7"
                                                     "s";

// Formats the broken-down time with the pattern into buffer (size bytes, NUL included).
// Returns 1 on success, 0 when a field is out of range or the text does not fit.
int FormatDate(const struct tm& fields, const char* pattern, char* buffer, int size);

// The current time in the HTTP pattern.
int FormatHttpDateNow(char* buffer, int size);

// The time value (seconds since 1970, UTC) in the HTTP pattern.
int FormatHttpDate(const time_t* value, char* buffer, int size);

// The time value (UTC) in the compact pattern, with a four-digit or a two-digit year.
int FormatCompactDate(time_t value, char* buffer, int size, bool fourDigitYear);

// The current UTC year (four digits); the month (1-12) goes to *month when given.
// Recomputed at most once per second.
int CurrentYear(int* month);

// Parses an RFC 1123, RFC 850 or asctime date into fields. Returns 1 on success, 0 otherwise.
int ParseDate(const char* text, struct tm* fields);

// Parses a date taken as GMT into a time value: 0 when it cannot be parsed, 1 for dates
// before 1970 and for the first moments of 1970 (see Dates.cpp); years after 2036 count as 2036.
time_t ParseDateToTime(const char* text);
