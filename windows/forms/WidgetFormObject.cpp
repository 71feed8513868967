// windows/forms/WidgetFormObject.cpp
// The widget of a form control on the document view: its place, its size under zoom, its value text and the events it sends.
#include "windows/forms/WidgetFormObject.h"

#include "doc/document/EventDocument.h"
#include "doc/tree/HtmlElement.h"
#include "layout/devices/OutputDevice.h"
#include "windows/documents/Document.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/forms/FormSubmission.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLineEdit>

#include <cstring>

// Holds the widget of a form control and links it to the page. A derived class makes the widget,
// hands it over through AdoptWidget and records its unzoomed size with SetSize; SetPosition then
// places, scales and shows it at each paint. Clicks, Return and focus changes come in as Qt
// signals or filtered events and are queued on the document that TargetDocument finds, or dropped
// when there is none. The widget is held by a guarded pointer, since the view may delete it first.
WidgetFormObject::WidgetFormObject(OutputDevice* device, HtmlElement* element, int type)
    : m_device(device),
      m_element(element),
      m_type(type)
{
}

WidgetFormObject::~WidgetFormObject()
{
    // The view may have gone first and taken its children with it.
    delete m_widget.data();
}

void WidgetFormObject::AdoptWidget(QWidget* widget)
{
    m_widget = widget;
    // SetPosition works out each zoomed font from this one, so it is taken before any zoom
    // applies.
    m_font = widget->font();
    widget->hide();
    widget->move(0, 0);
    widget->installEventFilter(this);
}

void WidgetFormObject::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

int WidgetFormObject::GetValue(char* buffer, int bufferSize) const
{
    std::string text;
    if (!GetValueText(text))
        return 0;
    const int length = text.size() > 0x7FFFFFF0u ? 0x7FFFFFF0 : static_cast<int>(text.size());
    // The buffer needs one byte more than the text: "abc" takes 4. If it is too small or null it
    // stays untouched, and the returned length tells the caller how much to provide.
    if (buffer && bufferSize > length) {
        std::memcpy(buffer, text.data(), static_cast<size_t>(length));
        buffer[length] = '\0';
    }
    return length;
}

void WidgetFormObject::SetPosition(int x, int y)
{
    QWidget* widget = m_widget.data();
    if (!widget || !m_device)
        return;
    const int vx = m_device->Scale(x);
    const int vy = m_device->Scale(y);
    const int zoom = m_device->GetZoom();
    if (zoom != 100) {
        QFont font = m_font;
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, font.pixelSize() * zoom / 100));
        else if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * zoom / 100.0);
        widget->setFont(font);
        widget->resize(m_device->Scale(m_width), m_device->Scale(m_height));
    } else if (widget->font() != m_font) {
        widget->setFont(m_font);
        widget->resize(m_width, m_height);
    }
    // The viewport does not move its children when it scrolls: the widget follows every paint.
    if (widget->pos() != QPoint(vx, vy))
        widget->move(vx, vy);
    m_placedX = vx;
    m_placedY = vy;
    if (!widget->isVisible())
        widget->show();
}

void WidgetFormObject::Focus()
{
    if (QWidget* widget = m_widget.data())
        widget->setFocus(Qt::OtherFocusReason);
}

void WidgetFormObject::Select()
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_widget.data()))
        edit->selectAll();
}

Document* WidgetFormObject::TargetDocument() const
{
    DocumentManager* manager = m_device ? m_device->GetDocumentManager() : nullptr;
    Window* window = manager ? manager->GetWindow() : nullptr;
    // A manager without a window still gives its current document; only a window in state 0 holds
    // events back.
    if (!manager || (window && window->GetState() == 0))
        return nullptr;
    return manager->GetCurrentDoc();
}

void WidgetFormObject::SendElementEvent(int code)
{
    Document* document = TargetDocument();
    if (!document || !m_element)
        return;
    ElementEvent event;
    event.source = m_element;
    event.target = m_element;
    event.x = 1;
    event.y = 1;
    // The event's point lies one pixel inside the widget's corner: placed at 40, 20 it reports 41,
    // 21.
    event.documentX = m_placedX + 1;
    event.documentY = m_placedY + 1;
    document->QueueEventHandler(code, event);
}

void WidgetFormObject::itemClicked()
{
    SendElementEvent(EventDocument::kClick);
}

void WidgetFormObject::returnPressed()
{
    // Return marks the control changed even when no document is there to submit to.
    MarkChanged();
    // Return submits only a form whose one text field this is.
    Document* document = TargetDocument();
    HtmlDocument* html = document ? document->GetHtmlDocument() : nullptr;
    if (html && m_element)
        SubmitOnEnter(document, m_element);
}

bool WidgetFormObject::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget.data()) {
        if (event->type() == QEvent::FocusIn)
            SendElementEvent(kOnFocusEvent);
        else if (event->type() == QEvent::FocusOut)
            SendElementEvent(kOnBlurEvent);
    }
    // The focus event is only observed: the base class answers false, so the widget still handles
    // it.
    return QObject::eventFilter(watched, event);
}
