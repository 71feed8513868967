// layout/devices/FontAttributes.cpp
// Font attribute setters that record real changes, and measuring Latin-1 texts.
#include "layout/devices/FontAttributes.h"

#include <QFontMetrics>
#include <QString>

// Holds a Qt font plus an overline value beside it, and raises a flag when a setter really alters
// one of them; whoever applies the font reads the flag and clears it. Reset raises the flag
// without comparing, which forces the next application. GetFamily serves the family name from a
// cached Latin-1 copy.
void FontAttributes::Reset()
{
    m_overline = 0;
    m_changed = 1;
}

void FontAttributes::SetFont(const QFont& font)
{
    if (m_font == font && m_font.family() == font.family())
        return;
    m_font = font;
    m_changed = 1;
}

void FontAttributes::SetWeight(int weightClass)
{
    if (weightClass < 1 || weightClass > 9)
        return;
    const auto weight = static_cast<QFont::Weight>(weightClass * 100);
    if (m_font.weight() == weight)
        return;
    m_font.setWeight(weight);
    m_changed = 1;
}

void FontAttributes::SetPixelSize(int pixels)
{
    // Qt takes only positive pixel sizes.
    if (pixels <= 0 || m_font.pixelSize() == pixels)
        return;
    m_font.setPixelSize(pixels);
    m_changed = 1;
}

void FontAttributes::SetUnderline(int on)
{
    // Any nonzero value counts as on, so 1 followed by 5 is no change.
    if (GetUnderline() == (on ? 1 : 0))
        return;
    m_font.setUnderline(on != 0);
    m_changed = 1;
}

void FontAttributes::SetStrikeOut(int on)
{
    if (GetStrikeOut() == (on ? 1 : 0))
        return;
    m_font.setStrikeOut(on != 0);
    m_changed = 1;
}

void FontAttributes::SetItalic(int on)
{
    if (GetItalic() == (on ? 1 : 0))
        return;
    m_font.setItalic(on != 0);
    m_changed = 1;
}

void FontAttributes::SetOverline(int value)
{
    // Compared as given, not as on or off: going from 1 to 2 marks a change.
    if (m_overline == value)
        return;
    m_overline = value;
    m_changed = 1;
}

void FontAttributes::SetFamily(const char* family)
{
    const QString name = QString::fromLatin1(family ? family : "");
    if (m_font.family() == name)
        return;
    m_font.setFamily(name);
    m_changed = 1;
}

const char* FontAttributes::GetFamily() const
{
    const QString family = m_font.family();
    // The returned pointer lies in m_family, so the bytes are remade only when the name differs
    // from the one they were made from, or when there are none yet; otherwise earlier pointers
    // stay good.
    if (family != m_familyOf || m_family.isNull()) {
        m_familyOf = family;
        m_family = family.toLatin1();
    }
    return m_family.constData();
}

int GetMetricsTextWidth(const QFontMetrics& metrics, const char* text, int length)
{
    if (!text || length <= 0)
        return 0;
    return metrics.horizontalAdvance(QString::fromLatin1(text, length));
}
