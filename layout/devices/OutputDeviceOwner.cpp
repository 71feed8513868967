// layout/devices/OutputDeviceOwner.cpp
// The owner interface's destructor.
#include "layout/devices/OutputDeviceOwner.h"

OutputDeviceOwner::~OutputDeviceOwner() = default;
