// ui/toolbars/BuiltinButtonImages.cpp
// The images compiled into the program for the bar buttons that a button set does not name.
#include "ui/toolbars/BuiltinButtonImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// What each image shows: a simple figure in one colour over a transparent ground.
enum class Figure {
    Page,
    Folder,
    Disk,
    Printer,
    Pages,
    Lens,
    Left,
    Right,
    Circle,
    House,
    Globe,
    Book,
    Tiles,
    Stack,
    // Screen and Bookmark have no entry in kImages; they are drawn through builtinFullScreenImage
    // and builtinBookmarkImage.
    Screen,
    Bookmark,
    Cross,
    Picture,
    Eye,
    NoPicture,
    Bar,
    Lock,
    OpenLock,
    Key,
    Sheet,
    Person,
    // Marks a table index that has no image; builtinButtonImage answers it with a null QImage.
    None
};

// The colour is 0xAARRGGBB, with ff as the opaque alpha. DrawFigure derives a darker outline and a
// lighter fill from it.
struct ImageEntry {
    Figure figure;
    QRgb colour;
};

// Splits the table by size: indices 0 to 15 give 32 x 32 images, 16 to 27 give 20 x 16 ones.
constexpr int kFirstSmall = 16;
// The last valid index, so the table holds 28 entries. Raising it without adding entries would
// leave zero-filled ones, and figure 0 is Page, not None: such an index would yield a drawing
// instead of a null image.
constexpr int kLastIndex = 27;

// An entry's position is its index. The two None entries hold places 14 and 15; without them Cross
// would move from 16 to 14 and also change from the small size to the large one.
constexpr ImageEntry kImages[kLastIndex + 1] = {
    {Figure::Page, 0xff2a5db0},
    {Figure::Folder, 0xffc08a1e},
    {Figure::Disk, 0xff3c6e3c},
    {Figure::Printer, 0xff505050},
    {Figure::Pages, 0xff2a5db0},
    {Figure::Lens, 0xff8a3a9a},
    {Figure::Left, 0xff1e7a3c},
    {Figure::Right, 0xff1e7a3c},
    {Figure::Circle, 0xff2a6ab0},
    {Figure::House, 0xffa0421e},
    {Figure::Globe, 0xff1e6aa0},
    {Figure::Book, 0xff8a2a2a},
    {Figure::Tiles, 0xff3a5a8a},
    {Figure::Stack, 0xff3a5a8a},
    {Figure::None, 0},
    {Figure::None, 0},
    {Figure::Cross, 0xffc02020},
    {Figure::Picture, 0xff2a7a2a},
    {Figure::Eye, 0xff2a5db0},
    {Figure::NoPicture, 0xff7a7a7a},
    {Figure::Bar, 0xff2a5db0},
    {Figure::Bar, 0xff2a7a2a},
    {Figure::OpenLock, 0xff7a7a7a},
    {Figure::Lock, 0xffb08a1e},
    {Figure::Lock, 0xffc07a1e},
    {Figure::Key, 0xff2a8a2a},
    {Figure::Sheet, 0xff2a5db0},
    {Figure::Person, 0xff8a4a2a},
};

// Draws seven points around the arrow with the caller's pen and brush. The head fills the half on
// the pointing side at full height, the shaft the middle third of the other half. In the large box
// (3.5, 3.5, 25 x 25) a left arrow has its tip at (3.5, 16), the head's base at x = 16 and the
// shaft from y = 11.83 to 20.17.
void DrawArrow(QPainter& painter, const QRectF& box, bool left)
{
    const qreal middle = box.center().y();
    QPolygonF shape;
    if (left)
        shape << QPointF(box.left(), middle) << QPointF(box.center().x(), box.top())
              << QPointF(box.center().x(), box.top() + box.height() / 3)
              << QPointF(box.right(), box.top() + box.height() / 3)
              << QPointF(box.right(), box.bottom() - box.height() / 3)
              << QPointF(box.center().x(), box.bottom() - box.height() / 3) << QPointF(box.center().x(), box.bottom());
    else
        shape << QPointF(box.right(), middle) << QPointF(box.center().x(), box.top())
              << QPointF(box.center().x(), box.top() + box.height() / 3)
              << QPointF(box.left(), box.top() + box.height() / 3)
              << QPointF(box.left(), box.bottom() - box.height() / 3)
              << QPointF(box.center().x(), box.bottom() - box.height() / 3) << QPointF(box.center().x(), box.bottom());
    painter.drawPolygon(shape);
}

// Points are mostly fractions of the box, so one drawing serves both sizes. The pen and brush set
// here are the default, a dark outline with a light fill; a case that needs others sets them
// itself and does not restore them, which is harmless as MakeImage uses a new painter for each
// image.
void DrawFigure(QPainter& painter, Figure figure, const QRectF& box, const QColor& colour)
{
    const QColor light = colour.lighter(170);
    painter.setPen(QPen(colour.darker(130), 1));
    painter.setBrush(light);
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal x = box.left();
    const qreal y = box.top();
    switch (figure) {
    case Figure::Page:
    case Figure::Sheet: {
        QPolygonF page;
        page << QPointF(x + w * 0.2, y) << QPointF(x + w * 0.65, y) << QPointF(x + w * 0.85, y + h * 0.2)
             << QPointF(x + w * 0.85, y + h) << QPointF(x + w * 0.2, y + h);
        painter.setBrush(Qt::white);
        painter.drawPolygon(page);
        painter.setPen(colour);
        // Draws four text lines, at 0.35, 0.5, 0.65 and 0.8 of the height. The next value, 0.95,
        // is well past the limit, so rounding in the sum cannot change the count.
        for (qreal line = 0.35; line < 0.9; line += 0.15)
            painter.drawLine(QPointF(x + w * 0.3, y + h * line), QPointF(x + w * 0.75, y + h * line));
        break;
    }
    case Figure::Folder: {
        QPolygonF folder;
        folder << QPointF(x, y + h * 0.2) << QPointF(x + w * 0.4, y + h * 0.2) << QPointF(x + w * 0.5, y + h * 0.32)
               << QPointF(x + w, y + h * 0.32) << QPointF(x + w, y + h * 0.9) << QPointF(x, y + h * 0.9);
        painter.drawPolygon(folder);
        break;
    }
    case Figure::Disk:
        painter.drawRect(box.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(x + w * 0.25, y + h * 0.1, w * 0.5, h * 0.35));
        break;
    case Figure::Printer:
        // Drawn from back to front: the body covers the lower edge of the upper sheet, and the
        // lower sheet then covers part of the body.
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(x + w * 0.25, y, w * 0.5, h * 0.4));
        painter.setBrush(light);
        painter.drawRect(QRectF(x, y + h * 0.35, w, h * 0.4));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(x + w * 0.2, y + h * 0.65, w * 0.6, h * 0.35));
        break;
    case Figure::Pages:
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(x + w * 0.1, y, w * 0.55, h * 0.7));
        painter.drawRect(QRectF(x + w * 0.35, y + h * 0.3, w * 0.55, h * 0.7));
        break;
    case Figure::Lens:
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(x + w * 0.1, y + h * 0.1, w * 0.55, h * 0.55));
        // An eighth of the width but at least 2: 3.125 in the large box, 2.125 in the small one.
        painter.setPen(QPen(colour, std::max<qreal>(2, w / 8)));
        painter.drawLine(QPointF(x + w * 0.58, y + h * 0.58), QPointF(x + w * 0.92, y + h * 0.92));
        break;
    case Figure::Left:
    case Figure::Right:
        DrawArrow(painter, box, figure == Figure::Left);
        break;
    case Figure::Circle: {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour, std::max<qreal>(2, w / 8)));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 60 degrees and sweeping 300 leaves a gap at the upper right, and the arrow
        // head below is set at the arc's starting end.
        painter.drawArc(box.adjusted(w * 0.15, h * 0.15, -w * 0.15, -h * 0.15), 60 * 16, 300 * 16);
        painter.setBrush(colour);
        QPolygonF head;
        head << QPointF(x + w * 0.55, y) << QPointF(x + w * 0.85, y + h * 0.2) << QPointF(x + w * 0.55, y + h * 0.35);
        painter.drawPolygon(head);
        break;
    }
    case Figure::House: {
        QPolygonF house;
        house << QPointF(x + w / 2, y) << QPointF(x + w, y + h * 0.45) << QPointF(x + w * 0.85, y + h * 0.45)
              << QPointF(x + w * 0.85, y + h) << QPointF(x + w * 0.15, y + h) << QPointF(x + w * 0.15, y + h * 0.45)
              << QPointF(x, y + h * 0.45);
        painter.drawPolygon(house);
        painter.setBrush(colour);
        painter.drawRect(QRectF(x + w * 0.42, y + h * 0.62, w * 0.16, h * 0.38));
        break;
    }
    case Figure::Globe:
        painter.drawEllipse(box);
        // The inner ellipse is only an outline; with the light brush still set it would be filled
        // as well.
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box.adjusted(w * 0.3, 0, -w * 0.3, 0));
        painter.drawLine(QPointF(x, y + h / 2), QPointF(x + w, y + h / 2));
        break;
    case Figure::Book:
        painter.drawRect(QRectF(x + w * 0.15, y, w * 0.7, h));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(x + w * 0.3, y + h * 0.15, w * 0.45, h * 0.2));
        break;
    case Figure::Tiles:
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(x, y, w * 0.48, h));
        painter.drawRect(QRectF(x + w * 0.52, y, w * 0.48, h));
        painter.setBrush(colour);
        painter.drawRect(QRectF(x, y, w * 0.48, h * 0.15));
        painter.drawRect(QRectF(x + w * 0.52, y, w * 0.48, h * 0.15));
        break;
    case Figure::Stack:
        // Each frame is 0.6 of the box and moves by 0.2 per step, so the third ends exactly at the
        // box's edge (0.4 + 0.6). Later frames cover earlier ones, and white must be set again
        // each round because the title strip changes the brush.
        for (int step = 0; step < 3; ++step) {
            const QRectF frame(x + step * w * 0.2, y + step * h * 0.2, w * 0.6, h * 0.6);
            painter.setBrush(Qt::white);
            painter.drawRect(frame);
            painter.setBrush(colour);
            painter.drawRect(QRectF(frame.topLeft(), QSizeF(frame.width(), h * 0.12)));
        }
        break;
    case Figure::Cross:
        painter.setBrush(colour);
        // Narrows the box to a circle as wide as it is high. In the small box, 17 x 13, each side
        // moves in by 2, leaving 13 x 13. The strokes use the height for both directions for the
        // same reason, which keeps them at 45 degrees.
        painter.drawEllipse(box.adjusted(w / 2 - h / 2, 0, -(w / 2 - h / 2), 0));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(QPointF(x + w / 2 - h * 0.22, y + h * 0.28), QPointF(x + w / 2 + h * 0.22, y + h * 0.72));
        painter.drawLine(QPointF(x + w / 2 + h * 0.22, y + h * 0.28), QPointF(x + w / 2 - h * 0.22, y + h * 0.72));
        break;
    case Figure::Picture:
    case Figure::NoPicture: {
        painter.setBrush(Qt::white);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setBrush(colour);
        QPolygonF hill;
        hill << QPointF(x + 1, y + h - 2) << QPointF(x + w * 0.4, y + h * 0.4) << QPointF(x + w * 0.6, y + h * 0.7)
             << QPointF(x + w * 0.75, y + h * 0.5) << QPointF(x + w - 2, y + h - 2);
        painter.drawPolygon(hill);
        // The stroke must come after the picture to lie on top of it; its red is fixed and does
        // not follow the entry's colour.
        if (figure == Figure::NoPicture) {
            painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2));
            painter.drawLine(QPointF(x, y + h), QPointF(x + w, y));
        }
        break;
    }
    case Figure::Eye:
        painter.setBrush(Qt::white);
        painter.drawEllipse(box.adjusted(0, h * 0.15, 0, -h * 0.15));
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(x + w / 2 - h * 0.25, y + h * 0.25, h * 0.5, h * 0.5));
        break;
    case Figure::Bar:
        painter.setBrush(Qt::white);
        painter.drawRect(box.adjusted(0, h * 0.3, -1, -h * 0.3));
        painter.setBrush(colour);
        // Starts 1 inside the frame and is 2 lower than it, so the outline stays visible. With a
        // height of 13 the frame is 5.2 high and the filling 3.2, over 0.6 of the width.
        painter.drawRect(QRectF(x + 1, y + h * 0.3 + 1, w * 0.6, h * 0.4 - 2));
        break;
    case Figure::Lock:
    case Figure::OpenLock:
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour.darker(130), 2));
        // Both shackles are the upper half of the same ellipse. The closed one is centred over the
        // body; the open one sits 0.2 of the height further right, so its right end stands beyond
        // the body's edge.
        if (figure == Figure::Lock)
            painter.drawArc(QRectF(x + w / 2 - h * 0.25, y + 1, h * 0.5, h * 0.6), 0, 180 * 16);
        else
            painter.drawArc(QRectF(x + w / 2 - h * 0.05, y + 1, h * 0.5, h * 0.6), 0, 180 * 16);
        painter.setPen(QPen(colour.darker(130), 1));
        painter.setBrush(light);
        painter.drawRect(QRectF(x + w / 2 - h * 0.35, y + h * 0.45, h * 0.7, h * 0.5));
        break;
    case Figure::Key:
        painter.drawEllipse(QRectF(x + w * 0.1, y + h * 0.25, h * 0.5, h * 0.5));
        painter.setPen(QPen(colour.darker(130), 2));
        // The shaft begins at the ring's right edge: the ring starts at 0.1 of the width and is
        // half the height wide.
        painter.drawLine(QPointF(x + w * 0.1 + h * 0.5, y + h / 2), QPointF(x + w * 0.9, y + h / 2));
        painter.drawLine(QPointF(x + w * 0.8, y + h / 2), QPointF(x + w * 0.8, y + h * 0.75));
        break;
    case Figure::Person:
        painter.drawEllipse(QRectF(x + w / 2 - h * 0.2, y, h * 0.4, h * 0.4));
        // The upper half of an ellipse closed by a straight line. The ellipse reaches below the
        // box, but its middle, where the line runs, lies at 0.9 of the height (0.45 + 0.45).
        painter.drawChord(QRectF(x + w / 2 - h * 0.4, y + h * 0.45, h * 0.8, h * 0.9), 0, 180 * 16);
        break;
    case Figure::Screen:
        painter.setBrush(Qt::white);
        painter.drawRect(box.adjusted(0, 0, 0, -h * 0.2));
        painter.setBrush(colour);
        painter.drawRect(box.adjusted(w * 0.1, h * 0.1, -w * 0.1, -h * 0.3));
        painter.drawRect(QRectF(x + w * 0.35, y + h * 0.85, w * 0.3, h * 0.15));
        break;
    case Figure::Bookmark: {
        QPolygonF ribbon;
        ribbon << QPointF(x + w * 0.25, y) << QPointF(x + w * 0.75, y) << QPointF(x + w * 0.75, y + h)
               << QPointF(x + w / 2, y + h * 0.75) << QPointF(x + w * 0.25, y + h);
        painter.setBrush(colour);
        painter.drawPolygon(ribbon);
        break;
    }
    case Figure::None:
        break;
    }
}

QImage MakeImage(Figure figure, QRgb colour, bool small)
{
    QImage image(small ? QSize(20, 16) : QSize(32, 32), QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without this fill the ground around the figure would show
    // leftover memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offsets put a line of width 1 onto whole pixels, which keeps straight edges
    // sharp under antialiasing. The large box runs from 3.5 to 28.5 and so leaves three free
    // pixels on every side of a 1-wide outline.
    const QRectF box = small ? QRectF(1.5, 1.5, 17, 13) : QRectF(3.5, 3.5, 25, 25);
    DrawFigure(painter, figure, box, QColor::fromRgba(colour));
    return image;
}

}  // namespace

// The range is tested before the table is read. Index 13 gives a 32 x 32 image and 16 a 20 x 16
// one, while 14, -1 and 28 give a null QImage, which callers can tell by isNull().
QImage builtinButtonImage(int index)
{
    if (index < 0 || index > kLastIndex || kImages[index].figure == Figure::None)
        return QImage();
    return MakeImage(kImages[index].figure, kImages[index].colour, index >= kFirstSmall);
}

QImage builtinFullScreenImage()
{
    return MakeImage(Figure::Screen, 0xff2a5db0, false);
}

QImage builtinBookmarkImage()
{
    return MakeImage(Figure::Bookmark, 0xffb02a2a, false);
}
