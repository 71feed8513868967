// tests/layout/DeviceFixture.h
// An output device with a view of a given size whose paint runs a test's drawing, grabbed as an image.
#pragma once

#include "core/prefs/UiColors.h"
#include "layout/devices/OffscreenDeviceView.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/OutputDeviceOwner.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Paints with whatever the test hands to Draw.
class DrawingOwner : public OutputDeviceOwner {
public:
    int GetWindowScale() const override { return zoom; }
    void DisplayDocument(int left, int top, int right, int bottom) override
    {
        rect[0] = left;
        rect[1] = top;
        rect[2] = right;
        rect[3] = bottom;
        ++displays;
        if (draw)
            draw();
    }

    int zoom = 100;
    std::function<void()> draw;
    int rect[4] = {0, 0, 0, 0};
    int displays = 0;
};

class DeviceFixture : public testing::Test {
protected:
    // The interface colours: base 0xC0C0C0, dark 0x606060, light 0xE0E0E0.
    DeviceFixture() : m_colours(0xC0C0C0) { OutputDevice::SetInterfaceColours(&m_colours); }
    ~DeviceFixture() override { OutputDevice::SetInterfaceColours(nullptr); }

    OutputDevice& MakeDevice(int width = 200, int height = 100, int zoom = 100)
    {
        m_owner.zoom = zoom;
        m_device = std::make_unique<OutputDevice>(&m_owner, 2);
        m_device->SetZoom(zoom);
        m_device->GetViewWidget()->resize(width, height);
        m_device->UpdateSize();
        return *m_device;
    }
    // Runs the drawing inside one paint of the view and returns its pixels.
    QImage Paint(std::function<void()> draw)
    {
        m_owner.draw = std::move(draw);
        QImage image = m_device->GetViewWidget()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        m_owner.draw = nullptr;
        return image;
    }
    static QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

    UiColors m_colours;
    DrawingOwner m_owner;
    std::unique_ptr<OutputDevice> m_device;
};

// The rows in which column x has colour c (first and last; -1 when none).
inline std::pair<int, int> RowsOf(const QImage& image, int x, QRgb colour)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) == colour) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}

inline std::pair<int, int> ColumnsOf(const QImage& image, int y, QRgb colour)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == colour) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}
