// ui/toolbars/ToolBarButton.cpp
// A bar button with three looks (image, text, both), an optional border and a fixed or natural width.
#include "ui/toolbars/ToolBarButton.h"

#include <QFontMetrics>

ToolBarButton::ToolBarButton(QWidget* parent, const char* name) : QToolButton(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::NoFocus);
    setLook(3);
}

void ToolBarButton::setLook(int look)
{
    m_look = look >= 1 && look <= 3 ? look : 3;
    setToolButtonStyle(m_look == 1       ? Qt::ToolButtonIconOnly
                           : m_look == 2 ? Qt::ToolButtonTextOnly
                                         : Qt::ToolButtonTextBesideIcon);
    updateGeometry();
}

void ToolBarButton::setNaturalWidth()
{
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
}

QSize ToolBarButton::sizeHint() const
{
    QSize size = QToolButton::sizeHint();
    if (m_look == 1)
        return size;
    // Wide enough for the widest of the texts it may show.
    const QFontMetrics metrics(font());
    int widest = metrics.horizontalAdvance(text());
    for (const QString& label : m_labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    return QSize(std::max(size.width(), size.width() - metrics.horizontalAdvance(text()) + widest), size.height());
}
