// dom/events/MouseEventObject.h
// The event object of mouse kinds: pointer positions, modifier keys, button and related element.
#pragma once

#include "dom/events/EventObject.h"

struct ScriptEventData;

class MouseEventObject : public EventObject {
public:
    explicit MouseEventObject(const ScriptEventData& data);
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;

private:
    int m_screenX, m_screenY, m_clientX, m_clientY;
    bool m_ctrl, m_shift;
    HtmlElement* m_related;
};
