// layout/boxes/FrameBox.cpp
// Making frame boxes.
#include "layout/boxes/FrameBox.h"

// Adds only placement to the inline base, which appends the box without placing it.
FrameBox::FrameBox(HtmlElement* element, LayoutBox* parent, const BoxGeometry* geometry)
    : InlineBox(element, parent, geometry, nullptr)
{
    PlaceAfterPrevious(false);
}
