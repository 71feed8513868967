// ui/toolbars/CommonToolBar.cpp
// The base of the main window's bars: hiding that is reported, placing by the location menu's numbers, and that menu.
#include "ui/toolbars/CommonToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

CommonToolBar::CommonToolBar(const QString& label, QMainWindow* mainWindow, const char* name)
    : QToolBar(label, mainWindow),
      m_mainWindow(mainWindow)
{
    setObjectName(QString::fromLatin1(name));
    setFloatable(false);
}

void CommonToolBar::hide()
{
    QToolBar::hide();
    emit hidden();
}

void CommonToolBar::setLocation(int location)
{
    static const Qt::ToolBarArea kAreas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea,
                                             Qt::RightToolBarArea};
    if (location < 0 || location > 3) {
        hide();
        return;
    }
    const Qt::ToolBarArea area = kAreas[location];
    if (!isAreaAllowed(area))
        return;
    if (m_mainWindow && m_mainWindow->toolBarArea(this) != area)
        m_mainWindow->addToolBar(area, this);
    show();
}

QMenu* CommonToolBar::createMenu(int* insertAt)
{
    auto* menu = new QMenu(this);
    QAction* title = menu->addSection(windowTitle());
    title->setProperty("tirelTitle", true);
    static const char* const kPlaces[] = {"&Top", "&Bottom", "&Left", "&Right"};
    static const Qt::ToolBarArea kAreas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea,
                                             Qt::RightToolBarArea};
    const Qt::ToolBarArea current = m_mainWindow ? m_mainWindow->toolBarArea(this) : Qt::NoToolBarArea;
    for (int place = 0; place < 4; ++place) {
        if (!isAreaAllowed(kAreas[place]))
            continue;
        QAction* entry = menu->addAction(tr(kPlaces[place]));
        entry->setData(place);
        entry->setCheckable(true);
        entry->setChecked(isVisible() && current == kAreas[place]);
    }
    if (insertAt)
        *insertAt = static_cast<int>(menu->actions().size());
    QAction* off = menu->addAction(tr("&Off"));
    off->setData(4);
    off->setCheckable(true);
    off->setChecked(!isVisible());
    return menu;
}
