// layout/boxes/inline/TextBox.h
// A run of a text element's characters in one line: measuring, searching, blanks, splitting and export.
#pragma once

#include "layout/boxes/inline/InlineBox.h"

class TextBox : public InlineBox {
public:
    // Flag bit 5 of a text box: its text starts a word.
    static constexpr uint16_t FlagStartsWord = FlagBit5;
    // The widest a text box is stored (the width field is 16 bits).
    static constexpr int kWidestBox = 32767;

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
    void SetLength(int length) { m_length = length < 0 ? 0 : length; }
    void SetStart(int start) { m_start = start < 0 ? 0 : start; }
    bool HasWhiteSpaceFlag() const { return HasFlag(FlagBit3); }
    bool StartsWord() const { return HasFlag(FlagStartsWord); }

    // Measuring: the x offsets in the box of the start of character `first` and the end of
    // character `last`; false when either lies beyond the length.
    bool GetRangeX(StyleDevice& device, int first, int last, int* x0, int* x1) const;
    // The character boundary nearest to x (in the parent's coordinates): its index and x offset.
    // Without exact, left of the box or in a box of width 0: 0 and 0; right of it: the length
    // and the width. A tie goes to the boundary on the left.
    void GetTextOffsetAt(StyleDevice& device, int x, bool exact, int* index, int* offset) const;
    // Characters other than byte 32 among the first n (up to a NUL or the length).
    int CountNonBlanks(int n) const;

    LayoutBox* FindBoxForElement(const HtmlElement* element, int* count) override;
    bool FindText(const char* pattern, int n, bool forward, bool matchCase, bool wholeWord,
                  int* position) const override;
    bool EndsWithBlank() override;
    int TrimBlank(StyleDevice& device, bool atStart) override;
    int CountBlanks() const override;
    void Justify(float perBlank) override;
    LayoutBox* SplitAt(LayoutBox* box, int leftWidth, int rightWidth) override;
    LayoutBox* SplitOff(int position, const BoxGeometry& geometry) override;
    char* AppendText(int offset, char* buffer, int first, int last, bool blank, bool lineBreak) const override;
    int GetTextContent(char* buffer, int size) const override;

protected:
    // For a text of the box's own (no element).
    TextBox(LayoutBox* parent, int start, int length, bool whiteSpace, const BoxGeometry* geometry,
            const LayoutProperties* properties, bool place);
    // The number of characters that can be read from the text: the length, shortened at a NUL.
    int ReadableLength() const;
    // The (transformed) text measured for the first n characters from `from`.
    int MeasurePrefix(StyleDevice& device, const char* text, int from, int n) const;
    // Copies decoration, transform, the word, font and collapse flags and the font metrics to
    // a tail made from this box.
    void CopyTextStateTo(TextBox* tail) const;

    // 32 bits: a preformatted line can hold more characters than 16 bits count.
    int32_t m_length;
    int32_t m_start;
};
