// doc/text/CharacterReferences.cpp
// Replacement of character references; the entities of HTML 4.0 and five upper-case names.
#include "doc/text/CharacterReferences.h"

#include "doc/text/AsciiClasses.h"
#include "doc/text/NameTable.h"

#include <cstring>

namespace {

// Replaces numeric and named character references in a text buffer with single bytes, working in
// place. The name, code and start tables together translate a name to a code point, and a second
// table then turns code points outside Latin-1 into a near byte or into nothing.
// ReplaceCharacterEntities scans the text and uses both steps, and what it can't recognise as a
// reference stays as text. The names are grouped by length, and each one's position must match
// that of its code, so the tables have to be changed together.
const char* const kEntityNames[] = {
    "Mu",      "Nu",      "Pi",      "Xi",      "ge",      "gt",      "le",       "lt",     "mu",     "ne",
    "ni",      "nu",      "or",      "pi",      "xi",      "GT",      "LT",       "Chi",    "ETH",    "Eta",
    "Phi",     "Psi",     "Rho",     "Tau",     "amp",     "and",     "ang",      "cap",    "chi",    "cup",
    "deg",     "eta",     "eth",     "int",     "loz",     "lrm",     "not",      "phi",    "piv",    "psi",
    "reg",     "rho",     "rlm",     "shy",     "sim",     "sub",     "sum",      "sup",    "tau",    "uml",
    "yen",     "zwj",     "AMP",     "Auml",    "Beta",    "Euml",    "Iota",     "Iuml",   "Ouml",   "Uuml",
    "Yuml",    "Zeta",    "auml",    "beta",    "bull",    "cent",    "circ",     "cong",   "copy",   "dArr",
    "darr",    "emsp",    "ensp",    "euml",    "euro",    "fnof",    "hArr",     "harr",   "iota",   "isin",
    "iuml",    "lArr",    "lang",    "larr",    "macr",    "nbsp",    "nsub",     "ordf",   "ordm",   "ouml",
    "para",    "part",    "perp",    "prod",    "prop",    "quot",    "rArr",     "rang",   "rarr",   "real",
    "sdot",    "sect",    "sube",    "sup1",    "sup2",    "sup3",    "supe",     "uArr",   "uarr",   "uuml",
    "yuml",    "zeta",    "zwnj",    "QUOT",    "COPY",    "AElig",   "Acirc",    "Alpha",  "Aring",  "Delta",
    "Ecirc",   "Gamma",   "Icirc",   "Kappa",   "OElig",   "Ocirc",   "Omega",    "Prime",  "Sigma",  "THORN",
    "Theta",   "Ucirc",   "acirc",   "acute",   "aelig",   "alpha",   "aring",    "asymp",  "bdquo",  "cedil",
    "clubs",   "crarr",   "delta",   "diams",   "ecirc",   "empty",   "equiv",    "exist",  "frasl",  "gamma",
    "icirc",   "iexcl",   "image",   "infin",   "kappa",   "laquo",   "lceil",    "ldquo",  "lsquo",  "mdash",
    "micro",   "minus",   "nabla",   "ndash",   "notin",   "ocirc",   "oelig",    "oline",  "omega",  "oplus",
    "pound",   "prime",   "radic",   "raquo",   "rceil",   "rdquo",   "rsquo",    "sbquo",  "sigma",  "szlig",
    "theta",   "thorn",   "tilde",   "times",   "trade",   "ucirc",   "upsih",    "Aacute", "Agrave", "Atilde",
    "Ccedil",  "Dagger",  "Eacute",  "Egrave",  "Iacute",  "Igrave",  "Lambda",   "Ntilde", "Oacute", "Ograve",
    "Oslash",  "Otilde",  "Scaron",  "Uacute",  "Ugrave",  "Yacute",  "aacute",   "agrave", "atilde", "brvbar",
    "ccedil",  "curren",  "dagger",  "divide",  "eacute",  "egrave",  "forall",   "frac12", "frac14", "frac34",
    "hearts",  "hellip",  "iacute",  "igrave",  "iquest",  "lambda",  "lfloor",   "lowast", "lsaquo", "middot",
    "ntilde",  "oacute",  "ograve",  "oslash",  "otilde",  "otimes",  "permil",   "plusmn", "rfloor", "rsaquo",
    "scaron",  "sigmaf",  "spades",  "there4",  "thinsp",  "uacute",  "ugrave",   "weierp", "yacute", "Epsilon",
    "Omicron", "Upsilon", "alefsym", "epsilon", "omicron", "upsilon", "thetasym",
};
// Runs parallel to kEntityNames: "lt" is at index 7 there, and index 7 here is 60. Adding a name
// means inserting its code at the same position and raising each later start in kEntityStarts by
// one.
const int32_t kEntityCodes[] = {
    924,  925,  928,  926,  8805, 62,   8804, 60,   956,  8800, 8715, 957,  8744, 960,  958,  62,   60,   935,  208,
    919,  934,  936,  929,  932,  38,   8743, 8736, 8745, 967,  8746, 176,  951,  240,  8747, 9674, 8206, 172,  966,
    982,  968,  174,  961,  8207, 173,  8764, 8834, 8721, 8835, 964,  168,  165,  8205, 38,   196,  914,  203,  921,
    207,  214,  220,  376,  918,  228,  946,  8226, 162,  710,  8773, 169,  8659, 8595, 8195, 8194, 235,  8364, 402,
    8660, 8596, 953,  8712, 239,  8656, 9001, 8592, 175,  160,  8836, 170,  186,  246,  182,  8706, 8869, 8719, 8733,
    34,   8658, 9002, 8594, 8476, 8901, 167,  8838, 185,  178,  179,  8839, 8657, 8593, 252,  255,  950,  8204, 34,
    169,  198,  194,  913,  197,  916,  202,  915,  206,  922,  338,  212,  937,  8243, 931,  222,  920,  219,  226,
    180,  230,  945,  229,  8776, 8222, 184,  9827, 8629, 948,  9830, 234,  8709, 8801, 8707, 8260, 947,  238,  161,
    8465, 8734, 954,  171,  8968, 8220, 8216, 8212, 181,  8722, 8711, 8211, 8713, 244,  339,  8254, 969,  8853, 163,
    8242, 8730, 187,  8969, 8221, 8217, 8218, 963,  223,  952,  254,  732,  215,  8482, 251,  978,  193,  192,  195,
    199,  8225, 201,  200,  205,  204,  923,  209,  211,  210,  216,  213,  352,  218,  217,  221,  225,  224,  227,
    166,  231,  164,  8224, 247,  233,  232,  8704, 189,  188,  190,  9829, 8230, 237,  236,  191,  955,  8970, 8727,
    8249, 183,  241,  243,  242,  248,  245,  8855, 8240, 177,  8971, 8250, 353,  962,  9824, 8756, 8201, 250,  249,
    8472, 253,  917,  927,  933,  8501, 949,  959,  965,  977,
};
// Entries of names of length L run from kEntityStarts[L] to kEntityStarts[L + 1].
const uint16_t kEntityStarts[] = {0, 0, 0, 17, 53, 115, 187, 249, 256, 257};

// 8 is the length of the longest name, "thetasym", and 257 is where its group ends in
// kEntityStarts.
const NameTable kEntityTable = {kEntityNames, kEntityCodes, kEntityStarts, 8, 257};

// Written for a code point that has no byte of its own and no fallback, and for a numeric
// reference with the value 0.
constexpr unsigned char kUnknownCharacter = 0x81;
// Keeps long digit strings from overflowing a 32-bit long: the largest value before the cap is
// applied is 0x110000 * 16 + 15, or 17825807. The cap itself has no mapping, so such references
// end as kUnknownCharacter.
constexpr long kCodePointCap = 0x110000;  // values above Unicode's range stop growing here

struct Fallback {
    long codePoint;
    // 0 means that the character produces no output at all.
    int byte;
};

// Dashes, quotes and spaces become their plain ASCII forms, while the soft hyphen (173) and the
// zero-width and direction marks (8204 to 8207) vanish.
const Fallback kFallbacks[] = {
    {8211, '-'}, {8212, '-'}, {8722, '-'}, {8216, '\''}, {8217, '\''}, {8218, '\''}, {8220, '"'}, {8221, '"'},
    {8222, '"'}, {8226, '*'}, {8249, '<'}, {8250, '>'},  {8260, '/'},  {8364, 128},  {8465, 'I'}, {8472, 'P'},
    {8476, 'R'}, {8482, 153}, {710, '^'},  {732, '~'},   {352, 'S'},   {353, 's'},   {376, 'Y'},  {402, 'f'},
    {8194, ' '}, {8195, ' '}, {8201, ' '}, {173, 0},     {8204, 0},    {8205, 0},    {8206, 0},   {8207, 0},
};

// Tells which names count in strict mode without a closing semicolon. Case matters, so "amp" and
// "AMP" pass but "Amp" does not. The lengths are compared first because the name points into
// running text and has no terminator.
bool StrictName(const char* name, int length)
{
    static const char* const kNames[] = {"gt", "lt", "amp", "quot", "GT", "LT", "AMP", "QUOT"};
    for (const char* n : kNames) {
        if (static_cast<int>(std::strlen(n)) == length && std::memcmp(n, name, static_cast<size_t>(length)) == 0)
            return true;
    }
    return false;
}

}  // namespace

int MapCodePointToLatin1(long codePoint)
{
    // The table is searched before the Latin-1 range, otherwise 173 would come out as itself
    // instead of being dropped.
    for (const Fallback& f : kFallbacks) {
        if (f.codePoint == codePoint)
            return f.byte;
    }
    // Values up to 255 pass unchanged, so 233 gives 233. The Greek alpha, 945, is in neither place
    // and gives kUnknownCharacter, as do 0 and negative values.
    if (codePoint >= 1 && codePoint <= 255)
        return static_cast<int>(codePoint);
    return kUnknownCharacter;
}

// The name needs no terminator. ReplaceCharacterEntities takes a negative result to mean that
// there is no such entity.
int GetEntityValue(const char* name, int length)
{
    return kEntityTable.Lookup(name, length, -1, true);
}

const NameTable& EntityTable()
{
    return kEntityTable;
}

// Returns the new length, which is never more than the old one, and writes no terminator; bytes
// beyond it keep their old contents. For "a&lt;b" the scan starts at index 1, writes '<' there,
// moves the "b" down to index 2 and returns 3.
int ReplaceCharacterEntities(char* text, int length, bool strict)
{
    if (!text || length <= 0)
        return 0;
    // Text up to the first '&' stays where it is; after it, runs without one move as a whole.
    const char* first = static_cast<const char*>(std::memchr(text, '&', static_cast<size_t>(length)));
    if (!first)
        return length;
    int r = static_cast<int>(first - text);
    // The write position never passes the read position, because a reference takes at least two
    // bytes and writes at most one. That is what allows the work to be done in the same buffer.
    int w = r;
    while (r < length) {
        if (text[r] != '&') {
            const char* amp = static_cast<const char*>(std::memchr(text + r, '&', static_cast<size_t>(length - r)));
            const int runEnd = amp ? static_cast<int>(amp - text) : length;
            // Source and target can overlap once a reference has shortened the text, so memcpy
            // would not do.
            std::memmove(text + w, text + r, static_cast<size_t>(runEnd - r));
            w += runEnd - r;
            r = runEnd;
            continue;
        }
        // Stays negative unless a reference is recognised, which is how the code after both
        // branches tells them apart.
        long value = -1;
        int next = r + 1;
        if (next < length && text[next] == '#') {
            int q = next + 1;
            bool hex = false;
            // The x counts only with a hex digit after it. In "&#xg;" the number is therefore read
            // as decimal with no digits, which gives kUnknownCharacter followed by the text "xg;".
            if (q + 1 < length && (text[q] == 'x' || text[q] == 'X') &&
                IsAsciiHexDigit(static_cast<unsigned char>(text[q + 1]))) {
                hex = true;
                ++q;
            }
            value = 0;
            while (q < length) {
                const unsigned char c = static_cast<unsigned char>(text[q]);
                int digit = -1;
                if (IsAsciiDigit(c))
                    digit = c - '0';
                else if (hex && IsAsciiHexDigit(c))
                    digit = AsciiLower(c) - 'a' + 10;
                // The first character that is not a digit of the base ends the number and remains
                // text: "&#65B" gives "AB", while "&#x41;" gives "A".
                if (digit < 0)
                    break;
                value = value * (hex ? 16 : 10) + digit;
                // Checked after every digit, so the remaining digits are still consumed and don't
                // turn up in the output.
                if (value > kCodePointCap)
                    value = kCodePointCap;
                ++q;
            }
            // The semicolon is optional for numeric references, in strict mode too.
            if (q < length && text[q] == ';')
                ++q;
            next = q;
            // Covers "&#0;" as well as "&#" with no digits at all.
            if (value == 0) {
                text[w++] = static_cast<char>(kUnknownCharacter);
                r = next;
                continue;
            }
        } else {
            int q = next;
            // Reads up to nine characters, one more than the longest name, so that a longer word
            // is seen as too long instead of being cut to eight. "&thetasyms" thus stays text.
            while (q < length && q - next < 9 && IsAsciiAlnum(static_cast<unsigned char>(text[q])))
                ++q;
            const int nameLength = q - next;
            // The whole run of letters and digits has to be a name; no shorter prefix is tried, so
            // "&ampx" is not read as "&amp" and an x.
            if (nameLength >= 1 && nameLength <= 8)
                value = GetEntityValue(text + next, nameLength);
            // A semicolon completes any known name and is swallowed with it. Without one, strict
            // mode accepts just the names in StrictName: "&lt 1" is replaced but "&copy 1" stays,
            // whereas non-strict mode replaces both.
            if (value >= 0) {
                if (q < length && text[q] == ';')
                    ++q;
                else if (strict && !StrictName(text + next, nameLength))
                    value = -1;
            }
            next = q;
        }
        if (value < 0) {
            // Moving on by one byte guarantees progress; the characters after the '&' are then
            // copied as an ordinary run.
            text[w++] = text[r++];  // the '&' stays text; scanning goes on after it
            continue;
        }
        const int byte = MapCodePointToLatin1(value);
        // A zero byte is left out, so "a&shy;b" becomes "ab".
        if (byte != 0)
            text[w++] = static_cast<char>(byte);
        // Reading goes on behind the reference, so a replaced character is never scanned again:
        // "&amp;lt;" becomes "&lt;" and not "<".
        r = next;
    }
    return w;
}
