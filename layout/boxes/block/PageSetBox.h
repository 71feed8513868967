// layout/boxes/block/PageSetBox.h
// The box that holds every page of a paged layout.
#pragma once

#include "layout/boxes/block/PageBox.h"

// It has no parent.
class PageSetBox : public PageBox {
public:
    explicit PageSetBox(const BoxGeometry* geometry);

    int GetType() const override { return KindPageSet; }
};
