// windows/forms/TextAreaObject.h
// The widget object of a TEXTAREA (or a multi-line text INPUT): a plain-text editor.
#pragma once

#include "windows/forms/WidgetFormObject.h"

// Its value is the whole text, of any length.
class TextAreaObject : public WidgetFormObject {
public:
    TextAreaObject(OutputDevice* device, const char* text, int width, int height, HtmlElement* element);

    bool GetValueText(std::string& text) const override;
    void ResetValue() override;
    // A script's value replaces the text whole.
    void SetValue(const char* text) override { SetText(text ? text : ""); }
    void SetText(const std::string& text);
    // Appends the text at the end, as typing there would.
    void AppendText(const std::string& text);

private:
    std::string m_initial;
};
