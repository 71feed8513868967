// dom/objects/WindowObject.h
// The window object: the host of the page's global object, with its timers and its document.
#pragma once

#include "dom/host/DomObject.h"
#include "dom/host/NativeMethod.h"

// Bound to the global object, so that the names scripts do not define are asked here:
// "window" and "self" are the global object, "document" the document object. Its methods
// are setTimeout and setInterval (code text or a function, a delay) and clearTimeout, also
// named clearInterval.
class WindowObject : public DomObject {
public:
    WindowObject();
    ~WindowObject() override;

    // Defines the methods and the document; once.
    void Setup();
    void Init(void*) override { Setup(); }
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;

private:
    int SetTimer(ES_HostValue* arguments, int count, ES_HostValue* result, bool interval);

    NativeMethod m_setTimeout;
    NativeMethod m_setInterval;
    NativeMethod m_clearTimeout;
    bool m_setUp = false;
};
