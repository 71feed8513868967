// dom/window/WindowReferenceObject.h
// What a page's script holds for another window or frame: it answers for the page shown there as far as the origin allows.
#pragma once

#include "dom/host/DomObject.h"

class Document;
class WindowObject;

// Made by the environment of the script that reached the window (one per window and frame,
// so that two roads to one window give one object) and deleted with that environment. Each
// access finds the page the window or frame shows now. For a page of the script's own
// origin it reads and writes that page's global object; for another origin it answers only
// frames, length, parent, top, opener, self, window, location, focus, blur and close, and
// stores nothing but a location, which navigates (never to a javascript: address). A closed
// window, or one whose page has no scripts, answers nothing.
class WindowReferenceObject : public DomObject {
public:
    WindowReferenceObject(int windowId, int frameId);

    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int PutName(const char* name, const ES_HostValue* value, ES_Object* thisObject, void* hostData) override;

private:
    // The page shown now and its window object (null: none).
    Document* Target() const;
    WindowObject* TargetWindow() const;

    int m_windowId;
    int m_frameId;
};
