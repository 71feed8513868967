// layout/boxes/inline/AltTextBox.h
// The alternative text shown instead of a replaced element.
#pragma once

#include "layout/boxes/inline/InlineBox.h"

class AltTextBox : public InlineBox {
public:
    // Keeps the text pointer (not copied); placed.
    AltTextBox(HtmlElement* element, LayoutBox* parent, const char* text, int length, int32_t imageFlag,
               const BoxGeometry* geometry, const LayoutProperties* properties);
    explicit AltTextBox(const AltTextBox& source);

    int GetType() const override { return KindAltText; }
    int GetImageFlag() const override { return m_imageFlag; }
    const char* GetAltText() const { return m_text; }
    int GetAltTextLength() const { return m_length; }

private:
    const char* m_text;
    int16_t m_length;
    int32_t m_imageFlag;
};
