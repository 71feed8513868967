// layout/boxes/tree/LayoutBoxCollapse.cpp
// Vertical margin collapsing: a box's top margin with its previous sibling's or through its parent, bottom margins with last children.
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/properties/LayoutValues.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// The positive and the negative margins met so far; their collapsed value is their sum.
struct MarginPair {
    int positive = 0;
    int negative = 0;

    void Add(int margin)
    {
        if (margin > positive)
            positive = margin;
        else if (margin < negative)
            negative = margin;
    }
    int Value() const { return CombineMargins(positive, negative); }
};

// Boxes that stack their children and so take part in collapsing.
bool IsCollapsingParent(const LayoutBox* box)
{
    if (!box || !box->HasBlockFlag())
        return false;
    const int type = box->GetType();
    return type == LayoutBox::KindBlock || type == LayoutBox::KindPage;
}

LayoutBox* PreviousInFlow(const LayoutBox* box)
{
    for (LayoutBox* b = box->GetPrevBox(); b; b = b->GetPrevBox()) {
        if (!b->IsOutOfFlow())
            return b;
    }
    return nullptr;
}

LayoutBox* NextInFlow(const LayoutBox* box)
{
    for (LayoutBox* b = box->GetNextBox(); b; b = b->GetNextBox()) {
        if (!b->IsOutOfFlow())
            return b;
    }
    return nullptr;
}

LayoutBox* LastInFlow(const LayoutBox* box)
{
    for (LayoutBox* b = box->GetLastChildBox(); b; b = b->GetPrevBox()) {
        if (!b->IsOutOfFlow())
            return b;
    }
    return nullptr;
}

// A first child's top margin passes through the box to the box's own top: the box is an
// in-flow block under layout, not collapsed yet, without top padding or border, and not the
// box of the document element (whose margins stay inside the root).
bool PassesTopMargin(const LayoutBox* box)
{
    if (!IsCollapsingParent(box) || box->IsOutOfFlow())
        return false;
    const LayoutProperties* p = box->GetLayoutProperties();
    if (!p || (p->flags & LayoutProperties::kTopMarginCollapsed) || p->GetTopInset() != 0)
        return false;
    const LayoutBox* parent = box->GetParentBox();
    return IsCollapsingParent(parent) && parent->GetParentBox();
}

// The top of the box's content in its own coordinates: what is left of its top margin plus
// its top padding and border.
int ContentTop(const LayoutBox* box)
{
    int top = 0, left = 0, right = 0, bottom = 0;
    box->GetInsets(&top, &left, &right, &bottom);
    return top;
}

// The box has given its top margin to its position: the height loses it, the children placed
// so far move up with the content, and the margin is 0 from now on.
void DropTopMargin(LayoutBox* box)
{
    LayoutProperties* p = box->GetLayoutProperties();
    if (!p || p->marginTop == 0)
        return;
    const int margin = p->marginTop;
    if (box->GetHeight() != 0)
        box->SetHeight(std::max<int32_t>(box->GetHeight() - margin, 0));
    for (LayoutBox* c = box->GetFirstChildBox(); c; c = c->GetNextBox())
        c->SetY(c->GetY() - margin);
    p->marginTop = 0;
}

// A bottom margin m leaves the boxes: from `box` up through its stacking parents each box
// shrinks by m, up to and including `stop`; an in-flow next sibling met on the way moves up
// by m instead, and a parent of fixed height keeps its height.
void TakeOutBottomMargin(LayoutBox* box, int m, const LayoutBox* stop)
{
    for (LayoutBox* b = box; b && m != 0;) {
        if (b != box && b->HasFlag(LayoutBox::FlagFixedHeight))
            return;
        b->SetHeight(std::max<int32_t>(b->GetHeight() - m, 0));
        if (b == stop || b->IsOutOfFlow())
            return;
        if (LayoutBox* next = NextInFlow(b)) {
            next->SetY(next->GetY() - m);
            return;
        }
        LayoutBox* parent = b->GetParentBox();
        if (!IsCollapsingParent(parent))
            return;
        b = parent;
    }
}

// The last child of a box with bottom padding, border or a fixed height (the holder): the
// child's margins collapse among themselves and what is left of them stays inside the holder,
// which (unless its height is fixed) shrinks by the rest, as do its parents up to `stop`.
struct HeldChain {
    LayoutBox* child;
    LayoutBox* holder;  // null when its height is fixed
    LayoutBox* stop;
};

// One chain of bottom margins from `box` down its last in-flow children, collapsed into
// `pair`; the margins leave the boxes up to `stop` (at or above `box`), and chains held behind
// an inset go to `held`. Answers the collapsed value; `sum` gets the margins taken out.
int CollapseBottomChain(LayoutBox* box, LayoutBox* stop, LayoutBox* outerStop, MarginPair pair,
                        std::deque<HeldChain>& held, int* sum)
{
    // The chain from `box` down, each with the margin it gives.
    std::vector<std::pair<LayoutBox*, int>> chain;
    for (LayoutBox* b = box; b;) {
        LayoutProperties* p = b->GetLayoutProperties();
        int m = 0;
        if (p) {
            if (p->flags & LayoutProperties::kBottomMarginCollapsed)
                break;
            p->flags |= LayoutProperties::kBottomMarginCollapsed;
            m = p->marginBottom;
            p->marginBottom = 0;
        } else if (b->GetType() == LayoutBox::KindLine) {
            // Lines end the collapsing.
            break;
        }
        pair.Add(m);
        chain.emplace_back(b, m);
        LayoutBox* last = IsCollapsingParent(b) ? LastInFlow(b) : nullptr;
        if (!last)
            break;
        // The document element's box keeps its children's margins too.
        const bool fixedHeight = b->HasFlag(LayoutBox::FlagFixedHeight);
        const LayoutBox* parent = b->GetParentBox();
        if ((p && p->GetBottomInset() != 0) || fixedHeight || b->IsOutOfFlow() || !parent || !parent->GetParentBox()) {
            held.push_back({last, fixedHeight ? nullptr : b, outerStop});
            break;
        }
        b = last;
    }
    // Each box of the chain loses its own margin and those of the boxes below it: one pass
    // from the bottom, so that a deep chain costs its length, not its length squared.
    int below = 0;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        below += it->second;
        if (below != 0)
            it->first->SetHeight(std::max<int32_t>(it->first->GetHeight() - below, 0));
    }
    *sum = below;
    // Above the chain, up to the stop box, the margins leave the heights the usual way.
    if (!chain.empty() && below != 0 && chain.front().first != stop) {
        LayoutBox* top = chain.front().first;
        LayoutBox* parent = top->GetParentBox();
        if (!top->IsOutOfFlow() && IsCollapsingParent(parent)) {
            if (LayoutBox* next = NextInFlow(top))
                next->SetY(next->GetY() - below);
            else
                TakeOutBottomMargin(parent, below, stop);
        }
    }
    return pair.Value();
}

// Works off held chains (breadth first rather than by recursion: chains are as deep as the
// element tree).
void CollapseHeldChains(std::deque<HeldChain>& held)
{
    while (!held.empty()) {
        const HeldChain chain = held.front();
        held.pop_front();
        int sum = 0;
        const int inside = CollapseBottomChain(chain.child, chain.child, chain.stop, MarginPair(), held, &sum);
        if (chain.holder)
            TakeOutBottomMargin(chain.holder, sum - inside, chain.stop);
    }
}

}  // namespace

int CombineMargins(int a, int b)
{
    if (a >= 0 && b >= 0)
        return std::max(a, b);
    if (a < 0 && b < 0)
        return std::min(a, b);
    return a + b;
}

int LayoutBox::CollapseBottomMargin(LayoutBox* stop, int positive, int negative)
{
    MarginPair pair;
    pair.positive = positive;
    pair.negative = negative;
    std::deque<HeldChain> held;
    int sum = 0;
    const int result = CollapseBottomChain(this, stop, stop, pair, held, &sum);
    CollapseHeldChains(held);
    return result;
}

void LayoutBox::CollapseMarginsInside()
{
    LayoutBox* last = LastInFlow(this);
    const LayoutProperties* p = last ? last->GetLayoutProperties() : nullptr;
    if (!p || (p->flags & LayoutProperties::kBottomMarginCollapsed))
        return;
    std::deque<HeldChain> held {{last, HasFlag(FlagFixedHeight) ? nullptr : this, this}};
    CollapseHeldChains(held);
}

int LayoutBox::CollapseTopMargin(bool mayPassInset, int positive, int negative)
{
    MarginPair pair;
    pair.positive = positive;
    pair.negative = negative;
    // Nothing moves outside a stacking parent, for a margin collapsed before, for floats and
    // positioned boxes (they keep their margins until they are finished) and for a box with
    // a top inset unless it may pass it.
    if (!IsCollapsingParent(GetParentBox()))
        return 0;
    LayoutProperties* p = GetLayoutProperties();
    if (p) {
        if ((p->flags & LayoutProperties::kTopMarginCollapsed) || IsOutOfFlow())
            return 0;
        if (!mayPassInset && p->GetTopInset() != 0)
            return 0;
        p->flags |= LayoutProperties::kTopMarginCollapsed;
        pair.Add(p->marginTop);
    }
    // The boxes whose top margins meet: this one, then each parent the margin passes through.
    // A box with a lowest place (moved below floats) keeps its margin inside its parent.
    const bool held = p && p->minY != LayoutValues::kUnsetHeight;
    std::vector<LayoutBox*> chain {this};
    LayoutBox* previous = nullptr;
    for (LayoutBox* b = this;;) {
        previous = PreviousInFlow(b);
        LayoutBox* up = b->GetParentBox();
        if (previous || !PassesTopMargin(up) || held)
            break;
        LayoutProperties* up_p = up->GetLayoutProperties();
        up_p->flags |= LayoutProperties::kTopMarginCollapsed;
        pair.Add(up_p->marginTop);
        chain.push_back(up);
        b = up;
    }
    LayoutBox* top = chain.back();
    int32_t y = 0;
    if (previous) {
        const int m = previous->CollapseBottomMargin(previous, pair.positive, pair.negative);
        y = previous->GetY() + previous->GetHeight() + m;
    } else {
        // The margin stands once at the top of the first box that holds it.
        y = ContentTop(top->GetParentBox()) + pair.Value();
    }
    const LayoutProperties* tp = top->GetLayoutProperties();
    if (tp && tp->minY != LayoutValues::kUnsetHeight)
        y = std::max(y, tp->minY);
    const int32_t before = m_y;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        LayoutBox* b = *it;
        DropTopMargin(b);
        b->SetY(b == top ? y : 0);
    }
    return m_y - before;
}

void LayoutBox::CollapseOnPlace()
{
    if (GetLayoutProperties() && IsCollapsingParent(GetParentBox()))
        CollapseTopMargin(true, 0, 0);
}
