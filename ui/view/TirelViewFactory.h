// ui/view/TirelViewFactory.h
// Makes the document view of an output device inside the view stack of its window's document window.
#pragma once

#include "layout/devices/DeviceViewFactory.h"

// Installed by the program. A device whose window has no document window gets no view.
class TirelViewFactory : public DeviceViewFactory {
public:
    DeviceView* CreateView(OutputDevice* device) override;
};
