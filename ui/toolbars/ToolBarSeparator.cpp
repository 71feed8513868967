// ui/toolbars/ToolBarSeparator.cpp
// The thin space between groups of bar buttons: a sunken line under the "windows" style, plain space under any other.
#include "ui/toolbars/ToolBarSeparator.h"

#include <QEvent>
#include <QStyle>

ToolBarSeparator::ToolBarSeparator(Qt::Orientation orientation, QWidget* parent, const char* name)
    : QFrame(parent),
      m_orientation(orientation)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setOrientation(orientation);
}

void ToolBarSeparator::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    // Only the "windows" style draws a line; the others leave the space empty.
    if (style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0)
        setFrameStyle((orientation == Qt::Horizontal ? QFrame::VLine : QFrame::HLine) | QFrame::Sunken);
    else
        setFrameStyle(QFrame::NoFrame);
    updateGeometry();
}

QSize ToolBarSeparator::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(6, 0) : QSize(0, 6);
}

void ToolBarSeparator::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        setOrientation(m_orientation);
    QFrame::changeEvent(event);
}
