// layout/boxes/block/PageBox.h
// One page of a paged layout.
#pragma once

#include "layout/boxes/tree/ContainerBox.h"

class PageBox : public ContainerBox {
public:
    // Vertical, with the geometry's height; appended to `parent` when given.
    PageBox(LayoutBox* parent, const BoxGeometry* geometry);

    int GetType() const override { return KindPage; }
    int32_t GetHeight() const override { return m_height; }
    void SetHeight(int32_t height) override { m_height = height; }
    // The height the page's content box may fill (the printable height of the sheet).
    int32_t GetContentHeight() const { return m_contentHeight; }
    void SetContentHeight(int32_t height) { m_contentHeight = height; }
    // The content box: the page's first child.
    LayoutBox* GetContentBox() const { return GetFirstChildBox(); }

protected:
    // Made without placing, for a subclass that places itself.
    PageBox(LayoutBox* parent, const BoxGeometry* geometry, bool place);

private:
    int32_t m_height = 0;
    int32_t m_contentHeight = 0;
};
