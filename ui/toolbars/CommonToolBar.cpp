// ui/toolbars/CommonToolBar.cpp
// The base of the main window's bars: hiding that is reported, placing by the location menu's numbers, and that menu.
#include "ui/toolbars/CommonToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMetaObject>

// Docks a bar in one of four areas of its main window or hides it, driven by numbers that the
// location menu's entries carry. Each entry calls setLocation with its number when triggered.
// Building the menu also records where the properties row stands, so a caller must build it before
// asking for that index.
CommonToolBar::CommonToolBar(const QString& label, QMainWindow* mainWindow, const char* name)
    : QToolBar(label, mainWindow),
      m_mainWindow(mainWindow)
{
    setObjectName(QString::fromLatin1(name));
    setFloatable(false);
}

void CommonToolBar::hide()
{
    // QWidget::hide is not virtual, so a call through a base pointer bypasses this method and
    // hidden() is not emitted.
    QToolBar::hide();
    emit hidden();
}

void CommonToolBar::setLocation(int location)
{
    static const Qt::ToolBarArea kAreas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea,
                                             Qt::RightToolBarArea};
    // Off is 4 and has no area, so it ends here, as does any other number outside 0 to 3.
    if (location < 0 || location > 3) {
        hide();
        return;
    }
    const Qt::ToolBarArea area = kAreas[location];
    if (!isAreaAllowed(area))
        return;
    // A bar already in that area is not added again, which would move it to the end of the area.
    if (m_mainWindow && m_mainWindow->toolBarArea(this) != area)
        m_mainWindow->addToolBar(area, this);
    show();
}

void CommonToolBar::showProperties()
{
    // Only the program's main window has the preference dialog.
    if (m_mainWindow && qstrcmp(m_mainWindow->metaObject()->className(), "MainWindow") == 0)
        QMetaObject::invokeMethod(m_mainWindow, "preferences", Q_ARG(int, 2));
}

QMenu* CommonToolBar::createMenu(QMenu* parent)
{
    if (!m_mainWindow)
        return nullptr;
    auto* menu = new QMenu(parent ? static_cast<QWidget*>(parent) : static_cast<QWidget*>(this));
    if (parent) {
        parent->addSeparator();
        menu->setTitle(tr("Toolb&ar"));
        parent->addMenu(menu);
    }
    QAction* title = menu->addSection(windowTitle());
    title->setProperty("tirelTitle", true);
    menu->addSeparator();
    static const char* const kPlaces[] = {"&Top", "&Bottom", "&Left", "&Right"};
    static const Qt::ToolBarArea kAreas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea,
                                             Qt::RightToolBarArea};
    const Qt::ToolBarArea current = m_mainWindow->toolBarArea(this);
    auto addPlace = [&](const QString& text, int place, bool checked) {
        QAction* entry = menu->addAction(text);
        entry->setData(place);
        entry->setCheckable(true);
        entry->setChecked(checked);
        connect(entry, &QAction::triggered, this, [this, place] { setLocation(place); });
    };
    for (int place = 0; place < 4; ++place) {
        // The place keeps its number even if others are left out, so the data stays valid for
        // setLocation.
        if (isAreaAllowed(kAreas[place]))
            addPlace(tr(kPlaces[place]), place, isVisible() && current == kAreas[place]);
    }
    addPlace(tr("&Off"), 4, !isVisible());
    menu->addSeparator();
    // Taken just before the row is added, so the count is its index. With all four places: title,
    // separator, four places, Off and separator make 8.
    m_propertiesIndex = static_cast<int>(menu->actions().size());
    QAction* properties = menu->addAction(tr("&Properties..."));
    connect(properties, &QAction::triggered, this, &CommonToolBar::showProperties);
    return menu;
}
