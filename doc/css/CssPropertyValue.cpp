// doc/css/CssPropertyValue.cpp
// The property-value parser: lengths, keywords, colours, box and border shorthands, fonts,
// backgrounds, list styles and generated content.
#include "doc/css/CssPropertyValue.h"

#include "doc/css/CssDecl.h"
#include "doc/css/CssMemory.h"
#include "doc/css/CssNames.h"
#include "doc/css/CssTokenizer.h"
#include "doc/style/StyleManager.h"
#include "doc/text/AsciiClasses.h"
#include "doc/text/ColorParser.h"
#include "url/registry/Url.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRegistry.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Turns the value tokens of one declaration into typed declarations appended to the caller's list.
// ParseCssPropertyValue maps the name to a property code, wraps the parallel token arrays in a
// Tokens view and passes it to the parser for that group: lengths, box shorthands, colours, the
// keyword table, or ParseOther for the rest. A shorthand such as border-top is written out as
// longhands: a colour, a width and a style. The parsers return 0 for a value they reject and 1 for
// one they accept or ignore, so 1 does not prove that a declaration was added.
constexpr int kMaxFonts = 30;
// The limit on entries in one quotes, content or counter declaration; ParseGenArray stops reading
// tokens when it is reached.
constexpr int kMaxEntries = 30;
// A number token's code holds its number kind and its unit OR-ed together, so a code equal to one
// of these two is an integer or octal number written without a unit.
constexpr uint32_t kUnitlessInteger = static_cast<uint32_t>(CSS_NUMBER_INTEGER) | CSS_UNIT_NONE;
constexpr uint32_t kUnitlessOctal = static_cast<uint32_t>(CSS_NUMBER_OCTAL) | CSS_UNIT_NONE;

// The value tokens of one declaration.
struct Tokens {
    // starts, lengths and codes are parallel arrays of count entries that belong to the caller. A
    // token's text is the lengths[i] characters from starts[i] and is read by length, not up to a
    // terminator.
    const char* const* starts;
    const int32_t* lengths;
    const uint32_t* codes;
    int count;

    // The accessors do no range check, so i must be below count; parsers test the count before
    // they look at token 0.
    uint32_t Code(int i) const { return codes[i]; }
    bool IsIdent(int i) const { return codes[i] == CSS_TOKEN_IDENT; }
    bool IsNumber(int i) const { return IsCssNumberToken(codes[i]); }
    // Gives -1 for a token that is not an identifier, so callers can compare the result with
    // keyword codes without testing the token type first.
    int Keyword(int i) const { return IsIdent(i) ? GetCssValueCode(starts[i], lengths[i]) : -1; }
    float Number(int i) const { return ParseCssNumber(starts[i], lengths[i]); }
    uint32_t Unit(int i) const { return CssUnitOf(codes[i]); }
    uint32_t Kind(int i) const { return CssNumberKindOf(codes[i]); }
    // The decimal integer value of a number's text (digits after a point dropped).
    int32_t Integer(int i) const
    {
        const char* p = starts[i];
        const char* e = p + lengths[i];
        bool negative = false;
        // One leading sign is consumed; after it the loop below accepts digits alone, so "12.7px"
        // gives 12 and ".5" gives 0.
        if (p < e && (*p == '-' || *p == '+'))
            negative = *p++ == '-';
        int64_t n = 0;
        while (p < e && IsAsciiDigit(static_cast<unsigned char>(*p))) {
            // The sum is held in 64 bits and stops growing once it reaches 0x7FFFFFFF. Ten nines
            // give 9999999999, which still fits in n and is then cut to 2147483647.
            if (n < 0x7FFFFFFF)
                n = n * 10 + (*p - '0');
            ++p;
        }
        if (n > 0x7FFFFFFF)
            n = 0x7FFFFFFF;
        // n is at most 0x7FFFFFFF here, so the negation fits as well; the smallest result is
        // -2147483647.
        return static_cast<int32_t>(negative ? -n : n);
    }
};

bool IsOneOf(int code, std::initializer_list<int> codes)
{
    for (int c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

bool IsLengthUnit(uint32_t unit)
{
    // The range test depends on the order of the CSS_UNIT_ constants: the length units must stay
    // together between EM and PC.
    return unit == CSS_UNIT_PERCENT || (unit >= CSS_UNIT_EM && unit <= CSS_UNIT_PC);
}

// A length token: the unit to store, or 0 when the number's unit is not allowed.
uint32_t LengthUnit(const Tokens& t, int i)
{
    const uint32_t unit = t.Unit(i);
    if (IsLengthUnit(unit))
        return unit;
    // A zero is accepted with whatever unit it carries, even one that is no length unit, because
    // the unit does not change a zero length.
    const float n = t.Number(i);
    if (n == 0.0f)
        return unit;
    // A number without a unit counts as pixels, so "width: 12" is stored as 12 px.
    // ParseBoxShorthand does not use this function and rejects such a number.
    if (unit == CSS_UNIT_NONE)
        return CSS_UNIT_PX;
    return 0;
}

bool IsColorName(int keyword)
{
    // Colour names are recognised by range, so the CSS_VALUE_ colour constants must stay
    // contiguous from AQUA to YELLOW.
    return keyword >= CSS_VALUE_AQUA && keyword <= CSS_VALUE_YELLOW;
}

bool IsBorderStyle(int keyword)
{
    // "none" lies apart from the contiguous run of style keywords and is tested by itself.
    return keyword == CSS_VALUE_NONE || (keyword >= CSS_VALUE_HIDDEN && keyword <= CSS_VALUE_OUTSET);
}

// Adds kColorSetMark to a colour that came from ParseCssRgb. The failure value -1 is passed
// through unmarked so that callers can still compare with it.
int32_t WithSetMark(int32_t rgb)
{
    return rgb == -1 ? -1 : (rgb | kColorSetMark);
}

// A colour token: a name or any identifier, '#name' or integer of 3 or 6 characters, rgb( ).
int32_t ColorOf(const Tokens& t, int i, bool anyIdentifier)
{
    const uint32_t code = t.Code(i);
    if (code == CSS_TOKEN_RGB)
        return WithSetMark(ParseCssRgb(t.starts[i], t.lengths[i]));
    if (code == CSS_TOKEN_IDENT) {
        // Without anyIdentifier just the names in the keyword range count as colours.
        // ParseColorProperty passes true and lets ParseColor judge any other identifier.
        if (!anyIdentifier && !IsColorName(t.Keyword(i)))
            return -1;
        return ParseColor(t.starts[i], t.lengths[i], true);
    }
    // Digits alone reach this point as number tokens, so "112233" without '#' is taken as a colour
    // too. The length test is on the token's text, not on its numeric value.
    const bool hashLike = code == CSS_TOKEN_HASH || code == kUnitlessInteger || code == kUnitlessOctal;
    if (hashLike && (t.lengths[i] == 3 || t.lengths[i] == 6))
        return ParseColor(t.starts[i], t.lengths[i], true);
    return -1;
}

// Copies token text through CssCopyText; a negative length is treated as an empty text.
char* PooledText(const char* text, int length)
{
    return CssCopyText(text, length > 0 ? static_cast<size_t>(length) : 0);
}

// A string token's pooled text, escapes resolved.
char* StringText(const Tokens& t, int i)
{
    // The copy comes first because UnescapeCssString rewrites its buffer in place, and the style
    // sheet source must not change.
    char* text = PooledText(t.starts[i], t.lengths[i]);
    if (t.Code(i) == CSS_TOKEN_ESCAPED_STRING)
        UnescapeCssString(text);
    return text;
}

// Resolves a URL token against base and adds the full address as a string declaration. An address
// that cannot be resolved adds nothing and gives false; the callers here do not look at that
// result, so such a value is ignored instead of rejected.
bool AddUrlString(LinkedList* list, int property, const Url* base, const Tokens& t, int i, bool important)
{
    const std::string address = ResolveCssUrl(base, t.lengths[i], t.starts[i]);
    if (address.empty())
        return false;
    AddCssStringDecl(list, property, address.data(), static_cast<int>(address.size()), important);
    return true;
}

// ---- lengths ----

int ParseLength(LinkedList* list, int property, const Tokens& t, bool important, std::initializer_list<int> keywords,
                bool noNegative, bool anyUnit)
{
    // Exactly one token is accepted, so both an empty value and trailing extra tokens make the
    // value fail.
    if (t.count != 1)
        return 0;
    if (t.IsIdent(0)) {
        const int k = t.Keyword(0);
        // The allowed keywords come from the caller, which is how margin-top takes "auto" while
        // padding-top does not.
        if (!IsOneOf(k, keywords))
            return 0;
        AddCssTypeDecl(list, property, k, important);
        return 1;
    }
    if (!t.IsNumber(0))
        return 0;
    const float n = t.Number(0);
    // Set for font-size and line-height, where a negative number rejects the value.
    if (noNegative && n < 0)
        return 0;
    // With anyUnit the token's own unit is stored unchanged. line-height needs this, since "1.5"
    // there is a factor and must not become 1.5 px.
    const uint32_t unit = anyUnit ? t.Unit(0) : LengthUnit(t, 0);
    if (!unit)
        return 0;
    AddCssNumberDecl(list, property, n, unit, important);
    return 1;
}

// ---- box shorthands ----

struct Slot {
    // Selects which fields are meaningful: number and unit for kind 1, value for kinds 2 and 3. 0
    // marks a slot that no token has filled.
    int kind = 0;  // 1 number, 2 keyword, 3 colour
    float number = 0;
    uint32_t unit = CSS_UNIT_NONE;
    int32_t value = 0;
};

// Expands margin, padding, border-width, border-color and border-style into four longhands. The
// tokens are first checked and stored in slots, and declarations are added afterwards, so a bad
// third value leaves the list untouched.
int ParseBoxShorthand(LinkedList* list, int property, const Tokens& t, bool important)
{
    // The side tables run top, right, bottom, left, the order that the columns of kMap below
    // assume. The border tables in ParseBorder use a different order.
    static const int kMargin[4] = {CSS_PROPERTY_MARGIN_TOP, CSS_PROPERTY_MARGIN_RIGHT, CSS_PROPERTY_MARGIN_BOTTOM,
                                   CSS_PROPERTY_MARGIN_LEFT};
    static const int kPadding[4] = {CSS_PROPERTY_PADDING_TOP, CSS_PROPERTY_PADDING_RIGHT, CSS_PROPERTY_PADDING_BOTTOM,
                                    CSS_PROPERTY_PADDING_LEFT};
    static const int kWidth[4] = {CSS_PROPERTY_BORDER_TOP_WIDTH, CSS_PROPERTY_BORDER_RIGHT_WIDTH,
                                  CSS_PROPERTY_BORDER_BOTTOM_WIDTH, CSS_PROPERTY_BORDER_LEFT_WIDTH};
    static const int kColor[4] = {CSS_PROPERTY_BORDER_TOP_COLOR, CSS_PROPERTY_BORDER_RIGHT_COLOR,
                                  CSS_PROPERTY_BORDER_BOTTOM_COLOR, CSS_PROPERTY_BORDER_LEFT_COLOR};
    static const int kStyle[4] = {CSS_PROPERTY_BORDER_TOP_STYLE, CSS_PROPERTY_BORDER_RIGHT_STYLE,
                                  CSS_PROPERTY_BORDER_BOTTOM_STYLE, CSS_PROPERTY_BORDER_LEFT_STYLE};
    const int* sides = property == CSS_PROPERTY_MARGIN ? kMargin
        : property == CSS_PROPERTY_PADDING             ? kPadding
        : property == CSS_PROPERTY_BORDER_WIDTH        ? kWidth
        : property == CSS_PROPERTY_BORDER_COLOR        ? kColor
                                                       : kStyle;
    // An empty value or more than four tokens is ignored, not rejected. This check also keeps the
    // index into slots and the row index into kMap in range.
    if (t.count > 4 || t.count == 0)
        return 1;
    Slot slots[4];
    for (int i = 0; i < t.count; ++i) {
        Slot& s = slots[i];
        const int k = t.Keyword(i);
        // These keywords apply to the whole box, so they are valid as a lone value; "inherit 2px"
        // is rejected.
        if (k == CSS_VALUE_INHERIT || (property == CSS_PROPERTY_BORDER_COLOR && k == CSS_VALUE_TRANSPARENT)) {
            if (t.count != 1)
                return 0;
            s.kind = 2;
            s.value = k;
            continue;
        }
        switch (property) {
        case CSS_PROPERTY_MARGIN:
        case CSS_PROPERTY_PADDING:
        case CSS_PROPERTY_BORDER_WIDTH:
            if (t.IsNumber(i)) {
                s.number = t.Number(i);
                s.unit = t.Unit(i);
                // Zero may stand without a unit, but "margin: 5" is rejected here, whereas
                // "margin-top: 5" becomes 5 px in ParseLength.
                if (s.unit == CSS_UNIT_NONE && s.number != 0.0f)
                    return 0;
                s.kind = 1;
            } else if (property == CSS_PROPERTY_MARGIN && k == CSS_VALUE_AUTO) {
                s.kind = 2;
                s.value = k;
            } else if (property == CSS_PROPERTY_BORDER_WIDTH &&
                       IsOneOf(k, {CSS_VALUE_THIN, CSS_VALUE_MEDIUM, CSS_VALUE_THICK})) {
                // Width keywords are turned into pixel numbers at once: thin is 1, medium 3 and
                // thick 6. ParseBorder uses the same three values, and the two places must agree.
                s.kind = 1;
                s.number = k == CSS_VALUE_THIN ? 1.0f : k == CSS_VALUE_MEDIUM ? 3.0f : 6.0f;
                s.unit = CSS_UNIT_PX;
            } else {
                return 0;
            }
            break;
        case CSS_PROPERTY_BORDER_COLOR: {
            // Passing false limits identifiers to the known colour names, so an arbitrary word
            // fails the whole shorthand.
            const int32_t c = ColorOf(t, i, false);
            if (c == -1)
                return 0;
            s.kind = 3;
            s.value = c;
            break;
        }
        default:
            // The property left over is border-style. A token that is no identifier has keyword -1
            // and fails this test.
            if (!IsBorderStyle(k))
                return 0;
            s.kind = 2;
            s.value = k;
            break;
        }
    }
    // top, right, bottom, left from one to four values
    static const int kMap[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    for (int side = 0; side < 4; ++side) {
        // The row is the token count less one, the column is the side. For "1px 2px 3px" the row
        // is {0, 1, 2, 1}, so top gets 1px, right 2px, bottom 3px, and left repeats the 2px of
        // right.
        const Slot& s = slots[kMap[t.count - 1][side]];
        if (s.kind == 1)
            AddCssNumberDecl(list, sides[side], s.number, s.unit, important);
        else if (s.kind == 2)
            AddCssTypeDecl(list, sides[side], s.value, important);
        else
            AddCssLongDecl(list, sides[side], s.value, important);
    }
    return 1;
}

// ---- colours ----

int ParseColorProperty(LinkedList* list, int property, const Tokens& t, bool important)
{
    if (t.count == 0)
        return 0;
    // The first token alone decides the value; tokens after it are not looked at.
    const int k = t.Keyword(0);
    if (k == CSS_VALUE_INHERIT || (property == CSS_PROPERTY_BACKGROUND_COLOR && k == CSS_VALUE_TRANSPARENT)) {
        AddCssTypeDecl(list, property, k, important);
        return 1;
    }
    // Any identifier may reach ParseColor here, and -1 from it rejects the value.
    const int32_t c = ColorOf(t, 0, true);
    if (c == -1)
        return 0;
    AddCssLongDecl(list, property, c, important);
    return 1;
}

// ---- keyword properties ----

struct KeywordRow {
    // One row describes one property whose value is a single keyword; the flags say what happens
    // to values that do not fit.
    int property;
    // The value must consist of exactly one token. Without this flag later tokens are not looked
    // at.
    bool alone;
    // A first token that is no identifier makes the value ignored (result 1) instead of rejected
    // (result 0).
    bool nonIdentIgnored;
    bool othersIgnored;  // alone, else ignored; other keywords ignored
    // Left empty for display and list-style-type, whose keywords KeywordAllowed tests by range.
    std::initializer_list<int> keywords;
};

const KeywordRow* FindKeywordRow(int property)
{
    // The table is static, so the row pointer handed back stays valid after the call.
    static const KeywordRow kRows[] = {
        {CSS_PROPERTY_CLEAR,
         false,
         false,
         false,
         {CSS_VALUE_LEFT, CSS_VALUE_RIGHT, CSS_VALUE_NONE, CSS_VALUE_INHERIT, CSS_VALUE_BOTH}},
        {CSS_PROPERTY_FLOAT, false, false, false, {CSS_VALUE_LEFT, CSS_VALUE_RIGHT, CSS_VALUE_NONE, CSS_VALUE_INHERIT}},
        {CSS_PROPERTY_DISPLAY, false, false, false, {}},
        {CSS_PROPERTY_OVERFLOW,
         false,
         false,
         false,
         {CSS_VALUE_INHERIT, CSS_VALUE_AUTO, CSS_VALUE_HIDDEN, CSS_VALUE_VISIBLE, CSS_VALUE_SCROLL}},
        {CSS_PROPERTY_POSITION,
         false,
         true,
         false,
         {CSS_VALUE_INHERIT, CSS_VALUE_STATIC, CSS_VALUE_ABSOLUTE, CSS_VALUE_FIXED, CSS_VALUE_RELATIVE,
          CSS_VALUE_DECK}},
        {CSS_PROPERTY_TEXT_ALIGN,
         false,
         false,
         false,
         {CSS_VALUE_JUSTIFY, CSS_VALUE_LEFT, CSS_VALUE_RIGHT, CSS_VALUE_CENTER, CSS_VALUE_INHERIT}},
        {CSS_PROPERTY_FONT_STYLE,
         false,
         true,
         false,
         {CSS_VALUE_NORMAL, CSS_VALUE_ITALIC, CSS_VALUE_OBLIQUE, CSS_VALUE_INHERIT}},
        {CSS_PROPERTY_VISIBILITY,
         true,
         false,
         false,
         {CSS_VALUE_VISIBLE, CSS_VALUE_HIDDEN, CSS_VALUE_COLLAPSE, CSS_VALUE_INHERIT}},
        {CSS_PROPERTY_WHITE_SPACE,
         false,
         false,
         false,
         {CSS_VALUE_INHERIT, CSS_VALUE_NORMAL, CSS_VALUE_PRE, CSS_VALUE_NOWRAP}},
        {CSS_PROPERTY_EMPTY_CELLS, false, false, false, {CSS_VALUE_INHERIT, CSS_VALUE_SHOW, CSS_VALUE_HIDE}},
        {CSS_PROPERTY_TABLE_LAYOUT, false, false, false, {CSS_VALUE_FIXED, CSS_VALUE_INHERIT, CSS_VALUE_AUTO}},
        {CSS_PROPERTY_CAPTION_SIDE,
         true,
         false,
         false,
         {CSS_VALUE_TOP, CSS_VALUE_LEFT, CSS_VALUE_RIGHT, CSS_VALUE_BOTTOM, CSS_VALUE_INHERIT}},
        {CSS_PROPERTY_FONT_VARIANT, false, true, false, {CSS_VALUE_NORMAL, CSS_VALUE_SMALL_CAPS, CSS_VALUE_INHERIT}},
        {CSS_PROPERTY_TEXT_TRANSFORM,
         false,
         false,
         false,
         {CSS_VALUE_CAPITALIZE, CSS_VALUE_UPPERCASE, CSS_VALUE_LOWERCASE, CSS_VALUE_INHERIT, CSS_VALUE_NONE}},
        {CSS_PROPERTY_BORDER_COLLAPSE,
         false,
         false,
         false,
         {CSS_VALUE_INHERIT, CSS_VALUE_COLLAPSE, CSS_VALUE_SEPARATE}},
        {CSS_PROPERTY_LIST_STYLE_TYPE, false, false, false, {}},
        {CSS_PROPERTY_USE_LINK_SOURCE, false, true, false, {CSS_VALUE_NONE, CSS_VALUE_CURRENT, CSS_VALUE_NEXT}},
        {CSS_PROPERTY_FONT_SIZE_ADJUST, false, true, false, {CSS_VALUE_Z, CSS_VALUE_NONE, CSS_VALUE_INHERIT}},
        {CSS_PROPERTY_PAGE_BREAK_AFTER,
         false,
         false,
         false,
         {CSS_VALUE_AVOID, CSS_VALUE_AUTO, CSS_VALUE_INHERIT, CSS_VALUE_ALWAYS, CSS_VALUE_LEFT, CSS_VALUE_RIGHT}},
        {CSS_PROPERTY_PAGE_BREAK_BEFORE,
         false,
         false,
         false,
         {CSS_VALUE_AVOID, CSS_VALUE_AUTO, CSS_VALUE_INHERIT, CSS_VALUE_ALWAYS, CSS_VALUE_LEFT, CSS_VALUE_RIGHT}},
        {CSS_PROPERTY_PAGE_BREAK_INSIDE, false, false, false, {CSS_VALUE_AVOID, CSS_VALUE_AUTO, CSS_VALUE_INHERIT}},
        {CSS_PROPERTY_BACKGROUND_REPEAT,
         true,
         false,
         true,
         {CSS_VALUE_REPEAT, CSS_VALUE_REPEAT_X, CSS_VALUE_REPEAT_Y, CSS_VALUE_NO_REPEAT, CSS_VALUE_INHERIT}},
        {CSS_PROPERTY_LIST_STYLE_POSITION,
         false,
         false,
         false,
         {CSS_VALUE_INSIDE, CSS_VALUE_OUTSIDE, CSS_VALUE_INHERIT}},
        {CSS_PROPERTY_BACKGROUND_ATTACHMENT, true, false, true, {CSS_VALUE_SCROLL, CSS_VALUE_FIXED, CSS_VALUE_INHERIT}},
    };
    for (const KeywordRow& row : kRows) {
        if (row.property == property)
            return &row;
    }
    return nullptr;
}

// Decides whether a keyword suits the row. The two range tests depend on the order of the
// CSS_VALUE_ constants: a constant inserted between INLINE and TABLE_COLUMN becomes a valid
// display value at once.
bool KeywordAllowed(const KeywordRow& row, int k)
{
    if (row.property == CSS_PROPERTY_DISPLAY)
        return (k >= CSS_VALUE_INLINE && k <= CSS_VALUE_TABLE_COLUMN) || k == CSS_VALUE_NONE || k == CSS_VALUE_INHERIT;
    if (row.property == CSS_PROPERTY_LIST_STYLE_TYPE)
        return (k >= CSS_VALUE_DISC && k <= CSS_VALUE_UPPER_ALPHA) || k == CSS_VALUE_NONE || k == CSS_VALUE_INHERIT;
    return IsOneOf(k, row.keywords);
}

int ParseKeywordProperty(LinkedList* list, const KeywordRow& row, const Tokens& t, bool important)
{
    // For background-repeat and background-attachment the result is 1 in both cases, and a value
    // that does not fit adds no declaration.
    if (row.othersIgnored) {
        if (t.count != 1 || !t.IsIdent(0) || !KeywordAllowed(row, t.Keyword(0)))
            return 1;
        AddCssTypeDecl(list, row.property, t.Keyword(0), important);
        return 1;
    }
    // This comes before the test for an empty value, so an empty visibility or caption-side is
    // rejected, while an empty clear or float is ignored below.
    if (row.alone && t.count != 1)
        return 0;
    if (t.count == 0)
        return 1;
    // A minus identifier has its own token code, so Keyword would give -1 for it. Its text is
    // compared directly, without regard to case; the eight characters show that the token text
    // starts after the minus prefix.
    if (row.property == CSS_PROPERTY_WHITE_SPACE && t.Code(0) == CSS_TOKEN_MINUS_IDENT && t.lengths[0] == 8 &&
        AsciiEqualNoCase(t.starts[0], "pre-wrap", 8)) {
        AddCssTypeDecl(list, row.property, CSS_VALUE_PRE_WRAP, important);
        return 1;
    }
    if (!t.IsIdent(0))
        return row.nonIdentIgnored ? 1 : 0;
    const int k = t.Keyword(0);
    // An unknown identifier fails here as well, because its code matches no keyword in the row.
    if (!KeywordAllowed(row, k))
        return 0;
    AddCssTypeDecl(list, row.property, k, important);
    return 1;
}

// ---- borders ----

bool IsBorderShorthand(int p)
{
    return p == CSS_PROPERTY_BORDER || p == CSS_PROPERTY_BORDER_TOP || p == CSS_PROPERTY_BORDER_LEFT ||
        p == CSS_PROPERTY_BORDER_RIGHT || p == CSS_PROPERTY_BORDER_BOTTOM;
}

bool IsBorderStyleLonghand(int p)
{
    return p == CSS_PROPERTY_BORDER_TOP_STYLE || p == CSS_PROPERTY_BORDER_LEFT_STYLE ||
        p == CSS_PROPERTY_BORDER_RIGHT_STYLE || p == CSS_PROPERTY_BORDER_BOTTOM_STYLE;
}

bool IsBorderWidthLonghand(int p)
{
    return p == CSS_PROPERTY_BORDER_TOP_WIDTH || p == CSS_PROPERTY_BORDER_LEFT_WIDTH ||
        p == CSS_PROPERTY_BORDER_RIGHT_WIDTH || p == CSS_PROPERTY_BORDER_BOTTOM_WIDTH;
}

// Which sides (top, left, right, bottom) a border property sets.
void BorderSides(int p, bool sides[4])
{
    // The sides run top, left, right, bottom. ParseBorder indexes its three longhand tables with
    // the same positions, so all four orders have to change together. The full border shorthand
    // sets all of them.
    sides[0] = p == CSS_PROPERTY_BORDER || p == CSS_PROPERTY_BORDER_TOP || p == CSS_PROPERTY_BORDER_TOP_STYLE ||
        p == CSS_PROPERTY_BORDER_TOP_WIDTH;
    sides[1] = p == CSS_PROPERTY_BORDER || p == CSS_PROPERTY_BORDER_LEFT || p == CSS_PROPERTY_BORDER_LEFT_STYLE ||
        p == CSS_PROPERTY_BORDER_LEFT_WIDTH;
    sides[2] = p == CSS_PROPERTY_BORDER || p == CSS_PROPERTY_BORDER_RIGHT || p == CSS_PROPERTY_BORDER_RIGHT_STYLE ||
        p == CSS_PROPERTY_BORDER_RIGHT_WIDTH;
    sides[3] = p == CSS_PROPERTY_BORDER || p == CSS_PROPERTY_BORDER_BOTTOM || p == CSS_PROPERTY_BORDER_BOTTOM_STYLE ||
        p == CSS_PROPERTY_BORDER_BOTTOM_WIDTH;
}

// Reads colour, width and style in any order, each at most once, for border, the four side
// shorthands, and the style and width longhands. A shorthand writes all three parts for its sides
// and fills in the ones not given, so that "border-top: solid" also resets width and colour.
int ParseBorder(LinkedList* list, int property, const Tokens& t, bool important)
{
    const bool shorthand = IsBorderShorthand(property);
    const bool styleAllowed = shorthand || IsBorderStyleLonghand(property);
    // Values for parts the text leaves out: colour -1, a width of 3 px, the same as "medium", and
    // the style none.
    int32_t color = -1;
    bool colorGiven = false;
    float width = 3.0f;
    uint32_t widthUnit = CSS_UNIT_PX;
    bool widthGiven = false;
    int style = 0;
    bool styleGiven = false;
    for (int i = 0; i < t.count; ++i) {
        const uint32_t code = t.Code(i);
        if (code == CSS_TOKEN_IDENT) {
            const int k = t.Keyword(i);
            // An unknown identifier ends the scan without failing the value; the parts read before
            // it are still used.
            if (k < 0)
                break;
            if (IsBorderStyle(k)) {
                // A second style rejects the value, as does any style keyword in a width longhand
                // such as border-top-width.
                if (styleGiven || !styleAllowed)
                    return 0;
                style = k;
                styleGiven = true;
            } else if (IsColorName(k)) {
                if (colorGiven)
                    return 0;
                color = ParseColor(t.starts[i], t.lengths[i], true);
                colorGiven = true;
            } else if (IsOneOf(k, {CSS_VALUE_THIN, CSS_VALUE_MEDIUM, CSS_VALUE_THICK})) {
                if (widthGiven)
                    return 0;
                width = k == CSS_VALUE_THIN ? 1.0f : k == CSS_VALUE_MEDIUM ? 3.0f : 6.0f;
                widthUnit = CSS_UNIT_PX;
                widthGiven = true;
            } else {
                return 0;
            }
        } else if (code == CSS_TOKEN_HASH && (t.lengths[i] == 3 || t.lengths[i] == 6)) {
            if (colorGiven)
                return 0;
            color = ParseColor(t.starts[i], t.lengths[i], true);
            colorGiven = true;
        } else if (code == CSS_TOKEN_RGB) {
            if (colorGiven)
                return 0;
            color = WithSetMark(ParseCssRgb(t.starts[i], t.lengths[i]));
            // An rgb( ) that cannot be parsed does not count as given, so a later colour token may
            // still supply one.
            colorGiven = color != -1;
        } else if (t.IsNumber(i)) {
            if (widthGiven)
                return 0;
            const float n = t.Number(i);
            // Negative border widths reject the value; zero is allowed.
            if (n < 0)
                return 0;
            width = n;
            widthUnit = t.Unit(i);
            widthGiven = true;
        }
    }
    bool sides[4];
    BorderSides(property, sides);
    static const int kColors[4] = {CSS_PROPERTY_BORDER_TOP_COLOR, CSS_PROPERTY_BORDER_LEFT_COLOR,
                                   CSS_PROPERTY_BORDER_RIGHT_COLOR, CSS_PROPERTY_BORDER_BOTTOM_COLOR};
    static const int kWidths[4] = {CSS_PROPERTY_BORDER_TOP_WIDTH, CSS_PROPERTY_BORDER_LEFT_WIDTH,
                                   CSS_PROPERTY_BORDER_RIGHT_WIDTH, CSS_PROPERTY_BORDER_BOTTOM_WIDTH};
    static const int kStyles[4] = {CSS_PROPERTY_BORDER_TOP_STYLE, CSS_PROPERTY_BORDER_LEFT_STYLE,
                                   CSS_PROPERTY_BORDER_RIGHT_STYLE, CSS_PROPERTY_BORDER_BOTTOM_STYLE};
    if (colorGiven || shorthand) {
        // A style or width longhand has no colour part, so a colour found in its value rejects it.
        if (!shorthand)
            return 0;
        // For a shorthand without a colour this writes -1, the value that means no colour was
        // given.
        for (int s = 0; s < 4; ++s) {
            if (sides[s])
                AddCssLongDecl(list, kColors[s], color, important);
        }
    }
    if (widthGiven || shorthand) {
        // A width inside a style longhand such as border-left-style rejects the value.
        if (IsBorderStyleLonghand(property))
            return 0;
        // A number without a unit is not turned into pixels here: "border: 2 solid" is rejected,
        // "border: 0 solid" passes.
        if (widthUnit == CSS_UNIT_NONE && width != 0.0f)
            return 0;
        for (int s = 0; s < 4; ++s) {
            if (sides[s])
                AddCssNumberDecl(list, kWidths[s], width, widthUnit, important);
        }
    }
    if (styleGiven || shorthand) {
        if (IsBorderWidthLonghand(property) && !styleGiven)
            return 1;
        for (int s = 0; s < 4; ++s) {
            // A shorthand without a style keyword gets none, so "border: 1px red" sets width and
            // colour but also turns the style off.
            if (sides[s])
                AddCssTypeDecl(list, kStyles[s], styleGiven ? style : CSS_VALUE_NONE, important);
        }
    }
    return 1;
}

// ---- font ----

int ParseFont(LinkedList* list, const Tokens& t, bool important)
{
    // 0 means that the slot is still free. Style and variant hold keyword codes; weight holds a
    // number of hundreds from 1 to 9 or a keyword code.
    int style = 0, variant = 0, weight = 0;
    bool styleMoved = false, variantMoved = false, weightMoved = false;
    (void)styleMoved;
    (void)variantMoved;
    int sizeKeyword = 0;
    bool sizeNumber = false;
    float size = 0;
    uint32_t sizeUnit = CSS_UNIT_NONE;
    bool lineHeight = false;
    // The line height written when the value has no '/' part: the factor 1.2 without a unit.
    float line = 1.2f;
    uint32_t lineUnit = CSS_UNIT_NONE;
    bool slash = false;
    int family = -1;
    // The loop fills the slots before the family name. The first token that must belong to the
    // name sets family and ends it.
    for (int i = 0; i < t.count && family < 0; ++i) {
        const uint32_t code = t.Code(i);
        if (code == CSS_TOKEN_IDENT) {
            // After '/' a number must follow, so "12px/normal Arial" is rejected.
            if (slash)
                return 0;
            const int k = t.Keyword(i);
            // An identifier with no keyword code can be nothing but the start of a family name.
            if (k < 0) {
                family = i;
                break;
            }
            // System font keywords such as caption stand in first place; the value is then
            // accepted without adding any declaration.
            if (k >= CSS_VALUE_CAPTION && k <= CSS_VALUE_STATUS_BAR && i == 0)
                return 1;
            const bool isNormal = k == CSS_VALUE_NORMAL;
            // An earlier "normal" may have taken the style slot although it was meant for another
            // one. In "normal italic 12px Arial", normal first becomes the style; when italic
            // arrives, normal moves on to the variant and italic takes the style.
            if ((k == CSS_VALUE_ITALIC || k == CSS_VALUE_OBLIQUE) && style == CSS_VALUE_NORMAL &&
                (!variant || !weight)) {
                if (!variant) {
                    variant = CSS_VALUE_NORMAL;
                    variantMoved = true;
                } else {
                    weight = CSS_VALUE_NORMAL;
                    weightMoved = true;
                }
                style = k;
                continue;
            }
            // The same shift for the variant: in "normal normal small-caps" the two normals hold
            // style and variant, so the second one moves to the weight and small-caps takes its
            // place.
            if (k == CSS_VALUE_SMALL_CAPS && variant == CSS_VALUE_NORMAL && (!style || !weight)) {
                if (!style) {
                    style = CSS_VALUE_NORMAL;
                } else {
                    weight = CSS_VALUE_NORMAL;
                    weightMoved = true;
                }
                variant = k;
                continue;
            }
            if ((k == CSS_VALUE_BOLD || k == CSS_VALUE_BOLDER || k == CSS_VALUE_LIGHTER) && weightMoved &&
                (!style || !variant)) {
                if (!style)
                    style = CSS_VALUE_NORMAL;
                else
                    variant = CSS_VALUE_NORMAL;
                weight = k == CSS_VALUE_BOLD ? 7 : k;
                weightMoved = false;
                continue;
            }
            // Free slots are tried in the order style, variant, weight. "normal" and "inherit" fit
            // all three and therefore go to the first free one, which is why the shifts above are
            // needed.
            if (!style && (isNormal || k == CSS_VALUE_ITALIC || k == CSS_VALUE_OBLIQUE || k == CSS_VALUE_INHERIT)) {
                style = k;
                continue;
            }
            if (!variant && (isNormal || k == CSS_VALUE_SMALL_CAPS || k == CSS_VALUE_INHERIT)) {
                variant = k;
                continue;
            }
            if (!weight &&
                (isNormal || k == CSS_VALUE_BOLD || k == CSS_VALUE_BOLDER || k == CSS_VALUE_LIGHTER ||
                 k == CSS_VALUE_INHERIT)) {
                // Weights are kept in hundreds: normal and inherit become 4, bold becomes 7.
                // bolder and lighter are relative and keep their keyword codes.
                weight = (isNormal || k == CSS_VALUE_INHERIT) ? 4 : k == CSS_VALUE_BOLD ? 7 : k;
                continue;
            }
            // The size keywords must stay contiguous from XX_SMALL to SMALLER. A second size does
            // not fit here and falls through to the family name.
            if (k >= CSS_VALUE_XX_SMALL && k <= CSS_VALUE_SMALLER && !sizeKeyword && !sizeNumber) {
                sizeKeyword = k;
                continue;
            }
            // A known keyword that finds no free slot is taken as the first word of the family
            // name.
            family = i;
            break;
        }
        if (t.IsNumber(i)) {
            // The number after '/' is the line height, with its unit kept as written: "12px/1.5"
            // gives the factor 1.5.
            if (slash) {
                line = t.Number(i);
                lineUnit = t.Unit(i);
                lineHeight = true;
                slash = false;
                continue;
            }
            // While the weight is free, a number without a unit is a weight, never a size. It must
            // lie between 100 and 900 and is cut down to hundreds, so 400 gives 4 and 750 gives 7.
            if (!weight && t.Unit(i) == CSS_UNIT_NONE) {
                const float n = t.Number(i);
                if (n < 100 || n > 900)
                    return 0;
                weight = static_cast<int>(n / 100);
                continue;
            }
            // A second size rejects the value, whether the first was a number or a keyword.
            if (sizeNumber || sizeKeyword)
                return 0;
            size = t.Number(i);
            sizeUnit = t.Unit(i);
            sizeNumber = true;
            continue;
        }
        // A second '/' without a number in between is not taken here and reaches the return 0
        // below.
        if (code == '/' && !slash) {
            slash = true;
            continue;
        }
        if (code == CSS_TOKEN_STRING || code == CSS_TOKEN_ESCAPED_STRING) {
            family = i;
            break;
        }
        return 0;
    }
    (void)lineHeight;
    // Family and size are the two required parts; "bold Arial" and "bold 12px" are both rejected.
    if (family < 0)
        return 0;
    if (!sizeKeyword && !sizeNumber)
        return 0;
    // A view of the tokens from the family name to the end, made by moving all three arrays
    // forward by the same number of tokens.
    const Tokens rest {t.starts + family, t.lengths + family, t.codes + family, t.count - family};
    // The family is parsed before the other parts are written, so a bad font list leaves no style,
    // variant or weight behind.
    if (!ParseCssFontFamily(list, rest.starts, rest.lengths, rest.codes, rest.count, important))
        return 0;
    // From here on each remaining longhand gets a declaration, given or not, so that the shorthand
    // resets the parts left out to normal.
    AddCssTypeDecl(list, CSS_PROPERTY_FONT_STYLE, style ? style : CSS_VALUE_NORMAL, important);
    AddCssTypeDecl(list, CSS_PROPERTY_FONT_VARIANT, variant ? variant : CSS_VALUE_NORMAL, important);
    if (!weight)
        weight = 4;
    // Numbers up to 9 are weights in hundreds, larger values are keyword codes such as bolder. The
    // test depends on those keyword codes being above 9.
    if (weight > 9)
        AddCssTypeDecl(list, CSS_PROPERTY_FONT_WEIGHT, weight, important);
    else
        AddCssNumberDecl(list, CSS_PROPERTY_FONT_WEIGHT, static_cast<float>(weight), CSS_UNIT_NONE, important);
    if (sizeKeyword)
        AddCssTypeDecl(list, CSS_PROPERTY_FONT_SIZE, sizeKeyword, important);
    else
        AddCssNumberDecl(list, CSS_PROPERTY_FONT_SIZE, size, sizeUnit, important);
    AddCssNumberDecl(list, CSS_PROPERTY_LINE_HEIGHT, line, lineUnit, important);
    return 1;
}

// ---- background ----

int ParseBackground(LinkedList* list, const Url* base, const Tokens& t, bool important)
{
    // Tokens become declarations as soon as they are read, without a check for repeats: two
    // colours give two declarations in the order of the text.
    for (int i = 0; i < t.count; ++i) {
        const uint32_t code = t.Code(i);
        if (code == CSS_TOKEN_IDENT) {
            const int k = t.Keyword(i);
            // An unknown identifier ends the parsing with success, and what was added before it
            // stays in the list.
            if (k < 0)
                return 1;
            if (k == CSS_VALUE_SCROLL || k == CSS_VALUE_FIXED) {
                AddCssTypeDecl(list, CSS_PROPERTY_BACKGROUND_ATTACHMENT, k, important);
            } else if (IsOneOf(k, {CSS_VALUE_REPEAT, CSS_VALUE_REPEAT_X, CSS_VALUE_REPEAT_Y, CSS_VALUE_NO_REPEAT})) {
                AddCssTypeDecl(list, CSS_PROPERTY_BACKGROUND_REPEAT, k, important);
            } else if (IsOneOf(k,
                               {CSS_VALUE_LEFT, CSS_VALUE_RIGHT, CSS_VALUE_CENTER, CSS_VALUE_TOP, CSS_VALUE_BOTTOM})) {
                // i is passed by reference: the position parser moves it to the last token it
                // used, so in "left top red" the loop goes on with "red" and does not read "top" a
                // second time.
                if (!ParseCssBackgroundPosition(list, t.starts, t.lengths, t.codes, t.count, i, important))
                    return 0;
            } else if (IsColorName(k)) {
                AddCssLongDecl(list, CSS_PROPERTY_BACKGROUND_COLOR, ParseColor(t.starts[i], t.lengths[i], true),
                               important);
            }
        } else if (code == CSS_TOKEN_HASH && (t.lengths[i] == 3 || t.lengths[i] == 6)) {
            AddCssLongDecl(list, CSS_PROPERTY_BACKGROUND_COLOR, ParseColor(t.starts[i], t.lengths[i], true), important);
        } else if (code == CSS_TOKEN_RGB) {
            AddCssLongDecl(list, CSS_PROPERTY_BACKGROUND_COLOR, WithSetMark(ParseCssRgb(t.starts[i], t.lengths[i])),
                           important);
        } else if (code == CSS_TOKEN_URL) {
            // An address that does not resolve is left out and the rest of the value is still
            // used; ParseListStyle rejects the whole value in that case.
            AddUrlString(list, CSS_PROPERTY_BACKGROUND_IMAGE, base, t, i, important);
        } else if (t.IsNumber(i)) {
            // A number can belong to nothing but the position, and a second number right after it
            // is consumed by the same call.
            if (!ParseCssBackgroundPosition(list, t.starts, t.lengths, t.codes, t.count, i, important))
                return 0;
        }
    }
    return 1;
}

// ---- list-style ----

int ParseListStyle(LinkedList* list, const Url* base, const Tokens& t, bool important)
{
    // The parts are gathered in local variables and written after the last token has been checked,
    // so a rejected value adds nothing.
    std::string image;
    bool haveImage = false;
    int position = 0, type = 0;
    for (int i = 0; i < t.count; ++i) {
        const uint32_t code = t.Code(i);
        if (code == CSS_TOKEN_URL) {
            if (haveImage)
                return 0;
            image = ResolveCssUrl(base, t.lengths[i], t.starts[i]);
            if (image.empty())
                return 0;
            haveImage = true;
            continue;
        }
        if (code != CSS_TOKEN_IDENT)
            return 0;
        const int k = t.Keyword(i);
        // "inherit" is valid as the lone token and is stored under list-style itself, not spread
        // over the three longhands.
        if (k == CSS_VALUE_INHERIT && t.count == 1) {
            AddCssTypeDecl(list, CSS_PROPERTY_LIST_STYLE, k, important);
            return 1;
        }
        if ((k == CSS_VALUE_INSIDE || k == CSS_VALUE_OUTSIDE) && !position) {
            position = k;
            continue;
        }
        // "none" fills the type slot and does not touch the image. A second type rejects the
        // value, so "none disc" fails.
        if (k == CSS_VALUE_NONE || (k >= CSS_VALUE_DISC && k <= CSS_VALUE_UPPER_ALPHA)) {
            if (type)
                return 0;
            type = k;
            continue;
        }
        return 0;
    }
    if (!position && !type && !haveImage)
        return 0;
    // Just the parts that were given are written; unlike the font shorthand, this one does not
    // reset the others.
    if (position)
        AddCssTypeDecl(list, CSS_PROPERTY_LIST_STYLE_POSITION, position, important);
    if (type)
        AddCssTypeDecl(list, CSS_PROPERTY_LIST_STYLE_TYPE, type, important);
    if (haveImage)
        AddCssStringDecl(list, CSS_PROPERTY_LIST_STYLE_IMAGE, image.data(), static_cast<int>(image.size()), important);
    return 1;
}

// ---- quotes, content, counters ----

int ParseGenArray(LinkedList* list, int property, const Tokens& t, bool important)
{
    // The same loop serves four properties: these two flags select what content and the counters
    // accept beyond plain strings, and quotes is the case where both are false.
    const bool content = property == CSS_PROPERTY_CONTENT;
    const bool counter = property == CSS_PROPERTY_COUNTER_RESET || property == CSS_PROPERTY_COUNTER_INCREMENT;
    CssValueEntry entries[kMaxEntries];
    int n = 0;
    // Stopping at kMaxEntries keeps writes inside entries; tokens beyond that are dropped without
    // failing the value.
    for (int i = 0; i < t.count && n < kMaxEntries; ++i) {
        const uint32_t code = t.Code(i);
        if (code == CSS_TOKEN_IDENT) {
            const int k = t.Keyword(i);
            // The range covers the quote keywords from OPEN_QUOTE to NO_CLOSE_QUOTE, which must
            // stay contiguous. The keyword code itself is stored as the entry's value.
            if (content && k >= CSS_VALUE_OPEN_QUOTE && k <= CSS_VALUE_NO_CLOSE_QUOTE) {
                entries[n++] = {CSS_TOKEN_IDENT, static_cast<uintptr_t>(k)};
            } else if (t.count == 1 && (k == CSS_VALUE_INHERIT || (!content && k == CSS_VALUE_NONE))) {
                // A lone "inherit", or a lone "none" for anything but content, becomes a plain
                // keyword declaration without an entry array.
                AddCssTypeDecl(list, property, k, important);
                return 1;
            } else if (counter) {
                // Other identifiers name counters. In a longer value this includes "none" and
                // "inherit", which are then ordinary names. The entry holds the address of the
                // pooled text as an integer.
                entries[n++] = {CSS_TOKEN_STRING, reinterpret_cast<uintptr_t>(PooledText(t.starts[i], t.lengths[i]))};
            } else {
                return 0;
            }
        } else if (code == CSS_TOKEN_STRING || code == CSS_TOKEN_ESCAPED_STRING) {
            // Escapes are already resolved at this point, so both string tokens are stored with
            // the plain string code and readers need not tell them apart.
            entries[n++] = {CSS_TOKEN_STRING, reinterpret_cast<uintptr_t>(StringText(t, i))};
        } else if (content && (code == CSS_TOKEN_ATTR || code == CSS_TOKEN_COUNTER || code == CSS_TOKEN_COUNTERS)) {
            entries[n++] = {static_cast<uint16_t>(code),
                            reinterpret_cast<uintptr_t>(PooledText(t.starts[i], t.lengths[i]))};
        } else if (counter && code == kUnitlessInteger && i > 0 && t.IsIdent(i - 1)) {
            // A counter's number must directly follow an identifier: "a 2 b" gives the entries a,
            // 2, b, while "a 2 3" is rejected at the 3. The cast through intptr_t keeps the sign,
            // so -1 can be read back as a signed value.
            entries[n++] = {CSS_NUMBER_INTEGER, static_cast<uintptr_t>(static_cast<intptr_t>(t.Integer(i)))};
        } else if (code == CSS_TOKEN_URL) {
            // URL tokens are passed over without an entry; a value made of nothing else fails the
            // test below.
            continue;
        } else {
            return 0;
        }
    }
    if (!n)
        return 0;
    AddCssGenArrayDecl(list, property, entries, n, important);
    return 1;
}

// ---- the other single properties ----

int ParseOther(LinkedList* list, int property, const Url* base, const Tokens& t, bool important, bool& handled)
{
    // Assumed true for the cases below; the default branch clears it, and the caller then ignores
    // the property.
    handled = true;
    const bool none = t.count == 0;
    // -1 for an empty value, so the keyword comparisons below fail without a separate test.
    const int k0 = none ? -1 : t.Keyword(0);
    switch (property) {
    case CSS_PROPERTY_PAGE:
        if (none || !t.IsIdent(0))
            return 0;
        // "auto" is a keyword; any other identifier is a page name and is stored as text.
        if (k0 == CSS_VALUE_AUTO)
            AddCssTypeDecl(list, property, k0, important);
        else
            AddCssStringDecl(list, property, t.starts[0], t.lengths[0], important);
        return 1;
    case CSS_PROPERTY_SIZE:
        if (!none && t.IsIdent(0)) {
            if (!IsOneOf(k0, {CSS_VALUE_AUTO, CSS_VALUE_PORTRAIT, CSS_VALUE_LANDSCAPE, CSS_VALUE_INHERIT}))
                return 0;
            AddCssTypeDecl(list, property, k0, important);
            return 1;
        }
        // Without a keyword, size needs exactly two numbers, and a single one is rejected.
        if (t.count != 2 || !t.IsNumber(0) || !t.IsNumber(1))
            return 0;
        AddCssNumberDecl2(list, property, t.Number(0), t.Number(1), t.Unit(0), t.Unit(1), important);
        return 1;
    case CSS_PROPERTY_WIDOWS:
    case CSS_PROPERTY_ORPHANS:
        if (none)
            return 1;
        if (k0 == CSS_VALUE_INHERIT) {
            AddCssTypeDecl(list, property, k0, important);
            return 1;
        }
        // Counts must have no unit and must not be negative. Integer drops a fraction, so "2.7" is
        // stored as 2.
        if (!t.IsNumber(0) || t.Unit(0) != CSS_UNIT_NONE || t.Integer(0) < 0)
            return 0;
        AddCssLongDecl(list, property, t.Integer(0), important);
        return 1;
    case CSS_PROPERTY_Z_INDEX:
        if (none)
            return 1;
        if (k0 == CSS_VALUE_AUTO || k0 == CSS_VALUE_INHERIT) {
            AddCssTypeDecl(list, property, k0, important);
            return 1;
        }
        // The same as for widows, except that a negative number is allowed.
        if (!t.IsNumber(0) || t.Unit(0) != CSS_UNIT_NONE)
            return 0;
        AddCssLongDecl(list, property, t.Integer(0), important);
        return 1;
    case CSS_PROPERTY_FONT_WEIGHT:
        if (none)
            return 1;
        if (k0 == CSS_VALUE_NORMAL || k0 == CSS_VALUE_BOLD) {
            // normal and bold become the numbers 4 and 7, so "bold" and "700" give the same
            // declaration.
            AddCssNumberDecl(list, property, k0 == CSS_VALUE_NORMAL ? 4.0f : 7.0f, CSS_UNIT_NONE, important);
            return 1;
        }
        if (IsOneOf(k0, {CSS_VALUE_BOLDER, CSS_VALUE_LIGHTER, CSS_VALUE_INHERIT})) {
            AddCssTypeDecl(list, property, k0, important);
            return 1;
        }
        if (t.IsNumber(0) && t.Unit(0) == CSS_UNIT_NONE) {
            const int32_t n = t.Integer(0);
            if (n < 100 || n > 900)
                return 0;
            // Integer division stores hundreds: 650 becomes 6. ParseFont uses the same scale.
            AddCssNumberDecl(list, property, static_cast<float>(n / 100), CSS_UNIT_NONE, important);
            return 1;
        }
        return 0;
    case CSS_PROPERTY_TEXT_INDENT:
    case CSS_PROPERTY_WORD_SPACING:
    case CSS_PROPERTY_LETTER_SPACING:
    case CSS_PROPERTY_VERTICAL_ALIGN: {
        if (none)
            return 1;
        if (t.IsNumber(0)) {
            uint32_t unit = t.Unit(0);
            // A percentage for word or letter spacing is ignored, not rejected; for text-indent
            // and vertical-align it is kept.
            if (unit == CSS_UNIT_PERCENT &&
                (property == CSS_PROPERTY_WORD_SPACING || property == CSS_PROPERTY_LETTER_SPACING))
                return 1;
            // Unlike LengthUnit, this turns a zero without a unit into pixels as well, and no unit
            // is refused.
            if (unit == CSS_UNIT_NONE)
                unit = CSS_UNIT_PX;
            AddCssNumberDecl(list, property, t.Number(0), unit, important);
            return 1;
        }
        // "inherit" suits all four properties; the tests below add the keywords special to some of
        // them, and text-indent gets none.
        bool ok = k0 == CSS_VALUE_INHERIT;
        if (property == CSS_PROPERTY_WORD_SPACING || property == CSS_PROPERTY_LETTER_SPACING)
            ok = ok || k0 == CSS_VALUE_NORMAL;
        if (property == CSS_PROPERTY_VERTICAL_ALIGN)
            ok = ok ||
                IsOneOf(k0,
                        {CSS_VALUE_TOP, CSS_VALUE_BOTTOM, CSS_VALUE_BASELINE, CSS_VALUE_SUB, CSS_VALUE_SUPER,
                         CSS_VALUE_TEXT_TOP, CSS_VALUE_MIDDLE, CSS_VALUE_TEXT_BOTTOM});
        if (!ok)
            return 0;
        AddCssTypeDecl(list, property, k0, important);
        return 1;
    }
    case CSS_PROPERTY_BORDER_SPACING: {
        if (none)
            return 1;
        if (k0 == CSS_VALUE_INHERIT) {
            AddCssTypeDecl(list, property, k0, important);
            return 1;
        }
        // Accepts a number that is neither a percentage nor negative.
        auto spacing = [&](int i) { return t.IsNumber(i) && t.Unit(i) != CSS_UNIT_PERCENT && t.Number(i) >= 0; };
        if (!spacing(0))
            return 0;
        // The pair is stored when there are exactly two tokens and the second is valid too;
        // otherwise the first number alone is used.
        if (t.count == 2 && spacing(1))
            AddCssNumberDecl2(list, property, t.Number(0), t.Number(1), t.Unit(0), t.Unit(1), important);
        else
            AddCssNumberDecl(list, property, t.Number(0), t.Unit(0), important);
        return 1;
    }
    case CSS_PROPERTY_TEXT_DECORATION: {
        // Each decoration has its own bit, so several may be combined: "underline overline" gives
        // 16 | 32 = 48. A repeated word changes nothing.
        int mask = 0;
        for (int i = 0; i < t.count; ++i) {
            if (!t.IsIdent(i))
                return 0;
            const int k = t.Keyword(i);
            if (k == CSS_VALUE_NONE || k == CSS_VALUE_INHERIT) {
                // "none" and "inherit" cannot be combined with other words.
                if (t.count != 1)
                    return 0;
                AddCssTypeDecl(list, property, k, important);
                return 1;
            }
            if (k == CSS_VALUE_UNDERLINE)
                mask |= 16;
            else if (k == CSS_VALUE_OVERLINE)
                mask |= 32;
            else if (k == CSS_VALUE_LINE_THROUGH)
                mask |= 64;
            else if (k == CSS_VALUE_BLINK)
                mask |= 128;
            else
                return 0;
        }
        // The bit mask is stored with the same call as the keywords above. An empty value leaves
        // it at 0 and adds no declaration.
        if (mask)
            AddCssTypeDecl(list, property, mask, important);
        return 1;
    }
    case CSS_PROPERTY_BACKGROUND_IMAGE:
    case CSS_PROPERTY_LIST_STYLE_IMAGE:
        if (none)
            return 1;
        if (t.Code(0) == CSS_TOKEN_URL) {
            // Accepted even when the address cannot be resolved; then no declaration is added.
            AddUrlString(list, property, base, t, 0, important);
            return 1;
        }
        if (k0 == CSS_VALUE_NONE || k0 == CSS_VALUE_INHERIT) {
            AddCssTypeDecl(list, property, k0, important);
            return 1;
        }
        return 0;
    case CSS_PROPERTY_BACKGROUND_POSITION: {
        if (none)
            return 1;
        // Parsing starts at the first token. The position that comes back is not used, so tokens
        // after the position are ignored.
        int index = 0;
        return ParseCssBackgroundPosition(list, t.starts, t.lengths, t.codes, t.count, index, important);
    }
    case CSS_PROPERTY_REPLACE:
    case CSS_PROPERTY_SET_LINK_SOURCE: {
        if (none)
            return 1;
        const uint32_t code = t.Code(0);
        if (k0 == CSS_VALUE_NONE) {
            AddCssTypeDecl(list, property, k0, important);
            return 1;
        }
        if (code == CSS_TOKEN_URL) {
            AddUrlString(list, property, base, t, 0, important);
            return 1;
        }
        if (code == CSS_TOKEN_STRING || code == CSS_TOKEN_ATTR) {
            // A string or attr( ) is stored as an array with one entry whose code tells the two
            // apart.
            const CssValueEntry entry {static_cast<uint16_t>(code),
                                       reinterpret_cast<uintptr_t>(PooledText(t.starts[0], t.lengths[0]))};
            AddCssGenArrayDecl(list, property, &entry, 1, important);
            return 1;
        }
        return 0;
    }
    case CSS_PROPERTY_FONT_FAMILY:
        return ParseCssFontFamily(list, t.starts, t.lengths, t.codes, t.count, important);
    case CSS_PROPERTY_FONT:
        return ParseFont(list, t, important);
    case CSS_PROPERTY_BACKGROUND:
        return ParseBackground(list, base, t, important);
    case CSS_PROPERTY_LIST_STYLE:
        return ParseListStyle(list, base, t, important);
    case CSS_PROPERTY_QUOTES:
    case CSS_PROPERTY_CONTENT:
    case CSS_PROPERTY_COUNTER_RESET:
    case CSS_PROPERTY_COUNTER_INCREMENT:
        return ParseGenArray(list, property, t, important);
    case CSS_PROPERTY_BORDER:
    case CSS_PROPERTY_BORDER_TOP:
    case CSS_PROPERTY_BORDER_LEFT:
    case CSS_PROPERTY_BORDER_RIGHT:
    case CSS_PROPERTY_BORDER_BOTTOM:
    case CSS_PROPERTY_BORDER_TOP_STYLE:
    case CSS_PROPERTY_BORDER_TOP_WIDTH:
    case CSS_PROPERTY_BORDER_LEFT_STYLE:
    case CSS_PROPERTY_BORDER_LEFT_WIDTH:
    case CSS_PROPERTY_BORDER_RIGHT_STYLE:
    case CSS_PROPERTY_BORDER_RIGHT_WIDTH:
    case CSS_PROPERTY_BORDER_BOTTOM_STYLE:
    case CSS_PROPERTY_BORDER_BOTTOM_WIDTH:
        return ParseBorder(list, property, t, important);
    default:
        // Tells the caller that no case matched; the result 1 makes a known property without a
        // parser ignored, not rejected.
        handled = false;
        return 1;
    }
}

}  // namespace

int ParseCssPropertyValue(LinkedList* list, const Url* base, const char* name, int nameLength,
                          const char* const* starts, const int32_t* lengths, const uint32_t* codes, int count,
                          bool important, bool minus)
{
    // base may be null, in which case addresses are looked up without one; the other pointers are
    // required.
    if (!list || !name || !starts || !lengths || !codes)
        return 0;
    if (count < 0)
        count = 0;
    if (count > kCssMaxValueTokens)
        count = kCssMaxValueTokens;
    int property = -1;
    // Names flagged with minus are matched against these three alone, without regard to case. A
    // standard name with the flag set finds no property and is rejected.
    if (minus) {
        if (nameLength == 7 && AsciiEqualNoCase(name, "replace", 7))
            property = CSS_PROPERTY_REPLACE;
        else if (nameLength == 8 && AsciiEqualNoCase(name, "link-set", 8))
            property = CSS_PROPERTY_SET_LINK_SOURCE;
        else if (nameLength == 8 && AsciiEqualNoCase(name, "link-use", 8))
            property = CSS_PROPERTY_USE_LINK_SOURCE;
    } else {
        property = GetCssProperty(name, nameLength);
    }
    if (property < 0)
        return 0;
    const Tokens t {starts, lengths, codes, count};
    switch (property) {
    case CSS_PROPERTY_TOP:
    case CSS_PROPERTY_LEFT:
    case CSS_PROPERTY_WIDTH:
    case CSS_PROPERTY_RIGHT:
    case CSS_PROPERTY_BOTTOM:
    case CSS_PROPERTY_HEIGHT:
    case CSS_PROPERTY_MARGIN_TOP:
    case CSS_PROPERTY_MARGIN_LEFT:
    case CSS_PROPERTY_MARGIN_RIGHT:
    case CSS_PROPERTY_MARGIN_BOTTOM:
        // Offsets, sizes and margins may be "auto" and may be negative.
        return ParseLength(list, property, t, important, {CSS_VALUE_INHERIT, CSS_VALUE_AUTO}, false, false);
    case CSS_PROPERTY_MAX_WIDTH:
    case CSS_PROPERTY_MIN_WIDTH:
    case CSS_PROPERTY_MAX_HEIGHT:
    case CSS_PROPERTY_MIN_HEIGHT:
    case CSS_PROPERTY_PADDING_TOP:
    case CSS_PROPERTY_PADDING_LEFT:
    case CSS_PROPERTY_PADDING_RIGHT:
    case CSS_PROPERTY_PADDING_BOTTOM:
        return ParseLength(list, property, t, important, {CSS_VALUE_INHERIT}, false, false);
    case CSS_PROPERTY_FONT_SIZE:
        // Font sizes must not be negative, and a number without a unit is taken as pixels.
        return ParseLength(list, property, t, important,
                           {CSS_VALUE_INHERIT, CSS_VALUE_XX_SMALL, CSS_VALUE_X_SMALL, CSS_VALUE_SMALL, CSS_VALUE_MEDIUM,
                            CSS_VALUE_LARGE, CSS_VALUE_X_LARGE, CSS_VALUE_XX_LARGE, CSS_VALUE_LARGER,
                            CSS_VALUE_SMALLER},
                           true, false);
    case CSS_PROPERTY_LINE_HEIGHT:
        // The last argument keeps the unit as written, so that a bare factor stays a factor.
        return ParseLength(list, property, t, important, {CSS_VALUE_INHERIT, CSS_VALUE_NORMAL}, true, true);
    case CSS_PROPERTY_MARGIN:
    case CSS_PROPERTY_PADDING:
    case CSS_PROPERTY_BORDER_WIDTH:
    case CSS_PROPERTY_BORDER_COLOR:
    case CSS_PROPERTY_BORDER_STYLE:
        return ParseBoxShorthand(list, property, t, important);
    case CSS_PROPERTY_COLOR:
    case CSS_PROPERTY_BACKGROUND_COLOR:
    case CSS_PROPERTY_BORDER_TOP_COLOR:
    case CSS_PROPERTY_BORDER_LEFT_COLOR:
    case CSS_PROPERTY_BORDER_RIGHT_COLOR:
    case CSS_PROPERTY_BORDER_BOTTOM_COLOR:
        return ParseColorProperty(list, property, t, important);
    default:
        break;
    }
    // The keyword table is tried before ParseOther, so a property listed there never reaches the
    // switch in ParseOther.
    if (const KeywordRow* row = FindKeywordRow(property))
        return ParseKeywordProperty(list, *row, t, important);
    bool handled = false;
    const int result = ParseOther(list, property, base, t, important, handled);
    return handled ? result : 1;
}

int ParseCssFontFamily(LinkedList* list, const char* const* starts, const int32_t* lengths, const uint32_t* codes,
                       int count, bool important)
{
    if (!list || count <= 0)
        return 0;
    StyleManager* fonts = StyleManager::Instance();
    uint16_t numbers[kMaxFonts];
    int n = 0;
    int i = 0;
    while (i < count) {
        const uint32_t code = codes[i];
        // Commas are skipped wherever a name could start, so leading, doubled and trailing ones do
        // no harm.
        if (code == ',') {
            ++i;
            continue;
        }
        const char* text = starts[i];
        int length = lengths[i];
        std::string unescaped;
        if (code == CSS_TOKEN_IDENT) {
            const int k = GetCssValueCode(text, length);
            // A generic name from SERIF to MONOSPACE uses up just its own token. Any other
            // identifier starts a name that runs to the next comma.
            if (k < CSS_VALUE_SERIF || k > CSS_VALUE_MONOSPACE) {
                int j = i + 1;
                while (j < count && codes[j] != ',')
                    ++j;
                // In "Times New Roman, serif" the name covers three tokens; measuring from the T
                // to the last n keeps the spaces between the words. This works because the tokens
                // point into one text.
                const char* last = starts[j - 1] + lengths[j - 1];
                // A multi-token name runs from its first token's start to its last token's end.
                if (last > text)
                    length = static_cast<int>(last - text);
                i = j;
            } else {
                ++i;
            }
        } else if (code == CSS_TOKEN_STRING || code == CSS_TOKEN_ESCAPED_STRING) {
            if (code == CSS_TOKEN_ESCAPED_STRING) {
                // The escapes are resolved in a copy with its own terminator, which
                // UnescapeCssString needs to find the end. The copy lives until the end of this
                // loop pass, long enough for AddFontFace to read it.
                unescaped.assign(text, static_cast<size_t>(length));
                unescaped.push_back('\0');
                length = UnescapeCssString(unescaped.data());
                text = unescaped.data();
            }
            ++i;
        } else {
            // A number or any other token where a name should start rejects the whole list; no
            // declaration has been added by then.
            return 0;
        }
        // Names past the limit are still parsed but not stored. A name for which AddFontFace gives
        // a negative number is left out.
        if (n < kMaxFonts && fonts) {
            const int number = fonts->AddFontFace(text, length);
            if (number >= 0)
                numbers[n++] = static_cast<uint16_t>(number);
        }
    }
    // Without one usable font, which includes the case of no style manager, the value is rejected.
    if (!n)
        return 0;
    AddCssTypeListDecl(list, CSS_PROPERTY_FONT_FAMILY, numbers, n, important);
    return 1;
}

int ParseCssBackgroundPosition(LinkedList* list, const char* const* starts, const int32_t* lengths,
                               const uint32_t* codes, int count, int& index, bool important)
{
    const Tokens t {starts, lengths, codes, count};
    // Works on a copy, so index changes only when a position has been accepted.
    int i = index;
    if (i < 0 || i >= count)
        return 0;
    float h = 0, v = 0;
    // Percent is the unit for keyword positions and for a vertical part that is not given.
    uint32_t hu = CSS_UNIT_PERCENT, vu = CSS_UNIT_PERCENT;
    if (t.IsIdent(i)) {
        auto isPosition = [](int k) {
            return IsOneOf(k, {CSS_VALUE_LEFT, CSS_VALUE_RIGHT, CSS_VALUE_CENTER, CSS_VALUE_TOP, CSS_VALUE_BOTTOM});
        };
        const int a = t.Keyword(i);
        if (!isPosition(a))
            return 0;
        int b = 0;
        if (i + 1 < count && t.IsIdent(i + 1)) {
            const int k = t.Keyword(i + 1);
            // An unknown identifier after the first keyword fails the position. A known one that
            // is no position word, such as no-repeat, is left for the caller.
            if (k < 0)
                return 0;
            if (isPosition(k)) {
                b = k;
                ++i;
            }
        }
        // Horizontal and vertical parts: -1 unknown.
        int hx = -1, vy = -1;
        // Assigns one keyword to its axis and fails when that axis is already taken, so "left
        // right" is rejected. "center" changes neither axis, because an unknown axis becomes 50
        // below.
        auto take = [&](int k) {
            if (k == CSS_VALUE_LEFT || k == CSS_VALUE_RIGHT) {
                if (hx >= 0)
                    return false;
                hx = k == CSS_VALUE_LEFT ? 0 : 100;
            } else if (k == CSS_VALUE_TOP || k == CSS_VALUE_BOTTOM) {
                if (vy >= 0)
                    return false;
                vy = k == CSS_VALUE_TOP ? 0 : 100;
            }
            return true;
        };
        if (!take(a) || (b && !take(b)))
            return 0;
        // "top" alone gives 50% 0%, "center right" gives 100% 50%, and the words may come in
        // either order.
        h = static_cast<float>(hx < 0 ? 50 : hx);
        v = static_cast<float>(vy < 0 ? 50 : vy);
    } else if (t.IsNumber(i)) {
        h = t.Number(i);
        hu = t.Unit(i);
        if (i + 1 < count && t.IsNumber(i + 1)) {
            ++i;
            v = t.Number(i);
            vu = t.Unit(i);
        } else {
            // One number sets the horizontal part, and the vertical part is 50 percent.
            v = 50;
        }
    } else {
        return 0;
    }
    // index now names the last token used, not the one after it, which suits a loop that steps
    // forward by itself.
    index = i;
    AddCssNumberDecl2(list, CSS_PROPERTY_BACKGROUND_POSITION, h, v, hu, vu, important);
    return 1;
}

std::string ResolveCssUrl(const Url* base, int length, const char* text)
{
    UrlRegistry* registry = UrlRegistry::Current();
    // Every failure in this function gives an empty string, which callers treat as an address that
    // cannot be used.
    if (!registry || !text || length <= 0)
        return {};
    // Token text has a length but no promised terminator, while the registry is given a C string.
    const std::string copy(text, static_cast<size_t>(length));
    const Url url =
        base && !base->IsEmpty() ? registry->GetResolvedUrl(base, copy.c_str(), false) : registry->GetUrl(copy.c_str());
    if (url.IsEmpty())
        return {};
    const char* name = url.Name(URL_NAME_FULL);
    // The name is copied into a string, so the result does not depend on the local url.
    return name ? std::string(name) : std::string();
}

// Resolves backslash escapes in place and returns the new length. An escape takes at least two
// characters and writes one, so out never overtakes p and the text cannot grow.
int UnescapeCssString(char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    char* out = text;
    while (*p) {
        if (*p != '\\') {
            *out++ = *p++;
            continue;
        }
        ++p;
        int value = 0;
        int digits = 0;
        // Reads up to six digits from 0-9 and A-F; six hexadecimal digits are at most 0xFFFFFF, so
        // value cannot overflow.
        while (digits < 6 && ((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'F'))) {
            value = value * 16 + (*p <= '9' ? *p - '0' : *p - 'A' + 10);
            ++p;
            ++digits;
        }
        if (digits == 0) {
            // A backslash at the very end of the text is dropped.
            if (!*p)
                break;
            // Before any other character the backslash just disappears and the character stands
            // for itself, so an escaped quote becomes a quote.
            value = static_cast<unsigned char>(*p++);
        } else if (digits < 6 && *p && IsAsciiSpace(static_cast<unsigned char>(*p))) {
            // One space after a short number ends the escape and is not part of the text: "\41 B"
            // reads 0x41, which is 65 or 'A', and gives "AB".
            ++p;
        }
        *out++ = static_cast<char>(value == 10 ? 11 : value);
    }
    *out = '\0';
    return static_cast<int>(out - text);
}
