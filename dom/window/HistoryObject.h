// dom/window/HistoryObject.h
// The window's history object: class "History", the current address, and the back, forward and go methods of its prototype.
#pragma once

#include "dom/host/DomObject.h"

#include <string>

class DocumentManager;
class FramesDocument;
class PrototypeObject;

// Works over the document manager of the page it belongs to, found anew on every access. It
// answers only "current"; every other name is left to the engine. A script of another
// origin reads nothing and moves nothing.
class HistoryObject : public DomObject {
public:
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int PutName(const char* name, const ES_HostValue* value, ES_Object* thisObject, void* hostData) override;

    // Adds back, forward and go to the History prototype.
    static void AddMethods(PrototypeObject& prototype);

    // Moves the window's history by the steps (posted to the window, which clamps them).
    void Move(int steps);
    // Reloads the page (the expiry checked, nothing forced).
    void Reload();

private:
    // The page's manager when the running script may reach it, else null.
    DocumentManager* Manager() const;

    std::string m_text;
};
