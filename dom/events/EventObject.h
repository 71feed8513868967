// dom/events/EventObject.h
// The event object a handler gets: its type, target and current target, read from the event task's values.
#pragma once

#include "dom/host/DomObject.h"

class HtmlElement;

// Made by the event task for mouse and key kinds, with class "MouseEvent" and the Event
// prototype; deleted when the handler has run (the window's "event" then answers nothing).
class EventObject : public DomObject {
public:
    EventObject(int kind, HtmlElement* target);

    void SetCurrentTarget(HtmlElement* element) { m_current = element; }
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;

protected:
    // An element's script object as a value (null when none).
    int ElementValue(HtmlElement* element, ES_HostValue* result);

private:
    int m_kind;
    HtmlElement* m_target;
    HtmlElement* m_current = nullptr;
};
