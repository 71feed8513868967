// doc/tree/AreaGeometry.h
// Hit tests of circle and polygon image-map areas in document coordinates.
#pragma once

#include <cstdint>

// A circle given as centre x, centre y, radius: the point is within the radius (the edge
// included). A negative radius never hits.
bool InAreaCircle(const int32_t* numbers, int x, int y);
// A polygon of points (x, y pairs): the point is inside by the even-odd rule; fewer than 3
// points never hit.
bool InAreaPolygon(const int32_t* numbers, int points, int x, int y);
