// dom/events/KeyEventObject.h
// The event object of key kinds: the key code, modifier keys and related element.
#pragma once

#include "dom/events/EventObject.h"

struct ScriptEventData;

class KeyEventObject : public EventObject {
public:
    explicit KeyEventObject(const ScriptEventData& data);
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;

private:
    int m_keyCode;
    bool m_ctrl, m_shift;
    HtmlElement* m_related;
};
