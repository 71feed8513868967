// ui/transfer/TransferPictures.cpp
// The transfer window's built-in pictures: row states, the ten-segment bar and the window icons.
#include "ui/transfer/TransferPictures.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace TransferPictures {

namespace {

QPixmap Blank(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A page with a folded corner, its lines in the colour given, a mark in the other.
QPixmap DrawStatus(Status status)
{
    QPixmap pixmap = Blank(15, 17);
    QPainter painter(&pixmap);
    switch (status) {
    case Status::Loaded:
        // A green tick.
        painter.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
        painter.drawLine(2, 9, 6, 13);
        painter.drawLine(6, 13, 13, 3);
        break;
    case Status::Running:
    case Status::RunningIdle: {
        // An arrow down into a tray; the idle form leaves the arrow grey.
        painter.setPen(Qt::black);
        painter.drawLine(1, 15, 13, 15);
        painter.drawLine(1, 12, 1, 15);
        painter.drawLine(13, 12, 13, 15);
        const QColor arrow = status == Status::Running ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80);
        painter.setPen(arrow);
        painter.setBrush(arrow);
        painter.drawRect(6, 1, 2, 7);
        const std::array<QPoint, 3> head {QPoint(3, 8), QPoint(11, 8), QPoint(7, 12)};
        painter.drawPolygon(head.data(), static_cast<int>(head.size()));
        break;
    }
    case Status::Stopped:
        painter.fillRect(3, 4, 9, 9, Qt::black);
        break;
    case Status::Failed:
        painter.setPen(QPen(QColor(0x80, 0x00, 0x00), 3));
        painter.drawLine(3, 4, 11, 12);
        painter.drawLine(11, 4, 3, 12);
        painter.setPen(QPen(QColor(0xFF, 0x00, 0x00), 1));
        painter.drawLine(3, 4, 11, 12);
        painter.drawLine(11, 4, 3, 12);
        break;
    }
    return pixmap;
}

// Ten segments of 3 x 8 pixels on ivory, one pixel apart inside a one-pixel frame.
QPixmap DrawProgress(int filled)
{
    QPixmap pixmap(41, 12);
    pixmap.fill(QColor(0xFF, 0xFF, 0xF0));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(0, 0, 40, 11);
    for (int i = 0; i < 10; ++i)
        painter.fillRect(1 + i * 4 + 1, 2, 3, 8, i < filled ? QColor(0x00, 0x00, 0x7F) : QColor(0xBF, 0xBF, 0xBF));
    return pixmap;
}

// A down arrow over a line: black, yellow and 50 % grey on transparent.
QPixmap DrawIcon(int width, int height)
{
    QPixmap pixmap = Blank(width, height);
    QPainter painter(&pixmap);
    const int middle = width / 2;
    painter.setPen(Qt::black);
    painter.setBrush(QColor(0xFF, 0xFF, 0x00));
    const std::array<QPoint, 7> arrow {QPoint(middle - 2, 1), QPoint(middle + 2, 1), QPoint(middle + 2, 6),
                                       QPoint(middle + 5, 6), QPoint(middle, 11),    QPoint(middle - 5, 6),
                                       QPoint(middle - 2, 6)};
    painter.drawPolygon(arrow.data(), static_cast<int>(arrow.size()));
    painter.fillRect(middle - 6, height - 2, 12, 2, QColor(0x80, 0x80, 0x80));
    return pixmap;
}

}  // namespace

const QPixmap& StatusPicture(Status status)
{
    // Kept for the whole run: a pixmap must not outlive the application it was made in.
    static const auto* pictures = new std::array<QPixmap, 5> {DrawStatus(Status::Loaded), DrawStatus(Status::Running),
                                                              DrawStatus(Status::RunningIdle),
                                                              DrawStatus(Status::Stopped), DrawStatus(Status::Failed)};
    return (*pictures)[static_cast<size_t>(status)];
}

const QPixmap& ProgressPicture(int step)
{
    static const auto* pictures = [] {
        auto* made = new std::array<QPixmap, 11>;
        for (int filled = 0; filled <= 10; ++filled)
            (*made)[static_cast<size_t>(filled)] = DrawProgress(filled);
        return made;
    }();
    // Step k fills k + 1 segments; the empty bar fills none.
    const int filled = step < 0 ? 0 : std::min(step, 9) + 1;
    return (*pictures)[static_cast<size_t>(filled)];
}

const QPixmap& WindowIcon()
{
    static const auto* icon = new QPixmap(DrawIcon(14, 14));
    return *icon;
}

const QPixmap& FrameIcon()
{
    static const auto* icon = new QPixmap(DrawIcon(20, 16));
    return *icon;
}

}  // namespace TransferPictures
