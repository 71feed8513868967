// doc/tree/FormObjectFactory.h
// The seam through which form controls get their widget objects, and the saved values they start from.
#pragma once

class ElementDevice;
class HtmlElement;

// A control's widget object; the document library only hands it on, and the layout keeps and
// measures it.
class FormObject {
public:
    virtual ~FormObject() = default;
    // The widget's size in document units.
    virtual int GetWidth() const { return 0; }
    virtual int GetHeight() const { return 0; }
    // The control's current value text: its length, and with a buffer of bufferSize bytes
    // (room for the length + 1) the text copied with a terminating zero.
    virtual int GetValue(char* /*buffer*/, int /*bufferSize*/) const { return 0; }
    // Forgets that the user changed the control.
    virtual void ClearChanged() {}
    // Its box is painted with its top-left corner at (x, y), relative to the visible area in
    // document units: the widget goes there.
    virtual void SetPosition(int /*x*/, int /*y*/) {}
    // Back to the value and state the control started with (a form reset).
    virtual void ResetValue() {}

    // What page scripts do with a control; a control that cannot do one does nothing.
    // Whether the control gives a value now: a check box or radio button only when checked.
    virtual bool GivesValue() const { return true; }
    // Replaces the value text whole: a line edit's or text area's text; a check box or radio
    // button is checked by "true" (any case) and unchecked by anything else; a selection list
    // selects the option of that index (a text that is no index selects nothing).
    virtual void SetValue(const char* /*text*/) {}
    // A selection list's option of the index (from 0) is selected or unselected.
    virtual void SetSelected(int /*index*/, bool /*selected*/) {}
    // The control takes the keyboard focus; a line edit or text area selects its text.
    virtual void Focus() {}
    virtual void Select() {}
};

// The saved values of a document's form controls (kept by the layout of the document when
// it is formatted again): by key, form number << 16 | the control's index in its form.
class FormValueList {
public:
    virtual ~FormValueList() = default;
    // True when a record exists for the key; text is its saved text (null: none).
    virtual bool GetValue(int key, const char*& text) = 0;
    // A program-wide serial number of the list (from 1), which radio buttons are grouped by.
    virtual unsigned GetSerial() const = 0;
    // Set when a radio button is made for the list.
    virtual void SetRadioFlag() = 0;
};

// Implemented by the widget layer above (tests install recorders). With none installed no
// control gets an object: CreateFormObject answers null (measuring still works).
class FormObjectFactory {
public:
    virtual ~FormObjectFactory();

    // A check box (type 2) or radio button (type 3).
    virtual FormObject* CreateCheckable(ElementDevice* device, int type, unsigned serial, bool checked,
                                        const char* name, const char* value, HtmlElement* element) = 0;
    // A line edit or push button of the INPUT type.
    virtual FormObject* CreateInput(ElementDevice* device, int type, int size, int maxLength, const char* text,
                                    int width, int height, HtmlElement* element, int flag) = 0;
    virtual FormObject* CreateTextArea(ElementDevice* device, int columns, int rows, const char* text, int width,
                                       int height, HtmlElement* element, int flag) = 0;
    // A selection list; its options follow between BeginOptions and UpdateWidth.
    virtual FormObject* CreateSelection(ElementDevice* device, bool multiple, int rows, HtmlElement* element,
                                        int flag) = 0;
    virtual void BeginOptions(FormObject* selection) = 0;
    virtual void AddOption(FormObject* selection, const char* text, bool selected) = 0;
    virtual void UpdateWidth(FormObject* selection) = 0;

    // Installed by the program at start-up (tests install fakes); null uninstalls.
    static void Install(FormObjectFactory* factory);
    // The installed factory, or null when none is.
    static FormObjectFactory* Installed();
};

// The key size in bits of KEYGEN choice n (1 to 11): 512 + 256 x (n - 1); 0 for any other n.
int KeygenKeySize(int n);
