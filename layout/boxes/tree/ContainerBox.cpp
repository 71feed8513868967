// layout/boxes/tree/ContainerBox.cpp
// The bounds record of container boxes.
#include "layout/boxes/tree/ContainerBox.h"

#include "core/memory/NewInCurrentPool.h"

#include <algorithm>

// Keeps an optional rectangle that covers the box and children reaching outside it. AddToBounds
// creates the record on first need and then only widens it, Moved shifts it along with the box,
// and ResetBounds shrinks it back. Without a record, GetRect and Intersects fall back to the box's
// own rectangle.
ContainerBox::ContainerBox(LayoutBox* parent, bool vertical, const BoxGeometry* geometry)
    : LayoutBox(parent, vertical, geometry)
{
}

ContainerBox::ContainerBox(const ContainerBox& source) : LayoutBox(source)
{
    // The record is changed in place, so a shared one would let moving one box shift the other's
    // bounds.
    if (source.m_bounds)
        m_bounds = NewInCurrentPool<BoxBounds>(*source.m_bounds);
}

void ContainerBox::ResetBounds()
{
    // An existing record is reset but kept, so HasBounds stays true afterwards.
    if (!m_bounds)
        return;
    m_bounds->x0 = m_x;
    m_bounds->y0 = m_y;
    m_bounds->x1 = static_cast<int16_t>(m_x + m_width);
    m_bounds->y1 = m_y + GetHeight();
}

void ContainerBox::Moved(int dx, int dy)
{
    // Without a record nothing needs shifting, since the plain rectangle is worked out from the
    // position.
    if (!m_bounds)
        return;
    m_bounds->x0 = static_cast<int16_t>(m_bounds->x0 + dx);
    m_bounds->x1 = static_cast<int16_t>(m_bounds->x1 + dx);
    m_bounds->y0 += dy;
    m_bounds->y1 += dy;
}

bool ContainerBox::GetRect(int* x0, int32_t* y0, int* x1, int32_t* y1) const
{
    if (!m_bounds)
        return LayoutBox::GetRect(x0, y0, x1, y1);
    if (x0)
        *x0 = m_bounds->x0;
    if (y0)
        *y0 = m_bounds->y0;
    if (x1)
        *x1 = m_bounds->x1;
    if (y1)
        *y1 = m_bounds->y1;
    // True tells the caller that the values came from the record; each output pointer may be null.
    return true;
}

void ContainerBox::AddToBounds(int x0, int32_t y0, int x1, int32_t y1)
{
    if (!m_bounds) {
        m_bounds = NewInCurrentPool<BoxBounds>();
        // The first call starts from the box's own rectangle: a box at x 10, 100 wide, given a
        // child at 90..130, records 10..130.
        m_bounds->x0 = static_cast<int16_t>(std::min<int>(m_x, x0));
        m_bounds->y0 = std::min<int32_t>(m_y, y0);
        m_bounds->x1 = static_cast<int16_t>(std::max<int>(m_x + m_width, x1));
        m_bounds->y1 = std::max<int32_t>(m_y + GetHeight(), y1);
        return;
    }
    m_bounds->x0 = static_cast<int16_t>(std::min<int>(m_bounds->x0, x0));
    m_bounds->y0 = std::min(m_bounds->y0, y0);
    m_bounds->x1 = static_cast<int16_t>(std::max<int>(m_bounds->x1, x1));
    m_bounds->y1 = std::max(m_bounds->y1, y1);
}

bool ContainerBox::Intersects(int x0, int32_t y0, int x1, int32_t y1) const
{
    if (!m_bounds)
        return LayoutBox::Intersects(x0, y0, x1, y1);
    // Strict comparisons: a rectangle that ends exactly where the bounds begin does not intersect.
    return x0 < m_bounds->x1 && x1 > m_bounds->x0 && y0 < m_bounds->y1 && y1 > m_bounds->y0;
}
