// doc/style/Style.h
// The built-in presentation of an element type: spacing, font flags, colour and font.
#pragma once

#include <cstdint>
#include <memory>

class FontAttributesInterface;
class FontDescription;

// Six layout words (left indent, right indent, two further lengths, space before, space
// after, in pixels) and the presentation: italic, bold, fixed pitch, underline, strike,
// colour (-1 not set), the font attributes it owns (or none) and their family's font number.
class Style {
public:
    static constexpr int kLayoutWords = 6;

    // All zero, colour -1, no font.
    Style();
    // The font, when given, is copied into a description of the style's own.
    Style(const int32_t layout[kLayoutWords], bool italic, bool bold, const FontAttributesInterface* font,
          int32_t colour, bool fixedPitch, bool underline, bool strike);
    ~Style();
    Style(const Style&) = delete;
    Style& operator=(const Style&) = delete;

    // The style of unset slots, shared by the whole program: cleared layout and presentation.
    // Made by CreateSharedDefault (the program's start-up) or on first use (tools, tests).
    static Style* SharedDefault();
    static void CreateSharedDefault();
    // Deletes the shared default; a later SharedDefault makes a new one. Nothing may keep the
    // old pointer: the style manager never stores it in a slot.
    static void FreeSharedDefault();

    void SetLayout(const int32_t layout[kLayoutWords]);
    void ClearLayout();
    // Without a font the style keeps no font attributes and its font number stays.
    void SetPresentation(bool italic, bool bold, const FontAttributesInterface* font, int32_t colour, bool fixedPitch,
                         bool underline, bool strike);
    // Flags 0, colour -1, no font attributes; the font number stays.
    void ClearPresentation();
    void AssignLayout(const Style& other);
    // Copies the presentation into this style's own font description.
    void AssignPresentation(const Style& other);

    int32_t GetLayout(int index) const { return index >= 0 && index < kLayoutWords ? m_layout[index] : 0; }
    int32_t GetLeftIndent() const { return m_layout[0]; }
    int32_t GetRightIndent() const { return m_layout[1]; }
    int32_t GetSpaceBefore() const { return m_layout[4]; }
    int32_t GetSpaceAfter() const { return m_layout[5]; }
    bool GetItalic() const { return m_italic; }
    bool GetBold() const { return m_bold; }
    bool GetFixedPitch() const { return m_fixedPitch; }
    bool GetUnderline() const { return m_underline; }
    bool GetStrike() const { return m_strike; }
    int32_t GetColour() const { return m_colour; }
    FontDescription* GetFontAttributes() const { return m_font.get(); }
    int GetFontNumber() const { return m_fontNumber; }

private:
    void TakeFont(const FontAttributesInterface* font);

    int32_t m_layout[kLayoutWords] = {};
    bool m_italic = false;
    bool m_bold = false;
    std::unique_ptr<FontDescription> m_font;
    bool m_fixedPitch = false;
    int32_t m_colour = -1;
    bool m_underline = false;
    bool m_strike = false;
    int m_fontNumber = 0;
};
