// layout/boxes/tree/RepaintArea.h
// The rectangle that moved and resized boxes touched during one layout run, within the visible part.
#pragma once

#include <cstdint>

class RepaintArea {
public:
    // The area [x, x + width) by [y, y + height); nothing is accumulated yet.
    RepaintArea(int x, int32_t y, int width, int32_t height);

    // Grows the accumulated rectangle; false when it did not change or w or h is 0.
    bool Add(int x, int32_t y, int width, int32_t height);
    // The accumulated rectangle clipped to the area, relative to its origin; false when
    // nothing lies inside.
    bool GetRect(int* left, int32_t* top, int* right, int32_t* bottom);

private:
    int16_t m_left;
    int16_t m_right;
    int32_t m_top;
    int32_t m_bottom;
    int16_t m_accLeft;
    int16_t m_accRight;
    int32_t m_accTop;
    int32_t m_accBottom;
};
