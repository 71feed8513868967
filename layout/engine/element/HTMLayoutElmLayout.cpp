// layout/engine/element/HTMLayoutElmLayout.cpp
// What a layout level does with its element: the boxes it makes, its width, the next child and closing.
#include "core/containers/LinkedList.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/tree/OutOfFlowRun.h"
#include "layout/boxes/tree/RepaintArea.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/PageListEntry.h"
#include "layout/engine/tables/TableRecord.h"
#include "doc/css/CssDecl.h"
#include "url/registry/UrlRegistry.h"
#include "url/registry/Url.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kPageBreakAuto = 12;
constexpr int kPageBreakAvoid = 38;
constexpr int kPageBreakAlways = 39;
constexpr int kDisplayTable = 53;
constexpr int kDisplayInlineTable = 54;
constexpr int kDisplayListItem = 50;
constexpr int kDisplayTableRow = 59;
constexpr int kDisplayRunIn = 51;
constexpr int kDisplayCompact = 52;
constexpr int kFloatLeft = 65;
constexpr int kFloatRight = 66;
constexpr int kCaptionLeft = 65;
constexpr int kCaptionRight = 66;
constexpr int kPositionStatic = 31;
constexpr int kPositionFixed = 3;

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
    if (value < 0 && value > HTMLayoutProps::kAuto)
        return static_cast<int>(static_cast<int64_t>(-value) * containing / 100);
    return value;
}

int16_t Clamp16(int64_t value)
{
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// The width inside the box's borders (its content and paddings).
int PaddingBoxWidth(const LayoutBox* box)
{
    const LayoutProperties* p = box->GetLayoutProperties();
    if (!p)
        return box->GetWidth();
    return box->GetWidth() - (p->GetHorizontalInsets() - p->paddingLeft - p->paddingRight);
}

// The left margin and border of the container: where its padding edge starts.
void PaddingEdge(const LayoutBox* box, int* x, int* y)
{
    *x = *y = 0;
    const LayoutProperties* p = box ? box->GetLayoutProperties() : nullptr;
    if (!p)
        return;
    int top = 0, left = 0, right = 0, bottom = 0;
    p->GetInsets(&top, &left, &right, &bottom);
    *x = left - p->paddingLeft;
    *y = top - p->paddingTop;
}

// An offset that is not auto (offsets use only -32768 as their unset value).
bool IsSet(int16_t value)
{
    return value != HTMLayoutProps::kUnsetLength;
}

// cw = left + margin-left + width + insets + margin-right + right, solved for what is open:
// the width when it is auto, else auto margins, else an unset left, else the right offset
// (over-constrained, left to right). An unset left takes the static position when more than
// one value is open. Answers the width; *offset gets the left offset.
int SolveAbsoluteWidth(const HTMLayoutElm& level, const HTMLayoutInfo& info, const LayoutBox* container, int cw,
                       int insets, int specified, int* marginLeft, int* marginRight, int* offset)
{
    const HTMLayoutProps& s = level.style;
    bool leftSet = IsSet(s.left);
    bool rightSet = IsSet(s.right);
    int64_t left = leftSet ? s.left : 0;
    int64_t right = rightSet ? s.right : 0;
    bool leftAuto = (s.styleFlags[0] & HTMLayoutProps::kMarginLeftAuto) != 0;
    bool rightAuto = (s.styleFlags[0] & HTMLayoutProps::kMarginRightAuto) != 0;
    const bool widthAuto = specified == INT_MIN;
    int64_t ml = leftAuto ? 0 : *marginLeft;
    int64_t mr = rightAuto ? 0 : *marginRight;
    int64_t width = widthAuto ? 0 : specified;
    const int open = !leftSet + !rightSet + widthAuto + leftAuto + rightAuto;
    if (open > 1) {
        if (!leftSet) {
            int x = 0;
            int32_t y = 0;
            level.GetStaticPosition(info, container, &x, &y);
            int edgeX = 0, edgeY = 0;
            PaddingEdge(container, &edgeX, &edgeY);
            left = x - edgeX;
            leftSet = true;
        }
        if (widthAuto && !rightSet) {
            right = 0;
            rightSet = true;
        }
        if (widthAuto || !rightSet)
            leftAuto = rightAuto = false;
    }
    if (widthAuto) {
        width = cw - left - ml - insets - mr - right;
    } else if (rightSet) {
        const int64_t rest = cw - left - ml - width - insets - mr - right;
        if (leftAuto && rightAuto) {
            // Auto margins count 0 in the rest: the right one takes half, the left the remainder.
            mr = rest / 2;
            ml = rest - mr;
        } else if (leftAuto) {
            ml += rest;
        } else if (rightAuto) {
            mr += rest;
        } else if (!leftSet) {
            left = cw - ml - width - insets - mr - right;
        }
        // Otherwise over-constrained: the right offset gives way.
    }
    auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); };
    *marginLeft = clamp(ml);
    *marginRight = clamp(mr);
    *offset = clamp(left);
    return static_cast<int>(std::clamp<int64_t>(width, INT_MIN / 4, INT_MAX / 4));
}

// The box stores its outer width and margins in 16 bits, and its content width is what is
// left of the outer width when the box is finished: all three are brought into range
// together (the right margin gives way), so that nothing wraps.
void FitInto16Bits(const HTMLayoutProps& s, int* outer, int* left, int* right)
{
    const int64_t insets = NonNegative(s.paddingLeft) + NonNegative(s.paddingRight) +
        NonNegative(s.border[HTMLayoutProps::kLeft].width) + NonNegative(s.border[HTMLayoutProps::kRight].width);
    const int64_t content = std::clamp<int64_t>(int64_t(*outer) - *left - *right - insets, 0, INT16_MAX);
    const int64_t o = std::clamp<int64_t>(*outer, 0, INT16_MAX);
    const int64_t l = std::clamp<int64_t>(*left, -INT16_MAX, INT16_MAX);
    const int64_t r = std::clamp<int64_t>(o - l - content - insets, -INT16_MAX, INT16_MAX);
    *outer = static_cast<int>(o);
    *left = static_cast<int>(l);
    *right = static_cast<int>(r);
}

bool IsPageElement(const HtmlElement* element)
{
    const int type = element ? element->Type() : -1;
    return type == HE_BODY || type == HE_HTML || type == HE_DOC_ROOT;
}

// The page's background: the first of the document element and BODY with a background of its
// own hands it to the root box, which paints it under the whole document (with the root's
// colour when it names none); the element keeps none. Layout runs after the first see the
// document element's values to know whether it took the background already. Answers the
// root box when the background moved.
LayoutBox* MovePageBackground(const HTMLayoutElm& level, HTMLayoutInfo& info, LayoutProperties* p)
{
    LayoutBox* rootBox = info.ContentRoot();
    if (!info.pageBackgroundPending || !rootBox || !IsPageElement(level.element))
        return nullptr;
    BoxBackground* background = p->style ? p->style->Background() : nullptr;
    BoxStyle* root = rootBox->GetStyle();
    if (!background || !root || !root->main)
        return nullptr;
    for (const HTMLayoutElm* up = level.Parent(); up; up = up->Parent()) {
        if (IsPageElement(up->element) && (up->style.backgroundColour != -1 || up->style.backgroundImage))
            return nullptr;
    }
    if (background->colour == -1 && root->main->background)
        background->colour = root->main->background->colour;
    root->main->background = background;
    p->style->main->background = nullptr;
    info.pageBackgroundPending = 0;
    return rootBox;
}

// Floats, tables, rules and blocks of atomic content must not overlap floats.
bool AvoidsFloats(const HTMLayoutElm& level)
{
    const HTMLayoutProps& s = level.style;
    if (level.IsAbsolutelyPositioned())
        return false;
    return s.floatValue == kFloatLeft || s.floatValue == kFloatRight || s.display == kDisplayTable || level.atomic ||
        (level.element && level.element->Type() == HE_HR);
}

// Where a box made now in `box` starts: below its last closed child in the flow (an open line
// does not count: a float made beside it stands at its top), else at the top insets.
int32_t FirstContentY(const LayoutBox* box)
{
    int top = 0, left = 0, right = 0, bottom = 0;
    box->GetInsets(&top, &left, &right, &bottom);
    return top;
}

int32_t NextPlacedY(const LayoutBox* box)
{
    const LayoutBox* previous = InFlowChildAtOrBefore(box, box->GetLastChildBox(), true);
    if (previous)
        return previous->GetY() + previous->GetHeight();
    int top = 0, left = 0, right = 0, bottom = 0;
    box->GetInsets(&top, &left, &right, &bottom);
    return top;
}

}  // namespace

int HTMLayoutElm::ComputeWidth(HTMLayoutInfo& info, const LayoutBox* container, int* usedLeft, int* usedRight,
                               bool* widthGiven, int* absoluteLeft)
{
    const HTMLayoutProps& s = style;
    const bool absolute = IsAbsolutelyPositioned();
    const bool floats = s.floatValue == kFloatLeft || s.floatValue == kFloatRight;
    // Widths and margins are computed in 32 bits; the stored values are clamped later. An
    // absolutely positioned box fills the container's padding box, others its content.
    int cw = !container ? 0 : absolute ? PaddingBoxWidth(container) : container->GetFreeWidth();
    const int insets = NonNegative(s.paddingLeft) + NonNegative(s.paddingRight) +
        NonNegative(s.border[HTMLayoutProps::kLeft].width) + NonNegative(s.border[HTMLayoutProps::kRight].width);
    const bool leftAuto = (s.styleFlags[0] & HTMLayoutProps::kMarginLeftAuto) != 0;
    const bool rightAuto = (s.styleFlags[0] & HTMLayoutProps::kMarginRightAuto) != 0;
    const bool alignedMargins = (s.styleFlags[1] & HTMLayoutProps::kAlignedMargins) != 0;
    int minWidth = s.minWidth == HTMLayoutProps::kUnsetLength ? -1 : ResolvePercent(s.minWidth, cw);
    int maxWidth = s.maxWidth == HTMLayoutProps::kUnsetLength ? -1 : ResolvePercent(s.maxWidth, cw);
    if (maxWidth >= 0 && minWidth >= 0 && maxWidth < minWidth)
        maxWidth = minWidth;

    int specified = IsAutoWidth(s.width) ? INT_MIN : ResolvePercent(s.width, cw);
    // Floats, tables, rules and blocks of atomic content do not overlap floats: the room
    // between the floats where the box starts is looked for (below the floats in the way when
    // the box does not fit); for a float it is the width it may take, for the others the
    // floats' edges become minimum margins.
    int minLeft = 0, minRight = 0;
    if (AvoidsFloats(*this) && container && floatList && !floatList->Empty()) {
        int top = 0, insetLeft = 0, insetRight = 0, bottom = 0;
        container->GetInsets(&top, &insetLeft, &insetRight, &bottom);
        const int contentLeft = container->GetAbsX() + insetLeft;
        int32_t y = container->GetAbsY() + NextPlacedY(container);
        if (floats && floatClearance > y)
            y = floatClearance;
        // An auto width needs no room of its own; negative margins give some back.
        const int64_t needed = int64_t(insets) + (specified == INT_MIN ? 0 : std::max(specified, 0)) +
            std::min(MarginValue(s.marginLeft), 0) + std::min(MarginValue(s.marginRight), 0);
        int edgeLeft = contentLeft;
        int edgeRight = contentLeft + cw;
        const int32_t height = s.height != HTMLayoutProps::kUnsetHeight && s.height > 0 ? s.height : 0;
        FitWidthBesideFloats(y, height, static_cast<int>(std::clamp<int64_t>(needed, 0, INT_MAX)), &edgeLeft,
                             &edgeRight, false, info.pageIndex);
        if (floats) {
            cw = std::max(edgeRight - edgeLeft, 0);
        } else {
            minLeft = std::max(0, edgeLeft - contentLeft);
            minRight = std::max(0, contentLeft + cw - edgeRight);
        }
    }
    // A float without a width takes half the room it has (it is not shrunk to its content).
    if (floats && !absolute && specified == INT_MIN && !(ownsTableState && !measuring))
        specified = cw / 2;
    // A table's width comes from its columns: an auto table is as wide as its widest content
    // when that fits, else the room; never below its narrowest.
    const bool tableWidths =
        ownsTableState && !measuring && (s.display == kDisplayTable || s.display == kDisplayInlineTable);
    if (tableWidths) {
        const int room =
            cw - insets - (leftAuto ? 0 : MarginValue(s.marginLeft)) - (rightAuto ? 0 : MarginValue(s.marginRight));
        specified = TableContentWidth(room, specified == INT_MIN ? -1 : std::max(specified, 0));
    }
    int left = 0, right = 0, width = 0, offset = 0;
    for (int round = 0; round < 3; ++round) {
        left = MarginValue(s.marginLeft);
        right = MarginValue(s.marginRight);
        if (absolute) {
            width = SolveAbsoluteWidth(*this, info, container, cw, insets, specified, &left, &right, &offset);
        } else if (floats || (s.display == kDisplayInlineTable && specified != INT_MIN)) {
            // Floats and inline tables of a given width keep their margins: nothing
            // over-constrains them; auto margins are 0.
            width = specified;
        } else if (specified == INT_MIN) {
            if (!alignedMargins) {
                if (leftAuto)
                    left = 0;
                if (rightAuto)
                    right = 0;
            }
            left = std::max(left, minLeft);
            right = std::max(right, minRight);
            width = cw - left - right - insets;
        } else {
            width = specified;
            const int rest = cw - width - insets;
            if (leftAuto && rightAuto) {
                left = rest / 2;
                right = rest - left;
            } else if (leftAuto) {
                left = rest - right;
            } else {
                right = rest - left;
            }
            // Beside floats: the left margin is at least the left float's reach (the right
            // margin gives way); a right margin short of the right float's reach takes what
            // the left margin has beyond its own minimum.
            if (left < minLeft) {
                right -= minLeft - left;
                left = minLeft;
            }
            if (right < minRight) {
                const int take = std::min(minRight - right, left - minLeft);
                left -= take;
                right += take;
            }
        }
        // A used width below 0 is 0: the margins take the rest.
        if (width < 0) {
            if (!absolute && !floats)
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
    if (tableWidths) {
        Table()->DistributeWidth(width);
        Table()->boxWidth = width + insets;
    }
    *usedLeft = left;
    *usedRight = right;
    *widthGiven = !IsAutoWidth(s.width) || tableWidths;
    if (absoluteLeft)
        *absoluteLeft = offset;
    return static_cast<int>(std::clamp<int64_t>(int64_t(left) + width + right + insets, INT_MIN, INT_MAX));
}

void HTMLayoutElm::LayOutBlockBox(HTMLayoutInfo& info)
{
    const bool floats = style.floatValue == kFloatLeft || style.floatValue == kFloatRight;
    const bool absolute = IsAbsolutelyPositioned();
    const bool inlineTable = style.display == kDisplayInlineTable;
    // A compact box waits out of the flow for the block after it, as wide as its content.
    const bool compact = style.display == kDisplayCompact;
    if (!floats && !absolute && !inlineTable && lineBox && !lineBox->IsClosed())
        CloseLine(info, true);
    // An inline table stands in the line (opened when there is none).
    LayoutBox* container = inlineTable ? GetLineContainer(info, true) : nullptr;
    if (stopped)
        return;
    if (!container)
        container = GetContainingBox(info);
    // Paged: a container whose content reaches the page bottom goes on on the next page first.
    // A cell starts at its row's top, wherever the cells before it ended.
    if (info.paged && Parent() && container && !floats && !absolute && !pageList && style.display != 60 &&
        container->GetNextY() > FirstContentY(container) &&
        container->GetAbsY() + container->GetNextY() >= info.pageBottom) {
        Parent()->BreakPage(info, style.page, true, false);
        if (stopped)
            return;
        container = GetContainingBox(info);
    }
    int left = 0, right = 0, offsetLeft = 0;
    bool given = false;
    int outer = ComputeWidth(info, container, &left, &right, &given, &offsetLeft);
    // A float goes beside the open line when it fits there, else below it.
    if (floats && lineBox && !lineBox->IsClosed() &&
        !(floatClearance >= 0 && floatClearance > lineBox->GetAbsY() + lineBox->GetHeight()))
        FitFloatBesideLine(info, false, outer, style.floatValue);

    const HTMLayoutProps& s = style;
    FitInto16Bits(s, &outer, &left, &right);
    int top = MarginValue(s.marginTop);
    const int bottom = MarginValue(s.marginBottom);
    // Rows stand at the table's spacing, cells over their columns.
    const bool row = style.display == kDisplayTableRow && Table() && !measuring;
    const bool cell = style.display == 60 && Table() && !measuring;
    if (TablePartGeometry(&outer, &left, &right, &top) && row)
        outer = container ? container->GetFreeWidth() : outer;
    // A caption above or below its table is as wide as the table, margins and all; one above
    // it stands where the table stood, and the table goes after it.
    LayoutBox* captionedTable = nullptr;
    LayoutBox* besideTable = nullptr;
    const bool captionBeside = style.display == 61 && (s.captionSide == kCaptionLeft || s.captionSide == kCaptionRight);
    if (captionBeside && Table() && !measuring && Parent() && Parent()->ownsTableState && Parent()->box &&
        !Table()->sideCaptionBox) {
        // A caption beside its table stands out of the flow at the table's side: a given
        // width is kept, an auto one takes the room beside the table, at most the table's
        // width. A left caption takes the table's place and the table moves right past it.
        LayoutBox* tableBox = Parent()->box;
        besideTable = tableBox;
        const LayoutProperties* tp = tableBox->GetLayoutProperties();
        const int tableWidth = Table()->boxWidth;
        const int tableOuter = tableWidth + (tp ? tp->marginLeft : 0);
        const int givenWidth = outer - left - right;
        left = MarginValue(s.marginLeft);
        right = MarginValue(s.marginRight);
        if (given) {
            outer = left + right + givenWidth;
        } else {
            const int room = (container ? container->GetFreeWidth() : 0) - tableOuter;
            outer = left + right + std::max(std::min(room - left - right, tableWidth), 0);
        }
    } else if (style.display == 61 && Table() && !measuring && Parent() && Parent()->ownsTableState && Parent()->box) {
        LayoutBox* tableBox = Parent()->box;
        if (const LayoutProperties* tp = tableBox->GetLayoutProperties()) {
            left = MarginValue(s.marginLeft) + tp->marginLeft;
            right = MarginValue(s.marginRight) + tp->marginRight;
            outer = tableBox->GetWidth() + MarginValue(s.marginLeft) + MarginValue(s.marginRight);
        }
        if (s.captionSide != 69 && tableBox->GetParentBox() == container && !tableBox->IsClosed()) {
            captionedTable = tableBox;
            tableBox->Unlink();
        }
    }
    BoxGeometry geometry;
    geometry.width = Clamp16(outer);
    geometry.fixedWidth = compact ? 0 : 1;
    if (s.height != HTMLayoutProps::kUnsetHeight && s.height >= 0 && !row && !cell) {
        // The computed height already holds the vertical margins, paddings and borders.
        geometry.height = s.height;
        geometry.fixedHeight = 1;
    }
    int32_t y = 0;
    if (absolute) {
        int32_t height = -1;
        SolveAbsoluteHeight(info, container, &y, &height, &top);
        if (height >= 0) {
            geometry.height = height;
            geometry.fixedHeight = 1;
        }
    }
    lineBox = nullptr;
    if (floats || absolute)
        floatList = nullptr;

    // The record carries the style records (with the borders, so that they count in the
    // insets); the margins are the used ones.
    LayoutProperties* p = MakeLayoutProperties(info, false);
    LayoutBox* pageBackground = MovePageBackground(*this, info, p);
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
    if (size < lineHeight && (lineHeight - size) % 2 != 0)
        ++halfLeading;
    p->halfLeading = Clamp16(halfLeading);
    if (s.overflow == 148)
        p->flags |= LayoutProperties::kOverflowHidden;
    // The spacing above a row stays inside its table: its margins never collapse.
    if (row)
        p->flags |= LayoutProperties::kTopMarginCollapsed | LayoutProperties::kBottomMarginCollapsed;
    // A z-index orders only positioned boxes.
    if (s.position == kPositionStatic)
        p->zIndex = HTMLayoutProps::kUnsetLength;

    int x = 0;
    if (absolute) {
        int edgeX = 0, edgeY = 0;
        PaddingEdge(container, &edgeX, &edgeY);
        x = edgeX + offsetLeft;
        // A box with a z-index goes into the box its stacking refers to, its offsets moved
        // into that box's coordinates.
        if (s.zIndex != HTMLayoutProps::kUnsetLength && s.zIndex != 0) {
            LayoutBox* reference = GetRelativeOffsetBox(info, nullptr, nullptr);
            if (reference && container && reference != container) {
                x += container->GetAbsX() - reference->GetAbsX();
                y += container->GetAbsY() - reference->GetAbsY();
                container = reference;
            }
        }
    }

    geometry.ascent = ascent;
    geometry.descent = descentPlusOne - 1;
    // Floats and absolutely positioned boxes stand out of the flow.
    auto* made = new BlockBox(const_cast<HtmlElement*>(element), container, !row, &geometry, p,
                              floats || absolute || compact || besideTable, true);
    LayoutProperties::Release(p);
    // A box that avoids floats does not start above the clearance it was given (below the
    // floats it does not fit beside).
    if (AvoidsFloats(*this) && floatClearance >= 0 && container &&
        floatClearance - container->GetAbsY() > made->GetY()) {
        made->SetY(floatClearance - container->GetAbsY());
        if (LayoutProperties* full = made->GetLayoutProperties())
            full->minY = made->GetY();
    }
    if (geometry.fixedWidth)
        made->SetFlag(LayoutBox::FlagFixedWidth, true);
    if (geometry.fixedHeight)
        made->SetFlag(LayoutBox::FlagFixedHeight, true);
    if (s.inheritedDecoration)
        made->SetDecorationFlag();
    if (s.zIndex != HTMLayoutProps::kUnsetLength && s.position != kPositionStatic) {
        if (LayoutProperties* cp = container ? container->GetLayoutProperties() : nullptr)
            cp->flags |= LayoutProperties::kZOrderedChildren;
    }
    if (absolute) {
        made->SetX(x);
        made->SetY(y);
        if (s.position == kPositionFixed) {
            made->SetFixed(true);
            info.fixedBox = 1;
            if (RepaintArea* area = LayoutBox::GetRepaintArea())
                area->Add(made->GetAbsX(), made->GetAbsY(), made->GetWidth(), made->GetHeight());
        }
    }
    box = made;
    if (captionedTable)
        captionedTable->Into(container);
    if (besideTable) {
        TableRecord* record = Table();
        record->captionSide = s.captionSide;
        record->captionVerticalAlign = s.verticalAlign;
        record->sideCaptionBox = made;
        const int outerWidth = made->GetWidth() + MarginValue(s.marginLeft) + MarginValue(s.marginRight);
        if (s.captionSide == kCaptionLeft) {
            made->SetX(besideTable->GetX() + MarginValue(s.marginLeft));
            besideTable->SetX(besideTable->GetX() + outerWidth);
        } else {
            made->SetX(besideTable->GetX() + record->boxWidth + MarginValue(s.marginLeft));
        }
        made->SetY(besideTable->GetY());
    }
    RecordCellBox(info);
    LoadBoxBackground(info, pageBackground ? pageBackground : made);
    // A table or atomic block of auto width stands clear of the floats already: its content
    // needs no float list. A box with a background over pending floats is marked.
    if ((s.display == kDisplayTable || atomic) && IsAutoWidth(s.width) && !ownsFloatList)
        floatList = nullptr;
    if (floatList && !floatList->Empty()) {
        const BoxBackground* background = made->GetStyle() ? made->GetStyle()->Background() : nullptr;
        if (background && (background->colour != -1 || background->image > 0 || s.backgroundImage))
            made->SetFlag(LayoutBox::FlagCollapse, true);
    }
    // A list item's marker comes with its first box only.
    if (s.display == kDisplayListItem && !pageList)
        LayOutListMarker(info);
    if (pageList) {
        auto* entry = new PageListEntry();
        entry->page = info.pageIndex;
        entry->box = made;
        entry->AppendTo(pageList);
    }
}

void HTMLayoutElm::LoadBoxBackground(HTMLayoutInfo& info, LayoutBox* target)
{
    if (!info.document || !info.loadImages || !element || style.display == kDisplayTableRow)
        return;
    const BoxStyle* boxStyle = target->GetStyle();
    if (!boxStyle || !boxStyle->Background())
        return;
    const int type = element->Type();
    Url url;
    if (const char* address = style.backgroundImage ? style.backgroundImage->GetStringValue() : nullptr) {
        // Addresses in style sheets are absolute already.
        if (UrlRegistry* registry = UrlRegistry::Current(); registry && *address)
            url = registry->GetUrl(address);
    } else if ((type == HE_BODY || type == HE_TD || type == HE_TH) && element->HasAttr(ATTR_BACKGROUND)) {
        if (const Url* attribute = element->GetImageURL())
            url = *attribute;
    }
    if (!url.IsEmpty())
        LoadBackgroundImage(info, target, url);
}

void HTMLayoutElm::LayOutElement(HTMLayoutInfo& info)
{
    if (!measuring && TakeOverCompact(info))
        return;
    if (!measuring && style.display == kDisplayRunIn && LayOutRunIn(info))
        return;
    // A marker image still loading stops the walk before anything is counted or made: the
    // element is laid out again from here when it comes.
    if (style.display == kDisplayListItem && LayOutMarkerImage(info))
        return;
    LayOutGeneratedContent(info);
    atomic = IsAtomic(info) ? 1 : 0;
    // The measuring pass skips positioned elements.
    if (measuring && IsAbsolutelyPositioned()) {
        contentDone = 1;
        laidOut = 1;
        return;
    }
    if (atomic) {
        LayOutContent(info);
        if (waiting)
            return;
    } else if (measuring) {
        MeasureElementStart(info);
    } else if (style.display == 55 || style.display == 57 || style.display == 58) {
        // Row groups make no box: their rows go into the table's.
        if (Parent())
            box = Parent()->box;
    } else if (!measuring) {
        const bool floats = style.floatValue == kFloatLeft || style.floatValue == kFloatRight;
        if (!IsBlockLevel() && !floats && style.display != kDisplayInlineTable) {
            // Inline elements get a wrapper box in the line; hidden ones write into the
            // parent's box.
            if (hidden && Parent())
                box = Parent()->box;
            else if (!hidden)
                LayOutInlineBox(info, nullptr);
        } else {
            // A forced break before the element ends the page its parent is on (once per
            // element: the element is laid out again after the break).
            const int before = style.pageBreakBefore;
            if (info.paged && Parent() && before != kPageBreakAuto && before != kPageBreakAvoid && before > 0 &&
                info.breakElement != element && PageHasContent(info)) {
                info.breakElement = element;
                if (lineBox && !lineBox->IsClosed())
                    CloseLine(info, true);
                Parent()->BreakPage(info, style.page, true, before == kPageBreakAlways);
                if (stopped)
                    return;
            }
            LayOutBlockBox(info);
        }
    }
    waiting = 0;
    laidOut = 1;
}

bool HTMLayoutElm::NextChild(const HtmlElement* openElement)
{
    // The content of a reused table is copied: its children are passed over without waiting.
    if (takenOver) {
        if (keepCursor)
            keepCursor = 0;
        else
            childCursor = childCursor ? childCursor->NextSiblingElement() : element->FirstChildElement();
        return true;
    }
    if (keepCursor) {
        keepCursor = 0;
        return true;
    }
    // Fixed layout: once the first row is measured the measuring pass is over; the table
    // and its row groups take no further child and the table is walked again, laid out.
    if (measuring && Table() && Table()->secondPass &&
        (ownsTableState || (style.display >= 55 && style.display <= 58 && style.display != 56))) {
        childCursor = nullptr;
        return true;
    }
    // An anonymous level walks its parent's children from the element it was put over.
    TableRecord* table = ownsTableState ? Table() : nullptr;
    const HtmlElement* next = table && table->footerTaken && childCursor == table->deferredFooter ? nullptr
        : childCursor               ? childCursor->NextSiblingElement()
        : savedCursor && !measuring ? savedCursor
                                    : element->FirstChildElement();
    // The parser may still add children while it fills this element or one inside it (a
    // STYLE that makes no level of its own, say): the level must not finish before them.
    const HtmlElement* real = GetRealElement();
    if (!next && openElement && real && (real == openElement || real->IsAncestorOf(openElement)))
        return false;
    // A table's first footer group comes after all its other rows.
    if (!next && table && table->deferredFooter && !table->footerTaken) {
        next = table->deferredFooter;
        table->footerTaken = true;
    }
    childCursor = next;
    // The parent goes on after the elements the anonymous level took (its shared element has
    // no siblings: after it nothing is left).
    if (savedCursor && Parent())
        Parent()->childCursor = next ? next : element;
    return true;
}

void HTMLayoutElm::EndElement(HTMLayoutInfo& info)
{
    if (element == info.pseudo.firstLine && savedCursor)
        EndFirstLineElement(info);
    if (measuring)
        MeasureElementEnd();
    const int display = style.display;
    switch (display) {
    case 55:
    case 56:
    case 57:
    case 58:
        stopped = 1;
        return;
    case kDisplayTableRow:
        RowEnd(info);
        stopped = 1;
        return;
    case 60:
        CellEnd(info);
        stopped = 1;
        return;
    default:
        break;
    }
    const bool table = (display == kDisplayTable || display == kDisplayInlineTable) && ownsTableState;
    if (table)
        TableEnd(info);
    TableRecord* record = Table();
    if (!measuring) {
        CloseBox(info);
        if (table && record && record->captionSide == 69 && record->deferredCaption && !record->captionTaken) {
            // The bottom caption is laid out now, below the table; the end comes again after it.
            childCursor = record->deferredCaption;
            record->captionTaken = true;
            contentDone = 0;
            keepCursor = 1;
            return;
        }
        if (display == 61 && record) {
            HTMLayoutElm* owner = Parent();
            if (owner && owner->ownsTableState && owner->box && box) {
                if (record->captionSide == 69 && record->deferredCaption == element) {
                    record->deferredCaption = nullptr;
                    owner->childCursor = nullptr;
                    owner->keepCursor = 1;
                    owner->stopped = 1;
                } else if (style.captionSide != 69 && record->sideCaptionBox != box &&
                           box->GetY() <= owner->box->GetY()) {
                    // A caption above its table: the table stands below it.
                    owner->box->SetY(box->GetY() + box->GetHeight());
                }
            }
        }
        stopped = 1;
        return;
    }
    HTMLayoutElm* parent = Parent();
    if (parent && parent->measuring) {
        parent->widestItem = std::max(parent->widestItem, widestItem);
        parent->widestLine = std::max(parent->widestLine, widestLine);
        if (!IsBlockLevel() && display != kDisplayTable) {
            parent->currentWidth = currentWidth;
            parent->total = total;
            parent->widestItem = std::max(parent->widestItem, currentWidth);
            parent->widestLine = std::max(parent->widestLine, total);
        } else {
            parent->currentWidth = 0;
            parent->total = 0;
        }
    } else if (table) {
        // The measuring pass is over: the table's children are walked again, laid out.
        measuring = 0;
        contentDone = 0;
        stopped = 0;
        childCursor = nullptr;
        if (!box)
            laidOut = 0;
        return;
    }
    stopped = 1;
}

void HTMLayoutElm::CloseBox(HTMLayoutInfo& info)
{
    if (!box || hidden)
        return;
    HTMLayoutElm* parent = Parent();
    if (parent && parent->box == box)
        return;
    SettleCompactBox();
    if (style.display == kDisplayCompact && box->IsOutOfFlow()) {
        CloseCompactBox();
        return;
    }
    // A list item whose marker found no line yet gets one at its end.
    if (style.display == kDisplayListItem && markerBox && (stateFlags & kMarkerPending)) {
        if (!lineBox || lineBox->IsClosed())
            NewLine(info, false);
        if (lineBox)
            PlaceListMarker(lineBox, &info);
    }
    if (IsBlockLevel() && lineBox && !lineBox->IsClosed())
        CloseLine(info, true);
    if (info.paged && pageList)
        ClosePageList(info);
    box->Close();
    PlaceSideCaption();
    if (box->IsOutOfFlow() && style.position != 3 && style.display != 61)
        PlaceFloat(info);
    // A forced break after the element ends the page its parent is on.
    const int after = style.pageBreakAfter;
    if (info.paged && parent && after != kPageBreakAuto && after != kPageBreakAvoid && after > 0 &&
        PageHasContent(info))
        parent->BreakPage(info, parent->style.page, true, after == kPageBreakAlways);
}
