// doc/attr/AttrKeywords.h
// Keywords of attribute values and the numbers that each attribute stores for them.
#pragma once

#include <cstdint>

struct NameTable;

// Keyword codes of GetAttrKeyword.
enum AttrKeyword : int {
    KW_NONE = 0,
    KW_YES = 1,
    KW_NO = 2,
    KW_DISC = 3,
    KW_SQUARE = 4,
    KW_PUT = 5,
    KW_POST = 6,
    KW_GET = 7,
    KW_MOUSEOVER = 8,
    KW_FILEOPEN = 9,
    KW_SILENT = 10,
    KW_INFINITE = 11,
    KW_FALSE = 12,
    KW_EN = 13,
    KW_JUSTIFY = 14,
    KW_RELATIVE = 15,
    KW_PIXELS = 16,
    KW_ALL = 17,
    KW_ABSMIDDLE = 18,
    KW_MIDDLE = 19,
    KW_TOP = 20,
    KW_BOTTOM = 21,
    KW_BASELINE = 22,
    KW_TEXT = 32,
    KW_CHECKBOX = 33,
    KW_RADIO = 34,
    KW_SUBMIT = 35,
    KW_RESET = 36,
    KW_HIDDEN = 37,
    KW_IMAGE = 38,
    KW_PASSWORD = 39,
    KW_BUTTON = 40,
    KW_PUSHBUTTON = 41,
    KW_FILE = 42,
    KW_CIRCLE = 67,
    KW_CIRC = 68,
    KW_POLY = 69,
    KW_POLYGON = 70,
    KW_DEFAULT = 71,
    KW_LEFT = 128,
    KW_RIGHT = 129,
    KW_CENTER = 130,
    KW_HIDE = 131,
    KW_SHOW = 132,
    KW_INHERIT = 133,
};

// Keyword code of a text (ASCII case ignored, at most 10 bytes), or KW_NONE.
int GetAttrKeyword(const char* text, int length);
// The number that the attribute of an element of that type stores for the keyword.
int32_t KeywordToAttrValue(int elementType, int attribute, int keyword);
// The CSS alignment value of an ALIGN keyword outside images and rules: center, left,
// right, bottom; justify when allowed; middle (as center) in table cells; 0 otherwise.
int32_t AlignKeywordToCss(int keyword, bool isTableCell, bool allowJustify);

const NameTable& AttrKeywordTable();
