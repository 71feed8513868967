// hotlist/items/HotListWindowOperations.cpp
// The out-of-line destructor of the window operations interface.
#include "hotlist/items/HotListWindowOperations.h"

HotListWindowOperations::~HotListWindowOperations() = default;
