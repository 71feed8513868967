// layout/engine/element/HTMLayoutElmBoxStyle.cpp
// The box style records of an element: what differs from its reference, its link states and its properties.
#include "core/memory/NewInCurrentPool.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/style/CssLength.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/images/DocumentImageList.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/LayoutHost.h"
#include "layout/style/StyleDevice.h"
#include "doc/document/LogicalDocumentData.h"
#include "url/names/UrlScheme.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

#include <cfloat>

namespace {

// Translates the four low decoration bits into the upper half of the byte. The middle two cross
// over: 2 becomes 0x40 and 4 becomes 0x20, so a plain shift by four would be wrong. For example, 5
// (1 and 4) gives 0x30.
int CssDecorationBits(int internal)
{
    int css = 0;
    if (internal & 1)
        css |= 0x10;
    if (internal & 2)
        css |= 0x40;
    if (internal & 4)
        css |= 0x20;
    if (internal & 8)
        css |= 0x80;
    return css;
}

// A number outside 0 to 8190, -1 included, becomes the unset mark. Values in range stay below bit
// 16, where the size begins.
uint32_t FontNumberBits(int number)
{
    return number < 0 || number > 8190 ? BoxStyle::kUnsetFont : static_cast<uint32_t>(number);
}

// The size is stored plus one, so that a clear field means "no size given" while size 0 can still
// be told apart. Size 24 gives 25 << 16. The clamp to 510 keeps the stored value at 511 or less,
// which is nine bits and ends just below the style at bit 25.
uint32_t SizeBits(int size)
{
    return size < 0 ? 0 : static_cast<uint32_t>(ClampLength(size, 0, 510) + 1) << 16;
}

// Two bits at 25 and 26. Zero and negative styles both leave them clear.
uint32_t StyleBits(int fontStyle)
{
    return fontStyle > 0 ? (static_cast<uint32_t>(fontStyle) & 3u) << 25 : 0;
}

// The top four bits of the word. Only the low four bits of the weight survive, so 7 gives
// 0x70000000 and 0 leaves the field empty.
uint32_t WeightBits(int weight)
{
    return (static_cast<uint32_t>(weight) & 0xFu) << 28;
}

// Border sides of the computed style (top, left, right, bottom) in the box's order.
constexpr BoxBorder::Side kBoxSide[4] = {BoxBorder::Top, BoxBorder::Left, BoxBorder::Right, BoxBorder::Bottom};

// The flag put on the temporary level while its style is computed for one state. States are single
// bits (1, 2, 4, 8), and 8 falls to the default.
uint32_t ComputingFlag(int state)
{
    switch (state) {
    case 1:
        return HTMLayoutElm::kComputingLink;
    case 2:
        return HTMLayoutElm::kComputingVisited;
    case 4:
        return HTMLayoutElm::kComputingActive;
    default:
        return HTMLayoutElm::kComputingHover;
    }
}

// The matching flag on the element's own level, which says that rules for the state were found. It
// must use the same state numbers as ComputingFlag.
uint32_t RulesFlag(int state)
{
    switch (state) {
    case 1:
        return HTMLayoutElm::kHasLinkRules;
    case 2:
        return HTMLayoutElm::kHasVisitedRules;
    case 4:
        return HTMLayoutElm::kHasActiveRules;
    default:
        return HTMLayoutElm::kHasHoverRules;
    }
}

}  // namespace

LayoutProperties* HTMLayoutElm::MakeLayoutProperties(HTMLayoutInfo& info, bool newContainingBlock)
{
    LayoutProperties* props = LayoutProperties::New();
    const HTMLayoutProps& s = style;
    // 1. The reference: what the box's style records are relative to.
    const HTMLayoutElm* reference = Parent();
    // With no reference, MakeBoxStyle writes the values in full instead of only the differences.
    if (s.position == 3) {
        reference = nullptr;
    } else if (newContainingBlock) {
        // Levels with position 31 are passed over, so the reference is the nearest ancestor with
        // another position. If there is none, the style is written in full.
        if (s.position == 10) {
            while (reference && reference->style.position == 31)
                reference = reference->Parent();
        } else {
            // Otherwise the nearest ancestor that already has a block box is the reference. Levels
            // without a box, or with a box of another kind, cannot serve.
            while (reference && !(reference->box && reference->box->GetType() == LayoutBox::KindBlock))
                reference = reference->Parent();
        }
    }
    // 2.
    props->marginTop = s.marginTop;
    props->marginLeft = s.marginLeft;
    props->marginRight = s.marginRight;
    props->marginBottom = s.marginBottom;
    props->paddingTop = s.paddingTop;
    props->paddingLeft = s.paddingLeft;
    props->paddingRight = s.paddingRight;
    props->paddingBottom = s.paddingBottom;
    // Taken from the level, not from its style values, and limited before the narrowing: 40000
    // becomes 32767 instead of wrapping to a negative height.
    props->lineHeight = static_cast<int16_t>(ClampLength(lineHeight, -32768, 32767));
    // 3.
    props->style = MakeBoxStyle(info, s, reference ? &reference->style : nullptr, true);
    // 4.
    if (s.verticalAlignLength != 0 || s.verticalAlign != 0)
        props->SetVerticalAlign(s.verticalAlign, s.verticalAlignLength);
    // MakeBoxStyle returns null when there is nothing to record, so both steps are guarded. For
    // positions 13 and 10 it makes the extra record in every case, which the steps below rely on.
    BoxExtra* extra = props->style ? props->style->Extra() : nullptr;
    // 5. Relative offsets; both sides unset stay unset.
    if (s.position == 13) {
        // Top wins over bottom. With top unset and bottom 5 the box moves by -5, that is, up.
        const int16_t vertical = s.top != HTMLayoutProps::kUnsetLength ? s.top
            : s.bottom != HTMLayoutProps::kUnsetLength                 ? static_cast<int16_t>(-s.bottom)
                                                                       : HTMLayoutProps::kUnsetLength;
        const int16_t horizontal = s.left != HTMLayoutProps::kUnsetLength ? s.left
            : s.right != HTMLayoutProps::kUnsetLength                     ? static_cast<int16_t>(-s.right)
                                                                          : HTMLayoutProps::kUnsetLength;
        // The offsets are kept twice, in the properties and in the extra record, and the two must
        // stay equal.
        props->relativeTop = vertical;
        props->relativeLeft = horizontal;
        if (extra) {
            extra->top = vertical;
            extra->left = horizontal;
        }
    }
    // 6.
    if ((s.position == 13 || s.position == 10) && props->style && props->style->main) {
        // MakeBoxStyle leaves 31 in the main record, so the real position has to be written after
        // it has run.
        props->style->main->position = s.position;
        if (extra)
            extra->zIndex = s.zIndex;
    }
    props->zIndex = s.zIndex;
    return props;
}

// Records how s differs from r, or all of s when r is null, and returns null if nothing needs a
// record. linkStates is false when ComputeLinkStateStyle calls back for a single state, which
// keeps the two from recursing without end.
BoxStyle* HTMLayoutElm::MakeBoxStyle(HTMLayoutInfo& info, const HTMLayoutProps& s, const HTMLayoutProps* r,
                                     bool linkStates)
{
    const int type = element ? element->Type() : -1;
    const bool isLink = type == HE_A && element->HasAttr(ATTR_HREF);
    // 1. Link states first: the "link" state may give the element its font.
    LinkStateStyles* states = nullptr;
    if (linkStates && firstBoxLinkStates) {
        // A later line's box of the element: the states made for its first box.
        states = firstBoxLinkStates;
    } else if (linkStates) {
        // A link with an address gets its link and visited states even without rules, while active
        // and hover need rules. MakeLayoutProperties passes the level's own style as s, so the
        // font that state 1 writes back is already seen by the comparisons below.
        if (isLink || (stateFlags & kHasLinkRules))
            ComputeLinkStateStyle(info, s, r, 1, &states);
        if (isLink || (stateFlags & kHasVisitedRules))
            ComputeLinkStateStyle(info, s, r, 2, &states);
        if (stateFlags & kHasActiveRules)
            ComputeLinkStateStyle(info, s, r, 4, &states);
        if (stateFlags & kHasHoverRules)
            ComputeLinkStateStyle(info, s, r, 8, &states);
        // Kept for later boxes of the element. The calls above have cleared the rules flags, so
        // active and hover could not be found a second time.
        firstBoxLinkStates = states;
    }

    // 2. Font and colour.
    BoxStyle* boxStyle = nullptr;
    // A resolved colour is written even when it equals the reference's colour.
    const bool colourResolved = s.styleFlags[2] & HTMLayoutProps::kColourResolved;
    if (r) {
        const bool numberDiffers = s.fontNumber != r->fontNumber;
        const bool sizeDiffers = s.fontSize != r->fontSize;
        const bool weightDiffers = s.fontWeight != r->fontWeight;
        const bool styleDiffers = s.fontStyle != r->fontStyle;
        const bool colourDiffers = s.colour != r->colour;
        if (numberDiffers || sizeDiffers || weightDiffers || styleDiffers || colourDiffers || colourResolved) {
            boxStyle = NewInCurrentPool<BoxStyle>();
            // Parts that match the reference stay unset. If only the size differs, say 24 against
            // 20, the word is kUnsetFont with 25 << 16 added.
            uint32_t word = numberDiffers ? FontNumberBits(s.fontNumber) : BoxStyle::kUnsetFont;
            if (sizeDiffers)
                word |= SizeBits(s.fontSize);
            if (styleDiffers)
                word |= StyleBits(s.fontStyle);
            if (weightDiffers)
                word |= WeightBits(s.fontWeight);
            boxStyle->fontWord = word;
            if (colourDiffers || colourResolved)
                boxStyle->colour = s.colour;
        }
    } else if (!(s.fontNumber == -1 && s.fontSize == -1 && s.fontStyle == -1 && s.fontWeight == 0 && s.colour == -1)) {
        // No reference: everything is written, provided at least one value is set. Unset is -1 for
        // all of them but the weight, where it is 0.
        boxStyle = NewInCurrentPool<BoxStyle>();
        boxStyle->fontWord =
            FontNumberBits(s.fontNumber) | SizeBits(s.fontSize) | StyleBits(s.fontStyle) | WeightBits(s.fontWeight);
        boxStyle->colour = s.colour;
    }

    // 3. Background.
    BoxBackground* background = nullptr;
    // A level with display 59 gets neither a background nor a border record.
    const bool row = s.display == 59;
    if (!row && !(s.styleFlags[1] & HTMLayoutProps::kBrokenAcrossPages)) {
        // The attribute alone is enough for a record, even without a colour, because
        // LoadBackgroundImage needs one to put its image index in. The type is -1 without an
        // element, so the element is not touched then.
        const bool attribute = (type == HE_BODY || type == HE_TD || type == HE_TH) && element->HasAttr(ATTR_BACKGROUND);
        if (s.backgroundColour != -1 || s.backgroundImage || attribute) {
            background = NewInCurrentPool<BoxBackground>();
            background->colour = s.backgroundColour;
            uint16_t word = static_cast<uint16_t>(s.backgroundRepeat & BoxBackground::kRepeatMask);
            if (s.backgroundAttachment == 3) {
                word |= BoxBackground::kFixed;
                info.fixedBackground = 1;
            }
            if (s.backgroundYPercent)
                word |= BoxBackground::kYPercent;
            if (s.backgroundXPercent)
                word |= BoxBackground::kXPercent;
            background->word = word;
            background->x = s.backgroundPositionX;
            background->y = s.backgroundPositionY;
        }
    }

    // 4. Borders.
    BoxBorder* border = nullptr;
    if (!row) {
        // One side at least 1 wide brings the record for all four; the thinner sides are then
        // stored with width 0.
        bool any = false;
        for (const HTMLayoutBorderSide& side : s.border)
            any = any || side.width >= 1;
        if (any) {
            border = NewInCurrentPool<BoxBorder>();
            for (int i = 0; i < 4; ++i) {
                const HTMLayoutBorderSide& side = s.border[i];
                BoxBorder::Edge& edge = border->sides[kBoxSide[i]];
                // The width takes the low 12 bits and the style the top four: width 3 with style 2
                // gives 0x2003. Wider borders are held at 4095 so that they cannot spill into the
                // style.
                edge.word =
                    static_cast<uint16_t>((ClampLength(side.width, 0, 0xFFF) & 0xFFF) | (side.style & 0xF) << 12);
                edge.colour = side.colour;
            }
        }
    }

    // 5. Extra values.
    BoxExtra* extra = nullptr;
    const Url* linkSource = nullptr;
    const bool positioned = s.position == 13 || s.position == 10;
    if (states || !r || s.useLinkSource != 1 || s.letterSpacing != r->letterSpacing ||
        s.wordSpacing != r->wordSpacing || positioned) {
        // Without a reference this record is made in every case, and with it the main record
        // below.
        extra = NewInCurrentPool<BoxExtra>();
        extra->linkStates = states;
        extra->letterSpacing = s.letterSpacing;
        extra->wordSpacing = s.wordSpacing;
        if (info.document && (s.useLinkSource == 43 || s.useLinkSource == 42)) {
            linkSource =
                s.useLinkSource == 43 ? info.document->GetNextLinkSource() : info.document->GetCurrentLinkSource();
            // The box style holds its own Url object, made from the document's.
            if (linkSource)
                extra->url = NewInCurrentPool<Url>(*linkSource);
        }
    }

    // 6. The main record.
    if (background || border || extra || s.visibility != 260) {
        // A box whose font and colour match the reference still needs a style to carry the main
        // record.
        if (!boxStyle)
            boxStyle = NewInCurrentPool<BoxStyle>();
        BoxStyleMain* main = NewInCurrentPool<BoxStyleMain>();
        // MakeLayoutProperties replaces this for positions 13 and 10.
        main->position = 31;
        main->visibility = s.visibility;
        main->background = background;
        main->border = border;
        main->extra = extra;
        boxStyle->main = main;
    }

    // 7. Flags.
    if (boxStyle && states) {
        // These flags share the word with the font fields, so they are added with "or" after the
        // font is in place. States always bring an extra record, hence a box style to mark.
        boxStyle->fontWord |= BoxStyle::kHasLinkStates;
        if (states->styles[3])
            boxStyle->fontWord |= BoxStyle::kHasHover;
    }
    // The address is set only when there is a document, so the document can be used here without
    // another test.
    if (boxStyle && extra && extra->url) {
        boxStyle->fontWord |= BoxStyle::kHoldsUrl;
        info.document->SetUsesLinkSources();
    }
    return boxStyle;
}

// Styles the element once more as if it were in the given state, on a temporary level, and
// compares the result with the same reference r as the normal style. *states is made with the
// first state that yields a record and stays null if none does.
void HTMLayoutElm::ComputeLinkStateStyle(HTMLayoutInfo& info, const HTMLayoutProps& s, const HTMLayoutProps* r,
                                         int state, LinkStateStyles** states)
{
    const int index = LinkStateStyles::IndexOf(state);
    if (index < 0 || !states)
        return;
    // 1. A record for the state, standing where this one's parent is its parent.
    HTMLayoutElm* temp = New();
    if (info.paged)
        ResetPageProperties(temp->style);
    temp->element = element;
    temp->stateFlags = ComputingFlag(state);
    // The rules are lent, not copied: they belong to this level, and the temporary one is released
    // before the method returns.
    temp->stateRules = linkRulesKept ? &linkRules : nullptr;
    if (InList())
        temp->InsertBefore(this);
    // 2. The element's link flags and decoration.
    temp->style.styleFlags[1] |= s.styleFlags[1] & 0xF0;
    // The element's own decoration goes into the upper four bits. The test after the style
    // computation looks at the lower four, so these bits do not ask for a record by themselves.
    temp->style.textDecoration = static_cast<uint16_t>(CssDecorationBits(s.textDecoration));
    // 3.
    temp->ComputeStyle(info, nullptr);
    temp->stateFlags = 0;
    // This state is done, so its flag goes and a later call does not compute it again because of
    // rules.
    stateFlags &= ~RulesFlag(state);
    // 4.
    // A state that only decorates (an underline without a colour of its own) still needs its
    // record: the decoration bits are read through it.
    BoxStyle* boxStyle = temp->MakeBoxStyle(info, temp->style, r, false);
    if (!boxStyle && (temp->style.textDecoration & 0xF))
        boxStyle = NewInCurrentPool<BoxStyle>();
    if (boxStyle) {
        // Each state has its own byte in the decorations: index 2 with decoration 1 adds 0x10000.
        if (!*states)
            *states = NewInCurrentPool<LinkStateStyles>();
        (*states)->styles[index] = boxStyle;
        (*states)->decorations |= static_cast<uint32_t>(temp->style.textDecoration & 0xFF) << (8 * index);
    }
    // 5. Text of the link is measured with the link font.
    if (state == 1) {
        // Only values the link state really set are taken over; -1, 0 for the weight, 32767 and
        // FLT_MAX mean unset and leave the element's value alone. They go into the level's style,
        // not into the state's record.
        const HTMLayoutProps& t = temp->style;
        if (t.fontNumber != -1)
            style.fontNumber = t.fontNumber;
        if (t.fontSize != -1)
            style.fontSize = t.fontSize;
        if (t.fontWeight != 0)
            style.fontWeight = t.fontWeight;
        if (t.fontStyle != -1)
            style.fontStyle = t.fontStyle;
        if (t.letterSpacing != 32767)
            style.letterSpacing = t.letterSpacing;
        if (t.wordSpacing != FLT_MAX)
            style.wordSpacing = t.wordSpacing;
        // The font must be applied again after the values have changed, or measuring would go on
        // with the old one.
        ApplyFont(info);
    }
    // 6.
    temp->Unlink();
    // The level has to leave the list first, so that no walk over the levels meets it. The records
    // made from it come from the pool and are not released with it.
    Release(temp);
}

// The root has no reference, so its colours come from the document and the settings.
BoxStyle* MakeRootBoxStyle(HTMLayoutInfo& info)
{
    auto* style = NewInCurrentPool<BoxStyle>();
    style->fontWord = BoxStyle::kUnsetFont | StyleBits(1);
    // A document without a text colour gets 0, so the root never passes on -1 as its colour.
    style->colour = info.documentTextColour == -1 ? 0 : info.documentTextColour;
    auto* main = NewInCurrentPool<BoxStyleMain>();
    auto* background = NewInCurrentPool<BoxBackground>();
    // The document's colour counts only when the settings allow author colours. Otherwise a page
    // device gets its fixed value, and other devices the default from the settings.
    const int32_t body = info.documentData ? info.documentData->bgColor : -1;
    if (body != -1 && info.settings.authorFontsAndColours)
        background->colour = body;
    else if (info.device && info.device->IsPageDevice())
        background->colour = 0x2ffffff;
    else
        background->colour = info.settings.defaultBackgroundColour;
    main->background = background;
    style->main = main;
    return style;
}

void ClearBoxRightEdge(LayoutBox* box)
{
    LayoutProperties* props = box ? box->GetLayoutProperties() : nullptr;
    if (!props)
        return;
    const BoxBorder* border = props->style ? props->style->Border() : nullptr;
    // With nothing to clear, the properties are left as they are and no copy is made.
    if (props->marginRight == 0 && props->paddingRight == 0 && !(border && border->Width(BoxBorder::Right) > 0))
        return;
    LayoutProperties* copy = props->Clone();
    copy->marginRight = 0;
    copy->paddingRight = 0;
    // The mask takes the width away and keeps the style: 0x2003 becomes 0x2000.
    if (BoxBorder* right = copy->style ? copy->style->Border() : nullptr)
        right->sides[BoxBorder::Right].word &= 0xF000;
    box->SetLayoutProperties(copy);
    // Drops the local hold on the copy, which must not be used after this.
    LayoutProperties::Release(copy);
}

// Returns the image's index in the list, or 0 when there is no image to show. The box must already
// have its style with a background record, since the index is stored there.
int LoadBackgroundImage(HTMLayoutInfo& info, LayoutBox* box, const Url& url)
{
    if (!box || !info.document || url.IsEmpty() || !url.GetRep())
        return 0;
    // A page from the network never reaches local files or internal pages.
    const Url* document = info.documentData ? info.documentData->documentUrl : nullptr;
    // This is tested before the load starts, so a refused address is never requested. Without a
    // known document address the test does not apply.
    if (IsLocalUrlType(url.GetRep()->GetType()) && document && document->GetRep() &&
        IsNetworkUrlType(document->GetRep()->GetType()))
        return 0;
    auto* images = static_cast<DocumentImageList*>(info.imageList);
    BoxStyle* style = box->GetStyle();
    BoxBackground* background = style ? style->Background() : nullptr;
    if (!images || !background)
        return 0;
    const Image image = info.document->StartImageLoad(url);
    if (image.IsEmpty())
        return 0;
    // The list holds the image once however many boxes show it; the box's placement keeps
    // the address.
    const int index = images->AddImage(image);
    // Valid indexes start at 1, which leaves 0 free to mean "no image".
    if (index <= 0)
        return 0;
    background->image = index;
    images->AddPlacement(box, &url, true);
    return index;
}
