// layout/devices/OffscreenDeviceView.h
// The scrolling view an output device paints into: paint, resize, scroll and mouse events go to the device.
#pragma once

#include <QAbstractScrollArea>
#include <QRect>

class OutputDevice;

// The viewport's paint event is the only place the device holds a painter. Scroll positions
// and the contents size are in view pixels.
class OffscreenDeviceView : public QAbstractScrollArea {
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
    // Detaches the view from its device (the device is going away).
    void dropDevice() { m_device = nullptr; }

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
