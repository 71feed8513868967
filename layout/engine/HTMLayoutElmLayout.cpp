// layout/engine/HTMLayoutElmLayout.cpp
// What a layout level does with its element: the boxes it makes, its width, the next child and closing.
#include "core/containers/LinkedList.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/engine/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kDisplayInlineTable = 55;
constexpr int kDisplayListItem = 50;
constexpr int kFloatLeft = 65;
constexpr int kFloatRight = 66;

int NonNegative(int16_t value)
{
    return value < 0 ? 0 : value;
}

// A margin that is unset counts 0; `auto` is reported separately.
int MarginValue(int16_t value)
{
    return value == HTMLayoutProps::kUnsetLength || value == HTMLayoutProps::kAuto ? 0 : value;
}

bool IsAutoWidth(int16_t width)
{
    return width == HTMLayoutProps::kAuto || width == HTMLayoutProps::kUnsetLength;
}

// A width below -32766 is auto; -1..-32766 are percentages of the containing width.
int ResolvePercent(int value, int containing)
{
    // -50 in a container of 600 gives 300. The product is taken in 64 bits so that it cannot
    // overflow.
    if (value < 0 && value > HTMLayoutProps::kAuto)
        return static_cast<int>(static_cast<int64_t>(-value) * containing / 100);
    return value;
}

int16_t Clamp16(int64_t value)
{
    // 40000 becomes 32767, where a plain cast would wrap to a negative number.
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

// Answers the outer width: margins, borders, paddings and content together. Without a container
// the free width counts as 0.
int HTMLayoutElm::ComputeWidth(HTMLayoutInfo& /*info*/, const LayoutBox* container, int* usedLeft, int* usedRight,
                               bool* widthGiven) const
{
    const HTMLayoutProps& s = style;
    // Widths and margins are computed in 32 bits; the stored values are clamped later.
    const int cw = container ? container->GetFreeWidth() : 0;
    const int insets = NonNegative(s.paddingLeft) + NonNegative(s.paddingRight) +
        NonNegative(s.border[HTMLayoutProps::kLeft].width) + NonNegative(s.border[HTMLayoutProps::kRight].width);
    const bool leftAuto = (s.styleFlags[0] & HTMLayoutProps::kMarginLeftAuto) != 0;
    const bool rightAuto = (s.styleFlags[0] & HTMLayoutProps::kMarginRightAuto) != 0;
    const bool alignedMargins = (s.styleFlags[1] & HTMLayoutProps::kAlignedMargins) != 0;
    // A negative limit means there is none, which is why the checks below ask for >= 0.
    int minWidth = s.minWidth == HTMLayoutProps::kUnsetLength ? -1 : ResolvePercent(s.minWidth, cw);
    int maxWidth = s.maxWidth == HTMLayoutProps::kUnsetLength ? -1 : ResolvePercent(s.maxWidth, cw);
    // The minimum wins when the two limits conflict.
    if (maxWidth >= 0 && minWidth >= 0 && maxWidth < minWidth)
        maxWidth = minWidth;

    // INT_MIN marks an auto width, which no resolved width can equal.
    int specified = IsAutoWidth(s.width) ? INT_MIN : ResolvePercent(s.width, cw);
    int left = 0, right = 0, width = 0;
    // A limit that is hit becomes the specified width, and the margins are computed again because
    // they depend on it; it is then set to -1 so that it applies once. With 600 free, auto width,
    // auto margins, no insets and a maximum of 400, the first round gives 600 and the second gives
    // 400 with margins of 100 each.
    for (int round = 0; round < 3; ++round) {
        left = MarginValue(s.marginLeft);
        right = MarginValue(s.marginRight);
        if (specified == INT_MIN) {
            // With aligned margins the stored values are kept, even for a side flagged auto.
            if (!alignedMargins) {
                if (leftAuto)
                    left = 0;
                if (rightAuto)
                    right = 0;
            }
            width = cw - left - right - insets;
            if (element && element->Type() == HE_HR)
                width = cw - insets - left - right;
        } else {
            width = specified;
            // What the two margins share; it is negative when the content is wider than the
            // container.
            const int rest = cw - width - insets;
            if (leftAuto && rightAuto) {
                left = rest / 2;
                // An odd unit goes to the right: 201 is split into 100 and 101.
                right = rest - left;
            } else if (leftAuto) {
                left = rest - right;
            } else {
                // With no auto margin on the left, the right one gives way whatever its own value:
                // 600 free, a width of 400 and a left margin of 50 leave 150.
                right = rest - left;
            }
        }
        // A used width below 0 is 0: the margins take the rest.
        if (width < 0) {
            // With 100 free and margins of 80 and 50 the width would be -30; it becomes 0 and the
            // right margin 20, so the sum stays 100.
            right += width;
            width = 0;
        }
        if (maxWidth >= 0 && width > maxWidth) {
            specified = maxWidth;
            maxWidth = -1;
            continue;
        }
        if (minWidth >= 0 && width < minWidth) {
            specified = minWidth;
            minWidth = -1;
            continue;
        }
        break;
    }
    *usedLeft = left;
    *usedRight = right;
    *widthGiven = !IsAutoWidth(s.width);
    // The margins or the width take up the difference in each branch above, so the sum comes back
    // to the container's free width.
    return left + width + right + insets;
}

void HTMLayoutElm::LayOutBlockBox(HTMLayoutInfo& info)
{
    const bool floats = style.floatValue == kFloatLeft || style.floatValue == kFloatRight;
    // A block in the flow ends the open line. Floats and positions 10 and 3 leave that line open.
    if (!floats && style.position != 10 && style.position != 3 && lineBox && !lineBox->IsClosed())
        CloseLine(info, true);
    LayoutBox* container = GetContainingBox(info);
    int left = 0, right = 0;
    bool given = false;
    int outer = ComputeWidth(info, container, &left, &right, &given);
    (void)given;

    const HTMLayoutProps& s = style;
    const int top = MarginValue(s.marginTop);
    const int bottom = MarginValue(s.marginBottom);
    BoxGeometry geometry;
    geometry.width = Clamp16(outer);
    geometry.fixedWidth = 1;
    // A negative or unset height leaves fixedHeight alone, so the box is not flagged as fixed in
    // height below.
    if (s.height != HTMLayoutProps::kUnsetHeight && s.height >= 0) {
        // The computed height already holds the vertical margins and paddings.
        geometry.height = s.height;
        geometry.fixedHeight = 1;
    }
    lineBox = nullptr;
    // These boxes start without a float list; other blocks keep the one the level has.
    if (floats || s.position == 10 || s.position == 3)
        floatList = nullptr;

    // The record carries the style records (with the borders, so that they count in the
    // insets); the margins are the used ones.
    LayoutProperties* p = MakeLayoutProperties(info, false);
    p->marginTop = Clamp16(top);
    p->marginBottom = Clamp16(bottom);
    p->marginLeft = Clamp16(left);
    p->marginRight = Clamp16(right);
    p->paddingTop = Clamp16(NonNegative(s.paddingTop));
    p->paddingLeft = Clamp16(NonNegative(s.paddingLeft));
    p->paddingRight = Clamp16(NonNegative(s.paddingRight));
    p->paddingBottom = Clamp16(NonNegative(s.paddingBottom));
    p->lineHeight = Clamp16(lineHeight);
    const int ascent = fontMetrics.ascent();
    const int descentPlusOne = fontMetrics.descent() + 1;
    p->fontAscent = Clamp16(ascent);
    p->fontDescentPlusOne = Clamp16(descentPlusOne);
    p->fontThirdMetric = 0;
    const int size = fontMetrics.height();
    int halfLeading = (lineHeight - size) / 2;
    // An odd difference is rounded up: a line height of 21 over a font of 16 gives 3, not 2. A
    // line height below the font's height gives a negative value and is not rounded up.
    if (size < lineHeight && (lineHeight - size) % 2 != 0)
        ++halfLeading;
    p->halfLeading = Clamp16(halfLeading);
    if (s.overflow == 148)
        p->flags |= LayoutProperties::kOverflowHidden;

    geometry.ascent = ascent;
    // The geometry takes the plain descent, while the record above holds it plus one.
    geometry.descent = descentPlusOne - 1;
    auto* made = new BlockBox(const_cast<HtmlElement*>(element), container, true, &geometry, p, false, true);
    // Released only after the constructor has used the record.
    LayoutProperties::Release(p);
    if (geometry.fixedWidth)
        made->SetFlag(LayoutBox::FlagFixedWidth, true);
    if (geometry.fixedHeight)
        made->SetFlag(LayoutBox::FlagFixedHeight, true);
    if (s.inheritedDecoration)
        made->SetDecorationFlag();
    box = made;
    if (s.display == kDisplayListItem)
        LayOutListMarker(info);
}

void HTMLayoutElm::LayOutElement(HTMLayoutInfo& info)
{
    atomic = IsAtomic(info) ? 1 : 0;
    if (atomic) {
        // Text, replaced content and controls make their boxes elsewhere; here they are done.
        contentDone = 1;
    } else if (!measuring) {
        const bool floats = style.floatValue == kFloatLeft || style.floatValue == kFloatRight;
        // Block-level elements, floats and inline tables get a block box of their own.
        if (!IsBlockLevel() && !floats && style.display != kDisplayInlineTable) {
            // Inline elements add nothing to the block flow yet; hidden ones write into the
            // parent's box.
            if (hidden && Parent())
                box = Parent()->box;
        } else {
            LayOutBlockBox(info);
        }
    }
    waiting = 0;
    laidOut = 1;
}

bool HTMLayoutElm::NextChild(const HtmlElement* openElement)
{
    // The flag holds the cursor for one call, so the same child is handed out again.
    if (keepCursor) {
        keepCursor = 0;
        return true;
    }
    const HtmlElement* next = childCursor ? childCursor->NextSiblingElement() : element->FirstChildElement();
    // The parser is still inside this element, so more children may come. The cursor stays on the
    // last child and a later call goes on from there.
    if (!next && element == openElement)
        return false;
    // At the end of a finished element this is null and the answer is still true, so the caller
    // must test the cursor. One more call would start over at the first child.
    childCursor = next;
    return true;
}

void HTMLayoutElm::EndElement(HTMLayoutInfo& info)
{
    if (!measuring)
        CloseBox(info);
    stopped = 1;
}

void HTMLayoutElm::CloseBox(HTMLayoutInfo& info)
{
    // A hidden inline level writes into its parent's box, which is not its own to close.
    if (!box || hidden)
        return;
    HTMLayoutElm* parent = Parent();
    // The same holds for any level that shares its parent's box.
    if (parent && parent->box == box)
        return;
    // A list item whose marker found no line yet gets one at its end.
    if (style.display == kDisplayListItem && markerBox && (stateFlags & kMarkerPending)) {
        // The marker needs an open line, and this must come before the line is closed below.
        if (!lineBox || lineBox->IsClosed())
            NewLine(info, false);
        // Tested again, since lineBox may still be null after NewLine.
        if (lineBox)
            PlaceListMarker(lineBox);
    }
    if (IsBlockLevel() && lineBox && !lineBox->IsClosed())
        CloseLine(info, true);
    // Comes last, so that the marker and the last line are finished while the box is still open.
    box->Close();
}
