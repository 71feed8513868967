// layout/engine/PageListEntry.h
// One entry of a level's page list: a box the level's element has on one page.
#pragma once

#include "core/containers/ListElement.h"

class LayoutBox;

// Entries live on the heap and are deleted with the list; the box belongs to the box tree.
class PageListEntry : public ListElement {
public:
    int page = 0;
    LayoutBox* box = nullptr;
};
