// windows/forms/InputObject.cpp
// INPUT controls as Qt widgets: their values, their first state for a reset, and radio groups.
#include "windows/forms/InputObject.h"

#include "layout/devices/OutputDevice.h"
#include "doc/tree/HtmlElement.h"
#include "layout/devices/RadioButtonGroups.h"

#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QByteArray>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Builds the Qt widget of an INPUT inside the view's viewport and carries its value between the
// widget, scripts and a reset. One constructor serves check boxes, radio buttons and hidden
// controls, the other fields and push buttons; a type that neither handles gets no widget, and
// GetValueText then answers false. Qt signals report the user's edits to MarkChanged and pass
// clicks and Return to the base class. Radio buttons also join a group held by the device, which
// the constructor, destructor and SetChecked must address with the same form number and GroupName
// key.
QWidget* ViewParent(OutputDevice* device)
{
    QAbstractScrollArea* view = device ? device->GetViewWidget() : nullptr;
    return view ? view->viewport() : nullptr;
}

// A group is one form's buttons of one NAME on one page: the form list's serial keeps the
// pages (and their layouts' lists) apart.
std::string GroupName(unsigned serial, const std::string& name)
{
    // The slash ends the serial: serial 1 with name "23" gives "1/23" and serial 12 with name "3"
    // gives "12/3", where plain joining would make both "123".
    return std::to_string(serial) + "/" + name;
}

}  // namespace

// A null VALUE is stored as an empty string with m_hasValue false, so GetValueText can still tell
// a missing VALUE from an empty one.
InputObject::InputObject(OutputDevice* device, int type, unsigned serial, bool checked, const char* name,
                         const char* value, HtmlElement* element)
    : WidgetFormObject(device, element, type),
      m_serial(serial),
      m_name(name ? name : ""),
      m_value(value ? value : ""),
      m_hasValue(value != nullptr),
      m_initialChecked(checked)
{
    QWidget* parent = ViewParent(device);
    if (type == kCheckbox || type == kRadio) {
        QAbstractButton* button = nullptr;
        if (type == kCheckbox)
            button = new QCheckBox(parent);
        else
            button = new QRadioButton(parent);
        // Each radio button starts exclusive within its group only.
        button->setAutoExclusive(false);
        const QSize hint = button->sizeHint();
        button->setFixedSize(hint);
        SetSize(hint.width(), hint.height());
        // The first state is set before toggled is connected, so it does not count as a change.
        button->setChecked(checked);
        // A radio button with a null name joins no group and, with auto-exclusion off, turns no
        // other button off.
        if (type == kRadio && device && device->GetRadioButtonGroups() && name)
            device->GetRadioButtonGroups()->Add(button, FormNumber(), GroupName(serial, m_name).c_str());
        connect(button, &QAbstractButton::clicked, this, &WidgetFormObject::itemClicked);
        // toggled also fires when code or the button's group switches it, so SetChecked marks the
        // control changed whenever the state really flips.
        connect(button, &QAbstractButton::toggled, this, [this] { MarkChanged(); });
        AdoptWidget(button);
    } else if (type == kHidden) {
        // A hidden control has a size of 1 by 1 but no widget.
        SetSize(1, 1);
    }
}

InputObject::InputObject(OutputDevice* device, int type, int size, int maxLength, const char* text, int width,
                         int height, HtmlElement* element)
    : WidgetFormObject(device, element, type),
      m_value(text ? text : ""),
      m_hasValue(text != nullptr)
{
    (void)size;
    QWidget* parent = ViewParent(device);
    if (type == kText || type == kPassword) {
        auto* edit = new QLineEdit(parent);
        // The limit is set before the text, so a longer first text is cut: with 3, "abcd" becomes
        // "abc". Zero or less keeps Qt's own limit.
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        if (height <= 0 && device)
            height = device->GetTextFieldHeight(1);
        edit->resize(width, height);
        edit->setText(QString::fromLatin1(m_value.c_str()));
        if (type == kPassword)
            edit->setEchoMode(QLineEdit::Password);
        connect(edit, &QLineEdit::returnPressed, this, &WidgetFormObject::returnPressed);
        // textEdited reports typing only, so SetText, and with it a script or a reset, leaves the
        // changed mark alone.
        connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
        SetSize(edit->width(), edit->height());
        AdoptWidget(edit);
    } else if (type == kSubmit || type == kReset || type == kButton) {
        auto* button = new QPushButton(parent);
        button->setText(GetLabel());
        if (height <= 0 && device)
            height = device->GetButtonHeight("X");
        button->resize(width, height);
        // Inside a dialog, an auto-default button could be pressed by a Return meant for another
        // control.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, &WidgetFormObject::itemClicked);
        SetSize(button->width(), button->height());
        AdoptWidget(button);
    }
}

// Runs before the base destructor deletes the widget, so the button can still be taken out of its
// group. If the view has already deleted it, the cast gives null and nothing is removed.
// FormNumber reads the element, which must therefore outlive this object.
InputObject::~InputObject()
{
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    OutputDevice* device = GetDevice();
    if (button && GetType() == kRadio && device && device->GetRadioButtonGroups() && !m_name.empty())
        device->GetRadioButtonGroups()->Remove(button, FormNumber(), GroupName(m_serial, m_name).c_str());
}

// A push button shows its text even when empty; only submit and reset buttons fall back to a
// translated word.
QString InputObject::GetLabel() const
{
    if (!m_value.empty() || GetType() == kButton)
        return QString::fromLatin1(m_value.c_str());
    if (GetType() == kSubmit)
        return QCoreApplication::translate("FormObject", "Submit");
    if (GetType() == kReset)
        return QCoreApplication::translate("FormObject", "Reset");
    return QString();
}

int InputObject::FormNumber() const
{
    return GetElement() ? GetElement()->GetFormNr() : 0;
}

bool InputObject::IsChecked() const
{
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    return button && button->isChecked();
}

// A control that is off or has no widget returns false and leaves the caller's text untouched.
bool InputObject::GetValueText(std::string& text) const
{
    QWidget* widget = GetWidget();
    if (!widget)
        return false;
    switch (GetType()) {
    case kCheckbox:
    case kRadio:
        if (!IsChecked())
            return false;
        // A box without VALUE sends "on": its choice is not lost.
        text = m_hasValue ? m_value : "on";
        return true;
    case kText:
    case kPassword:
        // The cast relies on the constructor making a QLineEdit for exactly these two types.
        // Characters outside Latin-1 do not survive the conversion.
        text = static_cast<QLineEdit*>(widget)->text().toLatin1().toStdString();
        return true;
    default:
        text = m_value;
        return m_hasValue;
    }
}

// Turning a button on needs no special care, as its group turns the previous one off. Only turning
// off a grouped radio button takes the longer way below.
void InputObject::SetChecked(bool on)
{
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    if (!button)
        return;
    QButtonGroup* group = nullptr;
    if (GetType() == kRadio && GetDevice() && GetDevice()->GetRadioButtonGroups() && !m_name.empty())
        group = GetDevice()->GetRadioButtonGroups()->Find(FormNumber(), GroupName(m_serial, m_name).c_str());
    if (on || !group) {
        button->setChecked(on);
        return;
    }
    // An exclusive group keeps its checked button on: a reset may turn all of them off.
    group->setExclusive(false);
    button->setChecked(false);
    // Exclusion must come back at once, or later clicks could leave several buttons of the group
    // on.
    group->setExclusive(true);
}

void InputObject::SetText(const std::string& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(GetWidget()))
        edit->setText(QString::fromLatin1(text.c_str(), static_cast<int>(text.size())));
}

// Null acts as an empty text: it turns a box off and empties a field. "TRUE" turns a box on, while
// "1" turns it off. Push buttons ignore the call.
void InputObject::SetValue(const char* text)
{
    const std::string value = text ? text : "";
    if (GetType() == kCheckbox || GetType() == kRadio)
        SetChecked(qstricmp(value.c_str(), "true") == 0);
    else if (GetType() == kText || GetType() == kPassword)
        SetText(value);
}

void InputObject::ResetValue()
{
    // The page's own first state: the saved value a control started from is the user's.
    const HtmlElement* element = GetElement();
    if (GetType() == kCheckbox || GetType() == kRadio) {
        SetChecked(element ? element->IsChecked() : m_initialChecked);
    } else if (GetType() == kText || GetType() == kPassword) {
        const char* value = element ? element->GetValue() : nullptr;
        // An element without VALUE resets the field to empty; m_value serves only when there is no
        // element.
        SetText(element ? std::string(value ? value : "") : m_value);
    }
}
