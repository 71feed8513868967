// dom/elements/FormControlAccess.h
// How element objects reach a form control: its layout box and widget, its value text, and writes into it.
#pragma once

#include <optional>
#include <string>

class FormObject;
class FramesDocument;
class HtmlElement;
class LayoutBox;

// A control with no layout box (display none, not yet laid out) gives nothing and takes
// nothing; a hidden input, never laid out, gives its VALUE. With a box but no widget (no
// widget layer installed) the values are read from the element's attributes, which a
// script's writes of value, checked and selected change too.
class FormControlAccess {
public:
    // INPUT types.
    enum InputType : int {
        kText = 1,
        kCheckbox = 2,
        kRadio = 3,
        kSubmit = 4,
        kReset = 5,
        kHidden = 6,
        kImage = 7,
        kPassword = 8,
        kButton = 9,
        kPushButton = 10,
        kFile = 11,
    };

    // The element's first layout box in the page's current layout, or null.
    static LayoutBox* BoxOf(FramesDocument* page, const HtmlElement* element);
    // The widget of the element's box, or null.
    static FormObject* ControlOf(FramesDocument* page, const HtmlElement* element);
    // The control's value text, read whole; none when the control gives no value (an
    // unchecked box, a list without a selected option) or has no box.
    static std::optional<std::string> ValueText(FramesDocument* page, HtmlElement* element);
    // Writes the text into the control; false when there is none to write into.
    static bool WriteValue(FramesDocument* page, HtmlElement* element, const char* text);
    // Selects or unselects the option (its position among the OPTION elements of its SELECT).
    static bool SetOptionSelected(FramesDocument* page, HtmlElement* option, bool selected);
    // The position of an OPTION among the OPTION elements of its SELECT, or -1; the SELECT too.
    static int OptionIndex(HtmlElement* option, HtmlElement** select);

private:
    static std::optional<std::string> WrittenValue(HtmlElement* element);
};
