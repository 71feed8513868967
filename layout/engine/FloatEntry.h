// layout/engine/FloatEntry.h
// One float in a record's float list: its box, its side, its page and whether an ALIGN attribute made it.
#pragma once

#include "core/containers/ListElement.h"

#include <cstdint>

class LayoutBox;

// Entries live on the heap and are deleted by the list's owner (or when a clear or the
// content below takes them out); the box belongs to the box tree.
class FloatEntry : public ListElement {
public:
    int32_t fromAlign = 0;
    int32_t page = 0;
    LayoutBox* box = nullptr;
    int32_t isLeft = 0;
    // The tallest box of this entry and of the ones before it. Floats never start above the
    // floats before them, so a walk from the end of the list stops at the first entry that
    // starts above y and cannot, with this height, reach y: no entry before it can either.
    int32_t tallest = 0;
};
