// hotlist/window/HotListLinkBar.cpp
// What the hot-list window asks of the main window's link bar: its folder, buttons and sort order.
#include "hotlist/window/HotListLinkBar.h"

HotListLinkBar::~HotListLinkBar() = default;
