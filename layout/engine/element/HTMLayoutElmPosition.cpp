// layout/engine/element/HTMLayoutElmPosition.cpp
// Positioned elements: the box their offsets refer to, their static position and the vertical equation of absolute boxes.
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/properties/LayoutProperties.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kPositionStatic = 31;

// An offset that is not auto (offsets use only -32768 as their unset value).
bool IsSet(int16_t value)
{
    return value != HTMLayoutProps::kUnsetLength;
}

int32_t Clamp32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN / 2, INT32_MAX / 2));
}

}  // namespace

LayoutBox* HTMLayoutElm::GetRelativeOffsetBox(const HTMLayoutInfo& info, int* top, int* left) const
{
    for (const HTMLayoutElm* level = Parent(); level; level = level->Parent()) {
        const HTMLayoutProps& s = level->style;
        if (s.position == kPositionStatic)
            continue;
        if (s.zIndex != HTMLayoutProps::kUnsetLength)
            return level->box ? level->box : info.ContentRoot();
        // A positioned level without a z-index moved its content by its offsets.
        if (top && IsSet(s.top))
            *top += s.top;
        if (left && IsSet(s.left))
            *left += s.left;
    }
    return info.ContentRoot();
}

LayoutBox* HTMLayoutElm::GetFlowBox(const HTMLayoutInfo& info) const
{
    for (const HTMLayoutElm* level = Parent(); level; level = level->Parent()) {
        if (level->box && level->box->GetType() != LayoutBox::KindWrapper)
            return level->box;
    }
    return info.ContentRoot();
}

void HTMLayoutElm::GetStaticPosition(const HTMLayoutInfo& info, const LayoutBox* container, int* x, int32_t* y) const
{
    *x = 0;
    *y = 0;
    const LayoutBox* flow = GetFlowBox(info);
    if (!flow || !container)
        return;
    const int dx = flow->GetAbsX() - container->GetAbsX();
    const int32_t dy = flow->GetAbsY() - container->GetAbsY();
    // Where the element would have stood in the flow: at the start of the flow box's content
    // (beside its last child in a box that places side by side), below its last in-flow child;
    // an element that was inline stands on the parent's open line.
    int top = 0, left = 0, right = 0, bottom = 0;
    flow->GetInsets(&top, &left, &right, &bottom);
    *x = dx + (flow->HasBlockFlag() ? left : flow->GetNextX());
    *y = dy + flow->GetNextY();
    const HTMLayoutElm* parent = Parent();
    if ((style.styleFlags[0] & HTMLayoutProps::kInlineMadeBlock) && parent && parent->lineBox &&
        !parent->lineBox->IsClosed())
        *y = parent->lineBox->GetAbsY() - container->GetAbsY();
}

void HTMLayoutElm::SolveAbsoluteHeight(const HTMLayoutInfo& info, const LayoutBox* container, int32_t* top,
                                       int32_t* height, int* marginTop) const
{
    const HTMLayoutProps& s = style;
    const int64_t ch = GetPercentHeightBase(info, s.position);
    bool topSet = IsSet(s.top);
    bool bottomSet = IsSet(s.bottom);
    int64_t t = topSet ? s.top : 0;
    int64_t b = bottomSet ? s.bottom : 0;
    if (topSet && (s.styleFlags[2] & HTMLayoutProps::kTopPercent))
        t = t * ch / 100;
    if (bottomSet && (s.styleFlags[2] & HTMLayoutProps::kBottomPercent))
        b = b * ch / 100;
    const bool heightAuto = s.height == HTMLayoutProps::kUnsetHeight || s.height < 0;
    // The computed height holds the margins, paddings and borders: the outer height.
    int64_t h = heightAuto ? -1 : s.height;
    bool topAuto = (s.styleFlags[0] & HTMLayoutProps::kMarginTopAuto) != 0;
    bool bottomAuto = (s.styleFlags[0] & HTMLayoutProps::kMarginBottomAuto) != 0;
    int64_t mt = *marginTop;
    const int open = !topSet + !bottomSet + heightAuto + topAuto + bottomAuto;
    // Offsets count from the container's padding edge, inside its top margin and border.
    int edgeY = 0;
    if (const LayoutProperties* p = container ? container->GetLayoutProperties() : nullptr) {
        int insetTop = 0, l = 0, r = 0, bt = 0;
        p->GetInsets(&insetTop, &l, &r, &bt);
        edgeY = insetTop - p->paddingTop;
    }
    if (open > 1) {
        if (!topSet && !(heightAuto && bottomSet)) {
            int x = 0;
            int32_t y = 0;
            GetStaticPosition(info, container, &x, &y);
            t = y - edgeY;
            topSet = true;
        }
        if (heightAuto || !bottomSet)
            topAuto = bottomAuto = false;
    }
    if (!heightAuto) {
        if (bottomSet) {
            const int64_t rest = ch - t - h - b;
            // Auto margins count 0 in the rest. Only the top one shows (it moves the box); it
            // stands inside the outer height. With both, the bottom takes half (toward zero).
            if (topAuto) {
                mt = bottomAuto ? rest - rest / 2 : rest;
                h += mt;
            } else if (bottomAuto) {
                // The bottom margin takes the rest below the box.
            } else if (!topSet) {
                t = ch - h - b;
                topSet = true;
            }
        }
    } else if (topSet && bottomSet) {
        h = std::max<int64_t>(ch - t - b, 0);
    } else if (!topSet) {
        // Only the bottom is set and the content decides the height: the box stays at its
        // static position.
        int x = 0;
        int32_t y = 0;
        GetStaticPosition(info, container, &x, &y);
        t = y - edgeY;
    }
    *top = Clamp32(t + edgeY);
    *height = h < 0 ? -1 : Clamp32(h);
    *marginTop = static_cast<int>(std::clamp<int64_t>(mt, INT16_MIN, INT16_MAX));
}
