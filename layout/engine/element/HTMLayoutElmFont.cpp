// layout/engine/element/HTMLayoutElmFont.cpp
// Giving the output device an element's computed font, and the record the device's metrics.
#include "layout/style/CssLength.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/StyleDevice.h"

#include <cfloat>

void HTMLayoutElm::ApplyFont(HTMLayoutInfo& info)
{
    StyleDevice* device = info.device;
    if (!device)
        return;
    const HTMLayoutProps& s = style;
    // No number of its own (text, and everything under a root whose family the style manager
    // does not list) is the nearest ancestor's family, down to the default one: it is set
    // too, or the family of an element before would stay on the device.
    int number = s.fontNumber;
    for (const HTMLayoutElm* a = Parent(); number < 0 && a; a = a->Parent())
        number = a->style.fontNumber;
    device->SetFontNumber(number);
    if (s.fontSize >= 0)
        device->SetFontSize(s.fontSize);
    if (s.fontWeight != 0)
        device->SetFontWeight(s.fontWeight);
    if (s.fontStyle >= 0)
        device->SetFontStyle(s.fontStyle);
    if (s.letterSpacing != 32767)
        device->SetLetterSpacing(s.letterSpacing);
    if (s.wordSpacing != FLT_MAX)
        device->SetWordSpacing(s.wordSpacing);
    fontMetrics = device->GetFontMetrics();
    // A width in characters becomes pixels once, with the widest character of the font; the
    // flag goes with it, so that applying the font again (after a child) keeps the pixels.
    if (style.styleFlags[2] & HTMLayoutProps::kWidthInCharacters) {
        const int64_t pixels = int64_t(style.width) * fontMetrics.maxWidth();
        style.width =
            static_cast<int16_t>(ClampLength(static_cast<int32_t>(pixels > 32767 ? 32767 : pixels), 0, 32767));
        style.styleFlags[2] &= ~HTMLayoutProps::kWidthInCharacters;
    }
}
