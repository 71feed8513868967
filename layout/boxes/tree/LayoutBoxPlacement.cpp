// layout/boxes/tree/LayoutBoxPlacement.cpp
// Where boxes go after their previous siblings, how they grow to their content, close and give up their margins.
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/inline/InlineBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/boxes/tree/OutOfFlowRun.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/properties/LayoutValues.h"
#include "core/containers/ListReshapes.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/tree/RepaintArea.h"

#include <algorithm>
#include <vector>

namespace {

// Gives boxes their place and final size as layout proceeds. PlaceAfterPrevious sets a new box
// below or beside its nearest closed sibling in flow, FitToContent sizes it to its children, and
// Close fixes the size and finishes the children whose margins can no longer collapse. Until
// Finish runs, a box's rectangle still includes its margins; Finish takes them off, applies
// relative offsets and swaps the full layout record for a compact one. A block's last child is
// finished later, by the next sibling's Close or the root's. The remembered out-of-flow run, the
// repaint area and the line row height are globals shared by all boxes.
bool IsInFlow(const LayoutBox* box)
{
    return !box->IsOutOfFlow();
}

LayoutBox* LastInFlowChild(const LayoutBox* box)
{
    return InFlowChildAtOrBefore(box, box->GetLastChildBox(), false);
}

// The last run of out-of-flow children walked: from `start` back to `result` (the first box
// before it in the flow, or null), under `parent`, while the sibling links are as they were
// (`reshapes`, and start's previous sibling, which a start taken off the end and put back
// changes). A deleted box, or one whose out-of-flow mark changes, drops it.
struct OutOfFlowRun {
    const LayoutBox* parent = nullptr;
    // Null while nothing is remembered. The walk compares it only with a non-null box, so an empty
    // run never matches.
    const LayoutBox* start = nullptr;
    const LayoutBox* startPrevious = nullptr;
    // Null is a real answer too: every box from `start` back to the first child is out of flow.
    LayoutBox* result = nullptr;
    unsigned long reshapes = 0;
};
OutOfFlowRun g_outOfFlowRun;

// The rectangle (x, y, x + width, y + height) lies partly outside (0, 0, w, h).
bool SticksOut(const LayoutBox* c, int w, int32_t h)
{
    int x0 = 0, x1 = 0;
    int32_t y0 = 0, y1 = 0;
    c->GetRect(&x0, &y0, &x1, &y1);
    // Touching an edge is not sticking out: a child ending at x1 = 100 fits a width of 100.
    return x0 < 0 || y0 < 0 || x1 > w || y1 > h;
}

RepaintArea* g_repaintArea = nullptr;
int g_lineRowHeight = 0;

}  // namespace

// Walks back from `from` past out-of-flow boxes. When it meets the start of the remembered run it
// jumps to that run's result, so asking again after one more float was appended costs one step
// instead of the whole run, as long as the reshape count has not moved. With `closed` it then goes
// on to the nearest box that is both in flow and closed. Null when there is none.
LayoutBox* InFlowChildAtOrBefore(const LayoutBox* parent, LayoutBox* from, bool closed)
{
    LayoutBox* c = from;
    OutOfFlowRun& run = g_outOfFlowRun;
    while (c && c->IsOutOfFlow()) {
        // Each test guards against stale links: another parent, a changed sibling list, a moved
        // start, or a result that now hangs under a different parent. If one fails, the walk
        // simply continues box by box.
        if (c == run.start && parent == run.parent && ListReshapes() == run.reshapes &&
            c->GetPrevBox() == run.startPrevious && (!run.result || run.result->GetParentBox() == parent)) {
            c = run.result;
            break;
        }
        c = c->GetPrevBox();
    }
    // Stored before the `closed` filter, so the same entry serves both kinds of call; which boxes
    // are closed changes during layout and is looked up afresh.
    if (from && from->IsOutOfFlow())
        run = OutOfFlowRun {parent, from, from->GetPrevBox(), c, ListReshapes()};
    if (closed) {
        while (c && (c->IsOutOfFlow() || !c->IsClosed()))
            c = c->GetPrevBox();
    }
    return c;
}

// Drops the run when `box` is one of the boxes it points to, or unconditionally for null. Only
// pointers are compared, nothing is read through them.
void ForgetOutOfFlowRun(const LayoutBox* box)
{
    OutOfFlowRun& run = g_outOfFlowRun;
    if (!box || box == run.parent || box == run.start || box == run.startPrevious || box == run.result)
        run = OutOfFlowRun {};
}

RepaintArea* LayoutBox::GetRepaintArea()
{
    return g_repaintArea;
}

// The pointer is kept as it is, without taking ownership here. Null switches off all the repaint
// reports made in this code.
void LayoutBox::SetRepaintArea(RepaintArea* area)
{
    g_repaintArea = area;
}

int LayoutBox::GetLineRowHeight()
{
    return g_lineRowHeight;
}

void LayoutBox::SetLineRowHeight(int height)
{
    g_lineRowHeight = std::max(0, height);
}

// Reports a changed rectangle only if the parent is marked painted; a box without a parent reports
// only when `evenWithoutParent` is set.
void LayoutBox::ReportChange(int x, int32_t y, int width, int32_t height, bool evenWithoutParent)
{
    if (!g_repaintArea)
        return;
    const LayoutBox* parent = GetParentBox();
    if (parent ? !parent->HasFlag(FlagPainted) : !evenWithoutParent)
        return;
    // Clearing the mark once Add returns true silences later reports from this box's children,
    // since they test their parent's mark first.
    if (g_repaintArea->Add(x, y, width, height))
        SetFlag(FlagPainted, false);
}

// Positions are relative to the parent, so the absolute one is the sum up to the root. The cost
// grows with the depth of the tree.
int LayoutBox::GetAbsX() const
{
    int x = 0;
    for (const LayoutBox* b = this; b; b = b->GetParentBox())
        x += b->m_x;
    return x;
}

int32_t LayoutBox::GetAbsY() const
{
    int32_t y = 0;
    for (const LayoutBox* b = this; b; b = b->GetParentBox())
        y += b->m_y;
    return y;
}

void LayoutBox::GetInsets(int* top, int* left, int* right, int* bottom) const
{
    if (const LayoutProperties* p = GetLayoutProperties()) {
        p->GetInsets(top, left, right, bottom);
        return;
    }
    *top = *left = *right = *bottom = 0;
}

// In a block parent the box goes under the previous one, at the left inset; otherwise it goes to
// its right, at the top inset. For example, with a left inset of 5, a previous block at y 10 with
// height 20 and 4 units of margin below, the box lands at x 5, y 34. A box without a parent goes
// to 0, 0.
void LayoutBox::PlaceAfterPrevious(bool collapse)
{
    LayoutBox* parent = GetParentBox();
    if (!parent) {
        SetX(0);
        SetY(0);
        if (g_repaintArea)
            g_repaintArea->Add(0, 0, m_width, GetHeight());
        return;
    }
    // The nearest previous sibling in flow and closed; a page takes its neighbour.
    LayoutBox* previous = GetPrevBox();
    if (GetType() != KindPage)
        previous = InFlowChildAtOrBefore(parent, previous, true);
    const bool block = parent->HasBlockFlag();
    bool collapseSelf = false;
    int below = 0;
    // Margins are settled before the previous box's position and height are read, so that whatever
    // the collapse moves or resizes is already counted.
    if (block && collapse) {
        if (GetType() == KindLine || !HasBlockFlag()) {
            // Content of another kind ends the collapsing: the parent's top margin as the
            // first content, the previous block's bottom margins below it.
            if (!previous)
                parent->CollapseOnPlace();
            else
                below = previous->CollapseBottomMargin(previous, 0, 0);
        } else if (IsInFlow(this) && GetLayoutProperties() && GetLayoutProperties()->GetTopInset() != 0) {
            // A top inset separates this block's margin from its content, so the margin is settled
            // right here. Without an inset it waits for the first content or for Close.
            collapseSelf = true;
        }
    }
    int x = 0;
    int32_t y = 0;
    if (previous) {
        if (block)
            y = previous->GetY() + previous->GetHeight() + below;
        else
            x = previous->GetX() + previous->GetWidth();
    }
    int top = 0, left = 0, right = 0, bottom = 0;
    parent->GetInsets(&top, &left, &right, &bottom);
    // The first child gets both insets. Later ones get only the inset across the stacking
    // direction, as the previous box's position already contains the other.
    if (!previous || !block)
        y += top;
    if (!previous || block)
        x += left;
    SetX(x);
    SetY(y);
    // Must follow SetX and SetY, which would overwrite any move made by the collapse.
    if (collapseSelf)
        CollapseTopMargin(true, 0, 0);
    if (g_repaintArea && parent->HasFlag(FlagPainted))
        g_repaintArea->Add(GetAbsX(), GetAbsY(), m_width, GetHeight());
}

// Where the next child would start in a box that lays its children side by side; a block stacks
// them and answers 0. Unlike PlaceAfterPrevious, this accepts a last child that is still open.
int LayoutBox::GetNextX() const
{
    if (HasBlockFlag())
        return 0;
    if (const LayoutBox* c = LastInFlowChild(this))
        return c->GetX() + c->GetWidth();
    int top = 0, left = 0, right = 0, bottom = 0;
    GetInsets(&top, &left, &right, &bottom);
    return left;
}

int32_t LayoutBox::GetNextY() const
{
    if (!HasBlockFlag())
        return 0;
    if (const LayoutBox* c = LastInFlowChild(this))
        return c->GetY() + c->GetHeight();
    int top = 0, left = 0, right = 0, bottom = 0;
    GetInsets(&top, &left, &right, &bottom);
    return top;
}

// The bottom in the parent's coordinates. An open block has no final height, so its last child in
// flow is asked instead, recursively: at y 10, with a closed last child at y 5 of height 20, the
// answer is 35.
int32_t LayoutBox::GetBottomY() const
{
    if (!HasBlockFlag())
        return m_y;
    if (IsClosed())
        return m_y + GetHeight();
    const LayoutBox* c = LastInFlowChild(this);
    return m_y + (c ? c->GetBottomY() : 0);
}

// Beside children, the left inset is not subtracted, because the last child's x already includes
// it: width 100, last child at x 10 with width 40, right inset 5 leaves 45. The result can be
// negative when the content is too wide.
int LayoutBox::GetFreeWidth() const
{
    int top = 0, left = 0, right = 0, bottom = 0;
    GetInsets(&top, &left, &right, &bottom);
    if (!HasBlockFlag()) {
        if (const LayoutBox* c = GetLastChildBox())
            return m_width - (c->GetX() + c->GetWidth()) - right;
    }
    return m_width - left - right;
}

// Fixed dimensions are left alone, and `keepWidth` protects the width as well. While the box is
// open, its height and a side-by-side width only grow; closing lets that width shrink to the
// content.
void LayoutBox::FitToContent(bool closing, bool keepWidth)
{
    int top = 0, left = 0, right = 0, bottom = 0;
    GetInsets(&top, &left, &right, &bottom);
    const bool block = HasBlockFlag();
    if (!keepWidth && !HasFlag(FlagFixedWidth)) {
        if (!block) {
            const LayoutBox* c = GetLastChildBox();
            const int w = c ? c->GetX() + c->GetWidth() + right : left + right;
            if (closing || w > m_width)
                SetWidth(w);
        } else {
            int widest = 0;
            for (const LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
                if (!c->HasFlag(FlagNotCounted))
                    widest = std::max(widest, c->GetX() + c->GetWidth());
            }
            SetWidth(widest + right);
        }
    }
    if (HasFlag(FlagFixedHeight))
        return;
    // Closing sizes a block to its content: a height it grew to while a run stopped can shrink
    // when a line it held was dropped.
    int32_t height = closing && block ? 0 : GetHeight();
    if (!block) {
        if (GetType() != KindBlock)
            return;
        for (const LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
            if (!c->HasFlag(FlagNotCounted))
                height = std::max(height, c->GetY() + c->GetHeight() + bottom);
        }
    } else if (LayoutBox* c = LastInFlowChild(this)) {
        if (!c->IsClosed()) {
            if (closing)
                c->Close();
            else
                c->FitToContent(false, keepWidth);
        }
        // A top margin that has not collapsed yet may still shrink: it is not counted, so that
        // a stopped run's fit never makes the box taller than it ends up.
        int32_t pending = 0;
        if (const LayoutProperties* cp = c->GetLayoutProperties()) {
            if (!(cp->flags & LayoutProperties::kTopMarginCollapsed) && c->HasBlockFlag())
                pending = std::max<int32_t>(cp->marginTop, 0);
        }
        // With the child at y 50, height 30, an uncollapsed top margin of 12 and a bottom inset of
        // 4, the content needs 72.
        height = std::max(height, c->GetY() + c->GetHeight() - pending + bottom);
    } else {
        height = std::max(height, static_cast<int32_t>(top + bottom));
    }
    if (height != GetHeight())
        SetHeight(height);
}

// A line adds no insets to its width, and its height comes from AlignLine instead of from the
// children's bottoms.
void LineBox::FitToContent(bool closing, bool keepWidth)
{
    if (!keepWidth && !HasFlag(FlagFixedWidth)) {
        if (const LayoutBox* c = GetLastChildBox()) {
            const int w = c->GetX() + c->GetWidth();
            if (closing || w > m_width)
                SetWidth(w);
        }
    }
    if (!HasFlag(FlagFixedHeight))
        AlignLine(closing);
}

// Settles the top margin, finishes what the previous sibling still held back, then fixes the size.
// The first part runs once, guarded by FlagClosed; the root, or a child of a page, also finishes
// itself, as no parent will do it.
void LayoutBox::Close()
{
    LayoutBox* parent = GetParentBox();
    if (!IsClosed()) {
        const int type = GetType();
        // A block that met no content of its own collapses its top margin now.
        if (type == KindBlock && IsInFlow(this) && parent)
            CollapseOnPlace();
        if ((type == KindBlock || type == KindLine) && IsInFlow(this) && parent) {
            LayoutBox* previous = GetPrevBox();
            while (previous && previous->IsOutOfFlow())
                previous = previous->GetPrevBox();
            // Once this box closes, nothing more can collapse with the previous one's bottom
            // margins, so its last descendants are finished now, before the parent finishes that
            // box itself.
            if (previous && previous->IsClosed())
                previous->CloseLastChildren();
        }
        SetFlag(FlagClosed, true);
        FitToContent(true, false);
        if (const LayoutProperties* p = GetLayoutProperties()) {
            if (p->flags & LayoutProperties::kZOrderedChildren)
                SortChildrenIntoZOrder();
        }
        if (type == KindBlock && parent) {
            // The last child of a block keeps its full record, because its bottom margin may still
            // collapse with content after this box. Children placed side by side have no such
            // margin to wait for.
            LayoutBox* last = HasBlockFlag() ? LastInFlowChild(this) : nullptr;
            for (LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
                if (IsInFlow(c) && c != last)
                    c->Finish();
            }
        }
    }
    if (!parent || parent->GetType() == KindPage) {
        // The bottom margins of the last children collapse into the root's height.
        const int margin = CollapseBottomMargin(this, 0, 0);
        const LayoutProperties* p = GetLayoutProperties();
        SetHeight(std::max<int32_t>(GetHeight() + margin + (p ? p->GetBottomInset() : 0), 0));
        CloseLastChildren();
        Finish();
    }
}

// Cuts the box and its descendants to a limit measured from each box's own origin. With h = 100, a
// child at y 80 gets a limit of 20, and one at y 120 gets -20 and ends at height 0.
void LayoutBox::ClipToSize(int32_t h, int w)
{
    struct Item {
        LayoutBox* box;
        int32_t h;
        int w;
    };
    std::vector<Item> pending {{this, h, w}};
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        LayoutBox* b = item.box;
        bool changed = false;
        if (b->GetHeight() > item.h) {
            b->SetHeight(std::max<int32_t>(item.h, 0));
            changed = true;
        }
        if (b->GetWidth() > item.w) {
            b->SetWidth(std::max(item.w, 0));
            changed = true;
        }
        // A box that already fitted ends the descent: its children are neither visited nor cut.
        if (!changed)
            continue;
        for (LayoutBox* c = b->GetFirstChildBox(); c; c = c->GetNextBox())
            pending.push_back({c, item.h - c->GetY(), item.w - c->GetX()});
    }
}

void LayoutBox::CloseLastChildren()
{
    // Without recursion: a chain of nested last children can be as deep as the element tree.
    // Bottom margins of the last child that nothing collapsed yet stay inside the box.
    CollapseMarginsInside();
    std::vector<LayoutBox*> chain;
    // Collected from the outside in and finished from the back, so each box is final before the
    // box around it looks at its rectangle. This box is not in the chain; the caller finishes it.
    for (LayoutBox* c = LastInFlowChild(this); c; c = LastInFlowChild(c))
        chain.push_back(c);
    while (!chain.empty()) {
        chain.back()->Finish();
        chain.pop_back();
    }
}

// Does nothing without a full layout record, or for kinds other than blocks, wrappers and inline
// boxes.
void LayoutBox::Finish()
{
    const int type = GetType();
    const bool block = type == KindBlock || type == KindWrapper;
    LayoutProperties* full = GetLayoutProperties();
    if (!full || (!block && !IsInlineBox()))
        return;
    ApplyMargins(*full);
    // The sentinel tells an offset that was not given from a given 0.
    if (full->relativeTop != LayoutValues::kUnsetLength)
        SetY(m_y + full->relativeTop);
    if (full->relativeLeft != LayoutValues::kUnsetLength)
        SetX(m_x + full->relativeLeft);
    BoxProperties* compact = full->MakeCompact();
    if (block)
        static_cast<BlockBox*>(this)->SetPropertiesRecord(compact);
    else
        static_cast<InlineBox*>(this)->SetPropertiesRecord(compact);
    // Last, since the margins, offsets and compact copy are all read from the full record, and the
    // box must already hold its replacement.
    LayoutProperties::Release(full);
}

// Widens the bounds by each child that sticks out, moved from the line's coordinates to its
// parent's. The line's own rectangle joins only if some child did, so bounds are not added here
// for ordinary lines.
void LineBox::Finish()
{
    bool added = false;
    for (const LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
        if (SticksOut(c, m_width, GetHeight())) {
            int x0 = 0, x1 = 0;
            int32_t y0 = 0, y1 = 0;
            c->GetRect(&x0, &y0, &x1, &y1);
            AddToBounds(x0 + m_x, y0 + m_y, x1 + m_x, y1 + m_y);
            added = true;
        }
    }
    if (added)
        AddToBounds(m_x, m_y, m_x + m_width, m_y + GetHeight());
}

// Shrinks the rectangle from the margin edge to the box itself. At y 20 and height 100, margins of
// 10 above and 5 below give y 30 and height 85. Sizes that would go negative become 0.
void LayoutBox::ApplyMargins(const LayoutProperties& p)
{
    int32_t h = GetHeight();
    int w = m_width;
    const int t = p.marginTop;
    const int l = p.marginLeft;
    if (t) {
        SetY(m_y + t);
        h -= t;
    }
    h -= p.marginBottom;
    if (l) {
        SetX(m_x + l);
        w -= l;
    }
    w -= p.marginRight;
    h = std::max<int32_t>(h, 0);
    w = std::max(w, 0);
    if (h != GetHeight())
        SetHeight(h);
    if (w != m_width)
        SetWidth(w);
    for (LayoutBox* c = GetFirstChildBox(); c; c = c->GetNextBox()) {
        // Close finishes only children in flow, so the others are finished here, before their
        // rectangle is tested against this box.
        if (c->IsOutOfFlow() && c->GetLayoutProperties()) {
            c->CloseLastChildren();
            c->Finish();
        }
        // Cancels the box's own move, so the child stays where it was: at y 15 in a box at y 20 it
        // stood at 35, and y 5 in a box at y 30 is 35 again.
        c->SetY(c->GetY() - t);
        c->SetX(c->GetX() - l);
        if (SticksOut(c, w, h)) {
            if (p.flags & LayoutProperties::kOverflowHidden) {
                SetClipped();
            } else {
                int x0 = 0, x1 = 0;
                int32_t y0 = 0, y1 = 0;
                c->GetRect(&x0, &y0, &x1, &y1);
                AddToBounds(x0 + m_x, y0 + m_y, x1 + m_x, y1 + m_y);
            }
        }
    }
    if (HasBounds())
        AddToBounds(m_x, m_y, m_x + m_width, m_y + GetHeight());
}
