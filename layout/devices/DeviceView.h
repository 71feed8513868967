// layout/devices/DeviceView.h
// What an output device asks of the widget it paints into: contents size and position, repaints, scroll bars.
#pragma once

class QAbstractScrollArea;

// The document view of the user interface implements it (made through the installed
// DeviceViewFactory); without a factory the device makes an OffscreenDeviceView. Sizes and
// positions are view pixels, the contents position the scrolled-to corner. The view hands
// the device its paints (the exposed rectangle in contents pixels, a painter translated to
// contents pixels), resizes, scrolling and the mouse (contents pixels).
class DeviceView {
public:
    virtual ~DeviceView();

    // The view widget itself: its size, position, viewport, cursor and style.
    virtual QAbstractScrollArea* Widget() = 0;
    virtual void ResizeContents(int width, int height) = 0;
    virtual void SetContentsPos(int x, int y) = 0;
    virtual int ContentsX() const = 0;
    virtual int ContentsY() const = 0;
    // The part of the widget that shows the contents (without scroll bars).
    virtual int VisibleWidth() const = 0;
    virtual int VisibleHeight() const = 0;
    // Marks a rectangle of the contents for the next paint; nothing paints at once.
    virtual void UpdateContents(int x, int y, int width, int height) = 0;
    // Each scroll bar always on (true) or always off (false).
    virtual void SetScrollBarsOn(bool vertical, bool horizontal) = 0;
    // Raises the view in its window's stack of views unless it is shown already.
    virtual void MakeCurrent() = 0;
    // The device is going away: the view calls it no more.
    virtual void DropDevice() = 0;
};
