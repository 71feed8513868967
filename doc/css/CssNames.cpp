// doc/css/CssNames.cpp
// The CSS name tables: properties, keyword values and pseudo-classes sorted by name length.
#include "doc/css/CssNames.h"

#include "doc/text/NameTable.h"

#include <cstring>

namespace {

// Maps CSS names to numeric codes and back. Properties, keywords and pseudo names each have three
// arrays that must change together: the names grouped by length, the code at the same index, and
// the start of each length group. The lookups pass a name and its length to the matching NameTable
// and return a fallback code when it is not found. Media names are few and are scanned in a list
// of their own. The tables are constant, so the functions share no changing state and need no
// order of calls.
const char* const kCssPropertyNames[] = {
    "top",
    "clip",
    "font",
    "left",
    "page",
    "size",
    "clear",
    "color",
    "float",
    "width",
    "marks",
    "right",
    "margin",
    "widows",
    "border",
    "bottom",
    "cursor",
    "height",
    "quotes",
    "content",
    "display",
    "orphans",
    "padding",
    "z-index",
    "outline",
    "replace",
    "overflow",
    "position",
    "row-span",
    "direction",
    "font-size",
    "max-width",
    "min-width",
    "max-height",
    "min-height",
    "margin-top",
    "text-align",
    "font-style",
    "background",
    "border-top",
    "list-style",
    "visibility",
    "white-space",
    "line-height",
    "column-span",
    "font-family",
    "font-weight",
    "border-left",
    "padding-top",
    "margin-left",
    "text-indent",
    "text-shadow",
    "empty-cells",
    "margin-right",
    "padding-left",
    "table-layout",
    "border-color",
    "border-right",
    "border-style",
    "border-width",
    "caption-side",
    "cell-spacing",
    "font-variant",
    "word-spacing",
    "font-stretch",
    "unicode-bidi",
    "border-bottom",
    "margin-bottom",
    "padding-right",
    "counter-reset",
    "marker-offset",
    "outline-color",
    "outline-style",
    "outline-width",
    "border-spacing",
    "padding-bottom",
    "letter-spacing",
    "text-transform",
    "vertical-align",
    "text-decoration",
    "border-collapse",
    "list-style-type",
    "set-link-source",
    "use-link-source",
    "background-color",
    "background-image",
    "border-top-color",
    "border-top-style",
    "border-top-width",
    "font-size-adjust",
    "list-style-image",
    "page-break-after",
    "background-repeat",
    "border-left-color",
    "border-left-style",
    "border-left-width",
    "page-break-before",
    "page-break-inside",
    "counter-increment",
    "border-right-color",
    "border-right-style",
    "border-right-width",
    "border-bottom-color",
    "border-bottom-style",
    "border-bottom-width",
    "list-style-position",
    "background-position",
    "background-attachment",
};
// Each code equals its index, and GetCssPropertyName depends on that by indexing the names
// directly. A name put in the middle therefore renumbers all that follow, along with the
// CSS_PROPERTY_ constants that must agree. Codes must also stay at or below 255, since CssDecl
// keeps the property in 8 bits. In the starts below, a length without names repeats the next
// start: entries 20 and 21 are both 107.
const int32_t kCssPropertyCodes[] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,  20,  21,  22,  23,  24,  25,  26,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,  47,  48,  49,  50,  51,  52,  53,
    54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73,  74,  75,  76,  77,  78,  79,  80,
    81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107,
};
// Entries of names of length L run from kCssPropertyStarts[L] to kCssPropertyStarts[L + 1].
const uint16_t kCssPropertyStarts[] = {0,  0,  0,  0,  1,  6,  12, 19,  26,  29,  33, 42,
                                       53, 66, 74, 79, 84, 92, 99, 102, 107, 107, 108};

// Keywords of all properties share this one table, so a match says only that the word is known,
// not that the property at hand accepts it. A new name goes into its length group, and every later
// start then grows by one.
const char* const kCssValueNames[] = {
    "z",
    "pre",
    "top",
    "sub",
    "ltr",
    "rtl",
    "red",
    "none",
    "hide",
    "show",
    "both",
    "auto",
    "thin",
    "bold",
    "icon",
    "menu",
    "next",
    "deck",
    "left",
    "disc",
    "move",
    "text",
    "wait",
    "help",
    "crop",
    "aqua",
    "blue",
    "gray",
    "lime",
    "navy",
    "teal",
    "fixed",
    "thick",
    "serif",
    "avoid",
    "block",
    "table",
    "right",
    "blink",
    "super",
    "small",
    "large",
    "solid",
    "ridge",
    "inset",
    "embed",
    "cross",
    "black",
    "green",
    "olive",
    "white",
    "scroll",
    "nowrap",
    "normal",
    "italic",
    "bolder",
    "static",
    "always",
    "inline",
    "run-in",
    "center",
    "bottom",
    "middle",
    "circle",
    "square",
    "inside",
    "medium",
    "larger",
    "repeat",
    "hidden",
    "dotted",
    "dashed",
    "double",
    "groove",
    "outset",
    "maroon",
    "purple",
    "silver",
    "yellow",
    "inherit",
    "cursive",
    "fantasy",
    "oblique",
    "lighter",
    "caption",
    "current",
    "compact",
    "justify",
    "decimal",
    "outside",
    "default",
    "pointer",
    "x-small",
    "x-large",
    "smaller",
    "visible",
    "fuchsia",
    "collapse",
    "separate",
    "absolute",
    "relative",
    "portrait",
    "overline",
    "baseline",
    "text-top",
    "e-resize",
    "n-resize",
    "s-resize",
    "w-resize",
    "xx-small",
    "xx-large",
    "repeat-x",
    "repeat-y",
    "monospace",
    "landscape",
    "list-item",
    "table-row",
    "uppercase",
    "lowercase",
    "underline",
    "crosshair",
    "ne-resize",
    "nw-resize",
    "se-resize",
    "no-repeat",
    "sans-serif",
    "small-caps",
    "status-bar",
    "table-cell",
    "capitalize",
    "open-quote",
    "transparent",
    "message-box",
    "text-bottom",
    "lower-roman",
    "upper-roman",
    "lower-alpha",
    "upper-alpha",
    "close-quote",
    "inline-table",
    "table-column",
    "line-through",
    "ltr-override",
    "rtl-override",
    "small-caption",
    "table-caption",
    "no-open-quote",
    "bidi-override",
    "no-close-quote",
    "table-row-group",
    "table-column-group",
    "table-header-group",
    "table-footer-group",
};
// Unlike property codes these are not indexes: none is at index 7 with code 1, and aqua is at
// index 25 with code 4096. The sixteen colour names take 4096 to 4111 in alphabetical order, apart
// from the other keywords, which stay below 265. Codes must fit 16 bits, the width in which
// CssTypeDecl stores them.
const int32_t kCssValueCodes[] = {
    24,  17,  68,  81,  184, 185,  4107, 1,    7,    8,    11,   12,  16,  28,  33,  34,   43,   44,   65,   96,
    115, 123, 124, 125, 263, 4096, 4098, 4100, 4102, 4104, 4109, 3,   18,  19,  38,  49,   53,   66,   76,   82,
    130, 132, 151, 154, 155, 261,  264,  4097, 4101, 4105, 4110, 2,   9,   14,  25,  29,   31,   39,   48,   51,
    67,  69,  84,  97,  98,  104,  131,  135,  140,  148,  149,  150, 152, 153, 156, 4103, 4106, 4108, 4111, 4,
    21,  22,  26,  30,  32,  42,   52,   64,   99,   105,  113,  114, 129, 133, 136, 260,  4099, 5,    6,    10,
    13,  40,  74,  80,  83,  116,  119,  121,  122,  128,  134,  141, 142, 23,  41,  50,   59,   71,   72,   73,
    112, 117, 118, 120, 143, 20,   27,   37,   60,   70,   144,  15,  35,  85,  100, 101,  102,  103,  145,  54,
    62,  75,  186, 187, 36,  61,   146,  262,  147,  55,   56,   57,  58,
};
// Entries of names of length L run from kCssValueStarts[L] to kCssValueStarts[L + 1].
const uint16_t kCssValueStarts[] = {0,   0,   1,   1,   7,   31,  51,  79,  97,  113,
                                    125, 131, 139, 144, 148, 149, 150, 150, 150, 153};

// Link states, pseudo-elements and the page names left, right and first are mixed here; only the
// codes tell them apart.
const char* const kCssPseudoNames[] = {
    "link", "left", "hover", "after", "first", "right", "active", "before", "visited", "first-line", "first-letter",
};
// These are bits for the 12-bit pseudo mask of a declaration, so several can be combined. The page
// names set 2048 plus a low bit that link, visited or active also uses: first is 2048 + 1. A test
// for a page name must therefore compare the whole code, not just look for a common bit.
const int32_t kCssPseudoCodes[] = {
    1, 2050, 8, 64, 2049, 2052, 4, 128, 2, 16, 32,
};
// Entries of names of length L run from kCssPseudoStarts[L] to kCssPseudoStarts[L + 1].
const uint16_t kCssPseudoStarts[] = {0, 0, 0, 0, 0, 2, 6, 8, 9, 9, 9, 10, 10, 11};

// The last two numbers are the longest name length and the number of names: background-attachment
// has 21 letters and there are 108 properties. Both must follow the arrays, as must the starts,
// which need one entry past the longest length to close the last group.
const NameTable kPropertyTable = {kCssPropertyNames, kCssPropertyCodes, kCssPropertyStarts, 21, 108};
const NameTable kValueTable = {kCssValueNames, kCssValueCodes, kCssValueStarts, 18, 153};
const NameTable kPseudoTable = {kCssPseudoNames, kCssPseudoCodes, kCssPseudoStarts, 12, 11};

struct MediaName {
    const char* name;
    int bit;
};

// The names must be lowercase, because ParseCssMedia folds only its input.
const MediaName kMedia[] = {{"print", CSS_MEDIA_PRINT},
                            {"screen", CSS_MEDIA_SCREEN},
                            {"projection", CSS_MEDIA_PROJECTION},
                            {"all", CSS_MEDIA_ALL}};

}  // namespace

int GetCssProperty(const char* name, int length)
{
    // Failure is -1 because 0 is a real property, top.
    return kPropertyTable.Lookup(name, length, -1);
}

const char* GetCssPropertyName(int index)
{
    // This also turns the -1 of a failed GetCssProperty into null, so callers must be ready for a
    // null name.
    if (index < 0 || index >= kPropertyTable.count)
        return nullptr;
    return kCssPropertyNames[index];
}

int GetCssValueCode(const char* name, int length)
{
    return kValueTable.Lookup(name, length, -1);
}

const char* GetCssValueName(int code)
{
    // Keyword codes are sparse, so the name has to be found through the table instead of by index.
    return kValueTable.NameOf(code);
}

int GetCssPseudoClass(const char* name, int length)
{
    // The fallback is a code of its own here, not the -1 of the other two lookups.
    return kPseudoTable.Lookup(name, length, CSS_PSEUDO_UNKNOWN);
}

int ParseCssMedia(const char* name, int length, bool ignoreCase)
{
    for (const MediaName& media : kMedia) {
        // Equal lengths are required first, so a prefix such as "pri" does not match print and the
        // loop below stays inside both texts. The name needs no terminating NUL.
        if (static_cast<int>(std::strlen(media.name)) != length)
            continue;
        bool same = true;
        for (int i = 0; i < length && same; ++i) {
            char c = name[i];
            // With ignoreCase "PRINT" is folded to print and matches; without it the capital P
            // ends the comparison at once.
            if (ignoreCase && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            same = c == media.name[i];
        }
        if (same)
            return media.bit;
    }
    return CSS_MEDIA_UNKNOWN;
}

const NameTable& CssPropertyTable()
{
    return kPropertyTable;
}

const NameTable& CssValueTable()
{
    return kValueTable;
}

const NameTable& CssPseudoClassTable()
{
    return kPseudoTable;
}
