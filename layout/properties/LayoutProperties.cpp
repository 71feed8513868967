// layout/properties/LayoutProperties.cpp
// Resetting, copying, compacting and reading the insets of full property records.
#include "layout/properties/LayoutProperties.h"

#include "core/memory/MemoryManager.h"
#include "core/memory/NewInCurrentPool.h"
#include "doc/style/BoxStyle.h"
#include "layout/properties/LayoutValues.h"

namespace {

// A null style and a style without a border record both count as width 0, so the inset sums below
// can pass the style on untested.
int BorderWidth(const BoxStyle* style, BoxBorder::Side side)
{
    const BoxBorder* border = style ? style->Border() : nullptr;
    return border ? border->Width(side) : 0;
}

}  // namespace

void LayoutProperties::SetDescentAscent(int d, int a)
{
    // Both values are narrowed to 16 bits, so they must lie between -32768 and 32767; 40000 would
    // be stored as -25536.
    descent = static_cast<int16_t>(d);
    ascent = static_cast<int16_t>(a);
}

int LayoutProperties::GetVerticalAlign(int* offset) const
{
    // A caller that only wants the keyword may pass null here.
    if (offset)
        *offset = verticalAlignOffset;
    return verticalAlign;
}

void LayoutProperties::SetVerticalAlign(int keyword, int offset)
{
    verticalAlign = static_cast<uint16_t>(keyword);
    verticalAlignOffset = static_cast<int16_t>(offset);
}

// The heap serves in two cases: there is no manager, or the manager answers null. The heap record
// is already reset, because the constructor calls Reset.
LayoutProperties* LayoutProperties::New()
{
    if (MemoryManager* manager = MemoryManager::Instance()) {
        // ListElement is the second base class, so the static_cast also adjusts the address; a
        // reinterpret_cast would give a wrong pointer.
        if (ListElement* record = manager->NewLayoutProperties())
            return static_cast<LayoutProperties*>(record);
    }
    return new LayoutProperties();
}

void LayoutProperties::Release(LayoutProperties* properties)
{
    if (!properties)
        return;
    MemoryManager* manager = MemoryManager::Instance();
    // The way back is chosen by the manager and factory present now, not by where the record came
    // from, so both must stay as they were when New made it.
    if (manager && manager->layoutRecordFactory()) {
        manager->ReleaseLayoutProperties(properties);
        return;
    }
    delete properties;
}

// The fields have no initialisers of their own, so both the constructor and the recycling depend
// on this method. A field added to the class must be set here too, or a recycled record carries
// the value of its previous box. The style pointer is dropped, not freed.
void LayoutProperties::Reset()
{
    style = nullptr;
    marginTop = marginLeft = marginRight = marginBottom = 0;
    paddingTop = paddingLeft = paddingRight = paddingBottom = 0;
    descent = ascent = 0;
    verticalAlign = LayoutValues::kBaseline;
    verticalAlignOffset = 0;
    fontAscent = fontDescentPlusOne = fontThirdMetric = lineHeight = halfLeading = 0;
    // The unset marks are the lowest values of their types, which keeps a real 0 distinct from
    // "not set".
    minY = LayoutValues::kUnsetHeight;
    relativeTop = relativeLeft = LayoutValues::kUnsetLength;
    zIndex = 0;
    flags = 0;
}

// Assigns field by field and leaves the ListElement base alone, so the record's own place in a
// list is not overwritten. A new field has to be added by hand. Afterwards both records point to
// the same style.
void LayoutProperties::CopyFrom(const LayoutProperties& other)
{
    const int16_t keptDescent = descent;
    const int16_t keptAscent = ascent;
    style = other.style;
    marginTop = other.marginTop;
    marginLeft = other.marginLeft;
    marginRight = other.marginRight;
    marginBottom = other.marginBottom;
    paddingTop = other.paddingTop;
    paddingLeft = other.paddingLeft;
    paddingRight = other.paddingRight;
    paddingBottom = other.paddingBottom;
    verticalAlign = other.verticalAlign;
    verticalAlignOffset = other.verticalAlignOffset;
    fontAscent = other.fontAscent;
    fontDescentPlusOne = other.fontDescentPlusOne;
    fontThirdMetric = other.fontThirdMetric;
    lineHeight = other.lineHeight;
    halfLeading = other.halfLeading;
    minY = other.minY;
    relativeTop = other.relativeTop;
    relativeLeft = other.relativeLeft;
    zIndex = other.zIndex;
    flags = other.flags;
    descent = keptDescent;
    ascent = keptAscent;
}

BoxProperties* LayoutProperties::MakeCompact() const
{
    // Only the style is handed over. Margins, metrics, descent and ascent must be read before this
    // record is released.
    return BoxProperties::NewCompact(style);
}

LayoutProperties* LayoutProperties::Clone() const
{
    LayoutProperties* copy = New();
    copy->CopyFrom(*this);
    // CopyFrom leaves these two out, so a full copy has to set them itself.
    copy->descent = descent;
    copy->ascent = ascent;
    // Replaces the pointer that CopyFrom shared with this record.
    copy->style = style ? CloneProps(style) : nullptr;
    return copy;
}

int LayoutProperties::GetTopInset() const
{
    return paddingTop + BorderWidth(style, BoxBorder::Top);
}

int LayoutProperties::GetBottomInset() const
{
    return paddingBottom + BorderWidth(style, BoxBorder::Bottom);
}

void LayoutProperties::GetInsets(int* top, int* left, int* right, int* bottom) const
{
    // Each side may be null when the caller does not need it. A margin of 10, a padding of 5 and a
    // border of 2 give 17; the sum is made in int, so it is not cut to 16 bits.
    if (top)
        *top = marginTop + paddingTop + BorderWidth(style, BoxBorder::Top);
    if (left)
        *left = marginLeft + paddingLeft + BorderWidth(style, BoxBorder::Left);
    if (right)
        *right = marginRight + paddingRight + BorderWidth(style, BoxBorder::Right);
    if (bottom)
        *bottom = marginBottom + paddingBottom + BorderWidth(style, BoxBorder::Bottom);
}

int LayoutProperties::GetHorizontalInsets() const
{
    return marginLeft + marginRight + paddingLeft + paddingRight + BorderWidth(style, BoxBorder::Left) +
        BorderWidth(style, BoxBorder::Right);
}

void LayoutProperties::MergeStyle(BoxStyle** into, BoxStyle* from)
{
    if (!into || !from)
        return;
    if (*into)
        InheritProps(*into, from);
    else
        *into = from;
}

void LayoutProperties::AttachLinkStateStyles(BoxStyle** slot, LinkStateStyles* states)
{
    if (!slot)
        return;
    if (!*slot)
        *slot = NewInCurrentPool<BoxStyle>();
    BoxStyle* style = *slot;
    style->fontWord |= BoxStyle::kHasLinkStates;
    // Slot 3 alone decides the hover flag; null states leave it as it was.
    if (states && states->styles[3])
        style->fontWord |= BoxStyle::kHasHover;
    // The states hang from the extra record, which hangs from the main one, so each missing level
    // is made in this order.
    if (!style->main)
        style->main = NewInCurrentPool<BoxStyleMain>();
    if (!style->main->extra)
        style->main->extra = NewInCurrentPool<BoxExtra>();
    // The pointer is stored without a copy, so the states must live as long as the style.
    style->main->extra->linkStates = states;
}
