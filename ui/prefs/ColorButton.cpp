// ui/prefs/ColorButton.cpp
// A push button showing a colour: a click opens the colour chooser, and colours drag off and drop on it.
#include "ui/prefs/ColorButton.h"

#include "ui/prefs/StandardDialogs.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <qdrawutil.h>

ColorButton::ColorButton(QWidget* parent, const char* name) : QPushButton(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAcceptDrops(true);
    // Every click (a release over the button, the keyboard) opens the chooser.
    connect(this, &QPushButton::clicked, this, &ColorButton::chooseColor);
}

ColorButton::~ColorButton() = default;

void ColorButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ColorButton::mousePressEvent(QMouseEvent* event)
{
    m_pressPosition = event->position().toPoint();
    m_dragged = false;
    QPushButton::mousePressEvent(event);
}

void ColorButton::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && !m_dragged) {
        const QPoint moved = event->position().toPoint() - m_pressPosition;
        if (moved.manhattanLength() > QApplication::startDragDistance()) {
            m_dragged = true;
            // The drag takes the press over: the button goes up and no click follows.
            setDown(false);
            startColorDrag();
            return;
        }
    }
    QPushButton::mouseMoveEvent(event);
}

void ColorButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release over the button after a drag is no click: the drag set the button up.
    QPushButton::mouseReleaseEvent(event);
    m_dragged = false;
}

void ColorButton::chooseColor()
{
    setDown(false);
    QColor chosen = m_color;
    if (!StandardDialogs::Installed()->chooseColor(chosen, this, tr("Select Color")))
        return;
    m_color = chosen;
    update();
    emit changed(m_color);
}

void ColorButton::startColorDrag()
{
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setColorData(m_color);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

void ColorButton::dragEnterEvent(QDragEnterEvent* event)
{
    const QColor carried = qvariant_cast<QColor>(event->mimeData()->colorData());
    if (isEnabled() && event->mimeData()->hasColor() && carried.isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColorButton::dropEvent(QDropEvent* event)
{
    const QColor carried = qvariant_cast<QColor>(event->mimeData()->colorData());
    if (!isEnabled() || !carried.isValid()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_color = carried;
    update();
    emit changed(m_color);
}

void ColorButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    QRect label = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(5, 5, -5, -5);
    if (isDown())
        label.translate(1, 1);
    QPainter painter(this);
    qDrawShadePanel(&painter, label, palette(), true, 1);
    const QRect inside = label.adjusted(1, 1, -1, -1);
    painter.fillRect(inside, isEnabled() ? m_color : palette().color(backgroundRole()));
}
