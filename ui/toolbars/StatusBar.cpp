// ui/toolbars/StatusBar.cpp
// The main window's status bar: a one-line status message, the identity label and the clock.
#include "ui/toolbars/StatusBar.h"

#include "core/prefs/Prefs.h"
#include "ui/main/MainWindow.h"
#include "ui/toolbars/ClockLabel.h"
#include "ui/toolbars/ProgressLabel.h"
#include "url/registry/UrlRegistry.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace {

const Prefs* CurrentPrefs()
{
    const UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

}  // namespace

StatusBar::StatusBar(const QString& label, MainWindow* mainWindow)
    : CommonToolBar(label, mainWindow, "Status bar"),
      m_main(mainWindow)
{
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_status = new ProgressLabel(this, "status", 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_agent = new QLabel(QStringLiteral("Identify as Tirel"), this);
    m_agent->setObjectName(QStringLiteral("agent"));
    m_agent->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    m_clock = new ClockLabel(this);
    m_clock->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    const int height = m_clock->sizeHint().height();
    m_status->setMinimumHeight(height);
    m_agent->setMinimumHeight(height);
    // The message takes the room that is left; its text never asks for more.
    m_status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addWidget(m_status);
    addWidget(m_agent);
    m_clockAction = addWidget(m_clock);
    for (QWidget* widget :
         {static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_agent), static_cast<QWidget*>(m_clock)})
        widget->installEventFilter(this);
    reconfigure();
}

QString StatusBar::messageText() const
{
    return m_status->text();
}

bool StatusBar::clockShown() const
{
    return m_clockAction->isVisible();
}

void StatusBar::message(const QString& text)
{
    m_status->setLine(text);
}

void StatusBar::clear()
{
    m_status->clear();
}

void StatusBar::reconfigure()
{
    const Prefs* prefs = CurrentPrefs();
    setShowClock(!prefs || prefs->GetShowClock());
}

void StatusBar::setShowClock(bool on)
{
    m_clockAction->setVisible(on);
}

void StatusBar::updateClock()
{
    m_clock->updateTime();
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // The context-menu event that follows the right press stops here: passed on, it would
    // reach the main window, which opens its list of bars over the bar's menu.
    if (event->type() == QEvent::ContextMenu) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
        return CommonToolBar::eventFilter(watched, event);
    const Prefs* prefs = CurrentPrefs();
    const bool clock = prefs && prefs->GetShowClock();
    const bool hours = prefs && prefs->Get24HourClock();
    QMenu* menu = createMenu();
    if (!menu)
        return true;
    QAction* before = menu->actions().value(propertiesIndex());
    auto* showClock = new QAction(tr("Show &clock"), menu);
    showClock->setCheckable(true);
    showClock->setChecked(clock);
    auto* twentyFour = new QAction(tr("Use &24 hour clock"), menu);
    twentyFour->setCheckable(true);
    twentyFour->setChecked(hours);
    menu->insertAction(before, showClock);
    menu->insertAction(before, twentyFour);
    menu->insertSeparator(before);
    QAction* chosen = menu->exec(QCursor::pos());
    if (chosen == showClock)
        m_main->statusBarShowClock(!clock);
    else if (chosen == twentyFour)
        m_main->statusBar24HourClock(!hours);
    // The places and Properties act through their own connections.
    delete menu;
    return true;
}
