// layout/engine/StyleDevice.cpp
// The font-only device that tools and tests lay styles out with.
#include "layout/engine/StyleDevice.h"

#include "doc/style/FontDescription.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "layout/devices/FontAttributes.h"

#include <cstdlib>

// Measures text and lines from a font alone, and keeps one such font that can be changed piece by
// piece. FontStyleDevice takes its first font from style 0 where there is one, and its setters
// then edit m_font in place. Since GetFontAttributes and GetFontMetrics read that same m_font, a
// width or line height asked for after a setter follows the new font.
StyleDevice::~StyleDevice() = default;

int StyleDevice::GetTextWidth(const char* text, int length)
{
    return GetMetricsTextWidth(GetFontMetrics(), text, length);
}

int StyleDevice::GetLineHeight()
{
    // The sign of the size is dropped and the product is cut, not rounded: 16 pixels give 19.2 and
    // so 19.
    return static_cast<int>(std::abs(GetFontAttributes()->GetPixelSize()) * 1.2);
}

FontStyleDevice::FontStyleDevice()
{
    StyleManager* manager = StyleManager::Instance();
    const Style* root = manager ? manager->GetStyle(0) : nullptr;
    if (root && root->GetFontAttributes()) {
        m_font.SetFont(root->GetFontAttributes()->GetFont());
        const int number = manager->GetFontNumber(m_font.GetFamily());
        m_fontNumber = number < 0 ? 0 : number;
    } else {
        m_font.SetPixelSize(16);
    }
}

FontStyleDevice::~FontStyleDevice() = default;

const FontAttributesInterface* FontStyleDevice::GetFontAttributes() const
{
    return &m_font;
}

void FontStyleDevice::SetFontNumber(int number)
{
    if (number == m_fontNumber)
        return;
    StyleManager* manager = StyleManager::Instance();
    const char* name = manager ? manager->GetFontName(number) : nullptr;
    // A number without a name changes neither the family nor the number.
    if (!name)
        return;
    m_font.SetFamily(name);
    m_fontNumber = number;
}

void FontStyleDevice::SetFontSize(int pixels)
{
    m_font.SetPixelSize(pixels);
}

void FontStyleDevice::SetFontWeight(int weightClass)
{
    if (weightClass >= 1 && weightClass <= 9)
        m_font.SetWeight(weightClass);
}

void FontStyleDevice::SetFontStyle(int code)
{
    // Other codes keep the current slant.
    if (code == 2)
        m_font.SetItalic(1);
    else if (code == 1)
        m_font.SetItalic(0);
}

QFontMetrics FontStyleDevice::GetFontMetrics()
{
    return QFontMetrics(m_font.GetFont());
}
