// layout/boxes/inline/OwnTextBox.h
// A run of characters the box owns: generated text, split tails and page headers.
#pragma once

#include "layout/boxes/inline/TextBox.h"

class OwnTextBox : public TextBox {
public:
    // Keeps the given text pointer (the text is not copied); placed.
    OwnTextBox(LayoutBox* parent, const char* text, int start, int length, bool whiteSpace, const BoxGeometry* geometry,
               const LayoutProperties* properties);
    // Copies the characters into the current pool; the copy starts at 0.
    explicit OwnTextBox(const OwnTextBox& source);

    const char* GetText() const override;
    bool OwnsText() const override { return true; }
    // An own-text box over the same characters after `position`.
    LayoutBox* SplitOff(int position, const BoxGeometry& geometry) override;

private:
    const char* m_text;
};
