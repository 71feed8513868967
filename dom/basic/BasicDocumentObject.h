// dom/basic/BasicDocumentObject.h
// The least document object: write and writeln, each a host method that hands its arguments' text to the environment.
#pragma once

#include "lang/ecmascript/HostObject.h"

#include <memory>

class BasicScriptEnvironment;
class ES_Object;

// "document" of a BasicScriptEnvironment's global object. Its methods are host functions with
// the signature "s" (every argument a text); both answer 2, which ends the slice.
class BasicDocumentObject : public HostObject {
public:
    BasicDocumentObject(BasicScriptEnvironment* environment, ES_Object* global);
    ~BasicDocumentObject() override;

    // Whether the object and both methods were made.
    bool IsMade() const { return ScriptObject() != nullptr; }

private:
    class WriteMethod;
    std::unique_ptr<WriteMethod> m_write;
    std::unique_ptr<WriteMethod> m_writeln;
};
