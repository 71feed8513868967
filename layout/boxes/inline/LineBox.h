// layout/boxes/inline/LineBox.h
// One line of inline content: its height, its baseline and its text decoration.
#pragma once

#include "layout/boxes/tree/ContainerBox.h"

class LineBox : public ContainerBox {
public:
    // Flag bit 3 of a line: the line is kept.
    static constexpr uint16_t FlagKeptLine = FlagBit3;
    // Baseline word: bits 0-13 the distance from the top, bit 15 the line has its normal height.
    static constexpr uint16_t kBaselineMask = 0x3FFF;
    static constexpr uint16_t kNormalLineHeight = 0x8000;

    LineBox(LayoutBox* parent, const BoxGeometry* geometry);
    explicit LineBox(const LineBox& source);

    int GetType() const override { return KindLine; }
    int32_t GetHeight() const override { return m_height; }
    // Heights of 32767 and more are kept as 32767.
    void SetHeight(int32_t height) override;
    int GetTextDecoration() const override { return (m_flags & FlagDecorationMask) >> 11; }
    void SetTextDecoration(int bits) override;

    // Width from the last child; then, unless the height is fixed, the line is aligned.
    void FitToContent(bool closing, bool keepWidth) override;
    // Sets each child's y by its vertical-align keyword around a common baseline, and the
    // line's height to the extent of its content (when that is not 0); a float among the
    // children leaves the line as it is (answering 0). When final, the children are finished.
    // Answers the baseline's distance from the line's top.
    int AlignLine(bool final);
    // Children that reach outside the line go into its bounds record.
    void Finish() override;

    bool IsRightToLeft() const { return HasFlag(FlagRightToLeft); }
    bool IsKeptLine() const { return HasFlag(FlagKeptLine); }
    int GetBaseline() const { return m_baseline & kBaselineMask; }
    void SetBaseline(int distance);
    bool HasNormalLineHeight() const { return (m_baseline & kNormalLineHeight) != 0; }
    void SetNormalLineHeight(bool on);

private:
    int16_t m_height = 0;
    uint16_t m_baseline = 0;
};
