// layout/properties/BoxPropertiesLink.cpp
// Reading and filling the property record of a block or inline box.
#include "layout/properties/BoxPropertiesLink.h"

#include "doc/style/BoxStyle.h"
#include "layout/properties/CopyBoxStyle.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/properties/LayoutValues.h"

// Holds a box's property record in one word: its address, with kFullBit added when the record is
// the full form. Set writes that word, and Full tests the bit before it casts. On an empty link
// the getters answer zero, null, visible or baseline, and the setters do nothing.
void BoxPropertiesLink::MakeFull(const LayoutProperties* from, const BoxGeometry* geometry)
{
    LayoutProperties* record = LayoutProperties::New();
    if (from)
        record->CopyFrom(*from);
    // Comes after the copy, so the given geometry wins over whatever CopyFrom brought along.
    if (geometry)
        record->SetDescentAscent(geometry->descent, geometry->ascent);
    Set(record);
}

void BoxPropertiesLink::MakeCompactCopy(const BoxPropertiesLink& source)
{
    // The style is copied first, so the two links do not share one style object.
    Set(BoxProperties::NewCompact(CopyOfBoxStyle(source.Style())));
}

void BoxPropertiesLink::Set(BoxProperties* record)
{
    // Replaces the word without releasing the former record; a full one has to go through
    // ReleaseFull beforehand.
    m_bits = reinterpret_cast<uintptr_t>(record);
    if (record && record->IsFull())
        m_bits |= kFullBit;
}

LayoutProperties* BoxPropertiesLink::Full() const
{
    return (m_bits & kFullBit) ? static_cast<LayoutProperties*>(Record()) : nullptr;
}

BoxStyle* BoxPropertiesLink::Style() const
{
    return Record() ? Record()->style : nullptr;
}

void BoxPropertiesLink::SetStyle(BoxStyle* style)
{
    if (Record())
        Record()->style = style;
}

void BoxPropertiesLink::CopyFull(const LayoutProperties* from)
{
    LayoutProperties* own = Full();
    if (own && from)
        own->CopyFrom(*from);
}

void BoxPropertiesLink::ReleaseFull()
{
    if (LayoutProperties* full = Full()) {
        LayoutProperties::Release(full);
        // Emptying the link makes a second call harmless. A compact record is left in place, since
        // it belongs to its pool.
        m_bits = 0;
    }
}

bool BoxPropertiesLink::IsVisible() const
{
    // A visibility left unset (a text box's own style) is the inherited "visible"; only
    // "hidden" hides.
    const BoxStyle* style = Style();
    return !style || style->Visibility() != LayoutValues::kHidden;
}

int BoxPropertiesLink::GetDescent() const
{
    return Record() ? Record()->GetDescent() : 0;
}

int BoxPropertiesLink::GetAscent() const
{
    return Record() ? Record()->GetAscent() : 0;
}

void BoxPropertiesLink::SetDescentAscent(int descent, int ascent)
{
    if (Record())
        Record()->SetDescentAscent(descent, ascent);
}

int BoxPropertiesLink::GetVerticalAlign(int* offset) const
{
    if (Record())
        return Record()->GetVerticalAlign(offset);
    if (offset)
        *offset = 0;
    return LayoutValues::kBaseline;
}

void BoxPropertiesLink::SetVerticalAlign(int keyword, int offset)
{
    if (Record())
        Record()->SetVerticalAlign(keyword, offset);
}
