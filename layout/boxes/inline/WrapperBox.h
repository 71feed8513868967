// layout/boxes/inline/WrapperBox.h
// The horizontal block around a replaced element that has margins, borders or padding.
#pragma once

#include "layout/boxes/block/BlockBox.h"

// Its text decoration takes flag bits 11-14, so its own decoration flag is kept beside the
// flag word: the two never overwrite each other.
class WrapperBox : public BlockBox {
public:
    WrapperBox(HtmlElement* element, LayoutBox* parent, const BoxGeometry* geometry,
               const LayoutProperties* properties);
    explicit WrapperBox(const WrapperBox& source);

    int GetType() const override { return KindWrapper; }
    bool IsOutOfFlow() const override { return false; }
    void SetOutOfFlow(bool) override {}
    bool GetDecorationFlag() const override { return m_decorationFlag; }
    void SetDecorationFlag() override { m_decorationFlag = true; }
    int GetTextDecoration() const override { return (m_flags & FlagDecorationMask) >> 11; }
    void SetTextDecoration(int bits) override;
    // Aligns the wrapper's children around its own baseline (its ascent) inside `line`,
    // widening the line's extent (*top, *bottom, relative to the baseline); children aligned
    // at the line's top or bottom (or all, with topOrBottom) give their heights instead: the
    // tallest of them is answered.
    int AlignInLine(bool final, LayoutBox* line, int32_t* top, int32_t* bottom, bool topOrBottom);
    // The baseline outlives the layout's property record: painting puts the decoration lines
    // on it once the layout is complete.
    int GetAscent() const override;
    void SetDescentAscent(int descent, int ascent) override;
    void ReleaseFullProperties() override;

private:
    bool m_decorationFlag = false;
    int m_ascent = 0;
};
