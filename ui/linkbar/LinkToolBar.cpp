// ui/linkbar/LinkToolBar.cpp
// The "Bookmark bar": a tool bar whose one widget is the link manager; it passes the hot list's calls on.
#include "ui/linkbar/LinkToolBar.h"

#include "ui/linkbar/LinkManager.h"

LinkToolBar::LinkToolBar(QWidget* parent, const char* name) : QToolBar(tr("Bookmark bar"), parent)
{
    setObjectName(QString::fromLatin1(name ? name : "linkbar"));
    m_manager = new LinkManager(this, "manager");
    addWidget(m_manager);
    connect(m_manager, &LinkManager::linkActivated, this, &LinkToolBar::linkActivated);
    connect(m_manager, &LinkManager::addCurrentPageActivated, this, &LinkToolBar::addCurrentPageActivated);
    connect(m_manager, &LinkManager::removeItemActivated, this, &LinkToolBar::removeItemActivated);
    connect(m_manager, &LinkManager::moveButtonActivated, this, &LinkToolBar::moveButtonActivated);
}

LinkToolBar::~LinkToolBar() = default;

QSize LinkToolBar::sizeHint() const
{
    return m_manager->sizeHint() + QSize(4, 4);
}
