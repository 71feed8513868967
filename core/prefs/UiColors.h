// core/prefs/UiColors.h
// The user-interface colour set: the document background and its dark and light shades.
#pragma once

// Colours are packed red | green << 8 | blue << 16; bit 25 marks a set colour.
class UiColors {
public:
    static constexpr int ColourSetBit = 1 << 25;

    // Starts from the background colour, marked as set.
    explicit UiColors(int backgroundColour);

    // Stores the colour as given and derives both shades from it.
    void SetBaseColour(int colour);

    int BaseColour() const { return m_baseColour; }
    // Each channel halved.
    int DarkShade() const { return m_darkShade; }
    // Each channel moved half way to 255.
    int LightShade() const { return m_lightShade; }

private:
    int m_baseColour = 0;
    int m_darkShade = 0;
    int m_lightShade = 0;
};
