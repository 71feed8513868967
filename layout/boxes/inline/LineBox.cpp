// layout/boxes/inline/LineBox.cpp
// Making, copying and sizing line boxes.
#include "layout/boxes/inline/LineBox.h"

#include "layout/boxes/inline/InlineBox.h"

// Puts a new line into its parent and after the previous one before giving it a height, because
// SetHeight reads the absolute position when it reports a repaint. Without geometry the height
// stays 0. A copy takes height and baseline directly, without going through SetHeight.
LineBox::LineBox(LayoutBox* parent, const BoxGeometry* geometry) : ContainerBox(parent, false, geometry)
{
    Into(parent);
    PlaceAfterPrevious(true);
    if (geometry)
        SetHeight(geometry->height);
}

LineBox::LineBox(const LineBox& source) : ContainerBox(source), m_height(source.m_height), m_baseline(source.m_baseline)
{
}

void LineBox::SetHeight(int32_t height)
{
    // Runs before the store below because it needs the old height: growing from 20 to 30 reports
    // 10 rows starting at y + 20.
    if (height != m_height && GetRepaintArea()) {
        if (height > m_height)
            ReportChange(GetAbsX(), GetAbsY() + m_height, m_width, height - m_height);
        else
            ReportChange(GetAbsX(), GetAbsY() + height, m_width, m_height);
    }
    m_height = InlineBox::ClampHeight(height);
}

void LineBox::SetTextDecoration(int bits)
{
    m_flags = static_cast<uint16_t>((m_flags & ~FlagDecorationMask) | ((bits & 0xF) << 11));
}

void LineBox::SetBaseline(int distance)
{
    // Bit 15 survives; the distance is cut to 14 bits.
    m_baseline = static_cast<uint16_t>((m_baseline & ~kBaselineMask) | (distance & kBaselineMask));
}

void LineBox::SetNormalLineHeight(bool on)
{
    m_baseline = static_cast<uint16_t>(on ? m_baseline | kNormalLineHeight : m_baseline & ~kNormalLineHeight);
}
