// ui/workspace/WorkspaceWindow.cpp
// The base of every window of the workspace: its Window-menu id, window-bar icons, and closed and hidden signals.
#include "ui/workspace/WorkspaceWindow.h"

#include "ui/workspace/MDIManager.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QPainter>

namespace {

// A 20 x 16 page in greys: columns 3 to 17, the top-right corner folded, dark right and
// bottom edges with a shadow below; lines of text on the ready page.
QPixmap MakePage(bool withLines)
{
    QPixmap pixmap(20, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xff, 0xff));
    painter.drawPolygon(QPolygon({QPoint(3, 0), QPoint(13, 0), QPoint(17, 4), QPoint(17, 14), QPoint(3, 14)}));
    painter.setPen(QColor(0x39, 0x39, 0x39));
    painter.drawLine(17, 4, 17, 14);
    painter.drawLine(3, 14, 17, 14);
    painter.setPen(QColor(0x9c, 0x9c, 0x9c));
    painter.drawLine(3, 0, 3, 13);
    painter.drawLine(3, 0, 13, 0);
    painter.drawLine(13, 0, 17, 4);
    painter.drawLine(13, 0, 13, 4);
    painter.drawLine(13, 4, 17, 4);
    painter.setPen(QColor(0xbd, 0xbd, 0xbd));
    painter.drawLine(4, 15, 18, 15);
    painter.drawLine(18, 5, 18, 15);
    if (withLines) {
        painter.setPen(QColor(0x5a, 0x5a, 0x5a));
        for (int y = 4; y <= 12; y += 2)
            painter.drawLine(5, y, y < 6 ? 11 : 15, y);
    }
    return pixmap;
}

}  // namespace

WorkspaceWindow::WorkspaceWindow(MDIManager* manager, const char* name, Qt::WindowFlags flags)
    : QMainWindow(nullptr, flags),
      m_manager(manager)
{
    setObjectName(QString::fromLatin1(name));
    if (m_manager)
        m_manager->addWindow(this);
}

WorkspaceWindow::~WorkspaceWindow() = default;

void WorkspaceWindow::setStaysOnTop(bool on)
{
    m_staysOnTop = on;
}

void WorkspaceWindow::setView(QWidget* widget)
{
    if (!widget)
        return;
    if (!widget->windowTitle().isEmpty())
        setWindowTitle(widget->windowTitle());
    if (!widget->windowIcon().isNull())
        setWindowIcon(widget->windowIcon());
    widget->setParent(this);
    widget->move(0, 0);
    widget->show();
    setCentralWidget(widget);
}

const QPixmap& WorkspaceWindow::defaultDownloadIcon()
{
    // Kept for the whole run: a pixmap must not outlive the application it was made in.
    static const QPixmap* pixmap = new QPixmap(MakePage(false));
    return *pixmap;
}

const QPixmap& WorkspaceWindow::defaultReadyIcon()
{
    static const QPixmap* pixmap = new QPixmap(MakePage(true));
    return *pixmap;
}

QMenu* WorkspaceWindow::actionMenu()
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* workspace = qobject_cast<MDIManager*>(up))
            return workspace->createActionMenu(this);
    }
    return nullptr;
}

void WorkspaceWindow::closeEvent(QCloseEvent* event)
{
    if (testAttribute(Qt::WA_DeleteOnClose))
        emit closed(this);
    QMainWindow::closeEvent(event);
}

void WorkspaceWindow::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        emit hidden(this);
    QMainWindow::hideEvent(event);
}
