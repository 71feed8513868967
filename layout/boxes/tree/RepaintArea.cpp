// layout/boxes/tree/RepaintArea.cpp
// Accumulating and clipping the repaint rectangle of a layout run.
#include "layout/boxes/tree/RepaintArea.h"

#include <algorithm>

namespace {

// Saturates instead of wrapping: x 30000 plus width 10000 gives 32767, where a plain cast would
// turn the right edge into a negative number.
int16_t Clamp16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// The accumulated edges start swapped (left at the area's right edge, top at its bottom), so the
// first rectangle that reaches inside sets them, and an untouched area reads as empty.
RepaintArea::RepaintArea(int x, int32_t y, int width, int32_t height)
    : m_left(Clamp16(x)),
      m_right(Clamp16(int64_t(x) + width)),
      m_top(y),
      m_bottom(Clamp32(int64_t(y) + height)),
      m_accLeft(m_right),
      m_accRight(m_left),
      m_accTop(m_bottom),
      m_accBottom(m_top)
{
}

bool RepaintArea::Add(int x, int32_t y, int width, int32_t height)
{
    if (width == 0 || height == 0)
        return false;
    bool changed = false;
    const int64_t right = int64_t(x) + width;
    const int64_t bottom = int64_t(y) + height;
    // A rectangle that begins below the area leaves the left and right edges alone.
    if (x < m_accLeft && y < m_bottom) {
        m_accLeft = Clamp16(x);
        changed = true;
    }
    if (y < m_accTop) {
        m_accTop = y;
        changed = true;
    }
    if (right > m_accRight && y < m_bottom) {
        m_accRight = Clamp16(right);
        changed = true;
    }
    if (bottom > m_accBottom) {
        m_accBottom = Clamp32(bottom);
        changed = true;
    }
    return changed;
}

bool RepaintArea::GetRect(int* left, int32_t* top, int* right, int32_t* bottom)
{
    // The clip is written back into the accumulated edges. Area (10, 20, 100, 50) with one Add(30,
    // 30, 20, 10) gives left 20, top 10, right 40, bottom 20.
    m_accLeft = std::max(m_accLeft, m_left);
    m_accRight = std::min(m_accRight, m_right);
    m_accTop = std::max(m_accTop, m_top);
    m_accBottom = std::min(m_accBottom, m_bottom);
    if (m_accLeft >= m_accRight || m_accTop >= m_accBottom)
        return false;
    *left = m_accLeft - m_left;
    *right = m_accRight - m_left;
    *top = m_accTop - m_top;
    *bottom = m_accBottom - m_top;
    return true;
}
