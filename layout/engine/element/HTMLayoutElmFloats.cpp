// layout/engine/element/HTMLayoutElmFloats.cpp
// Floats: registering them, the edges they give lines and blocks, clearing past them and fitting beside a line.
#include "core/containers/LinkedList.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/tree/OutOfFlowRun.h"
#include "layout/engine/FloatEntry.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/StyleDevice.h"
#include "layout/properties/LayoutProperties.h"

#include <algorithm>

namespace {

constexpr int kFloatLeft = 65;
constexpr int kFloatRight = 66;
constexpr int kClearBoth = 11;
constexpr int kDisplayTableCell = 60;

// Absolute coordinates, so that boxes with different parents compare with each other and with the
// absolute y passed to GetFloatEdges.
int32_t Top(const FloatEntry* e)
{
    return e->box->GetAbsY();
}

int32_t Bottom(const FloatEntry* e)
{
    return e->box->GetAbsY() + e->box->GetHeight();
}

// A float the content has passed: it leaves the list, its box finished.
void DropEntry(FloatEntry* e)
{
    // Unlinking comes before the delete so that the list keeps no pointer to the entry. A caller
    // walking the list must already have stepped to the next entry.
    e->Unlink();
    e->box->CloseLastChildren();
    e->box->Finish();
    delete e;
}

bool Floats(const HTMLayoutElm* r)
{
    return r->style.floatValue == kFloatLeft || r->style.floatValue == kFloatRight;
}

// A box counts as inside itself, as the walk starts at the box; a null box is inside nothing.
bool Inside(const LayoutBox* box, const LayoutBox* ancestor)
{
    for (const LayoutBox* b = box; b; b = b->GetParentBox()) {
        if (b == ancestor)
            return true;
    }
    return false;
}

}  // namespace

// Gives the absolute x where the left floats end and the right floats begin at y, -1 for a side
// without a float. A left float at x 10 and 100 wide gives left 110. With remove set the walk runs
// forward and also drops the floats that y has passed; without it the list stays as it is. The
// result is 1 when a float that sets an edge has fromAlign.
int HTMLayoutElm::GetFloatEdges(int32_t y, int32_t height, bool remove, int page, int* left, int* right)
{
    *left = -1;
    *right = -1;
    if (!floatList)
        return 0;
    FloatEntry* keptLeft = nullptr;
    FloatEntry* keptRight = nullptr;
    if (remove) {
        for (ListElement* n = floatList->First(); n;) {
            auto* e = static_cast<FloatEntry*>(n);
            // The step to the next entry comes first, because DropEntry deletes this one.
            n = n->NextElement();
            const int32_t top = Top(e);
            const int32_t bottom = Bottom(e);
            // The page is not looked at here, so passed floats of other pages go too. At y 50 a
            // float from 20 to 50 is dropped, while one without height at 50 stays, as its top is
            // not above y.
            if (bottom <= y && top < y) {
                DropEntry(e);
                continue;
            }
            // The floats from here on start below the box.
            if (height != 0 && top >= y + height)
                break;
            if (e->page != page)
                continue;
            if (height != 0 && !(top < y + height && bottom >= y))
                continue;
            // No break here: a later entry replaces an earlier one, so the last match of each side
            // gives the edge.
            if (e->isLeft)
                keptLeft = e;
            else
                keptRight = e;
        }
    } else {
        // The last float of each side that starts at or above y and reaches it, found from the
        // end of the list.
        for (ListElement* n = floatList->Last(); n && !(keptLeft && keptRight); n = n->PrevElement()) {
            auto* e = static_cast<FloatEntry*>(n);
            const int32_t top = Top(e);
            // tallest is the greatest height up to this entry, so no earlier float that starts at
            // or above this top reaches further than top plus tallest. With top 100, tallest 40
            // and y 150 nothing before gets past 140, and the walk can end.
            if (top < y && top + e->tallest <= y)
                break;
            const int32_t bottom = Bottom(e);
            if (top > y || (bottom <= y && top < y) || e->page != page)
                continue;
            if (e->isLeft && !keptLeft)
                keptLeft = e;
            else if (!e->isLeft && !keptRight)
                keptRight = e;
        }
    }
    if (keptLeft)
        *left = keptLeft->box->GetAbsX() + keptLeft->box->GetWidth();
    if (keptRight)
        *right = keptRight->box->GetAbsX();
    // Only the floats that set an edge are asked; others beside the box do not change the result.
    return (keptLeft && keptLeft->fromAlign) || (keptRight && keptRight->fromAlign) ? 1 : 0;
}

// Makes room for a box by moving the right floats as a group. The last right float outside the box
// sets the shift, and the earlier ones move by the same amount, so their distances stay. A box
// ending at 320 with that float at 300 shifts them by 20; if the box already ends at or before the
// float, nothing moves and the result is 0.
int HTMLayoutElm::ShiftFloatsRight(LinkedList* floats, LayoutBox* box)
{
    if (!floats || !box)
        return 0;
    const int end = box->GetAbsX() + box->GetWidth();
    int shift = 0;
    bool first = true;
    for (ListElement* n = floats->Last(); n; n = n->PrevElement()) {
        auto* e = static_cast<FloatEntry*>(n);
        // Floats within the box are part of it and must not be pushed away from its own edge.
        if (e->isLeft || Inside(e->box, box))
            continue;
        if (first) {
            first = false;
            const int x = e->box->GetAbsX();
            if (end <= x)
                return 0;
            shift = end - x;
        }
        e->box->SetX(e->box->GetX() + shift);
    }
    return shift;
}

// Side 0 is a box that gives way by getting narrower; a float passes its side and is moved, or
// moves others, instead. The result is 1 when the box was placed against a float, which tells
// PlaceFloat not to push a right float to the edge again.
int HTMLayoutElm::FitBoxBesideFloats(LayoutBox* b, int side, int page)
{
    int moved = 0;
    int left = -1, right = -1;
    // Only a box in the flow drops the floats above it; an out-of-flow box must leave them for the
    // content that follows.
    GetFloatEdges(b->GetAbsY(), b->GetHeight(), !b->IsOutOfFlow(), page, &left, &right);
    LayoutBox* parent = b->GetParentBox();
    const int parentX = parent ? parent->GetAbsX() : 0;
    if (left >= 0) {
        const int ax = b->GetAbsX();
        if (ax < left) {
            b->SetX(left - parentX);
            // The width loses what the x gained, so the right edge stays: a box at 0, 500 wide,
            // against left edge 120 becomes 380 wide at 120.
            if (side == 0)
                b->SetWidth(std::max(b->GetWidth() - (left - ax), 0));
            moved = 1;
        }
        if (side == kFloatRight && parent) {
            int top = 0, l = 0, r = 0, bottom = 0;
            parent->GetInsets(&top, &l, &r, &bottom);
            // With only left floats in the way so far, a right float goes to the parent's inner
            // right edge: parent 500, box 100 and right inset 10 give x 390. It is never pulled
            // back to the left.
            const int x = parent->GetWidth() - b->GetWidth() - r;
            if (x > b->GetX())
                b->SetX(x);
            moved = 1;
        }
    }
    if (right >= 0) {
        const LayoutProperties* p = b->GetLayoutProperties();
        const int margins = p ? p->marginLeft + p->marginRight : 0;
        const int ax = b->GetAbsX();
        if (!b->HasFlag(LayoutBox::FlagFixedWidth) && ax + b->GetWidth() - margins > right) {
            if (side != 0) {
                // A float keeps its width, so the right floats make way, and the edge used below
                // moves along with them.
                right += ShiftFloatsRight(floatList, b);
            } else {
                // The box width counts its margins, the float's edge does not. With right 300, x
                // 100, margins 20 and width 250, wanted is 220 and delta -30.
                const int wanted = right - ax + margins;
                const int delta = wanted - b->GetWidth();
                b->SetWidth(std::max(wanted, 0));
                // The open last children were sized for the old width, so each loses the same
                // delta; the walk stops at the first closed one, whose layout is done.
                for (LayoutBox* c = b->GetLastChildBox(); c && !c->IsClosed(); c = c->GetLastChildBox())
                    c->SetWidth(std::max(c->GetWidth() + delta, 0));
            }
        }
        if (side == kFloatRight) {
            // Here right is absolute and SetX is relative to the parent: right 400, width 100 and
            // parent at 50 give x 250.
            b->SetX(right - b->GetWidth() - parentX);
            moved = 1;
        }
    }
    return moved;
}

// Works out floatClearance, the absolute y below which this level may go on, with -1 for none. A
// float only raises the clearance and leaves the list alone. Other levels also drop the floats
// they clear, close their open line and, with addLine, put in an empty line that reaches down to
// the clearance. With once set the walk ends at the first float that clear applies to.
void HTMLayoutElm::ClearFloats(HTMLayoutInfo& info, bool addLine, bool once)
{
    if (!floatList)
        return;
    const bool floats = Floats(this);
    int32_t largestTop = -1;
    const int clear = style.clear;
    const bool clears = clear == kClearBoth || clear == kFloatLeft || clear == kFloatRight;
    if (floats && !once) {
        // From the end of the list: the last float of the page starts lowest; the walk ends
        // where no float before can reach below the clearance.
        for (ListElement* n = floatList->Last(); n; n = n->PrevElement()) {
            const auto* e = static_cast<const FloatEntry*>(n);
            if (largestTop < 0 && e->page == info.pageIndex)
                largestTop = Top(e);
            if (!clears) {
                if (largestTop >= 0)
                    break;
                continue;
            }
            // With top 200, tallest 50 and clearance 260, neither this float nor an earlier one
            // gets below 250, so none can raise the clearance.
            if (largestTop >= 0 && Top(e) + e->tallest <= floatClearance)
                break;
            if (clear == kClearBoth || (clear == kFloatLeft && e->isLeft) || (clear == kFloatRight && !e->isLeft))
                floatClearance = std::max(floatClearance, Bottom(e));
        }
        if (largestTop >= 0 && largestTop > floatClearance)
            floatClearance = largestTop;
        return;
    }
    for (ListElement* n = floatList->First(); n;) {
        auto* e = static_cast<FloatEntry*>(n);
        n = n->NextElement();
        if (floats && e->page == info.pageIndex)
            largestTop = std::max(largestTop, Top(e));
        const bool taken =
            clear == kClearBoth || (clear == kFloatLeft && e->isLeft) || (clear == kFloatRight && !e->isLeft);
        if (!taken)
            continue;
        floatClearance = std::max(floatClearance, Bottom(e));
        // A clearing float keeps the entries, since later lines still have to run beside them.
        if (!floats)
            DropEntry(e);
        if (once)
            break;
    }
    if (floats) {
        // A float never starts above an earlier float of its page.
        if (largestTop >= 0 && largestTop > floatClearance)
            floatClearance = largestTop;
        return;
    }
    if (lineBox && !lineBox->IsClosed()) {
        CloseLine(info, true);
        // The line just closed may already reach the clearance; then no extra space is wanted.
        if (lineBox && lineBox->GetAbsY() + lineBox->GetHeight() >= floatClearance)
            floatClearance = -1;
    }
    if (floatClearance >= 0 && addLine) {
        if (LayoutBox* container = GetContainingBox(info)) {
            const LayoutBox* last = InFlowChildAtOrBefore(container, container->GetLastChildBox(), false);
            if (!(last && last->GetAbsY() + last->GetHeight() >= floatClearance)) {
                BoxGeometry geometry;
                auto* line = new LineBox(container, &geometry);
                line->SetFlag(LayoutBox::FlagClosed, true);
                // The clearance is absolute, the line's y relative: a container at 100 and a
                // clearance of 260 give 160.
                line->SetY(floatClearance - container->GetAbsY());
            }
            // The clearance line stands for the break.
            if (element && element->Type() == HE_BR)
                laidOut = 1;
        }
    }
    if (floatList->Empty()) {
        // Levels share one list, and only the one with ownsFloatList set may delete it; the others
        // just let go of the pointer.
        if (ownsFloatList)
            delete floatList;
        lineBox = nullptr;
        floatList = nullptr;
        ownsFloatList = 0;
    }
}

// Climbs from this level to the nearest one with an out-of-flow box or, where cells count, to a
// table cell; otherwise the root takes the floats. The result is never null.
HTMLayoutElm* HTMLayoutElm::GetFloatContainer(HTMLayoutInfo& info)
{
    HTMLayoutElm* r = this;
    const bool cells = (info.settings.tables || info.cssMode != 0) && !(info.device && info.device->IsTextDevice());
    while (r->Parent()) {
        if (r->box && r->box->IsOutOfFlow())
            break;
        if (cells && r->style.display == kDisplayTableCell)
            break;
        r = r->Parent();
    }
    return r;
}

// Places a laid-out float in steps that build on each other: beside earlier floats, beside the
// open line, then inside its container, which grows to hold it. It is registered last, so that the
// searches for its own place do not find the float itself.
void HTMLayoutElm::PlaceFloat(HTMLayoutInfo& info)
{
    if (style.position == 10 || !box)
        return;
    LayoutBox* b = box;
    HTMLayoutElm* parent = Parent();
    if (!parent)
        return;
    int moved = 0;
    if (parent->floatList && !parent->floatList->Empty()) {
        const int width = b->GetWidth();
        moved = parent->FitBoxBesideFloats(b, style.floatValue, info.pageIndex);
        // A float moves to find room and never gets narrower, so its width is put back if fitting
        // changed it.
        if (b->GetWidth() != width)
            b->SetWidth(width);
    }
    if (style.floatValue == kFloatRight && !moved) {
        const HTMLayoutElm* holder = parent;
        // The parent level may have no block box, so the nearest one above gives the right edge.
        while (holder && !(holder->box && holder->box->GetType() == LayoutBox::KindBlock))
            holder = holder->Parent();
        if (holder) {
            const LayoutBox* c = holder->box;
            int top = 0, l = 0, r = 0, bottom = 0;
            c->GetInsets(&top, &l, &r, &bottom);
            const int x = c->GetWidth() - b->GetWidth() - r;
            if (x > b->GetX())
                b->SetX(x);
        }
    }
    if (parent->lineBox && !parent->lineBox->IsClosed()) {
        const LayoutBox* line = parent->lineBox;
        const int32_t lineTop = line->GetAbsY();
        const int32_t top = b->GetAbsY();
        // Only a line at the float's height has to give way; one that ends above its top or starts
        // at its bottom keeps its width.
        if (lineTop + line->GetHeight() >= top && lineTop < top + b->GetHeight())
            parent->FitFloatBesideLine(info, true, b->GetWidth(), style.floatValue);
    }
    HTMLayoutElm* c = parent->GetFloatContainer(info);
    if (c->box && !c->box->HasFlag(LayoutBox::FlagFixedHeight)) {
        LayoutBox* cb = c->box;
        int top = 0, l = 0, r = 0, bottom = 0;
        cb->GetInsets(&top, &l, &r, &bottom);
        const int32_t inner = cb->GetAbsY() + cb->GetHeight() - bottom;
        const int32_t floatBottom = b->GetAbsY() + b->GetHeight();
        // The container grows by what sticks out: an inner bottom at 200 and a float ending at 260
        // make it 60 higher.
        if (inner < floatBottom)
            cb->SetHeight(cb->GetHeight() + floatBottom - inner);
    }
    if (!c->floatList) {
        c->floatList = new LinkedList();
        c->ownsFloatList = 1;
    }
    auto* entry = new FloatEntry();
    const auto* last = static_cast<const FloatEntry*>(c->floatList->Last());
    // A running maximum: heights 40, 90 and 30 are stored as 40, 90 and 90. The walks from the end
    // of the list stop early on the strength of it, so entries must be appended in order.
    entry->tallest = std::max(last ? last->tallest : 0, b->GetHeight());
    entry->box = b;
    entry->isLeft = style.floatValue == kFloatLeft ? 1 : 0;
    entry->page = info.pageIndex;
    entry->fromAlign = (style.styleFlags[0] & 0x10) ? 1 : 0;
    entry->AppendTo(c->floatList);
    // The levels between the container and this float get the same list, so that their next lines
    // see the float. A level that owns a list starts a scope of its own and ends the loop.
    for (auto* r = static_cast<HTMLayoutElm*>(c->NextElement()); r && r != this && !r->ownsFloatList;
         r = static_cast<HTMLayoutElm*>(r->NextElement()))
        r->floatList = c->floatList;
}

// Looks for a y where needed fits between left and right, which hold the full room on entry and
// the room found on return. With room 0 to 500, needed 300 and a left float reaching x 250 down to
// y 80, the first try gives 250, the clearance becomes 80 and the second try gives 500. The caller
// finds the new y in floatClearance.
int HTMLayoutElm::FitWidthBesideFloats(int32_t y, int32_t height, int needed, int* left, int* right, bool drop,
                                       int page)
{
    const int startLeft = *left;
    const int startRight = *right;
    int l = startLeft;
    int r = startRight;
    for (int guard = 0; floatList && !floatList->Empty() && guard < 100000; ++guard) {
        int fl = -1, fr = -1;
        GetFloatEdges(y, height, drop, page, &fl, &fr);
        // Each try starts from the caller's edges, as the floats that narrowed the last one may
        // have ended.
        l = startLeft;
        r = startRight;
        const bool leftMoved = fl >= 0 && fl > l;
        const bool rightMoved = fr >= 0 && fr < r;
        if (leftMoved)
            l = fl;
        if (rightMoved)
            r = fr;
        // Without a float in the way going lower gains nothing, so the search ends even if needed
        // is wider than the whole room.
        if (r - l >= needed || (!leftMoved && !rightMoved))
            break;
        // Too narrow: the clearance goes below the floats in the way, and the room is looked
        // for again there.
        int32_t below = -1;
        for (ListElement* n = floatList->Last(); n; n = n->PrevElement()) {
            const auto* e = static_cast<const FloatEntry*>(n);
            if (Top(e) < y && Top(e) + e->tallest <= y)
                break;
            const bool inTheWay = e->isLeft ? leftMoved : rightMoved;
            // The nearest bottom is taken, as room may open there already: bottoms at 80 and 120
            // lead to 80 first.
            if (inTheWay && e->page == page && Top(e) <= y && Bottom(e) > y)
                below = below < 0 ? Bottom(e) : std::min(below, Bottom(e));
        }
        // Ending here unless below is greater than y makes each round go further down.
        if (below <= y)
            break;
        floatClearance = std::max(floatClearance, below);
        y = below;
    }
    *left = l;
    *right = r;
    return r - l;
}

// Settles a float of the given width against the open line. If it fits, forced narrows the line at
// once, while otherwise only the clearance is set to at least the line's top. If it does not fit,
// the float goes below a line with content, and an empty line is closed when forced.
void HTMLayoutElm::FitFloatBesideLine(HTMLayoutInfo& info, bool forced, int width, int side)
{
    LayoutBox* line = lineBox;
    if (!line || line->IsClosed())
        return;
    const LayoutBox* last = line->GetLastChildBox();
    const int used = std::max(last ? last->GetX() + last->GetWidth() : 0, GetBlockIndentUnit());
    const bool hasContent = line->GetFirstChildBox() != nullptr;
    if (line->GetWidth() - used >= width) {
        const int32_t lineTop = line->GetAbsY();
        if (!forced) {
            if (floatClearance < lineTop)
                floatClearance = lineTop;
            return;
        }
        line->SetWidth(line->GetWidth() - width);
        // Wrappers open at the line's end were as wide as the old line; from the outside in, each
        // is cut to what its parent now has left.
        for (LayoutBox* c = line->GetLastChildBox(); c && c->GetType() == LayoutBox::KindWrapper;
             c = c->GetLastChildBox()) {
            LayoutBox* p = c->GetParentBox();
            if (c->GetX() + c->GetWidth() > p->GetWidth())
                c->SetWidth(std::max(p->GetWidth() - c->GetX(), 0));
        }
        // A left float takes its room at the start: a line at 0, 500 wide, with a float of 100
        // becomes 400 wide at 100.
        if (side == kFloatLeft)
            line->SetX(line->GetX() + width);
        return;
    }
    if (hasContent)
        floatClearance = line->GetAbsY() + line->GetHeight();
    else if (forced)
        CloseLine(info, true);
}
