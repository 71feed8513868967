// layout/boxes/inline/TextBox.h
// A run of a text element's characters in one line, with its white-space, transform and decoration bits.
#pragma once

#include "layout/boxes/inline/InlineBox.h"

class TextBox : public InlineBox {
public:
    // Flag bit 5 of a text box: its text starts a word.
    static constexpr uint16_t FlagStartsWord = FlagBit5;

    // Flag bit 3 from `whiteSpace`; placed.
    TextBox(HtmlElement* element, LayoutBox* parent, int start, int length, bool whiteSpace,
            const BoxGeometry* geometry, const LayoutProperties* properties);
    // Copies start and length.
    explicit TextBox(const TextBox& source);

    int GetType() const override { return KindText; }
    int GetTextDecoration() const override { return (m_flags & FlagDecorationMask) >> 11; }
    void SetTextDecoration(int bits) override;
    int GetTextTransform() const override { return (m_flags & FlagTransformMask) >> 6; }
    void SetTextTransform(int value) override;
    bool GetCollapseFlag() const override { return false; }
    bool ContainsBlank() const override;
    const char* GetTextPointer() const override { return GetText(); }
    int GetTextLength() const override { return m_length; }

    // The box's characters: the element's text from start, or null when the element is not a
    // text element or has no text.
    virtual const char* GetText() const;
    virtual bool OwnsText() const { return false; }

    int GetStart() const { return m_start; }
    void SetLength(int length) { m_length = static_cast<int16_t>(length); }
    void SetStart(int start) { m_start = static_cast<uint16_t>(start); }
    bool HasWhiteSpaceFlag() const { return HasFlag(FlagBit3); }
    bool StartsWord() const { return HasFlag(FlagStartsWord); }

protected:
    // For a text of the box's own (no element).
    TextBox(LayoutBox* parent, int start, int length, bool whiteSpace, const BoxGeometry* geometry,
            const LayoutProperties* properties, bool place);
    // The number of characters that can be read from the text: the length, shortened at a NUL.
    int ReadableLength() const;

    int16_t m_length;
    uint16_t m_start;
};
