// doc/style/BoxStyle.cpp
// Inheriting and copying box styles, the link-state lookups and the program's default style.
#include "doc/style/BoxStyle.h"

#include "core/memory/NewInCurrentPool.h"

// Turns link state numbers into array slots, and completes or copies box styles. InheritProps
// fills a style from its parent and can leave both pointing at the same sub-records. CloneProps
// builds a separate style, but its background and extra records are still those of the source.
int LinkStateStyles::IndexOf(int state)
{
    switch (state) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return -1;
    }
}

BoxStyle* LinkStateStyles::StyleOf(int state) const
{
    const int i = IndexOf(state);
    return i < 0 ? nullptr : styles[i];
}

int LinkStateStyles::DecorationOf(int state) const
{
    const int i = IndexOf(state);
    // State 4 has index 2, so the shift is 16: decorations 0x00030000 gives 3.
    return i < 0 ? 0 : static_cast<int>((decorations >> (8 * i)) & 0xFF);
}

BoxStyle* BoxStyle::Default()
{
    static BoxStyleMain main;
    static BoxStyle style = [] {
        BoxStyle s;
        s.main = &main;
        return s;
    }();
    return &style;
}

void InheritProps(BoxStyle* style, const BoxStyle* parent)
{
    if (!style || !parent)
        return;
    uint32_t& w = style->fontWord;
    const uint32_t p = parent->fontWord;
    // Unset is all ones here, so the field is cleared before the OR; the fields below are unset at
    // zero.
    if ((w & BoxStyle::kFontMask) == BoxStyle::kUnsetFont)
        w = (w & ~BoxStyle::kFontMask) | (p & BoxStyle::kFontMask);
    if (!(w & BoxStyle::kSizeMask))
        w |= p & BoxStyle::kSizeMask;
    if (!(w & BoxStyle::kWeightMask))
        w |= p & BoxStyle::kWeightMask;
    if (!(w & BoxStyle::kItalicMask))
        w |= p & BoxStyle::kItalicMask;
    if (style->colour == -1)
        style->colour = parent->colour;
    if (!style->main) {
        // From here on, a write through style->main also changes the parent.
        style->main = parent->main;
    } else if (parent->main) {
        BoxStyleMain& own = *style->main;
        const BoxStyleMain& from = *parent->main;
        if (!own.background)
            own.background = from.background;
        if (!own.border)
            own.border = from.border;
        if (!own.extra)
            own.extra = from.extra;
    }
}

BoxStyle* CloneProps(const BoxStyle* style)
{
    auto* copy = NewInCurrentPool<BoxStyle>();
    if (!style)
        return copy;
    copy->fontWord = style->fontWord;
    copy->colour = style->colour;
    if (const BoxStyleMain* main = style->main) {
        // Position and visibility are not copied and keep their defaults, 31 and 260.
        copy->main = NewInCurrentPool<BoxStyleMain>();
        copy->main->background = main->background;
        copy->main->extra = main->extra;
        // Copied by value, so changing this border leaves the source's alone.
        if (main->border)
            copy->main->border = NewInCurrentPool<BoxBorder>(*main->border);
    }
    return copy;
}
