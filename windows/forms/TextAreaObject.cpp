// windows/forms/TextAreaObject.cpp
// A TEXTAREA as a QPlainTextEdit: its text, typing at its end and its first text for a reset.
#include "windows/forms/TextAreaObject.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/devices/OutputDevice.h"

#include <QAbstractScrollArea>
#include <QPlainTextEdit>
#include <QTextCursor>

// Keeps a multi-line text in a QPlainTextEdit on the view's viewport and converts it to and from
// Latin-1. The constructor fills the editor before connecting textChanged, so the first text is no
// change, whereas later calls of SetText, AppendText and ResetValue do set the changed mark. Each
// of these does nothing once the view has deleted the widget.
TextAreaObject::TextAreaObject(OutputDevice* device, const char* text, int width, int height, HtmlElement* element)
    : WidgetFormObject(device, element, 0),
      m_initial(text ? text : "")
{
    QAbstractScrollArea* view = device ? device->GetViewWidget() : nullptr;
    auto* edit = new QPlainTextEdit(view ? view->viewport() : nullptr);
    edit->setPlainText(QString::fromLatin1(m_initial.c_str(), static_cast<int>(m_initial.size())));
    edit->resize(width, height);
    connect(edit, &QPlainTextEdit::textChanged, this, [this] { MarkChanged(); });
    SetSize(edit->width(), edit->height());
    AdoptWidget(edit);
}

bool TextAreaObject::GetValueText(std::string& text) const
{
    auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget());
    if (!edit)
        return false;
    text = edit->toPlainText().toLatin1().toStdString();
    return true;
}

void TextAreaObject::SetText(const std::string& text)
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget()))
        edit->setPlainText(QString::fromLatin1(text.c_str(), static_cast<int>(text.size())));
}

void TextAreaObject::AppendText(const std::string& text)
{
    auto* edit = qobject_cast<QPlainTextEdit*>(GetWidget());
    if (!edit)
        return;
    // textCursor returns a copy, so the editor's own caret moves to the end only when the copy is
    // set back below.
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromLatin1(text.c_str(), static_cast<int>(text.size())));
    edit->setTextCursor(cursor);
}

// The source depends on the element: a TEXTAREA gives its own text and an INPUT its VALUE, empty
// when missing. The constructor's text serves in the other cases.
void TextAreaObject::ResetValue()
{
    const HtmlElement* element = GetElement();
    if (element && element->Type() == HE_TEXTAREA)
        SetText(element->GetTextAreaText());
    else if (element && element->Type() == HE_INPUT)
        SetText(element->GetValue() ? element->GetValue() : "");
    else
        SetText(m_initial);
}
