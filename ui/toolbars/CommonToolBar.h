// ui/toolbars/CommonToolBar.h
// The base of the main window's bars: hiding that is reported, placing by the location menu's numbers, and that menu.
#pragma once

#include <QToolBar>

class QMainWindow;
class QMenu;

// Location-menu numbers: 0 top, 1 bottom, 2 left, 3 right, 4 off. The menu starts with a
// title row (the bar's label), then the places the bar may take and Off.
class CommonToolBar : public QToolBar {
    Q_OBJECT
public:
    CommonToolBar(const QString& label, QMainWindow* mainWindow, const char* name);

    // Moves the bar to the dock of the number and shows it; 4 hides it.
    void setLocation(int location);
    // The location menu; entries carry their numbers as data. *insertAt is the index where a
    // bar puts its own entries (after the places).
    QMenu* createMenu(int* insertAt = nullptr);

public slots:
    void hide();

signals:
    void hidden();

protected:
    QMainWindow* m_mainWindow;
};
