// core/prefs/UiColors.cpp
// The user-interface colour set: the document background and its dark and light shades.
#include "core/prefs/UiColors.h"

namespace {

template <typename Shade>
int ShadeChannels(int colour, Shade shade)
{
    int result = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        result |= shade((colour >> shift) & 0xFF) << shift;
    return result | UiColors::ColourSetBit;
}

}  // namespace

UiColors::UiColors(int backgroundColour)
{
    SetBaseColour(backgroundColour | ColourSetBit);
}

void UiColors::SetBaseColour(int colour)
{
    m_baseColour = colour;
    m_darkShade = ShadeChannels(colour, [](int c) { return c / 2; });
    m_lightShade = ShadeChannels(colour, [](int c) { return 255 - (255 - c) / 2; });
}
