// ui/toolbars/ButtonToolBar.cpp
// The main window's bar of command buttons: a placeable bar holding one ButtonManager.
#include "ui/toolbars/ButtonToolBar.h"

#include "ui/toolbars/ButtonManager.h"

// Passes calls through to a single ButtonManager, which follows the bar's orientation by signal
// and supplies the size hint the bar enlarges slightly.
ButtonToolBar::ButtonToolBar(const QString& label, QMainWindow* mainWindow, QObject* receiver)
    : CommonToolBar(label, mainWindow, "button bar")
{
    m_manager = new ButtonManager(receiver, this);
    m_manager->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(m_manager);
    connect(this, &QToolBar::orientationChanged, m_manager, &ButtonManager::setOrientation);
}

void ButtonToolBar::setButtonEnabled(int id, bool on)
{
    m_manager->setButtonEnabled(id, on);
}

void ButtonToolBar::reconfigure()
{
    m_manager->reconfigure();
}

QSize ButtonToolBar::sizeHint() const
{
    return m_manager->sizeHint() + QSize(4, 4);
}

void ButtonToolBar::setBookmarkMenu(QMenu* menu)
{
    // 14 is the id of Bookmarks in the manager's table, the one button without a slot, so its menu
    // is its action.
    m_manager->setButtonPopup(14, menu);
}
