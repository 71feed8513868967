// doc/html/HtmlNames.cpp
// The tag and attribute tables: names sorted by length, codes ascending in stored order.
#include "doc/html/HtmlNames.h"

#include "doc/text/NameTable.h"

namespace {

// Grouped by length, not alphabetically; within a length the order carries no meaning for the
// bounds in kTagStarts. GetTagName uses the position as type - HE_A, so a name inserted or moved
// here shifts the names of those behind it, and codes, starts and the count in kTagTable must
// change with it.
const char* const kTagNames[] = {
    "A",        "P",         "I",          "B",        "U",        "S",        "Q",        "LI",       "UL",
    "OL",       "DL",        "DT",         "DD",       "H1",       "H2",       "H3",       "H4",       "H5",
    "H6",       "HR",        "BR",         "EM",       "TT",       "TH",       "TR",       "TD",       "BQ",
    "IMG",      "PRE",       "DIR",        "DIV",      "KBD",      "VAR",      "XMP",      "MAP",      "WBR",
    "BIG",      "DFN",       "SUB",        "SUP",      "BDO",      "COL",      "DEL",      "INS",      "MENU",
    "FONT",     "AREA",      "META",       "NOBR",     "FORM",     "HEAD",     "BODY",     "BASE",     "HTML",
    "CITE",     "CODE",      "SAMP",       "SPAN",     "LINK",     "ABBR",     "TABLE",    "INPUT",    "TITLE",
    "FRAME",    "SMALL",     "STYLE",      "IMAGE",    "EMBED",    "PARAM",    "LABEL",    "TBODY",    "TFOOT",
    "THEAD",    "OBJECT",    "APPLET",     "STRIKE",   "STRONG",   "SELECT",   "OPTION",   "CENTER",   "SCRIPT",
    "KEYGEN",   "BUTTON",    "IFRAME",     "LEGEND",   "CAPTION",  "ADDRESS",  "ISINDEX",  "LISTING",  "BGSOUND",
    "NOEMBED",  "ACRONYM",   "TEXTAREA",   "BASEFONT", "FRAMESET", "NOFRAMES", "NOSCRIPT", "COLGROUP", "OPTGROUP",
    "FIELDSET", "PLAINTEXT", "BLOCKQUOTE",
};
// Parallel to kTagNames: position 13 holds "H1" there and 269 here. The codes must rise by one
// without a gap, since GetTagName does not search this table but calculates the position.
const int32_t kTagCodes[] = {
    256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273, 274, 275, 276,
    277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295, 296, 297,
    298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318,
    319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339,
    340, 341, 342, 343, 344, 345, 346, 347, 348, 349, 350, 351, 352, 353, 354, 355, 356, 357,
};
// Entries of names of length L run from kTagStarts[L] to kTagStarts[L + 1].
const uint16_t kTagStarts[] = {0, 0, 7, 27, 44, 60, 73, 85, 92, 100, 101, 102};

// Same layout as the tag names: grouped by length, with the position equal to code - ATTR_X. Names
// that exist in both tables, such as "TITLE" or "STYLE", have unrelated codes, so a code means
// nothing without knowing which table it came from.
const char* const kAttrNames[] = {
    "X",           "Y",           "ID",          "DP",           "SRC",          "ALT",          "MIN",
    "MAX",         "REL",         "REV",         "DIR",          "FOR",          "HREF",         "NAME",
    "TYPE",        "SIZE",        "ROWS",        "COLS",         "TEXT",         "LINK",         "LOOP",
    "FACE",        "CODE",        "ABBR",        "AXIS",         "CHAR",         "CITE",         "DATA",
    "LANG",        "SPAN",        "ALIGN",       "ISMAP",        "VALUE",        "CLEAR",        "WIDTH",
    "CLASS",       "SHAPE",       "UNITS",       "PLAIN",        "VLINK",        "COLOR",        "START",
    "TITLE",       "STYLE",       "MEDIA",       "DEFER",        "FRAME",        "LABEL",        "RULES",
    "SCOPE",       "NOFLOW",      "HEIGHT",      "NOWRAP",       "ACTION",       "METHOD",       "BORDER",
    "VALIGN",      "VSPACE",      "HSPACE",      "COORDS",       "NOHREF",       "DYNSRC",       "USEMAP",
    "TARGET",      "PROMPT",      "BUTTON",      "ONLOAD",       "ONBLUR",       "ONPICK",       "HIDDEN",
    "ACCEPT",      "OBJECT",      "SCHEME",      "COLSPEC",      "COLSPAN",      "ROWSPAN",      "COMPACT",
    "CHECKED",     "BGCOLOR",     "NOSHADE",     "ENCTYPE",      "CONTENT",      "ICONSRC",      "PRELOAD",
    "ONCLICK",     "ONABORT",     "ONERROR",     "ONFOCUS",      "ONRESET",      "PALETTE",      "ARCHIVE",
    "CHAROFF",     "CHARSET",     "CLASSID",     "DECLARE",      "HEADERS",      "ONKEYUP",      "PROFILE",
    "STANDBY",     "SUMMARY",     "VERSION",     "MULTIPLE",     "SELECTED",     "DISABLED",     "IMAGEMAP",
    "LANGUAGE",    "LAUNCHER",    "SHORTCUT",    "CONTROLS",     "NORESIZE",     "ICONTEXT",     "ONCHANGE",
    "ONSUBMIT",    "ONUNLOAD",    "CODEBASE",    "CODETYPE",     "DATETIME",     "HREFLANG",     "LONGDESC",
    "ONSELECT",    "READONLY",    "TABINDEX",    "ABSMIDDLE",    "MAXLENGTH",    "DIRECTION",    "TOPMARGIN",
    "SCROLLING",   "POSSIOKEY",   "CHALLENGE",   "ACCESSKEY",    "ONKEYDOWN",    "VALUETYPE",    "ONMOUSEUP",
    "BACKGROUND",  "HTTP-EQUIV",  "LEFTMARGIN",  "ICONBORDER",   "ONMOUSEOUT",   "ONDBLCLICK",   "ONKEYPRESS",
    "CELLSPACING", "CELLPADDING", "MARGINWIDTH", "FRAMEBORDER",  "ICONBGCOLOR",  "SCROLLDELAY",  "ONMOUSEOVER",
    "PLUGINSPACE", "ONMOUSEDOWN", "ONMOUSEMOVE", "SCROLLAMOUNT", "BGPROPERTIES", "MARGINHEIGHT", "ACCEPT-CHARSET",
};
// Parallel to kAttrNames, starting at 10: "HREF" is at position 12 and has code 22. As with the
// tags, there must be no gap.
const int32_t kAttrCodes[] = {
    10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,
    32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,
    54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,
    76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,
    98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
    120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141,
    142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163,
};
// Entries of names of length L run from kAttrStarts[L] to kAttrStarts[L + 1].
const uint16_t kAttrStarts[] = {0, 0, 2, 4, 12, 30, 50, 73, 101, 122, 133, 140, 150, 153, 153, 154};

// The last two numbers are the longest name length and the count of entries. Both must agree with
// the arrays: "BLOCKQUOTE" has 10 letters, and kTagStarts ends with 102 at index 10 + 1, the upper
// bound for that length.
const NameTable kTagTable = {kTagNames, kTagCodes, kTagStarts, 10, 102};
// The longest name is "ACCEPT-CHARSET" with 14 characters. No name has 13, so kAttrStarts holds
// 153 twice in a row, which makes that range empty.
const NameTable kAttrTable = {kAttrNames, kAttrCodes, kAttrStarts, 14, 154};

}  // namespace

// A name that is not in the table gives HE_ANY, so unknown tags share one code and cannot be told
// apart by it.
int GetTagCode(const char* name, int length)
{
    return kTagTable.Lookup(name, length, HE_ANY);
}

int GetAttrCode(const char* name, int length)
{
    // An empty name is answered before the lookup, which keeps ATTR_NONE distinct from
    // ATTR_UNKNOWN, the answer for a name that is not listed.
    if (length <= 0)
        return ATTR_NONE;
    return kAttrTable.Lookup(name, length, ATTR_UNKNOWN);
}

const char* GetTagName(int type)
{
    // The two ends are the first and last entry of the table, so a tag appended after "BLOCKQUOTE"
    // needs a new upper limit here. Callers must expect null; the dumps then print the number.
    if (type < HE_A || type > HE_BLOCKQUOTE)
        return nullptr;
    // With "A" at 256, type 269 gives index 13, which is "H1".
    return kTagNames[type - HE_A];
}

const char* GetAttrName(int code)
{
    // Codes can lie outside the table, and the null tells the caller to find another way to show
    // them. The limits follow the first and last name, as for tags.
    if (code < ATTR_X || code > ATTR_ACCEPT_CHARSET)
        return nullptr;
    // Code 22 gives index 22 - 10 = 12, which is "HREF".
    return kAttrNames[code - ATTR_X];
}

// The listed types are elements that take no content. Everything else, including codes without a
// name, falls to the default and counts as able to hold some, so a new type of this sort has to be
// added by hand.
bool IsEmptyElementType(int type)
{
    switch (type) {
    case HE_HR:
    case HE_BR:
    case HE_IMG:
    case HE_WBR:
    case HE_AREA:
    case HE_META:
    case HE_BASE:
    case HE_LINK:
    case HE_INPUT:
    case HE_FRAME:
    case HE_PARAM:
    case HE_KEYGEN:
    case HE_ISINDEX:
    case HE_BGSOUND:
    case HE_BASEFONT:
        return true;
    default:
        return false;
    }
}

// Gives out the very table that GetTagCode searches, as a reference to a constant that lives as
// long as the program.
const NameTable& HtmlTagTable()
{
    return kTagTable;
}

const NameTable& HtmlAttrTable()
{
    return kAttrTable;
}
