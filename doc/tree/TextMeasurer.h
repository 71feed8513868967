// doc/tree/TextMeasurer.h
// What measuring the words of a text asks of an output device.
#pragma once

// The layout engine's output device implements this; tests use counting fakes.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int CurrentFontNumber() const = 0;
    virtual int CurrentWeight() const = 0;  // 100 to 900
    virtual int CurrentPixelSize() const = 0;
    virtual bool QueryAnswer() const = 0;  // the device answer kept with the cache
    virtual int TextSpacing() const = 0;
    virtual int GetTextWidth(const char* text, int length) = 0;
    // The next word of a text as the layout scans it, advancing *text: in preformatted text
    // the next run, otherwise the next word (mode 1: the break mode of pre-wrap; keepBlank: one
    // blank kept in front). *end is set, and nothing is measured, at the end of the text.
    virtual const char* NextWord(const char** text, int* length, int mode, bool preformatted, bool keepBlank,
                                 bool* end) = 0;
};
