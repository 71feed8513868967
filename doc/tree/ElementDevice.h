// doc/tree/ElementDevice.h
// What form controls and image-map outlines ask of the output device they are measured and drawn on.
#pragma once

// The layout engine's output device implements this; tests use fixed-metric fakes. Sizes are
// in document units, already scaled by the device's zoom.
class ElementDevice {
public:
    virtual ~ElementDevice() = default;

    // Makes the form-control font the current font before controls are measured.
    virtual void SetFormFont() = 0;
    virtual int GetRadioWidth() = 0;
    virtual int GetRadioHeight() = 0;
    virtual int GetCheckboxWidth() = 0;
    virtual int GetCheckboxHeight() = 0;
    // A multi-line field of so many columns and rows.
    virtual int GetTextAreaWidth(int columns, int rows) = 0;
    virtual int GetTextAreaHeight(int columns, int rows) = 0;
    // A one-line field of so many characters.
    virtual int GetFieldWidth(int characters) = 0;
    virtual int GetFieldHeight(int characters) = 0;
    // A push button with the label.
    virtual int GetButtonWidth(const char* label) = 0;
    virtual int GetButtonHeight(const char* label) = 0;
    // The width of the text in the current font.
    virtual int GetStringWidth(const char* text, int length) = 0;
    virtual int MeasureText(const char* text, int length) = 0;

    // Image-map outlines, at an offset, in a drawing mode; the drawn rectangle goes to rect
    // (x1, y1, x2, y2) when given.
    virtual void DrawRect(int x, int y, int width, int height) = 0;
    virtual void DrawAreaCircle(int dx, int dy, const int* coords, int mode, int* rect) = 0;
    virtual void DrawAreaPolygon(int dx, int dy, const int* coords, int points, int mode, int* rect) = 0;
};
