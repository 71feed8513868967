// dom/window/FramesArrayObject.h
// The window's frames collection: the windows of its frames by index and by frame name.
#pragma once

#include "dom/host/DomObject.h"

class WindowObject;

// Class "FramesArray". length is the number of frames; an index (0 the first, document
// order) or a frame name answers that frame's window, when its page is a frames document.
class FramesArrayObject : public DomObject {
public:
    explicit FramesArrayObject(WindowObject& window) : m_window(window) {}

    int GetIndex(uint32_t index, ES_HostValue* result, ES_Object* thisObject) override;
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;

private:
    WindowObject& m_window;
};
