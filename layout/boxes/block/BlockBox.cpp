// layout/boxes/block/BlockBox.cpp
// Making, copying and sizing block boxes.
#include "layout/boxes/block/BlockBox.h"

#include "doc/style/BoxStyle.h"
#include "layout/properties/LayoutProperties.h"

#include <algorithm>

BlockBox::BlockBox(HtmlElement* element, LayoutBox* parent, bool vertical, const BoxGeometry* geometry,
                   const LayoutProperties* properties, bool outOfFlow, bool place)
    : ContainerBox(parent, vertical, geometry),
      m_element(element)
{
    m_properties.MakeFull(properties, geometry);
    if (outOfFlow)
        m_flags |= FlagBit12;
    Into(parent);
    const LayoutProperties* full = m_properties.Full();
    const int marginBefore = full ? full->marginTop : 0;
    if (place)
        PlaceAfterPrevious(true);
    // A given height holds the top margin; one that collapsed while placing is no longer in it.
    if (geometry && geometry->height != 0)
        SetHeight(std::max<int32_t>(geometry->height - (marginBefore - (full ? full->marginTop : 0)), 0));
}

BlockBox::BlockBox(const BlockBox& source)
    : ContainerBox(source),
      m_height(source.m_height),
      m_element(source.m_element)
{
    m_properties.MakeCompactCopy(source.m_properties);
}

void BlockBox::SetHeight(int32_t height)
{
    // The strip reaches up over the top border, which is painted with the box's height.
    if (height != m_height && GetRepaintArea()) {
        const BoxBorder* border = GetStyle() ? GetStyle()->Border() : nullptr;
        const int b = border ? border->Width(BoxBorder::Top) : 0;
        const int x = GetAbsX();
        const int32_t y = GetAbsY();
        if (height > m_height)
            ReportChange(x, y + m_height - b, m_width, height - m_height + b, true);
        else
            ReportChange(x, y + height - b, m_width, m_height - height + b, true);
    }
    // A block that grows keeps its bounds record around its own rectangle.
    if (height > m_height && HasBounds())
        AddToBounds(m_x, m_y, m_x + m_width, m_y + height);
    m_height = height;
}

void BlockBox::SetFixed(bool on)
{
    if (on)
        m_flags |= FlagBit3;
}
