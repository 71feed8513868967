// layout/boxes/inline/WrapperBox.cpp
// Making and copying wrapper boxes, and the baseline they keep.
#include "layout/boxes/inline/WrapperBox.h"

// Keeps a private copy of the baseline beside the one the block base holds. While the full
// property record exists the base answers; once it is released the copy does, so every path that
// sets, copies or releases the record also refreshes the copy.
WrapperBox::WrapperBox(HtmlElement* element, LayoutBox* parent, const BoxGeometry* geometry,
                       const LayoutProperties* properties)
    : BlockBox(element, parent, false, geometry, properties, false, false),
      m_ascent(geometry ? geometry->ascent : 0)
{
    PlaceAfterPrevious(false);
}

WrapperBox::WrapperBox(const WrapperBox& source)
    : BlockBox(source),
      m_decorationFlag(source.m_decorationFlag),
      m_ascent(source.GetAscent())
{
}

int WrapperBox::GetAscent() const
{
    return m_properties.Full() ? BlockBox::GetAscent() : m_ascent;
}

void WrapperBox::SetDescentAscent(int descent, int ascent)
{
    BlockBox::SetDescentAscent(descent, ascent);
    m_ascent = ascent;
}

void WrapperBox::ReleaseFullProperties()
{
    // Must run before the base drops the record, since GetAscent still reads the live value here.
    m_ascent = GetAscent();
    BlockBox::ReleaseFullProperties();
}

void WrapperBox::SetTextDecoration(int bits)
{
    // Only the low four bits are kept: 5 becomes 0x2800, and the other flags stay.
    m_flags = static_cast<uint16_t>((m_flags & ~FlagDecorationMask) | ((bits & 0xF) << 11));
}
