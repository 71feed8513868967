// doc/style/BoxStyle.h
// The chain of small records a layout box paints with, and the inheriting and copying layout asks of them.
#pragma once

#include <cfloat>
#include <cstdint>

class Url;
struct BoxStyle;

// Background of a box. The word holds the repeat keyword in bits 0-12 ("repeat" 140 unset),
// bit 13 attachment fixed, bit 14 the y position and bit 15 the x position are percentages.
struct BoxBackground {
    static constexpr uint16_t kRepeatMask = 0x1FFF;
    static constexpr uint16_t kFixed = 0x2000;
    static constexpr uint16_t kYPercent = 0x4000;
    static constexpr uint16_t kXPercent = 0x8000;

    int32_t image = 0;  // 1-based index in the document's image list, 0 none
    int32_t colour = -1;
    int32_t y = 0;
    int16_t x = 0;
    uint16_t word = 140;

    int Repeat() const { return word & kRepeatMask; }
    bool IsFixed() const { return (word & kFixed) != 0; }
};

// Four sides, left, right, top, bottom: a word (bits 0-11 width in pixels, bits 12-15 style)
// and a colour each. A new record has width 3 and style 1 on each side.
struct BoxBorder {
    enum Side {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3
    };
    static constexpr uint16_t kInitialWord = 0x1003;
    static constexpr uint16_t kWidthMask = 0x0FFF;

    struct Edge {
        uint16_t word = kInitialWord;
        int32_t colour = -1;
        int Width() const { return word & kWidthMask; }
        int Style() const { return word >> 12; }
    };
    Edge sides[4];

    int Width(Side side) const { return sides[side].Width(); }
};

// Text-decoration flags (one byte per state, link in the low byte, then visited, active and
// hover) and the styles of the four link states 1, 2, 4 and 8.
struct LinkStateStyles {
    uint32_t decorations = 0;
    BoxStyle* styles[4] = {nullptr, nullptr, nullptr, nullptr};

    // Index 0-3 of a state number 1, 2, 4 or 8; -1 for any other.
    static int IndexOf(int state);
    BoxStyle* StyleOf(int state) const;
    int DecorationOf(int state) const;
};

// Offsets of a positioned box (0x8000 unset), z-index, spacing (32767 and the largest float
// unset), a counted address the box holds, and the kept link-state styles.
struct BoxExtra {
    static constexpr int16_t kUnsetOffset = INT16_MIN;
    static constexpr int16_t kUnsetLetterSpacing = 32767;

    int16_t left = kUnsetOffset;
    int16_t top = kUnsetOffset;
    int16_t zIndex = 0;
    int16_t letterSpacing = kUnsetLetterSpacing;
    float wordSpacing = FLT_MAX;
    Url* url = nullptr;
    LinkStateStyles* linkStates = nullptr;
};

// Position keyword ("static" 31 unset), visibility keyword ("visible" 260 unset) and the
// optional sub-records.
struct BoxStyleMain {
    uint16_t position = 31;
    uint16_t visibility = 260;
    BoxBackground* background = nullptr;
    BoxBorder* border = nullptr;
    BoxExtra* extra = nullptr;
};

// Font word: bits 0-12 font number (8191 unset), bit 13 a hover style exists, bit 14 the extra
// record holds an address to release, bit 15 the box carries link-state styles, bits 16-24 font
// size plus one (0 unset), bits 25-26 font style, bits 28-31 weight class. Colour -1 unset.
struct BoxStyle {
    static constexpr uint32_t kFontMask = 0x1FFF;
    static constexpr uint32_t kUnsetFont = 8191;
    static constexpr uint32_t kHasHover = 1u << 13;
    static constexpr uint32_t kHoldsUrl = 1u << 14;
    static constexpr uint32_t kHasLinkStates = 1u << 15;
    static constexpr uint32_t kSizeMask = 0x1FFu << 16;
    static constexpr uint32_t kItalicMask = 0x3u << 25;
    static constexpr uint32_t kWeightMask = 0xFu << 28;

    uint32_t fontWord = kUnsetFont;
    int32_t colour = -1;
    BoxStyleMain* main = nullptr;

    int FontNumber() const { return static_cast<int>(fontWord & kFontMask); }
    // The stored size plus one (0 unset).
    int FontSizeField() const { return static_cast<int>((fontWord & kSizeMask) >> 16); }
    int ItalicBits() const { return static_cast<int>((fontWord & kItalicMask) >> 25); }
    int Weight() const { return static_cast<int>(fontWord >> 28); }
    BoxBackground* Background() const { return main ? main->background : nullptr; }
    BoxBorder* Border() const { return main ? main->border : nullptr; }
    BoxExtra* Extra() const { return main ? main->extra : nullptr; }
    int Position() const { return main ? main->position : 31; }
    int Visibility() const { return main ? main->visibility : 260; }

    // The program's default style (font 8191, colour -1, a main record "static", "visible"
    // without sub-records); it lives as long as the program.
    static BoxStyle* Default();
};

// Fills the style's unset fields from the parent's: font number, size, style and weight bits,
// colour; the parent's main record is shared when the style has none, else its missing
// background, border and extra records are taken (shared) from the parent's.
void InheritProps(BoxStyle* style, const BoxStyle* parent);
// A copy of the style in the memory manager's current pool (on the heap without one, owned by
// the caller): a new main record with the default keywords that shares the background and extra
// records and holds its own copy of the border.
BoxStyle* CloneProps(const BoxStyle* style);
