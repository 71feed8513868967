// layout/devices/OutputElementDevice.cpp
// Form-control metrics and image-map outlines passed on to the output device.
#include "layout/devices/OutputElementDevice.h"

#include "layout/devices/OutputDevice.h"

#include <string>

void OutputElementDevice::SetFormFont()
{
    // The device measures controls with its widgets' own font; nothing to change.
}

int OutputElementDevice::GetRadioWidth()
{
    return m_device.GetRadioButtonWidth();
}

int OutputElementDevice::GetRadioHeight()
{
    return m_device.GetRadioButtonHeight();
}

int OutputElementDevice::GetCheckboxWidth()
{
    return m_device.GetCheckBoxWidth();
}

int OutputElementDevice::GetCheckboxHeight()
{
    return m_device.GetCheckBoxHeight();
}

int OutputElementDevice::GetTextAreaWidth(int columns, int rows)
{
    return m_device.GetTextAreaWidth(columns, rows);
}

int OutputElementDevice::GetTextAreaHeight(int columns, int rows)
{
    return m_device.GetTextAreaHeight(columns, rows);
}

int OutputElementDevice::GetFieldWidth(int characters)
{
    return m_device.GetTextFieldWidth(characters);
}

int OutputElementDevice::GetFieldHeight(int characters)
{
    return m_device.GetTextFieldHeight(characters);
}

int OutputElementDevice::GetButtonWidth(const char* label)
{
    return m_device.GetButtonWidth(label);
}

int OutputElementDevice::GetButtonHeight(const char* label)
{
    return m_device.GetButtonHeight(label);
}

int OutputElementDevice::GetStringWidth(const char* text, int length)
{
    return m_device.GetStringWidth(text ? std::string(text, length > 0 ? length : 0).c_str() : "");
}

int OutputElementDevice::MeasureText(const char* text, int length)
{
    return m_device.GetTextWidthRaw(text, length);
}

void OutputElementDevice::DrawRect(int x, int y, int width, int height)
{
    m_device.DrawRect(x, y, width, height);
}

void OutputElementDevice::DrawAreaCircle(int /*dx*/, int /*dy*/, const int* /*coords*/, int /*mode*/, int* /*rect*/)
{
    // Image-map outlines are drawn by the windows' own outline code.
}

void OutputElementDevice::DrawAreaPolygon(int /*dx*/, int /*dy*/, const int* /*coords*/, int /*points*/, int /*mode*/,
                                          int* /*rect*/)
{
}
