// layout/devices/DeviceViewFactory.h
// Makes the view widget of a new output device; installed by the program, which knows the user interface.
#pragma once

class DeviceView;
class OutputDevice;

// Installed by app/ (the document view of the user interface); tools and tests run without
// one or install a fake. None installed, or a factory that makes none: the device makes its
// own OffscreenDeviceView (a top-level widget never put on the screen, 800 x 600 pixels).
class DeviceViewFactory {
public:
    virtual ~DeviceViewFactory();
    // A view for the device, owned by the device; null when none can be made (for example
    // when the device's window has no document window).
    virtual DeviceView* CreateView(OutputDevice* device) = 0;

    static void Install(DeviceViewFactory* factory);
    // The installed factory, or null.
    static DeviceViewFactory* Installed();
};
