// layout/boxes/LayoutRecordMaker.cpp
// Making and resetting the recycled layout records.
#include "layout/boxes/LayoutRecordMaker.h"

#include "layout/boxes/LayoutProperties.h"

// Hands out and resets recycled records through one shared maker; only the layout-properties pair
// does any work.
ListElement* LayoutRecordMaker::CreateLayoutElement()
{
    return nullptr;
}

void LayoutRecordMaker::ResetLayoutElement(ListElement* /*record*/)
{
}

ListElement* LayoutRecordMaker::CreateLayoutProperties()
{
    return new LayoutProperties();
}

void LayoutRecordMaker::ResetLayoutProperties(ListElement* record)
{
    // A null record is let through; any other must be a LayoutProperties, because the cast is
    // unchecked.
    if (record)
        static_cast<LayoutProperties*>(record)->Reset();
}

LayoutRecordMaker* LayoutRecordMaker::Shared()
{
    // Built on the first call and then kept.
    static LayoutRecordMaker maker;
    return &maker;
}
