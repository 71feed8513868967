// doc/tree/TextData.cpp
// Word counts and the cached word widths of text elements.
#include "doc/tree/TextData.h"

#include "doc/text/AsciiClasses.h"
#include "doc/tree/TextMeasurer.h"

#include <algorithm>

namespace {

// Splits text into word slots and caches one width per slot for the device's current font and
// layout modes. UpdateWordWidths compares the stored settings with the device's, and measures
// again only when they differ.
bool IsSpaceByte(char c)
{
    return IsAsciiSpace(static_cast<unsigned char>(c));
}

}  // namespace

// A space after other white space adds no slot, but each tab or line break does: "a  b" counts 2
// and "a\n\nb" counts 3.
int CountWords(const char* text, int length)
{
    int count = 0;
    for (int i = 0; i < length; ++i) {
        if (IsSpaceByte(text[i]) && !(text[i] == ' ' && i > 0 && IsSpaceByte(text[i - 1])))
            ++count;
    }
    if (length == 0 || !IsSpaceByte(text[length - 1]))
        ++count;
    return count;
}

int CountWordsInRange(const char* start, const char* end)
{
    int count = 0;
    for (const char* p = start; p < end && *p; ++p) {
        if (*p == ' ' && (p == start || p[-1] != ' '))
            ++count;
    }
    if (start < end && *start && *start != ' ')
        ++count;
    return count;
}

int TextData::UpdateWordWidths(TextMeasurer& device, int mode, int flagA, bool preformatted, int flagB)
{
    if (!text) {
        for (int i = 0; i < wordCount; ++i)
            widths[i] = 0;
        return 1;
    }
    const int font = device.CurrentFontNumber();
    const uint8_t weight = static_cast<uint8_t>((device.CurrentWeight() / 100) & 0x3F);
    const uint8_t answer = device.QueryAnswer() ? 0x80 : 0;
    const uint8_t wantedA = static_cast<uint8_t>(weight | answer | (flagsA & kTrailingWhitespace));
    // Packs the modes into the layout of flagsB, so one comparison covers them: flagA 1, mode 1
    // and preformatted give 1 + 2 + 8 = 11.
    const uint8_t wantedB =
        static_cast<uint8_t>((flagA & 1) | (mode & 3) << 1 | (preformatted ? 0x08 : 0) | (flagB ? 0x10 : 0));
    if (fontNumber != -1 && fontNumber == font) {
        if (flagsB & kInterrupted)
            return 0;
        // The mask leaves out the interrupted bit, which is no part of the settings.
        if (flagsA == wantedA && pixelSize == device.CurrentPixelSize() && spacing == device.TextSpacing() &&
            (flagsB & 0x1F) == wantedB)
            return 1;
    }
    fontNumber = static_cast<int16_t>(font);
    pixelSize = static_cast<uint16_t>(device.CurrentPixelSize());
    spacing = static_cast<uint16_t>(device.TextSpacing());
    flagsA = wantedA;
    // Also clears the interrupted mark of an earlier run.
    flagsB = wantedB;
    spaceWidth = static_cast<uint16_t>(std::clamp(device.GetTextWidth(" ", 1), 0, 0xFFFF));
    int slot = 0;
    const char* p = text;
    while (slot < wordCount) {
        int n = 0;
        bool end = false;
        const char* word = device.NextWord(&p, &n, mode, preformatted, flagB != 0, &end);
        if (end)
            break;
        // A word too long for a 16-bit width is left to be measured where it is laid out.
        int width = n >= kUnmeasured ? kUnmeasured : n > 0 ? device.GetTextWidth(word, n) : 0;
        widths[slot++] = static_cast<uint16_t>(std::clamp<int>(width, 0, kUnmeasured));
        // The font was stored before the loop, so a difference means the record was changed during
        // the device calls and the widths no longer belong together.
        if (fontNumber != font) {
            flagsB |= kInterrupted;
            return 0;
        }
    }
    // Slots for which the device had no word get 0 instead of stale widths.
    while (slot < wordCount)
        widths[slot++] = 0;
    return 1;
}
