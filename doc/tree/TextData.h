// doc/tree/TextData.h
// The record of a text element: its Latin-1 text and the cache of its word widths.
#pragma once

#include <cstdint>

class TextMeasurer;

struct TextData {
    char* text = nullptr;
    int32_t length = 0;
    int16_t fontNumber = -1;  // device font the widths hold for; -1 none
    uint16_t pixelSize = 0xFFFF;
    uint8_t flagsA = 0;  // bits 0-5 weight / 100, bit 6 trailing white space, bit 7 device answer
    uint8_t flagsB = 0;  // bit 0 and bits 1-2 layout modes, bit 3 preformatted, bit 4 caller flag,
                         // bit 5 interrupted
    uint16_t spacing = 0;
    uint16_t spaceWidth = 0;
    uint16_t wordCount = 0;
    uint16_t* widths = nullptr;

    static constexpr uint8_t kTrailingWhitespace = 0x40;
    // A word as wide as this or wider, or as long: its width is not kept and is measured again.
    static constexpr uint16_t kUnmeasured = 0xFFFF;
    static constexpr uint8_t kInterrupted = 0x20;

    bool HasTrailingWhitespace() const { return flagsA & kTrailingWhitespace; }

    // Measures the words with the device unless the cache already holds for its font and the
    // given modes: 1 when the widths are valid, 0 when measuring was interrupted. The words are
    // the device's (TextMeasurer::NextWord with the modes, flagB keeping a blank in front), the
    // n-th word's width in slot n.
    int UpdateWordWidths(TextMeasurer& device, int mode, int flagA, bool preformatted, int flagB);
};

// The number of word slots of a text (an empty text counts 1).
int CountWords(const char* text, int length);
// Spaces not following a space between the two positions, plus one when the first is not a space.
int CountWordsInRange(const char* start, const char* end);
