// ui/toolbars/ToolArrowButton.cpp
// The arrow at the end of a bar whose buttons do not fit: its menu lists the buttons that are cut off.
#include "ui/toolbars/ToolArrowButton.h"

#include "ui/toolbars/ToolbarImages.h"

#include <QMenu>
#include <QPainter>
#include <QToolButton>

// Draws a zigzag edge and holds a child arrow button that opens the overflow menu. A press emits
// syncMenu so that a listener can fill the menu, then pops it up; a chosen entry goes out again
// through activated. A change of orientation replaces the child button but keeps the menu.
ToolArrowButton::ToolArrowButton(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent),
      m_orientation(orientation)
{
    makeButton();
}

void ToolArrowButton::setOrientation(Qt::Orientation orientation)
{
    if (orientation == m_orientation && m_button)
        return;
    m_orientation = orientation;
    makeButton();
}

void ToolArrowButton::makeButton()
{
    // The old button dies here, so a pointer from button() must be fetched again after a change of
    // orientation.
    delete m_button;
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("arrow"));
    m_button->setArrowType(m_orientation == Qt::Horizontal ? Qt::RightArrow : Qt::DownArrow);
    m_button->setAutoRaise(true);
    m_button->setAutoRepeat(false);
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::pressed, this, &ToolArrowButton::popupMenuPressed);
    // A new child brings no resize event to its parent, so the layout code is called directly; it
    // ignores its argument.
    resizeEvent(nullptr);
    // Qt leaves a child hidden when it is added to a parent already on screen.
    if (isVisible())
        m_button->show();
}

QMenu* ToolArrowButton::menu()
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        connect(m_menu, &QMenu::triggered, this, &ToolArrowButton::activated);
    }
    return m_menu;
}

void ToolArrowButton::showOnTop()
{
    show();
    raise();
    m_button->show();
    m_button->raise();
}

void ToolArrowButton::popupMenuPressed()
{
    // Filling comes first because the popup's position is computed from the menu's size hint.
    emit syncMenu();
    popupBesideWidget(menu(), m_button);
    // The open menu takes the mouse release, so the button is raised by hand.
    m_button->setDown(false);
}

void ToolArrowButton::resizeEvent(QResizeEvent*)
{
    if (!m_button)
        return;
    // The 7 pixels left free hold the zigzag: a 20 x 30 horizontal arrow puts its button at (7, 2)
    // with size 13 x 26.
    if (m_orientation == Qt::Horizontal)
        m_button->setGeometry(7, 2, width() - 7, height() - 4);
    else
        m_button->setGeometry(2, 7, width() - 4, height() - 7);
}

void ToolArrowButton::paintEvent(QPaintEvent*)
{
    // A zigzag edge on the side that faces the cut-off buttons.
    QPainter painter(this);
    QPolygon edge;
    const int h = height();
    const int w = width();
    if (m_orientation == Qt::Horizontal)
        edge << QPoint(0, 0) << QPoint(3, h / 4) << QPoint(0, h / 2) << QPoint(3, 3 * h / 4) << QPoint(0, h);
    else
        edge << QPoint(0, 0) << QPoint(w / 4, 3) << QPoint(w / 2, 0) << QPoint(3 * w / 4, 3) << QPoint(w, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawPolyline(edge);
    edge.translate(m_orientation == Qt::Horizontal ? QPoint(1, 0) : QPoint(0, 1));
    painter.setPen(palette().color(QPalette::Midlight));
    painter.drawPolyline(edge);
}
