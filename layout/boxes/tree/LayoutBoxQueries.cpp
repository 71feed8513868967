// layout/boxes/tree/LayoutBoxQueries.cpp
// Questions to a finished box tree (the box at a point, in a rectangle, of an element), repaint walks, subtree copies and frame placement.
#include "doc/html/HtmlNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/block/RuleBox.h"
#include "layout/boxes/inline/AltTextBox.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/ListMarkerBox.h"
#include "layout/boxes/inline/OwnTextBox.h"
#include "layout/boxes/inline/TextBox.h"
#include "layout/boxes/inline/WrapperBox.h"
#include "layout/boxes/replaced/EmbedBox.h"
#include "layout/boxes/replaced/FormControlBox.h"
#include "layout/boxes/replaced/FrameBox.h"
#include "layout/boxes/replaced/LayoutFrame.h"
#include "layout/boxes/replaced/ImageBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/images/DocumentImageList.h"
#include "layout/images/ImageRep.h"
#include "layout/properties/LayoutProperties.h"

#include <algorithm>
#include <vector>

namespace {

// Searches and walks the box tree, mostly by document order or with an explicit stack, so that
// deep trees do not deepen the call stack. HitSearch finds the box at a point, respecting z-order
// and scrolling, while other walks look for boxes by rectangle, element or kind. The repaint walks
// add up positions relative to the parent and hand view rectangles to the device. CopyChildrenFrom
// rebuilds a subtree under another box, and MoveFrames passes final positions on to embedded
// frames.
constexpr int kStatic = 31;

// The last box of the subtree in document order.
LayoutBox* LastInSubtree(const LayoutBox* box)
{
    return static_cast<LayoutBox*>(box->LastLeaf());
}

// The next box after `b` in document order within the subtree of `root` (null past its end).
LayoutBox* NextInSubtree(const LayoutBox* root, const LayoutBox* b, const LayoutBox* end)
{
    if (b == end)
        return nullptr;
    (void)root;
    return static_cast<LayoutBox*>(b->Next());
}

// One level of the search for the box at a point.
struct HitFrame {
    LayoutBox* box = nullptr;
    int x = 0;  // the point in the box's parent's coordinates
    int32_t y = 0;
    bool zOrder = false;
    bool forward = false;  // first to last (a table), else last to first
    bool asked = false;    // `child` was asked and its answer is due
    bool reasking = false;
    LayoutBox* child = nullptr;
    LayoutBox* answer = nullptr;  // stands while the earlier children are asked again
};

// Recursion turned into a stack: each HitFrame is a box waiting for the answer of one child, and
// `result` in Run plays the part of the return value. With `after` set, hits up to and including
// that box are passed over, which lets a caller step to the next candidate at the same point.
class HitSearch {
public:
    HitSearch(const LayoutBox* after, bool hasDocument, int scrollX, int32_t scrollY)
        : m_after(after),
          m_passed(after == nullptr),
          m_hasDocument(hasDocument),
          m_scrollX(scrollX),
          m_scrollY(scrollY)
    {
    }

    // Children are asked one at a time, from last to first unless the box is a table, and the
    // box's own rectangle is tried only when no child answers. Null means nothing was hit.
    LayoutBox* Run(LayoutBox* root, int x, int32_t y, bool zOrder)
    {
        LayoutBox* result = nullptr;
        if (!Enter(root, x, y, zOrder, &result))
            return result;
        while (!m_stack.empty()) {
            HitFrame& f = m_stack.back();
            if (f.asked) {
                // `result` is the answer of the child just asked.
                LayoutBox* r = result;
                result = nullptr;
                f.asked = false;
                // Final at once unless z-order matters and the child has z-index 0. Then earlier
                // children get a chance: if A and, after it, B both hold the point, B answers
                // first, but A wins when it is asked again.
                if (r && (f.reasking || !f.zOrder || f.forward || f.child->GetZIndex() != 0)) {
                    m_stack.pop_back();
                    result = r;
                    continue;
                }
                if (r) {
                    // A later child of z-index 0 gives way to an earlier one that holds the point.
                    f.reasking = true;
                    f.answer = r;
                }
                // Asking again always goes backwards, starting just before the child that
                // answered.
                f.child = f.forward && !f.reasking ? f.child->GetNextBox() : f.child->GetPrevBox();
            }
            if (f.reasking) {
                // Only children in flow, and out-of-flow ones that are not positioned, are asked again.
                while (f.child && f.child->IsOutOfFlow() && f.child->GetPositionKeyword() != kStatic)
                    f.child = f.child->GetPrevBox();
                if (!f.child) {
                    // Nobody earlier holds the point, so the remembered answer stands. It is
                    // copied out before the frame is popped.
                    result = f.answer;
                    m_stack.pop_back();
                    continue;
                }
            } else if (!f.child) {
                result = OwnRect(f.box, f.x, f.y);
                m_stack.pop_back();
                continue;
            }
            f.asked = true;
            LayoutBox* child = f.child;
            const int px = f.x - f.box->GetX();
            const int32_t py = f.y - f.box->GetY();
            // While asking again, z-order is passed on only to an out-of-flow child; one in flow
            // is searched in plain order.
            const bool z = f.reasking ? child->IsOutOfFlow() : f.zOrder;
            // `f` must not be used after this call, since pushing a frame can move the whole
            // stack; everything needed from it is read beforehand. The return value can be
            // ignored: an immediate answer is already in `result`, and a pushed frame delivers its
            // own when it is popped.
            Enter(child, px, py, z, &result);
        }
        return result;
    }

private:
    // A box would answer: the hits up to `after` are passed over.
    LayoutBox* Hit(LayoutBox* box)
    {
        if (m_passed)
            return box;
        if (box == m_after)
            m_passed = true;
        return nullptr;
    }

    // Starts asking a box. False when it answered at once (into *result); true when a frame
    // was pushed for its children.
    bool Enter(LayoutBox* box, int x, int32_t y, bool zOrder, LayoutBox** result)
    {
        *result = nullptr;
        if (!box->IsVisible())
            return false;
        // A fixed box stands in the view, not in the document, so the scroll position is taken off
        // the point. The shifted point goes into the frame and so reaches the children too.
        if (box->IsFixed() && m_hasDocument) {
            x -= m_scrollX;
            y -= m_scrollY;
        }
        int x0 = 0, x1 = 0;
        int32_t y0 = 0, y1 = 0;
        box->GetRect(&x0, &y0, &x1, &y1);
        // GetRect may reach beyond the box's own size, so a point can pass here and hit an
        // overflowing child while OwnRect later rejects the box itself. Points on the edges count
        // as inside.
        if (x < x0 || x > x1 || y < y0 || y > y1)
            return false;
        if (!box->IsContainer() || !box->GetFirstChildBox()) {
            *result = OwnRect(box, x, y);
            return false;
        }
        const HtmlElement* element = box->GetHtmlElement();
        HitFrame frame;
        frame.box = box;
        frame.x = x;
        frame.y = y;
        frame.zOrder = zOrder;
        frame.forward = element && element->Type() == HE_TABLE;
        frame.child = frame.forward ? box->GetFirstChildBox() : box->GetLastChildBox();
        m_stack.push_back(frame);
        return true;
    }

    LayoutBox* OwnRect(LayoutBox* box, int x, int32_t y)
    {
        const int bx = box->GetX();
        const int32_t by = box->GetY();
        // The bottom edge is computed in 64 bits because y plus height can exceed 32 bits in a
        // very tall document.
        if (x >= bx && x <= bx + box->GetWidth() && y >= by && int64_t {y} <= int64_t {by} + box->GetHeight())
            return Hit(box);
        return nullptr;
    }

    std::vector<HitFrame> m_stack;
    const LayoutBox* m_after;
    bool m_passed;
    bool m_hasDocument;
    int m_scrollX;
    int32_t m_scrollY;
};

// Lines, wrappers and blocks do not count: they only hold content.
bool HasInlineKind(int type)
{
    switch (type) {
    case LayoutBox::KindText:
    case LayoutBox::KindImage:
    case LayoutBox::KindFormControl:
    case LayoutBox::KindEmbed:
    case LayoutBox::KindAltText:
    case LayoutBox::KindListMarker:
    case LayoutBox::KindFrame:
        return true;
    default:
        return false;
    }
}

// A copy of `c` by its own class's copy constructor, null for kinds that are not copied.
LayoutBox* CopyOf(LayoutBox* c, HTMLayoutInfo* info)
{
    switch (c->GetType()) {
    case LayoutBox::KindBlock:
        return new BlockBox(*static_cast<BlockBox*>(c));
    case LayoutBox::KindLine:
        return new LineBox(*static_cast<LineBox*>(c));
    case LayoutBox::KindText:
        if (static_cast<TextBox*>(c)->OwnsText())
            return new OwnTextBox(*static_cast<OwnTextBox*>(c));
        return new TextBox(*static_cast<TextBox*>(c));
    case LayoutBox::KindImage:
        return new ImageBox(*static_cast<ImageBox*>(c));
    case LayoutBox::KindFormControl:
        return new FormControlBox(*static_cast<FormControlBox*>(c), info ? info->formValues : nullptr);
    case LayoutBox::KindEmbed:
        return new EmbedBox(*static_cast<EmbedBox*>(c));
    case LayoutBox::KindRule:
        return new RuleBox(*static_cast<RuleBox*>(c));
    case LayoutBox::KindAltText:
        return new AltTextBox(*static_cast<AltTextBox*>(c));
    case LayoutBox::KindListMarker:
        return new ListMarkerBox(*static_cast<ListMarkerBox*>(c));
    case LayoutBox::KindWrapper:
        return new WrapperBox(*static_cast<WrapperBox*>(c));
    case LayoutBox::KindFrame:
        return new FrameBox(*static_cast<FrameBox*>(c));
    default:
        return nullptr;
    }
}

// Registers a copied box with the image list, as the layout does for new ones.
void RegisterCopy(LayoutBox* copy, HTMLayoutInfo* info)
{
    auto* images = info ? static_cast<DocumentImageList*>(info->imageList) : nullptr;
    if (!images)
        return;
    if (copy->GetType() == LayoutBox::KindImage) {
        images->AddPlacement(copy, nullptr, false);
        return;
    }
    if (copy->GetType() == LayoutBox::KindBlock) {
        const int index = copy->GetImage();
        if (Image* image = index > 0 ? images->ImageAt(index) : nullptr) {
            if (const Url* url = image->Rep()->GetUrl())
                images->AddPlacement(copy, url, false);
        }
    }
}

}  // namespace

// To get the next box under the same point, pass the previous answer as `after`; null asks for the
// first one. Each call starts a fresh search.
LayoutBox* LayoutBox::GetBoxAt(int x, int32_t y, const LayoutBox* after, bool hasDocument, int scrollX, int32_t scrollY,
                               bool zOrder)
{
    HitSearch search(after, hasDocument, scrollX, scrollY);
    return search.Run(this, x, y, zOrder);
}

// Returns the first box that is not a container and overlaps the rectangle. (ox, oy) is the origin
// of this box's parent in the rectangle's coordinates. A container outside the rectangle is
// dropped with all its children.
LayoutBox* LayoutBox::GetBoxInRect(int x, int32_t y, int w, int32_t h, bool forward, int ox, int32_t oy)
{
    struct Item {
        LayoutBox* box;
        int ox;
        int32_t oy;
    };
    std::vector<Item> stack {{this, ox, oy}};
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        LayoutBox* box = item.box;
        const int64_t ax = int64_t {item.ox} + box->GetX();
        const int64_t ay = int64_t {item.oy} + box->GetY();
        // Strict comparisons, so touching is not overlapping: a box from 10 to 20 misses a
        // rectangle starting at 20. The sums are 64-bit so that large offsets cannot wrap.
        const bool overlaps =
            ax + box->GetWidth() > x && int64_t {x} + w > ax && ay + box->GetHeight() > y && int64_t {y} + h > ay;
        if (!overlaps)
            continue;
        if (!box->IsContainer())
            return box;
        // Pushed in reverse so that the first child in the search order comes off first.
        const size_t mark = stack.size();
        for (LayoutBox* c = box->GetFirstChildBox(); c; c = c->GetNextBox())
            stack.push_back({c, static_cast<int>(ax), static_cast<int32_t>(ay)});
        // The last box pushed comes off first, so the plain order searches from the last child
        // back. Reversing only the part above `mark` turns this level round and leaves waiting
        // boxes alone.
        if (forward)
            std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
    }
    return nullptr;
}

// An element can have several boxes; the first in document order is returned, which may be this
// box itself.
LayoutBox* LayoutBox::GetElementBox(const HtmlElement* element)
{
    LayoutBox* end = LastInSubtree(this);
    for (LayoutBox* b = this; b; b = NextInSubtree(this, b, end)) {
        if (b->GetHtmlElement() == element)
            return b;
    }
    return nullptr;
}

bool LayoutBox::HasInlineContent() const
{
    const LayoutBox* end = LastInSubtree(this);
    for (const LayoutBox* b = this; b; b = NextInSubtree(this, b, end)) {
        if (HasInlineKind(b->GetType()))
            return true;
    }
    return false;
}

// Counts text boxes only: alternative text and list markers are kinds of their own and do not make
// this true.
bool LayoutBox::ContainsText() const
{
    const LayoutBox* end = LastInSubtree(this);
    for (const LayoutBox* b = this; b; b = NextInSubtree(this, b, end)) {
        if (b->GetType() == KindText)
            return true;
    }
    return false;
}

// The flag is the fixed one, and the walk starts with the box itself, so a fixed box answers true
// even without a fixed ancestor.
bool LayoutBox::HasFlaggedAncestor() const
{
    for (const LayoutBox* b = this; b; b = b->GetParentBox()) {
        if (b->IsFixed())
            return true;
    }
    return false;
}

int32_t LayoutBox::GetAbsYInPage() const
{
    const LayoutBox* parent = GetParentBox();
    if (!parent || parent->GetType() == KindPage)
        return m_y;
    return m_y + parent->GetAbsY();
}

// A box without style data counts as static, so callers can compare the result without checking
// for a style.
int LayoutBox::GetPositionKeyword() const
{
    const BoxStyle* style = GetStyle();
    return style && style->main ? style->main->position : kStatic;
}

// A z-index on a static box is ignored. The result 0 thus covers unset, ignored and explicit zero
// alike, and HitSearch treats them the same.
int LayoutBox::GetZIndex() const
{
    const BoxStyle* style = GetStyle();
    if (!style || !style->main || !style->main->extra || style->main->position == kStatic)
        return 0;
    return style->main->extra->zIndex;
}

// (x, y) is the view position of this box's parent. Each descendant is reported by itself, because
// a child may stick out of its parent's rectangle and would be missed by updating the parent
// alone.
void LayoutBox::UpdateSubtree(OutputDevice* device, int x, int32_t y)
{
    if (!device)
        return;
    // Each box at its parent's view position plus its own; without recursion.
    struct Item {
        LayoutBox* box;
        int x;
        int32_t y;
    };
    std::vector<Item> stack {{this, x, y}};
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const int bx = item.x + item.box->GetX();
        const int32_t by = item.y + item.box->GetY();
        device->Update(bx, static_cast<int>(by), item.box->GetWidth(), static_cast<int>(item.box->GetHeight()));
        for (LayoutBox* c = item.box->GetLastChildBox(); c; c = c->GetPrevBox())
            stack.push_back({c, bx, by});
    }
}

// Looks only at the direct children of the root or, when the root's first child is a page, at that
// page's children. Fixed boxes deeper in the tree are not searched for.
void LayoutBox::UpdateFixedBoxes(LayoutBox* root, OutputDevice* device)
{
    if (!root || !device)
        return;
    LayoutBox* b = root->GetFirstChildBox();
    if (b && b->GetType() == KindPage)
        b = b->GetFirstChildBox();
    for (; b; b = b->GetNextBox()) {
        // Absolute position minus own position is the parent's origin, which UpdateSubtree
        // expects. No scroll offset is taken off, because a fixed box's coordinates already refer
        // to the view.
        if (b->IsFixed())
            b->UpdateSubtree(device, b->GetAbsX() - b->GetX(), b->GetAbsY() - b->GetY());
    }
}

void LayoutBox::UpdateFixedBackgrounds(LayoutBox* box, OutputDevice* device, DocumentImageList* images)
{
    if (!box || !device || !images)
        return;
    LayoutBox* end = LastInSubtree(box);
    for (LayoutBox* b = box; b; b = NextInSubtree(box, b, end)) {
        const BoxStyle* style = b->GetStyle();
        const BoxBackground* background = style ? style->Background() : nullptr;
        if (!background || !background->IsFixed() || background->image <= 0)
            continue;
        Image* image = images->ImageAt(background->image);
        // Comes before the size is read from Rep(): an image that is absent or still empty has
        // nothing to tile.
        if (!image || image->IsEmpty())
            continue;
        int tileX = 0, left = 0, right = 0;
        int32_t tileY = 0, top = 0, bottom = 0;
        // The box's extent, moved into the view: the document's scroll position is the
        // device's.
        const int viewX = device->GetScrollX();
        const int32_t viewY = device->GetScrollY();
        const int ax = b->GetAbsX();
        const int32_t ay = b->GetAbsY();
        // With a scroll position of 300, a box at absolute y 500 is passed as 200. Only the area
        // that comes back is updated, and nothing at all if the call returns false.
        if (GetBackgroundTile(image->Rep()->GetWidth(), image->Rep()->GetHeight(), *background, b, viewX, viewY, 0, 0,
                              ax - viewX, ay - viewY, b->GetWidth(), b->GetHeight(), &tileX, &tileY, &left, &top,
                              &right, &bottom))
            device->Update(left, static_cast<int>(top), right - left, static_cast<int>(bottom - top));
    }
}

void LayoutBox::UpdateBlinkingBoxes(LayoutBox* box, OutputDevice* device, int scrollX, int32_t scrollY)
{
    if (!box || !device)
        return;
    std::vector<LayoutBox*> stack {box};
    while (!stack.empty()) {
        LayoutBox* b = stack.back();
        stack.pop_back();
        // A blinking box is updated as a whole and its children are skipped, so nested blinking
        // boxes are not reported twice.
        if (b->GetTextDecoration() & DecorationBlink) {
            device->Update(b->GetAbsX() - scrollX, static_cast<int>(b->GetAbsY() - scrollY), b->GetWidth(),
                           static_cast<int>(b->GetHeight()));
            continue;
        }
        for (LayoutBox* c = b->GetLastChildBox(); c; c = c->GetPrevBox())
            stack.push_back(c);
    }
}

// Reverses the children at every level below `box`, not just the first.
void LayoutBox::ReverseChildren(LayoutBox* box)
{
    if (!box)
        return;
    std::vector<LayoutBox*> stack {box};
    while (!stack.empty()) {
        LayoutBox* b = stack.back();
        stack.pop_back();
        LayoutBox* first = b->GetFirstChildBox();
        // Each child in the old order goes before the current first child.
        for (LayoutBox* c = first; c;) {
            // Read before the box is unlinked, since moving it changes its links. The children A B
            // C become B A C, then C B A; the first needs no move.
            LayoutBox* next = c->GetNextBox();
            if (c != b->GetFirstChildBox()) {
                LayoutBox* head = b->GetFirstChildBox();
                c->Unlink();
                c->InsertBefore(head);
            }
            stack.push_back(c);
            c = next;
        }
    }
}

// Copies the descendants of `source` under this box and returns how many were made; `source`
// itself is not copied or counted. Frames and stack entries replace recursion.
int LayoutBox::CopyChildrenFrom(HTMLayoutInfo* info, LayoutBox* source)
{
    if (!source)
        return 0;
    // One level per source box whose children are being copied, depth first as in document
    // order; a kind that is not copied ends its level only.
    struct Level {
        LayoutBox* into;
        LayoutBox* from;
        LayoutBox* next;  // the source child to copy next
    };
    std::vector<Level> stack {{this, source, source->GetFirstChildBox()}};
    int count = 0;
    while (!stack.empty()) {
        Level& level = stack.back();
        LayoutBox* c = level.next;
        LayoutBox* n = c ? CopyOf(c, info) : nullptr;
        // Null means either no child is left or its kind is not copied. In the second case the
        // remaining siblings are skipped as well, and the clipped mark is not carried over,
        // because the level did not run to its end.
        if (!n) {
            if (!c && level.from->IsClipped())
                level.into->SetClipped();
            stack.pop_back();
            continue;
        }
        // Advanced before the push below, which can move the stack and leave `level` dangling.
        level.next = c->GetNextBox();
        RegisterCopy(n, info);
        LayoutBox* into = level.into;
        n->Into(into);
        // A target that still has its full record will have its margins taken off by ApplyMargins,
        // which shifts the children back. Adding them here balances that: a child copied at x 8
        // under a left margin of 5 goes to 13 and returns to 8 when the target is finished.
        if (const LayoutProperties* p = into->GetLayoutProperties()) {
            if (p->marginLeft)
                n->SetX(n->GetX() + p->marginLeft);
            if (p->marginTop)
                n->SetY(n->GetY() + p->marginTop);
        }
        ++count;
        if (c->GetFirstChildBox())
            stack.push_back({n, c, c->GetFirstChildBox()});
    }
    return count;
}

// Hands each embedded frame its place. With `nested`, the position of the surrounding frame is
// added when the frame can supply it; boxes without a frame are skipped.
void LayoutBox::MoveFrames(OutputDevice* device, bool nested, int scrollX, int32_t scrollY)
{
    LayoutBox* end = LastInSubtree(this);
    for (LayoutBox* b = this; b; b = NextInSubtree(this, b, end)) {
        if (b->GetType() != KindFrame)
            continue;
        LayoutFrame* frame = static_cast<FrameBox*>(b)->GetFrame();
        if (!frame)
            continue;
        int64_t x = b->GetAbsX();
        int64_t y = b->GetAbsY();
        if (nested) {
            int fx = 0;
            int32_t fy = 0;
            if (frame->GetParentFramePosition(&fx, &fy)) {
                x += fx;
                y += fy;
            }
        }
        const int zoom = device ? device->GetWindowScale() : 100;
        if (zoom != 100) {
            // Rounds up for positions from 0: 101 at 150 percent is 151.5 and becomes 152. The
            // product is formed in 64 bits, so a far-down frame does not overflow before the
            // division. Without a device the scale is 100 and nothing changes.
            x = (x * zoom + 99) / 100;
            y = (y * zoom + 99) / 100;
        }
        frame->SetPosition(static_cast<int>(x), static_cast<int32_t>(y), scrollX, scrollY);
    }
}
