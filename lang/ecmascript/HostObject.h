// lang/ecmascript/HostObject.h
// The base of a host's objects behind script objects, and the interface table whose rows forward to it.
#pragma once

#include "lang/ecmascript/ES_HostValue.h"

#include <cstdint>

class ES_Object;
struct HostInterfaceTable;

// A host derives its objects from this and hands `this` to the engine as
// the handle of an ES_HostObject. The defaults answer nothing, accept every
// put and refuse nothing else.
class HostObject {
public:
    HostObject() = default;
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;
    // Gives back the script object (ES_ReleaseObject) when there is one.
    virtual ~HostObject();

    ES_Object* ScriptObject() const { return script_object; }
    // The script object made for this host object (its reference is ours).
    void SetScriptObject(ES_Object* object) { script_object = object; }
    // The host's script environment, handed to Init the first time the
    // engine prepares the object.
    void* Environment() const { return environment; }
    void SetEnvironment(void* env) { environment = env; }
    bool IsInitialised() const { return initialised; }

    // The engine is destroying the script object: forget it.
    virtual void Detach();
    // First use: define the object's methods and properties.
    virtual void Init(void* environment);
    // Non-zero when answered; `result` is null when only the answer matters.
    virtual int GetIndex(uint32_t index, ES_HostValue* result, ES_Object* this_object);
    virtual int GetName(const char* name, ES_HostValue* result, ES_Object* this_object);
    // Put codes: 0 refuse, 1 accept, 3 give it as a number, 2 as a string.
    virtual int PutIndex(uint32_t index, const ES_HostValue* value, ES_Object* this_object);
    virtual int PutName(const char* name, const ES_HostValue* value, ES_Object* this_object, void* host_data);
    virtual int CanPutIndex(uint32_t index, ES_Object* this_object);
    virtual int CanPutName(const char* name, ES_Object* this_object);
    // Default: whether GetIndex / GetName answer.
    virtual int HasIndex(uint32_t index, ES_Object* this_object);
    virtual int HasName(const char* name, ES_Object* this_object);
    // Bit 0: a result was stored; bit 1: end the engine's time slice.
    virtual int Construct(ES_Object* this_object, ES_HostValue* arguments, int count, ES_HostValue* result);
    virtual int Call(ES_Object* this_object, ES_HostValue* arguments, int count, ES_HostValue* result, void* host_data);

    // The table to register with ES_SetHostCallbacks: every row forwards to
    // the handle's HostObject.
    static const HostInterfaceTable* InterfaceTable();

private:
    friend struct HostObjectRows;
    ES_Object* script_object = nullptr;
    void* environment = nullptr;
    bool initialised = false;
};
