// dom/host/NativeMethod.h
// One native method of a host object: a callable host object whose call runs a function of its owner.
#pragma once

#include "dom/host/DomObject.h"

#include <functional>

// Embedded by the object (or prototype) that defines the method; the body gets the call's
// this object, the converted arguments, the result record and the running context's host
// data, and answers the call bits (1 result stored, 2 end the slice).
class NativeMethod : public DomObject {
public:
    using Body = std::function<int(ES_Object* thisObject, ES_HostValue* arguments, int count, ES_HostValue* result,
                                   void* hostData)>;

    NativeMethod(const char* name, const char* signature, Body body);

    // Makes the method's function object and defines it on the owner under its name (and the
    // second name when given).
    void Define(DomEnvironment* environment, DomObject& owner, const char* secondName = nullptr);
    const char* Name() const { return m_name; }

    int Call(ES_Object* thisObject, ES_HostValue* arguments, int count, ES_HostValue* result, void* hostData) override;

private:
    const char* m_name;
    const char* m_signature;
    Body m_body;
};
