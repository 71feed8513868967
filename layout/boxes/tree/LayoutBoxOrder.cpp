// layout/boxes/tree/LayoutBoxOrder.cpp
// Where a box stands among its siblings: z-index order, width changes inside lines, line starts, hidden ancestors, bounds.
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/properties/LayoutProperties.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The z-index a box is painted at among its siblings: its own, 0 without one.
int ZOrderKey(const LayoutBox* box)
{
    const LayoutProperties* p = box->GetLayoutProperties();
    if (!p || p->zIndex == -32768)
        return 0;
    return p->zIndex;
}

// The rectangle (x, y, x + width, y + height) lies partly outside (0, 0, w, h).
bool SticksOut(const LayoutBox* c, int w, int32_t h)
{
    int x0 = 0, x1 = 0;
    int32_t y0 = 0, y1 = 0;
    c->GetRect(&x0, &y0, &x1, &y1);
    return x0 < 0 || y0 < 0 || x1 > w || y1 > h;
}

}  // namespace

void LayoutBox::SortIntoZOrder()
{
    LayoutBox* parent = GetParentBox();
    if (!parent)
        return;
    // Back over the siblings painted above this one; a box without a z-index counts 0, so a
    // later plain box still goes below an earlier one with a positive z-index. Equal ones
    // keep their order.
    const int z = ZOrderKey(this);
    LayoutBox* after = GetPrevBox();
    while (after && ZOrderKey(after) > z)
        after = after->GetPrevBox();
    if (after == GetPrevBox())
        return;
    Unlink();
    if (after)
        InsertAfter(after);
    else
        PrependTo(&parent->Children());
}

void LayoutBox::SortChildrenIntoZOrder()
{
    // The same order as moving each child back in turn, in n log n: a stable sort. Each key is
    // read once, beside its box, so the sort compares numbers and never follows a box's
    // properties.
    std::vector<std::pair<int, LayoutBox*>> children;
    bool sorted = true;
    for (LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
        const int key = ZOrderKey(c);
        if (!children.empty() && children.back().first > key)
            sorted = false;
        children.emplace_back(key, c);
    }
    if (sorted)
        return;
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& c : children)
        c.second->Unlink();
    for (const auto& c : children)
        c.second->AppendTo(&Children());
}

void LayoutBox::ChildWidthChanged(LayoutBox* child, int width)
{
    if (!IsContainer() || HasBlockFlag() || !child)
        return;
    const int d = width - child->GetWidth();
    if (d == 0)
        return;
    const LayoutBox* line = this;
    while (line && line->GetType() != KindLine)
        line = line->GetParentBox();
    child->SetWidth(width);
    if (line && static_cast<const LineBox*>(line)->IsRightToLeft()) {
        // Right to left: the child keeps its right edge; it and everything before it move.
        for (LayoutBox* b = child; b; b = b->GetPrevBox())
            b->SetX(b->GetX() - d);
    } else {
        for (LayoutBox* b = child->GetNextBox(); b; b = b->GetNextBox())
            b->SetX(b->GetX() + d);
    }
    if (LayoutBox* parent = GetParentBox())
        parent->ChildWidthChanged(this, m_width + d);
}

bool LayoutBox::IsAtLineStart() const
{
    // Without recursion: inline boxes nest as deep as their elements.
    for (const LayoutBox* b = this;;) {
        const LayoutBox* parent = b->GetParentBox();
        if (!parent)
            return false;
        if (parent->GetType() == KindLine)
            return parent->GetFirstChildBox() == b;
        if (parent->IsContainer())
            return true;
        b = parent;
    }
}

bool LayoutBox::HasHiddenAncestor() const
{
    for (const LayoutBox* b = GetParentBox(); b; b = b->GetParentBox()) {
        if (!b->IsVisible())
            return true;
    }
    return false;
}

void LayoutBox::FitToChildren()
{
    const bool had = HasBounds();
    if (had)
        ResetBounds();
    bool added = false;
    for (const LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
        if (!SticksOut(c, m_width, GetHeight()))
            continue;
        int x0 = 0, x1 = 0;
        int32_t y0 = 0, y1 = 0;
        c->GetRect(&x0, &y0, &x1, &y1);
        AddToBounds(x0 + m_x, y0 + m_y, x1 + m_x, y1 + m_y);
        added = true;
    }
    if (added && !had)
        AddToBounds(m_x, m_y, m_x + m_width, m_y + GetHeight());
}
