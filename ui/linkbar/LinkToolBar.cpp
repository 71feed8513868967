// ui/linkbar/LinkToolBar.cpp
// The "Bookmark bar": a tool bar whose one widget is the link manager; it passes the hot list's calls on.
#include "ui/linkbar/LinkToolBar.h"

#include "ui/linkbar/LinkManager.h"

LinkToolBar::LinkToolBar(QMainWindow* mainWindow, const char* name)
    : CommonToolBar(tr("Bookmark bar"), mainWindow, name ? name : "linkbar")
{
    m_manager = new LinkManager(this, "manager");
    addWidget(m_manager);
    connect(this, &QToolBar::orientationChanged, m_manager, &LinkManager::setOrientation);
    connect(m_manager, &LinkManager::linkActivated, this, &LinkToolBar::linkActivated);
    connect(m_manager, &LinkManager::addCurrentPageActivated, this, &LinkToolBar::addCurrentPageActivated);
    connect(m_manager, &LinkManager::removeItemActivated, this, &LinkToolBar::removeItemActivated);
    connect(m_manager, &LinkManager::moveButtonActivated, this, &LinkToolBar::moveButtonActivated);
}

LinkToolBar::~LinkToolBar() = default;

void LinkToolBar::reconfigure()
{
    m_manager->reconfigure();
}

QSize LinkToolBar::sizeHint() const
{
    return m_manager->sizeHint() + QSize(4, 4);
}
