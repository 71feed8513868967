// windows/forms/WidgetFormObjectFactory.h
// The form-object factory that gives every laid-out control a real Qt widget on its document view.
#pragma once

#include "doc/tree/FormObjectFactory.h"

class OutputDevice;

// Installed by the program and the tools. A control measured on a device without a view
// widget (a text or paged device, a tool's font device) gets no object.
class WidgetFormObjectFactory : public FormObjectFactory {
public:
    FormObject* CreateCheckable(ElementDevice* device, int type, unsigned serial, bool checked, const char* name,
                                const char* value, HtmlElement* element) override;
    FormObject* CreateInput(ElementDevice* device, int type, int size, int maxLength, const char* text, int width,
                            int height, HtmlElement* element, int flag) override;
    FormObject* CreateTextArea(ElementDevice* device, int columns, int rows, const char* text, int width, int height,
                               HtmlElement* element, int flag) override;
    FormObject* CreateSelection(ElementDevice* device, bool multiple, int rows, HtmlElement* element,
                                int flag) override;
    void BeginOptions(FormObject* selection) override;
    void AddOption(FormObject* selection, const char* text, bool selected) override;
    void UpdateWidth(FormObject* selection) override;

    // The screen device behind the control's device, or null.
    static OutputDevice* ScreenDevice(ElementDevice* device);
};
