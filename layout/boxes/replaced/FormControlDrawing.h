// layout/boxes/replaced/FormControlDrawing.h
// Draws form controls on devices that get no widgets: paged devices (print, print preview) and text devices.
#pragma once

#include <string>
#include <vector>

class HtmlElement;
class OutputDevice;

// A control without widget is drawn from its element's own first state (VALUE, CHECKED,
// SELECTED, the TEXTAREA's text): a paged device gets frames, marks and the text clipped to
// the box; a text device gets the same in characters ("[X]", "(*)", "[text___]", "[ Go ]").
class FormControlDrawing {
public:
    // What a control shows, as the drawing reads it from the element.
    struct Shown {
        enum class Kind {
            None,    // hidden inputs: nothing
            Field,   // a one-line field (text, password, file)
            Button,  // submit, reset, push and BUTTON
            CheckBox,
            Radio,
            DropDown,  // a one-row SELECT or a KEYGEN
            List,      // a SELECT of several rows
            TextArea,
        };
        Kind kind = Kind::None;
        bool on = false;                 // a check box or radio button that is checked
        std::vector<std::string> lines;  // the text, one entry per line or option
        std::vector<bool> selected;      // for a list: which lines are selected
    };

    // What the control of the element shows (Kind::None for elements that are no control).
    static Shown Read(const HtmlElement* element);

    // Draws the control of the element into the box at (x, y), width w and height h, all in
    // the device's view coordinates.
    static void Draw(OutputDevice* device, const HtmlElement* element, int x, int y, int w, int h);

private:
    static void DrawOnPage(OutputDevice* device, const Shown& shown, int x, int y, int w, int h);
    static void DrawAsText(OutputDevice* device, const Shown& shown, int x, int y, int w, int h);
};
