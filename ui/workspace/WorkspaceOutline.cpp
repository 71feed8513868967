// ui/workspace/WorkspaceOutline.cpp
// The transparent overlay on the workspace that draws the moving outline of a window being minimized or restored.
#include "ui/workspace/WorkspaceOutline.h"

#include <QPainter>

namespace {

// Draws a window outline on an overlay that lets mouse events through to the widgets below. Each
// setOutline call stores the rectangle and refits, shows or hides the overlay; paintEvent then
// draws from the stored rectangle through the two static geometry helpers.
constexpr int kPen = 2;
const QColor kColour(160, 160, 164);

}  // namespace

WorkspaceOutline::WorkspaceOutline(QWidget* workspace) : QWidget(workspace)
{
    setObjectName(QStringLiteral("outline"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

void WorkspaceOutline::setOutline(const QRect& rect)
{
    m_outline = rect;
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    setVisible(!rect.isNull());
    raise();
}

QList<QLine> WorkspaceOutline::lines(const QRect& r, int w)
{
    const int x = r.x();
    const int y = r.y();
    const int width = r.width();
    const int height = r.height();
    // With pen 2, a rectangle at (10, 20) sized 100 x 50 gets horizontals at y 20 and 70, and
    // sides at x 10 and 108 from y 22 to 68.
    return {QLine(x, y, x + width, y), QLine(x, y + height, x + width, y + height), QLine(x, y + w, x, y + height - w),
            QLine(x + width - w, y + w, x + width - w, y + height - w)};
}

QRect WorkspaceOutline::titleBox(const QRect& r, int w)
{
    return QRect(r.x() + w + 18, r.y() + 2 * w, r.width() - 2 * w - 72, 18 - 4 * w);
}

void WorkspaceOutline::paintEvent(QPaintEvent*)
{
    if (m_outline.isNull())
        return;
    QPainter painter(this);
    painter.setPen(QPen(kColour, kPen));
    painter.setBrush(kColour);
    painter.drawLines(lines(m_outline, kPen));
    const QRect box = titleBox(m_outline, kPen);
    // With pen 2 the box is 76 narrower than the outline, so outlines up to 76 wide get none.
    if (box.width() > 0 && box.height() > 0)
        painter.drawRect(box);
}
