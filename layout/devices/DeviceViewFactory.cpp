// layout/devices/DeviceViewFactory.cpp
// Makes the view widget of a new output device; installed by the program, which knows the user interface.
#include "layout/devices/DeviceViewFactory.h"

namespace {

DeviceViewFactory* g_installed = nullptr;

}  // namespace

DeviceViewFactory::~DeviceViewFactory()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void DeviceViewFactory::Install(DeviceViewFactory* factory)
{
    g_installed = factory;
}

DeviceViewFactory* DeviceViewFactory::Installed()
{
    return g_installed;
}
