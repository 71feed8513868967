// layout/engine/element/HTMLayoutElmInline.cpp
// Inline wrapper boxes of elements inside lines, and their continuations on the next line.
#include "core/containers/LinkedList.h"
#include "doc/style/BoxStyle.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/WrapperBox.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/properties/LayoutProperties.h"

#include <algorithm>

namespace {

int16_t Clamp16(int64_t value)
{
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// Unset and auto lengths count 0 in a box record; negative paddings too.
int16_t UsedMargin(int16_t value)
{
    return value == HTMLayoutProps::kUnsetLength || value == HTMLayoutProps::kAuto ? 0 : value;
}

int16_t UsedPadding(int16_t value)
{
    return value < 0 ? 0 : value;
}

}  // namespace

void HTMLayoutElm::LayOutInlineBox(HTMLayoutInfo& info, LayoutBox* container)
{
    if (!container) {
        container = GetLineContainer(info, true);
        if (stopped || !container)
            return;
    }
    LayoutProperties* p = MakeLayoutProperties(info, false);
    // Vertical margins do not apply to inline boxes; the horizontal ones stand inside the box
    // until it is finished.
    p->marginTop = 0;
    p->marginBottom = 0;
    p->marginLeft = UsedMargin(p->marginLeft);
    p->marginRight = UsedMargin(p->marginRight);
    p->paddingTop = UsedPadding(p->paddingTop);
    p->paddingLeft = UsedPadding(p->paddingLeft);
    p->paddingRight = UsedPadding(p->paddingRight);
    p->paddingBottom = UsedPadding(p->paddingBottom);
    const int top = p->GetTopInset();
    const int bottom = p->GetBottomInset();
    const int ascent = fontMetrics.ascent();
    const int descentPlusOne = fontMetrics.descent() + 1;
    const int fontHeight = ascent + descentPlusOne;
    p->halfLeading = Clamp16(top + (fontHeight - lineHeight) / 2);
    p->fontAscent = Clamp16(ascent);
    p->fontDescentPlusOne = Clamp16(descentPlusOne);
    BoxGeometry geometry;
    geometry.width = std::max(container->GetFreeWidth(), 0);
    geometry.height = top + fontHeight + bottom;
    geometry.fixedHeight = 1;
    geometry.ascent = ascent + top;
    geometry.descent = geometry.height - geometry.ascent;
    auto* wrapper = new WrapperBox(const_cast<HtmlElement*>(element), nullptr, &geometry, p);
    wrapper->Into(container);
    wrapper->PlaceAfterPrevious(false);
    LayoutProperties::Release(p);
    box = wrapper;
    const int decoration = style.textDecoration & 0xF;
    if (decoration) {
        wrapper->SetTextDecoration(decoration);
        if (decoration & LayoutBox::DecorationBlink)
            info.blinking = 1;
    }
}

void HTMLayoutElm::RebuildBox(HTMLayoutInfo& info, LayoutBox* parentBox)
{
    // The element continues here: it does not start again on this side.
    style.marginLeft = 0;
    style.paddingLeft = 0;
    style.border[HTMLayoutProps::kLeft].width = 0;
    LayOutInlineBox(info, parentBox);
}
