// ui/view/TirelViewFactory.h
// Makes the document view of an output device inside the view stack of its window's document window.
#pragma once

#include "windows/device/DeviceViewFactory.h"

// Installed by the program. A device whose window has no document window gets no view.
class TirelViewFactory : public DeviceViewFactory {
public:
    DeviceViewHooks* CreateView(OutputDevice* device) override;
};
