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
};
