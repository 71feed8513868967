// layout/boxes/inline/ListMarkerBox.cpp
// Making and copying list markers.
#include "layout/boxes/inline/ListMarkerBox.h"

// Stores the marker's values at construction, narrowing size and marker width to signed 16 bits
// and the list style to unsigned 16 bits, while the number keeps its 32 bits; the copy takes these
// fields and makes no placement call of its own.
ListMarkerBox::ListMarkerBox(HtmlElement* element, LayoutBox* parent, int listStyle, int size, int32_t number,
                             int markerWidth, const BoxGeometry* geometry, const LayoutProperties* properties)
    : InlineBox(element, parent, geometry, properties),
      m_number(number),
      m_size(static_cast<int16_t>(size)),
      m_listStyle(static_cast<uint16_t>(listStyle)),
      m_markerWidth(static_cast<int16_t>(markerWidth))
{
    if (parent)
        PlaceAfterPrevious(false);
}

ListMarkerBox::ListMarkerBox(const ListMarkerBox& source)
    : InlineBox(source),
      m_number(source.m_number),
      m_size(source.m_size),
      m_listStyle(source.m_listStyle),
      m_markerWidth(source.m_markerWidth)
{
}
