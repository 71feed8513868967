// tests/core/tst_UiColors.cpp
// The interface colours derived from the background colour.
#include "core/prefs/UiColors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace {

// Checks that both shades are derived from the base colour one 8-bit channel at a time. The rows
// leave the set bit out and the test ORs it in, so the shade values stay readable.
struct ShadeCase {
    int base;
    int dark;   // without the set bit
    int light;  // without the set bit
};

void PrintTo(const ShadeCase& c, std::ostream* os)
{
    *os << std::hex << c.base;
}

class UiColorsTest : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(UiColorsTest, DerivesShadesPerChannel)
{
    UiColors colours(0);
    // The setter keeps the base as given, while the constructor adds the set bit to it. Both
    // shades carry the bit either way.
    colours.SetBaseColour(GetParam().base);
    EXPECT_EQ(colours.BaseColour(), GetParam().base);
    EXPECT_EQ(colours.DarkShade(), GetParam().dark | UiColors::ColourSetBit);
    EXPECT_EQ(colours.LightShade(), GetParam().light | UiColors::ColourSetBit);
}

// Dark is half the channel, rounded down, and light is that half plus 0x80: 0x10 gives 0x08 and
// 0x88, 0xFE gives 0x7F and 0xFF.
INSTANTIATE_TEST_SUITE_P(Shades, UiColorsTest,
                         ::testing::Values(ShadeCase {0xFFFFFF, 0x7F7F7F, 0xFFFFFF},
                                           ShadeCase {0x000000, 0x000000, 0x808080},
                                           // red 0x10, green 0x80, blue 0xFE, each shaded alone
                                           ShadeCase {0xFE8010, 0x7F4008, 0xFFC088}),
                         [](const auto& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "base_%06X", info.param.base);
                             return std::string(name);
                         });

TEST(UiColorsTest, ConstructorMarksBackgroundAsSet)
{
    UiColors colours(0xFFFFFF);
    EXPECT_EQ(colours.BaseColour(), 0xFFFFFF | UiColors::ColourSetBit);
    EXPECT_EQ(colours.DarkShade(), 0x7F7F7F | UiColors::ColourSetBit);
}

}  // namespace
