// layout/properties/LayoutRecordMaker.h
// The layout's maker of the records the memory manager recycles: element records and full property records.
#pragma once

#include "core/memory/MemoryPurgeHooks.h"

// Handed to the memory manager with MemoryManager::SetLayoutRecordFactory by the program and
// by tools and tests that lay out. The property half makes LayoutProperties records, the
// element half the layout engine's HTMLayoutElm records.
class LayoutRecordMaker : public LayoutRecordFactory {
public:
    ListElement* CreateLayoutElement() override;
    void ResetLayoutElement(ListElement* record) override;
    ListElement* CreateLayoutProperties() override;
    void ResetLayoutProperties(ListElement* record) override;

    // The program's maker (static, never destroyed before the memory manager).
    static LayoutRecordMaker* Shared();
};
