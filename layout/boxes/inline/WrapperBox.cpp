// layout/boxes/inline/WrapperBox.cpp
// Making and copying wrapper boxes.
#include "layout/boxes/inline/WrapperBox.h"

WrapperBox::WrapperBox(HtmlElement* element, LayoutBox* parent, const BoxGeometry* geometry,
                       const LayoutProperties* properties)
    : BlockBox(element, parent, false, geometry, properties, false, false)
{
    PlaceAfterPrevious(false);
}

WrapperBox::WrapperBox(const WrapperBox& source) : BlockBox(source), m_decorationFlag(source.m_decorationFlag)
{
}

void WrapperBox::SetTextDecoration(int bits)
{
    m_flags = static_cast<uint16_t>((m_flags & ~FlagDecorationMask) | ((bits & 0xF) << 11));
}
