// doc/style/BoxStyleRecord.h
// The inherited part of a layout box's style, with the merge and copy that layout uses.
#pragma once

#include <cstdint>

// Four sides of a box: a keyword code (4099 by default) and a value (-1 by default) each.
struct BoxSideRecord {
    struct Side {
        uint16_t code = 4099;
        int32_t value = -1;
    };
    Side sides[4];
};

// Position keyword (31 "static"), visibility keyword (260 "visible"), two words that layout
// gives their meaning, and the sides.
struct BoxPositionRecord {
    uint16_t position = 31;
    uint16_t visibility = 260;
    int32_t a = 0;
    BoxSideRecord* sides = nullptr;
    int32_t c = 0;
};

// Word 0: bits 0-12 font number (8191 unset), bits 16-24 font size (0 unset), bits 25-26 and
// 28-31 two inherited values (0 unset); the other bits are not inherited. Word 1: colour
// (-1 unset). The position record is shared or copied, never owned here.
struct BoxStyleRecord {
    static constexpr uint32_t kFontMask = 0x1FFF;
    static constexpr uint32_t kUnsetFont = 8191;
    static constexpr uint32_t kSizeMask = 0x1FFu << 16;
    static constexpr uint32_t kTwoBitMask = 0x3u << 25;
    static constexpr uint32_t kFourBitMask = 0xFu << 28;

    uint32_t word0 = kUnsetFont;
    int32_t colour = -1;
    BoxPositionRecord* position = nullptr;

    int FontNumber() const { return static_cast<int>(word0 & kFontMask); }
    int FontSize() const { return static_cast<int>((word0 & kSizeMask) >> 16); }
};

// Fills the record's unset fields from the parent's: font number, size, the two inherited
// values, colour; the parent's position record is shared when the record has none, else
// its zero words A, sides and C are taken from the parent's.
void InheritProps(BoxStyleRecord* record, const BoxStyleRecord* parent);
// A copy of the record and its position and side records, made in the memory manager's
// current pool (on the heap without one: the caller then owns all three).
BoxStyleRecord* CloneProps(const BoxStyleRecord* record);
