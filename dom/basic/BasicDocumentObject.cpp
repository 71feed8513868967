// dom/basic/BasicDocumentObject.cpp
// The least document object: write and writeln, each a host method that hands its arguments' text to the environment.
#include "dom/basic/BasicDocumentObject.h"

#include "dom/basic/BasicScriptEnvironment.h"
#include "lang/ecmascript/ES_EngineAPI.h"

#include <cstring>

namespace {

// Host method answer: no result stored, end the engine's time slice.
constexpr int kEndSlice = 2;

}  // namespace

// Gives scripts a "document" whose write and writeln pass text on to the environment. One
// WriteMethod class serves both, told apart by m_lineEnds, and the constructor builds the script
// objects and links them to the global object.
class BasicDocumentObject::WriteMethod : public HostObject {
public:
    WriteMethod(BasicScriptEnvironment* environment, bool lineEnds) : m_environment(environment), m_lineEnds(lineEnds)
    {
    }

    int Call(ES_Object*, ES_HostValue* arguments, int count, ES_HostValue*, void* hostData) override
    {
        for (int i = 0; i < count; ++i) {
            if (arguments[i].tag == ES_HostValue::HV_STRING && arguments[i].value.string) {
                const char* text = arguments[i].value.string;
                m_environment->Write(hostData, text, std::strlen(text));
            }
            // The line end follows each argument, not the whole call: writeln("a", "b") writes
            // "a\nb\n".
            if (m_lineEnds)
                m_environment->Write(hostData, "\n", 1);
        }
        // A call without arguments still reaches the environment once, with length 0.
        if (count == 0)
            m_environment->Write(hostData, "", 0);
        return kEndSlice;
    }

private:
    BasicScriptEnvironment* m_environment;
    bool m_lineEnds;
};

BasicDocumentObject::BasicDocumentObject(BasicScriptEnvironment* environment, ES_Object* global)
    : m_write(std::make_unique<WriteMethod>(environment, false)),
      m_writeln(std::make_unique<WriteMethod>(environment, true))
{
    ES_Object* object =
        ES_CreateHostObject(global, ES_GetStandardObject(global, ES_STANDARD_OBJECT), this, "HTMLDocument");
    ES_Object* functionPrototype = ES_GetStandardObject(global, ES_STANDARD_FUNCTION);
    ES_Object* write = ES_CreateHostFunction(global, functionPrototype, m_write.get(), "write", "Function", "s");
    ES_Object* writeln = ES_CreateHostFunction(global, functionPrototype, m_writeln.get(), "writeln", "Function", "s");
    m_write->SetScriptObject(write);
    m_writeln->SetScriptObject(writeln);
    // All three objects are needed. On failure the script object stays unset, so IsMade() answers
    // false and the global object gets no "document".
    if (!object || !write || !writeln) {
        if (object)
            ES_ReleaseObject(object);
        return;
    }
    SetScriptObject(object);
    ES_HostValue value = ES_HostValue::Object(write);
    ES_PutProperty(object, "write", &value);
    value = ES_HostValue::Object(writeln);
    ES_PutProperty(object, "writeln", &value);
    value = ES_HostValue::Object(object);
    // Comes last, so "document" becomes visible with both methods already in place.
    ES_PutProperty(global, "document", &value);
}

// Defined here because unique_ptr needs the complete WriteMethod to delete it, and the header only
// declares that class.
BasicDocumentObject::~BasicDocumentObject() = default;
