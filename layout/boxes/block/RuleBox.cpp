// layout/boxes/block/RuleBox.cpp
// Making rule boxes.
#include "layout/boxes/block/RuleBox.h"

// Turns the two look options into flag bits, then places the box, which the base has already
// appended to its parent.
RuleBox::RuleBox(HtmlElement* element, LayoutBox* parent, bool thin, bool shaded, const BoxGeometry* geometry,
                 const LayoutProperties* properties)
    : InlineBox(element, parent, geometry, properties)
{
    if (thin)
        m_flags |= FlagThin;
    if (shaded)
        m_flags |= FlagShaded;
    PlaceAfterPrevious(true);
}
