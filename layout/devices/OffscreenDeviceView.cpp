// layout/devices/OffscreenDeviceView.cpp
// The device's view: painting through the device, scroll ranges and input.
#include "layout/devices/OffscreenDeviceView.h"

#include "layout/devices/OutputDevice.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

// Connects a Qt scroll area to its output device: the device sets the contents size and position,
// and paint, resize, scroll and mouse events travel back to it. The scroll bars hold the position,
// so the contents size has to be set before a position beyond the old range can take effect.
// Events arrive in viewport pixels and are shifted by the scroll position into contents pixels.
// Once DropDevice has cleared the device pointer, the event handlers no longer forward anything.
OffscreenDeviceView::OffscreenDeviceView(OutputDevice* device, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_device(device)
{
    setFrameStyle(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
}

int OffscreenDeviceView::contentsX() const
{
    return horizontalScrollBar()->value();
}

int OffscreenDeviceView::contentsY() const
{
    return verticalScrollBar()->value();
}

void OffscreenDeviceView::setContentsPos(int x, int y)
{
    // A scroll bar keeps its value within its range, and a changed value comes back at once
    // through scrollContentsBy.
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void OffscreenDeviceView::resizeContents(int width, int height)
{
    m_contentsWidth = width > 0 ? width : 0;
    m_contentsHeight = height > 0 ? height : 0;
    UpdateScrollRanges();
}

int OffscreenDeviceView::visibleHeight() const
{
    return viewport()->height();
}

int OffscreenDeviceView::VisibleWidth() const
{
    return viewport()->width();
}

void OffscreenDeviceView::SetScrollBarsOn(bool vertical, bool horizontal)
{
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    UpdateScrollRanges();
}

void OffscreenDeviceView::updateContents(const QRect& rect)
{
    m_lastUpdate = rect;
    ++m_updateCount;
    // With the view scrolled down to 300, contents row 350 is viewport row 50.
    viewport()->update(rect.translated(-contentsX(), -contentsY()));
}

void OffscreenDeviceView::UpdateScrollRanges()
{
    const QSize visible = viewport()->size();
    // Contents 1000 wide in a viewport of 600 scroll from 0 to 400; contents that fit get the
    // range 0 to 0.
    horizontalScrollBar()->setRange(0, qMax(0, m_contentsWidth - visible.width()));
    horizontalScrollBar()->setPageStep(visible.width());
    verticalScrollBar()->setRange(0, qMax(0, m_contentsHeight - visible.height()));
    verticalScrollBar()->setPageStep(visible.height());
}

void OffscreenDeviceView::paintEvent(QPaintEvent* event)
{
    if (!m_device)
        return;
    QPainter painter(viewport());
    const QRect r = event->rect();
    // The exposed area starts in the background colour; the document paints over it.
    const int32_t background = m_device->GetBgColor();
    painter.fillRect(r, QColor(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF));
    // The device gets contents pixels and moves the painter back to the visible area.
    const int x = contentsX();
    const int y = contentsY();
    // Moving the origin by the scroll position puts a contents pixel at its place in the viewport;
    // the exposed rectangle is shifted the opposite way to name the same pixels.
    painter.translate(-x, -y);
    m_device->Paint(&painter, r.x() + x, r.y() + y, r.width(), r.height());
}

void OffscreenDeviceView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The ranges depend on the viewport size, so they are renewed before the device reacts to it.
    UpdateScrollRanges();
    if (m_device)
        m_device->OnResize(viewport()->width(), viewport()->height());
}

void OffscreenDeviceView::scrollContentsBy(int dx, int dy)
{
    // The pixels already shown are shifted, which leaves the uncovered strip to be painted.
    viewport()->scroll(dx, dy);
    if (m_device)
        m_device->ContentsMoved(contentsX(), contentsY());
}

void OffscreenDeviceView::mousePressEvent(QMouseEvent* event)
{
    if (m_device) {
        const QPoint p = event->position().toPoint();
        m_device->MouseDown(p.x() + contentsX(), p.y() + contentsY(), event->modifiers() & Qt::ShiftModifier,
                            event->modifiers() & Qt::ControlModifier);
    }
}

void OffscreenDeviceView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_device) {
        const QPoint p = event->position().toPoint();
        m_device->MouseUp(p.x() + contentsX(), p.y() + contentsY(), event->modifiers() & Qt::ShiftModifier,
                          event->modifiers() & Qt::ControlModifier);
    }
}

void OffscreenDeviceView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_device) {
        const QPoint p = event->position().toPoint();
        m_device->MouseMove(p.x() + contentsX(), p.y() + contentsY(), event->modifiers() & Qt::ShiftModifier,
                            event->modifiers() & Qt::ControlModifier);
    }
}
