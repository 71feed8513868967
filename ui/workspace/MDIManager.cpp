// ui/workspace/MDIManager.cpp
// The multiple-document workspace of the main window: adopts, activates, maximizes, arranges and closes its windows.
#include "ui/workspace/MDIManager.h"

#include "ui/workspace/WorkspaceWindow.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

MDIManager::MDIManager(QWidget* parent, const char* name) : QMdiArea(parent)
{
    setObjectName(QString::fromLatin1(name));
    connect(this, &QMdiArea::subWindowActivated, this, &MDIManager::frameActivated);
}

MDIManager::~MDIManager()
{
    // The frames go with the area's children after this body: nothing of this class may
    // hear of them then.
    disconnect(this, &QMdiArea::subWindowActivated, this, &MDIManager::frameActivated);
    for (const QPointer<QMdiSubWindow>& frame : std::as_const(m_frames)) {
        if (!frame)
            continue;
        frame->disconnect(this);
        if (frame->widget())
            frame->widget()->disconnect(this);
    }
}

void MDIManager::addWindow(WorkspaceWindow* window)
{
    auto* frame = new QMdiSubWindow(nullptr);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWidget(window);
    frame->hide();
    addSubWindow(frame);
    m_frames.append(frame);
    // The window's end is the frame's end: a window closed or deleted by itself takes its
    // frame along.
    QPointer<QMdiSubWindow> guard(frame);
    connect(window, &QObject::destroyed, this, [this, guard, frame] {
        frameDestroyed(frame);
        if (guard)
            guard->deleteLater();
    });
}

void MDIManager::adoptWindow(QWidget* window)
{
    QMdiSubWindow* frame = frameOf(window);
    if (!frame)
        return;
    // The frame's title bar shows the window's own icon, set after the frame wrapped it.
    if (!window->windowIcon().isNull())
        frame->setWindowIcon(window->windowIcon());
    frame->show();
    if (m_openInBackground) {
        frame->lower();
        if (m_active)
            m_active->raise();
    }
    if (m_automaticTile) {
        activateWindow(window);
        tileVertical();
    } else if (m_maximizeFirstWindow && frames().size() == 1) {
        maximizeWindow(window, true);
    } else {
        activateWindow(window);
    }
}

QMdiSubWindow* MDIManager::frameOf(QWidget* window) const
{
    if (!window)
        return nullptr;
    for (const QPointer<QMdiSubWindow>& frame : m_frames) {
        if (frame && frame->widget() == window)
            return frame;
    }
    return nullptr;
}

QList<QMdiSubWindow*> MDIManager::frames() const
{
    QList<QMdiSubWindow*> list;
    for (const QPointer<QMdiSubWindow>& frame : m_frames) {
        if (frame && frame->widget())
            list.append(frame);
    }
    return list;
}

QWidget* MDIManager::activeWindow() const
{
    return m_active ? m_active->widget() : nullptr;
}

QList<QWidget*> MDIManager::windowList() const
{
    QList<QWidget*> list;
    for (QMdiSubWindow* frame : frames()) {
        if (!frame->widget()->isHidden())
            list.append(frame->widget());
    }
    return list;
}

void MDIManager::activateWindow(QWidget* window, bool notifyIfActive)
{
    if (m_openInBackground) {
        emit windowActivated(window, true);
        return;
    }
    QMdiSubWindow* frame = frameOf(window);
    if (!frame)
        return;
    if (frame == m_active) {
        if (notifyIfActive)
            emit windowActivated(window, false);
        return;
    }
    m_active = frame;
    if (!frame->isMinimized())
        frame->show();
    setActiveSubWindow(frame);
    frame->raise();
    emit windowActivated(window, false);
}

void MDIManager::frameActivated(QMdiSubWindow* frame)
{
    // Null when the application as a whole lost the focus: the active window stays.
    if (!frame || frame == m_active || !frame->widget())
        return;
    // A window opening in the background does not take the activation from the active one.
    if (m_openInBackground) {
        if (m_active)
            setActiveSubWindow(m_active);
        return;
    }
    m_active = frame;
    emit windowActivated(frame->widget(), false);
}

void MDIManager::frameDestroyed(QObject* object)
{
    int index = -1;
    for (int i = 0; i < m_frames.size(); ++i) {
        if (m_frames[i].data() == object || m_frames[i].isNull()) {
            index = i;
            break;
        }
    }
    const bool wasActive = index >= 0 && (m_active.data() == object || m_active.isNull());
    // The neighbour of the active window: the one added before it, else the one after it.
    QMdiSubWindow* neighbour = nullptr;
    if (index >= 0 && wasActive) {
        for (int i = index - 1; i >= 0 && !neighbour; --i) {
            if (m_frames[i] && m_frames[i]->widget())
                neighbour = m_frames[i];
        }
        for (int i = index + 1; i < m_frames.size() && !neighbour; ++i) {
            if (m_frames[i] && m_frames[i]->widget())
                neighbour = m_frames[i];
        }
    }
    if (index >= 0)
        m_frames.removeAt(index);
    m_frames.removeIf([](const QPointer<QMdiSubWindow>& frame) { return frame.isNull(); });
    if (wasActive)
        m_active = nullptr;
    if (neighbour)
        activateWindow(neighbour->widget());
    if (m_automaticTile)
        tileVertical();
    if (frames().isEmpty())
        emit empty();
}

void MDIManager::showWindow(QWidget* window, bool)
{
    QMdiSubWindow* frame = frameOf(window);
    if (!frame)
        return;
    const bool someMaximized = std::any_of(m_frames.begin(), m_frames.end(),
                                           [](const QPointer<QMdiSubWindow>& f) { return f && f->isMaximized(); });
    if (someMaximized)
        frame->showMaximized();
    else
        frame->showNormal();
    activateWindow(window, true);
}

void MDIManager::minimizeWindow(QWidget* window, bool)
{
    if (QMdiSubWindow* frame = frameOf(window))
        frame->showMinimized();
}

void MDIManager::maximizeWindow(QWidget* window, bool)
{
    if (m_openInBackground) {
        emit windowActivated(window, true);
        return;
    }
    QMdiSubWindow* frame = frameOf(window);
    if (!frame)
        return;
    const bool wasMinimized = frame->isMinimized();
    frame->showMaximized();
    activateWindow(window, wasMinimized);
}

void MDIManager::raiseWindow(QWidget* window, bool noAnimation)
{
    QMdiSubWindow* frame = frameOf(window);
    if (!frame)
        return;
    if (frame->isMinimized())
        showWindow(window, noAnimation);
    else
        activateWindow(window);
}

void MDIManager::closeWindow(QWidget* window)
{
    if (QMdiSubWindow* frame = frameOf(window))
        frame->close();
}

void MDIManager::closeActiveWindow()
{
    if (m_active)
        m_active->close();
}

void MDIManager::setWindowGeometry(QWidget* window, const QRect& rect)
{
    QMdiSubWindow* frame = frameOf(window);
    if (!frame)
        return;
    QRect geometry = rect;
    if (geometry.top() < 0)
        geometry.moveTop(0);
    if (geometry.left() < 0 && geometry.right() > viewport()->width())
        geometry = QRect(0, geometry.top(), viewport()->width(), geometry.height());
    if (!frame->isMaximized() && !frame->isMinimized())
        frame->setGeometry(geometry);
}

bool MDIManager::isActiveChild(QWidget* frame) const
{
    return !m_active || frame == m_active.data();
}

void MDIManager::setAnimateInterval(int milliseconds)
{
    m_animateInterval = std::clamp(milliseconds, 1, 500);
}

void MDIManager::cascade()
{
    cascadeSubWindows();
}

void MDIManager::tileVertical()
{
    tileSubWindows();
}

void MDIManager::tileHorizontal()
{
    tileSubWindows();
}

void MDIManager::minimizeAllWindows()
{
    for (QMdiSubWindow* frame : frames())
        frame->showMinimized();
}

void MDIManager::arrangeIcons()
{
    // The area keeps its minimized frames in a row at its bottom by itself.
}

void MDIManager::activateNextWindow()
{
    stepWindow(1);
}

void MDIManager::activatePreviousWindow()
{
    stepWindow(-1);
}

void MDIManager::stepWindow(int step)
{
    QList<QMdiSubWindow*> list = frames();
    if (m_bypassIcons)
        list.removeIf([](QMdiSubWindow* frame) { return frame->isMinimized() || frame->isHidden(); });
    if (list.isEmpty())
        return;
    if (!m_active) {
        activateWindow(list.first()->widget());
        return;
    }
    const int index = std::max(0, static_cast<int>(list.indexOf(m_active.data())));
    const int count = static_cast<int>(list.size());
    activateWindow(list[(index + step + count) % count]->widget());
}

void MDIManager::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_windowMenu)
        m_windowMenu->popup(event->globalPosition().toPoint());
    QMdiArea::mousePressEvent(event);
}
