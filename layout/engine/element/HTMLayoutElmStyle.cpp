// layout/engine/element/HTMLayoutElmStyle.cpp
// Style resolution: presentation style, attributes, CSS, preferences and the parent merged into one block.
#include "core/prefs/FontAttributesInterface.h"
#include "doc/css/CssDecl.h"
#include "doc/css/CssNames.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/tree/HtmlElement.h"
#include "layout/style/CssLength.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/LayoutHost.h"
#include "layout/style/StyleDevice.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The result stays within 1 to 510, so 0 becomes 1 and 600 becomes 510. The lower bound matters
// because -1 marks a font size that is still unset, and a clamped size can never be mistaken for
// it.
int16_t ClampFontSize(int32_t pixels)
{
    return static_cast<int16_t>(ClampLength(pixels, 1, 510));
}

// The two float sides are 65 and 66. A value of 0 means not decided yet and 1 means no float, so
// the answer is final once step 7 has run and positioning in step 9 has had its chance to cancel
// the float.
bool IsFloating(const HTMLayoutProps& s)
{
    return s.floatValue == 65 || s.floatValue == 66;
}

// The two sets of bits are ordered differently, so each bit is mapped by itself: 0x10 gives 1,
// 0x40 gives 2, 0x20 gives 4 and 0x80 gives 8. For example 0x50 becomes 3. Step 10 relies on the
// internal form when it mixes these bits with those of the parent.
int32_t CssToInternalDecoration(int css)
{
    int32_t bits = 0;
    if (css & 0x10)
        bits |= 1;
    if (css & 0x40)
        bits |= 2;
    if (css & 0x20)
        bits |= 4;
    if (css & 0x80)
        bits |= 8;
    return bits;
}

// Despite the name, `last` turns the test round: the walk then goes forward and asks whether
// nothing but blank text follows. An element without siblings on that side passes.
bool IsFirstChildIgnoringBlank(const HtmlElement* e, bool last)
{
    for (const HtmlElement* s = last ? e->NextSiblingElement() : e->PrevSiblingElement(); s;
         s = last ? s->NextSiblingElement() : s->PrevSiblingElement()) {
        if (!(s->IsText() && s->IsWhitespaceText()))
            return false;
    }
    return true;
}

}  // namespace

// The answer decides whether width and height apply to inline content, whether HSPACE and VSPACE
// become margins, and whether vertical margins survive step 28. An IFRAME counts only while frames
// are enabled in the settings; otherwise it is styled like ordinary content.
bool HTMLayoutElm::IsReplaced(const HTMLayoutInfo& info) const
{
    switch (element->Type()) {
    case HE_IMG:
    case HE_EMBED:
    case HE_APPLET:
    case HE_OBJECT:
        return true;
    case HE_INPUT:
        return element->GetInputType() == 7;
    case HE_IFRAME:
        return info.settings.iframes;
    default:
        return false;
    }
}

// Form controls take their font from the extra styles of the style manager, and step 6 lets that
// font replace what CSS has set.
bool HTMLayoutElm::IsFormControl() const
{
    const int t = element->Type();
    return t == HE_INPUT || t == HE_SELECT || t == HE_KEYGEN || t == HE_TEXTAREA;
}

// These types take the font family of their presentation style even when the preference for user
// fonts is off, so preformatted text and controls do not fall back to the surrounding font.
bool HTMLayoutElm::IsMonospace() const
{
    switch (element->Type()) {
    case HE_PRE:
    case HE_LISTING:
    case HE_PLAINTEXT:
    case HE_XMP:
    case HE_CODE:
    case HE_SAMP:
    case HE_TT:
    case HE_KBD:
    case HE_INPUT:
    case HE_SELECT:
    case HE_KEYGEN:
    case HE_TEXTAREA:
        return true;
    default:
        return false;
    }
}

// Returns the height in pixels, or -1 when it stays undetermined. As a second result, percentage
// limits in `s` are rewritten as pixels. With a null `decl` that conversion is the whole effect:
// neither limit changes -1, so the caller learns that no height was resolved.
int HTMLayoutElm::ResolveHeight(const CssDecl* decl, HTMLayoutInfo& info, HTMLayoutProps& s, int fontSize)
{
    const bool percentDecl = decl && decl->GetDeclType() == CSS_DECL_NUMBER &&
        static_cast<const CssNumberDecl*>(decl)->GetUnit() == CSS_LENGTH_PERCENT;
    // A percentage limit is stored as a negative number, -50 standing for 50 percent. The unset
    // marker has to be excluded first, or it could be read as a percentage.
    const bool minPercent = s.minHeight != HTMLayoutProps::kUnsetLength && s.minHeight < 0;
    const bool maxPercent = s.maxHeight != HTMLayoutProps::kUnsetLength && s.maxHeight < 0;
    // The containing height is looked up only when some percentage needs it; pixel values do not
    // depend on the base.
    const int base = percentDecl || minPercent || maxPercent ? GetPercentHeightBase(info, s.position) : 0;
    int32_t height = -1;
    if (decl) {
        // A value that cannot be converted leaves -1 in place, while a negative length becomes 0,
        // which still counts as a resolved height.
        const int32_t px = CssDeclToPixels(info, decl, false, base, fontSize);
        if (px != kCssLengthNotConverted)
            height = px < 0 ? 0 : px;
    }
    // With a base of 400, a stored -50 becomes 200. The pixel value is written back, so later
    // readers of the style no longer see a percentage. The clamp keeps it within the 16-bit field.
    if (minPercent)
        s.minHeight = static_cast<int16_t>(ClampLength(TruncateToPixels(-s.minHeight * double(base) / 100), 0, 32767));
    if (maxPercent)
        s.maxHeight = static_cast<int16_t>(ClampLength(TruncateToPixels(-s.maxHeight * double(base) / 100), 0, 32767));
    const bool hasMin = s.minHeight != HTMLayoutProps::kUnsetLength;
    const bool hasMax = s.maxHeight != HTMLayoutProps::kUnsetLength;
    // The minimum wins over a smaller maximum. With a minimum of 300 and a maximum of 200 the
    // maximum is raised to 300, so a height of 500 ends as 300 and the two tests below cannot
    // contradict each other.
    if (hasMin && hasMax && s.maxHeight < s.minHeight)
        s.maxHeight = s.minHeight;
    if (hasMax && height > s.maxHeight)
        height = s.maxHeight;
    // The check for a non-negative height keeps -1 intact: a minimum by itself must not turn an
    // undetermined height into a fixed one.
    if (hasMin && height >= 0 && height < s.minHeight)
        height = s.minHeight;
    return height;
}

// Reports which default vertical margins to drop. The answers apply to margins taken from the
// layout words; margins set by CSS are kept by step 15.
void HTMLayoutElm::SuppressedMargins(const HTMLayoutInfo& info, bool& top, bool& bottom) const
{
    top = bottom = false;
    if (info.document && info.document->IsFirstLinePending()) {
        // While the first line of the document is pending, the top margin goes and the bottom
        // margin stays, whether or not a table is involved.
        top = true;
        return;
    }
    if (!tableState)
        return;
    // Inside a table: the margins at the edge of the cell go when every level up to the cell
    // is its parent's first (or last) child.
    bool first = true;
    bool last = true;
    // Take a cell holding a DIV with two paragraphs. For the first paragraph `first` holds at both
    // levels, but `last` fails at once, so it loses its top margin and keeps the bottom one. The
    // second paragraph gets the opposite result.
    for (const HTMLayoutElm* r = this; r && r->element; r = r->Parent()) {
        // The cell ends the walk before its own siblings are looked at, since its place in the row
        // says nothing about the edges inside it. The starting level is exempt because it may have
        // that display value itself.
        if (r != this && r->style.display == 60)
            break;
        first = first && IsFirstChildIgnoringBlank(r->element, false);
        last = last && IsFirstChildIgnoringBlank(r->element, true);
    }
    top = first;
    bottom = last;
}

// CSS goes first into fields that still hold their unset markers (0, -1, FLT_MAX or the unset
// length), and later steps fill what is left from attributes, preferences and the parent. The
// values must therefore be reset before a second run, as RestyleAncestors does with
// ResetStyleValues, and the parent's style must be complete already.
void HTMLayoutElm::ComputeStyle(HTMLayoutInfo& info, HTMLayoutProps* target)
{
    // A separate target receives the style values, but the line height, the state flags and the
    // computed mark are still written to this level.
    HTMLayoutProps& s = target ? *target : style;
    const HTMLayoutElm* parent = Parent();
    const HTMLayoutProps* p = parent ? &parent->style : nullptr;
    const int type = element ? element->Type() : HE_DOC_ROOT;
    const LayoutSettings& prefs = info.settings;
    StyleDevice* device = info.device;
    StyleManager* manager = StyleManager::Instance();
    // Relative sizes scale from the font now selected in the device, so the parent's font has to
    // be applied before this runs; LayOutRunIn calls ApplyFont on the parent for that reason. The
    // absolute value covers fonts whose pixel size is given as a negative number. Without a device
    // the base is 16.
    const int cur = device ? std::abs(device->GetFontAttributes()->GetPixelSize()) : 16;
    const int minimum = prefs.minimumFontSize;

    // 1. Text takes what it needs from its parent.
    if (type == HE_TEXT) {
        // Text returns before the later steps, so whatever it needs must be final here. That is
        // why float and clear are set to 1, the value an element has when nothing was specified.
        s.display = 48;
        s.whiteSpace = p ? p->whiteSpace : 14;
        if (p) {
            lineHeight = parent->lineHeight;
            s.fontSize = p->fontSize;
            s.fontVariant = p->fontVariant;
            s.textAlign = p->textAlign;
            s.textTransform = p->textTransform;
            // Only decoration bit 8 is carried over to the text here; the parent's other bits are
            // not copied.
            if (p->textDecoration & 8)
                s.textDecoration |= 8;
        }
        s.floatValue = 1;
        s.clear = 1;
        styleComputed = 1;
        return;
    }

    // 2. Elements without a box of their own repeat their parent.
    const bool noEmbed = type == HE_NOEMBED && prefs.plugins;
    // NOEMBED belongs here only while plugins are enabled. Otherwise it is styled as a normal
    // element and its fallback content can appear.
    if (type == HE_HEAD || type == HE_NOFRAMES || element->HasFlag(HtmlElement::kHidden) || noEmbed) {
        // The whole parent style is copied so that content below this level inherits as if the
        // level were absent. Display and clear are then replaced, because those two describe the
        // level itself.
        if (p)
            s = *p;
        s.display = noEmbed ? 1 : 48;
        s.clear = 1;
        lineHeight = parent ? parent->lineHeight : 0;
        // The mark tells other code that the box is not this level's own: RestyleAncestors skips
        // boxes of hidden levels when it closes or rebuilds them.
        hidden = 1;
        styleComputed = 1;
        return;
    }

    // 3. The presentation style and the working layout words.
    const Style* typeStyle = manager ? manager->GetStyle(type) : Style::SharedDefault();
    // The words are copied because headings, replaced content and floating tables overwrite them
    // below, while the style object belongs to the manager. Step 15 reads word 0 as the left
    // margin, 1 as the right, 4 as the bottom and 5 as the top.
    int32_t lay[Style::kLayoutWords];
    for (int i = 0; i < Style::kLayoutWords; ++i)
        lay[i] = typeStyle->GetLayout(i);
    const bool replaced = IsReplaced(info);
    const bool formControl = IsFormControl();
    const Style* pres = typeStyle;
    // Only the font and appearance come from the extra style. The layout words were already taken
    // from the style of the element type and stay as they are.
    if (formControl) {
        int extra = 4;
        if (type == HE_INPUT) {
            const int input = element->GetInputType();
            extra = input == 10 || input == 4 || input == 5 ? 3 : 4;
        } else if (type == HE_SELECT || type == HE_KEYGEN) {
            extra = 2;
        } else {
            extra = 1;
        }
        pres = manager ? manager->GetExtraStyle(extra) : Style::SharedDefault();
    } else if (type == HE_A && !element->HasAttr(ATTR_HREF)) {
        // An anchor without HREF is not a link, so it gets no link style at all. With no style
        // font it keeps the current size, and its weight and slant come from the device.
        pres = nullptr;
    }
    const FontAttributesInterface* presFont = pres ? pres->GetFontAttributes() : nullptr;

    // 4. The starting font size.
    int size0 = -1;
    // Works out the size and, for headings, margins proportional to it. With a current size of 16,
    // H1 gives 2 * 16 = 32 and margins of 0.67 * 32, cut to 21. Form controls, and other elements
    // under user fonts unless the style has a fixed pitch, take the style's own size instead, and
    // the minimum is not applied to that. It dereferences the style font, so it may run only after
    // the check for one.
    auto heading = [&](double factor, double spacing) {
        size0 = std::max(TruncateToPixels(factor * cur), minimum);
        if (formControl || (prefs.userFontsAndColours && !pres->GetFixedPitch()))
            size0 = std::abs(presFont->GetPixelSize());
        // The margins use the size chosen above, not the surrounding size. A spacing of 0 leaves
        // the words from the style untouched.
        if (spacing > 0)
            lay[4] = lay[5] = TruncateToPixels(spacing * size0);
    };
    switch (type) {
    case HE_HR:
        break;
    // The manager picks the neighbouring size relative to the current one, so nested BIG or SMALL
    // elements keep stepping.
    case HE_BIG:
    case HE_SMALL:
        if (manager)
            size0 = manager->GetNextFontSizePx(cur, type == HE_SMALL);
        break;
    case HE_SUB:
    case HE_SUP:
        if (manager && device)
            size0 = manager->GetFontSizePx(device->GetFontAttributes(), 1);
        break;
    // A table starts from the size that FONT SIZE=3 would give, whatever the font around it, so a
    // large or small font outside does not scale its contents.
    case HE_TABLE:
        if (manager)
            size0 = manager->GetFontSizePx(nullptr, 3);
        break;
    default:
        // When author fonts are switched off, the SIZE attribute is ignored and FONT is handled by
        // the default case below.
        if (type == HE_FONT && element->HasSize() && prefs.authorFontsAndColours) {
            if (manager)
                size0 = manager->GetFontSizePx(nullptr, element->GetFontSize());
            break;
        }
        // Without a style font even the heading types keep the current size and their unchanged
        // margins.
        if (!presFont)
            break;
        switch (type) {
        case HE_H1:
            heading(2, 0.67);
            break;
        case HE_H2:
            heading(1.5, 0.83);
            break;
        case HE_H3:
            heading(1.17, 1);
            break;
        case HE_H4:
            heading(1, 0);
            break;
        case HE_H5:
            // Small headings get relatively larger margins. From a current size of 16 and a lower
            // minimum, H5 becomes 13 with margins of 21, and H6 becomes 10 with margins of 23.
            heading(0.83, 1.67);
            break;
        case HE_H6:
            heading(0.67, 2.33);
            break;
        default:
            // Other elements keep the current size, raised to the minimum if it is below that.
            heading(1, 0);
            break;
        }
        break;
    }
    // -1 means that no rule above chose a size, so the current one carries on.
    int fs = size0 != -1 ? size0 : cur;

    // 5. CSS.
    CssLengthParams params;
    // This is the size the CSS rules start from. They can change it, and it is read back after
    // they have run, so that later lengths use the element's final size.
    params.fontSize = static_cast<int16_t>(ClampFontSize(fs));
    if (AcceptsCss() && (prefs.authorCss || prefs.userCss)) {
        const HtmlElement* own = element;
        // Generated levels look at the previous level in the list rather than at Parent(), since
        // the level they were created from stands directly before them.
        HTMLayoutElm* mutableParent = static_cast<HTMLayoutElm*>(PrevElement());
        if (mutableParent && (own == info.pseudo.before || own == info.pseudo.after)) {
            // The rules for generated content are written against the real element. This level
            // therefore poses as that element while the rules are matched, with a flag saying
            // which kind is wanted, and takes its own element back afterwards.
            const bool before = own == info.pseudo.before;
            const HTMLayoutElm* source = mutableParent;
            // The previous level may itself be the generated first line. Its element has no rules
            // of its own, so the real one is taken from the level above.
            if (source->element == info.pseudo.firstLine && source->Parent())
                source = source->Parent();
            element = source->element;
            // Inheritance still runs from the nearest level, so content generated inside a first
            // line picks up the look of that line even though its rules come from further out.
            CopyInheritedStyle(s, mutableParent->style);
            const uint32_t computing = before ? kComputingBefore : kComputingAfter;
            stateFlags |= computing;
            ApplyCssRules(info, s, params);
            stateFlags &= ~computing;
            // The real element's rules mark its first-letter and first-line rules on this
            // level; a letter or first line the element has laid out already stays done.
            stateFlags &= ~((kHasFirstLetterRules | kHasFirstLineRules) & ~mutableParent->stateFlags);
            // The element must be restored before the remaining steps, which read its type and
            // attributes.
            element = own;
            // Clearing the mark records that this piece of generated content has been taken, so it
            // is not produced a second time.
            mutableParent->stateFlags &= ~(before ? kHasBeforeRules : kHasAfterRules);
        } else if (mutableParent && (own == info.pseudo.firstLine || own == info.pseudo.firstLetter)) {
            const bool line = own == info.pseudo.firstLine;
            const uint32_t has = line ? kHasFirstLineRules : kHasFirstLetterRules;
            const uint32_t computing = line ? kComputingFirstLine : kComputingFirstLetter;
            std::vector<HTMLayoutElm*> chain;
            // Levels are gathered from the inside out, and the chain stops at the first one
            // without the mark. Ancestors beyond such a gap do not contribute.
            for (HTMLayoutElm* a = mutableParent; a && (a->stateFlags & has);
                 a = static_cast<HTMLayoutElm*>(a->PrevElement()))
                chain.push_back(a);
            // Reading an ancestor's rules marks its :before and :after rules again; a :before
            // already taken keeps its mark cleared, or the text after it would take it again.
            constexpr uint32_t kGeneratedMarks = kHasBeforeRules | kHasAfterRules;
            // The order is reversed here, so the outermost rules are applied first and those of
            // the nearest element last, on top of them.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                HTMLayoutElm* a = *it;
                const uint32_t generated = a->stateFlags & kGeneratedMarks;
                a->stateFlags |= computing;
                // The call is made on the ancestor so that its own element is matched, but the
                // values land in this level's style.
                a->ApplyCssRules(info, s, params);
                a->stateFlags = (a->stateFlags & ~(computing | kGeneratedMarks)) | generated;
                // The device follows each size as it is resolved, before the rules of the next
                // level inward are read.
                if (s.fontSize != -1 && device)
                    device->SetFontSize(s.fontSize);
            }
        } else {
            ApplyCssRules(info, s, params);
        }
        fs = params.fontSize;
    }

    // A run for a link state leaves the font values alone, so fields that CSS did not set keep
    // their unset markers.
    const bool linkState = stateFlags & kComputingLinkState;
    const bool isLink = type == HE_A && element->HasAttr(ATTR_HREF);
    // 6. Font values.
    if (!linkState) {
        // For a form control a size from CSS is discarded in favour of the style's own. For other
        // elements a CSS size stands, and the computed size fills in only when there is none.
        if (formControl)
            s.fontSize = size0 == -1 ? -1 : ClampFontSize(size0);
        else if (s.fontSize == -1)
            s.fontSize = ClampFontSize(fs);
        // A bold style gives weight 7. Otherwise font weights are divided by 100, so 400 becomes
        // 4, taken from the style font first and from the device after that. The clamp to 1 keeps
        // the result distinct from 0, which means unset.
        if (s.fontWeight == 0 || formControl) {
            if (pres && pres->GetBold())
                s.fontWeight = 7;
            else if (presFont)
                s.fontWeight = static_cast<uint16_t>(ClampLength(presFont->GetWeight() / 100, 1, 9));
            else if (device)
                s.fontWeight = static_cast<uint16_t>(ClampLength(device->GetFontAttributes()->GetWeight() / 100, 1, 9));
        }
        // The values are 1 for upright and 2 for italic. Italic in the device, meaning the
        // surrounding font, always carries on. Italic in the presentation style counts unless the
        // element is an anchor whose style carries the kLinkFontStyle mark.
        if (s.fontStyle == -1 || formControl) {
            const bool cssStyledLink = type == HE_A && (s.styleFlags[1] & HTMLayoutProps::kLinkFontStyle);
            const bool presItalic = pres && pres->GetItalic();
            const bool deviceItalic = device && device->GetFontAttributes()->GetItalic();
            s.fontStyle = (!presItalic || cssStyledLink) && !deviceItalic ? 1 : 2;
        }
        // The style's family is used under user fonts or for monospace types, the document's own
        // font when author fonts are allowed. If neither yields a number, the device's current
        // font is kept.
        if (s.fontNumber == -1 || formControl) {
            int number = -1;
            if (presFont && (prefs.userFontsAndColours || IsMonospace())) {
                if (manager)
                    number = manager->GetFontNumber(presFont->GetFamily());
            } else if (prefs.authorFontsAndColours) {
                number = element->GetFontNumber();
            }
            if (number == -1 && device)
                number = device->GetFontNumber();
            s.fontNumber = static_cast<int16_t>(number);
        }
    }

    // 7. ALIGN and float.
    s.align = static_cast<uint16_t>(element->GetAlignAttr() & 0xFFFF);
    // A float set by CSS, including an explicit 1 for none, takes precedence over ALIGN. The
    // attribute is consulted only while the value is still 0.
    if (s.floatValue == 0) {
        const bool floats = (s.align == 65 || s.align == 66) &&
            (type == HE_TABLE || type == HE_IMG || type == HE_EMBED || type == HE_APPLET || type == HE_INPUT ||
             type == HE_IFRAME || type == HE_OBJECT);
        if (floats) {
            // ALIGN has been spent on the float, so it is cleared; otherwise step 30 would also
            // use it as the text alignment. An image with ALIGN 65 ends with float 65 and the text
            // alignment of its parent.
            s.floatValue = s.align;
            s.styleFlags[0] |= HTMLayoutProps::kAlignFloat;
            s.align = 0;
        } else {
            s.floatValue = 1;
        }
    }

    // 8. Colour and the element specials.
    const LogicalDocumentData* data = info.documentData;
    if (type == HE_DOC_ROOT) {
        // The mark made here travels down with the state flags. Below, it keeps a colour from the
        // presentation style from replacing the document's text colour while author colours are
        // allowed.
        if (s.colour == -1 && prefs.authorFontsAndColours) {
            s.colour = info.documentTextColour;
            if (s.colour != -1)
                stateFlags |= kLinkColour;
        }
    } else if ((type == HE_PRE || type == HE_XMP || type == HE_LISTING || type == HE_PLAINTEXT) && s.whiteSpace == 0) {
        s.whiteSpace = 17;
    } else if (type == HE_CAPTION && s.captionSide == 0) {
        // The sides 65, 66 and 69 are accepted from ALIGN. Other values, including a missing
        // attribute, give 68.
        s.captionSide = s.align == 65 || s.align == 66 || s.align == 69 ? s.align : 68;
    } else if (type == HE_A && (stateFlags & (kComputingLink | kComputingVisited))) {
        const bool visited = stateFlags & kComputingVisited;
        if (!(s.styleFlags[1] & HTMLayoutProps::kLinkColour) && s.colour == -1 && isLink) {
            // The document's own link colour comes first if author colours are allowed. The user's
            // link colour is the fallback, and it applies only with user link settings on. If
            // neither exists, the colour stays unset and is inherited below.
            const int32_t documentColour = data ? (visited ? data->vlinkColor : data->linkColor) : -1;
            if (prefs.authorFontsAndColours && documentColour != -1)
                s.colour = documentColour;
            else if ((visited ? prefs.visitedLinkUseColour : prefs.linkUseColour) && prefs.userLinkSettings)
                s.colour = visited ? prefs.visitedLinkColour : prefs.linkColour;
            if (s.colour != -1)
                stateFlags |= kLinkColour;
        }
        // These are CSS decoration bits, not internal ones. Step 10 converts them, so 0x10 and
        // 0x40 together become 3.
        if (!(s.styleFlags[1] & HTMLayoutProps::kLinkDecoration) && s.textDecoration == 0 && prefs.userLinkSettings) {
            if (visited ? prefs.visitedLinkUnderline : prefs.linkUnderline)
                s.textDecoration |= 0x10;
            if (visited ? prefs.visitedLinkStrikeThrough : prefs.linkStrikeThrough)
                s.textDecoration |= 0x40;
        }
    } else if (type == HE_FONT) {
        if (s.colour == -1 && prefs.authorFontsAndColours) {
            const int colour = element->GetColor();
            s.colour = colour == -1 ? -1 : (colour | 0x40000000);
        }
    } else if (type == HE_LI && s.display == 0) {
        s.display = 50;
    } else if (type == HE_TABLE || type == HE_TD || type == HE_TH || type == HE_TR) {
        // The row's colour is stored on the row alone at this point. Cells without a background of
        // their own fetch it in step 17.
        if (s.backgroundColour == -1 && prefs.authorFontsAndColours)
            s.backgroundColour = type == HE_TR ? element->GetNumberAttr(ATTR_BGCOLOR, -1) : element->GetBgColor();
    } else if (presFont) {
        if (s.fontNumber == -1 && (prefs.userFontsAndColours || IsMonospace()) && manager)
            s.fontNumber = static_cast<int16_t>(manager->GetFontNumber(presFont->GetFamily()));
        // A style colour needs the user preference. It also gives way to a document or link colour
        // already in force, unless author colours are switched off.
        if (s.colour == -1 && pres->GetColour() != -1 && prefs.userFontsAndColours &&
            (!prefs.authorFontsAndColours || !(stateFlags & kLinkColour)))
            s.colour = pres->GetColour();
    }
    if (s.colour == -1) {
        if (type == HE_TABLE) {
            // A table takes its text colour from BODY instead of its direct parent, so a coloured
            // FONT around the table does not reach into it. Without a BODY level the colour
            // remains unset.
            for (const HTMLayoutElm* a = parent; a; a = a->Parent()) {
                if (a->element && a->element->Type() == HE_BODY) {
                    s.colour = a->style.colour;
                    break;
                }
            }
        } else if (p) {
            s.colour = p->colour;
        }
    } else {
        // Marks a colour found for this element itself, as opposed to one copied from its parent.
        s.styleFlags[2] |= HTMLayoutProps::kColourResolved;
    }

    // 9. Display and positioning.
    if (displayOverride)
        s.display = displayOverride;
    // The value 4 means inherit here and in most fields that test for it below; 31 is the ordinary
    // position when there is no parent.
    if (s.position == 4)
        s.position = p ? p->position : 31;
    if (s.position == 10 || s.position == 3) {
        // Display may still be unset at this point, so the default is consulted to learn whether
        // the element would have been inline. That fact is kept as a flag because the next
        // assignment erases it.
        const int display = s.display ? s.display : GetDefaultDisplay(info);
        if (display == 48)
            s.styleFlags[0] |= HTMLayoutProps::kInlineMadeBlock;
        // Display 1 means not shown, and positioning must not bring such an element back.
        if (display != 1)
            s.display = 49;
        // Positioning cancels a float. This has to happen before the float rule below and the
        // later steps that treat floats specially.
        s.floatValue = 1;
    }
    if (s.display == 0)
        s.display = static_cast<uint16_t>(GetDefaultDisplay(info));
    // Display 61 is meaningful only directly inside a parent with display 53, 54 or 59. Anywhere
    // else it falls back to a block.
    if (s.display == 61 && !(p && (p->display == 53 || p->display == 54 || p->display == 59)))
        s.display = 49;
    // A float is laid out as a block: display 54 turns into its block counterpart 53, 53 stays,
    // and the rest become 49.
    if (IsFloating(s) && s.display != 1) {
        if (s.display == 54)
            s.display = 53;
        else if (s.display != 53)
            s.display = 49;
    }
    // Taken after the display rules above, because margins, alignment and sizes below depend on
    // the adjusted display and not on what CSS asked for.
    const bool blockLevel = IsBlockLevelDisplay(s.display);
    // An element of unknown type that its `replace` value replaces keeps its sizes too.
    const bool replacedByValue = type == HE_ANY && s.replace;
    // For such elements width and height have no effect: step 20 skips them and step 24 adds no
    // edges.
    const bool plainInline = !blockLevel && !replaced && !replacedByValue && !formControl && s.display != 54;

    // 10. text-decoration, into the internal bits.
    {
        // Here 0 means unset, 1 none and 4 inherit; other values are CSS bits. The element types
        // U, INS, STRIKE, S and DEL supply their usual line only when CSS has said nothing, so an
        // explicit none removes it.
        int css = s.textDecoration;
        int32_t bits = 0;
        if (css == 0 && (type == HE_U || type == HE_INS))
            css = 0x10;
        else if (css == 0 && (type == HE_STRIKE || type == HE_S || type == HE_DEL))
            css = 0x40;
        if (css == 0) {
            // When nothing is specified, only display 49 takes over the parent's bits, and it
            // records that they are inherited. Other elements start with none.
            if (s.display == 49 && p) {
                bits = p->textDecoration;
                s.inheritedDecoration = bits ? 1 : 0;
            }
        } else if (css == 4) {
            bits = p ? p->textDecoration : 0;
        } else if (css != 1) {
            bits = CssToInternalDecoration(css);
        }
        // Bit 8 passes down even through an explicit none. With CSS bits 0x50 and a parent that
        // has bit 8, the result is 3 + 8 = 11.
        if (p && (p->textDecoration & 8))
            bits |= 8;
        s.textDecoration = static_cast<uint16_t>(bits);
    }

    // 11. clear.
    if (s.clear == 4) {
        s.clear = p ? p->clear : 1;
    } else if (s.clear == 0) {
        // The attribute values 1, 2 and 3 become 65, 66 and 11. Others mean that nothing is
        // cleared.
        const int attr = element->GetClear();
        s.clear = attr == 1 ? 65 : attr == 2 ? 66 : attr == 3 ? 11 : 1;
    }

    // 12. Auto margins from the alignment of an enclosing block or of a TABLE itself.
    const bool centredTable = type == HE_TABLE && s.align == 67;
    // The state flags come from an enclosing element that passed step 32. An automatic left margin
    // alone pushes the box to the right; both together centre it. Margins set by CSS are left
    // alone.
    if (blockLevel && ((stateFlags & (kChildrenCentred | kChildrenRight)) || centredTable)) {
        if (s.marginLeft == HTMLayoutProps::kUnsetLength) {
            s.styleFlags[0] |= HTMLayoutProps::kMarginLeftAuto;
            s.styleFlags[1] |= HTMLayoutProps::kAlignedMargins;
        }
        if (s.marginRight == HTMLayoutProps::kUnsetLength && ((stateFlags & kChildrenCentred) || centredTable))
            s.styleFlags[0] |= HTMLayoutProps::kMarginRightAuto;
    }
    // The flags are dropped after the table has used them for its own position, so blocks inside
    // its cells are not shifted by an alignment outside the table.
    if (type == HE_TABLE)
        stateFlags &= ~(kChildrenCentred | kChildrenRight);

    // 13. The working layout words of the root, replaced content and floating tables.
    if (type == HE_DOC_ROOT) {
        for (int32_t& word : lay)
            word = 0;
    } else if (replaced) {
        // HSPACE and VSPACE replace the margins of the style. A floating image without HSPACE
        // still keeps 2 pixels at each side, so text does not touch it.
        const int h = element->HasAttr(ATTR_HSPACE) ? element->GetHspace() : IsFloating(s) ? 2 : 0;
        const int v = element->HasAttr(ATTR_VSPACE) ? element->GetVspace() : 0;
        lay[0] = lay[1] = h;
        lay[4] = lay[5] = v;
    } else if (s.display == 53 && IsFloating(s)) {
        lay[0] = lay[1] = 3;
    }

    // 14. Vertical margins suppressed at the start of the document, in nested lists and at
    // the edges of table cells.
    bool suppressTop = false;
    // The two flags affect default margins only. Step 15 leaves a margin alone if it already has a
    // value.
    bool suppressBottom = false;
    if (!IsFloating(s)) {
        if (type == HE_UL || type == HE_OL) {
            // The search covers ancestors at any depth, so a list inside a DIV inside an item of
            // another list also counts as nested.
            for (const HtmlElement* a = element->ParentElement(); a; a = a->ParentElement()) {
                if (a->Type() == HE_UL || a->Type() == HE_OL) {
                    suppressTop = suppressBottom = true;
                    break;
                }
            }
        }
        // The walk through the levels is made only if there is a default bottom margin that might
        // have to go.
        if (!suppressTop && blockLevel && lay[4] != 0)
            SuppressedMargins(info, suppressTop, suppressBottom);
    }

    // A text device shows no gap smaller than a row: its list items take consecutive rows.
    if (type == HE_LI && info.device && info.device->IsTextDevice())
        suppressTop = suppressBottom = true;

    // 15. Margins from the layout words.
    if (s.marginTop == HTMLayoutProps::kUnsetLength)
        s.marginTop = static_cast<int16_t>(suppressTop ? 0 : ClampLength(lay[5], -32767, 32767));
    if (s.marginLeft == HTMLayoutProps::kUnsetLength)
        s.marginLeft = static_cast<int16_t>(ClampLength(lay[0], -32767, 32767));
    if (s.marginRight == HTMLayoutProps::kUnsetLength)
        s.marginRight = static_cast<int16_t>(ClampLength(lay[1], -32767, 32767));
    if (s.marginBottom == HTMLayoutProps::kUnsetLength)
        s.marginBottom = static_cast<int16_t>(suppressBottom ? 0 : ClampLength(lay[4], -32767, 32767));

    // 16. Paddings.
    {
        int16_t top = 0, left = 0, right = 0, bottom = 0;
        if (s.display == 60) {
            // The padding comes from the nearest enclosing TABLE, so a cell of a nested table is
            // not affected by the outer one.
            for (const HTMLayoutElm* a = parent; a; a = a->Parent()) {
                if (a->element && a->element->Type() == HE_TABLE) {
                    top = left = right = bottom =
                        static_cast<int16_t>(ClampLength(a->element->GetCellPadding(), 0, 32767));
                    break;
                }
            }
        } else if (type == HE_BODY) {
            // The order is the BODY attribute, the margin given by the frame, then 8. The frame
            // reports a missing margin as a negative number, so a frame margin of 0 is respected
            // and does not fall through to 8.
            const int frameHeight = info.document ? info.document->GetFrameMarginHeight() : -1;
            const int frameWidth = info.document ? info.document->GetFrameMarginWidth() : -1;
            const int mh = element->HasAttr(ATTR_MARGINHEIGHT) ? element->GetMarginHeight()
                : frameHeight >= 0                             ? frameHeight
                                                               : 8;
            const int mw = element->HasAttr(ATTR_MARGINWIDTH) ? element->GetMarginWidth()
                : frameWidth >= 0                             ? frameWidth
                                                              : 8;
            top = bottom = static_cast<int16_t>(ClampLength(mh, 0, 32767));
            left = right = static_cast<int16_t>(ClampLength(mw, 0, 32767));
        }
        // Only sides still at -1 take the default, which lets CSS set one side and leave the
        // others to the attributes.
        if (s.paddingTop == -1)
            s.paddingTop = top;
        if (s.paddingLeft == -1)
            s.paddingLeft = left;
        if (s.paddingRight == -1)
            s.paddingRight = right;
        if (s.paddingBottom == -1)
            s.paddingBottom = bottom;
    }

    // 17. Borders.
    {
        int defaultStyle = 1;
        int defaultWidth = 3;
        bool defaultColours = false;
        if (isLink && prefs.linkFrame && !linkState) {
            defaultStyle = 156;
            defaultWidth = 2;
            defaultColours = true;
        } else if (type == HE_IMG && element->HasAttr(ATTR_BORDER)) {
            defaultStyle = 151;
            defaultWidth = element->GetBorder();
        }
        if (s.display == 60) {
            // The table is normally two levels above the cell, with the row between. If that level
            // is a row group, with display 55, 57 or 58, the table is one further up.
            const HTMLayoutElm* table = parent ? parent->Parent() : nullptr;
            if (table && (table->style.display == 55 || table->style.display == 57 || table->style.display == 58))
                table = table->Parent();
            if (table && table->element && table->element->Type() == HE_TABLE && table->element->HasAttr(ATTR_BORDER)) {
                // A BORDER attribute on the table decides for its cells: 0 removes their default
                // width, and another value gives each cell a border of 1, however thick the
                // table's own is.
                defaultWidth = 0;
                if (table->element->GetBorder() != 0) {
                    defaultStyle = 155;
                    defaultWidth = 1;
                    defaultColours = true;
                }
            }
            // A cell without a background colour takes over the one of its row. An image copied
            // from the row is flagged, so it can be told apart from one that belongs to the cell.
            if (p && s.backgroundColour == -1) {
                s.backgroundColour = p->backgroundColour;
                if (!s.backgroundImage && p->backgroundImage) {
                    s.backgroundImage = p->backgroundImage;
                    s.styleFlags[1] |= HTMLayoutProps::kRowBackgroundImage;
                }
            }
        }
        if (type == HE_TABLE || s.display == 54) {
            // The table settles white space for itself, so a setting outside does not pass into
            // its cells.
            if (s.whiteSpace == 0)
                s.whiteSpace = 14;
            if (element->GetBorder() != 0) {
                defaultStyle = 156;
                defaultWidth = element->GetBorder();
                defaultColours = true;
                s.styleFlags[1] |= HTMLayoutProps::kTableBorderAttr;
            }
            if (s.borderCollapse == 0)
                s.borderCollapse = 6;
            // The value 6 keeps cell borders separate, with CELLSPACING or else 2 pixels between
            // them. Other values join the borders, and any spacing is set to 0.
            if (s.borderCollapse == 6) {
                const int spacing = element->HasAttr(ATTR_CELLSPACING) ? element->GetCellSpacing() : 2;
                const auto clamped = static_cast<int16_t>(ClampLength(spacing, 0, 32767));
                if (s.borderSpacingHorizontal == -1)
                    s.borderSpacingHorizontal = clamped;
                if (s.borderSpacingVertical == -1)
                    s.borderSpacingVertical = clamped;
                // The bottom padding is overwritten even if step 16 or CSS set it, since the
                // spacing below the last row is kept there.
                s.paddingBottom = s.borderSpacingVertical;
            } else {
                s.borderSpacingHorizontal = s.borderSpacingVertical = 0;
            }
        }
        // Style must be settled before width. A side with style 1 has no border, so its width
        // becomes 0 even if CSS gave one; a side with a style but no width takes the default. A
        // framed link thus gets style 156 and width 2 where CSS is silent.
        for (HTMLayoutBorderSide& side : s.border) {
            if (side.style == 0)
                side.style = static_cast<uint16_t>(defaultStyle);
            if (side.style == 1)
                side.width = 0;
            if (side.width == -1)
                side.width = static_cast<int16_t>(ClampLength(defaultWidth, 0, 32767));
        }
        if (defaultColours)
            SetDefaultBorderColours(s);
    }

    // 18. empty-cells.
    if (s.emptyCells == 0 || s.emptyCells == 4)
        s.emptyCells = type == HE_TABLE ? 7 : p ? p->emptyCells : 8;

    // 19. Auto side margins only for blocks in the flow.
    if (!blockLevel || IsFloating(s))
        s.styleFlags[0] &= ~(HTMLayoutProps::kMarginLeftAuto | HTMLayoutProps::kMarginRightAuto);

    // 20. Width and height.
    bool heightResolved = false;
    if (!plainInline) {
        const bool autoWidth = params.width && params.width->GetDeclType() == CSS_DECL_TYPE &&
            params.width->GetTypeValue() == CSS_VALUE_AUTO;
        if (autoWidth) {
            if (!IsFloating(s))
                s.width = HTMLayoutProps::kAuto;
        } else if (params.width) {
            // A length that cannot be resolved comes back as unset, which lets the WIDTH attribute
            // below take its place.
            s.width = static_cast<int16_t>(
                ResolveCssLength(this, params.width, fs, true, info, 32767, HTMLayoutProps::kUnsetLength));
        }
        if (s.width == HTMLayoutProps::kUnsetLength && !autoWidth && element->HasAttr(ATTR_WIDTH)) {
            const int w = element->GetWidth();
            // On PRE the attribute counts characters, not pixels, hence the flag. Zero and
            // negative values are ignored there.
            if (type == HE_PRE && w > 0) {
                s.width = static_cast<int16_t>(ClampLength(w, 0, 32767));
                s.styleFlags[2] |= HTMLayoutProps::kWidthInCharacters;
            } else if (type != HE_PRE) {
                // The attribute reports a percentage as a negative number, so -50 becomes 50
                // percent. Wrapping it in a declaration sends it through the same conversion as a
                // CSS width.
                const CssNumberDecl attr(CSS_PROPERTY_WIDTH, static_cast<float>(std::abs(w)),
                                         w < 0 ? CSS_LENGTH_PERCENT : CSS_LENGTH_PX);
                s.width = static_cast<int16_t>(
                    ResolveCssLength(this, &attr, fs, true, info, 32767, HTMLayoutProps::kUnsetLength));
                s.styleFlags[0] |= HTMLayoutProps::kWidthFromAttr;
            }
        }
        int32_t h = -1;
        const bool autoHeight = params.height && params.height->GetDeclType() == CSS_DECL_TYPE &&
            params.height->GetTypeValue() == CSS_VALUE_AUTO;
        // The order of sources is a CSS length, CSS auto, SIZE on a rule, the HEIGHT attribute and
        // last the limits alone. A CSS length that fails to resolve does not fall through to the
        // attributes.
        if (params.height && !autoHeight) {
            h = ResolveHeight(params.height, info, s, cur);
            heightResolved = h >= 0;
        } else if (autoHeight && !IsFloating(s)) {
            // auto keeps the element to its content, whatever its attributes say.
        } else if (type == HE_HR && element->HasAttr(ATTR_SIZE)) {
            h = std::max(0, element->GetSizeNumber());
            heightResolved = true;
        } else if (element->HasAttr(ATTR_HEIGHT)) {
            const int a = element->GetHeight();
            const CssNumberDecl attr(CSS_PROPERTY_HEIGHT, static_cast<float>(std::abs(a)),
                                     a < 0 ? CSS_LENGTH_PERCENT : CSS_LENGTH_PX);
            h = ResolveHeight(&attr, info, s, cur);
            heightResolved = h >= 0;
            s.styleFlags[0] |= HTMLayoutProps::kHeightFromAttr;
        } else if (s.minHeight != HTMLayoutProps::kUnsetLength || s.maxHeight != HTMLayoutProps::kUnsetLength) {
            // This call is made for its side effect of turning percentage limits into pixels. It
            // returns -1, so no fixed height is recorded.
            h = ResolveHeight(nullptr, info, s, cur);
            heightResolved = h >= 0;
        }
        if (heightResolved)
            s.height = h;
    }

    // 21. The rest inherits.
    if (s.backgroundRepeat == 4)
        s.backgroundRepeat = p ? p->backgroundRepeat : 140;
    if (s.backgroundAttachment == 4)
        s.backgroundAttachment = p ? p->backgroundAttachment : 2;
    // Lists choose their own marker type, and an item does so only if it has TYPE. Other elements
    // hand the parent's choice down to the items inside them.
    if (s.listStyleType == 0) {
        if (type == HE_UL || type == HE_OL || (type == HE_LI && element->HasAttr(ATTR_TYPE)))
            s.listStyleType = static_cast<uint16_t>(element->GetListType());
        else
            s.listStyleType = p ? p->listStyleType : 96;
    }
    if (s.listStylePosition == 0) {
        if (p)
            s.listStylePosition = p->listStylePosition;
        if (s.listStylePosition == 0 && (type == HE_UL || type == HE_OL))
            s.listStylePosition = 105;
    }
    if (!s.listStyleImage && p)
        s.listStyleImage = p->listStyleImage;
    if (s.textIndent == HTMLayoutProps::kUnsetLength || s.textIndent == HTMLayoutProps::kAuto)
        s.textIndent = p ? p->textIndent : 0;
    if (s.textTransform == -1)
        s.textTransform = p ? p->textTransform : 0;
    if (s.fontVariant == 0 || s.fontVariant == 4)
        s.fontVariant = p ? p->fontVariant : 14;
    if (s.wordSpacing == FLT_MAX)
        s.wordSpacing = p ? p->wordSpacing : 0;
    if (s.letterSpacing == 32767)
        s.letterSpacing = p ? p->letterSpacing : 0;
    // A negative value is a multiple of the font size and is inherited as such, so each element
    // scales it by its own font. The default of -1.2 with a font size of 16 gives 19.2, cut to 19
    // pixels. Non-negative values are pixels already.
    if (s.lineHeight == FLT_MAX)
        s.lineHeight = p ? p->lineHeight : -1.2f;

    // 22. The line height in pixels.
    if (s.lineHeight < 0)
        lineHeight = TruncateToPixels(-static_cast<double>(s.lineHeight) * s.fontSize);
    else
        lineHeight = TruncateToPixels(s.lineHeight);

    // 23. content: inherit.
    if (s.content && s.content->GetDeclType() == CSS_DECL_TYPE && s.content->GetTypeValue() == CSS_VALUE_INHERIT)
        s.content = p ? p->content : nullptr;

    // 24. auto width; a resolved height counts margins, paddings and borders.
    if (s.width == HTMLayoutProps::kUnsetLength)
        s.width = HTMLayoutProps::kAuto;
    if (heightResolved && !plainInline) {
        // This needs the results of steps 15 to 17. A height of 100 with margins of 10, paddings
        // of 5 and borders of 1 on both sides becomes 132. The sum is formed in 64 bits and
        // limited afterwards, since a large height could overflow 32.
        const int64_t outer = int64_t(s.marginTop) + s.height + s.marginBottom + s.paddingTop + s.paddingBottom +
            s.border[HTMLayoutProps::kTop].width + s.border[HTMLayoutProps::kBottom].width;
        s.height = static_cast<int32_t>(outer > INT32_MAX ? INT32_MAX : outer < 0 ? 0 : outer);
    }

    // 25. visibility.
    if (s.visibility == 0)
        s.visibility = 260;
    else if (s.visibility == 4)
        s.visibility = p ? p->visibility : 260;

    // 26. white-space.
    if (s.whiteSpace == 0) {
        // NOWRAP on a cell yields to a pixel width from the WIDTH attribute: a cell with WIDTH=100
        // wraps within it. A negative width above -32767 does not cancel NOWRAP.
        const bool cell = type == HE_TD || type == HE_TH;
        if (type == HE_NOBR ||
            (cell && element->IsNoWrap() &&
             (!(s.styleFlags[0] & HTMLayoutProps::kWidthFromAttr) || (s.width < 0 && s.width > -32767))))
            s.whiteSpace = 9;
    }
    if (s.whiteSpace == 0 || s.whiteSpace == 4)
        s.whiteSpace = p ? p->whiteSpace : 14;

    // 27. caption-side.
    if (s.captionSide == 0 || s.captionSide == 4)
        s.captionSide = p ? p->captionSide : 68;

    // 28. Inline content has no vertical margins; cells have none at all.
    if (s.display == 48 && !replaced)
        s.marginTop = s.marginBottom = 0;
    // Margins set by CSS are removed here as well, not only the defaults.
    if (s.display == 60)
        s.marginTop = s.marginLeft = s.marginRight = s.marginBottom = 0;

    // 29. vertical-align.
    if (s.verticalAlign == 4) {
        s.verticalAlign = p ? p->verticalAlign : 0;
        s.verticalAlignLength = p ? p->verticalAlignLength : 0;
    }
    if (s.verticalAlign == 0 && s.verticalAlignLength == 0) {
        const int valign = element->GetNumberAttr(ATTR_VALIGN, 0);
        // For TD and TH the order is the element's own VALIGN, then whatever GetCellVerticalAlign
        // finds. Elements that are cells by display alone fall back to 84.
        if (s.display == 60 || type == HE_TD || type == HE_TH)
            s.verticalAlign = static_cast<uint16_t>(valign                               ? valign
                                                        : type == HE_TD || type == HE_TH ? GetCellVerticalAlign()
                                                                                         : 84);
        else if (type == HE_COL || type == HE_COLGROUP)
            s.verticalAlign = static_cast<uint16_t>(valign ? valign : 84);
        else if (replaced && (s.align == 68 || s.align == 84))
            s.verticalAlign = s.align;
        else if (type == HE_SUB)
            s.verticalAlign = 81;
        else if (type == HE_SUP)
            s.verticalAlign = 82;
        else
            s.verticalAlign = 80;
    }

    // 30. text-align.
    if (s.textAlign == 0) {
        // A table stands at its container's left edge unless ALIGN=center, a centring
        // parent or CSS auto margins centre it (the alignment step above).
        if (type == HE_TABLE) {
            // Setting a value here also stops the contents from inheriting a centred alignment
            // from around the table.
            s.textAlign = 65;
        } else if (type == HE_CAPTION) {
            // A caption the parser supplied by itself is aligned left; one written in the document
            // is centred. The alignment field is kept equal to the result.
            s.textAlign = element->HasFlag(HtmlElement::kImplied) ? 65 : 67;
            s.align = s.textAlign;
        } else if (s.align) {
            s.textAlign = s.align;
        } else if (type == HE_CENTER || type == HE_TH || type == HE_HR) {
            s.textAlign = 67;
            // CENTER depends on this assignment: step 32 looks at the alignment field to decide
            // whether child blocks are centred.
            s.align = 67;
        } else {
            s.textAlign = p ? p->textAlign : 65;
        }
    }
    // White space 17 is what step 8 gives preformatted elements. Their spacing has to stay as
    // written, so alignment 64 is replaced by left.
    if (s.whiteSpace == 17 && s.textAlign == 64)
        s.textAlign = 65;

    // 31. HR draws an inset rule.
    if (type == HE_HR) {
        // The rule's look is fixed, so borders from CSS are overwritten. Colours are cleared first
        // so that an earlier colour does not survive into the call that sets the defaults.
        for (HTMLayoutBorderSide& side : s.border) {
            side.style = 155;
            side.width = 1;
            side.colour = -1;
        }
        SetDefaultBorderColours(s);
        // This runs after step 19, so the flags stay even though the rule may not have qualified
        // there. A right-aligned rule gets only the left automatic margin, a centred one both.
        if (s.textAlign == 66 || s.textAlign == 67)
            s.styleFlags[0] |= HTMLayoutProps::kMarginLeftAuto;
        if (s.textAlign == 67)
            s.styleFlags[0] |= HTMLayoutProps::kMarginRightAuto;
        // On a text device the rule is a row of dashes: it takes a row of its own.
        if (info.device && info.device->IsTextDevice()) {
            // Negative margins count as 0 and the line height as at least 1, so the rule never
            // shrinks below a row. Margins of 8 and 8 with a line height of 16 give 32. This
            // replaces a height taken from SIZE.
            const int64_t outer = int64_t(std::max<int>(0, s.marginTop)) + std::max<int>(0, s.marginBottom) +
                std::max(1, info.device->GetLineHeight());
            s.height = static_cast<int32_t>(std::min<int64_t>(outer, 32767));
        }
    }

    // 32. Alignment handed to the children.
    if (s.align == 67 && (type == HE_CENTER || type == HE_DIV || type == HE_TD))
        stateFlags |= kChildrenCentred;
    // The child blocks read these flags in step 12, which is how ALIGN on a DIV or cell moves
    // blocks and not just text.
    if (s.align == 66 && (type == HE_DIV || type == HE_TD))
        stateFlags |= kChildrenRight;
    // Inheriting comes last on purpose. Done earlier, a DIV without ALIGN would raise the flags
    // above for an alignment that is not its own.
    if (s.align == 0 && p)
        s.align = p->align;

    // 33. Paged layout.
    if (info.paged) {
        // Here -2 asks for the parent's value and -1 means unset. With `negative` both take the
        // parent's value, without it only -2 does. Orphans at -1 under a parent with 3 become 3,
        // while a break before at -1 becomes 12 whatever the parent has. A parent value of -1 also
        // ends at the fallback.
        auto inherit = [&](int16_t& v, int16_t parentValue, int16_t fallback, bool negative) {
            if (negative ? v < 0 : v == -2)
                v = p ? parentValue : int16_t(-1);
            if (v == -1)
                v = fallback;
        };
        inherit(s.pageBreakBefore, p ? p->pageBreakBefore : -1, 12, false);
        inherit(s.pageBreakAfter, p ? p->pageBreakAfter : -1, 12, false);
        inherit(s.pageBreakInside, p ? p->pageBreakInside : -1, 12, true);
        inherit(s.orphans, p ? p->orphans : -1, 2, true);
        inherit(s.widows, p ? p->widows : -1, 2, true);
        if (!s.page && p)
            s.page = p->page;
    }

    // 34. Decks: one card of a WML document is shown.
    if (s.position == 44) {
        bool nested = false;
        // A card inside another card is treated as ordinary content, so the choice below is made
        // only among outermost ones.
        for (const HTMLayoutElm* a = parent; a && !nested; a = a->Parent())
            nested = a->style.position == 44;
        if (nested) {
            s.position = 31;
        } else {
            s.floatValue = 1;
            s.clear = 1;
            LayoutHost* host = info.document;
            const char* fragment = host ? host->GetDocumentFragment() : nullptr;
            const char* id = element->GetId();
            // Once the host has a shown card, further cards are given display 1. The first card
            // that qualifies therefore wins.
            if (host && host->GetShownCard()) {
                s.display = 1;
            } else if (!fragment || (id && std::strcmp(id, fragment) == 0)) {
                if (host)
                    host->SetShownCard(element);
                // The chosen card is made visible even if CSS or its parent had hidden it.
                s.visibility = 260;
            } else {
                s.display = 1;
            }
        }
    }

    // 35.
    styleComputed = 1;
}
