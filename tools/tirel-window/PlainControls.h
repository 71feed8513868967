// tools/tirel-window/PlainControls.h
// Form controls without widgets for tirel-window: value texts, checked states and selected options kept in memory.
#pragma once

#include "doc/tree/FormObjectFactory.h"

// Installed by --plain-controls when no widget layer is: page scripts can then read, write
// and click controls as they would on screen. Nothing is shown.
class PlainControlFactory : public FormObjectFactory {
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
};
