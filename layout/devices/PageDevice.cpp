// layout/devices/PageDevice.cpp
// The page geometry of print and text output and the values scaled by the page resolution.
#include "layout/devices/PageDevice.h"

#include <algorithm>

namespace {

// Stores a page's size, content size and offsets unscaled and converts them with a separate ratio
// for each axis when they are read. The setters only store, so they can be called in any order,
// and a new ratio affects the next read without setting the sizes again. Colour changes pass
// through a switch before they reach the base device.
constexpr int64_t kMostRendering = 32767;

int ScaleBy(int64_t value, int numerator, int denominator)
{
    // Multiplying before dividing keeps the fraction of the ratio: 100 at 600/96 gives 625, where
    // dividing first would give 600. The remainder is truncated toward zero.
    const int64_t scaled = value * numerator / std::max(1, denominator);
    return static_cast<int>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}

}  // namespace

PageDevice::PageDevice(OutputDeviceOwner* owner) : OutputDevice(owner, 0)
{
}

PageDevice::~PageDevice() = default;

int PageDevice::ScaleHorizontal(int64_t value) const
{
    return ScaleBy(value, m_horizontalNumerator, m_horizontalDenominator);
}

int PageDevice::ScaleVertical(int64_t value) const
{
    return ScaleBy(value, m_verticalNumerator, m_verticalDenominator);
}

int PageDevice::GetRenderingViewWidth() const
{
    // Only the upper end is capped; a negative width passes through.
    return static_cast<int>(std::min<int64_t>(ScaleHorizontal(m_pageWidth), kMostRendering));
}

int PageDevice::GetRenderingViewHeight() const
{
    return static_cast<int>(std::min<int64_t>(ScaleVertical(m_pageHeight), kMostRendering));
}

void PageDevice::SetColorValue(int32_t colour)
{
    // With the switch off the call is dropped and the previous colour stays in force.
    if (m_printBackground)
        OutputDevice::SetColorValue(colour);
}

int PageDevice::GetResolutionScale(bool horizontal) const
{
    return horizontal ? ScaleHorizontal(100) : ScaleVertical(100);
}

int PageDevice::GetPageContentWidth() const
{
    return ScaleHorizontal(m_contentWidth);
}

int PageDevice::GetPageContentHeight() const
{
    return ScaleVertical(m_contentHeight);
}

int PageDevice::GetPageTop() const
{
    return ScaleVertical(m_pageTop);
}

int PageDevice::GetPageLeft() const
{
    return ScaleHorizontal(m_pageLeft);
}

void PageDevice::SetPageSize(int width, int height)
{
    m_pageWidth = width;
    m_pageHeight = height;
}

void PageDevice::SetRatios(int horizontalNumerator, int verticalNumerator, int horizontalDenominator,
                           int verticalDenominator)
{
    // Numerators are stored unchecked, so a zero makes every length on that axis 0.
    m_horizontalNumerator = horizontalNumerator;
    m_verticalNumerator = verticalNumerator;
    m_horizontalDenominator = std::max(1, horizontalDenominator);
    m_verticalDenominator = std::max(1, verticalDenominator);
}

void PageDevice::SetContentSize(int width, int height)
{
    m_contentWidth = width;
    m_contentHeight = height;
}

void PageDevice::SetPageOffsets(int top, int left)
{
    m_pageTop = top;
    m_pageLeft = left;
}
