// layout/style/OutputStyleDevice.cpp
// Style resolution and text layout on a real output device (screen, page or text grid).
#include "layout/style/OutputStyleDevice.h"

#include "layout/devices/OutputDevice.h"
#include "layout/devices/PageDevice.h"

// Passes the style and measuring calls of layout on to one output device. The font state lives in
// that device, not here, so the font, size, weight and spacing must be set before widths, metrics
// or line height are asked for. A few methods do more than forward: they filter weights, add
// spacing to text widths, read page geometry and tell whether word widths may be kept.
OutputStyleDevice::~OutputStyleDevice() = default;

const FontAttributesInterface* OutputStyleDevice::GetFontAttributes() const
{
    return m_device.GetFontAttributes();
}

int OutputStyleDevice::GetFontNumber() const
{
    return m_device.GetFontNumber();
}

void OutputStyleDevice::SetFontNumber(int number)
{
    m_device.SetFontNumber(number);
}

void OutputStyleDevice::SetFontSize(int pixels)
{
    m_device.SetFontSize(pixels);
}

void OutputStyleDevice::SetFontWeight(int weightClass)
{
    // Weight classes run from 1 to 9; anything else is dropped and the device keeps the weight it
    // had.
    if (weightClass >= 1 && weightClass <= 9)
        m_device.SetFontWeight(weightClass);
}

void OutputStyleDevice::SetFontStyle(int code)
{
    m_device.SetFontStyle(code);
}

void OutputStyleDevice::SetLetterSpacing(int spacing)
{
    m_device.SetLetterSpacing(spacing);
}

void OutputStyleDevice::SetWordSpacing(float spacing)
{
    m_device.SetWordSpacing(spacing);
}

QFontMetrics OutputStyleDevice::GetFontMetrics()
{
    return m_device.GetFontMetrics();
}

int OutputStyleDevice::GetResolutionScale(bool horizontal) const
{
    return m_device.GetResolutionScale(horizontal);
}

bool OutputStyleDevice::IsPageDevice() const
{
    return m_device.IsPageDevice();
}

bool OutputStyleDevice::IsPrintPreview() const
{
    return m_device.IsPrintPreview();
}

// On false the four outputs are left unwritten, so callers must test the answer first. On true all
// four are written without a null check.
bool OutputStyleDevice::GetPageGeometry(int* contentWidth, int* contentHeight, int* left, int* top) const
{
    // The cast runs only for devices that call themselves page devices, and still gives null if
    // the object is not a PageDevice.
    const auto* page = m_device.IsPageDevice() ? dynamic_cast<const PageDevice*>(&m_device) : nullptr;
    if (!page)
        return false;
    *contentWidth = page->GetPageContentWidth();
    *contentHeight = page->GetPageContentHeight();
    *left = page->GetPageLeft();
    *top = page->GetPageTop();
    return true;
}

int OutputStyleDevice::GetTextWidth(const char* text, int length)
{
    const int width = m_device.GetTextWidthRaw(text, length);
    // The spacing the device draws with counts, as it does on every device but a grid of
    // characters, whose widths are whole cells.
    if (m_device.IsTextDevice() || !text || length <= 0)
        return width;
    // Both spacings come from the device itself, so the measured width follows the last values set
    // through SetLetterSpacing and SetWordSpacing.
    return AddTextSpacing(width, text, length, m_device.GetLetterSpacing(), m_device.GetWordSpacing());
}

bool OutputStyleDevice::IsTextDevice() const
{
    return m_device.IsTextDevice();
}

int OutputStyleDevice::GetWordWidthKind() const
{
    // Only the screen keeps widths: text and page devices measure afresh.
    return m_device.IsTextDevice() || m_device.IsPageDevice() ? 0 : 1;
}

int OutputStyleDevice::GetLineHeight()
{
    return m_device.GetLineHeight();
}

int OutputStyleDevice::GetFormControlSpacing()
{
    return m_device.GetFormControlSpacing();
}
