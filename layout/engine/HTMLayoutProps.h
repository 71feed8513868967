// layout/engine/HTMLayoutProps.h
// The computed style of one element: one fixed block of layout values, reset, copied and inherited whole.
#pragma once

#include <cfloat>
#include <cstdint>

class CssDecl;

// One side of a border: width in pixels (-1 not set), style keyword (0 not set), colour (-1 not set).
struct HTMLayoutBorderSide {
    int16_t width = -1;
    uint16_t style = 0;
    int32_t colour = -1;
};

// Keyword fields hold CSS value codes: 0 not set, 4 inherit until ComputeStyle resolves it.
// 16-bit lengths are pixels with -32768 not set; widths -32766..-1 are percentages and
// -32767 auto. The fields keep the order of the block the layout copies whole.
struct HTMLayoutProps {
    static constexpr int16_t kUnsetLength = -32768;
    static constexpr int16_t kAuto = -32767;
    static constexpr int32_t kUnsetHeight = INT32_MIN;

    // Style flag bits by byte (styleFlags[0..3]).
    enum : uint8_t {
        kMarginLeftAuto = 0x01,
        kMarginRightAuto = 0x02,
        kMarginTopAuto = 0x04,
        kMarginBottomAuto = 0x08,
        kAlignFloat = 0x10,
        kWidthFromAttr = 0x20,
        kHeightFromAttr = 0x40,
        kInlineMadeBlock = 0x80,
    };
    enum : uint8_t {
        kRowBackgroundImage = 0x01,
        kAlignedMargins = 0x02,
        kTableBorderAttr = 0x04,
        kBrokenAcrossPages = 0x08,
        kLinkColour = 0x10,
        kLinkDecoration = 0x20,
        kLinkWeight = 0x40,
        kLinkFontStyle = 0x80,
    };
    enum : uint8_t {
        kColourResolved = 0x02,
        kTopPercent = 0x04,
        kBottomPercent = 0x08,
        kWidthInCharacters = 0x10,
    };

    float lineHeight = FLT_MAX;
    uint16_t textDecoration = 0;
    int32_t inheritedDecoration = 0;
    int16_t textTransform = -1;
    int16_t textIndent = kUnsetLength;
    uint16_t textAlign = 0;
    int16_t verticalAlignLength = 0;
    uint16_t verticalAlign = 0;
    uint16_t fontVariant = 0;
    uint16_t align = 0;
    int16_t letterSpacing = 32767;
    float wordSpacing = FLT_MAX;
    uint16_t listStyleType = 0;
    uint16_t listStylePosition = 0;
    const char* listStyleImage = nullptr;
    uint16_t floatValue = 0;
    uint16_t display = 0;
    uint16_t clear = 0;
    uint16_t visibility = 0;
    uint16_t position = 31;
    int16_t top = kUnsetLength;
    int16_t left = kUnsetLength;
    int16_t right = kUnsetLength;
    int16_t bottom = kUnsetLength;
    int16_t zIndex = kUnsetLength;
    uint16_t overflow = 260;
    uint16_t whiteSpace = 0;
    uint16_t tableLayout = 12;
    uint16_t captionSide = 0;
    int16_t marginTop = kUnsetLength;
    int16_t marginLeft = kUnsetLength;
    int16_t marginRight = kUnsetLength;
    int16_t marginBottom = kUnsetLength;
    int16_t paddingTop = -1;
    int16_t paddingLeft = -1;
    int16_t paddingRight = -1;
    int16_t paddingBottom = -1;
    int32_t height = kUnsetHeight;
    int16_t width = kUnsetLength;
    int16_t minWidth = kUnsetLength;
    int16_t maxWidth = kUnsetLength;
    int16_t minHeight = kUnsetLength;
    int16_t maxHeight = kUnsetLength;
    int32_t colour = -1;
    uint16_t fontWeight = 0;
    int16_t fontStyle = -1;
    int16_t fontNumber = -1;
    int16_t fontSize = -1;
    // Top, left, right, bottom.
    HTMLayoutBorderSide border[4];
    uint16_t borderCollapse = 0;
    int16_t borderSpacingHorizontal = -1;
    int16_t borderSpacingVertical = -1;
    uint16_t emptyCells = 0;
    const CssDecl* backgroundImage = nullptr;
    int32_t backgroundColour = -1;
    int32_t backgroundPositionY = 0;
    int16_t backgroundPositionX = 0;
    uint16_t backgroundRepeat = 140;
    int32_t backgroundXPercent = 0;
    int32_t backgroundYPercent = 0;
    uint16_t backgroundAttachment = 2;
    uint8_t styleFlags[4] = {};
    int16_t pageBreakBefore = -1;
    int16_t pageBreakAfter = -1;
    int16_t pageBreakInside = -1;
    int16_t orphans = -1;
    int16_t widows = -1;
    const char* page = nullptr;
    const CssDecl* content = nullptr;
    const CssDecl* counterReset = nullptr;
    const CssDecl* counterIncrement = nullptr;
    const CssDecl* quotes = nullptr;
    const CssDecl* replace = nullptr;
    const CssDecl* setLinkSource = nullptr;
    uint16_t useLinkSource = 1;

    enum Side {
        kTop = 0,
        kLeft = 1,
        kRight = 2,
        kBottom = 3
    };
};

// Every field to its reset value.
void ResetStyleValues(HTMLayoutProps& props);
// Each side: width -1, style 0, colour -1.
void ResetBorders(HTMLayoutProps& props);
// The five paged-layout values to -1 and no page name.
void ResetPageProperties(HTMLayoutProps& props);
// Each border colour that is -1 or -2 becomes grey 200, 200, 200.
void SetDefaultBorderColours(HTMLayoutProps& props);
// What the "before" and "after" pseudo elements take from their element: the inherited text
// values; no float, inline, no clear, no margins or paddings.
void CopyInheritedStyle(HTMLayoutProps& target, const HTMLayoutProps& source);
