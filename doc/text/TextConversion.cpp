// doc/text/TextConversion.cpp
// UTF-8 to Latin-1, white-space collapsing and trimming, decimal numbers of attribute text.
#include "doc/text/TextConversion.h"

#include "doc/text/AsciiClasses.h"

#include <cstdint>

namespace {

// Conversion and trimming rewrite the text in its own buffer: a write index follows a read index
// and never passes it, so no unread byte is overwritten. Collapsing alone copies to a separate
// target. The two public trims share one loop and differ only in a flag.
constexpr char kUnknownCharacter = static_cast<char>(0x81);

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Finds both ends first, then moves the kept bytes to the front. "a\r\nb" becomes "a b" with
// flatten and "ab" without.
void Trim(char* text, int& length, bool flatten)
{
    int begin = 0;
    while (begin < length && IsAsciiSpace(static_cast<unsigned char>(text[begin])))
        ++begin;
    int end = length;
    while (end > begin && IsAsciiSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    int w = 0;
    for (int r = begin; r < end; ++r) {
        const char c = text[r];
        if (c == '\n')
            continue;
        if (c == '\r') {
            if (flatten)
                text[w++] = ' ';
            continue;
        }
        text[w++] = flatten && c == '\t' ? ' ' : c;
    }
    length = w;
    text[w] = '\0';
}

}  // namespace

int ConvertUtf8ToLatin1(char* text, int length)
{
    int r = 0;
    int w = 0;
    while (r < length) {
        const unsigned char c = static_cast<unsigned char>(text[r]);
        int size = 0;
        if ((c & 0xE0) == 0xC0)
            size = 2;
        else if ((c & 0xF0) == 0xE0)
            size = 3;
        else if ((c & 0xF8) == 0xF0)
            size = 4;
        // Covers ASCII, stray continuation bytes and 0xF8-0xFF, so a byte that starts no sequence
        // passes through unchanged.
        if (size == 0) {
            text[w++] = text[r++];
            continue;
        }
        int have = 1;
        while (have < size && r + have < length && IsContinuation(static_cast<unsigned char>(text[r + have])))
            ++have;
        // The scan stopped early either at the end of the text or at a byte that is no
        // continuation. In the second case only the lead byte is copied, so in C3 41 the 41 is
        // read again on its own.
        if (have < size) {
            if (r + have >= length)
                break;              // cut by the end of the text
            text[w++] = text[r++];  // not a sequence after all
            continue;
        }
        // C3 A9 gives 3 << 6 | 0x29 = 0xE9. Four-byte sequences are not decoded; 0x10000 merely
        // has to exceed 255.
        uint32_t value = 0;
        if (size == 2)
            value = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(text[r + 1]) & 0x3Fu);
        else if (size == 3)
            value = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(text[r + 1]) & 0x3Fu) << 6 |
                (static_cast<unsigned char>(text[r + 2]) & 0x3Fu);
        else
            value = 0x10000;
        text[w++] = value > 255 ? kUnknownCharacter : static_cast<char>(value);
        r += size;
    }
    text[w] = '\0';
    return w;
}

int CollapseWhitespace(const char* source, int length, char* target, int limit)
{
    int w = 0;
    bool inSpace = false;
    for (int r = 0; r < length && w < limit; ++r) {
        const char c = source[r];
        if (IsAsciiSpace(static_cast<unsigned char>(c))) {
            if (!inSpace)
                target[w++] = ' ';
            inSpace = true;
        } else {
            target[w++] = c;
            inSpace = false;
        }
    }
    // A source ending in white space therefore ends in two spaces if there is room: "a " gives
    // length 3.
    if (w > 0 && w < limit)
        target[w++] = ' ';
    target[w] = '\0';
    return w;
}

void TrimAndRemoveLineBreaks(char* text, int& length)
{
    Trim(text, length, false);
}

void TrimAndFlattenLineBreaks(char* text, int& length)
{
    Trim(text, length, true);
}

bool IsBlankText(const char* text, int length)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The compare is unsigned, so bytes from 0x80 up count as visible.
        if (c > ' ' && c != 0x7F)
            return false;
    }
    return true;
}

int ParseDecimal(const char* text, int length)
{
    int i = 0;
    while (i < length && IsAsciiSpace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    while (i < length && IsAsciiDigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2^31 keeps long digit runs from overflowing, yet still lets
        // "-2147483648" come out exactly.
        if (value > INT32_MAX)
            value = static_cast<int64_t>(INT32_MAX) + 1;
        ++i;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    return static_cast<int>(value);
}
