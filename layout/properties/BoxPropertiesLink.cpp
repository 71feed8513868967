// layout/properties/BoxPropertiesLink.cpp
// Reading and filling the property record of a block or inline box.
#include "layout/properties/BoxPropertiesLink.h"

#include "doc/style/BoxStyle.h"
#include "layout/properties/CopyBoxStyle.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/properties/LayoutValues.h"

void BoxPropertiesLink::MakeFull(const LayoutProperties* from, const BoxGeometry* geometry)
{
    LayoutProperties* record = LayoutProperties::New();
    if (from)
        record->CopyFrom(*from);
    if (geometry)
        record->SetDescentAscent(geometry->descent, geometry->ascent);
    m_record = record;
}

void BoxPropertiesLink::MakeCompactCopy(const BoxPropertiesLink& source)
{
    m_record = BoxProperties::NewCompact(CopyOfBoxStyle(source.Style()));
}

LayoutProperties* BoxPropertiesLink::Full() const
{
    return m_record && m_record->IsFull() ? static_cast<LayoutProperties*>(m_record) : nullptr;
}

BoxStyle* BoxPropertiesLink::Style() const
{
    return m_record ? m_record->style : nullptr;
}

void BoxPropertiesLink::SetStyle(BoxStyle* style)
{
    if (m_record)
        m_record->style = style;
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
        m_record = nullptr;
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
    return m_record ? m_record->GetDescent() : 0;
}

int BoxPropertiesLink::GetAscent() const
{
    return m_record ? m_record->GetAscent() : 0;
}

void BoxPropertiesLink::SetDescentAscent(int descent, int ascent)
{
    if (m_record)
        m_record->SetDescentAscent(descent, ascent);
}

int BoxPropertiesLink::GetVerticalAlign(int* offset) const
{
    if (m_record)
        return m_record->GetVerticalAlign(offset);
    if (offset)
        *offset = 0;
    return LayoutValues::kBaseline;
}

void BoxPropertiesLink::SetVerticalAlign(int keyword, int offset)
{
    if (m_record)
        m_record->SetVerticalAlign(keyword, offset);
}
