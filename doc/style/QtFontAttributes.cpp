// doc/style/QtFontAttributes.cpp
// Font descriptions over Qt fonts, and the built-in factory that makes them.
#include "doc/style/QtFontAttributes.h"

#include "doc/style/FontAttributesFactory.h"

namespace {

// Wraps a Qt font as a font description and supplies the factory that makes such descriptions.
// Installed() hands out the factory set by Install, or the built-in one while none is set. The
// setters compare with the current font first, so the changed flag is raised only when a value
// really differs.
FontAttributesFactory* g_installed = nullptr;

class QtFontAttributesFactory : public FontAttributesFactory {
public:
    std::unique_ptr<FontDescription> Create() override { return std::make_unique<QtFontAttributes>(); }
};

}  // namespace

FontAttributesFactory::~FontAttributesFactory()
{
    // Drops the global pointer when the installed factory dies, so Installed() goes back to the
    // built-in one; another installed factory is left in place.
    if (g_installed == this)
        g_installed = nullptr;
}

void FontAttributesFactory::Install(FontAttributesFactory* factory)
{
    g_installed = factory;
}

FontAttributesFactory* FontAttributesFactory::Installed()
{
    static QtFontAttributesFactory builtin;
    return g_installed ? g_installed : &builtin;
}

const char* QtFontAttributes::GetFamily() const
{
    // The bytes are kept in the member so that the returned pointer outlives the call; the next
    // GetFamily call replaces them.
    m_family = m_font.family().toLatin1();
    return m_family.constData();
}

int QtFontAttributes::GetPixelSize() const
{
    return m_font.pixelSize();
}

int QtFontAttributes::GetWeight() const
{
    // Qt 6 keeps weights on the CSS scale.
    return static_cast<int>(m_font.weight());
}

void QtFontAttributes::SetFont(const QFont& font)
{
    if (m_font == font && m_font.family() == font.family())
        return;
    m_font = font;
    m_changed = true;
}

void QtFontAttributes::SetFamily(const char* family)
{
    const QString name = QString::fromLatin1(family ? family : "");
    if (m_font.family() == name)
        return;
    m_font.setFamily(name);
    m_changed = true;
}

void QtFontAttributes::SetPixelSize(int pixels)
{
    // Sizes of zero or less are ignored and leave both the font and the flag as they were.
    if (pixels <= 0 || m_font.pixelSize() == pixels)
        return;
    m_font.setPixelSize(pixels);
    m_changed = true;
}

void QtFontAttributes::SetWeight(int index)
{
    if (index < 1 || index > 9)
        return;
    // Index 7 becomes 700, while GetWeight returns 700 itself, so a weight read back must be
    // divided by 100 before it is set again.
    const auto weight = static_cast<QFont::Weight>(index * 100);
    if (m_font.weight() == weight)
        return;
    m_font.setWeight(weight);
    m_changed = true;
}

void QtFontAttributes::SetItalic(int on)
{
    if (GetItalic() == (on ? 1 : 0))
        return;
    m_font.setItalic(on != 0);
    m_changed = true;
}

void QtFontAttributes::SetUnderline(int on)
{
    if (GetUnderline() == (on ? 1 : 0))
        return;
    m_font.setUnderline(on != 0);
    m_changed = true;
}

void QtFontAttributes::SetStrikeOut(int on)
{
    if (GetStrikeOut() == (on ? 1 : 0))
        return;
    m_font.setStrikeOut(on != 0);
    m_changed = true;
}
