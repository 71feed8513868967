// dom/host/DomObject.cpp
// The base of the script host's objects: the engine's HostObject with its environment and the binding helpers.
#include "dom/host/DomObject.h"

#include "dom/environment/DomEnvironment.h"
#include "lang/ecmascript/ES_EngineAPI.h"

// Ties a host object to one engine object and one environment, either by adopting an existing
// engine object or by having the engine create one. The create helpers need an environment with a
// global object and return false before changing anything when there is none. The property helpers
// work through the bound script object and do nothing while it is missing.
bool DomObject::BindScriptObject(DomEnvironment* environment, ES_Object* object)
{
    SetEnvironment(environment);
    SetScriptObject(object);
    return object != nullptr;
}

bool DomObject::CreateScriptObject(DomEnvironment* environment, ES_Object* prototype, const char* className)
{
    ES_Object* global = environment ? environment->GetGlobalObject() : nullptr;
    if (!global)
        return false;
    SetEnvironment(environment);
    // Passing this makes the object the host behind the new engine object; a null from the engine
    // is stored and reported as false.
    SetScriptObject(ES_CreateHostObject(global, prototype, this, className));
    return ScriptObject() != nullptr;
}

bool DomObject::CreateScriptFunction(DomEnvironment* environment, ES_Object* prototype, const char* name,
                                     const char* signature)
{
    ES_Object* global = environment ? environment->GetGlobalObject() : nullptr;
    if (!global)
        return false;
    SetEnvironment(environment);
    // The name goes in twice, as the function's name and as its class name.
    SetScriptObject(ES_CreateHostFunction(global, prototype, this, name, name, signature));
    return ScriptObject() != nullptr;
}

bool DomObject::CreateScriptMethod(DomEnvironment* environment, const char* name, const char* signature)
{
    ES_Object* global = environment ? environment->GetGlobalObject() : nullptr;
    if (!global)
        return false;
    SetEnvironment(environment);
    // The prototype comes from this page's own global object, so methods inherit from that page's
    // Function.
    SetScriptObject(ES_CreateHostFunction(global, ES_GetStandardObject(global, ES_STANDARD_FUNCTION), this, name,
                                          "Function", signature));
    return ScriptObject() != nullptr;
}

void DomObject::PutObjectProperty(const char* name, ES_Object* object)
{
    if (!ScriptObject() || !object)
        return;
    const ES_HostValue value = ES_HostValue::Object(object);
    ES_PutProperty(ScriptObject(), name, &value);
}

void DomObject::GetProperty(const char* name, ES_HostValue* result)
{
    if (ScriptObject())
        ES_GetProperty(ScriptObject(), name, result);
}
