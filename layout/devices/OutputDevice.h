// layout/devices/OutputDevice.h
// The drawing surface of one document view: zoom, fonts, colours, text measuring and the drawing operations.
#pragma once

#include "layout/devices/FontAttributes.h"

#include <QFontMetrics>

#include <cstdint>
#include <memory>

class MeasuringWidgets;
class DeviceView;
class QAbstractScrollArea;
class DocumentManager;
class HtmlElement;
class Image;
class OutputDeviceOwner;
class QPainter;
class RadioButtonGroups;
class UiColors;
class Window;

// Callers pass document units relative to the visible area; every drawing operation scales
// them by zoom / 100 (64-bit, truncating, clamped well inside Qt's range) and does nothing
// without the painter, which the device holds only inside Paint (the view's paint event).
// Text widths and metrics are those of the 100-percent font. Colours are packed 0x00BBGGRR.
class OutputDevice {
public:
    // Scrolling mode 0 never shows scroll bars; 1 and 2 show each only while the document is
    // larger than the view. The owner may be null (a device of its own, as in tools).
    OutputDevice(OutputDeviceOwner* owner, int scrollingMode);
    virtual ~OutputDevice();
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    static OutputDevice* Create(OutputDeviceOwner* owner, int scrollingMode);
    // The user-interface colours (base, dark and light) shown while no document set a
    // background; without them a light grey set.
    static void SetInterfaceColours(const UiColors* colours);

    virtual int GetWindowScale() const;
    virtual void Update(int x, int y, int w, int h);
    virtual int GetRadioButtonHeight();
    virtual int GetRadioButtonWidth();
    virtual int GetCheckBoxHeight();
    virtual int GetCheckBoxWidth();
    virtual int GetTextAreaWidth(int columns, int rows);
    virtual int GetTextAreaHeight(int columns, int rows);
    virtual int GetTextFieldWidth(int characters);
    virtual int GetTextFieldHeight(int characters);
    virtual int GetButtonWidth(const char* label);
    virtual int GetButtonHeight(const char* label);
    virtual int GetStringWidth(const char* text);
    virtual int GetFormControlSpacing() { return 0; }
    virtual void FormHook() {}
    virtual int GetTextWidthRaw(const char* text, int length);
    virtual void DrawString(int x, int y, const char* text, int length);
    virtual void DrawStringNbsp(int x, int y, const char* text, int length);
    virtual void DrawNormalizedString(int x, int y, const char* text, int length, bool convertSpaces,
                                      bool collapseSpaces);
    virtual int GetFixedTextWidth(const char* /*text*/, int length) { return length; }
    virtual void DrawTextCell(int /*x*/, int /*y*/, const char* /*text*/, int /*length*/) {}
    virtual void TextHook() {}
    virtual void DrawTextInBox(int x, int y, int w, int h, const char* text, int length);
    // Paints the image scaled into (x, y, w, h), or tiled from (x, y) with w x h tiles over the
    // area (areaX, areaY, areaW, areaH), which clips in both cases. 0 without a painter.
    virtual int DrawImage(int x, int y, int w, int h, const Image& image, bool tiled, int areaX, int areaY, int areaW,
                          int areaH);
    virtual void DrawHorizontalRule(int x, int y, int width, int height, bool shaded);
    virtual void DrawHorizontalLine(int x, int y, int width);
    virtual void FillEllipse(int x, int y, int w, int h);
    virtual void DrawRectangle(int x, int y, int w, int h);
    virtual void DrawEllipse(int x, int y, int w, int h);
    virtual void DrawCross(int x, int y, int w, int h);
    virtual void DrawBorderLine(int x, int y, int length, int width, int style, int32_t colour, bool horizontal,
                                bool topOrLeft);
    virtual void Draw3DFrame(int x, int y, int w, int h, int thickness, bool sunken);
    virtual void PaintHook() {}
    virtual void InvertRect(int x, int y, int w, int h);
    virtual void DrawRect(int x, int y, int w, int h);
    virtual int32_t GetBgColor() const;
    virtual void SetBgColor(int32_t colour);
    virtual void BeforeRefresh() {}
    virtual bool IsDefaultBgColor() const { return m_defaultBackground; }
    // Inclusive edges.
    virtual void ClearRect(int left, int top, int right, int bottom);
    virtual void RefreshView();
    virtual int GetRenderingViewWidth() const;
    virtual int GetRenderingViewHeight() const;
    virtual int GetWinWidth() const;
    virtual int GetWinHeight() const;
    virtual int GetWinWidthUnscaled() const { return m_windowWidth; }
    virtual int GetWinHeightUnscaled() const { return m_windowHeight; }
    virtual void SetBold();
    virtual void SetNotBold();
    virtual bool IsBold() const;
    virtual void SetFontStyle(int code);
    virtual void SetItalic() { m_font.SetItalic(1); }
    virtual void SetNotItalic() { m_font.SetItalic(0); }
    virtual bool IsItalic() const { return m_font.GetItalic() != 0; }
    virtual void SetOverline() { m_font.SetOverline(1); }
    virtual bool IsOverline() const { return m_font.GetOverline() != 0; }
    virtual void SetUnderline() { m_font.SetUnderline(1); }
    virtual void SetNoDecoration();
    virtual bool IsUnderline() const { return m_font.GetUnderline() != 0; }
    virtual void SetStrikeOut() { m_font.SetStrikeOut(1); }
    virtual void SetNotStrikeOut() { m_font.SetStrikeOut(0); }
    virtual bool IsStrikeOut() const { return m_font.GetStrikeOut() != 0; }
    virtual void SetFontSize(int pixels) { m_font.SetPixelSize(pixels); }
    virtual int GetLineHeight() const;
    virtual void SetFontWeight(int weightClass) { m_font.SetWeight(weightClass); }
    virtual void SetLetterSpacing(int value);
    virtual void SetWordSpacing(float value) { m_wordSpacing = value; }
    virtual void SetFontNumber(int number);
    virtual void SetFont(const QFont& font) { m_font.SetFont(font); }
    virtual const QFontMetrics& GetFontMetrics();
    virtual int GetFontDescent();
    virtual int GetFontAscent();
    virtual int GetFontExtraSpace();
    virtual void SetColor(int r, int g, int b);
    virtual void SetColorValue(int32_t colour);
    virtual int32_t GetColor() const { return m_colour; }
    int GetLetterSpacing() const { return m_letterSpacing; }
    float GetWordSpacing() const { return m_wordSpacing; }
    virtual bool IsPageDevice() const { return false; }
    virtual bool IsTextDevice() const { return false; }
    virtual void FinishPaint(bool /*active*/) {}
    virtual int MeasureTextBlock() { return 0; }
    virtual int GetResolutionScale(bool /*horizontal*/) const { return 100; }
    virtual bool GetDeviceFlag() const { return false; }

    // Applies a pending font change: the painter gets the font at the zoom, the metrics the
    // 100-percent font.
    void ApplyFont();
    // Resets the font attributes and takes the default document style's font, colour black,
    // spacing 0.
    void ResetFont();
    int GetTextWidth(const char* text, int length, bool convertSpaces, bool collapseSpaces);
    int GetTextWidthNbsp(const char* text, int length);

    // The view's entry points. Paint gets the exposed rectangle in contents pixels and a
    // painter translated to contents pixels; the mouse entries get contents pixels; OnResize
    // the new visible size (the device reads its sizes from the view).
    virtual void Paint(QPainter* painter, int x, int y, int w, int h);
    virtual void OnResize(int width, int height);
    virtual void ContentsMoved(int x, int y);
    virtual void MouseDown(int x, int y, bool shift, bool control);
    virtual void MouseUp(int x, int y, bool shift, bool control);
    virtual void MouseMove(int x, int y, bool shift, bool control);
    // The current document's selected text to the clipboard.
    virtual void CopySelection();
    // Select everything, or find a text, in the current document (a frameset's: that of its
    // active frame).
    virtual void SelectAll();
    // True when found; `match` (four ints, when given) gets the match in document coordinates.
    virtual bool Find(const char* text, int length, bool forward, bool matchCase, bool wholeWords, bool again,
                      int* match = nullptr);
    // Painting happens only in paint events: these open no painter.
    void BeginPaint() {}
    void EndPaint() {}

    // The view and the sizes.
    DeviceView* GetView() const { return m_view.get(); }
    // The view's widget (null while a frame's view is dropped).
    QAbstractScrollArea* GetViewWidget() const;
    OutputDeviceOwner* GetOwner() const { return m_owner; }
    void SetOwner(OutputDeviceOwner* owner) { m_owner = owner; }
    // The owner's document manager and window (null when the owner is none of the windows').
    DocumentManager* GetDocumentManager() const;
    Window* GetWindow() const;
    // The owner's window shows a print preview (false without an owner).
    bool IsPrintPreview() const;
    // In print preview: a white sheet of the preview's page size at (x, y), width and height
    // exchanged when rotated; the background colour stays. Nothing outside print preview.
    void FillFrameGap(int x, int y, bool rotated);
    // Fills the rectangle (inclusive edges) with the colour; the background colour stays.
    void FillRectWith(int32_t colour, int left, int top, int right, int bottom);
    // The owner's element under the mouse (null without an owner).
    const HtmlElement* GetHoverElement() const;
    // The painter of the paint under way (translated to contents pixels), or null.
    QPainter* GetPainter() const { return m_painter; }
    FontAttributes* GetFontAttributes() { return &m_font; }
    // The style manager's number of the current font family.
    int GetFontNumber() const { return m_fontNumber; }
    RadioButtonGroups* GetRadioButtonGroups() const { return m_radioGroups.get(); }
    int GetScrollMode() const { return m_scrollingMode; }
    void ShowView(bool show, bool drop);
    void SetGeometry(int x, int y, int w, int h);
    // Records the view's size (window and rendering sizes, in view pixels).
    void UpdateSize();
    // Resizes the view widget to the pixels and records the size.
    void SetViewSize(int width, int height);
    void SetDocumentSize(int width, int height, int scrollX, int scrollY);
    int GetDocumentWidth() const { return m_documentWidth; }
    int GetDocumentHeight() const { return m_documentHeight; }
    virtual void SetZoom(int percent);
    int GetZoom() const { return m_zoom; }
    void SetScrollX(int x);
    void SetScrollY(int y);
    // The scroll position last asked for or scrolled to, in document units.
    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }
    void SetCursor(int kind);
    int GetCursor() const { return m_cursorKind; }
    int GetRefreshCount() const { return m_refreshCount; }
    bool IsPainting() const { return m_painter != nullptr; }

    // Scales a document length to view pixels (64-bit, clamped).
    int Scale(int64_t value) const;
    // Converts a view length back to document units.
    int Unscale(int64_t value) const;

private:
    void MakeView();
    QWidget* MakeMetricsParent();
    MeasuringWidgets& Measuring();
    // The size hint of a push button with the label.
    QSize ButtonHint(const char* label);
    // Columns times the width of "0" in the view's font, plus the style's frame width.
    int ZeroColumnsWidth(int columns);
    int32_t BackgroundColour() const;
    int32_t DarkColour() const;
    int32_t LightColour() const;
    void DrawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void MoveContents(int x, int y);

    std::unique_ptr<DeviceView> m_view;
    QPainter* m_painter = nullptr;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_windowWidth = 0;
    int32_t m_windowHeight = 0;
    int32_t m_renderingWidth = 0;
    int32_t m_renderingHeight = 0;
    int32_t m_scrollingMode;
    bool m_child = false;
    int32_t m_zoom = 100;
    OutputDeviceOwner* m_owner;
    int32_t m_fontNumber = 0;
    int32_t m_background = -1;
    int32_t m_lightShade = -1;
    int32_t m_darkShade = -1;
    bool m_defaultBackground = true;
    int32_t m_colour = 0;
    float m_wordSpacing = 0;
    int32_t m_letterSpacing = 0;
    FontAttributes m_font;
    QFontMetrics m_metrics;
    std::unique_ptr<RadioButtonGroups> m_radioGroups;
    // The widgets controls are measured with (made on the first measure).
    std::unique_ptr<MeasuringWidgets> m_measuring;
    bool m_horizontalBarOn = false;
    bool m_verticalBarOn = false;
    bool m_movingContents = false;
    int32_t m_scrollX = 0;
    int32_t m_scrollY = 0;
    int32_t m_documentWidth = 0;
    int32_t m_documentHeight = 0;
    int m_cursorKind = 2;
    int m_refreshCount = 0;
};

// Turns no-break spaces into spaces and each white-space byte into one space (with collapse,
// a run of white space into one) through the memory manager's scratch buffer; texts of 4096
// bytes or more come back unchanged. `length` is updated.
const char* NormalizeWhitespace(const char* text, int* length, bool collapse);
// Spaces that follow a non-space, less one when the text ends with a space.
int CountWordGaps(const char* text, int length);
