// ui/toolbars/ClockLabel.h
// The status bar's clock: the time of day, in 12 or 24 hours as "24 Hour Clock" says, every ten seconds.
#pragma once

#include <QLabel>
#include <QTime>

class ClockLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClockLabel(QWidget* parent, const char* name = "clock");

    // "HH:MM" in 24 hours, else "HH:MM AM|PM" with 0 shown as 12.
    static QString TimeText(const QTime& time, bool twentyFourHours);

public slots:
    void updateTime();

protected:
    void timerEvent(QTimerEvent*) override { updateTime(); }
};
