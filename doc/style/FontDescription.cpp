// doc/style/FontDescription.cpp
// Copying a font description field by field.
#include "doc/style/FontDescription.h"

void FontDescription::SetFont(const FontAttributesInterface& other)
{
    SetFamily(other.GetFamily());
    SetPixelSize(other.GetPixelSize());
    SetWeight(other.GetWeight() / 100);
    SetItalic(other.GetItalic());
    SetUnderline(other.GetUnderline());
    SetStrikeOut(other.GetStrikeOut());
}
