// layout/engine/TextWordWidths.h
// The word widths cached with a text element, measured as the text layout measures its words.
#pragma once

#include "doc/tree/TextMeasurer.h"
#include "layout/style/StyleDevice.h"

struct TextData;

// Measures for TextData::UpdateWordWidths on a style device: the words come from the text
// layout's own scanners (runs in preformatted text, words with one blank kept in front
// otherwise), and white space counts as the layout counts it in the element's mode, so that a
// cached width is the width the layout would measure for the same word.
class TextWordMeasurer : public TextMeasurer {
public:
    TextWordMeasurer(StyleDevice& device, bool collapse) : m_device(device), m_collapse(collapse) {}

    int CurrentFontNumber() const override;
    int CurrentWeight() const override;
    int CurrentPixelSize() const override;
    bool QueryAnswer() const override;
    int TextSpacing() const override;
    int GetTextWidth(const char* text, int length) override;
    const char* NextWord(const char** text, int* length, int mode, bool preformatted, bool keepBlank,
                         bool* end) override;

private:
    StyleDevice& m_device;
    bool m_collapse;
};

// The cached widths of one text element while its text is laid out from its start.
class TextWordWidths {
public:
    // Ready when the device lets widths be cached and the text's record holds (or now got)
    // the widths for the device's current font and the white-space mode.
    TextWordWidths(TextData* data, StyleDevice& device, bool pre, bool preWrap);

    bool Ready() const { return m_data != nullptr; }
    // The cached width of the word the layout's scanner gave as its index-th word, when there
    // is one: words taken at the start of a line in collapsible text were scanned without
    // their blank and are measured afresh.
    bool Get(int index, bool keptBlank, int* width) const;
    // Stops using the widths when the device font changed since they were made (a line break
    // may lay other content out in between).
    void Check(StyleDevice& device);

private:
    TextData* m_data = nullptr;
    bool m_collapse = true;
    StyleDevice::FontState m_font;
};
