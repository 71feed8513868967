// doc/attr/AttrConversion.cpp
// Attribute by attribute: flags, numbers, lengths, keywords, colours, addresses and texts.
#include "doc/attr/AttrConversion.h"

#include "doc/attr/AttrContext.h"
#include "doc/attr/AttrKeywords.h"
#include "doc/attr/FontNumberSource.h"
#include "doc/css/CssMemory.h"
#include "doc/css/CssStyleAttribute.h"
#include "doc/attr/NumberList.h"
#include "doc/attr/ValueMemory.h"
#include "doc/css/CssNames.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/text/AsciiClasses.h"
#include "doc/text/CharacterReferences.h"
#include "doc/text/ColorParser.h"
#include "doc/text/TextConversion.h"
#include "url/registry/Url.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRegistry.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// WorkText cuts longer text at this many bytes without a sign to the caller. Text copied by
// PlainString or CopyAttrText does not pass through it and keeps its full length.
constexpr int kTextLimit = 4096;  // lengths, addresses and handlers are read to this
// Size of the stack array in CoordsValue; numbers after the 1024th are dropped.
constexpr int kMaxCoords = 1024;
// ParseMediaAttr rejects longer text outright, while ParseMetaRefresh reads the first 4095 bytes
// of it.
constexpr int kMaxMediaText = 4095;

// With a ValueMemory the block belongs to that memory; without one it comes from new[] and the
// value built on it has to be marked as owned.
char* Allocate(ValueMemory* memory, size_t n)
{
    return memory ? static_cast<char*>(memory->Allocate(n)) : new char[n];
}

// The third field marks the text as owned exactly when there is no value memory, so the text must
// have been allocated with this same cx.memory.
AttrValue StringValue(const AttrContext& cx, char* text)
{
    return {ATTR_TYPE_STRING, reinterpret_cast<uintptr_t>(text), cx.memory == nullptr};
}

// Copies the bytes as written, character references included. The length must not be negative,
// since the terminator is written at copy[length]; a length of 0 gives an empty string, not a
// missing value.
AttrValue PlainString(const AttrContext& cx, const char* text, int length)
{
    char* copy = Allocate(cx.memory, static_cast<size_t>(length) + 1);
    if (length > 0)
        std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = '\0';
    return StringValue(cx, copy);
}

// A bounded, NUL-terminated working copy of an attribute's text.
struct WorkText {
    char bytes[kTextLimit + 1];
    int length = 0;

    WorkText(const char* text, int n)
    {
        // A negative length counts as 0 and 5000 becomes 4096, which leaves the last byte of the
        // array for the terminator.
        length = n < 0 ? 0 : n > kTextLimit ? kTextLimit : n;
        if (length)
            std::memcpy(bytes, text, static_cast<size_t>(length));
        bytes[length] = '\0';
    }
};

// The length is compared first, so a text shorter than the prefix is not read past its end.
bool StartsWithNoCase(const char* text, int length, const char* prefix)
{
    const int n = static_cast<int>(std::strlen(prefix));
    return length >= n && AsciiEqualNoCase(text, prefix, n);
}

// Matches the whole text, not a prefix; the text needs no terminator because its length is checked
// before the bytes.
bool EqualsNoCase(const char* text, int length, const char* word)
{
    return static_cast<int>(std::strlen(word)) == length && AsciiEqualNoCase(text, word, length);
}

// The Url is copied to where the value lives, so the caller's temporary may go away. Ownership
// follows the same rule as for strings.
AttrValue UrlValue(const AttrContext& cx, const Url& url)
{
    Url* stored = CopyUrlToPool(&url, cx.memory);
    return {ATTR_TYPE_URL, reinterpret_cast<uintptr_t>(stored), cx.memory == nullptr};
}

// ConvertAttrValue hands these codes to LengthValue before its own switch, so they need no case
// there.
bool IsLengthAttr(int code)
{
    switch (code) {
    case ATTR_WIDTH:
    case ATTR_HEIGHT:
    case ATTR_BORDER:
    case ATTR_VSPACE:
    case ATTR_HSPACE:
    case ATTR_COLSPAN:
    case ATTR_ROWSPAN:
    case ATTR_SPAN:
    case ATTR_MAXLENGTH:
    case ATTR_ICONBORDER:
    case ATTR_CELLSPACING:
    case ATTR_CELLPADDING:
    case ATTR_MARGINWIDTH:
    case ATTR_MARGINHEIGHT:
        return true;
    default:
        return false;
    }
}

// Turns a length or count into one number, with a percentage stored as a negative one: WIDTH "50%"
// gives -50 and "50" gives 50. Other negative input is raised to 0 or 1 first, so below zero can
// only mean percent.
AttrValue LengthValue(int code, const char* text, int length, bool hasValue, bool fromScript, bool decoded)
{
    WorkText work(text, hasValue ? length : 0);
    // References are replaced before the first character is tested, so a number may itself be
    // written with references.
    if (!decoded)
        work.length = ReplaceCharacterEntities(work.bytes, work.length, false);
    const char first = work.length ? work.bytes[0] : '\0';
    // Only a digit or a sign may come first; even a leading space makes the text no number. BORDER
    // and ICONBORDER then count as 1, which covers both a bare BORDER and BORDER=yes; the others
    // get no value.
    if (!(IsAsciiDigit(static_cast<unsigned char>(first)) || first == '-' || first == '+')) {
        if (code == ATTR_BORDER || code == ATTR_ICONBORDER)
            return AttrValue::Number(1);
        return {};
    }
    int32_t value = ParseDecimal(work.bytes, work.length);
    // Spans are at least 1, so "0" and "-2" both give 1. Margins get the same minimum when a
    // script sets them, but from markup "0" stays 0.
    if (code == ATTR_COLSPAN || code == ATTR_ROWSPAN || code == ATTR_SPAN ||
        (fromScript && (code == ATTR_MARGINWIDTH || code == ATTR_MARGINHEIGHT))) {
        if (value <= 0)
            value = 1;
    } else if (value < 0) {
        value = 0;
    }
    // Markup needs the '%' as the very last character, so "50% " with a trailing space is a plain
    // 50; from a script it may stand anywhere. Reading length - 1 is valid because the test of the
    // first character has ruled out empty text.
    if (code == ATTR_WIDTH || code == ATTR_HEIGHT) {
        const bool percent = fromScript ? std::memchr(work.bytes, '%', static_cast<size_t>(work.length)) != nullptr
                                        : work.bytes[work.length - 1] == '%';
        if (percent)
            value = -value;
    }
    // Spacing is capped at 253: 253 stays, and 254 or 300 becomes 253.
    if ((code == ATTR_VSPACE || code == ATTR_HSPACE) && value >= 254)
        value = 253;
    return AttrValue::Number(value);
}

// START of IMG: 2 when MOUSEOVER and FILEOPEN are both named, 1 for MOUSEOVER alone.
int32_t ImageStart(const char* text, int length)
{
    bool mouseOver = false;
    bool fileOpen = false;
    int i = 0;
    // Each pass takes one part up to a comma and trims it. For " mouseover , FileOpen" the parts
    // are "mouseover" and "FileOpen", and the result is 2; the order and case of the words do not
    // matter.
    while (i <= length) {
        int j = i;
        while (j < length && text[j] != ',')
            ++j;
        int b = i;
        while (b < j && IsAsciiSpace(static_cast<unsigned char>(text[b])))
            ++b;
        int e = j;
        while (e > b && IsAsciiSpace(static_cast<unsigned char>(text[e - 1])))
            --e;
        mouseOver = mouseOver || EqualsNoCase(text + b, e - b, "MOUSEOVER");
        fileOpen = fileOpen || EqualsNoCase(text + b, e - b, "FILEOPEN");
        i = j + 1;
    }
    if (mouseOver && fileOpen)
        return 2;
    // FILEOPEN without MOUSEOVER gives 0, the same as text naming neither.
    return mouseOver ? 1 : 0;
}

// Collects the numbers on the stack first, because the list is created with its final count.
AttrValue CoordsValue(const AttrContext& cx, const char* text, int length)
{
    int32_t numbers[kMaxCoords];
    int count = 0;
    int i = 0;
    while (i < length && count < kMaxCoords) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Whatever is neither digit nor sign separates numbers, so "10,20.5" yields 10, 20 and 5.
        if (!IsAsciiDigit(c) && c != '-' && c != '+') {
            ++i;
            continue;
        }
        // A sign starts a new number even without a separator: "10-20" is read as 10 and -20, and
        // the latter is stored as 0.
        int j = i + 1;
        while (j < length && IsAsciiDigit(static_cast<unsigned char>(text[j])))
            ++j;
        const int32_t n = ParseDecimal(text + i, j - i);
        numbers[count++] = n < 0 ? 0 : n;
        i = j;
    }
    bool anyDigit = false;
    for (int k = 0; k < length && !anyDigit; ++k)
        anyDigit = IsAsciiDigit(static_cast<unsigned char>(text[k]));
    // Text without a digit, empty text included, becomes a list of one 0. This also replaces
    // entries that lone signs may have left, and it keeps the list from being empty.
    if (!anyDigit) {
        numbers[0] = 0;
        count = 1;
    }
    NumberList* list = NumberList::Create(count, cx.memory);
    for (int k = 0; k < count; ++k)
        list->numbers[k] = numbers[k];
    return {ATTR_TYPE_NUMBER_LIST, reinterpret_cast<uintptr_t>(list), cx.memory == nullptr};
}

// Stores the form's address as resolved text rather than as a Url. Without a base address, or for
// empty text, the text is kept exactly as written.
AttrValue ActionValue(const AttrContext& cx, const char* text, int length)
{
    if (!cx.baseUrl || length <= 0)
        return PlainString(cx, text, length);
    WorkText work(text, length);
    // Trimming comes before the references are replaced, so a line break written as a reference is
    // not removed by this step.
    TrimAndRemoveLineBreaks(work.bytes, work.length);
    if (!cx.decoded)
        work.length = ReplaceCharacterEntities(work.bytes, work.length, true);
    // Replacing references can shorten the text, and GetResolvedUrl gets only the pointer, so the
    // terminator has to be set again at the new end.
    work.bytes[work.length] = '\0';
    UrlRegistry* registry = UrlRegistry::Current();
    if (!registry)
        return PlainString(cx, work.bytes, work.length);
    const Url url = registry->GetResolvedUrl(cx.baseUrl, work.bytes, false);
    const char* full = url.GetNameWithAnchor(URL_NAME_FULL);
    // The name is copied while the local url is still alive; a null name becomes an empty string.
    return PlainString(cx, full ? full : "", full ? static_cast<int>(std::strlen(full)) : 0);
}

// TYPE on elements other than STYLE, LINK, EMBED, APPLET and OBJECT.
int32_t TypeNumber(int elementType, const char* text, int length, bool fromScript)
{
    // A single letter is case-sensitive here, since 'a' and 'A' choose different list styles.
    // INPUT is left out and has its type looked up as a keyword.
    if (length == 1 && elementType != HE_INPUT) {
        switch (text[0]) {
        case 'a':
            return CSS_VALUE_LOWER_ALPHA;
        case 'A':
            return CSS_VALUE_UPPER_ALPHA;
        case 'i':
            return CSS_VALUE_LOWER_ROMAN;
        case 'I':
            return CSS_VALUE_UPPER_ROMAN;
        case 'n':
        case 'N':
            return fromScript ? CSS_VALUE_DECIMAL : 1;
        default:
            // An unknown single character, such as "1", gives 1 from markup but 0 from a script.
            return fromScript ? 0 : 1;
        }
    }
    return KeywordToAttrValue(elementType, ATTR_TYPE, GetAttrKeyword(text, length));
}

// The result is kept within 1 to 7. With a base of 3, "+2" gives 5, "-4" gives -1 and so 1, and
// "+9" gives 12 and so 7; an unsigned "5" ignores the base.
int32_t FontSize(int base, const char* text, int length)
{
    // Skips spaces only to find out whether a sign comes first, which makes the size relative; the
    // number is parsed from the whole text.
    int i = 0;
    while (i < length && IsAsciiSpace(static_cast<unsigned char>(text[i])))
        ++i;
    const int32_t n = ParseDecimal(text, length);
    // The sum is made in 64 bits, so a huge relative size cannot overflow before it is limited.
    int64_t size = n;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        size = static_cast<int64_t>(base) + n;
    return size < 1 ? 1 : size > 7 ? 7 : static_cast<int32_t>(size);
}

}  // namespace

// The length of the result is not returned, so callers that need it measure the copy again. The
// buffer is sized for the input text, hence collapsing and replacing references must not make the
// text longer.
char* CopyAttrText(ValueMemory* memory, const char* text, int length, bool collapse, bool replaceReferences)
{
    if (length < 0)
        length = 0;
    char* copy = Allocate(memory, static_cast<size_t>(length) + 1);
    int n = 0;
    if (collapse) {
        n = CollapseWhitespace(text, length, copy, length);
    } else {
        if (length)
            std::memcpy(copy, text, static_cast<size_t>(length));
        n = length;
    }
    // This follows the collapsing, so white space that comes from a reference is not collapsed.
    if (replaceReferences)
        n = ReplaceCharacterEntities(copy, n, false);
    copy[n] = '\0';
    return copy;
}

// Cleans the text, splits off the fragment, then tries the built-in icons, the base address itself
// and finally ordinary resolving, in that order. Without a registry the result is an empty Url.
Url ResolveSpecialURL(const char* text, int length, const Url* base, bool allowIcons, bool replaceReferences)
{
    UrlRegistry* registry = UrlRegistry::Current();
    if (!registry)
        return Url();
    WorkText work(text, length);
    TrimAndRemoveLineBreaks(work.bytes, work.length);
    // In a script address '#' can be part of the code, so nothing is split off, and its references
    // are not replaced here either.
    const bool script = StartsWithNoCase(work.bytes, work.length, "javascript:");
    const char* fragment = nullptr;
    if (!script) {
        if (replaceReferences)
            work.length = ReplaceCharacterEntities(work.bytes, work.length, true);
        work.bytes[work.length] = '\0';
        // References must be gone by now, or the '#' inside one such as "&#38;" would be taken for
        // the start of the fragment. "page.html#top" becomes "page.html" and "top"; fragment
        // points into work and is valid only during this call.
        if (char* hash = static_cast<char*>(std::memchr(work.bytes, '#', static_cast<size_t>(work.length)))) {
            *hash = '\0';
            fragment = hash + 1;
            work.length = static_cast<int>(hash - work.bytes);
        }
    }
    // The whole address must match, ignoring case. The fragment has been cut off already and is
    // not passed on with an icon.
    if (allowIcons && !script) {
        const char* icon = nullptr;
        if (EqualsNoCase(work.bytes, work.length, "internal-directory"))
            icon = "tirel:int_dir.gif";
        else if (EqualsNoCase(work.bytes, work.length, "internal-unknown") ||
                 EqualsNoCase(work.bytes, work.length, "internal-html") ||
                 EqualsNoCase(work.bytes, work.length, "internal-binary"))
            icon = "tirel:int_file.gif";
        if (icon)
            return registry->GetUrl(icon);
    }
    if (!base || base->IsEmpty())
        return registry->MakeUrl(nullptr, work.bytes, fragment, false);
    // "#top" alone leaves an empty address, which means the base with that fragment; so does
    // repeating the base's full name. The base is copied instead of being resolved against itself.
    if (!script) {
        const char* baseName = base->Name(URL_NAME_FULL);
        if (work.length == 0 || (baseName && std::strcmp(baseName, work.bytes) == 0))
            return Url(*base, fragment);
    }
    return registry->MakeUrl(base, work.bytes, fragment, false);
}

// Without memory the caller owns a heap object. Otherwise the Url is constructed inside a block of
// the value memory and must not be deleted.
Url* CopyUrlToPool(const Url* url, ValueMemory* memory)
{
    if (!url)
        return nullptr;
    if (!memory)
        return new Url(*url);
    return new (memory->Allocate(sizeof(Url))) Url(*url);
}

// 255 stands for endless and for whatever does not fit: null, "infinite", "-1" and "300" all give
// it, while "3" gives 3.
int32_t ParseByteValue(const char* text, int length)
{
    if (!text)
        return 255;
    if (EqualsNoCase(text, length, "infinite"))
        return 255;
    const int32_t value = ParseDecimal(text, length);
    return value < 0 || value > 255 ? 255 : value;
}

// Combines the bits of the comma-separated media names. Missing, empty or overlong text gives 0.
int32_t ParseMediaAttr(const char* text, int length)
{
    if (!text || length < 1 || length > kMaxMediaText)
        return 0;
    int32_t bits = 0;
    int i = 0;
    while (i <= length) {
        int j = i;
        while (j < length && text[j] != ',')
            ++j;
        int b = i;
        while (b < j && IsAsciiSpace(static_cast<unsigned char>(text[b])))
            ++b;
        // A name ends at the first character that is not a letter, digit or hyphen, so "screen and
        // (color)" counts as "screen".
        int e = b;
        while (e < j && (IsAsciiAlnum(static_cast<unsigned char>(text[e])) || text[e] == '-'))
            ++e;
        bits |= ParseCssMedia(text + b, e - b, true);
        i = j + 1;
    }
    return bits;
}

// Tries the names in the order written and returns the first number the source knows; later names
// are not asked for. -1 means that none matched.
int32_t GetFontNumberFromFaceList(FontNumberSource* source, const char* text, int length)
{
    if (!source || !text || length <= 0)
        return -1;
    int i = 0;
    while (i < length) {
        int j = i;
        while (j < length && text[j] != ',')
            ++j;
        int b = i;
        while (b < j && IsAsciiSpace(static_cast<unsigned char>(text[b])))
            ++b;
        int e = j;
        while (e > b && IsAsciiSpace(static_cast<unsigned char>(text[e - 1])))
            --e;
        // Empty parts, as in "A,,B", are skipped without asking the source.
        if (e > b) {
            const int number = source->GetFontNumber(text + b, e - b);
            if (number != -1)
                return number;
        }
        i = j + 1;
    }
    return -1;
}

// "5; url=next.html" gives 5 seconds and the 9 characters of "next.html". The address is not
// copied: urlStart points into content and has no terminator of its own.
void ParseMetaRefresh(const char* content, int length, const char*& urlStart, int& urlLength, int& seconds)
{
    // The results are set before the first return, so the caller sees null, 0 and 0 for empty
    // content.
    urlStart = nullptr;
    urlLength = 0;
    seconds = 0;
    if (!content || length <= 0)
        return;
    if (length > kMaxMediaText)
        length = kMaxMediaText;
    // The delay is reduced to 16 bits, so 70000 becomes 4464 and -1 becomes 65535.
    seconds = static_cast<int>(static_cast<uint16_t>(ParseDecimal(content, length)));
    const char* end = content + length;
    const char* semicolon = static_cast<const char*>(std::memchr(content, ';', static_cast<size_t>(length)));
    if (!semicolon)
        return;
    const char* p = semicolon + 1;
    while (p < end && IsAsciiSpace(static_cast<unsigned char>(*p)))
        ++p;
    // "url=" must follow the first semicolon directly, apart from white space; otherwise only the
    // delay is reported.
    if (!StartsWithNoCase(p, static_cast<int>(end - p), "url="))
        return;
    p += 4;
    while (p < end && IsAsciiSpace(static_cast<unsigned char>(*p)))
        ++p;
    const char* e = end;
    while (e > p && IsAsciiSpace(static_cast<unsigned char>(e[-1])))
        --e;
    // After "url=" with nothing behind it, urlStart is not null but urlLength is 0.
    urlStart = p;
    urlLength = static_cast<int>(e - p);
}

// The attribute code picks the conversion and often the element type refines it, so one attribute
// can be text on one element and a number on another. An empty AttrValue means that there is
// nothing to store. Text and objects live in cx.memory when it is set, and otherwise belong to the
// returned value.
AttrValue ConvertAttrValue(const AttrContext& cx, const TokenAttribute& attribute, bool fromScript, bool clear)
{
    const int code = attribute.code;
    const int type = cx.elementType;
    // A missing value reads as empty text below; hasValue keeps the difference, because a bare
    // attribute and an empty one are treated differently in many cases.
    const char* text = attribute.value ? attribute.value : "";
    const int length = attribute.value ? attribute.valueLength : 0;
    const bool hasValue = attribute.value != nullptr;
    // This comes before the flags too, so a script that clears a flag must still pass some text
    // along with clear.
    if (fromScript && length == 0)
        return {};

    if (IsLengthAttr(code))
        return LengthValue(code, text, length, hasValue, fromScript, cx.decoded);

    switch (code) {
    case ATTR_ID:
    case ATTR_REL:
    case ATTR_REV:
    case ATTR_NAME:
    case ATTR_TEXT:
    case ATTR_LINK:
    case ATTR_LANG:
    case ATTR_CLASS:
    case ATTR_VLINK:
    case ATTR_TARGET:
    case ATTR_PROMPT:
    case ATTR_COLSPEC:
    case ATTR_ENCTYPE:
    case ATTR_CONTENT:
    case ATTR_CLASSID:
    case ATTR_LANGUAGE:
    case ATTR_ICONTEXT:
    case ATTR_CODETYPE:
    case ATTR_CHALLENGE:
    case ATTR_HTTP_EQUIV:
    case ATTR_PLUGINSPACE:
    case ATTR_FACE: {
        if (!hasValue)
            return {};
        char* copy = CopyAttrText(cx.memory, text, length, code == ATTR_PLUGINSPACE && type == HE_EMBED, !cx.decoded);
        // Trimming follows the replacing of references, so the length is measured again on the
        // finished copy.
        if (type == HE_PARAM && code == ATTR_NAME) {
            int n = static_cast<int>(std::strlen(copy));
            TrimAndFlattenLineBreaks(copy, n);
        }
        return StringValue(cx, copy);
    }
    case ATTR_BGCOLOR:
        if (!hasValue)
            return {};
        // BODY keeps its background colour as text, while other elements get the parsed colour
        // number.
        if (type == HE_BODY)
            return StringValue(cx, CopyAttrText(cx.memory, text, length, false, !cx.decoded));
        return AttrValue::Number(ParseColor(text, length, false));
    case ATTR_VALUE:
        if (!hasValue)
            return {};
        // These elements carry free text; on others VALUE is a number.
        if (type == HE_PARAM || type == HE_INPUT || type == HE_SELECT || type == HE_TEXTAREA || type == HE_OPTION) {
            char* copy = CopyAttrText(cx.memory, text, length, false, !cx.decoded);
            if (type == HE_PARAM) {
                int n = static_cast<int>(std::strlen(copy));
                TrimAndFlattenLineBreaks(copy, n);
            }
            return StringValue(cx, copy);
        }
        return AttrValue::Number(ParseDecimal(text, length));
    case ATTR_ROWS:
    case ATTR_COLS:
        if (!hasValue)
            return {};
        // A count for form fields, but text elsewhere, where the value can be a list of sizes.
        if (type == HE_INPUT || type == HE_TEXTAREA)
            return AttrValue::Number(ParseDecimal(text, length));
        return StringValue(cx, CopyAttrText(cx.memory, text, length, false, !cx.decoded));
    case ATTR_ONPICK:
        // From markup this is treated as an address like the cases below.
        if (fromScript)
            return {};
        [[fallthrough]];
    case ATTR_SRC:
    case ATTR_HREF:
    case ATTR_DATA:
    case ATTR_DYNSRC:
    case ATTR_USEMAP:
    case ATTR_ICONSRC:
    case ATTR_BACKGROUND: {
        if (!hasValue)
            return {};
        // An image map is looked up from the document's own address, so "#nav" still refers to
        // this document when its base address differs.
        const Url* base = code == ATTR_USEMAP ? cx.documentUrl : cx.baseUrl;
        return UrlValue(cx, ResolveSpecialURL(text, length, base, code == ATTR_SRC && type == HE_IMG, !cx.decoded));
    }
    case ATTR_ALT: {
        if (!hasValue)
            return {};
        return StringValue(cx, CopyAttrText(cx.memory, text, length, true, !cx.decoded));
    }
    case ATTR_TITLE: {
        if (!hasValue)
            return {};
        char* copy = CopyAttrText(cx.memory, text, length, false, !cx.decoded);
        int n = static_cast<int>(std::strlen(copy));
        TrimAndFlattenLineBreaks(copy, n);
        return StringValue(cx, copy);
    }
    case ATTR_SHORTCUT:
        if (!hasValue)
            return {};
        // At most the first three bytes are kept.
        return PlainString(cx, text, length < 3 ? length : 3);
    case ATTR_ONABORT:
    case ATTR_ONRESET:
    case ATTR_ONUNLOAD:
    case 212:
        if (!hasValue)
            return {};
        return PlainString(cx, text, length);
    case ATTR_TYPE:
        if (!hasValue)
            return {};
        if (type == HE_STYLE || type == HE_LINK || type == HE_EMBED || type == HE_APPLET || type == HE_OBJECT)
            return StringValue(cx, CopyAttrText(cx.memory, text, length, false, !cx.decoded));
        return AttrValue::Number(TypeNumber(type, text, length, fromScript));
    case ATTR_SIZE:
        if (!hasValue)
            return {};
        if (type == HE_FONT)
            return AttrValue::Number(FontSize(cx.baseFontSize, text, length));
        return AttrValue::Number(ParseDecimal(text, length));
    case ATTR_LOOP:
        // Passes the raw pointer instead of text, so that a missing value arrives as null and
        // gives 255.
        return AttrValue::Number(ParseByteValue(attribute.value, length));
    case ATTR_ALIGN:
    case ATTR_CLEAR:
    case ATTR_SHAPE:
    case ATTR_METHOD:
    case ATTR_VALIGN:
    case ATTR_SCROLLING:
        if (length == 0)
            return {};
        return AttrValue::Number(KeywordToAttrValue(type, code, GetAttrKeyword(text, length)));
    case ATTR_PRELOAD:
        // The bare attribute counts as 1, unlike the keyword attributes above, which need text.
        if (!hasValue)
            return AttrValue::Number(1);
        return AttrValue::Number(KeywordToAttrValue(type, code, GetAttrKeyword(text, length)));
    case ATTR_NOWRAP:
        if (type == HE_TABLE)
            return {};
        [[fallthrough]];
    case ATTR_ISMAP:
    case ATTR_NOFLOW:
    case ATTR_NOHREF:
    case ATTR_CHECKED:
    case ATTR_NOSHADE:
    case ATTR_MULTIPLE:
    case ATTR_SELECTED:
    case ATTR_CONTROLS:
    case ATTR_NORESIZE:
        // Being present is enough and the text is not looked at, so CHECKED=false in markup still
        // sets the flag.
        return AttrValue::Flag(!(fromScript && clear));
    case ATTR_HIDDEN:
        if (fromScript && clear)
            return AttrValue::Flag(false);
        // Here the text counts, but only the keyword for false turns the flag off; a bare HIDDEN
        // sets it.
        return AttrValue::Flag(GetAttrKeyword(text, length) != KW_FALSE);
    case ATTR_FRAMEBORDER:
        if (fromScript && clear)
            return AttrValue::Flag(false);
        // Only the exact text "1" sets the flag; "yes", "01" and a bare attribute clear it.
        return AttrValue::Flag(length == 1 && text[0] == '1');
    case ATTR_COLOR:
    case ATTR_ICONBGCOLOR:
        if (!hasValue)
            return {};
        return AttrValue::Number(ParseColor(text, length, false));
    case ATTR_START:
        if (!hasValue)
            return {};
        if (type == HE_OL)
            return AttrValue::Number(ParseDecimal(text, length));
        if (type == HE_IMG)
            return AttrValue::Number(ImageStart(text, length));
        return {};
    case ATTR_STYLE: {
        // Declarations live with the document; a value set without document memory (by a
        // script) is not parsed here.
        if (!hasValue || !cx.styleSheets || !cx.memory)
            return {};
        const char* css = CopyAttrText(cx.memory, text, length, false, !cx.decoded);
        // The scope has to be in place before parsing starts. As cx.memory is not null here, the
        // list is marked as not owned.
        const CssMemoryScope scope(cx.memory);
        LinkedList* list = ParseStyleAttribute(css, css + std::strlen(css), cx.baseUrl);
        return {ATTR_TYPE_DECLARATIONS, reinterpret_cast<uintptr_t>(list), false};
    }
    case ATTR_MEDIA:
        if (!hasValue)
            return {};
        return AttrValue::Number(ParseMediaAttr(text, length));
    case ATTR_ACTION:
        if (!hasValue)
            return {};
        return ActionValue(cx, text, length);
    case ATTR_COORDS:
        if (!hasValue)
            return {};
        return CoordsValue(cx, text, length);
    case ATTR_ONLOAD:
    case ATTR_ONBLUR:
    case ATTR_ONCLICK:
    case ATTR_ONERROR:
    case ATTR_ONFOCUS:
    case ATTR_ONKEYUP:
    case ATTR_ONCHANGE:
    case ATTR_ONSUBMIT:
    case ATTR_ONKEYDOWN:
    case ATTR_ONMOUSEUP:
    case ATTR_ONMOUSEOUT:
    case ATTR_ONKEYPRESS:
    case ATTR_ONMOUSEOVER:
    case ATTR_ONMOUSEDOWN:
    case ATTR_ONMOUSEMOVE:
        // The handler is compiled by the script host when scripts run; the text is kept.
        if (!hasValue)
            return {};
        return PlainString(cx, text, length);
    case 215:
        return AttrValue::Number(ParseDecimal(text, length));
    case 216: {
        const int nameLength = attribute.nameLength > 0 ? attribute.nameLength : 0;
        // Name and value share one block as two strings in a row: name "ab" with value "xyz" takes
        // 2 + 1 + 3 + 1 = 7 bytes, and the value starts at offset 3. A reader finds it by stepping
        // over the name's terminator.
        char* copy = Allocate(cx.memory, static_cast<size_t>(nameLength) + 1 + static_cast<size_t>(length) + 1);
        if (nameLength)
            std::memcpy(copy, attribute.name, static_cast<size_t>(nameLength));
        copy[nameLength] = '\0';
        if (length)
            std::memcpy(copy + nameLength + 1, text, static_cast<size_t>(length));
        // Only the value half is converted; the name keeps its bytes.
        ConvertUtf8ToLatin1(copy + nameLength + 1, length);
        return StringValue(cx, copy);
    }
    default:
        return {};
    }
}
