// doc/css/CssTokenizer.cpp
// The CSS tokenizer and its scanners for names, numbers, comments and rgb( ) arguments.
#include "doc/css/CssTokenizer.h"

#include "doc/text/AsciiClasses.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Cuts CSS text into tokens that point into the caller's buffer, and converts number and rgb( )
// texts. GetCssToken skips blanks, picks a branch by the first byte and hands names, comments and
// numbers to their scanners. While more data may come, a construct that touches the end of the
// span gives CSS_TOKEN_MORE with the position left at its first byte, so the caller keeps the tail
// from there and calls again with more appended. This flag is shared by the whole program, so code
// that borrows it must put the old value back.
bool g_valueMode = false;

bool IsNameByte(char c)
{
    return IsAsciiAlnum(static_cast<unsigned char>(c)) || c == '-';
}

const char* SkipSpace(const char* p, const char* end)
{
    while (p < end && IsAsciiSpace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

int32_t SpanLength(const char* from, const char* to)
{
    return static_cast<int32_t>(to - from);
}

struct UnitName {
    const char* name;
    uint32_t code;
};

const UnitName kUnits[] = {
    {"%", CSS_UNIT_PERCENT}, {"s", CSS_UNIT_S},     {"em", CSS_UNIT_EM},   {"ex", CSS_UNIT_EX},
    {"px", CSS_UNIT_PX},     {"cm", CSS_UNIT_CM},   {"mm", CSS_UNIT_MM},   {"in", CSS_UNIT_IN},
    {"pt", CSS_UNIT_PT},     {"pc", CSS_UNIT_PC},   {"ms", CSS_UNIT_MS},   {"hz", CSS_UNIT_HZ},
    {"deg", CSS_UNIT_DEG},   {"rad", CSS_UNIT_RAD}, {"khz", CSS_UNIT_KHZ}, {"grad", CSS_UNIT_GRAD}};

// Equal length is required before the bytes are compared, so "counter" is not taken for the start
// of "counters". A name outside the table is a plain function.
uint32_t FunctionCode(const char* name, int length)
{
    struct Function {
        const char* name;
        uint32_t code;
    };
    static const Function kFunctions[] = {{"url", CSS_TOKEN_URL},
                                          {"rgb", CSS_TOKEN_RGB},
                                          {"attr", CSS_TOKEN_ATTR},
                                          {"counter", CSS_TOKEN_COUNTER},
                                          {"counters", CSS_TOKEN_COUNTERS}};
    for (const Function& f : kFunctions) {
        if (static_cast<int>(std::strlen(f.name)) == length && AsciiEqualNoCase(f.name, name, length))
            return f.code;
    }
    return CSS_TOKEN_FUNCTION;
}

// Trims white space, then one pair of matching quotes, from a function's argument.
void TrimArgument(const char*& start, int32_t& length)
{
    const char* b = start;
    const char* e = start + length;
    while (b < e && IsAsciiSpace(static_cast<unsigned char>(*b)))
        ++b;
    while (e > b && IsAsciiSpace(static_cast<unsigned char>(e[-1])))
        --e;
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    if (e - b >= 2 && (*b == '"' || *b == '\'') && e[-1] == *b) {
        ++b;
        --e;
    }
    start = b;
    length = SpanLength(b, e);
}

// Reads a run of name bytes and lets the byte after it decide: '|' makes a namespace, '(' a
// function, anything else an identifier. The caller must pass a position before the end, since the
// first byte is read without a check.
uint32_t ScanIdentifierOrFunction(const char*& position, const char*& start, int32_t& length, const char* end,
                                  bool moreData)
{
    const char* p = position;
    const char* q = p;
    while (q < end && IsNameByte(*q))
        ++q;
    // A '|' with no name before it is a namespace of length 0. On another byte the error leaves
    // the position where it was, so the caller has to step over that byte or it would loop.
    if (q == p) {
        if (*p == '|') {
            start = p;
            length = 0;
            position = p + 1;
            return CSS_TOKEN_NAMESPACE;
        }
        return CSS_TOKEN_ERROR;
    }
    // The name may go on in the next piece, or a '(' or '|' may follow, so its kind is not known
    // yet.
    if (q >= end) {
        if (moreData)
            return CSS_TOKEN_MORE;
        start = p;
        length = SpanLength(p, q);
        position = q;
        return CSS_TOKEN_IDENT;
    }
    if (*q == '|') {
        start = p;
        length = SpanLength(p, q);
        position = q + 1;
        return CSS_TOKEN_NAMESPACE;
    }
    if (*q != '(') {
        start = p;
        length = SpanLength(p, q);
        position = q;
        return CSS_TOKEN_IDENT;
    }
    const uint32_t code = FunctionCode(p, SpanLength(p, q));
    const char* argument = q + 1;
    const char* r = argument;
    // Counting parentheses keeps nested pairs inside the argument: in "f(a(b)c)" the argument is
    // "a(b)c".
    int depth = 1;
    while (r < end) {
        if (*r == '(') {
            ++depth;
        } else if (*r == ')' && --depth == 0) {
            break;
        }
        ++r;
    }
    // With no more data to come, an unclosed function takes the rest of the span as its argument.
    if (r >= end && moreData)
        return CSS_TOKEN_MORE;
    start = argument;
    length = SpanLength(argument, r);
    TrimArgument(start, length);
    position = r < end ? r + 1 : end;
    return code;
}

}  // namespace

void SetCssValueMode(bool on)
{
    g_valueMode = on;
}

bool CssValueMode()
{
    return g_valueMode;
}

// Success does not mean that a name was found: with no name byte at the position it returns 1 and
// length 0, which callers must test before they read the first byte.
int ScanCssName(const char*& position, const char*& start, int32_t& length, const char* end, bool moreData)
{
    const char* q = position;
    while (q < end && IsNameByte(*q))
        ++q;
    if (q >= end && moreData)
        return 0;
    start = position;
    length = SpanLength(position, q);
    position = q;
    return 1;
}

uint32_t SkipCssComment(const char*& position, const char* end, bool moreData)
{
    // The '*' of the opening "/*" may close it too: "/*/" is a whole comment.
    for (const char* p = position + 1; p + 1 < end; ++p) {
        if (p[0] == '*' && p[1] == '/') {
            position = p + 2;
            return CSS_TOKEN_COMMENT;
        }
    }
    // A cut comment is scanned again from its '/' on the next call; at the end of the data an
    // unclosed one swallows the rest.
    if (moreData)
        return CSS_TOKEN_MORE;
    position = end;
    return CSS_TOKEN_COMMENT;
}

// Tries hexadecimal, then digits after a leading 0, then the general decimal form. It takes no
// sign and leaves the unit to the caller, and the position moves only when a number is returned.
uint32_t ScanCssNumber(const char*& position, const char*& start, int32_t& length, const char* end, bool moreData)
{
    const char* p = position;
    // The prefix tests below read two bytes. A single last byte is a number only if it is a digit.
    if (end - p < 2) {
        if (moreData)
            return CSS_TOKEN_MORE;
        if (p < end && IsAsciiDigit(static_cast<unsigned char>(*p))) {
            start = p;
            length = 1;
            position = p + 1;
            return CSS_NUMBER_INTEGER;
        }
        return CSS_TOKEN_ERROR;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        const char* q = p + 2;
        while (q < end && IsAsciiHexDigit(static_cast<unsigned char>(*q)))
            ++q;
        if (q >= end && moreData)
            return CSS_TOKEN_MORE;
        // "0x" without a hexadecimal digit falls through to the decimal scan, which yields the
        // integer 0 and leaves the 'x' to the unit.
        if (q > p + 2) {
            start = p;
            length = SpanLength(p, q);
            position = q;
            return CSS_NUMBER_HEX;
        }
    }
    if (p[0] == '0' && IsAsciiDigit(static_cast<unsigned char>(p[1]))) {
        const char* q = p + 1;
        bool decimalDigit = false;
        while (q < end && IsAsciiDigit(static_cast<unsigned char>(*q))) {
            // An 8 or 9 rules out octal, so "017" is octal but "018" is an integer.
            decimalDigit = decimalDigit || *q == '8' || *q == '9';
            ++q;
        }
        if (q >= end && moreData)
            return CSS_TOKEN_MORE;
        // A point or an 'e' after the digits passes the text on to the decimal scan, so "01.5" is
        // a real.
        if (q >= end || (*q != '.' && *q != 'e' && *q != 'E')) {
            start = p;
            length = SpanLength(p, q);
            position = q;
            return decimalDigit ? CSS_NUMBER_INTEGER : CSS_NUMBER_OCTAL;
        }
    }
    const char* q = p;
    bool point = false;
    bool exponent = false;
    bool digits = false;
    while (q < end) {
        const char c = *q;
        if (IsAsciiDigit(static_cast<unsigned char>(c))) {
            digits = true;
            ++q;
        } else if (c == '.' && !point && !exponent) {
            point = true;
            // An 'e' counts as an exponent only when a digit follows, with or without a sign
            // between: "1e3" is a real, while "1em" is the integer 1 with the unit em.
            ++q;
        } else if ((c == 'e' || c == 'E') && !exponent && digits) {
            const char* d = q + 1;
            if (d < end && (*d == '+' || *d == '-'))
                ++d;
            if (d >= end && moreData)
                return CSS_TOKEN_MORE;
            if (d >= end || !IsAsciiDigit(static_cast<unsigned char>(*d)))
                break;  // the 'e' is given back, to the unit
            exponent = true;
            q = d;
        } else {
            break;
        }
    }
    // More digits could still come: "12" at the end of a piece may be the start of "123".
    if (q >= end && moreData)
        return CSS_TOKEN_MORE;
    if (!digits)
        return CSS_TOKEN_ERROR;
    start = p;
    length = SpanLength(p, q);
    position = q;
    return point || exponent ? CSS_NUMBER_REAL : CSS_NUMBER_INTEGER;
}

uint32_t GetCssUnit(const char* text, int length)
{
    if (length <= 0)
        return CSS_UNIT_NONE;
    // Whole lengths must agree, so "s" does not match within "ms" and the order of the table does
    // not matter.
    for (const UnitName& unit : kUnits) {
        if (static_cast<int>(std::strlen(unit.name)) == length && AsciiEqualNoCase(unit.name, text, length))
            return unit.code;
    }
    return CSS_UNIT_OTHER;
}

// CSS_TOKEN_MORE also marks the plain end of the data; a caller tells the two apart by whether the
// position has reached the end. After CSS_TOKEN_ERROR the position may or may not have moved, so
// the caller must check it to be sure of progress.
uint32_t GetCssToken(const char*& position, const char*& start, int32_t& length, const char* end, bool moreData)
{
    const char* p = SkipSpace(position, end);
    position = p;
    if (p >= end)
        return CSS_TOKEN_MORE;
    const char c = *p;
    const bool last = p + 1 >= end;
    switch (c) {
    case '!': {
        const char* q = SkipSpace(p + 1, end);
        // "important" has 9 bytes and one more is needed to see that the name stops there, so up
        // to 9 bytes wait for more data.
        if (end - q <= 9 && moreData)
            return CSS_TOKEN_MORE;
        const char* scan = q;
        if (!ScanCssName(scan, start, length, end, moreData))
            return CSS_TOKEN_MORE;
        if (length == 9 && AsciiEqualNoCase(start, "important", 9)) {
            position = scan;
            return CSS_TOKEN_IMPORTANT;
        }
        // Only the '!' and the blanks after it are used up, so in "!foo" the next token is the
        // identifier "foo".
        position = q;
        return CSS_TOKEN_ERROR;
    }
    case '"':
    case '\'': {
        if (last) {
            if (moreData)
                return CSS_TOKEN_MORE;
            position = p + 1;
            return static_cast<unsigned char>(c);
        }
        const char* q = p + 1;
        bool escaped = false;
        while (q < end && *q != c) {
            // A backslash takes the next byte with it, so an escaped quote does not close the
            // string. The text keeps its backslashes, and the token code tells the caller that
            // there are some.
            if (*q == '\\') {
                escaped = true;
                q = end - q >= 2 ? q + 2 : end;
            } else {
                ++q;
            }
        }
        if (q >= end && moreData)
            return CSS_TOKEN_MORE;
        start = p + 1;
        length = SpanLength(start, q < end ? q : end);
        position = q < end ? q + 1 : end;
        return escaped ? CSS_TOKEN_ESCAPED_STRING : CSS_TOKEN_STRING;
    }
    case '#':
    case '.': {
        if (c == '.' && g_valueMode)
            break;  // a number
        if (last && moreData)
            return CSS_TOKEN_MORE;
        const char* scan = p + 1;
        if (!ScanCssName(scan, start, length, end, moreData))
            return CSS_TOKEN_MORE;
        // The position stays on the '#' or '.', so the caller must step over it.
        if (length == 0)
            return CSS_TOKEN_ERROR;
        position = scan;
        return c == '#' ? CSS_TOKEN_HASH : CSS_TOKEN_CLASS;
    }
    case '/':
        if (last && moreData)
            return CSS_TOKEN_MORE;
        if (!last && p[1] == '*')
            return SkipCssComment(position, end, moreData);
        position = p + 1;
        return '/';
    case '<':
        // Waits only while the bytes so far agree with the start of "<!--"; "<a" gives '<' at
        // once. The full opener alone becomes a comment token, and the text after it is tokenized
        // as usual.
        if (end - p < 4 && moreData && std::memcmp(p, "<!--", static_cast<size_t>(end - p)) == 0)
            return CSS_TOKEN_MORE;
        if (end - p >= 4 && std::memcmp(p, "<!--", 4) == 0) {
            position = p + 4;
            return CSS_TOKEN_COMMENT;
        }
        position = p + 1;
        return '<';
    case '@': {
        if (last && moreData)
            return CSS_TOKEN_MORE;
        const char* scan = p + 1;
        if (!ScanCssName(scan, start, length, end, moreData))
            return CSS_TOKEN_MORE;
        if (length == 0)
            return CSS_TOKEN_ERROR;
        position = scan;
        return IsAsciiDigit(static_cast<unsigned char>(*start)) || *start == '-' ? CSS_TOKEN_AT_NUMBER
                                                                                 : CSS_TOKEN_AT_KEYWORD;
    }
    case '[': {
        const char* q = p + 1;
        // A ']' inside quotes or after a backslash does not close the selector: [title="a]b"]
        // gives title="a]b" as its text.
        char quote = 0;
        while (q < end) {
            if (*q == '\\') {
                q = end - q >= 2 ? q + 2 : end;
                continue;
            }
            if (quote) {
                if (*q == quote)
                    quote = 0;
            } else if (*q == '"' || *q == '\'') {
                quote = *q;
            } else if (*q == ']') {
                break;
            }
            ++q;
        }
        if (q >= end)
            return moreData ? CSS_TOKEN_MORE : CSS_TOKEN_ERROR;
        start = p + 1;
        length = SpanLength(start, q);
        position = q + 1;
        return CSS_TOKEN_ATTRIBUTE_SELECTOR;
    }
    case '~':
        if (last && moreData)
            return CSS_TOKEN_MORE;
        if (!last && p[1] == '=') {
            position = p + 2;
            return CSS_TOKEN_INCLUDES;
        }
        position = p + 1;
        return '~';
    // The sign is a token of its own, so "-5px" gives '-' and then a number; WidenNegativeNumber
    // can take the sign back into the text.
    case '-':
        if (last && moreData)
            return CSS_TOKEN_MORE;
        [[fallthrough]];
    case ')':
    case '*':
    case '+':
    case ',':
    case ':':
    case ';':
    case '>':
    case '{':
    case '}':
        position = p + 1;
        return static_cast<unsigned char>(c);
    default:
        if (!IsAsciiDigit(static_cast<unsigned char>(c)))
            return ScanIdentifierOrFunction(position, start, length, end, moreData);
        break;
    }

    // A number and its unit.
    const char* scan = p;
    // Scans with a copy, so that "12p" cut before its 'x' leaves the position at the '1' and the
    // number is read whole next time.
    const uint32_t kind = ScanCssNumber(scan, start, length, end, moreData);
    if (kind == CSS_TOKEN_MORE || kind == CSS_TOKEN_ERROR)
        return kind;
    const char* unit = scan;
    // The run takes digits too, so "12px3" is one number with the unit text "px3", which is
    // CSS_UNIT_OTHER.
    while (scan < end && (IsAsciiAlnum(static_cast<unsigned char>(*scan)) || *scan == '%'))
        ++scan;
    if (scan >= end && moreData)
        return CSS_TOKEN_MORE;
    position = scan;
    // Both codes carry bit 0x100, so the OR keeps them separable: integer 0x120 with px 0x105
    // gives 0x125, from which the masks recover both.
    return kind | GetCssUnit(unit, SpanLength(unit, scan));
}

float ParseCssNumber(const char* text, int length)
{
    if (!text || length <= 0 || length > 63)
        return 0.0f;
    char copy[64];
    std::memcpy(copy, text, static_cast<size_t>(length));
    const char* b = copy;
    const char* e = copy + length;
    // std::from_chars accepts a leading '-' but not a '+'.
    if (*b == '+')
        ++b;
    float value = 0.0f;
    const std::from_chars_result result = std::from_chars(b, e, value);
    // A text that is no number or is out of range for a float gives 0; bytes after a valid number
    // are ignored.
    if (result.ec != std::errc())
        return 0.0f;
    return value;
}

// Reads exactly three components, separated by commas, and clamps them to 0..255. "255, 50%, 0"
// gives 255, 127 (127.5 truncated) and 0, packed as 255 | 127 << 8 = 32767. A packed color is
// never negative, so -1 is free to mean failure.
int32_t ParseCssRgb(const char* text, int length)
{
    if (!text || length < 0)
        return -1;
    if (length > 4095)
        length = 4095;
    const char* p = text;
    const char* end = text + length;
    int components[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        p = SkipSpace(p, end);
        bool negative = false;
        // ScanCssNumber takes no sign, so it is read here and applied after conversion; a negative
        // component then clamps to 0.
        if (p < end && (*p == '-' || *p == '+')) {
            negative = *p == '-';
            ++p;
        }
        if (p >= end || !(IsAsciiDigit(static_cast<unsigned char>(*p)) || *p == '.'))
            return -1;
        const char* start = nullptr;
        int32_t numberLength = 0;
        const uint32_t kind = ScanCssNumber(p, start, numberLength, end, false);
        if (kind == CSS_TOKEN_ERROR || kind == CSS_TOKEN_MORE || kind == CSS_NUMBER_HEX)
            return -1;
        p = SkipSpace(p, end);
        double value = 0;
        if (p < end && *p == '%') {
            ++p;
            value = std::trunc(static_cast<double>(ParseCssNumber(start, numberLength)) * 255.0 / 100.0);
        } else if (kind == CSS_NUMBER_INTEGER || kind == CSS_NUMBER_OCTAL) {
            // Leading zeros do not change the base: "010" is 10. Stopping at 1000 bounds the value
            // for long digit runs, and the clamp gives 255 all the same.
            for (int32_t k = 0; k < numberLength && value < 1000; ++k)
                value = value * 10 + (start[k] - '0');
        } else {
            // A real number is accepted only as a percentage, so "1.5" fails and "1.5%" passes.
            return -1;
        }
        if (negative)
            value = -value;
        components[i] = value < 0 ? 0 : value > 255 ? 255 : static_cast<int>(value);
        p = SkipSpace(p, end);
        if (i < 2) {
            if (p >= end || *p != ',')
                return -1;
            ++p;
        } else if (p != end) {
            return -1;
        }
    }
    return components[0] | components[1] << 8 | components[2] << 16;
}
