// ui/windowbar/WindowToolBar.cpp
// The window bar: a placeable bar holding one WindowButtonManager, reporting clicks, drops, hovered titles and its own showing.
#include "ui/windowbar/WindowToolBar.h"

#include "ui/windowbar/WindowButtonManager.h"

#include <QHideEvent>
#include <QShowEvent>

WindowToolBar::WindowToolBar(const QString& label, QMainWindow* mainWindow)
    : CommonToolBar(label, mainWindow, "window bar")
{
    m_manager = new WindowButtonManager(this, "manager");
    m_manager->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(m_manager);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(this, &QToolBar::orientationChanged, m_manager, &WindowButtonManager::setOrientation);
    connect(m_manager, &WindowButtonManager::clicked, this, &WindowToolBar::clicked);
    connect(m_manager, &WindowButtonManager::urlDropped, this, &WindowToolBar::urlDropped);
    connect(m_manager, &WindowButtonManager::buttonBorderCrossed, this, &WindowToolBar::buttonBorderCrossed);
}

void WindowToolBar::addButton(QWidget* window)
{
    // The title follows through setButtonText.
    m_manager->addButton(QStringLiteral("..."), window);
}

void WindowToolBar::removeButton(QWidget* window)
{
    m_manager->removeButton(window);
}

void WindowToolBar::removeAllButtons()
{
    m_manager->removeAllButtons();
}

void WindowToolBar::setActive(QWidget* window, bool on)
{
    m_manager->setActive(window, on);
}

void WindowToolBar::setButtonText(QWidget* window, const QString& title)
{
    m_manager->setButtonText(window, title);
}

void WindowToolBar::reconfigure()
{
    m_manager->reconfigure();
}

QSize WindowToolBar::sizeHint() const
{
    // At least the manager and 4 pixels each way; the bar's own margins and handle come on top.
    return QToolBar::sizeHint().expandedTo(m_manager->sizeHint() + QSize(4, 4));
}

void WindowToolBar::showEvent(QShowEvent* event)
{
    CommonToolBar::showEvent(event);
    if (!event->spontaneous())
        emit buttonsHidden(false);
}

void WindowToolBar::hideEvent(QHideEvent* event)
{
    CommonToolBar::hideEvent(event);
    if (!event->spontaneous())
        emit buttonsHidden(true);
}
