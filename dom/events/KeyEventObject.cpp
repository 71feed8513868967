// dom/events/KeyEventObject.cpp
// The event object of key kinds: the key code, modifier keys and related element.
#include "dom/events/KeyEventObject.h"

#include "dom/environment/DomEnvironment.h"
#include "dom/scheduler/ScriptEventTask.h"

#include <cstring>

// Copies the key fields out of the event data, so later reads don't need that data, and passes the
// names it doesn't know on to the base event object.
KeyEventObject::KeyEventObject(const ScriptEventData& data)
    : EventObject(data.kind, data.target),
      m_keyCode(data.keyCode),
      m_ctrl(data.ctrl),
      m_shift(data.shift),
      m_related(data.related)
{
}

int KeyEventObject::GetName(const char* name, ES_HostValue* result, ES_Object* thisObject)
{
    const bool spoofed = GetEnvironment() && GetEnvironment()->UserAgentId() == 3;
    // "which" is answered under every user agent setting, but "keyCode" only when the preference
    // is 3; otherwise it falls through to the base.
    if (std::strcmp(name, "which") == 0 || (spoofed && std::strcmp(name, "keyCode") == 0)) {
        if (result)
            *result = ES_HostValue::Number(m_keyCode);
        return 1;
    }
    const bool isCtrl = std::strcmp(name, "ctrlKey") == 0;
    const bool isShift = std::strcmp(name, "shiftKey") == 0;
    if (isCtrl || isShift || std::strcmp(name, "altKey") == 0) {
        // With neither ctrl nor shift matched the name must be "altKey", which reads false.
        if (result)
            *result = ES_HostValue::Boolean(isCtrl ? m_ctrl : isShift ? m_shift : false);
        return 1;
    }
    if (std::strcmp(name, "relatedTarget") == 0)
        return ElementValue(m_related, result);
    return EventObject::GetName(name, result, thisObject);
}
