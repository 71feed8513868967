// doc/style/Style.cpp
// Presentation styles and their own font descriptions.
#include "doc/style/Style.h"

#include "core/prefs/FontAttributesInterface.h"
#include "doc/style/FontAttributesFactory.h"
#include "doc/style/FontDescription.h"
#include "doc/style/StyleManager.h"

#include <algorithm>

// Holds the spacing and presentation of one element type, together with a private copy of its
// font. Setting, clearing and assigning handle layout and presentation separately, so either can
// change without the other. Fonts come in through TakeFont, which also looks up the family's
// number in the global style manager, so that manager should exist before styles with fonts are
// made. A single lazily made default style is shared by the whole program.
Style::Style() = default;

Style::Style(const int32_t layout[kLayoutWords], bool italic, bool bold, const FontAttributesInterface* font,
             int32_t colour, bool fixedPitch, bool underline, bool strike)
{
    SetLayout(layout);
    SetPresentation(italic, bold, font, colour, fixedPitch, underline, strike);
}

Style::~Style() = default;

namespace {

// Null until first needed and again after FreeSharedDefault.
Style* g_sharedDefault = nullptr;

}  // namespace

Style* Style::SharedDefault()
{
    if (!g_sharedDefault)
        CreateSharedDefault();
    return g_sharedDefault;
}

// Calling it again does nothing, so pointers already given out stay valid.
void Style::CreateSharedDefault()
{
    if (g_sharedDefault)
        return;
    g_sharedDefault = new Style;
    g_sharedDefault->ClearLayout();
    g_sharedDefault->ClearPresentation();
}

void Style::FreeSharedDefault()
{
    delete g_sharedDefault;
    g_sharedDefault = nullptr;
}

void Style::SetLayout(const int32_t layout[kLayoutWords])
{
    if (layout)
        std::copy(layout, layout + kLayoutWords, m_layout);
    else
        ClearLayout();
}

void Style::ClearLayout()
{
    std::fill(m_layout, m_layout + kLayoutWords, 0);
}

// Reuses the present description if there is one and creates it otherwise, which needs an
// installed factory. Without a font it returns before the lookup, so m_fontNumber keeps its old
// value.
void Style::TakeFont(const FontAttributesInterface* font)
{
    if (!font) {
        m_font.reset();
        return;
    }
    if (!m_font)
        m_font = FontAttributesFactory::Installed()->Create();
    m_font->SetFont(*font);
    const StyleManager* manager = StyleManager::Instance();
    // The number is found by family name at this moment and is not refreshed if the font list
    // changes later. It is -1 for an unknown family or when no manager exists.
    m_fontNumber = manager ? manager->GetFontNumber(m_font->GetFamily()) : -1;
}

void Style::SetPresentation(bool italic, bool bold, const FontAttributesInterface* font, int32_t colour,
                            bool fixedPitch, bool underline, bool strike)
{
    m_italic = italic;
    m_bold = bold;
    m_colour = colour;
    m_fixedPitch = fixedPitch;
    m_underline = underline;
    m_strike = strike;
    // A fresh description each time, as a new style's would be.
    m_font.reset();
    TakeFont(font);
}

void Style::ClearPresentation()
{
    m_italic = m_bold = m_fixedPitch = m_underline = m_strike = false;
    m_colour = -1;
    m_font.reset();
}

void Style::AssignLayout(const Style& other)
{
    std::copy(other.m_layout, other.m_layout + kLayoutWords, m_layout);
}

// Unlike SetPresentation, this keeps an existing font description and overwrites its contents, so
// a pointer from GetFontAttributes survives when both styles have a font.
void Style::AssignPresentation(const Style& other)
{
    if (&other == this)
        return;
    m_italic = other.m_italic;
    m_bold = other.m_bold;
    m_colour = other.m_colour;
    m_fixedPitch = other.m_fixedPitch;
    m_underline = other.m_underline;
    m_strike = other.m_strike;
    // Matters when the other style has no font, since TakeFont then leaves the number alone; with
    // a font, the lookup there replaces it.
    m_fontNumber = other.m_fontNumber;
    TakeFont(other.m_font.get());
}
