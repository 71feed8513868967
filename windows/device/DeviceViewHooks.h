// windows/device/DeviceViewHooks.h
// What an output device asks of the widget it paints into: contents size and position, repaints, cursor.
#pragma once

// The user interface's document view implements it; the view factory makes one for a device.
// Sizes and positions are view pixels, the contents position the scrolled-to corner.
class DeviceViewHooks {
public:
    virtual ~DeviceViewHooks();

    virtual void ResizeContents(int width, int height) = 0;
    virtual void SetContentsPos(int x, int y) = 0;
    virtual int ContentsX() const = 0;
    virtual int ContentsY() const = 0;
    // The widget's own size, and the part of it that shows the contents.
    virtual int ViewWidth() const = 0;
    virtual int ViewHeight() const = 0;
    virtual int VisibleWidth() const = 0;
    virtual int VisibleHeight() const = 0;
    // Marks a rectangle of the contents for the next paint; nothing paints at once.
    virtual void UpdateContents(int x, int y, int width, int height) = 0;
    // Both scroll bars on (true) or off (false).
    virtual void SetScrollBarsOn(bool vertical, bool horizontal) = 0;
    // The window's cursor kind (2 arrow, 3 link hand, 14 busy; others as the device maps them).
    virtual void SetCursorKind(int kind) = 0;
    // Raises the view in its window's stack unless it is shown already.
    virtual void MakeCurrent() = 0;
};
