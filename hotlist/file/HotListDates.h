// hotlist/file/HotListDates.h
// Conversion between hot-list dates and the seconds since 1970 that the files hold.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// Seconds since 1970-01-01 00:00:00 UTC of the date's instant; 0 for an invalid date. The
// instant, not the wall-clock reading, is kept, so a number read is written back unchanged in
// every time zone, the repeated hour of a clock change included.
int64_t DateTimeToTime(const QDateTime& dateTime);

// The local date and time of an unsigned decimal number of seconds from 1 to 4294967295
// (white space around it and a leading "+" allowed); an invalid date for anything else.
QDateTime TimeTextToDateTime(QStringView text);
