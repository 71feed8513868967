// windows/forms/WidgetFormObject.h
// The base of every form control's widget object: the Qt widget on the document view, its size and place, and the events it sends.
#pragma once

#include "doc/tree/FormObjectFactory.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <string>

class Document;
class HtmlElement;
class OutputDevice;

// Owns one widget, a child of the document view's viewport, hidden until the control's box is
// first painted. Clicks, return presses, changes, focus and blur go to the current document
// of the device's own manager (a frame's page inside a frame) as element events; nothing is
// sent while the window is in state 0 (a load started and no data came yet).
class WidgetFormObject : public QObject, public FormObject {
    Q_OBJECT
public:
    // The INPUT TYPE numbers of the controls.
    enum ControlType : int {
        kText = 1,
        kCheckbox = 2,
        kRadio = 3,
        kSubmit = 4,
        kReset = 5,
        kHidden = 6,
        kImage = 7,
        kPassword = 8,
        kNoWidget = 9,
        kButton = 10,
    };
    // The element events the widgets send besides clicks.
    static constexpr int kOnChangeEvent = 21;
    static constexpr int kOnFocusEvent = 24;
    static constexpr int kOnBlurEvent = 25;

    WidgetFormObject(OutputDevice* device, HtmlElement* element, int type);
    ~WidgetFormObject() override;
    WidgetFormObject(const WidgetFormObject&) = delete;
    WidgetFormObject& operator=(const WidgetFormObject&) = delete;

    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    // The length of GetValueText's text (0 without a value); with room for it and its zero,
    // the text is copied into the buffer.
    int GetValue(char* buffer, int bufferSize) const override;
    void ClearChanged() override { m_changed = false; }
    void SetPosition(int x, int y) override;

    // The control's current value, whole, as 8-bit text; false when it has none to send
    // (a check box that is off, a list without a selection, a control without widget).
    virtual bool GetValueText(std::string& text) const = 0;
    // Whether the control is on (check boxes and radio buttons only).
    virtual bool IsChecked() const { return false; }
    virtual bool IsRadioButton() const { return false; }

    int GetType() const { return m_type; }
    HtmlElement* GetElement() const { return m_element; }
    QWidget* GetWidget() const { return m_widget.data(); }
    OutputDevice* GetDevice() const { return m_device; }
    // Whether the user changed the control since the last ClearChanged.
    bool IsChanged() const { return m_changed; }
    // The view position (pixels, relative to the visible area) the widget was last put at.
    int GetPlacedX() const { return m_placedX; }
    int GetPlacedY() const { return m_placedY; }

    // Whether the control gives a value now (a check box or radio button only when on).
    bool GivesValue() const override
    {
        std::string text;
        return GetValueText(text);
    }
    // Gives the widget the keyboard focus.
    void Focus() override;
    // Selects all text of a text or password field.
    void Select() override;

public slots:
    void itemClicked();
    void returnPressed();

protected:
    // The widget becomes the object's: a hidden child of the view's viewport at (0, 0), its
    // font kept for zoom, its focus changes sent as ONFOCUS and ONBLUR.
    void AdoptWidget(QWidget* widget);
    void SetSize(int width, int height);
    void MarkChanged() { m_changed = true; }
    // The document the control's events go to, or null (no manager, window in state 0).
    Document* TargetDocument() const;
    // Queues the element event for the control's element at its placed position.
    void SendElementEvent(int code);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OutputDevice* m_device;
    HtmlElement* m_element;
    int m_type;
    QPointer<QWidget> m_widget;
    QFont m_font;
    int m_width = 0;
    int m_height = 0;
    int m_placedX = 0;
    int m_placedY = 0;
    bool m_changed = false;
};
