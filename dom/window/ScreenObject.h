// dom/window/ScreenObject.h
// The window's screen object: class "Screen", the sizes and depth of the primary screen.
#pragma once

#include "dom/host/DomObject.h"

// Read from the primary screen on every access; nothing is answered without one. Writes are
// stored as plain properties.
class ScreenObject : public DomObject {
public:
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int PutName(const char* name, const ES_HostValue* value, ES_Object* thisObject, void* hostData) override;
};
