// doc/style/StartupStyles.cpp
// The start-up table of presentation styles.
#include "doc/style/StartupStyles.h"

#include "core/prefs/FontAttributesInterface.h"
#include "core/prefs/Prefs.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/FontAttributesFactory.h"
#include "doc/style/FontDescription.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"

#include <cstdlib>

namespace {

// Builds the presentation styles in use at start-up and hands them to the style manager, which
// owns them from then on. A constant table covers the elements whose spacing and flags are fixed,
// while the first two headings, the fixed-pitch phrases and links are worked out from the
// preferences afterwards. Fonts are read into short-lived descriptions that each style copies, so
// nothing here outlives the call except the styles. The return value is one further style that
// belongs to the caller and sits in no slot.
enum Flags : unsigned {
    kNone = 0,
    kItalic = 1,
    kBold = 2,
    kUnderline = 4,
    kStrike = 8,
};

// One row: where the style goes (an element type, or an extra index), its layout words, its
// flags, and the font number whose preferences give its font (-1: no font).
struct Row {
    // An index for SetExtraStyle when extra is true, otherwise one for SetStyle; the two ranges
    // are separate, so extra 2 and element type 2 don't collide.
    int slot;
    bool extra;
    // An empty {} in the table gives six zeros, so those styles add no indents or spacing.
    int32_t layout[Style::kLayoutWords];
    unsigned flags;
    int font;
};

// Has to stay negative, because 0 is a real font number: the first row uses it.
constexpr int kNoFont = -1;

// Each row becomes one style. Two rows for the same slot would not merge: the later one would
// replace and delete the earlier. The HE_H1 + n entries rely on the heading types having
// consecutive values. LISTING, PLAINTEXT and XMP borrow the font of PRE but not its 18-pixel
// spacing.
const Row kRows[] = {
    {0, false, {10, 10, 10, 10, 10, 10}, kNone, 0},
    {2, true, {}, kNone, 3},
    {3, true, {}, kNone, 3},
    {HE_TABLE, false, {}, kNone, kNoFont},
    {HE_TH, false, {}, kBold, kNoFont},
    {HE_P, false, {0, 0, 0, 0, 18, 18}, kNone, kNoFont},
    {HE_DL, false, {0, 0, 0, 0, 18, 18}, kNone, kNoFont},
    {HE_DD, false, {50, 0, 0, 0, 0, 0}, kNone, kNoFont},
    {HE_OL, false, {40, 0, 0, 0, 18, 18}, kNone, kNoFont},
    {HE_UL, false, {40, 0, 0, 0, 18, 18}, kNone, kNoFont},
    {HE_MENU, false, {40, 0, 0, 0, 18, 18}, kNone, kNoFont},
    {HE_DIR, false, {40, 0, 0, 0, 18, 18}, kNone, kNoFont},
    {HE_BLOCKQUOTE, false, {40, 10, 0, 0, 18, 18}, kNone, kNoFont},
    {HE_HR, false, {0, 0, 0, 10, 10, 10}, kNone, kNoFont},
    {HE_ISINDEX, false, {0, 0, 0, 0, 10, 10}, kNone, kNoFont},
    {HE_FORM, false, {0, 0, 0, 0, 10, 10}, kNone, kNoFont},
    {HE_LI, false, {0, 0, 0, 0, 5, 5}, kNone, kNoFont},
    {HE_H1 + 2, false, {0, 0, 0, 0, 10, 20}, kNone, HE_H1 + 2},
    {HE_H1 + 3, false, {0, 0, 0, 0, 10, 20}, kNone, HE_H1 + 3},
    {HE_H1 + 4, false, {0, 0, 0, 0, 10, 20}, kNone, HE_H1 + 4},
    {HE_H6, false, {0, 0, 0, 0, 10, 20}, kNone, HE_H6},
    {HE_I, false, {}, kItalic, kNoFont},
    {HE_EM, false, {}, kItalic, kNoFont},
    {HE_VAR, false, {}, kItalic, kNoFont},
    {HE_CITE, false, {}, kItalic, kNoFont},
    {HE_DFN, false, {}, kItalic, kNoFont},
    {HE_ADDRESS, false, {}, kItalic, kNoFont},
    {HE_B, false, {}, kBold, kNoFont},
    {HE_STRONG, false, {}, kBold, kNoFont},
    {HE_U, false, {}, kUnderline, kNoFont},
    {HE_STRIKE, false, {}, kStrike, kNoFont},
    {HE_S, false, {}, kStrike, kNoFont},
    {HE_INPUT, false, {}, kNone, kNoFont},
    {HE_SELECT, false, {}, kNone, kNoFont},
    {HE_TEXTAREA, false, {}, kNone, kNoFont},
    {HE_PRE, false, {0, 0, 0, 0, 18, 18}, kNone, HE_PRE},
    {HE_LISTING, false, {}, kNone, HE_PRE},
    {HE_PLAINTEXT, false, {}, kNone, HE_PRE},
    {HE_XMP, false, {}, kNone, HE_PRE},
    {4, true, {}, kNone, 4},
    {1, true, {}, kNone, 1},
};

// A font factory must be installed before this is called, since its pointer is used directly. The
// caller owns the description and can drop it once a style has been made from it.
std::unique_ptr<FontDescription> ReadFont(Prefs& prefs, int number)
{
    std::unique_ptr<FontDescription> font = FontAttributesFactory::Installed()->Create();
    prefs.ReadFont(number, *font);
    return font;
}

// Unpacks the flag bits into the constructor's separate bools; any nonzero bit converts to true,
// so kBold (2) arrives as true. A null layout gives zero spacing.
Style* Make(const int32_t layout[Style::kLayoutWords], unsigned flags, const FontAttributesInterface* font,
            int32_t colour, bool fixedPitch)
{
    return new Style(layout, flags & kItalic, flags & kBold, font, colour, fixedPitch, flags & kUnderline,
                     flags & kStrike);
}

// Ownership of the style passes to the manager here, so the caller must not keep or delete it.
void Place(StyleManager& manager, int slot, bool extra, Style* style)
{
    if (extra)
        manager.SetExtraStyle(slot, style);
    else
        manager.SetStyle(slot, style);
}

}  // namespace

std::unique_ptr<Style> CreateStartupStyles(StyleManager& manager, Prefs& prefs)
{
    // The manager keeps this pointer without owning it and reads the minimum font size through it
    // later, so the preferences must outlive that use.
    manager.SetPrefs(&prefs);
    // The colour of font 0 serves every style below that takes the preference colour, whichever
    // font number it reads.
    const int32_t fontColour = prefs.GetFontColor(0);
    for (const Row& row : kRows) {
        if (row.font == kNoFont) {
            // Colour -1 means not set, so a row without a font carries only its spacing and flags.
            Place(manager, row.slot, row.extra, Make(row.layout, row.flags, nullptr, -1, false));
            continue;
        }
        const std::unique_ptr<FontDescription> font = ReadFont(prefs, row.font);
        Place(manager, row.slot, row.extra, Make(row.layout, row.flags, font.get(), fontColour, false));
    }
    // H1 and H2 space themselves by their font's size.
    for (int type : {static_cast<int>(HE_H1), HE_H1 + 1}) {
        const std::unique_ptr<FontDescription> font = ReadFont(prefs, type);
        // The pixel size can be negative, and spacing needs its magnitude.
        const int32_t size = std::abs(font->GetPixelSize());
        // Half the size goes before the heading and the full size after it: a 24-pixel font gives
        // 12 and 24, and an odd 25 gives 12 and 25.
        const int32_t layout[Style::kLayoutWords] = {0, 0, 0, 0, size / 2, size};
        manager.SetStyle(type, Make(layout, kNone, font.get(), fontColour, false));
    }
    // Fixed-pitch phrases take the preformatted font without its colour.
    const std::unique_ptr<FontDescription> fixed = ReadFont(prefs, HE_PRE);
    // One description serves all four, as each style makes its own copy. These are the only styles
    // made here with the fixed-pitch flag; the PRE row has the same font without it.
    for (int type : {HE_CODE, HE_SAMP, HE_TT, HE_KBD})
        manager.SetStyle(type, Make(nullptr, kNone, fixed.get(), -1, true));
    // With link colours turned off, -1 leaves the link's colour unset.
    const int32_t link = prefs.GetLinkUseColor() ? prefs.GetLinkColor() : -1;
    manager.SetStyle(HE_A,
                     new Style(nullptr, false, false, nullptr, link, false, prefs.GetLinkUnderline() != 0,
                               prefs.GetLinkStrikeThrough() != 0));
    // Differs from the style in slot 0, which shares font 0 and its colour but has 10 in all six
    // words.
    const int32_t global[Style::kLayoutWords] = {20, 20, 20, 20, 0, 0};
    const std::unique_ptr<FontDescription> rootFont = ReadFont(prefs, 0);
    return std::unique_ptr<Style>(Make(global, kNone, rootFont.get(), fontColour, false));
}
