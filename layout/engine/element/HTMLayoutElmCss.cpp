// layout/engine/element/HTMLayoutElmCss.cpp
// Writing the CSS declarations that match an element into its computed style.
#include "core/containers/LinkedList.h"
#include "doc/css/CssDecl.h"
#include "doc/css/CssMatchList.h"
#include "doc/css/CssQuoteDecls.h"
#include "doc/css/CssNames.h"
#include "doc/css/CssTokenizer.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/StyleManager.h"
#include "doc/tree/HtmlElement.h"
#include "core/prefs/FontAttributesInterface.h"
#include "layout/style/CssLength.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/StyleDevice.h"

#include <cfloat>

namespace {

// Pseudo bits of a declaration.
enum : uint32_t {
    // A mask may hold more than one of these bits. ApplyCssRules tests them in a fixed order and
    // acts on the first match, so 0x28 (first letter and hover) is handled as first letter only.
    kPseudoLink = 0x01,
    kPseudoVisited = 0x02,
    kPseudoActive = 0x04,
    kPseudoHover = 0x08,
    kPseudoFirstLine = 0x10,
    kPseudoFirstLetter = 0x20,
    kPseudoAfter = 0x40,
    kPseudoBefore = 0x80,
};

constexpr int kInherit = CSS_VALUE_INHERIT;

bool IsKeyword(const CssDecl* d)
{
    return d->GetDeclType() == CSS_DECL_TYPE;
}

// True for a single number and for a pair. CssDeclToPixels accepts only the single form, so a pair
// that passes this test still comes back from there as not converted.
bool IsNumber(const CssDecl* d)
{
    return d->GetDeclType() == CSS_DECL_NUMBER || d->GetDeclType() == CSS_DECL_NUMBER2;
}

// The cast is unchecked: call this only after IsNumber has accepted the declaration.
int UnitOf(const CssDecl* d)
{
    return static_cast<const CssNumberDecl*>(d)->GetUnit();
}

// Fits a pixel value into the 16-bit style fields instead of letting it wrap: 40000 becomes 32767
// and -40000 becomes -32767. The default low bound stops one short of -32768.
int16_t Clamp16(int32_t v, int32_t low = -32767, int32_t high = 32767)
{
    return static_cast<int16_t>(ClampLength(v, low, high));
}

// Without a device the size falls back to 16 pixels, so relative font sizes still have a base.
int DeviceFontSize(const HTMLayoutInfo& info)
{
    return info.device ? info.device->GetFontAttributes()->GetPixelSize() : 16;
}

// Brings the device font's weight down to its hundreds digit by integer division: 400 gives 4, 750
// gives 7. Without a device the class is 4.
int DeviceWeightClass(const HTMLayoutInfo& info)
{
    return info.device ? info.device->GetFontAttributes()->GetWeight() / 100 : 4;
}

// The shared content declarations of Q: an open quote and a close quote.
const CssDecl* QuoteDeclaration(bool open)
{
    return CssQuoteDecls::Get(open);
}

}  // namespace

// Converts a single number to pixels at the device's resolution along the given axis, or at 100
// without a device. Percentages are measured against base, font-relative units against fontSize. A
// null or any other kind of declaration gives kCssLengthNotConverted, which callers must test for
// before they store the result.
int32_t CssDeclToPixels(const HTMLayoutInfo& info, const CssDecl* decl, bool horizontal, int base, int fontSize)
{
    if (!decl || decl->GetDeclType() != CSS_DECL_NUMBER)
        return kCssLengthNotConverted;
    const int dpi = info.device ? info.device->GetResolutionScale(horizontal) : 100;
    return CssDeclToPixelsAt(dpi, decl, base, fontSize);
}

// Packs a length into one int whose sign tells the kind: 50% returns -50 for the reader to resolve
// later, while a plain length returns pixels from 0 to maximum. Null, non-numeric and
// unconvertible declarations return fallback.
int ResolveCssLength(const HTMLayoutElm* /*record*/, const CssDecl* decl, int fontSize, bool horizontal,
                     const HTMLayoutInfo& info, int maximum, int fallback)
{
    if (!decl || !IsNumber(decl))
        return fallback;
    // Percentages are kept as -1..-32766 (beyond that they would read as auto or wrap).
    if (UnitOf(decl) == CSS_LENGTH_PERCENT)
        return -static_cast<int>(ClampLength(TruncateToPixels(decl->GetNumberValue()), 0, 32766));
    // Percentages have already returned above, so the base can be 0.
    const int32_t px = CssDeclToPixels(info, decl, horizontal, 0, fontSize);
    if (px == kCssLengthNotConverted)
        return fallback;
    // A negative length is raised to 0, because a negative result would read as a percentage.
    return ClampLength(px, 0, maximum);
}

// Fetches the declarations that match the element and hands to ApplyDeclaration those meant for
// the style being computed: the plain one, or that of a pseudo-element or link state named in
// stateFlags. Declarations run in list order, so for most properties a later one overwrites an
// earlier one; font size and font family instead keep the first that took effect. It also records
// in stateFlags which pseudo styles have rules.
void HTMLayoutElm::ApplyCssRules(HTMLayoutInfo& info, HTMLayoutProps& props, CssLengthParams& params)
{
    if (!info.documentData || !element)
        return;
    // Media 1 is asked for on a page device and 2 otherwise, also when there is no device.
    const int media = info.device && info.device->IsPageDevice() ? 1 : 2;
    const bool link = element->Type() == HE_A && element->HasAttr(ATTR_HREF);
    uint32_t marks = 0;
    bool pseudoContent = false;
    // A copy taken before the loop, since ApplyDeclaration sets bits in stateFlags while the loop
    // is still choosing declarations.
    const uint32_t computing = stateFlags;
    const bool anyState = computing &
        (kComputingFirstLetter | kComputingFirstLine | kComputingBefore | kComputingAfter | kComputingLinkState);
    // A link keeps its declarations for the styles of its link states; a link state reads them.
    CssMatchList own;
    // Points at one of three lists, so that the loop below is the same for all of them.
    const CssMatchList* matched = &own;
    // A link state reuses the list it was given and does no matching of its own.
    if (stateRules && (computing & kComputingLinkState)) {
        matched = stateRules;
    } else if (link && !anyState) {
        // The kept list is emptied before it is filled again, and the pointer to the link states
        // is dropped with it, so that states tied to the former list are not carried over.
        linkRules.Clear();
        firstBoxLinkStates = nullptr;
        info.documentData->GetElementProperties(element, &linkRules, media);
        linkRulesKept = 1;
        matched = &linkRules;
    } else {
        // This list ends with the call, but the style and params keep pointers to some
        // declarations, such as content, quotes and width. The declarations themselves must
        // therefore outlive the list.
        info.documentData->GetElementProperties(element, &own, media);
    }
    const CssMatchList& list = *matched;
    for (int i = 0; i < list.Count(); ++i) {
        const CssDecl* decl = list.DeclAt(i);
        const uint32_t pseudo = decl->GetPseudoMask();
        bool applies;
        if (!pseudo) {
            // Plain declarations belong to the plain style only and are skipped while a
            // pseudo-element or link state is computed.
            applies = !anyState;
        } else if (pseudo & kPseudoFirstLetter) {
            // The mark is set whether or not the declaration applies now. That is how a pass over
            // the plain style finds out that a first-letter style has rules of its own.
            marks |= kHasFirstLetterRules;
            applies = computing & kComputingFirstLetter;
        } else if (pseudo & kPseudoFirstLine) {
            marks |= kHasFirstLineRules;
            applies = computing & kComputingFirstLine;
        } else if (pseudo & kPseudoBefore) {
            marks |= kHasBeforeRules;
            // Remembers whether a before or after rule declares content; the marks are dropped at
            // the end if none does.
            pseudoContent |= decl->GetProperty() == CSS_PROPERTY_CONTENT;
            applies = computing & kComputingBefore;
        } else if (pseudo & kPseudoAfter) {
            marks |= kHasAfterRules;
            pseudoContent |= decl->GetProperty() == CSS_PROPERTY_CONTENT;
            applies = computing & kComputingAfter;
        } else if (!link) {
            // From here on only link states are left, and they count only for an A element with an
            // href. A hover rule on any other element is ignored.
            applies = false;
        } else if (pseudo & kPseudoVisited) {
            // Tested ahead of the link bit, so a mask with both (0x03) counts as visited.
            marks |= kHasVisitedRules;
            applies = computing & kComputingVisited;
        } else if (pseudo & kPseudoLink) {
            marks |= kHasLinkRules;
            // Link declarations are also applied while measuring is set, even if no link state is
            // being computed.
            applies = (computing & kComputingLink) || measuring;
        } else if (pseudo & kPseudoActive) {
            marks |= kHasActiveRules;
            applies = computing & kComputingActive;
        } else if (pseudo & kPseudoHover) {
            marks |= kHasHoverRules;
            applies = computing & kComputingHover;
        } else {
            applies = false;
        }
        if (applies)
            ApplyDeclaration(info, props, params, decl);
    }

    if (element->Type() == HE_Q) {
        // A Q element has before and after styles even if no rule mentions them, because its quote
        // marks are made there.
        marks |= kHasBeforeRules | kHasAfterRules;
        // The shared quote declaration only fills a gap: content set by a matching declaration
        // stays.
        if (!props.content)
            props.content = QuoteDeclaration(computing & kComputingBefore);
    } else if (!pseudoContent) {
        // Before and after rules without content produce nothing, so a rule that only sets a
        // colour must not leave its mark. One test covers both marks: content in either kind of
        // rule keeps whichever of them were set.
        marks &= ~(kHasBeforeRules | kHasAfterRules);
    }
    // Marks are only added here; those from earlier passes stay set.
    stateFlags |= marks;
}

// Writes one declaration into the style. Width and height are only noted in params, and a value
// that does not suit its property leaves the field as it was. The result is false only when the
// property has no case in the switch, so true does not mean that anything was changed.
bool HTMLayoutElm::ApplyDeclaration(HTMLayoutInfo& info, HTMLayoutProps& s, CssLengthParams& params, const CssDecl* d)
{
    const HTMLayoutElm* parentRecord = Parent();
    // Null for a record without a parent. Where inherit copies a field from the parent, the copy
    // is then usually skipped and the field keeps its value.
    const HTMLayoutProps* p = parentRecord ? &parentRecord->style : nullptr;
    const bool keyword = IsKeyword(d);
    // Read only for keyword declarations and 0 for the rest, so cases that give a keyword a
    // meaning test the flag as well.
    const int kw = keyword ? d->GetTypeValue() : 0;
    const bool number = IsNumber(d);
    // Covers only declarations without a pseudo bit. The kLink flags set from it thus record what
    // the link's plain rules chose, not what a hover or visited rule did.
    const bool link = element->Type() == HE_A && element->HasAttr(ATTR_HREF) && !d->GetPseudoMask();
    auto containingWidth = [&]() -> int {
        // The width is worked out on first use and kept in params for later declarations. -32768
        // means not yet known, and the clamp starts at -32767 so that a computed width cannot be
        // taken for that mark.
        if (params.containingWidth == -32768)
            params.containingWidth = static_cast<int16_t>(ClampLength(GetAvailableWidth(info), -32767, 32767));
        return params.containingWidth;
    };
    // A length converted with the block's font size; percentages against the containing width.
    auto length = [&](bool horizontal) -> int32_t {
        // The unit is checked first so that the containing width is only worked out for
        // percentages. Call this for number declarations only, as the unit is read without a
        // check.
        const int base = UnitOf(d) == CSS_LENGTH_PERCENT ? containingWidth() : 0;
        return CssDeclToPixels(info, d, horizontal, base, params.fontSize);
    };

    switch (d->GetProperty()) {
    case CSS_PROPERTY_TOP:
    case CSS_PROPERTY_LEFT:
    case CSS_PROPERTY_RIGHT:
    case CSS_PROPERTY_BOTTOM: {
        const int prop = d->GetProperty();
        int16_t* field = prop == CSS_PROPERTY_TOP ? &s.top
            : prop == CSS_PROPERTY_LEFT           ? &s.left
            : prop == CSS_PROPERTY_RIGHT          ? &s.right
                                                  : &s.bottom;
        if (keyword && kw == kInherit) {
            if (p) {
                *field = prop == CSS_PROPERTY_TOP ? p->top
                    : prop == CSS_PROPERTY_LEFT   ? p->left
                    : prop == CSS_PROPERTY_RIGHT  ? p->right
                                                  : p->bottom;
            }
        } else if (number) {
            // A percentage for top or bottom is not converted here: top: 25% stores 25 and sets
            // kTopPercent, and the reader has to resolve it. For left and right, percentages
            // become pixels at once from the containing width.
            const bool vertical = prop == CSS_PROPERTY_TOP || prop == CSS_PROPERTY_BOTTOM;
            int32_t v;
            if (vertical && UnitOf(d) == CSS_LENGTH_PERCENT) {
                v = TruncateToPixels(d->GetNumberValue());
                s.styleFlags[2] |=
                    prop == CSS_PROPERTY_TOP ? HTMLayoutProps::kTopPercent : HTMLayoutProps::kBottomPercent;
            } else {
                v = length(!vertical);
            }
            // The mark for a failed conversion must not be clamped and stored as if it were a
            // position.
            if (v != kCssLengthNotConverted)
                *field = Clamp16(v);
        }
        break;
    }
    case CSS_PROPERTY_PAGE:
        // The page name matters only for paged output and is ignored elsewhere.
        if (info.paged && d->GetDeclType() == CSS_DECL_STRING)
            s.page = d->GetStringValue();
        break;
    case CSS_PROPERTY_CLEAR:
        // Unlike float and display below, clear stores the inherit keyword itself.
        if (keyword)
            s.clear = static_cast<uint16_t>(kw);
        break;
    case CSS_PROPERTY_FLOAT:
        if (keyword && kw != kInherit)
            s.floatValue = static_cast<uint16_t>(kw);
        break;
    case CSS_PROPERTY_DISPLAY:
        if (keyword && kw != kInherit)
            s.display = static_cast<uint16_t>(kw);
        break;
    case CSS_PROPERTY_COLOR:
        if (d->GetDeclType() == CSS_DECL_LONG) {
            s.colour = d->GetLongValue();
            if (link)
                s.styleFlags[1] |= HTMLayoutProps::kLinkColour;
        }
        break;
    case CSS_PROPERTY_WIDTH:
        // Only noted, not converted: the last declaration wins, and a font size that comes later
        // in the list can still be taken into account.
        params.width = d;
        break;
    case CSS_PROPERTY_HEIGHT:
        params.height = d;
        break;
    case CSS_PROPERTY_WIDOWS:
    case CSS_PROPERTY_ORPHANS: {
        if (!info.paged)
            break;
        int16_t* field = d->GetProperty() == CSS_PROPERTY_WIDOWS ? &s.widows : &s.orphans;
        // Any keyword is stored as -2, which keeps it apart from a line count given as a number.
        if (keyword)
            *field = -2;
        else if (d->GetDeclType() == CSS_DECL_LONG)
            *field = Clamp16(d->GetLongValue());
        break;
    }
    case CSS_PROPERTY_QUOTES:
        s.quotes = d;
        break;
    case CSS_PROPERTY_CONTENT:
        s.content = d;
        break;
    case CSS_PROPERTY_REPLACE:
        s.replace = d;
        break;
    case CSS_PROPERTY_SET_LINK_SOURCE:
        s.setLinkSource = d;
        break;
    case CSS_PROPERTY_Z_INDEX:
        // Other keywords, auto among them, leave the field untouched.
        if (keyword && kw == kInherit) {
            if (p)
                s.zIndex = p->zIndex;
        } else if (d->GetDeclType() == CSS_DECL_LONG) {
            s.zIndex = Clamp16(d->GetLongValue());
        }
        break;
    case CSS_PROPERTY_OVERFLOW:
        if (!keyword)
            break;
        if (kw == kInherit) {
            if (p)
                s.overflow = p->overflow;
        } else {
            // Scroll and auto are stored as 148 and 260 instead of their keyword values, so code
            // that reads overflow must compare with those numbers. Other keywords are stored
            // unchanged.
            s.overflow = kw == CSS_VALUE_SCROLL ? 148 : kw == CSS_VALUE_AUTO ? 260 : static_cast<uint16_t>(kw);
        }
        break;
    case CSS_PROPERTY_POSITION:
    case CSS_PROPERTY_TEXT_ALIGN:
    case CSS_PROPERTY_VISIBILITY:
    case CSS_PROPERTY_WHITE_SPACE:
    case CSS_PROPERTY_EMPTY_CELLS:
    case CSS_PROPERTY_TABLE_LAYOUT:
    case CSS_PROPERTY_CAPTION_SIDE:
    case CSS_PROPERTY_FONT_VARIANT:
    case CSS_PROPERTY_BORDER_COLLAPSE:
    case CSS_PROPERTY_USE_LINK_SOURCE:
    case CSS_PROPERTY_BACKGROUND_REPEAT:
    case CSS_PROPERTY_LIST_STYLE_POSITION:
    case CSS_PROPERTY_BACKGROUND_ATTACHMENT: {
        // These properties take keywords only. Most store inherit like any other keyword and leave
        // it to the reader; text-align and list-style-position skip it and keep their present
        // value.
        if (!keyword)
            break;
        const auto v = static_cast<uint16_t>(kw);
        switch (d->GetProperty()) {
        case CSS_PROPERTY_POSITION:
            s.position = v;
            break;
        case CSS_PROPERTY_TEXT_ALIGN:
            if (kw != kInherit)
                s.textAlign = v;
            break;
        case CSS_PROPERTY_VISIBILITY:
            s.visibility = v;
            break;
        case CSS_PROPERTY_WHITE_SPACE:
            s.whiteSpace = v;
            break;
        case CSS_PROPERTY_EMPTY_CELLS:
            s.emptyCells = v;
            break;
        case CSS_PROPERTY_TABLE_LAYOUT:
            s.tableLayout = v;
            break;
        case CSS_PROPERTY_CAPTION_SIDE:
            s.captionSide = v;
            break;
        case CSS_PROPERTY_FONT_VARIANT:
            s.fontVariant = v;
            break;
        case CSS_PROPERTY_BORDER_COLLAPSE:
            s.borderCollapse = v;
            break;
        case CSS_PROPERTY_USE_LINK_SOURCE:
            s.useLinkSource = v;
            break;
        case CSS_PROPERTY_BACKGROUND_REPEAT:
            s.backgroundRepeat = v;
            break;
        case CSS_PROPERTY_LIST_STYLE_POSITION:
            if (kw != kInherit)
                s.listStylePosition = v;
            break;
        default:
            // Reached only for background-attachment. A property added to the outer case list
            // without a case of its own here would be written to this field.
            s.backgroundAttachment = v;
            break;
        }
        break;
    }
    case CSS_PROPERTY_FONT_SIZE: {
        const bool lineOrLetter = d->GetPseudoMask() & (kPseudoFirstLine | kPseudoFirstLetter);
        // -1 means no size yet. The first size that is set stays, except that first-line and
        // first-letter declarations may replace it.
        if (s.fontSize != -1 && !lineOrLetter)
            break;
        const int current = DeviceFontSize(info);
        if (number) {
            // Percentages and font-relative units both refer to the device font size: with 16
            // pixels, 150% gives 24.
            const int32_t v = CssDeclToPixels(info, d, false, current, current);
            // Negative results and the largest int are refused, and what remains is held to
            // 1..510, so a size of 0 becomes 1.
            if (v >= 0 && v <= 0x7ffffffe)
                s.fontSize = Clamp16(v, 1, 510);
        } else if (keyword) {
            // Without a manager the named sizes change nothing, while larger and smaller still
            // work. With a device size of 16, larger gives 19 (from 19.2) and smaller gives 12
            // (from 12.8). Named sizes are passed on as steps counted from 1 at xx-small, which
            // relies on their keyword values being consecutive.
            StyleManager* manager = StyleManager::Instance();
            if (kw == CSS_VALUE_LARGER)
                s.fontSize = Clamp16(TruncateToPixels(1.2 * current), 1, 510);
            else if (kw == CSS_VALUE_SMALLER)
                s.fontSize = Clamp16(TruncateToPixels(0.8 * current), 1, 510);
            else if (kw >= CSS_VALUE_XX_SMALL && kw <= CSS_VALUE_XX_LARGE && manager)
                s.fontSize = Clamp16(manager->GetFontSizePx(nullptr, kw - CSS_VALUE_XX_SMALL + 1), 1, 510);
        }
        // The user's minimum is applied after the conversion: with a minimum of 10, a declared
        // size of 8 becomes 10.
        if (s.fontSize < info.settings.minimumFontSize)
            s.fontSize = Clamp16(info.settings.minimumFontSize, 1, 510);
        // Declarations that follow in the list convert their font-relative lengths with this size;
        // those already handled used the former one.
        params.fontSize = s.fontSize;
        break;
    }
    case CSS_PROPERTY_MAX_WIDTH:
    case CSS_PROPERTY_MIN_WIDTH:
    case CSS_PROPERTY_MAX_HEIGHT:
    case CSS_PROPERTY_MIN_HEIGHT: {
        const int prop = d->GetProperty();
        int16_t* field = prop == CSS_PROPERTY_MAX_WIDTH ? &s.maxWidth
            : prop == CSS_PROPERTY_MIN_WIDTH            ? &s.minWidth
            : prop == CSS_PROPERTY_MAX_HEIGHT           ? &s.maxHeight
                                                        : &s.minHeight;
        if (keyword && kw == kInherit) {
            if (p) {
                *field = prop == CSS_PROPERTY_MAX_WIDTH ? p->maxWidth
                    : prop == CSS_PROPERTY_MIN_WIDTH    ? p->minWidth
                    : prop == CSS_PROPERTY_MAX_HEIGHT   ? p->maxHeight
                                                        : p->minHeight;
            }
        } else if (number) {
            // Percentages stay negative in the field (max-width: 50% stores -50), so a reader must
            // check the sign before using it as pixels. A length that cannot be converted resets
            // the field to kUnsetLength.
            const bool horizontal = prop == CSS_PROPERTY_MAX_WIDTH || prop == CSS_PROPERTY_MIN_WIDTH;
            *field = static_cast<int16_t>(
                ResolveCssLength(this, d, params.fontSize, horizontal, info, 32767, HTMLayoutProps::kUnsetLength));
        }
        break;
    }
    case CSS_PROPERTY_MARGIN_TOP:
    case CSS_PROPERTY_MARGIN_LEFT:
    case CSS_PROPERTY_MARGIN_RIGHT:
    case CSS_PROPERTY_MARGIN_BOTTOM: {
        const int prop = d->GetProperty();
        int16_t* field = prop == CSS_PROPERTY_MARGIN_TOP ? &s.marginTop
            : prop == CSS_PROPERTY_MARGIN_LEFT           ? &s.marginLeft
            : prop == CSS_PROPERTY_MARGIN_RIGHT          ? &s.marginRight
                                                         : &s.marginBottom;
        if (keyword) {
            if (kw == kInherit) {
                if (p) {
                    *field = prop == CSS_PROPERTY_MARGIN_TOP ? p->marginTop
                        : prop == CSS_PROPERTY_MARGIN_LEFT   ? p->marginLeft
                        : prop == CSS_PROPERTY_MARGIN_RIGHT  ? p->marginRight
                                                             : p->marginBottom;
                }
            } else {
                // Any keyword but inherit counts as auto. Only the flag is set and the number in
                // the margin field stays, so the flag has to be looked at first.
                s.styleFlags[0] |= prop == CSS_PROPERTY_MARGIN_TOP ? HTMLayoutProps::kMarginTopAuto
                    : prop == CSS_PROPERTY_MARGIN_LEFT             ? HTMLayoutProps::kMarginLeftAuto
                    : prop == CSS_PROPERTY_MARGIN_RIGHT            ? HTMLayoutProps::kMarginRightAuto
                                                                   : HTMLayoutProps::kMarginBottomAuto;
            }
        } else if (number) {
            const bool horizontal = prop == CSS_PROPERTY_MARGIN_LEFT || prop == CSS_PROPERTY_MARGIN_RIGHT;
            // Percentages on all four sides, top and bottom included, refer to the containing
            // width. Negative margins are kept.
            const int32_t v = length(horizontal);
            if (v != kCssLengthNotConverted)
                *field = Clamp16(v);
        }
        break;
    }
    case CSS_PROPERTY_FONT_STYLE:
        if (!keyword || kw == kInherit)
            break;
        // Stored as 1 for upright and 2 for slanted; italic and oblique are not told apart.
        if (kw == CSS_VALUE_NORMAL)
            s.fontStyle = 1;
        else if (kw == CSS_VALUE_ITALIC || kw == CSS_VALUE_OBLIQUE)
            s.fontStyle = 2;
        stateFlags |= kFontStyleByCss;
        if (link)
            s.styleFlags[1] |= HTMLayoutProps::kLinkFontStyle;
        break;
    case CSS_PROPERTY_LINE_HEIGHT:
        if (keyword) {
            // FLT_MAX stands for normal, a value that no converted length reaches.
            if (kw == CSS_VALUE_NORMAL)
                s.lineHeight = FLT_MAX;
        } else if (number) {
            const float v = d->GetNumberValue();
            // The sign separates the two kinds of line height: a plain factor of 1.5 is stored as
            // -1.5, to be multiplied by the font size later, while lengths and percentages are
            // stored as pixels. A factor of 0 takes the second path.
            if (UnitOf(d) == CSS_LENGTH_NUMBER && v > 0) {
                s.lineHeight = -v;
            } else {
                const int32_t px = CssDeclToPixels(info, d, false, params.fontSize, params.fontSize);
                if (px != kCssLengthNotConverted)
                    s.lineHeight = static_cast<float>(px);
            }
        }
        break;
    case CSS_PROPERTY_FONT_FAMILY:
        // Takes the first font in the list that the manager knows by name. Once a number is set,
        // later font-family declarations are ignored; if no font is known, it stays -1 and the
        // next declaration gets its turn.
        if (s.fontNumber == -1 && d->GetDeclType() == CSS_DECL_TYPE_LIST) {
            StyleManager* manager = StyleManager::Instance();
            const uint16_t* fonts = d->GetTypeList();
            for (int i = 0; manager && fonts && i < d->GetArrayLength(); ++i) {
                if (manager->GetFontName(fonts[i])) {
                    s.fontNumber = static_cast<int16_t>(fonts[i]);
                    stateFlags |= kFontFamilyByCss;
                    break;
                }
            }
        }
        break;
    case CSS_PROPERTY_FONT_WEIGHT: {
        // -1 means that nothing usable was declared and the weight stays as it is. Otherwise the
        // weight is a class from 1 to 9, not a value in hundreds.
        int weight = -1;
        if (number) {
            weight = ClampLength(TruncateToPixels(d->GetNumberValue()), 1, 9);
        } else if (keyword && kw != kInherit) {
            // Relative weights start from the device font, not from the parent: a device weight of
            // 400 gives 4, so bolder yields 5 and lighter 3.
            weight = DeviceWeightClass(info);
            // One class heavier or lighter than the device's, held to 1..9.
            if (kw == CSS_VALUE_BOLDER)
                weight = ClampLength(weight + 1, 1, 9);
            else if (kw == CSS_VALUE_LIGHTER)
                weight = ClampLength(weight - 1, 1, 9);
        }
        if (weight >= 0) {
            s.fontWeight = static_cast<uint16_t>(weight);
            if (link)
                s.styleFlags[1] |= HTMLayoutProps::kLinkWeight;
        }
        break;
    }
    case CSS_PROPERTY_PADDING_TOP:
    case CSS_PROPERTY_PADDING_LEFT:
    case CSS_PROPERTY_PADDING_RIGHT:
    case CSS_PROPERTY_PADDING_BOTTOM: {
        // Padding declared on a table element is ignored.
        if (element->Type() == HE_TABLE || !number)
            break;
        const int prop = d->GetProperty();
        const bool horizontal = prop == CSS_PROPERTY_PADDING_LEFT || prop == CSS_PROPERTY_PADDING_RIGHT;
        const int32_t v = length(horizontal);
        // Negative padding is dropped and the earlier value stays; it is not turned into 0.
        if (v == kCssLengthNotConverted || v < 0)
            break;
        const auto clamped = static_cast<int16_t>(v > 32767 ? 32767 : v);
        if (prop == CSS_PROPERTY_PADDING_TOP)
            s.paddingTop = clamped;
        else if (prop == CSS_PROPERTY_PADDING_LEFT)
            s.paddingLeft = clamped;
        else if (prop == CSS_PROPERTY_PADDING_RIGHT)
            s.paddingRight = clamped;
        else
            s.paddingBottom = clamped;
        break;
    }
    case CSS_PROPERTY_TEXT_INDENT:
        if (number) {
            const int32_t v = length(true);
            // An indent of 0 changes nothing: neither the field nor the first-line flag is
            // touched.
            if (v != kCssLengthNotConverted && v != 0) {
                s.textIndent = Clamp16(v);
                stateFlags |= kFirstLineOfBlock;
            }
        } else if (keyword) {
            // Every keyword ends up as kAuto, inherit included.
            s.textIndent = HTMLayoutProps::kAuto;
        }
        break;
    case CSS_PROPERTY_WORD_SPACING:
        if (number) {
            const int32_t v = length(true);
            if (v != kCssLengthNotConverted)
                s.wordSpacing = static_cast<float>(v < -32768 ? -32768 : v);
        } else if (keyword && kw == CSS_VALUE_NORMAL) {
            s.wordSpacing = 0;
        }
        break;
    case CSS_PROPERTY_COUNTER_RESET:
    case CSS_PROPERTY_COUNTER_INCREMENT: {
        const bool reset = d->GetProperty() == CSS_PROPERTY_COUNTER_RESET;
        const CssDecl*& field = reset ? s.counterReset : s.counterIncrement;
        // Inherit shares the parent's declaration pointer. Any other keyword, or inherit without a
        // parent, clears the field so that no counter is touched.
        if (keyword)
            field = kw == kInherit && p ? (reset ? p->counterReset : p->counterIncrement) : nullptr;
        else
            field = d;
        break;
    }
    case CSS_PROPERTY_BORDER_SPACING:
        if (keyword && kw == kInherit) {
            if (p) {
                s.borderSpacingHorizontal = p->borderSpacingHorizontal;
                s.borderSpacingVertical = p->borderSpacingVertical;
            }
        } else if (number) {
            // Each axis has its own resolution, so both are read before the pair is converted.
            const int dpiH = info.device ? info.device->GetResolutionScale(true) : 100;
            const int dpiV = info.device ? info.device->GetResolutionScale(false) : 100;
            const int32_t h = ConvertCssLengthAt(dpiH, d->GetNumberValue(), UnitOf(d), 0, params.fontSize);
            // With a single value the vertical spacing takes the horizontal result as it stands.
            int32_t v = h;
            if (d->GetDeclType() == CSS_DECL_NUMBER2) {
                const auto* pair = static_cast<const CssNumberDecl2*>(d);
                // The second unit is the low byte of the extra value. Taking off 256 does not
                // alter that byte: 258 gives 2.
                v = ConvertCssLengthAt(dpiV, pair->GetSecondNumberValue(), (pair->GetExtraValue() - 256) & 0xFF, 0,
                                       params.fontSize);
            }
            // The two halves are stored separately, so one that cannot be converted does not hold
            // back the other.
            if (h != kCssLengthNotConverted)
                s.borderSpacingHorizontal = Clamp16(h, 0, 32767);
            if (v != kCssLengthNotConverted)
                s.borderSpacingVertical = Clamp16(v, 0, 32767);
        }
        break;
    case CSS_PROPERTY_LETTER_SPACING:
        if (number) {
            const int32_t v = length(true);
            // The upper limit is 32766, one below the 16-bit maximum: 40000 is stored as 32766,
            // not 32767.
            if (v != kCssLengthNotConverted)
                s.letterSpacing = static_cast<int16_t>(v >= 32767 ? 32766 : v < -32768 ? -32768 : v);
        } else if (keyword && kw == CSS_VALUE_NORMAL) {
            s.letterSpacing = 0;
        }
        break;
    case CSS_PROPERTY_TEXT_TRANSFORM:
        if (!keyword)
            break;
        // The field holds small codes from 0 to 3, not keyword values. Other keywords, inherit
        // included, leave it alone.
        if (kw == CSS_VALUE_NONE)
            s.textTransform = 0;
        else if (kw == CSS_VALUE_CAPITALIZE)
            s.textTransform = 1;
        else if (kw == CSS_VALUE_UPPERCASE)
            s.textTransform = 2;
        else if (kw == CSS_VALUE_LOWERCASE)
            s.textTransform = 3;
        break;
    case CSS_PROPERTY_VERTICAL_ALIGN:
        if (number) {
            const int32_t v = CssDeclToPixels(info, d, false, 0, params.fontSize);
            // A length and a keyword exclude each other, so setting one resets the other to 0. A
            // length of 0 changes neither field.
            if (v != kCssLengthNotConverted && v != 0) {
                s.verticalAlignLength = Clamp16(v);
                s.verticalAlign = 0;
            }
        } else if (keyword) {
            s.verticalAlign = static_cast<uint16_t>(kw);
            s.verticalAlignLength = 0;
        }
        break;
    case CSS_PROPERTY_TEXT_DECORATION:
        if (keyword) {
            s.textDecoration = static_cast<uint16_t>(kw);
            if (link)
                s.styleFlags[1] |= HTMLayoutProps::kLinkDecoration;
        }
        break;
    case CSS_PROPERTY_LIST_STYLE_TYPE:
        // Inherit is stored as 1; other keywords keep their own value.
        if (keyword)
            s.listStyleType = static_cast<uint16_t>(kw == kInherit ? 1 : kw);
        break;
    case CSS_PROPERTY_BACKGROUND_COLOR:
        // With cssMode other than 0, a declaration that carries kOrigin and is not important only
        // fills an empty background. -1 means no colour, so one already set stays.
        if (info.cssMode != 0 && (d->Flags() & CssDecl::kOrigin) && !d->IsImportant() && s.backgroundColour != -1)
            break;
        if (keyword) {
            // Inherit without a parent falls through to the next test and gives no colour, the
            // same as transparent.
            if (kw == kInherit && p)
                s.backgroundColour = p->backgroundColour;
            else if (kw == CSS_VALUE_TRANSPARENT || kw == kInherit)
                s.backgroundColour = -1;
        } else if (d->GetDeclType() == CSS_DECL_LONG) {
            s.backgroundColour = d->GetLongValue();
        }
        break;
    case CSS_PROPERTY_BACKGROUND_IMAGE:
        // The declaration itself is kept, not the string, and only if images are both shown and
        // loaded.
        if (info.showImages && info.loadImages && d->GetDeclType() == CSS_DECL_STRING)
            s.backgroundImage = d;
        break;
    case CSS_PROPERTY_BORDER_TOP_COLOR:
    case CSS_PROPERTY_BORDER_LEFT_COLOR:
    case CSS_PROPERTY_BORDER_RIGHT_COLOR:
    case CSS_PROPERTY_BORDER_BOTTOM_COLOR:
    case CSS_PROPERTY_BORDER_TOP_STYLE:
    case CSS_PROPERTY_BORDER_LEFT_STYLE:
    case CSS_PROPERTY_BORDER_RIGHT_STYLE:
    case CSS_PROPERTY_BORDER_BOTTOM_STYLE:
    case CSS_PROPERTY_BORDER_TOP_WIDTH:
    case CSS_PROPERTY_BORDER_LEFT_WIDTH:
    case CSS_PROPERTY_BORDER_RIGHT_WIDTH:
    case CSS_PROPERTY_BORDER_BOTTOM_WIDTH: {
        const int prop = d->GetProperty();
        // The twelve border properties are split in two steps: first the side is found here, then
        // the kind of property picks colour, style or width of that side.
        int side;
        switch (prop) {
        case CSS_PROPERTY_BORDER_TOP_COLOR:
        case CSS_PROPERTY_BORDER_TOP_STYLE:
        case CSS_PROPERTY_BORDER_TOP_WIDTH:
            side = HTMLayoutProps::kTop;
            break;
        case CSS_PROPERTY_BORDER_LEFT_COLOR:
        case CSS_PROPERTY_BORDER_LEFT_STYLE:
        case CSS_PROPERTY_BORDER_LEFT_WIDTH:
            side = HTMLayoutProps::kLeft;
            break;
        case CSS_PROPERTY_BORDER_RIGHT_COLOR:
        case CSS_PROPERTY_BORDER_RIGHT_STYLE:
        case CSS_PROPERTY_BORDER_RIGHT_WIDTH:
            side = HTMLayoutProps::kRight;
            break;
        default:
            side = HTMLayoutProps::kBottom;
            break;
        }
        HTMLayoutBorderSide& b = s.border[side];
        if (prop == CSS_PROPERTY_BORDER_TOP_COLOR || prop == CSS_PROPERTY_BORDER_LEFT_COLOR ||
            prop == CSS_PROPERTY_BORDER_RIGHT_COLOR || prop == CSS_PROPERTY_BORDER_BOTTOM_COLOR) {
            if (d->GetDeclType() == CSS_DECL_LONG)
                b.colour = d->GetLongValue();
        } else if (prop == CSS_PROPERTY_BORDER_TOP_STYLE || prop == CSS_PROPERTY_BORDER_LEFT_STYLE ||
                   prop == CSS_PROPERTY_BORDER_RIGHT_STYLE || prop == CSS_PROPERTY_BORDER_BOTTOM_STYLE) {
            if (keyword && kw != CSS_VALUE_NONE)
                b.style = static_cast<uint16_t>(kw);
        } else if (number && UnitOf(d) != CSS_LENGTH_PERCENT) {
            // Left and right widths run across the page and use the horizontal resolution, top and
            // bottom the vertical one. Percentages have been turned away already, and negative
            // widths are ignored below.
            const bool horizontal = side == HTMLayoutProps::kLeft || side == HTMLayoutProps::kRight;
            const int32_t v = CssDeclToPixels(info, d, horizontal, 0, params.fontSize);
            if (v != kCssLengthNotConverted && v >= 0)
                b.width = Clamp16(v, 0, 32767);
        }
        break;
    }
    case CSS_PROPERTY_LIST_STYLE_IMAGE:
        // None removes an image set by an earlier declaration; other keywords leave it in place.
        if (keyword && kw == CSS_VALUE_NONE)
            s.listStyleImage = nullptr;
        else if (d->GetDeclType() == CSS_DECL_STRING)
            s.listStyleImage = d->GetStringValue();
        break;
    case CSS_PROPERTY_PAGE_BREAK_AFTER:
    case CSS_PROPERTY_PAGE_BREAK_BEFORE:
    case CSS_PROPERTY_PAGE_BREAK_INSIDE:
        // Page breaks are recorded for paged output only. Inherit is stored as -2, which sets it
        // apart from the keyword values.
        if (!info.paged || !keyword)
            break;
        if (d->GetProperty() == CSS_PROPERTY_PAGE_BREAK_AFTER)
            s.pageBreakAfter = static_cast<int16_t>(kw == kInherit ? -2 : kw);
        else if (d->GetProperty() == CSS_PROPERTY_PAGE_BREAK_BEFORE)
            s.pageBreakBefore = static_cast<int16_t>(kw == kInherit ? -2 : kw);
        else
            s.pageBreakInside = static_cast<int16_t>(kw == kInherit ? -2 : kw);
        break;
    case CSS_PROPERTY_BACKGROUND_POSITION:
        if (d->GetDeclType() == CSS_DECL_NUMBER2) {
            const auto* pair = static_cast<const CssNumberDecl2*>(d);
            const int dpiH = info.device ? info.device->GetResolutionScale(true) : 100;
            const int dpiV = info.device ? info.device->GetResolutionScale(false) : 100;
            // Converts one coordinate and notes its kind: 50% returns 50 with the flag at 1, a
            // length returns pixels with the flag at 0. The flag is written both ways so that a
            // later declaration fully replaces an earlier one. A length that cannot be converted
            // counts as 0.
            auto coordinate = [&](double value, int unit, int dpi, int32_t& percentFlag) -> int32_t {
                if (unit == CSS_LENGTH_PERCENT) {
                    percentFlag = 1;
                    return TruncateToPixels(value);
                }
                percentFlag = 0;
                const int32_t v = ConvertCssLengthAt(dpi, value, unit, 0, params.fontSize);
                return v == kCssLengthNotConverted ? 0 : v;
            };
            const int32_t x = coordinate(pair->GetNumberValue(), pair->GetUnit(), dpiH, s.backgroundXPercent);
            // The unit of the second value sits in the low byte of the extra value, as for border
            // spacing.
            const int32_t y = coordinate(pair->GetSecondNumberValue(), (pair->GetExtraValue() - 256) & 0xFF, dpiV,
                                         s.backgroundYPercent);
            s.backgroundPositionX = static_cast<int16_t>(ClampLength(x, -32768, 32767));
            s.backgroundPositionY = ClampLength(y, -32768, 32767);
        }
        break;
    default:
        // Tells the caller that the property is not handled here; the style has not been touched.
        return false;
    }
    return true;
}
