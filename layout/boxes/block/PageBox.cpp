// layout/boxes/block/PageBox.cpp
// Making pages and page sets.
#include "layout/boxes/block/PageBox.h"

// Both constructors append the page to its parent before any placement; a subclass passes false
// and places itself afterwards.
PageBox::PageBox(LayoutBox* parent, const BoxGeometry* geometry) : PageBox(parent, geometry, true)
{
}

PageBox::PageBox(LayoutBox* parent, const BoxGeometry* geometry, bool place)
    : ContainerBox(parent, true, geometry),
      m_height(geometry ? geometry->height : 0)
{
    Into(parent);
    if (place)
        PlaceAfterPrevious(false);
}
