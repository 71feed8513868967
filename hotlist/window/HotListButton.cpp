// hotlist/window/HotListButton.cpp
// A button of the hot-list window's bar: a text or a picture, sized to it, raised under the mouse.
#include "hotlist/window/HotListButton.h"

#include <QFontMetrics>

#include <algorithm>

// Makes flat tool buttons that take no keyboard focus and announce a press before handling it.
HotListButton::HotListButton(const QString& text, QWidget* parent) : QToolButton(parent)
{
    setText(text);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

HotListButton::HotListButton(const QPixmap& picture, QWidget* parent) : QToolButton(parent), m_picture(picture)
{
    setIcon(QIcon(picture));
    setIconSize(picture.size());
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

QSize HotListButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height() + 4;
    if (!m_picture.isNull()) {
        // A picture button is at least as high as a text button, so both line up in one bar. With
        // a line height of 20, a 16 by 16 picture gives 24 by 20.
        const int height = std::max(lineHeight, m_picture.height());
        return QSize(std::max(height, m_picture.width() + 8), height);
    }
    // An empty text is measured as one letter, so the button never shrinks to nothing.
    const QString shown = text().isEmpty() ? QStringLiteral("M") : text();
    return QSize(std::max(metrics.horizontalAdvance(shown) + 8, lineHeight), lineHeight);
}

QSize HotListButton::minimumSizeHint() const
{
    return sizeHint();
}

void HotListButton::mousePressEvent(QMouseEvent* event)
{
    emit aboutToPress(this);
    QToolButton::mousePressEvent(event);
}
