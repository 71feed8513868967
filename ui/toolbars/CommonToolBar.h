// ui/toolbars/CommonToolBar.h
// The base of the main window's bars: hiding that is reported, placing by the location menu's numbers, and that menu.
#pragma once

#include <QToolBar>

class QMainWindow;
class QMenu;

// Location-menu numbers: 0 top, 1 bottom, 2 left, 3 right, 4 off. The menu starts with a
// title row (the bar's label) and a separator, then the places the bar may take, Off, a
// separator and "&Properties..."; a bar inserts its own entries at propertiesIndex (the place
// of "&Properties...") and a separator behind them.
class CommonToolBar : public QToolBar {
    Q_OBJECT
public:
    CommonToolBar(const QString& label, QMainWindow* mainWindow, const char* name);

    // Moves the bar to the dock of the number and shows it; 4 hides it.
    void setLocation(int location);
    // The location menu, owned by the caller; entries carry their numbers as data and move
    // the bar. With a parent menu, the parent gets a separator and a "Toolb&ar" sub-menu
    // entry opening it. Null without a main window.
    QMenu* createMenu(QMenu* parent = nullptr);
    // The position of "&Properties..." in the menu built last (all rows counted), -1 before.
    int propertiesIndex() const { return m_propertiesIndex; }

public slots:
    void hide();
    // The main window's preferences at the tool-bar page.
    void showProperties();

signals:
    void hidden();

protected:
    QMainWindow* m_mainWindow;
    int m_propertiesIndex = -1;
};
