// layout/boxes/inline/InlineBox.cpp
// Making and copying inline boxes.
#include "layout/boxes/inline/InlineBox.h"

// Gives line content its 16-bit height, element and property record; the record is filled before
// the box joins its parent, and placement is left to subclasses.
int16_t InlineBox::ClampHeight(int32_t height)
{
    // Limits instead of a bare cast, which would turn 40000 into -25536.
    if (height > INT16_MAX)
        return INT16_MAX;
    if (height < INT16_MIN)
        return INT16_MIN;
    return static_cast<int16_t>(height);
}

InlineBox::InlineBox(HtmlElement* element, LayoutBox* parent, const BoxGeometry* geometry,
                     const LayoutProperties* properties)
    : LayoutBox(parent, false, geometry),
      m_height(ClampHeight(geometry ? geometry->height : 0)),
      m_element(element)
{
    m_properties.MakeFull(properties, geometry);
    Into(parent);
}

InlineBox::InlineBox(const InlineBox& source)
    : LayoutBox(source),
      m_height(ClampHeight(source.GetHeight())),
      m_element(source.m_element)
{
    m_properties.MakeCompactCopy(source.m_properties);
}
