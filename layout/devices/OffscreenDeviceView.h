// layout/devices/OffscreenDeviceView.h
// The scrolling view an output device makes for itself: paint, resize, scroll and mouse events go to the device.
#pragma once

#include "layout/devices/DeviceView.h"

#include <QAbstractScrollArea>
#include <QRect>

class OutputDevice;

// Used when no DeviceViewFactory makes a view (tools, tests, documents without a document
// window). The viewport's paint event is the only place the device holds a painter. Scroll
// positions and the contents size are in view pixels.
class OffscreenDeviceView : public QAbstractScrollArea, public DeviceView {
    Q_OBJECT

public:
    explicit OffscreenDeviceView(OutputDevice* device, QWidget* parent = nullptr);

    // The view pixel at the top-left corner of the visible area.
    int contentsX() const;
    int contentsY() const;
    void setContentsPos(int x, int y);
    void resizeContents(int width, int height);
    int contentsWidth() const { return m_contentsWidth; }
    int contentsHeight() const { return m_contentsHeight; }
    // The visible height without a horizontal scroll bar's strip.
    int visibleHeight() const;
    // Marks a rectangle of the contents (view pixels) for the next paint event.
    void updateContents(const QRect& rect);
    // The last rectangle asked for, and how many were asked (for tools and tests).
    QRect lastUpdate() const { return m_lastUpdate; }
    int updateCount() const { return m_updateCount; }

    // What the device asks of its view.
    QAbstractScrollArea* Widget() override { return this; }
    void ResizeContents(int width, int height) override { resizeContents(width, height); }
    void SetContentsPos(int x, int y) override { setContentsPos(x, y); }
    int ContentsX() const override { return contentsX(); }
    int ContentsY() const override { return contentsY(); }
    int VisibleWidth() const override;
    int VisibleHeight() const override { return visibleHeight(); }
    void UpdateContents(int x, int y, int width, int height) override { updateContents(QRect(x, y, width, height)); }
    void SetScrollBarsOn(bool vertical, bool horizontal) override;
    void MakeCurrent() override {}
    void DropDevice() override { m_device = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void UpdateScrollRanges();

    OutputDevice* m_device;
    int m_contentsWidth = 0;
    int m_contentsHeight = 0;
    QRect m_lastUpdate;
    int m_updateCount = 0;
};
