// dom/host/DomObject.h
// The base of the script host's objects: the engine's HostObject with its environment and the binding helpers.
#pragma once

#include "lang/ecmascript/HostObject.h"

class DomEnvironment;
class ES_Object;

// Every object the page's scripts see derives from this. It is bound to one engine object
// (made by a Create helper, or the global object for the window) and to the environment of
// its document; Init runs once, the first time the engine touches the object.
class DomObject : public HostObject {
public:
    DomObject() = default;

    // The environment the object was bound with, null while unbound.
    DomEnvironment* GetEnvironment() const { return static_cast<DomEnvironment*>(Environment()); }

    // Binds to an existing engine object (the window to the global object).
    bool BindScriptObject(DomEnvironment* environment, ES_Object* object);
    // A new engine host object with the prototype and class name.
    bool CreateScriptObject(DomEnvironment* environment, ES_Object* prototype, const char* className);
    // A new callable host object (name and class name alike).
    bool CreateScriptFunction(DomEnvironment* environment, ES_Object* prototype, const char* name,
                              const char* signature);
    // A native method: a callable host object of class "Function" over the Function prototype.
    bool CreateScriptMethod(DomEnvironment* environment, const char* name, const char* signature);
    // Defines the engine object as the property of this object's script object.
    void PutObjectProperty(const char* name, ES_Object* object);
    // Reads a property of the script object; the result stays untouched without one.
    void GetProperty(const char* name, ES_HostValue* result);
};
