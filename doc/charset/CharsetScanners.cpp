// doc/charset/CharsetScanners.cpp
// Scanners that find a document's character set in its first bytes, and their span helpers.
#include "doc/charset/CharsetScanners.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

// Finds a character-set name in the raw bytes at the start of a style sheet or an HTML document.
// GetCssCharset and GetMetaCharset both refuse very short spans, answer for a UTF-16 mark first,
// and then walk the span by pointer. The META scan reads an attribute name, hands the moving
// pointer to ParseDeclValue for the value, and searches inside that value without case. The data
// needs no terminating zero, because reads are checked against end, and no state is kept between
// calls.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsAlnum(char c)
{
    // The cast matters: isalnum is not defined for negative values, which bytes from 0x80 up would
    // be where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

const char* SkipSpace(const char* p, const char* end)
{
    while (p < end && IsSpace(*p))
        ++p;
    return p;
}

bool StartsWithNoCase(const char* p, const char* end, const char* text, size_t length)
{
    // The length is compared first, so the text is not matched against bytes beyond end.
    return static_cast<size_t>(end - p) >= length && strncasecmp(p, text, length) == 0;
}

// The name of an attribute at p (letters, digits, '-', '_', ':', '.'), advanced past it.
size_t ReadAttributeName(const char*& p, const char* end)
{
    const char* start = p;
    while (p < end && !IsSpace(*p) && *p != '=' && *p != '>' && *p != '/')
        ++p;
    return static_cast<size_t>(p - start);
}

}  // namespace

bool HasUtf16ByteOrderMark(const char* data, size_t length)
{
    if (!data || length < 2)
        return false;
    const unsigned char a = static_cast<unsigned char>(data[0]);
    const unsigned char b = static_cast<unsigned char>(data[1]);
    return (a == 0xFE && b == 0xFF) || (a == 0xFF && b == 0xFE);
}

const char* FindCharInSpan(char byte, const char* start, const char* end)
{
    while (start < end && *start != byte)
        ++start;
    return start;
}

const char* FindStringInSpan(const char* text, const char* start, const char* end)
{
    const size_t length = std::strlen(text);
    // The bytes left are counted before each compare, so a match cannot run past end; a null start
    // ends the loop at once and gives null.
    for (const char* p = start; p && static_cast<size_t>(end - p) >= length; ++p) {
        if (std::memcmp(p, text, length) == 0)
            return p + length;
    }
    return nullptr;
}

const char* FindStringNoCase(const char* text, const char* start, const char* end)
{
    const size_t length = std::strlen(text);
    for (const char* p = start; p && static_cast<size_t>(end - p) >= length; ++p) {
        if (strncasecmp(p, text, length) == 0)
            return p + length;
    }
    return nullptr;
}

const char* ParseDeclValue(const char*& position, const char* end, size_t& length)
{
    length = 0;
    const char* p = SkipSpace(position, end);
    // Without an '=' the attribute has no value: the position has still moved past the white
    // space, and the returned pointer stays inside the span, so adding the zero length to it is
    // valid.
    if (p >= end || *p != '=') {
        position = p;
        return p;
    }
    p = SkipSpace(p + 1, end);
    if (p >= end) {
        position = p;
        return p;
    }
    if (*p == '"' || *p == '\'') {
        const char quote = *p;
        const char* start = p + 1;
        const char* close = FindCharInSpan(quote, start, end);
        length = static_cast<size_t>(close - start);
        // An unclosed quote makes the value run to end, and the position then stops at end instead
        // of one past it.
        position = close < end ? close + 1 : close;
        return start;
    }
    // Unquoted: the first byte, then alphanumerics, where '-', '_', ':' or '.' carry on.
    const char* start = p++;
    while (p < end && (IsAlnum(*p) || *p == '-' || *p == '_' || *p == ':' || *p == '.'))
        ++p;
    length = static_cast<size_t>(p - start);
    // A stray quote right after an unquoted value is skipped, so that it is not read as the start
    // of the next attribute name. For "=utf-8>" the length is 5 and the position rests on the '>'.
    if (p < end && (*p == '"' || *p == '\''))
        ++p;
    position = p;
    return start;
}

std::string GetCssCharset(const char* data, size_t length)
{
    // More than 9 bytes also makes the 8-byte compare below and the start at data + 8 valid.
    if (!data || length <= 9)
        return {};
    if (HasUtf16ByteOrderMark(data, length))
        return "utf-16";
    if (std::memcmp(data, "@charset", 8) != 0)
        return {};
    const char* end = data + length;
    for (const char* p = data + 8; p < end; ++p) {
        if (*p == ';')
            return {};
        if (*p == '"' || *p == '\'') {
            const char* close = FindCharInSpan(*p, p + 1, end);
            // FindCharInSpan answers end when there is no closing quote, so a name cut off by the
            // end of the data is dropped, not returned in part.
            if (close >= end)
                return {};
            return std::string(p + 1, close);
        }
    }
    return {};
}

std::string GetMetaCharset(const char* data, size_t length)
{
    if (!data || length <= 9)
        return {};
    if (HasUtf16ByteOrderMark(data, length))
        return "utf-16";
    const char* end = data + length;
    const char* p = data;
    while ((p = FindCharInSpan('<', p, end)) < end) {
        ++p;
        // At least 5 bytes must remain, so the byte after "meta" can be read below. A mismatch
        // goes on right behind this '<', where the next one may already stand.
        if (end - p <= 4 || strncasecmp(p, "meta", 4) != 0)
            continue;
        p += 4;
        // Keeps longer tag names that merely begin with "meta" from being accepted.
        if (!IsSpace(*p) && *p != '/')
            continue;
        bool contentType = false;
        std::string name;
        while (p < end && (IsSpace(*p) || *p == '/'))
            ++p;
        while (p < end && *p != '>') {
            const char* attribute = p;
            const size_t nameLength = ReadAttributeName(p, end);
            size_t valueLength = 0;
            const char* value = ParseDeclValue(p, end, valueLength);
            const char* valueEnd = value + valueLength;
            if (nameLength == 10 && strncasecmp(attribute, "http-equiv", 10) == 0) {
                if (StartsWithNoCase(value, valueEnd, "content-type", 12))
                    contentType = true;
            } else if (nameLength == 7 && strncasecmp(attribute, "content", 7) == 0 && valueLength) {
                const char* charset = FindStringNoCase("charset=", value, valueEnd);
                if (!charset)
                    return {};
                // For the value "text/html; charset=koi8-r" the pointer stands right after the
                // '=', and the name is the rest of the value, "koi8-r".
                name.assign(charset, valueEnd);
            } else {
                // Any other attribute, or a CONTENT with an empty value, ends the reading of this
                // tag, but what was gathered before it still counts below. An empty attribute name
                // lands here too, so the loop cannot stand still.
                break;
            }
            while (p < end && (IsSpace(*p) || *p == '/'))
                ++p;
        }
        if (contentType && !name.empty())
            return name;
        p = FindCharInSpan('>', p, end);
    }
    return {};
}
