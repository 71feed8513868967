// doc/charset/CharsetNames.cpp
// The alias table of character-set names and the mapping of decoded characters to bytes.
#include "doc/charset/CharsetNames.h"

#include <strings.h>

namespace {

// Maps alias names of character sets to a canonical name, checks that a name is made of printable
// characters, and turns code points into single bytes. These three jobs do not call one another.
// The alias table is read by GetCanonicalCharset for a lookup and by CharsetAliasAt for walking it
// by index, with CharsetAliasCount as the bound. The table is constant, so the pointers handed out
// stay valid for the whole run and are not freed.
struct CharsetAlias {
    const char* alias;
    const char* canonical;
};

// Searched in order; some names appear twice, as they always have.
constexpr CharsetAlias kAliases[] = {
    {"iso-8859-10", "iso-8859-10"},
    {"iso-8859-10", "iso-8859-10"},
    {"iso-8859-11", "iso-8859-11"},
    {"iso-8859-11", "iso-8859-11"},
    {"iso-8859-13", "iso-8859-13"},
    {"iso-8859-13", "iso-8859-13"},
    {"koi8-r", "koi8-r"},
    {"koi8-r", "koi8-r"},
    {"cskoi8r", "koi8-r"},
    {"utf-8", "utf-8"},
    {"utf8", "utf-8"},
    {"iso-8859-3", "iso-8859-3"},
    {"iso_8859-3:1988", "iso-8859-3"},
    {"csisolatin3", "iso-8859-3"},
    {"latin3", "iso-8859-3"},
    {"iso-ir-109", "iso-8859-3"},
    {"l3", "iso-8859-3"},
    {"iso-8859-3", "iso-8859-3"},
    {"iso_8859-3", "iso-8859-3"},
    {"iso-8859-4", "iso-8859-4"},
    {"iso_8859-4:1988", "iso-8859-4"},
    {"csisolatin4", "iso-8859-4"},
    {"latin4", "iso-8859-4"},
    {"l4", "iso-8859-4"},
    {"iso-8859-4", "iso-8859-4"},
    {"iso_8859-4", "iso-8859-4"},
    {"iso-ir-110", "iso-8859-4"},
    {"iso-8859-5", "iso-8859-5"},
    {"iso-8859-5", "iso-8859-5"},
    {"csisolatincyrillic", "iso-8859-5"},
    {"iso-ir-144", "iso-8859-5"},
    {"cyrillic", "iso-8859-5"},
    {"iso_8859-5:1988", "iso-8859-5"},
    {"iso_8859-5", "iso-8859-5"},
    {"iso-8859-6", "iso-8859-6"},
    {"iso-ir-127", "iso-8859-6"},
    {"arabic", "iso-8859-6"},
    {"ecma-114", "iso-8859-6"},
    {"iso-8859-6", "iso-8859-6"},
    {"iso_8859-6", "iso-8859-6"},
    {"iso_8859-6:1987", "iso-8859-6"},
    {"csisolatinarabic", "iso-8859-6"},
    {"asmo-708", "iso-8859-6"},
    {"iso-8859-7", "iso-8859-7"},
    {"elot_928", "iso-8859-7"},
    {"iso-ir-126", "iso-8859-7"},
    {"ecma-118", "iso-8859-7"},
    {"iso_8859-7:1987", "iso-8859-7"},
    {"csisolatingreek", "iso-8859-7"},
    {"greek8", "iso-8859-7"},
    {"greek", "iso-8859-7"},
    {"iso-8859-7", "iso-8859-7"},
    {"iso_8859-7", "iso-8859-7"},
    {"iso-8859-8", "iso-8859-8"},
    {"iso_8859-8:1988", "iso-8859-8"},
    {"csisolatinhebrew", "iso-8859-8"},
    {"hebrew", "iso-8859-8"},
    {"iso-ir-138", "iso-8859-8"},
    {"iso-8859-8", "iso-8859-8"},
    {"iso_8859-8", "iso-8859-8"},
    {"iso-8859-9", "iso-8859-9"},
    {"iso_8859-9:1989", "iso-8859-9"},
    {"latin5", "iso-8859-9"},
    {"csisolatin5", "iso-8859-9"},
    {"iso-8859-9", "iso-8859-9"},
    {"iso-ir-148", "iso-8859-9"},
    {"l5", "iso-8859-9"},
    {"iso_8859-9", "iso-8859-9"},
    {"windows-1256", "windows-1256"},
    {"windows-1256", "windows-1256"},
    {"iso-8859-14", "iso-8859-14"},
    {"iso-8859-14", "iso-8859-14"},
    {"utf-16", "utf-16"},
    {"utf-16", "utf-16"},
    {"iso-8859-15", "iso-8859-15"},
    {"iso-8859-15", "iso-8859-15"},
    {"iso-8859-2", "iso-8859-2"},
    {"iso_8859-2:1987", "iso-8859-2"},
    {"csisolatin2", "iso-8859-2"},
    {"latin2", "iso-8859-2"},
    {"iso-ir-101", "iso-8859-2"},
    {"iso-8859-2", "iso-8859-2"},
    {"iso_8859-2", "iso-8859-2"},
    {"l2", "iso-8859-2"},
    {"iso-8859-1", "iso-8859-1"},
    {"cp819", "iso-8859-1"},
    {"iso_8859-1:1987", "iso-8859-1"},
    {"csisolatin1", "iso-8859-1"},
    {"ibm819", "iso-8859-1"},
    {"iso-ir-100", "iso-8859-1"},
    {"latin1", "iso-8859-1"},
    {"l1", "iso-8859-1"},
    {"iso-8859-1", "iso-8859-1"},
    {"iso_8859-1", "iso-8859-1"},
    {"csunicodeibm2039", "iso-8859-1"},
    {"x-sjis", "shift_jis"},
};

constexpr int kAliasCount = static_cast<int>(sizeof kAliases / sizeof kAliases[0]);
// Stops the build when a pair is added or lost without changing this number; repeated pairs count
// too.
static_assert(kAliasCount == 96, "the alias table holds 96 pairs");

}  // namespace

// The first match wins, with case ignored: "LATIN1" gives "iso-8859-1" and "X-SJIS" gives
// "shift_jis". A name that is not in the table comes back as it was spelled, so "Shift_JIS", which
// is no alias here, keeps its capitals. Null gives an empty string.
std::string GetCanonicalCharset(const char* name)
{
    if (!name)
        return {};
    for (const CharsetAlias& entry : kAliases) {
        if (strcasecmp(entry.alias, name) == 0)
            return entry.canonical;
    }
    return name;
}

int CharsetAliasCount()
{
    return kAliasCount;
}

// Valid indexes run from 0 to CharsetAliasCount() - 1; outside them both results are set to null
// rather than left as they were.
void CharsetAliasAt(int index, const char*& alias, const char*& canonical)
{
    if (index < 0 || index >= kAliasCount) {
        alias = canonical = nullptr;
        return;
    }
    alias = kAliases[index].alias;
    canonical = kAliases[index].canonical;
}

// Accepts 1 to 64 bytes from 0x21 to 0x7E, so spaces, control characters and non-ASCII bytes are
// refused. The alias table is not consulted: an unknown name made of such characters passes.
bool IsUsableCharsetName(const char* name)
{
    if (!name || !*name)
        return false;
    size_t length = 0;
    for (const char* p = name; *p; ++p, ++length) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // length counts the bytes before this one, so it is 64 at the 65th byte, and a name of
        // exactly 64 bytes passes.
        if (c <= 0x20 || c >= 0x7F || length >= 64)
            return false;
    }
    return true;
}

// Code points below 0x100 keep their number, so 0xE9 gives 0xE9. The euro and trade mark signs get
// the bytes they have in Windows-1252, 0x80 and 0x99; other characters above 0xFF, such as 0x2019,
// give kUnknownCharacter. The mapping cannot be reversed, since code point 0x80 also gives 128.
unsigned char CodePointToLatin1(uint32_t codePoint)
{
    if (codePoint < 0x100)
        return static_cast<unsigned char>(codePoint);
    if (codePoint == 0x20AC)
        return 128;
    if (codePoint == 0x2122)
        return 153;
    return kUnknownCharacter;
}
