// ui/toolbars/StatusBar.h
// The main window's status bar: a one-line status message, the identity label and the clock.
#pragma once

#include "ui/toolbars/CommonToolBar.h"

class ClockLabel;
class MainWindow;
class ProgressLabel;
class QLabel;

// Messages are plain text on one line (pages supply them) and never widen the bar. It docks
// at the top or the bottom only; a right click on its labels opens its location menu with the
// two clock entries.
class StatusBar : public CommonToolBar {
    Q_OBJECT
public:
    StatusBar(const QString& label, MainWindow* mainWindow);

    QString messageText() const;
    bool clockShown() const;

public slots:
    void message(const QString& text);
    void clear();
    void reconfigure();
    void setShowClock(bool on);
    void updateClock();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow* m_main;
    ProgressLabel* m_status;
    QLabel* m_agent;
    ClockLabel* m_clock;
    QAction* m_clockAction = nullptr;
};
