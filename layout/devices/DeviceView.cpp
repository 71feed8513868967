// layout/devices/DeviceView.cpp
// What an output device asks of the widget it paints into: contents size and position, repaints, scroll bars.
#include "layout/devices/DeviceView.h"

DeviceView::~DeviceView() = default;
