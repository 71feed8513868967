// layout/boxes/replaced/FrameBox.cpp
// Making frame boxes.
#include "layout/boxes/replaced/FrameBox.h"

FrameBox::FrameBox(HtmlElement* element, LayoutBox* parent, const BoxGeometry* geometry)
    : InlineBox(element, parent, geometry, nullptr)
{
    PlaceAfterPrevious(false);
}
