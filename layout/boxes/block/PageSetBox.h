// layout/boxes/block/PageSetBox.h
// The box that holds every page of a paged layout.
#pragma once

#include "layout/boxes/block/PageBox.h"

// It has no parent.
class PageSetBox : public PageBox {
public:
    explicit PageSetBox(const BoxGeometry* geometry);

    int GetType() const override { return KindPageSet; }
    // Print preview: the clip rectangle in dark grey, each page as a white sheet of the
    // device's page size, and the pages that meet the clip rectangle painted on their sheets.
    bool Paint(const PaintArgs& args) override;
    int CountPages() const;
    // The page of that number (1 is the first), or null.
    PageBox* GetPage(int number) const;
};
