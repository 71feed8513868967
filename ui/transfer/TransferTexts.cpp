// ui/transfer/TransferTexts.cpp
// The texts and progress steps a transfer row shows, worked out from its byte counts, rate and times.
#include "ui/transfer/TransferTexts.h"

#include <QObject>

#include <algorithm>

namespace TransferTexts {

namespace {

// Each text function compares with <= against these two, so a figure of exactly 1024 still counts
// as bytes and exactly 1048576 still counts as Kb.
constexpr qint64 kKilo = 1024;
constexpr qint64 kMega = 1048576;

// The bar fills one more segment at each of these percentages.
constexpr float kThresholds[] = {18, 27, 36, 45, 54, 63, 72, 81, 90};

}  // namespace

// Counts the thresholds reached: 50 of 200 is 25 percent, which passes 18 but not 27, so the step
// is 1. More loaded than announced stops at 9, since there are nine thresholds.
int ProgressStep(qint64 loaded, qint64 total)
{
    if (total == 0)
        return -1;
    const float percent = static_cast<float>(loaded) * 100.0f / static_cast<float>(total);
    int step = 0;
    for (float threshold : kThresholds) {
        if (percent >= threshold)
            ++step;
    }
    return step;
}

qint64 Rate(qint64 loaded, qint64 elapsedMs)
{
    // Whole seconds, rounded down: 10000 bytes in 2999 ms count as 2 seconds and give 5000. Below
    // 1000 ms the divisor would be zero, so the rate is 0, which TimeRemainingText takes as no
    // estimate.
    const qint64 seconds = elapsedMs / 1000;
    return seconds > 0 ? loaded / seconds : 0;
}

QString LoadedText(qint64 loaded)
{
    if (loaded <= kKilo)
        return QStringLiteral(" %1 bytes").arg(loaded);
    // 1536 bytes become " 1.5Kb".
    if (loaded <= kMega)
        return QStringLiteral(" %1Kb").arg(static_cast<double>(static_cast<float>(loaded) / 1024.0f), 0, 'f', 1);
    return QStringLiteral(" %1Mb").arg(static_cast<double>(static_cast<float>(loaded) / 1048576.0f), 0, 'f', 2);
}

QString SpeedText(qint64 rate)
{
    if (rate <= kKilo)
        return QObject::tr("%1 Bytes/Sec").arg(rate);
    // The whole number of units, written with two decimals.
    if (rate <= kMega)
        return QObject::tr("%1Kb/Sec").arg(static_cast<double>(rate / kKilo), 0, 'f', 2);
    return QObject::tr("%1Mb/Sec").arg(static_cast<double>(rate / kMega), 0, 'f', 2);
}

QString TimeRemainingText(qint64 loaded, qint64 total, qint64 rate)
{
    if (total == 0 || rate == 0)
        return QString();
    // A server that sends more than it announced leaves nothing to wait for.
    const qint64 r = std::max<qint64>(total - loaded, 0) / rate;
    // A remainder of 0 falls through to the plural form and reads "0 seconds".
    if (r == 1)
        return QObject::tr("1 second");
    if (r <= 60)
        return QObject::tr("%1 seconds").arg(r);
    // Pads to at least two digits; 100 hours or more simply grow wider.
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // 61 seconds give "01:01", and exactly 3600 still reads "60:00".
    if (r <= 3600)
        return two(r / 60) + QLatin1Char(':') + two(r % 60);
    // 3661 seconds give "01:01:01"; the minutes are taken modulo 60 once the hours are split off.
    return two(r / 3600) + QLatin1Char(':') + two(r / 60 % 60) + QLatin1Char(':') + two(r % 60);
}

QString SizeText(qint64 total)
{
    if (total == 0)
        return QObject::tr("Unknown");
    if (total <= kKilo)
        return QObject::tr("%1 Bytes").arg(total);
    if (total <= kMega)
        return QObject::tr("%1Kb (%2 bytes").arg(static_cast<double>(total) / 1024.0, 0, 'f', 2).arg(total);
    return QObject::tr("%1Mb (%2 bytes").arg(static_cast<double>(total) / 1048576.0, 0, 'f', 2).arg(total);
}

QString TransferredText(qint64 loaded)
{
    // Zero is an ordinary amount here and reads "0 Bytes", where SizeText treats a zero total as
    // unknown.
    if (loaded <= kKilo)
        return QStringLiteral("%1 Bytes").arg(loaded);
    if (loaded <= kMega)
        return QStringLiteral("%1Kb (%2 bytes)").arg(static_cast<double>(loaded) / 1024.0, 0, 'f', 2).arg(loaded);
    return QStringLiteral("%1Mb (%2 bytes)").arg(static_cast<double>(loaded) / 1048576.0, 0, 'f', 2).arg(loaded);
}

}  // namespace TransferTexts
