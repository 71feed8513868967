// hotlist/file/HotListDates.cpp
// The date texts of the hot-list file: read as unsigned seconds, written as signed seconds.
#include "hotlist/file/HotListDates.h"

// Converts between dates and the seconds stored in hot-list files, with 0 meaning "no date" both
// ways: an invalid date becomes 0, and the text "0" becomes an invalid date.
int64_t DateTimeToTime(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dateTime.toSecsSinceEpoch() : 0;
}

QDateTime TimeTextToDateTime(QStringView text)
{
    text = text.trimmed();
    // One plus sign is dropped: "+5" reads as 5, while "++5" fails at the second sign.
    if (text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    if (text.isEmpty())
        return QDateTime();
    constexpr uint64_t kLargest = 4294967295u;
    uint64_t seconds = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QDateTime();
        seconds = seconds * 10 + static_cast<uint64_t>(c.unicode() - '0');
        // Checking after each digit rejects 4294967296 and keeps the 64-bit sum from overflowing
        // on long texts.
        if (seconds > kLargest)
            return QDateTime();
    }
    if (seconds == 0)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), Qt::UTC);
}
