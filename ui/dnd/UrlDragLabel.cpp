// ui/dnd/UrlDragLabel.cpp
// The address toolbar's "Location:" label, from which the current address is dragged, and the drag pictures.
#include "ui/dnd/UrlDragLabel.h"

#include "ui/dnd/DragStarters.h"

#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace {

// A sheet of paper with folded corner and lines of text, drawn at (x, y).
void DrawSheet(QPainter& painter, int x, int y)
{
    // The sheet covers 20 x 25 pixels, from (x, y) to (x + 19, y + 24). The slanted edge cuts off
    // its upper right corner, and the two lines after the polygon close that corner into the fold.
    const QPoint outline[] = {{x, y}, {x + 14, y}, {x + 19, y + 5}, {x + 19, y + 24}, {x, y + 24}};
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(outline, 5);
    painter.drawLine(x + 14, y, x + 14, y + 5);
    painter.drawLine(x + 14, y + 5, x + 19, y + 5);
    painter.setPen(QColor(0, 0, 160));
    // For a sheet at y = 3 the lines fall at 12, 16, 20 and 24, so four fit above the lower edge
    // at 27.
    for (int line = y + 9; line < y + 22; line += 4)
        painter.drawLine(x + 3, line, x + 16, line);
}

QPixmap Masked(const QImage& image)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    // The heuristic mask clears the background colour inward from the image's edges. The white
    // inside a sheet stays opaque because its black outline is closed, so a gap in an outline
    // would let the paper turn transparent.
    if (!pixmap.isNull())
        pixmap.setMask(QBitmap::fromImage(image.createHeuristicMask(true)));
    return pixmap;
}

QPixmap MakeSingle()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawSheet(painter, 6, 3);
    painter.end();
    return Masked(image);
}

QPixmap MakeSeveral()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawSheet(painter, 2, 1);
    DrawSheet(painter, 7, 4);
    // Drawn back to front, so each sheet covers part of the one before. This last one reaches x =
    // 30 and y = 31, the bottom row of the picture; a larger offset would cut it off.
    DrawSheet(painter, 11, 7);
    painter.end();
    return Masked(image);
}

QPixmap MakeFolder()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(230, 200, 90));
    const QPoint tab[] = {{3, 7}, {12, 7}, {15, 10}, {15, 11}, {3, 11}};
    painter.drawPolygon(tab, 5);
    painter.drawRect(3, 10, 26, 17);
    painter.end();
    return Masked(image);
}

}  // namespace

UrlDragLabel::UrlDragLabel(const QString& text, QWidget* parent, const char* name) : QLabel(text, parent)
{
    setObjectName(QString::fromLatin1(name ? name : ""));
}

QPixmap UrlDragLabel::dragPixmap(bool several)
{
    // Made on the first call, not at program start, because a QPixmap needs the running GUI
    // application.
    static const QPixmap single = MakeSingle();
    static const QPixmap many = MakeSeveral();
    return several ? many : single;
}

QPixmap UrlDragLabel::folderPixmap()
{
    static const QPixmap folder = MakeFolder();
    return folder;
}

void UrlDragLabel::writeRichUrl(const RichUrl& record, QByteArray& bytes)
{
    QByteArray text = "Tirel Hotlist version 2.0\n\n#URL\n";
    text += "\tNAME=" + record.name.toUtf8() + "\n";
    text += "\tURL=" + record.url.toUtf8() + "\n";
    text += "\tCREATED=0\n\tVISITED=0\n";
    // An empty description or nickname leaves out its whole line, while NAME and URL are written
    // even when empty.
    if (!record.description.isEmpty())
        text += "\tDESCRIPTION=" + record.description.toUtf8() + "\n";
    text += "\tORDER=-1\n";
    if (!record.nickname.isEmpty())
        text += "\tNICKNAME=" + record.nickname.toUtf8() + "\n";
    text += "\n";
    bytes = text;
}

void UrlDragLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_url.isEmpty()) {
        m_pressed = true;
        m_pressPosition = event->position().toPoint();
    }
    QLabel::mousePressEvent(event);
}

void UrlDragLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed) {
        const QPoint moved = event->position().toPoint() - m_pressPosition;
        // A move by (3, 2) sums to 5 and is still a press; (4, 2) sums to 6 and starts the drag.
        if (std::abs(moved.x()) + std::abs(moved.y()) > kDragThreshold) {
            // Cleared before the drag starts, so later moves of the same press cannot start a
            // second one.
            m_pressed = false;
            RichUrl record;
            record.url = m_url;
            record.name = m_title;
            StartRichUrlDrag(this, record);
        }
    }
    QLabel::mouseMoveEvent(event);
}

void UrlDragLabel::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
}
