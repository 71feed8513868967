// layout/devices/OutputElementDevice.h
// The output device as form controls and image-map outlines see it: their metrics and outline drawing.
#pragma once

#include "doc/tree/ElementDevice.h"

class OutputDevice;

// Passes each question of a form control to the output device it stands for, so that a
// control is as large as the device's own widgets would be.
class OutputElementDevice : public ElementDevice {
public:
    explicit OutputElementDevice(OutputDevice& device) : m_device(device) {}

    // The device the controls stand on (their widgets go on its view).
    OutputDevice& GetOutputDevice() const { return m_device; }

    void SetFormFont() override;
    int GetRadioWidth() override;
    int GetRadioHeight() override;
    int GetCheckboxWidth() override;
    int GetCheckboxHeight() override;
    int GetTextAreaWidth(int columns, int rows) override;
    int GetTextAreaHeight(int columns, int rows) override;
    int GetFieldWidth(int characters) override;
    int GetFieldHeight(int characters) override;
    int GetButtonWidth(const char* label) override;
    int GetButtonHeight(const char* label) override;
    int GetStringWidth(const char* text, int length) override;
    int MeasureText(const char* text, int length) override;
    void DrawRect(int x, int y, int width, int height) override;
    void DrawAreaCircle(int dx, int dy, const int* coords, int mode, int* rect) override;
    void DrawAreaPolygon(int dx, int dy, const int* coords, int points, int mode, int* rect) override;

private:
    OutputDevice& m_device;
};
