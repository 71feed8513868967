// ui/toolbars/ClockLabel.cpp
// The status bar's clock: the time of day, in 12 or 24 hours as "24 Hour Clock" says, every ten seconds.
#include "ui/toolbars/ClockLabel.h"

#include "core/prefs/Prefs.h"
#include "url/registry/UrlRegistry.h"

// Rewrites its text from the current time at once and then on a ten-second timer, so a new minute
// can show up to about ten seconds late.
ClockLabel::ClockLabel(QWidget* parent, const char* name) : QLabel(parent)
{
    setObjectName(QString::fromLatin1(name));
    setAlignment(Qt::AlignCenter);
    startTimer(10000);
    updateTime();
}

QString ClockLabel::TimeText(const QTime& time, bool twentyFourHours)
{
    int hour = time.hour();
    QString suffix;
    if (!twentyFourHours) {
        // Chosen before the hour is changed: 0:05 becomes "12:05 AM", 12:05 "12:05 PM" and 13:05
        // "01:05 PM".
        suffix = hour >= 12 ? QStringLiteral(" PM") : QStringLiteral(" AM");
        if (hour > 12)
            hour -= 12;
        if (hour == 0)
            hour = 12;
    }
    return QStringLiteral("%1:%2%3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(suffix);
}

void ClockLabel::updateTime()
{
    const UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    // Without preferences the clock uses 12 hours.
    setText(TimeText(QTime::currentTime(), prefs && prefs->Get24HourClock()));
}
