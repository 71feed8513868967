// doc/tree/AreaGeometry.cpp
// Hit tests of circle and polygon image-map areas in document coordinates.
#include "doc/tree/AreaGeometry.h"

bool InAreaCircle(const int32_t* numbers, int x, int y)
{
    const int64_t radius = numbers[2];
    if (radius < 0)
        return false;
    const int64_t dx = static_cast<int64_t>(x) - numbers[0];
    const int64_t dy = static_cast<int64_t>(y) - numbers[1];
    return dx * dx + dy * dy <= radius * radius;
}

bool InAreaPolygon(const int32_t* numbers, int points, int x, int y)
{
    if (points < 3)
        return false;
    bool inside = false;
    for (int i = 0, j = points - 1; i < points; j = i++) {
        const int64_t xi = numbers[2 * i], yi = numbers[2 * i + 1];
        const int64_t xj = numbers[2 * j], yj = numbers[2 * j + 1];
        // The edge crosses the horizontal line through the point to its right.
        if ((yi > y) != (yj > y)) {
            // x < xi + (y - yi) * (xj - xi) / (yj - yi), without division.
            const int64_t lhs = (x - xi) * (yj - yi);
            const int64_t rhs = (y - yi) * (xj - xi);
            if (yj > yi ? lhs < rhs : lhs > rhs)
                inside = !inside;
        }
    }
    return inside;
}
