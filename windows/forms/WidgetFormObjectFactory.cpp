// windows/forms/WidgetFormObjectFactory.cpp
// Makes the widget objects of check boxes, radio buttons, fields, buttons, text areas and selection lists.
#include "windows/forms/WidgetFormObjectFactory.h"

#include "layout/devices/OutputDevice.h"
#include "layout/devices/OutputElementDevice.h"
#include "windows/forms/InputObject.h"
#include "windows/forms/SelectionObject.h"
#include "windows/forms/TextAreaObject.h"

// Makes widget objects only for a device that draws on a screen view; ScreenDevice gives null for
// a page device, a text device or one without a view widget, and each Create method then returns
// null, which callers must expect. A selection list is built in steps: CreateSelection, AddOption
// for each option, then UpdateWidth once the texts are known. The factory keeps no pointer to what
// it makes, so the object is the caller's to delete.
OutputDevice* WidgetFormObjectFactory::ScreenDevice(ElementDevice* device)
{
    // The cast gives null both for a null device and for one of another kind, and both end in the
    // null return below.
    auto* element = dynamic_cast<OutputElementDevice*>(device);
    OutputDevice* screen = element ? &element->GetOutputDevice() : nullptr;
    if (!screen || screen->IsPageDevice() || screen->IsTextDevice() || !screen->GetViewWidget())
        return nullptr;
    return screen;
}

FormObject* WidgetFormObjectFactory::CreateCheckable(ElementDevice* device, int type, unsigned serial, bool checked,
                                                     const char* name, const char* value, HtmlElement* element)
{
    OutputDevice* screen = ScreenDevice(device);
    return screen ? new InputObject(screen, type, serial, checked, name, value, element) : nullptr;
}

FormObject* WidgetFormObjectFactory::CreateInput(ElementDevice* device, int type, int size, int maxLength,
                                                 const char* text, int width, int height, HtmlElement* element, int)
{
    OutputDevice* screen = ScreenDevice(device);
    return screen ? new InputObject(screen, type, size, maxLength, text, width, height, element) : nullptr;
}

FormObject* WidgetFormObjectFactory::CreateTextArea(ElementDevice* device, int, int, const char* text, int width,
                                                    int height, HtmlElement* element, int)
{
    OutputDevice* screen = ScreenDevice(device);
    return screen ? new TextAreaObject(screen, text, width, height, element) : nullptr;
}

FormObject* WidgetFormObjectFactory::CreateSelection(ElementDevice* device, bool multiple, int rows,
                                                     HtmlElement* element, int)
{
    OutputDevice* screen = ScreenDevice(device);
    return screen ? new SelectionObject(screen, multiple, rows, element) : nullptr;
}

// Needs no work, since CreateSelection has already made an empty list.
void WidgetFormObjectFactory::BeginOptions(FormObject*)
{
}

void WidgetFormObjectFactory::AddOption(FormObject* selection, const char* text, bool selected)
{
    // Null, which CreateSelection may have returned, and objects of other kinds are passed over
    // without effect.
    if (auto* list = dynamic_cast<SelectionObject*>(selection))
        list->AddOption(text, selected);
}

void WidgetFormObjectFactory::UpdateWidth(FormObject* selection)
{
    if (auto* list = dynamic_cast<SelectionObject*>(selection))
        list->UpdateWidth();
}
