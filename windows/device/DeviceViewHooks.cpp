// windows/device/DeviceViewHooks.cpp
// What an output device asks of the widget it paints into: contents size and position, repaints, cursor.
#include "windows/device/DeviceViewHooks.h"

DeviceViewHooks::~DeviceViewHooks() = default;
