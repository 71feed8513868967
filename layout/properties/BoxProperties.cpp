// layout/properties/BoxProperties.cpp
// The compact property record's answers.
#include "layout/properties/BoxProperties.h"

#include "core/memory/NewInCurrentPool.h"
#include "layout/properties/LayoutValues.h"

// Answers vertical-align for records without one of their own, and makes compact records, which
// keep the given style pointer without copying the style.
int BoxProperties::GetVerticalAlign(int* offset) const
{
    if (offset)
        *offset = 0;
    return LayoutValues::kBaseline;
}

BoxProperties* BoxProperties::NewCompact(BoxStyle* style)
{
    return NewInCurrentPool<BoxProperties>(style);
}
