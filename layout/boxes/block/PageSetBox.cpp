// layout/boxes/block/PageSetBox.cpp
// Making the page set.
#include "layout/boxes/block/PageSetBox.h"

PageSetBox::PageSetBox(const BoxGeometry* geometry) : PageBox(nullptr, geometry, false)
{
    PlaceAfterPrevious(false);
}
