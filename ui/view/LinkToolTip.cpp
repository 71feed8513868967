// ui/view/LinkToolTip.cpp
// The tool tip of a document view: one text shown while the pointer rests inside one rectangle.
#include "ui/view/LinkToolTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

LinkToolTip::LinkToolTip(QWidget* widget) : QObject(widget), m_widget(widget)
{
    m_widget->installEventFilter(this);
}

LinkToolTip::~LinkToolTip()
{
    m_widget->removeEventFilter(this);
}

void LinkToolTip::setTip(const QString& text, const QRect& rect)
{
    m_text = text;
    m_rect = rect;
}

bool LinkToolTip::maybeTip(const QPoint& point)
{
    // The last row and column (right() and bottom()) count as inside.
    if (m_text.isEmpty() || !m_rect.contains(point))
        return false;
    QToolTip::showText(m_widget->mapToGlobal(point), m_text, m_widget, m_rect);
    return true;
}

bool LinkToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (!maybeTip(help->pos()))
            QToolTip::hideText();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
