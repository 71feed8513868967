// layout/properties/LayoutRecordMaker.cpp
// Making and resetting the recycled layout records.
#include "layout/properties/LayoutRecordMaker.h"

#include "layout/properties/LayoutProperties.h"
#include "layout/engine/element/HTMLayoutElm.h"

// Makes and clears the two kinds of record the memory manager recycles, passing both as
// ListElement pointers. The reset methods ignore null, but their casts are unchecked, so each must
// get a record from its matching create method.
ListElement* LayoutRecordMaker::CreateLayoutElement()
{
    return new HTMLayoutElm();
}

void LayoutRecordMaker::ResetLayoutElement(ListElement* record)
{
    if (record)
        static_cast<HTMLayoutElm*>(record)->Reset();
}

ListElement* LayoutRecordMaker::CreateLayoutProperties()
{
    return new LayoutProperties();
}

void LayoutRecordMaker::ResetLayoutProperties(ListElement* record)
{
    if (record)
        static_cast<LayoutProperties*>(record)->Reset();
}

LayoutRecordMaker* LayoutRecordMaker::Shared()
{
    static LayoutRecordMaker maker;
    return &maker;
}
