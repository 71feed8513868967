// layout/boxes/replaced/FrameBox.cpp
// Making frame boxes.
#include "layout/boxes/replaced/FrameBox.h"

// Builds a frame's inline box, which holds no frame until SetFrame, and places it last.
FrameBox::FrameBox(HtmlElement* element, LayoutBox* parent, const BoxGeometry* geometry,
                   const LayoutProperties* properties)
    : InlineBox(element, parent, geometry, properties)
{
    PlaceAfterPrevious(false);
}
