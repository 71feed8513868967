// layout/properties/LayoutProperties.h
// The full property record of a box under layout: margins, paddings, alignment, font metrics, offsets and flags.
#pragma once

#include "core/containers/ListElement.h"
#include "layout/properties/BoxProperties.h"

#include <cstdint>

struct LinkStateStyles;

// Lives only while its box is laid out: made by the memory manager's recycle list (reset),
// handed back with Release when the box is finished, which then keeps a compact record.
class LayoutProperties final : public BoxProperties, public ListElement {
public:
    // Flags.
    static constexpr uint16_t kTopMarginCollapsed = 0x4;
    static constexpr uint16_t kBottomMarginCollapsed = 0x8;
    static constexpr uint16_t kOverflowHidden = 0x10;
    static constexpr uint16_t kZOrderedChildren = 0x20;

    LayoutProperties() { Reset(); }

    bool IsFull() const override { return true; }
    int GetDescent() const override { return descent; }
    int GetAscent() const override { return ascent; }
    void SetDescentAscent(int d, int a) override;
    int GetVerticalAlign(int* offset) const override;
    void SetVerticalAlign(int keyword, int offset) override;

    // A reset record from the memory manager's recycle list (the heap without a manager or
    // record factory); Release hands it back (or deletes it then).
    static LayoutProperties* New();
    static void Release(LayoutProperties* properties);

    // Margins, paddings, descent and ascent 0; vertical-align "baseline" 0; metrics 0; minimum
    // y unset; relative offsets unset; z-index and flags 0; no style.
    void Reset();
    // Every field but descent and ascent, the style pointer too.
    void CopyFrom(const LayoutProperties& other);
    // A compact record from the current pool with the same style.
    BoxProperties* MakeCompact() const;
    // A new full record with the same values and its own copy of the style.
    LayoutProperties* Clone() const;

    // Padding plus border width at the top (bottom); no border record counts 0.
    int GetTopInset() const;
    int GetBottomInset() const;
    // Margin, padding and border width of each side.
    void GetInsets(int* top, int* left, int* right, int* bottom) const;
    // Margins, paddings and border widths on the left and the right together.
    int GetHorizontalInsets() const;

    // With `from` set: the style at `into` inherits from it, or takes it when there is none.
    static void MergeStyle(BoxStyle** into, BoxStyle* from);
    // Gives the style in `slot` (made when missing) the kept link-state styles of a rebuilt box.
    static void AttachLinkStateStyles(BoxStyle** slot, LinkStateStyles* states);

    int16_t marginTop;
    int16_t marginLeft;
    int16_t marginRight;
    int16_t marginBottom;
    int16_t paddingTop;
    int16_t paddingLeft;
    int16_t paddingRight;
    int16_t paddingBottom;
    int16_t descent;
    int16_t ascent;
    uint16_t verticalAlign;
    int16_t verticalAlignOffset;
    // The element's font metrics, set by the text layout and read by the line alignment.
    int16_t fontAscent;
    int16_t fontDescentPlusOne;
    int16_t fontThirdMetric;  // 0 for text
    int16_t lineHeight;
    int16_t halfLeading;
    int32_t minY;  // a cleared box may not go above it; INT32_MIN unset
    int16_t relativeTop;
    int16_t relativeLeft;
    int16_t zIndex;  // -32768 counts as 0
    uint16_t flags;
};
