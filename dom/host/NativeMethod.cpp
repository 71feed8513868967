// dom/host/NativeMethod.cpp
// One native method of a host object: a callable host object whose call runs a function of its owner.
#include "dom/host/NativeMethod.h"

#include <utility>

NativeMethod::NativeMethod(const char* name, const char* signature, Body body)
    : m_name(name),
      m_signature(signature),
      m_body(std::move(body))
{
}

void NativeMethod::Define(DomEnvironment* environment, DomObject& owner, const char* secondName)
{
    if (!ScriptObject() && !CreateScriptMethod(environment, m_name, m_signature))
        return;
    owner.PutObjectProperty(m_name, ScriptObject());
    if (secondName)
        owner.PutObjectProperty(secondName, ScriptObject());
}

int NativeMethod::Call(ES_Object* thisObject, ES_HostValue* arguments, int count, ES_HostValue* result, void* hostData)
{
    // An unbound method (its document went) does nothing.
    if (!GetEnvironment() || !m_body)
        return 0;
    return m_body(thisObject, arguments, count, result, hostData);
}
