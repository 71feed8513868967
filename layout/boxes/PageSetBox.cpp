// layout/boxes/PageSetBox.cpp
// Making the page set.
#include "layout/boxes/PageSetBox.h"

PageSetBox::PageSetBox(const BoxGeometry* geometry) : PageBox(nullptr, geometry, false)
{
    PlaceAfterPrevious(false);
}
