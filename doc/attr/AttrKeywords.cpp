// doc/attr/AttrKeywords.cpp
// The 44 attribute keywords and the stored values of ALIGN, VALIGN, TYPE and the others.
#include "doc/attr/AttrKeywords.h"

#include "doc/css/CssNames.h"
#include "doc/html/HtmlNames.h"
#include "doc/text/NameTable.h"

namespace {

// Turns an attribute's text into a number in two steps. GetAttrKeyword looks the text up in these
// tables and gets a keyword code; KeywordToAttrValue then picks the number from that code, the
// attribute and, for ALIGN and TYPE, the element type. The arrays work as one: names are grouped
// by length, codes stand at the index of their name, and the starts mark where each length begins.
// A new name therefore has to go into the names and codes at the same place, shift the later
// starts and raise the count in kKeywordTable.
const char* const kAttrKeywordNames[] = {
    "no",       "en",       "yes",      "put",      "get",      "all",       "top",       "disc",       "post",
    "text",     "file",     "circ",     "poly",     "left",     "hide",      "show",      "false",      "radio",
    "reset",    "image",    "right",    "square",   "silent",   "pixels",    "middle",    "bottom",     "submit",
    "hidden",   "button",   "circle",   "center",   "justify",  "polygon",   "default",   "inherit",    "fileopen",
    "infinite", "relative", "baseline", "checkbox", "password", "mouseover", "absmiddle", "pushbutton",
};
// Same order as the names: "circ" is at index 11 and so gets 68, KW_CIRC.
const int32_t kAttrKeywordCodes[] = {
    2,  13, 1,  5,  7,  17, 20, 3,  6,   32, 42, 68, 69,  128, 131, 132, 12, 34, 36, 38, 129, 4,
    10, 16, 19, 21, 35, 37, 40, 67, 130, 14, 70, 71, 133, 9,   11,  15,  22, 33, 39, 8,  18,  41,
};
// Entries of names of length L run from kAttrKeywordStarts[L] to kAttrKeywordStarts[L + 1].
const uint16_t kAttrKeywordStarts[] = {0, 0, 0, 2, 7, 16, 21, 31, 35, 41, 43, 44};

// 10 is the length of the longest name, "pushbutton", and 44 the number of names. A text of 4
// bytes can only match entries 7 to 15.
const NameTable kKeywordTable = {kAttrKeywordNames, kAttrKeywordCodes, kAttrKeywordStarts, 10, 44};

bool IsHeadingOrBlock(int type)
{
    return type == HE_P || type == HE_DIV || (type >= HE_H1 && type <= HE_H6);
}

bool IsTableCellType(int type)
{
    return type == HE_TH || type == HE_TR || type == HE_TD;
}

// Three families of elements read the same keyword differently. An unknown keyword gives 0 on HR,
// bottom on IMG and left on P.
int32_t AlignValue(int type, int keyword)
{
    if (type == HE_HR) {
        switch (keyword) {
        case KW_LEFT:
            return CSS_VALUE_LEFT;
        case KW_RIGHT:
            return CSS_VALUE_RIGHT;
        case KW_CENTER:
            return CSS_VALUE_CENTER;
        default:
            return 0;
        }
    }
    if (type == HE_IMG || type == HE_INPUT || type == HE_EMBED || type == HE_APPLET || type == HE_IFRAME) {
        switch (keyword) {
        case KW_TOP:
            return CSS_VALUE_TOP;
        case KW_LEFT:
            return CSS_VALUE_LEFT;
        case KW_RIGHT:
            return CSS_VALUE_RIGHT;
        case KW_ABSMIDDLE:
        case KW_MIDDLE:
        case KW_CENTER:
            return CSS_VALUE_MIDDLE;
        default:
            return CSS_VALUE_BOTTOM;
        }
    }
    const int32_t value =
        AlignKeywordToCss(keyword, IsTableCellType(type), IsHeadingOrBlock(type) || IsTableCellType(type));
    // ALIGN=middle on a P gets 0 from the call above and so becomes left; for elements that are
    // neither heading nor block the 0 stays.
    if (value == 0 && IsHeadingOrBlock(type))
        return CSS_VALUE_LEFT;
    return value;
}

}  // namespace

int GetAttrKeyword(const char* text, int length)
{
    return kKeywordTable.Lookup(text, length, KW_NONE);
}

const NameTable& AttrKeywordTable()
{
    return kKeywordTable;
}

int32_t AlignKeywordToCss(int keyword, bool isTableCell, bool allowJustify)
{
    switch (keyword) {
    case KW_CENTER:
        return CSS_VALUE_CENTER;
    case KW_LEFT:
        return CSS_VALUE_LEFT;
    case KW_RIGHT:
        return CSS_VALUE_RIGHT;
    case KW_BOTTOM:
        return CSS_VALUE_BOTTOM;
    case KW_JUSTIFY:
        return allowJustify ? CSS_VALUE_JUSTIFY : 0;
    case KW_MIDDLE:
        return isTableCell ? CSS_VALUE_CENTER : 0;
    default:
        return 0;
    }
}

// Every path returns, so no case runs into the next. A keyword that does not fit its attribute,
// KW_NONE included, gets that attribute's default, which is not 0 everywhere. 0 is also a real
// result, as for METHOD, so it does not tell a caller that the attribute is unknown here.
int32_t KeywordToAttrValue(int elementType, int attribute, int keyword)
{
    switch (attribute) {
    case ATTR_ALIGN:
        return AlignValue(elementType, keyword);
    case ATTR_VALIGN:
        switch (keyword) {
        case KW_TOP:
            return CSS_VALUE_TOP;
        case KW_MIDDLE:
            return CSS_VALUE_MIDDLE;
        case KW_BOTTOM:
            return CSS_VALUE_BOTTOM;
        case KW_BASELINE:
            return CSS_VALUE_BASELINE;
        default:
            return 0;
        }
    case ATTR_TYPE:
        if (elementType == HE_INPUT) {
            switch (keyword) {
            case KW_TEXT:
                return 1;
            case KW_CHECKBOX:
                return 2;
            case KW_RADIO:
                return 3;
            case KW_SUBMIT:
                return 4;
            case KW_RESET:
                return 5;
            case KW_HIDDEN:
                return 6;
            case KW_IMAGE:
                return 7;
            case KW_PASSWORD:
                return 8;
            case KW_BUTTON:
            case KW_PUSHBUTTON:
                return 10;
            case KW_FILE:
                return 11;
            default:
                // An INPUT with an unknown TYPE gets the number of KW_TEXT.
                return 1;
            }
        }
        switch (keyword) {
        case KW_DISC:
            return CSS_VALUE_DISC;
        case KW_SQUARE:
            return CSS_VALUE_SQUARE;
        case KW_CIRCLE:
            return CSS_VALUE_CIRCLE;
        default:
            return 1;
        }
    case ATTR_CLEAR:
        return keyword == KW_LEFT ? 1 : keyword == KW_RIGHT ? 2 : keyword == KW_ALL ? 3 : 0;
    case ATTR_SHAPE:
        switch (keyword) {
        case KW_CIRCLE:
        case KW_CIRC:
            return 2;
        case KW_POLY:
        case KW_POLYGON:
            return 3;
        case KW_DEFAULT:
            return 0;
        // A SHAPE without a known keyword lands here and gets 1, while the word "default" itself
        // gives 0.
        default:
            return 1;
        }
    case ATTR_METHOD:
        return keyword == KW_POST ? 1 : 0;
    case ATTR_PRELOAD:
        return keyword == KW_SILENT ? 2 : keyword == KW_YES ? 1 : 0;
    case ATTR_SCROLLING:
        // 2 keeps a missing or unknown keyword apart from an explicit "no".
        return keyword == KW_YES ? 1 : keyword == KW_NO ? 0 : 2;
    default:
        return 0;
    }
}
