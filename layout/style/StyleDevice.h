// layout/style/StyleDevice.h
// What style resolution asks of the output device: its current font, resolution and kind.
#pragma once

#include "doc/style/QtFontAttributes.h"

#include <QFontMetrics>

#include <cstdint>
#include <optional>

class FontAttributesInterface;

// The output device of the document offers these; FontStyleDevice keeps a font of its own
// for tools and tests. Weights are CSS classes 1..9 when set and CSS numbers when read.
class ElementDevice;

class StyleDevice {
public:
    virtual ~StyleDevice();

    // The current font (never null) and the style manager's number of its family.
    virtual const FontAttributesInterface* GetFontAttributes() const = 0;
    virtual int GetFontNumber() const = 0;
    // When the number differs and the style manager knows its family, the font takes it.
    virtual void SetFontNumber(int number) = 0;
    virtual void SetFontSize(int pixels) = 0;
    virtual void SetFontWeight(int weightClass) = 0;
    // 2 italic, 1 not italic, other codes change nothing.
    virtual void SetFontStyle(int code) = 0;
    virtual void SetLetterSpacing(int spacing) = 0;
    virtual void SetWordSpacing(float spacing) = 0;
    virtual QFontMetrics GetFontMetrics() = 0;
    // Dots per inch for absolute lengths in that direction.
    virtual int GetResolutionScale(bool horizontal) const = 0;
    virtual bool IsPageDevice() const = 0;
    // The device's window shows a print preview (as on paper, but on the screen).
    virtual bool IsPrintPreview() const { return false; }
    // A page device's content size and page offsets (left, top); false on other devices.
    virtual bool GetPageGeometry(int* /*contentWidth*/, int* /*contentHeight*/, int* /*left*/, int* /*top*/) const
    {
        return false;
    }
    // The width of the first `length` bytes of a Latin-1 text in the current font. Widths are
    // the device's own: a text device counts whole cells, so widths cached for another device
    // never apply to it.
    virtual int GetTextWidth(const char* text, int length);
    // A grid of characters (plain-text output): lines are whole rows of GetLineHeight.
    virtual bool IsTextDevice() const { return false; }
    // The device form controls are measured on; null when there is none (controls then
    // measure nothing and make boxes of 0 by 0).
    virtual ElementDevice* GetElementDevice() { return nullptr; }
    // The room the device leaves after each form control.
    virtual int GetFormControlSpacing() { return 0; }
    // The device's line height: 1.2 times the current pixel size, truncated.
    virtual int GetLineHeight();
    // How a text's word widths may be kept for this device: 0 never (it measures afresh, as a
    // text device does), else the kind of measuring (1 the output device's font metrics, 2 the
    // font-only device's), so that widths kept for one kind never serve another.
    virtual int GetWordWidthKind() const { return 0; }
    // The spacing the device adds to widths, kept with them.
    virtual int GetWordWidthSpacing() const { return 0; }

    // The width as it stands (GetTextWidth of the text).
    int GetTextWidthRaw(const char* text, int length) { return GetTextWidth(text, length); }
    // With convertSpaces or collapseSpaces, white space (ASCII 9-13 and 32) and the no-break
    // space read as blanks first; with collapseSpaces a run of white space counts once.
    int GetTextWidth(const char* text, int length, bool convertSpaces, bool collapseSpaces);
    // The font values a caller saves before changing the font and puts back afterwards.
    struct FontState {
        int number = 0;
        int pixelSize = 0;
        int weightClass = 0;
        bool italic = false;
    };
    FontState SaveFontState() const;
    void RestoreFontState(const FontState& state);
};

// A text's measured width with the spacing the device draws it with: letter spacing after every
// character and word spacing after every blank (each unless 0 or unset), kept in 0..INT32_MAX.
int AddTextSpacing(int64_t width, const char* text, int length, int letterSpacing, float wordSpacing);

// A device that is only a font: the style manager's root style font to start with, 100 dots
// per inch, a screen.
class FontStyleDevice : public StyleDevice {
public:
    FontStyleDevice();
    ~FontStyleDevice() override;

    const FontAttributesInterface* GetFontAttributes() const override;
    int GetFontNumber() const override { return m_fontNumber; }
    void SetFontNumber(int number) override;
    void SetFontSize(int pixels) override;
    void SetFontWeight(int weightClass) override;
    void SetFontStyle(int code) override;
    void SetLetterSpacing(int spacing) override { m_letterSpacing = spacing; }
    void SetWordSpacing(float spacing) override { m_wordSpacing = spacing; }
    QFontMetrics GetFontMetrics() override;
    using StyleDevice::GetTextWidth;
    int GetTextWidth(const char* text, int length) override;
    int GetResolutionScale(bool) const override { return m_resolution; }
    bool IsPageDevice() const override { return m_pageDevice; }
    bool GetPageGeometry(int* contentWidth, int* contentHeight, int* left, int* top) const override;
    int GetWordWidthKind() const override;
    int GetWordWidthSpacing() const override;

    int letterSpacing() const { return m_letterSpacing; }
    float wordSpacing() const { return m_wordSpacing; }
    void setResolution(int dotsPerInch) { m_resolution = dotsPerInch; }
    void setPageDevice(bool page) { m_pageDevice = page; }
    // The device form controls are measured on (not owned; null: none).
    ElementDevice* GetElementDevice() override { return m_elementDevice; }
    void setElementDevice(ElementDevice* device) { m_elementDevice = device; }
    // A page device with this printable size at these page offsets.
    void setPageGeometry(int contentWidth, int contentHeight, int left, int top)
    {
        m_pageDevice = true;
        m_page[0] = contentWidth;
        m_page[1] = contentHeight;
        m_page[2] = left;
        m_page[3] = top;
    }

private:
    QtFontAttributes m_font;
    int m_fontNumber = 0;
    int m_letterSpacing = 0;
    float m_wordSpacing = 0;
    int m_resolution = 100;
    bool m_pageDevice = false;
    int m_page[4] = {};
    ElementDevice* m_elementDevice = nullptr;
    // The metrics of the current font, made on first use after a change.
    std::optional<QFontMetrics> m_metrics;
};
