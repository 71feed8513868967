// layout/boxes/block/RuleBox.h
// A horizontal rule: shaded or plain, a one-pixel line or as high as the box.
#pragma once

#include "layout/boxes/inline/InlineBox.h"

class RuleBox : public InlineBox {
public:
    static constexpr uint16_t FlagShaded = FlagBit11;
    static constexpr uint16_t FlagThin = FlagBit12;

    RuleBox(HtmlElement* element, LayoutBox* parent, bool thin, bool shaded, const BoxGeometry* geometry,
            const LayoutProperties* properties);
    explicit RuleBox(const RuleBox& source) : InlineBox(source) {}

    int GetType() const override { return KindRule; }
    bool IsShaded() const { return HasFlag(FlagShaded); }
    bool IsThin() const { return HasFlag(FlagThin); }
};
