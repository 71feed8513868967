// layout/style/OutputStyleDevice.h
// The output device as style resolution and text layout see it: its font, measuring, resolution and kind.
#pragma once

#include "layout/style/StyleDevice.h"

#include "layout/devices/OutputElementDevice.h"

// Lets style resolution and text layout work on a real output device through the StyleDevice
// interface. The object holds a reference to the device and an element device built on the same
// one, so form controls are measured against the device that supplies the font.
class OutputDevice;

// Forwards every call to the device, which must outlive this.
class OutputStyleDevice : public StyleDevice {
public:
    explicit OutputStyleDevice(OutputDevice& device) : m_device(device), m_elementDevice(device) {}
    ~OutputStyleDevice() override;

    const FontAttributesInterface* GetFontAttributes() const override;
    int GetFontNumber() const override;
    void SetFontNumber(int number) override;
    void SetFontSize(int pixels) override;
    void SetFontWeight(int weightClass) override;
    void SetFontStyle(int code) override;
    void SetLetterSpacing(int spacing) override;
    void SetWordSpacing(float spacing) override;
    QFontMetrics GetFontMetrics() override;
    int GetResolutionScale(bool horizontal) const override;
    bool IsPageDevice() const override;
    bool IsPrintPreview() const override;
    bool GetPageGeometry(int* contentWidth, int* contentHeight, int* left, int* top) const override;
    // Hides the base class's four-argument form, so blank conversion is reached through a
    // StyleDevice reference or pointer.
    int GetTextWidth(const char* text, int length) override;
    bool IsTextDevice() const override;
    int GetLineHeight() override;
    int GetWordWidthKind() const override;
    // Points into this object, so it is never null and must not be kept beyond the object's life.
    ElementDevice* GetElementDevice() override { return &m_elementDevice; }
    int GetFormControlSpacing() override;

    OutputDevice& Device() const { return m_device; }

private:
    OutputDevice& m_device;
    OutputElementDevice m_elementDevice;
};
