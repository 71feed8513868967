// ui/dialogs/IconListItem.cpp
// One entry of a paged dialog's icon list: a pixmap with its caption below.
#include "ui/dialogs/IconListItem.h"

#include <QFontMetrics>
#include <QPainter>

// Passing the list to the base constructor appends the item to it and makes the list its owner.
IconListItem::IconListItem(QListWidget* list, const QPixmap& pixmap, const QString& text)
    : QListWidgetItem(text, list),
      m_pixmap(pixmap.isNull() ? DefaultPixmap() : pixmap)
{
}

IconListItem::~IconListItem() = default;

// Built on the first call and not at program start, because a QPixmap needs a running GUI
// application.
const QPixmap& IconListItem::DefaultPixmap()
{
    // A plain sheet with a folded corner, drawn once.
    static const QPixmap pixmap = [] {
        QPixmap sheet(32, 32);
        sheet.fill(Qt::transparent);
        QPainter painter(&sheet);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        const QPoint outline[] = {{6, 2}, {20, 2}, {26, 8}, {26, 29}, {6, 29}};
        painter.drawPolygon(outline, 5);
        painter.drawLine(20, 2, 20, 8);
        painter.drawLine(20, 8, 26, 8);
        for (int y = 13; y <= 25; y += 4)
            painter.drawLine(10, y, 22, y);
        return sheet;
    }();
    return pixmap;
}

int IconListItem::width(const QFontMetrics& metrics) const
{
    // A 32 pixel pixmap with a 60 pixel caption and no minimum gives max(0, 42, 70) = 70.
    return std::max({m_minimumWidth, m_pixmap.width() + 10, metrics.horizontalAdvance(text()) + 10});
}

int IconListItem::height(const QFontMetrics& metrics) const
{
    return m_pixmap.height() + (text().isEmpty() ? 0 : metrics.height() + 10);
}

// The minimum only grows; a smaller value than the present one changes nothing.
void IconListItem::expandMinimumWidth(int width)
{
    m_minimumWidth = std::max(m_minimumWidth, width);
}

void IconListItem::paint(QPainter* painter, const QRect& rect) const
{
    // Both pixmap and caption are centred in this width, so they stay aligned. A 32 pixel pixmap
    // in a box of 70 starts (70 - 32) / 2 = 19 from the left.
    const int boxWidth = std::max(m_minimumWidth, rect.width());
    const int x = rect.x() + (boxWidth - m_pixmap.width()) / 2;
    painter->drawPixmap(x, rect.y() + 5, m_pixmap);
    if (!text().isEmpty()) {
        // Uses the font already set on the painter, so the caption box matches the text drawn.
        const QFontMetrics metrics = painter->fontMetrics();
        const QRect caption(rect.x(), rect.y() + 5 + m_pixmap.height() + 7, boxWidth, metrics.height());
        painter->drawText(caption, Qt::AlignHCenter | Qt::AlignTop, text());
    }
}
