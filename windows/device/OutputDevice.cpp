// windows/device/OutputDevice.cpp
// The drawing surface of one view as the windows see it: size, zoom, scrolling, refreshes, cursor.
#include "windows/device/OutputDevice.h"

#include <algorithm>

OutputDevice::OutputDevice(DocumentManager* owner, int scrollMode) : m_owner(owner), m_scrollMode(scrollMode)
{
}

OutputDevice::~OutputDevice() = default;

void OutputDevice::SetViewSize(int width, int height)
{
    m_viewWidth = std::max(0, width);
    m_viewHeight = std::max(0, height);
    UpdateSize();
}

void OutputDevice::SetZoom(int percent)
{
    m_zoom = std::clamp(percent, 20, 1000);
}

void OutputDevice::UpdateSize()
{
    m_renderingWidth = static_cast<int>(static_cast<long long>(m_viewWidth) * 100 / m_zoom);
    m_renderingHeight = static_cast<int>(static_cast<long long>(m_viewHeight) * 100 / m_zoom);
}

void OutputDevice::SetDocumentSize(int width, int height, int scrollX, int scrollY)
{
    m_documentWidth = width;
    m_documentHeight = height;
    m_scrollX = scrollX;
    m_scrollY = scrollY;
}
