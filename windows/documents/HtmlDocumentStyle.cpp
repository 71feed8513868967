// windows/documents/HtmlDocumentStyle.cpp
// Scripts' access to a few style properties of an element: read from and written into its layout boxes and their style records, repainted at once.
#include "windows/documents/HtmlDocument.h"

#include "core/memory/CurrentPoolScope.h"
#include "doc/css/CssNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/text/ColorParser.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Checks each record on the way to extra. After a true result callers read GetStyle()->main->extra
// without testing again.
bool IsRelative(const LayoutBox* box)
{
    const BoxStyle* style = box->GetStyle();
    return style && style->main && style->main->position == CSS_VALUE_RELATIVE && style->main->extra;
}

// The same guarantee for extra as in IsRelative, but absolutely placed boxes count as well.
// Reading and writing the z-index depends on it.
bool IsPositioned(const LayoutBox* box)
{
    const BoxStyle* style = box->GetStyle();
    return style && style->main && style->main->extra &&
        (style->main->position == CSS_VALUE_RELATIVE || style->main->position == CSS_VALUE_ABSOLUTE);
}

std::string ColourText(int32_t colour)
{
    char text[8];
    // Red is in the lowest byte, so 0x000000FF becomes "#ff0000". The seven characters and the
    // zero fill the buffer exactly.
    std::snprintf(text, sizeof text, "#%.2x%.2x%.2x", static_cast<unsigned>(colour & 0xFF),
                  static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    return text;
}

bool IsColourProperty(int property)
{
    return property == CSS_PROPERTY_COLOR || property == CSS_PROPERTY_BACKGROUND ||
        property == CSS_PROPERTY_BACKGROUND_COLOR;
}

// Boxes that are not placed count as 0, so that a placed box can be sorted among siblings without
// a z-index.
int16_t ZIndexOf(const LayoutBox* box)
{
    return IsPositioned(box) ? box->GetStyle()->main->extra->zIndex : 0;
}

}  // namespace

LayoutBox* HtmlDocument::FindElementBox(const HtmlElement* element) const
{
    // Gives one box, or null without a layout or an element. Getters read this box; most setters
    // go through ElementBoxes to reach the further pieces of a broken element.
    return m_rootBox && element ? m_rootBox->FindElementBox(element) : nullptr;
}

std::vector<LayoutBox*> HtmlDocument::ElementBoxes(const HtmlElement* element) const
{
    std::vector<LayoutBox*> boxes;
    LayoutBox* first = FindElementBox(element);
    if (!first)
        return boxes;
    boxes.push_back(first);
    // The node after a box's subtree in document order.
    const auto after = [](const TreeNode* node) -> TreeNode* {
        for (; node; node = node->Parent())
            if (TreeNode* next = node->NextSibling())
                return next;
        return nullptr;
    };
    // The boxes that follow in document order while they are the element's own (an inline
    // element broken over lines has one per line); a box that holds one of them is entered.
    for (TreeNode* node = after(first); node;) {
        auto* box = static_cast<LayoutBox*>(node);
        if (box->GetHtmlElement() == element) {
            boxes.push_back(box);
            // The walk goes on behind the box and not into it, so boxes nested in a collected one
            // are not added.
            node = after(box);
        } else if (box->FirstChild() && box->FindElementBox(element)) {
            node = box->FirstChild();
        } else {
            break;
        }
    }
    return boxes;
}

void HtmlDocument::RepaintBox(const LayoutBox* box)
{
    OutputDevice* device = GetOutputDevice();
    if (!device || !box)
        return;
    int x0 = 0, x1 = 0;
    int32_t y0 = 0, y1 = 0;
    // The rectangle is relative to the parent, so the parent's absolute position is added below
    // and the scrolling taken off. A box that stands still while the page scrolls keeps its place.
    box->GetRect(&x0, &y0, &x1, &y1);
    const LayoutBox* parent = box->GetParentBox();
    const bool fixed = box->HasFlaggedAncestor();
    const long long ox = (parent ? parent->GetAbsX() : 0) - (fixed ? 0 : m_scrollX);
    const long long oy = (parent ? parent->GetAbsY() : 0) - (fixed ? 0 : m_scrollY);
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); };
    // The right and bottom edges belong to the rectangle, hence the + 1: edges 10 and 19 make a
    // width of 10.
    device->Update(clamp(ox + x0), clamp(oy + y0), clamp(static_cast<long long>(x1) - x0 + 1),
                   clamp(static_cast<long long>(y1) - y0 + 1));
}

std::optional<std::string> HtmlDocument::GetStyleString(const HtmlElement* element, int property) const
{
    const LayoutBox* box = FindElementBox(element);
    const BoxStyle* style = box ? box->GetStyle() : nullptr;
    if (!style)
        return std::nullopt;
    switch (property) {
    case CSS_PROPERTY_COLOR:
        // A colour of -1 means that none is set. The caller then gets no value, which differs from
        // black, "#000000".
        if (style->colour == -1)
            return std::nullopt;
        return ColourText(style->colour);
    case CSS_PROPERTY_BACKGROUND:
    case CSS_PROPERTY_BACKGROUND_COLOR: {
        const BoxBackground* background = style->Background();
        if (!background || background->colour == -1)
            return std::nullopt;
        return ColourText(background->colour);
    }
    case CSS_PROPERTY_VISIBILITY:
        // The answer comes from the box's effective state and not from its style record, so it is
        // one of two words.
        return std::string(GetCssValueName(box->IsVisible() ? CSS_VALUE_VISIBLE : CSS_VALUE_HIDDEN));
    default:
        return std::nullopt;
    }
}

// An element without a box and an unsupported property both read as 0.
int HtmlDocument::GetStyleNumber(const HtmlElement* element, int property) const
{
    const LayoutBox* box = FindElementBox(element);
    if (!box)
        return 0;
    switch (property) {
    case CSS_PROPERTY_WIDTH:
        return box->GetWidth();
    case CSS_PROPERTY_HEIGHT:
        return static_cast<int>(box->GetHeight());
    case CSS_PROPERTY_TOP:
    case CSS_PROPERTY_LEFT:
        // For a relatively placed box the answer is its offset from the normal place, with an
        // unset offset read as 0. For other boxes it is the position that the layout gave them.
        if (IsRelative(box)) {
            const BoxExtra* extra = box->GetStyle()->main->extra;
            const int16_t offset = property == CSS_PROPERTY_TOP ? extra->top : extra->left;
            return offset == BoxExtra::kUnsetOffset ? 0 : offset;
        }
        return property == CSS_PROPERTY_TOP ? static_cast<int>(box->GetY()) : box->GetX();
    case CSS_PROPERTY_Z_INDEX:
        // Only placed boxes stack by a z-index; elsewhere it is "auto".
        return IsPositioned(box) ? ZIndexOf(box) : kAutoZIndex;
    default:
        return 0;
    }
}

void HtmlDocument::SetStyleString(const HtmlElement* element, int property, const char* text)
{
    if (!text)
        return;
    const int length = static_cast<int>(std::strlen(text));
    // Colours are handled in SetStyleColour; of the remaining properties, visibility is the one
    // taken as text.
    if (IsColourProperty(property)) {
        // An invalid colour changes nothing.
        const int32_t colour = ParseColor(text, length, true);
        if (colour != -1)
            SetStyleColour(element, property, colour);
        return;
    }
    if (property != CSS_PROPERTY_VISIBILITY)
        return;
    const CurrentPoolScope scope(m_pool.get());
    const int code = GetCssValueCode(text, length);
    // Each piece of a broken element is switched and repainted separately. Words other than the
    // two visibility values match neither branch and change nothing.
    for (LayoutBox* box : ElementBoxes(element)) {
        BoxStyle* style = box->GetStyle();
        if (!style || !style->main)
            continue;
        // The state is read before the change, so a piece that already is as wanted is not
        // repainted.
        const bool visible = box->IsVisible();
        if (code == CSS_VALUE_VISIBLE && !visible) {
            style->main->visibility = CSS_VALUE_VISIBLE;
            RepaintBox(box);
        } else if (code == CSS_VALUE_HIDDEN && visible) {
            style->main->visibility = CSS_VALUE_HIDDEN;
            // A hidden box's form controls leave the view.
            box->ReleaseObjects();
            RepaintBox(box);
        }
    }
}

void HtmlDocument::SetStyleColour(const HtmlElement* element, int property, int32_t colour)
{
    const CurrentPoolScope scope(m_pool.get());
    for (LayoutBox* box : ElementBoxes(element)) {
        BoxStyle* style = box->GetStyle();
        if (!style)
            continue;
        // A box without a background of its own keeps none: it shows its parent's.
        BoxBackground* background = property == CSS_PROPERTY_COLOR ? nullptr : style->Background();
        if (property != CSS_PROPERTY_COLOR && (!background || background->colour == -1))
            continue;
        // The reference picks the field to write: the background's colour if a background was
        // fetched above, otherwise the text colour.
        int32_t& target = background ? background->colour : style->colour;
        // An unchanged colour costs no repaint, which helps scripts that set the same value
        // repeatedly.
        if (target == colour)
            continue;
        target = colour;
        RepaintBox(box);
    }
}

void HtmlDocument::SetStyleNumber(const HtmlElement* element, int property, int value)
{
    if (IsColourProperty(property)) {
        // A number is a colour written 0xRRGGBB; anything outside that range changes nothing.
        if (value >= 0 && value <= 0xFFFFFF)
            SetStyleColour(element, property, ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16));
        return;
    }
    const CurrentPoolScope scope(m_pool.get());
    switch (property) {
    case CSS_PROPERTY_TOP:
    case CSS_PROPERTY_LEFT:
    case CSS_PROPERTY_WIDTH:
    case CSS_PROPERTY_HEIGHT:
        for (LayoutBox* box : ElementBoxes(element)) {
            // Repainted before and after the change: first the area the box is about to leave,
            // then the one it takes up. Without the first call the old picture would remain where
            // the box moved away or shrank.
            RepaintBox(box);
            if (property == CSS_PROPERTY_WIDTH) {
                box->SetWidth(std::clamp(value, 0, 32767));
            } else if (property == CSS_PROPERTY_HEIGHT) {
                box->SetHeight(std::max(value, 0));
            } else if (IsRelative(box)) {
                // A relatively placed box moves by the change of its offset.
                BoxExtra* extra = box->GetStyle()->main->extra;
                // A reference, so that the assignment at the end of this branch updates the style
                // record. GetStyleNumber then returns the new offset.
                int16_t& offset = property == CSS_PROPERTY_LEFT ? extra->left : extra->top;
                // The position already contains the old offset, so just the difference is added.
                // With X at 30, an offset of 10 and a wanted 25, X becomes 45, and the normal
                // place stays at 20.
                const int old = offset == BoxExtra::kUnsetOffset ? 0 : offset;
                // The offset is stored in 16 bits, so the value is limited first. The box then
                // moves by exactly what is recorded, and the next change starts from a correct old
                // offset.
                const int wanted = std::clamp(value, INT16_MIN + 1, 32767);
                if (property == CSS_PROPERTY_LEFT)
                    box->SetX(box->GetX() + wanted - old);
                else
                    box->SetY(static_cast<int>(box->GetY()) + wanted - old);
                offset = static_cast<int16_t>(wanted);
            } else if (property == CSS_PROPERTY_LEFT) {
                box->SetX(value);
            } else {
                box->SetY(value);
            }
            box->FitToChildren();
            RepaintBox(box);
        }
        break;
    case CSS_PROPERTY_Z_INDEX: {
        // The z-index is changed on the element's first box alone. A box that is not placed is
        // left as it is, in line with GetStyleNumber, which reports "auto" for it.
        LayoutBox* box = FindElementBox(element);
        if (!box || !IsPositioned(box))
            break;
        BoxExtra* extra = box->GetStyle()->main->extra;
        // Limited to what the 16-bit field holds before comparing, so a value too large counts as
        // unchanged if the box already has the limit.
        const int wanted = std::clamp(value, INT16_MIN + 1, 32767);
        const int old = extra->zIndex;
        if (wanted == old)
            break;
        // Siblings stand in painting order: ascending z-index, document order among equals.
        const HtmlElement* own = box->GetHtmlElement();
        const auto elementPrecedes = [](const HtmlElement* a, const HtmlElement* b) {
            return a && b && a->Precedes(b);
        };
        bool moved = false;
        // A higher z-index can only move the box towards the end of the list, so just the
        // following siblings are searched. The sibling found is the first that must be painted
        // after the box.
        if (wanted > old) {
            LayoutBox* before = nullptr;
            for (LayoutBox* next = box->GetNextBox(); next; next = next->GetNextBox()) {
                const int z = ZIndexOf(next);
                // With siblings at 1, 2 and 5, raising the first to 3 passes the 2 and stops at
                // the 5; the box goes before it. At equal z-index the box stops before the first
                // sibling whose element comes later in the document.
                if (z > wanted || (z == wanted && elementPrecedes(own, next->GetHtmlElement()))) {
                    before = next;
                    break;
                }
            }
            // The list is fetched while the box is still linked into it, since it is needed for
            // appending after Unlink.
            LinkedList* list = box->OwnerList();
            // If the sibling found already follows the box, the order is right and nothing is
            // moved.
            if (before && before != box->GetNextBox()) {
                box->Unlink();
                box->InsertBefore(before);
                moved = true;
            } else if (!before && box->GetNextBox() && list) {
                box->Unlink();
                box->AppendTo(list);
                moved = true;
            }
        } else {
            // The mirror case: a lower z-index moves the box towards the front, behind the nearest
            // earlier sibling that must be painted before it. With -1, 2 and 4, lowering the last
            // to 1 passes the 2 and puts the box behind the -1.
            LayoutBox* after = nullptr;
            for (LayoutBox* prev = box->GetPrevBox(); prev; prev = prev->GetPrevBox()) {
                const int z = ZIndexOf(prev);
                if (z < wanted || (z == wanted && elementPrecedes(prev->GetHtmlElement(), own))) {
                    after = prev;
                    break;
                }
            }
            LinkedList* list = box->OwnerList();
            if (after && after != box->GetPrevBox()) {
                box->Unlink();
                box->InsertAfter(after);
                moved = true;
            } else if (!after && box->GetPrevBox() && list) {
                box->Unlink();
                box->PrependTo(list);
                moved = true;
            }
        }
        // The new value is stored even if the box kept its place, because later sorting of its
        // siblings reads it through ZIndexOf.
        extra->zIndex = static_cast<int16_t>(wanted);
        // Without a move the painting order is the same as before, so there is nothing to redraw.
        if (moved)
            RepaintBox(box);
        break;
    }
    default:
        break;
    }
}

void HtmlDocument::SetBackgroundColor(int32_t colour)
{
    // Works on the root box's existing background record; without a layout, a style or such a
    // record the call does nothing. It writes the colour and leaves repainting to others.
    BoxStyle* style = m_rootBox ? m_rootBox->GetStyle() : nullptr;
    if (BoxBackground* background = style ? style->Background() : nullptr)
        background->colour = colour;
}
