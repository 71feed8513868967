// windows/documents/HtmlDocumentEvents.cpp
// The pointer and keyboard side of the HTML document: hit tests, mouse events, links at a point, hover links and link focus.
#include "windows/documents/HtmlDocument.h"

#include "doc/document/EventDocument.h"
#include "doc/attr/NumberList.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/FramesDocument.h"
#include "windows/window/Window.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Set when the pointer leaves the tracked element; kLinkCursor is set for an icon image outside a
// link.
constexpr int kArrowCursor = 2;
constexpr int kLinkCursor = 3;

// The element a hit box stands for: text stands for its parent element; a box without an
// element (a line) for the nearest ancestor box with one.
HtmlElement* ElementOfBox(const LayoutBox* box)
{
    // A text box ends the climb at its parent element. With no element up to the root the result
    // is null, and callers have to expect that.
    for (; box; box = box->GetParentBox()) {
        HtmlElement* element = box->GetHtmlElement();
        if (!element)
            continue;
        return element->Type() == HE_TEXT ? element->ParentElement() : element;
    }
    return nullptr;
}

// An empty TARGET counts as a missing one: both fall back to the base target that applies to the
// element.
const char* TargetOf(const HtmlElement* element)
{
    const char* target = element->GetTarget();
    return target && *target ? target : GetBaseTarget(element);
}

// The link of the element in the type range: its enclosing element of those types; with the
// range A..A only an A with an HREF counts.
HtmlElement* LinkOf(HtmlElement* element, int lowest, int highest)
{
    if (!element)
        return nullptr;
    HtmlElement* link = element->GetAncestorOfType(lowest, highest);
    // The HREF test applies to the exact range A..A alone. In a wider range that happens to
    // include A, an A without an address still comes back as a link.
    if (link && lowest == HE_A && highest == HE_A) {
        const Url* href = link->GetAnchorHRef();
        if (!href || href->IsEmpty())
            return nullptr;
    }
    return link;
}

bool IsLeaf(const LayoutBox* box)
{
    return box && !box->FirstChild();
}

// Null means the end of the tree in that direction, and the loops here stop on it. The cast relies
// on the leaves of a layout tree being LayoutBox nodes.
LayoutBox* NextLeafBox(LayoutBox* box, bool forward)
{
    TreeNode* node = forward ? box->NextLeaf() : box->PrevLeaf();
    return static_cast<LayoutBox*>(node);
}

// Document position of the box; for a box inside a fixed ancestor its place on the screen
// counts, which moves with the scroll.
void BoxRect(const LayoutBox* box, int scrollX, int scrollY, long long* x0, long long* y0, long long* x1, long long* y1)
{
    // Sums are made in long long so that position plus scroll or size cannot overflow an int. A
    // fixed box at y 10 with scrollY 300 gives y0 = 310, which compares directly with ordinary
    // document positions.
    long long x = box->GetAbsX();
    long long y = box->GetAbsY();
    if (box->HasFlaggedAncestor()) {
        x += scrollX;
        y += scrollY;
    }
    *x0 = x;
    *y0 = y;
    *x1 = x + box->GetWidth();
    *y1 = y + box->GetHeight();
}

}  // namespace

// Hit tests, hover and link focus start from this root, so they all work on the same tree. While
// an old layout is shown, the second old root goes before the first; with neither present the
// current root serves. The result can be null.
LayoutBox* HtmlDocument::ShownRoot() const
{
    if (m_showingOldLayout && (m_secondOldRootBox || m_oldRootBox))
        return m_secondOldRootBox ? m_secondOldRootBox : m_oldRootBox;
    return m_rootBox;
}

// Takes document coordinates. For a point relative to the view use HitBoxAtViewPoint, which adds
// the scroll position and checks the range first.
LayoutBox* HtmlDocument::HitBox(int x, int y) const
{
    LayoutBox* root = ShownRoot();
    return root ? root->GetBoxAt(x, y, nullptr, true, m_scrollX, m_scrollY, true) : nullptr;
}

// These are raw pointers into the box and element trees, so they have to be dropped before the
// trees they point into go away. Nothing is repainted here.
void HtmlDocument::ForgetPointerState()
{
    m_hoverLinkBox = nullptr;
    m_focusedLinkBox = nullptr;
    m_focusFirstLeaf = m_focusLastLeaf = nullptr;
    m_focusedFormBox = nullptr;
    m_focusedArea = nullptr;
    m_areaOutlineDrawn = false;
    m_hasFocusRect = false;
    ForgetSelection();
}

// TrackPointer sets the hover box for an A with a hover style, so a link without such a style is
// not reported here even while the pointer is on it.
const HtmlElement* HtmlDocument::GetHoverElement() const
{
    return m_hoverLinkBox ? m_hoverLinkBox->GetHtmlElement() : nullptr;
}

// A focused AREA wins over the image box that m_focusedLinkBox holds along with it. If the focus
// sits on something that is not inside an A with an address, the result is null.
HtmlElement* HtmlDocument::GetFocusedLinkElement() const
{
    if (m_focusedArea)
        return m_focusedArea;
    return m_focusedLinkBox ? LinkOf(m_focusedLinkBox->GetHtmlElement(), HE_A, HE_A) : nullptr;
}

// Takes document coordinates and queues script events on the frames document. The result is 2 for
// a click on an element, 9 for a move over an icon image outside a link, and 1 in the other cases,
// including an unknown code.
int HtmlDocument::HandleMouseEvent(int code, int x, int y, bool down, bool shift, bool control)
{
    if (!ShownRoot())
        return 1;
    LayoutBox* box = HitBox(x, y);
    HtmlElement* element = ElementOfBox(box);
    // Relative to the hit box, not to the element the event goes to: for text inside a paragraph
    // that is the text box. With x = 120 and a box at 100, relativeX is 20.
    const int relativeX = box ? x - box->GetAbsX() : 0;
    const int relativeY = box ? y - box->GetAbsY() : 0;
    HtmlElement* areaImage = nullptr;
    // Applies to moves alone; a press, release or click on the image goes to the IMG itself.
    if (element && element->Type() == HE_IMG && code == kOnMouseMove) {
        // Over an image with a map of this document, the AREA at the point is the element.
        LogicalDocument* tree = CurrentTree();
        if (HtmlElement* area = tree ? element->GetAreaAtPos(*tree, relativeX, relativeY) : nullptr) {
            areaImage = element;
            element = area;
        }
    }
    // Without a frames document or a target the event is dropped silently. The target receives the
    // event; the source differs from it when an AREA is the target and its image is the source.
    const auto queue = [&](int event, HtmlElement* target, HtmlElement* source, bool pressed) {
        if (!m_frames || !target)
            return;
        ElementEvent e;
        e.source = source ? source : target;
        e.target = target;
        e.x = relativeX;
        e.y = relativeY;
        e.documentX = x;
        e.documentY = y;
        e.modifier1 = shift ? 1 : 0;
        e.modifier2 = control ? 1 : 0;
        (void)pressed;
        m_frames->QueueEventHandler(event, e);
    };
    Window* window = GetWindow();
    switch (code) {
    case kOnMouseDown:
        // The element hit at the point: a press needs no move before it (a second click in
        // place, a press the view never saw move to).
        if (element)
            queue(kOnMouseDown, element, nullptr, down);
        return 1;
    case kOnMouseUp:
        if (element) {
            // Forgetting the tracked element makes the next move over an element count as entering
            // it, so kOnMouseOver is queued again, with no kOnMouseOut before it.
            m_mouseElement = nullptr;
            m_mouseAreaImage = nullptr;
            queue(kOnMouseUp, element, nullptr, down);
        }
        return 1;
    case kOnMouseMove: {
        // Entering and leaving are told by comparing with the element of the last move. Going from
        // element A to element B queues kOnMouseOut for A and then kOnMouseOver for B;
        // kOnMouseMove is queued from the next move on B. Leaving to an empty place queues the out
        // event alone.
        if (element != m_mouseElement) {
            if (HtmlElement* old = m_mouseElement) {
                // Copied before the members are cleared, because the out event still needs the
                // image as its source when the old element was an AREA.
                HtmlElement* oldImage = m_mouseAreaImage;
                m_mouseElement = nullptr;
                m_mouseAreaImage = nullptr;
                if (window) {
                    window->SetHoverLink(nullptr, nullptr);
                    window->SetCursor(kArrowCursor);
                }
                queue(kOnMouseOut, old, oldImage, false);
            }
            if (element) {
                m_mouseElement = element;
                m_mouseAreaImage = areaImage;
                queue(kOnMouseOver, element, areaImage, false);
            }
        } else if (element) {
            queue(kOnMouseMove, element, m_mouseAreaImage, false);
        }
        // An image shown as its icon outside any link shows the hand.
        HtmlElement* hit = box ? box->GetHtmlElement() : nullptr;
        // Tests the element of the hit box itself rather than the one found above, which may by
        // now be an AREA.
        if (hit && hit->Type() == HE_IMG && !hit->GetEnclosingAnchor() && box->GetType() == LayoutBox::KindImage &&
            box->HasFlag(LayoutBox::FlagBit3)) {
            if (window)
                window->SetCursor(kLinkCursor);
            return 9;
        }
        return 1;
    }
    case kOnClick:
        // The 2 tells that an element was hit, not that an event was queued: queue may have
        // dropped it for lack of a frames document.
        if (element) {
            queue(kOnClick, element, nullptr, down);
            return 2;
        }
        return 1;
    default:
        return 1;
    }
}

// Takes view coordinates. The result is an AREA, an INPUT or an enclosing anchor, and a non-null
// result implies that a box was hit. The hit box is handed out even when there is no link, and
// *ismap can be true with a null result, for an ISMAP image outside any anchor.
HtmlElement* HtmlDocument::FindLinkAt(int x, int y, bool* ismap, LayoutBox** hitBox)
{
    *ismap = false;
    const long long dx = static_cast<long long>(x) + m_scrollX;
    const long long dy = static_cast<long long>(y) + m_scrollY;
    LayoutBox* box = HitBoxAtViewPoint(x, y);
    if (hitBox)
        *hitBox = box;
    // Unlike ElementOfBox, this does not climb: a hit on a box without an element, such as a line,
    // is no link.
    HtmlElement* element = box ? box->GetHtmlElement() : nullptr;
    if (!element)
        return nullptr;
    const int type = element->Type();
    if (type == HE_IMG) {
        const Url* usemap = element->GetImageUsemap();
        LogicalDocument* tree = CurrentTree();
        const Url* own = tree && tree->GetData() ? tree->GetData()->documentUrl : nullptr;
        // The two addresses are compared by the identity of their reps. An image that uses a map
        // of this document never falls through to the anchor around it, even when no AREA is
        // found.
        if (usemap && !usemap->IsEmpty() && own && usemap->GetRep() == own->GetRep()) {
            // A map of this same document: the AREA at the point, else its default AREA.
            return element->GetAreaAtPos(*tree, static_cast<int>(dx) - box->GetAbsX(),
                                         static_cast<int>(dy) - box->GetAbsY());
        }
        *ismap = element->HasAttr(ATTR_ISMAP);
    } else if (type == HE_INPUT) {
        // An INPUT of this type stands for itself, and GetLinkAtPoint turns it into a form
        // submission. Other inputs give no link.
        return element->GetInputType() == 7 ? element : nullptr;
    } else if (type != HE_TEXT) {
        return nullptr;
    }
    return element->GetEnclosingAnchor();
}

// Takes view coordinates. An empty Url means no usable address, yet *target may still be set,
// since it is filled in before the address is checked. *frameId receives -1 and no other value.
Url HtmlDocument::GetLinkAtPoint(int x, int y, const char** target, int* frameId)
{
    if (frameId)
        *frameId = -1;
    if (target)
        *target = nullptr;
    bool ismap = false;
    LayoutBox* box = nullptr;
    HtmlElement* link = FindLinkAt(x, y, &ismap, &box);
    if (!link)
        return Url();
    if (link->Type() == HE_AREA) {
        if (target)
            *target = TargetOf(link);
        const Url* href = link->GetAreaHRef();
        if (link->HasAttr(ATTR_NOHREF) || !href)
            return Url();
        return *href;
    }
    if (link->Type() == HE_A) {
        if (target)
            *target = TargetOf(link);
        const Url* href = link->GetAnchorHRef();
        if (!href || href->IsEmpty())
            return Url();
        // Without ISMAP the address is returned as it stands; the rest of this branch builds a new
        // one with the point appended.
        if (!ismap)
            return *href;
        // The point relative to the image goes after the whole address, whatever its length.
        const long long rx = static_cast<long long>(x) + m_scrollX - box->GetAbsX();
        // The box cannot be null here, because FindLinkAt returned a link. With the image at (100,
        // 50), the view point (130, 20) and a scroll of (0, 60), rx is 30 and ry is 20 + 60 - 50 =
        // 30, so "?30,30" is appended.
        const long long ry = static_cast<long long>(y) + m_scrollY - box->GetAbsY();
        const std::string name = href->GetRep()->Name(URL_NAME_FULL);
        // Two 64-bit numbers take at most 20 characters each; with the question mark, the comma
        // and the final zero that makes 43, which fits.
        char numbers[48];
        std::snprintf(numbers, sizeof numbers, "?%lld,%lld", rx, ry);
        // Kept in a member, so the characters passed to MakeUrl outlive this call; the next ISMAP
        // lookup replaces them.
        m_ismapText = name + numbers;
        UrlRegistry* registry = UrlRegistry::Current();
        // The anchor name is passed separately, since the point was appended to the name without
        // it. Without a registry the result is an empty Url.
        return registry ? registry->MakeUrl(nullptr, m_ismapText.c_str(), href->GetAnchorName(), false) : Url();
    }
    // An image button: the submission its form makes at the point.
    if (link->Type() == HE_INPUT && link->GetImageURL() && !link->GetImageURL()->IsEmpty())
        return SubmitAtPoint(static_cast<int>(static_cast<long long>(x) + m_scrollX),
                             static_cast<int>(static_cast<long long>(y) + m_scrollY), nullptr);
    return Url();
}

// On entry *count is the capacity of points in ints, on return the number written, which is also
// the result. A return from the checks below leaves points, *count and *shape as they were.
int HtmlDocument::GetImageMapArea(int x, int y, int* points, int* count, int* shape)
{
    bool ismap = false;
    LayoutBox* box = nullptr;
    HtmlElement* link = FindLinkAt(x, y, &ismap, &box);
    const int capacity = count ? *count : 0;
    if (!link || !points || capacity <= 0 || !box)
        return 0;
    if (link->Type() == HE_AREA) {
        // The AREA's coordinates in view coordinates: pairs moved by the image box's place; a
        // circle's radius stays as it is. A list that does not fit writes nothing.
        const auto* coords = reinterpret_cast<const NumberList*>(link->GetAttr(ATTR_COORDS, ATTR_TYPE_NUMBER_LIST, 0));
        // The list must be strictly shorter than the capacity: six coordinates need room for at
        // least seven. Nothing is cut short, because part of a polygon would be a different shape.
        if (link->HasAttr(ATTR_NOHREF) || !coords || !coords->numbers || coords->count <= 0 ||
            coords->count >= capacity)
            return 0;
        const int areaShape = link->GetShape();
        const long long dx = static_cast<long long>(box->GetAbsX()) - m_scrollX;
        const long long dy = static_cast<long long>(box->GetAbsY()) - m_scrollY;
        for (int i = 0; i < coords->count; ++i) {
            // With the image at (100, 40) and a scroll of (0, 10), dx is 100 and dy is 30, so the
            // circle 50,50,20 becomes 150,80,20. Without this test the radius, at the even index
            // 2, would be moved by dx.
            const bool radius = areaShape == 2 && coords->count == 3 && i == 2;
            const long long value = coords->numbers[i] + (radius ? 0 : i % 2 == 0 ? dx : dy);
            // Coordinates come from the page and may be huge; the sum is clamped so that the
            // narrowing to int cannot change its sign.
            points[i] = static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
        }
        if (shape)
            *shape = areaShape;
        *count = coords->count;
        return coords->count;
    }
    if (link->Type() == HE_A && !ismap) {
        // The rectangles of the link's boxes in this line and the lines after it.
        LayoutBox* linkBox = box;
        // The hit box is usually the text or image inside the link, so the climb looks for the
        // link's own box. If no ancestor belongs to the link, the hit box takes its place.
        while (linkBox && linkBox->GetHtmlElement() != link && linkBox->GetParentBox())
            linkBox = linkBox->GetParentBox();
        if (!linkBox || linkBox->GetHtmlElement() != link)
            linkBox = box;
        LayoutBox* line = linkBox;
        while (line && line->GetType() != LayoutBox::KindLine)
            line = line->GetParentBox();
        int written = 0;
        // Each rectangle needs four ints, so a capacity of 10 holds two. The walk ends at the
        // first line without a box of the link. If the hit box lies in no line at all, nothing is
        // written and the result is 0.
        for (LayoutBox* l = line; l && written + 4 <= capacity; l = l->GetNextBox()) {
            LayoutBox* part = l == line ? linkBox : l->GetElementBox(link);
            if (!part)
                break;
            // The rectangle is a little larger than the box: one pixel on the left, right and
            // bottom. A box at (20, 100) of 60 by 15 with scrollY 90 gives 19, 10, 81, 26.
            const int x0 = part->GetAbsX() - m_scrollX - 1;
            const int y0 = part->GetAbsY() - m_scrollY;
            points[written++] = x0;
            points[written++] = y0;
            points[written++] = x0 + part->GetWidth() + 2;
            points[written++] = y0 + static_cast<int>(part->GetHeight()) + 1;
            if (!line)
                break;
        }
        if (shape)
            *shape = 0;
        *count = written;
        return written;
    }
    return 0;
}

LayoutBox* HtmlDocument::HitBoxAtViewPoint(int x, int y) const
{
    // A view point far outside the page lies outside every box; the sum with the scroll
    // position must not wrap around.
    const long long dx = static_cast<long long>(x) + m_scrollX;
    const long long dy = static_cast<long long>(y) + m_scrollY;
    if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX)
        return nullptr;
    return HitBox(static_cast<int>(dx), static_cast<int>(dy));
}

// Looks at the hit box alone, so a hit on a line box gives null. GetElementAtPoint climbs to an
// ancestor's element in that case.
HtmlElement* HtmlDocument::GetElementAt(int x, int y)
{
    LayoutBox* box = HitBoxAtViewPoint(x, y);
    HtmlElement* element = box ? box->GetHtmlElement() : nullptr;
    return element && element->Type() == HE_TEXT ? element->ParentElement() : element;
}

HtmlElement* HtmlDocument::GetElementAtPoint(int x, int y)
{
    return ElementOfBox(HitBoxAtViewPoint(x, y));
}

// Takes document coordinates. The position is recorded even when there is no layout to test it
// against.
void HtmlDocument::TrackPointer(int x, int y)
{
    LayoutBox* root = ShownRoot();
    if (root) {
        LayoutBox* hover = nullptr;
        // The innermost A ends the search whether or not it has a hover style; without one, no
        // link is hovered.
        for (LayoutBox* b = HitBox(x, y); b; b = b->GetParentBox()) {
            HtmlElement* element = b->GetHtmlElement();
            if (!element || element->Type() != HE_A)
                continue;
            // The parts of a link in later lines may carry no style of their own: the link's
            // first box tells.
            const auto hasHover = [](const LayoutBox* box) {
                const BoxStyle* style = box ? box->GetStyle() : nullptr;
                return style && (style->fontWord & BoxStyle::kHasHover);
            };
            // What is kept is the box under the pointer, not the link's first box. Moving to
            // another part of the same link therefore changes m_hoverLinkBox and repaints both
            // parts.
            if (hasHover(b) || hasHover(root->GetElementBox(element)))
                hover = b;
            break;
        }
        if (hover != m_hoverLinkBox) {
            LayoutBox* old = m_hoverLinkBox;
            // Stored before either repaint, so that painting which asks for the hover element
            // already gets the new one: the old link loses its hover look and the new one gains
            // it.
            m_hoverLinkBox = hover;
            if (old)
                RepaintLinkBoxes(old);
            if (hover)
                RepaintLinkBoxes(hover);
        }
    }
    m_pointerX = x;
    m_pointerY = y;
}

void HtmlDocument::RepaintLinkBoxes(LayoutBox* box)
{
    OutputDevice* device = GetOutputDevice();
    if (!device || !box)
        return;
    // UpdateSubtree is given the place of the parent box in view coordinates, not that of the box
    // itself; a root box has (0, 0) as its parent's place.
    const auto repaint = [&](LayoutBox* b) {
        LayoutBox* parent = b->GetParentBox();
        const int px = parent ? parent->GetAbsX() : 0;
        const int py = parent ? parent->GetAbsY() : 0;
        b->UpdateSubtree(device, px - m_scrollX, py - m_scrollY);
    };
    repaint(box);
    const HtmlElement* element = box->GetHtmlElement();
    // A link broken over lines: the boxes at the same depth in the neighbouring lines.
    for (const bool forward : {true, false}) {
        LayoutBox* at = box;
        // Each round moves one line on from the part found last, and the bound keeps the walk
        // finite. A link box inside a span inside a line has levels = 2, so the counterpart is two
        // children down in the next line.
        for (int lines = 0; lines < 100000; ++lines) {
            int levels = 0;
            LayoutBox* line = at;
            while (line && line->GetType() != LayoutBox::KindLine) {
                line = line->GetParentBox();
                ++levels;
            }
            LayoutBox* next = line ? (forward ? line->GetNextBox() : line->GetPrevBox()) : nullptr;
            // No neighbouring line, no line at all, or a starting box that is itself a line: there
            // is nothing to pair up.
            if (!next || levels == 0)
                break;
            LayoutBox* found = next;
            for (int i = 0; i < levels && found; ++i)
                found = forward ? found->GetFirstChildBox() : found->GetLastChildBox();
            if (!found || found->GetHtmlElement() != element)
                break;
            repaint(found);
            at = found;
        }
    }
}

// Moves the focus to the next or previous link whose element type lies in the range, going round
// the end of the document once. A result of 1 means the new focus is set and rectangle, if given,
// is filled in. On 0 rectangle is untouched, and unless there was no layout the old focus is gone.
int HtmlDocument::MoveLinkFocus(int lowest, int highest, bool forward, int* rectangle)
{
    LayoutBox* root = ShownRoot();
    if (!root)
        return 0;
    ClearSelection();
    // AREAs act as links, so they take part when the range includes A.
    const bool areasCount = lowest <= HE_A && HE_A <= highest;
    OutputDevice* device = GetOutputDevice();
    // Turns the document rectangle into view coordinates with two pixels of margin on each side: a
    // rectangle from x 10 to 50 repaints from 8 with a width of 44.
    const auto updateRect = [&]() {
        if (device && m_hasFocusRect)
            device->Update(m_focusRect[0] - m_scrollX - 2, m_focusRect[1] - m_scrollY - 2,
                           m_focusRect[2] - m_focusRect[0] + 4, m_focusRect[3] - m_focusRect[1] + 4);
    };
    bool fromView = false;
    if (m_focusedLinkBox) {
        long long x0, y0, x1, y1;
        BoxRect(m_focusedLinkBox, m_scrollX, m_scrollY, &x0, &y0, &x1, &y1);
        // Touching an edge does not count as visible: a box from y 0 to 20 is out of sight once
        // scrollY is 20.
        if (y1 <= m_scrollY || y0 >= static_cast<long long>(m_scrollY) + m_height || x1 <= m_scrollX ||
            x0 >= static_cast<long long>(m_scrollX) + m_width) {
            // Scrolled out of sight: the search starts again in the visible area.
            m_focusedLinkBox = nullptr;
            m_focusFirstLeaf = m_focusLastLeaf = nullptr;
            m_focusedArea = nullptr;
            m_areaOutlineDrawn = false;
            fromView = true;
        }
    }
    // Has to come before the flag is cleared, since updateRect does nothing without it and the old
    // outline would stay on the screen.
    updateRect();
    m_hasFocusRect = false;
    // Spans the first and last leaf. For a link from (300, 10)-(380, 25) to (0, 25)-(60, 40) the
    // focus rectangle is (0, 10)-(380, 40), and the caller gets it one pixel smaller on each side:
    // 1, 11, 379, 39.
    const auto takeRect = [&](LayoutBox* first, LayoutBox* last) {
        long long ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
        BoxRect(first, m_scrollX, m_scrollY, &ax0, &ay0, &ax1, &ay1);
        BoxRect(last, m_scrollX, m_scrollY, &bx0, &by0, &bx1, &by1);
        const long long left = std::min(ax0, bx0), top = std::min(ay0, by0);
        const long long right = std::max(ax1, bx1), bottom = std::max(ay1, by1);
        m_focusRect[0] = static_cast<int>(left);
        m_focusRect[1] = static_cast<int>(top);
        m_focusRect[2] = static_cast<int>(right);
        m_focusRect[3] = static_cast<int>(bottom);
        m_hasFocusRect = true;
        if (rectangle) {
            rectangle[0] = static_cast<int>(left + 1);
            rectangle[1] = static_cast<int>(top + 1);
            rectangle[2] = static_cast<int>(right - 1);
            rectangle[3] = static_cast<int>(bottom - 1);
        }
        updateRect();
    };
    // The rectangle is that of the whole image, not of the AREA's own shape.
    const auto takeArea = [&](HtmlElement* area, LayoutBox* imageBox) {
        m_focusedArea = area;
        m_focusedLinkBox = imageBox;
        m_areaOutlineDrawn = true;
        takeRect(imageBox, imageBox);
        return 1;
    };
    // A focused AREA moves on to its sibling AREAs first.
    if (m_focusedArea && m_focusedLinkBox) {
        // The AREA is dropped but the image box stays, so the search below continues from the
        // image.
        if (!areasCount) {
            m_focusedArea = nullptr;
        } else {
            for (HtmlElement* e = forward ? m_focusedArea->NextSiblingElement() : m_focusedArea->PrevSiblingElement();
                 e; e = forward ? e->NextSiblingElement() : e->PrevSiblingElement()) {
                const Url* href = e->Type() == HE_AREA ? e->GetAreaHRef() : nullptr;
                if (href && !href->IsEmpty())
                    return takeArea(e, m_focusedLinkBox);
            }
            // No further AREA with an address: the search goes on with the leaf beside the image.
            m_focusedArea = nullptr;
        }
    }
    HtmlElement* remembered = nullptr;
    LayoutBox* leaf = nullptr;
    if (m_focusedLinkBox) {
        // The link being left. Its remaining leaves are skipped below, which matters when the
        // direction turns round and the search starts from the far end of the link.
        remembered = LinkOf(m_focusedLinkBox->GetHtmlElement(), lowest, highest);
        leaf = NextLeafBox(m_focusedLinkBox, forward);
    } else if (fromView) {
        // The first (last) leaf in sight.
        leaf = TopLeaf(root, m_scrollY);
        // Going back, the start is the last leaf whose top lies above the lower edge of the view,
        // found by walking forward from the top one.
        if (!forward) {
            for (LayoutBox* b = leaf; b && b->GetAbsY() < static_cast<long long>(m_scrollY) + m_height;
                 b = NextLeafBox(b, true))
                leaf = b;
        }
    } else {
        leaf = static_cast<LayoutBox*>(forward ? root->FirstLeaf() : root->LastLeaf());
    }
    // The old focus is cleared before the search, so a search that finds nothing leaves no focus
    // behind.
    m_focusedLinkBox = nullptr;
    m_focusFirstLeaf = m_focusLastLeaf = nullptr;
    m_areaOutlineDrawn = false;
    bool wrapped = false;
    LogicalDocument* tree = CurrentTree();
    for (;;) {
        if (!leaf) {
            // Running off the end a second time means the whole document was searched. The
            // remembered link is forgotten on the way round, so that the sole link of a page can
            // take the focus again.
            if (wrapped)
                break;
            wrapped = true;
            leaf = static_cast<LayoutBox*>(forward ? root->FirstLeaf() : root->LastLeaf());
            remembered = nullptr;
            if (!leaf)
                break;
        }
        if (IsLeaf(leaf) || !leaf->IsContainer()) {
            HtmlElement* element = leaf->GetHtmlElement();
            if (element && element->Type() == HE_IMG && areasCount && tree) {
                // An image map's AREAs take the focus one after the other.
                const Url* usemap = element->GetImageUsemap();
                const Url* own = tree->GetData() ? tree->GetData()->documentUrl : nullptr;
                HtmlElement* map =
                    usemap && !usemap->IsEmpty() && own && usemap->GetRep() == own->GetRep() && tree->GetRoot()
                    ? tree->GetRoot()->FindByNameOrId(usemap->GetAnchorName())
                    : nullptr;
                // Going back enters the map at its last AREA. A map without a usable AREA falls
                // through, and the image is then tried as part of an ordinary link.
                if (map) {
                    for (HtmlElement* e = forward ? map->FirstChildElement() : map->LastChildElement(); e;
                         e = forward ? e->NextSiblingElement() : e->PrevSiblingElement()) {
                        const Url* href = e->Type() == HE_AREA ? e->GetAreaHRef() : nullptr;
                        if (href && !href->IsEmpty())
                            return takeArea(e, leaf);
                    }
                }
            }
            HtmlElement* link = LinkOf(element, lowest, highest);
            if (link && link != remembered) {
                // The link's neighbouring leaves belong to it as well.
                LayoutBox* first = leaf;
                LayoutBox* last = leaf;
                for (LayoutBox* b = NextLeafBox(first, false);
                     b && LinkOf(b->GetHtmlElement(), lowest, highest) == link; b = NextLeafBox(b, false))
                    first = b;
                for (LayoutBox* b = NextLeafBox(last, true); b && LinkOf(b->GetHtmlElement(), lowest, highest) == link;
                     b = NextLeafBox(b, true))
                    last = b;
                // The end in the direction of travel is kept, so the next step the same way starts
                // just outside the link.
                m_focusedLinkBox = forward ? last : first;
                m_focusFirstLeaf = first;
                m_focusLastLeaf = last;
                takeRect(first, last);
                return 1;
            }
            // Once a leaf outside the remembered link has been passed, that link may be found
            // again further on.
            if (link != remembered)
                remembered = nullptr;
        }
        leaf = NextLeafBox(leaf, forward);
    }
    return 0;
}

// Asks the focused AREA first, then the focused link, then a focused form box. As in
// GetLinkAtPoint, *target can be set although the returned Url is empty.
Url HtmlDocument::GetFocusedLinkURL(const char** target)
{
    if (target)
        *target = nullptr;
    if (m_focusedLinkBox && m_focusedArea) {
        if (target)
            *target = TargetOf(m_focusedArea);
        const Url* href = m_focusedArea->GetAreaHRef();
        return href && !m_focusedArea->HasAttr(ATTR_NOHREF) ? *href : Url();
    }
    if (m_focusedLinkBox) {
        HtmlElement* element = m_focusedLinkBox->GetHtmlElement();
        HtmlElement* anchor = element ? element->GetEnclosingAnchor() : nullptr;
        if (!anchor)
            return Url();
        if (target)
            *target = TargetOf(anchor);
        const Url* href = anchor->GetAnchorHRef();
        return href ? *href : Url();
    }
    // A focused image button submits as a click just inside its corner would.
    if (m_focusedFormBox && m_focusedFormBox->GetType() != LayoutBox::KindFormControl)
        return SubmitAtPoint(m_focusedFormBox->GetAbsX() + 5, m_focusedFormBox->GetAbsY() + 5, target);
    // Also the result for a focused form box of the form control kind, which has no address of its
    // own.
    return Url();
}
