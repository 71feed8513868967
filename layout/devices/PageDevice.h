// layout/devices/PageDevice.h
// An output device with a page geometry: page and content size, page offsets and the page resolution as two ratios.
#pragma once

#include "layout/devices/OutputDevice.h"

#include <cstdint>

// A rectangle of the document handed out for one page, in document units.
struct PageRect {
    int x = 0;
    int32_t y = 0;
    int width = 0;
    int32_t height = 0;
};

// The base of the devices that are no window (print and text output). It never scrolls. Every
// scaled value is value x numerator / denominator in 64-bit integers, truncated; a ratio starts
// at 1 to 1, so the device answers 100 dots per inch like the screen until a printer sets it.
class PageDevice : public OutputDevice {
public:
    explicit PageDevice(OutputDeviceOwner* owner);
    ~PageDevice() override;

    int GetRenderingViewWidth() const override;
    int GetRenderingViewHeight() const override;
    // The colour is kept only when backgrounds are printed.
    void SetColorValue(int32_t colour) override;
    bool IsPageDevice() const override { return true; }
    int GetResolutionScale(bool horizontal) const override;

    // Ends the page being filled.
    virtual bool EndPage() { return true; }
    // Starts the first page; false when the device does not page by itself.
    virtual bool FirstPage() { return false; }
    // The next page's rectangle; false when there is none.
    virtual bool NextPage(PageRect* /*rect*/) { return false; }
    virtual int GetPageContentWidth() const;
    virtual int GetPageContentHeight() const;
    virtual int GetPageTop() const;
    virtual int GetPageLeft() const;

    void SetPageSize(int width, int height);
    // Denominators below 1 count as 1.
    void SetRatios(int horizontalNumerator, int verticalNumerator, int horizontalDenominator, int verticalDenominator);
    void SetContentSize(int width, int height);
    void SetPageOffsets(int top, int left);
    // Whether SetColorValue keeps colours (the "Print Background" preference).
    void SetPrintBackground(bool on) { m_printBackground = on; }

protected:
    int ScaleHorizontal(int64_t value) const;
    int ScaleVertical(int64_t value) const;

private:
    int32_t m_pageWidth = 0;
    int32_t m_pageHeight = 0;
    int32_t m_horizontalNumerator = 1;
    int32_t m_verticalNumerator = 1;
    int32_t m_horizontalDenominator = 1;
    int32_t m_verticalDenominator = 1;
    int32_t m_contentWidth = 0;
    int32_t m_contentHeight = 0;
    int32_t m_pageTop = 0;
    int32_t m_pageLeft = 0;
    bool m_printBackground = false;
};
