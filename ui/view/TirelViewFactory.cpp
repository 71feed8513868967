// ui/view/TirelViewFactory.cpp
// Makes the document view of an output device inside the view stack of its window's document window.
#include "ui/view/TirelViewFactory.h"

#include "layout/devices/OutputDevice.h"
#include "layout/devices/OutputDeviceOwner.h"
#include "ui/document/DocumentWindow.h"
#include "ui/view/TirelView.h"
#include "windows/window/Window.h"

DeviceView* TirelViewFactory::CreateView(OutputDevice* device)
{
    // A frame's view lies inside its window's view, not in the stack of whole views: the
    // device makes its own there.
    if (device && device->GetOwner() && device->GetOwner()->IsFrameOwner())
        return nullptr;
    Window* window = device ? device->GetWindow() : nullptr;
    auto* documentWindow = window ? dynamic_cast<DocumentWindow*>(window->GetGui()) : nullptr;
    if (!documentWindow || !documentWindow->viewStack())
        return nullptr;
    auto* view = new TirelView(device, documentWindow->viewStack(), "TirelView");
    view->show();
    return view;
}
