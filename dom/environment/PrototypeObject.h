// dom/environment/PrototypeObject.h
// One cached prototype of a page's environment: a script object of class "Object" and the native methods defined on it.
#pragma once

#include "dom/host/DomObject.h"
#include "dom/host/NativeMethod.h"

#include <memory>
#include <vector>

// The methods are made and defined the first time the engine touches the prototype.
class PrototypeObject : public DomObject {
public:
    PrototypeObject() = default;
    ~PrototypeObject() override;

    void AddMethod(const char* name, const char* signature, NativeMethod::Body body);
    void Init(void* environment) override;
    // The Image prototype answers "prototype" with its own script object.
    void SetAnswersItself(bool on) { m_answersItself = on; }
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;

private:
    std::vector<std::unique_ptr<NativeMethod>> m_methods;
    bool m_answersItself = false;
};
