// dom/events/MouseEventObject.cpp
// The event object of mouse kinds: pointer positions, modifier keys, button and related element.
#include "dom/events/MouseEventObject.h"

#include "dom/environment/DomEnvironment.h"
#include "dom/scheduler/ScriptEventTask.h"

#include <cstring>

// Copies positions, modifiers and the related element out of the event data, then answers script
// reads by comparing names one after another. Names not matched here go to the base event object,
// which decides between an answer and 0.
MouseEventObject::MouseEventObject(const ScriptEventData& data)
    : EventObject(data.kind, data.target),
      m_screenX(data.screenX),
      m_screenY(data.screenY),
      m_clientX(data.clientX),
      m_clientY(data.clientY),
      m_ctrl(data.ctrl),
      m_shift(data.shift),
      m_related(data.related)
{
}

int MouseEventObject::GetName(const char* name, ES_HostValue* result, ES_Object* thisObject)
{
    const bool spoofed = GetEnvironment() && GetEnvironment()->UserAgentId() == 3;
    // Both helpers return 1 even when result is null, so a caller can ask whether a name exists
    // without taking its value.
    const auto number = [result](double value) {
        if (result)
            *result = ES_HostValue::Number(value);
        return 1;
    };
    const auto boolean = [result](bool value) {
        if (result)
            *result = ES_HostValue::Boolean(value);
        return 1;
    };
    if (std::strcmp(name, "screenX") == 0)
        return number(m_screenX);
    if (std::strcmp(name, "screenY") == 0)
        return number(m_screenY);
    // "x" and "y" are aliases of the client position, not the screen one, and exist only when the
    // preference is 3.
    if (std::strcmp(name, "clientX") == 0 || (spoofed && std::strcmp(name, "x") == 0))
        return number(m_clientX);
    if (std::strcmp(name, "clientY") == 0 || (spoofed && std::strcmp(name, "y") == 0))
        return number(m_clientY);
    if (std::strcmp(name, "ctrlKey") == 0)
        return boolean(m_ctrl);
    if (std::strcmp(name, "shiftKey") == 0)
        return boolean(m_shift);
    if (std::strcmp(name, "altKey") == 0)
        return boolean(false);
    // The event data's button is not consulted: every mouse event reads 0 here.
    if (std::strcmp(name, "button") == 0)
        return number(0);
    if (std::strcmp(name, "relatedTarget") == 0)
        return ElementValue(m_related, result);
    return EventObject::GetName(name, result, thisObject);
}
