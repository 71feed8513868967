// hotlist/window/HotListMenuBuilder.cpp
// What the hot-list window tells a bookmark menu builder: changed and removed folders, the sort order.
#include "hotlist/window/HotListMenuBuilder.h"

HotListMenuBuilder::~HotListMenuBuilder() = default;
