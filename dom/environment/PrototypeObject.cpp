// dom/environment/PrototypeObject.cpp
// One cached prototype of a page's environment: a script object of class "Object" and the native methods defined on it.
#include "dom/environment/PrototypeObject.h"

#include <cstring>
#include <utility>

PrototypeObject::~PrototypeObject()
{
    // The methods give their function objects back before the prototype's own goes.
    m_methods.clear();
}

void PrototypeObject::AddMethod(const char* name, const char* signature, NativeMethod::Body body)
{
    m_methods.push_back(std::make_unique<NativeMethod>(name, signature, std::move(body)));
}

void PrototypeObject::Init(void*)
{
    for (const std::unique_ptr<NativeMethod>& method : m_methods)
        method->Define(GetEnvironment(), *this);
}

int PrototypeObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    if (!m_answersItself || std::strcmp(name, "prototype") != 0 || !ScriptObject())
        return 0;
    if (result)
        *result = ES_HostValue::Object(ScriptObject());
    return 1;
}
