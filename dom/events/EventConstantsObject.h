// dom/events/EventConstantsObject.h
// The window's Event object: the two event-mask constants scripts of the time read.
#pragma once

#include "dom/host/DomObject.h"

// Class "Event": MOUSEMOVE answers 0 and MOUSEUP 1; nothing else.
class EventConstantsObject : public DomObject {
public:
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
};
