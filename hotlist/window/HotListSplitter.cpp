// hotlist/window/HotListSplitter.cpp
// The bar between the folder tree and the entry list: five buttons, and a handle that moves the border.
#include "hotlist/window/HotListSplitter.h"

#include "hotlist/window/HotListButton.h"
#include "hotlist/window/HotListView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// A 9 x 8 arrow pointing up.
QPixmap ParentPicture()
{
    QPixmap picture(9, 8);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // Row 0 paints the single pixel x = 4 and row 3 the span from 1 to 7, so the head grows by one
    // pixel on both sides per row. The stem then starts at row 4, 3 wide and centred on x = 4.
    for (int row = 0; row < 4; ++row)
        painter.drawLine(4 - row, row, 4 + row, row);
    painter.fillRect(3, 4, 3, 4, Qt::black);
    return picture;
}

// An 8 x 8 plus sign.
QPixmap AddPicture()
{
    QPixmap picture(8, 8);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(3, 0, 2, 8, Qt::black);
    painter.fillRect(0, 3, 8, 2, Qt::black);
    return picture;
}

}  // namespace

HotListSplitter::HotListSplitter(QWidget* parent, const char* name) : QFrame(parent)
{
    setObjectName(QString::fromLatin1(name));
    setFont(QApplication::font());
    m_buttonBar = new QWidget(this);
    m_buttonBar->setFont(QApplication::font());
    auto* layout = new QHBoxLayout(m_buttonBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(2);
    auto* parentButton = new HotListButton(ParentPicture(), m_buttonBar);
    parentButton->setToolTip(tr("Move to parent folder"));
    auto* addButton = new HotListButton(AddPicture(), m_buttonBar);
    addButton->setToolTip(tr("Add current page"));
    layout->addWidget(parentButton);
    layout->addWidget(addButton);
    layout->addSpacing(2);
    // The two picture buttons have to stay at positions 0 and 1, because addMenu subtracts 2 from
    // a button's position to get its menu number.
    m_buttons = {parentButton, addButton};
    for (const QString& text : {tr("File"), tr("Edit"), tr("New")}) {
        auto* button = new HotListButton(text, m_buttonBar);
        connect(button, &HotListButton::aboutToPress, this, &HotListSplitter::addMenu);
        layout->addWidget(button);
        m_buttons.append(button);
    }
    layout->addSpacing(2);
    // With a parent of another class the two picture buttons stay unconnected and a press on them
    // does nothing.
    if (auto* window = qobject_cast<HotListView*>(parent)) {
        connect(parentButton, &QToolButton::clicked, window, &HotListView::slotGotoParentItem);
        connect(addButton, &QToolButton::clicked, window, &HotListView::slotAddCurrent);
    }
}

QSize HotListSplitter::sizeHint() const
{
    const QSize bar = m_buttonBar->sizeHint();
    // resizeEvent puts the button bar at x = 12, so 24 extra pixels leave 12 free on both sides at
    // this width.
    return QSize(bar.width() + 24, bar.height());
}

QSize HotListSplitter::minimumSizeHint() const
{
    return sizeHint();
}

void HotListSplitter::addMenu(HotListButton* button)
{
    // The File, Edit and New menus; each sets its entries' states as it opens.
    auto* window = qobject_cast<HotListView*>(parentWidget());
    if (!window || button->menu())
        return;
    // "File" is at position 2 and asks for menu 0, "Edit" for 1 and "New" for 2. A null answer
    // leaves the button without a menu, so the next press asks again.
    if (QMenu* menu = window->barMenu(m_buttons.indexOf(button) - 2)) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
}

void HotListSplitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_buttonBar->hide();
    // The press height inside the splitter is kept so that the border does not jump to the mouse.
    // With a press at 5 and the mouse at 205 in the window, follow works out 200 as the new top.
    m_pressOffset = event->position().toPoint().y();
    m_moving = true;
}

void HotListSplitter::follow(const QPoint& globalPosition)
{
    auto* window = qobject_cast<HotListView*>(parentWidget());
    if (!window)
        return;
    int y = window->mapFromGlobal(globalPosition).y() - m_pressOffset;
    // The position goes through the window's clamp first, and a false answer leaves the splitter
    // where it is.
    if (window->clampSplitterPosition(y, height()))
        window->moveSplitter(y);
}

void HotListSplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (m_moving && (event->buttons() & Qt::LeftButton))
        follow(event->globalPosition().toPoint());
}

void HotListSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_moving || event->button() != Qt::LeftButton)
        return;
    m_moving = false;
    // The release position is applied too, so the border ends under the mouse even if no move
    // event came just before.
    follow(event->globalPosition().toPoint());
    m_buttonBar->show();
}

void HotListSplitter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    panel.initFrom(this);
    // The frame reaches one pixel above and below the widget, so its one-pixel top and bottom
    // lines are clipped away.
    panel.rect = QRect(0, -1, width(), height() + 2);
    panel.lineWidth = 1;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_Frame, &panel, &painter, this);
    QStyleOption handle;
    handle.initFrom(this);
    // The handle is 6 pixels high and centred: a height of 20 puts it at rows 7 to 12.
    handle.rect = QRect(2, height() / 2 - 3, width() - 4, 6);
    handle.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &handle, &painter, this);
}

void HotListSplitter::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The buttons get their hinted width and no more, since the space beside them is where the
    // splitter itself receives presses.
    m_buttonBar->setGeometry(12, 0, m_buttonBar->sizeHint().width(), height());
}
