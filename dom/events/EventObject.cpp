// dom/events/EventObject.cpp
// The event object a handler gets: its type, target and current target, read from the event task's values.
#include "dom/events/EventObject.h"

#include "dom/environment/DomEnvironment.h"
#include "dom/scheduler/EventTable.h"

#include <cstring>

// Answers the reads that event kinds share, returning 1 for a known name and 0 otherwise, while
// the element names go through the page environment for a script object.
EventObject::EventObject(int kind, HtmlElement* target) : m_kind(kind), m_target(target)
{
}

int EventObject::ElementValue(HtmlElement* element, ES_HostValue* result)
{
    // Without an element, an environment or a script object the value is null, yet the name still
    // counts as answered.
    ES_Object* object = element && GetEnvironment() ? GetEnvironment()->ElementScript(element) : nullptr;
    if (result)
        *result = object ? ES_HostValue::Object(object) : ES_HostValue::Null();
    return 1;
}

int EventObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    if (std::strcmp(name, "type") == 0) {
        const EventRow* row = GetEventRow(m_kind);
        // Skips the first two characters of the row's name, so "onload" would read as "load".
        if (result)
            *result = ES_HostValue::String(row ? row->name + 2 : "");
        return 1;
    }
    if (std::strcmp(name, "target") == 0)
        return ElementValue(m_target, result);
    if (std::strcmp(name, "srcElement") == 0 && GetEnvironment() && GetEnvironment()->UserAgentId() == 3)
        return ElementValue(m_target, result);
    if (std::strcmp(name, "currentTarget") == 0)
        return ElementValue(m_current, result);
    return 0;
}
