// layout/engine/HTMLayoutProps.cpp
// Resetting, defaulting and the pseudo-element copy of an element's computed style.
#include "layout/engine/HTMLayoutProps.h"

// Puts a style block, or one part of it, back to its not-set values and fills a pseudo element's
// style from its element. The functions share no state and change only the block passed in. A full
// reset takes the initial values declared in the struct; the partial ones leave all other fields
// alone. Resetting borders after their colours were defaulted loses the grey again.
void ResetStyleValues(HTMLayoutProps& props)
{
    props = HTMLayoutProps();
}

void ResetBorders(HTMLayoutProps& props)
{
    for (HTMLayoutBorderSide& side : props.border)
        side = HTMLayoutBorderSide();
}

void ResetPageProperties(HTMLayoutProps& props)
{
    props.pageBreakBefore = -1;
    props.pageBreakAfter = -1;
    props.pageBreakInside = -1;
    props.orphans = -1;
    props.widows = -1;
    props.page = nullptr;
}

void SetDefaultBorderColours(HTMLayoutProps& props)
{
    for (HTMLayoutBorderSide& side : props.border) {
        // Only these two values are replaced; a side's width and style stay, so an absent border
        // gets a colour too.
        if (side.colour == -1 || side.colour == -2)
            side.colour = 0xc8c8c8;
    }
}

void CopyInheritedStyle(HTMLayoutProps& target, const HTMLayoutProps& source)
{
    // Values are copied as they are, not-set markers included. Font size, font number and text
    // decoration are not among them, so the target keeps its own.
    target.lineHeight = source.lineHeight;
    target.textTransform = source.textTransform;
    target.textIndent = source.textIndent;
    target.textAlign = source.textAlign;
    target.fontVariant = source.fontVariant;
    target.letterSpacing = source.letterSpacing;
    target.wordSpacing = source.wordSpacing;
    target.listStyleType = source.listStyleType;
    target.listStylePosition = source.listStylePosition;
    target.listStyleImage = source.listStyleImage;
    target.visibility = source.visibility;
    target.whiteSpace = source.whiteSpace;
    target.captionSide = source.captionSide;
    target.colour = source.colour;
    target.fontWeight = source.fontWeight;
    target.fontStyle = source.fontStyle;
    target.borderCollapse = source.borderCollapse;
    target.borderSpacingHorizontal = source.borderSpacingHorizontal;
    target.borderSpacingVertical = source.borderSpacingVertical;
    target.emptyCells = source.emptyCells;
    target.floatValue = 1;
    target.display = 48;
    target.clear = 1;
    // Zero counts as a set length here, unlike the reset values -32768 and -1.
    target.marginTop = target.marginLeft = target.marginRight = target.marginBottom = 0;
    target.paddingTop = target.paddingLeft = target.paddingRight = target.paddingBottom = 0;
}
