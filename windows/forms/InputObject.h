// windows/forms/InputObject.h
// The widget object of an INPUT: a check box, radio button, line edit or push button.
#pragma once

#include "windows/forms/WidgetFormObject.h"

#include <QString>

#include <string>

// Check boxes and radio buttons keep their VALUE and first state; line edits and buttons the
// first text. A radio button is in its device's group of (form list serial, NAME).
class InputObject : public WidgetFormObject {
public:
    // A check box (2) or radio button (3); serial groups radio buttons.
    InputObject(OutputDevice* device, int type, unsigned serial, bool checked, const char* name, const char* value,
                HtmlElement* element);
    // A text (1) or password (8) field, or a submit (4), reset (5) or push button (10).
    InputObject(OutputDevice* device, int type, int size, int maxLength, const char* text, int width, int height,
                HtmlElement* element);
    ~InputObject() override;

    bool GetValueText(std::string& text) const override;
    void ResetValue() override;
    // A script's value: a line edit's text whole; "true" (any case) turns a check box or radio
    // button on, anything else off.
    void SetValue(const char* text) override;
    bool IsChecked() const override;
    bool IsRadioButton() const override { return GetType() == kRadio; }
    // Turns a check box or radio button on or off, or sets a field's text.
    void SetChecked(bool on);
    void SetText(const std::string& text);
    // Checks a radio button (the keyboard walk through its group).
    void CheckRadio() { SetChecked(true); }
    // The label a button shows.
    QString GetLabel() const;

private:
    int FormNumber() const;

    unsigned m_serial = 0;
    std::string m_name;
    // The VALUE of a check box or radio button; the first text of the others.
    std::string m_value;
    bool m_hasValue = false;
    bool m_initialChecked = false;
};
