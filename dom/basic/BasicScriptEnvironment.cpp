// dom/basic/BasicScriptEnvironment.cpp
// A document's script environment over the engine with the least host: a global object and a document that scripts write into.
#include "dom/basic/BasicScriptEnvironment.h"

#include "doc/document/LogicalDocumentData.h"
#include "dom/basic/BasicDocumentObject.h"
#include "dom/host/ScriptHostRegistration.h"
#include "lang/ecmascript/ES_EngineAPI.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What the environment keeps of one context: the engine's, the slices it ran since its
// script last wrote, and the newest engine error of its run.
struct BasicContext : ScriptErrorSink {
    // Set only after the struct exists, because the engine's context is made with this struct's
    // address as its error sink.
    ES_Context* engine = nullptr;
    // Goes up by one for each slice that leaves the script unfinished. A write sets it to -1, so
    // the slice that wrote brings it back to 0 and not to 1.
    int idleSlices = 0;
};

BasicContext* Basic(ScriptContext* context)
{
    // Undoes the cast at the end of CreateContext, so only a pointer that CreateContext returned,
    // or null, may come in.
    return reinterpret_cast<BasicContext*>(context);
}

ES_Program* Engine(ScriptProgram* program)
{
    return reinterpret_cast<ES_Program*>(program);
}

}  // namespace

BasicScriptEnvironment::BasicScriptEnvironment(Writer writer) : m_writer(std::move(writer))
{
    RegisterScriptHost();
    m_global = ES_CreateGlobalObject();
    // With the global object null, HasEngine answers false, and Compile and CreateContext then
    // return null without calling the engine.
    if (!m_global)
        return;
    m_document = std::make_unique<BasicDocumentObject>(this, m_global);
    if (!m_document->IsMade()) {
        // The document was made on the global object, so it goes first here as it does in the
        // destructor.
        m_document.reset();
        ES_DeleteGlobalObject(m_global);
        m_global = nullptr;
    }
}

BasicScriptEnvironment::~BasicScriptEnvironment()
{
    // The host objects give their script objects back before the global object frees the rest.
    m_document.reset();
    if (m_global)
        ES_DeleteGlobalObject(m_global);
}

BasicScriptEnvironment::Writer BasicScriptEnvironment::WriterFor(LogicalDocumentData* data)
{
    // The lambda keeps the bare pointer, so the data must outlive each copy of the writer.
    return [data](const char* text, size_t length) { data->AddWrittenText(text, length); };
}

ScriptProgram* BasicScriptEnvironment::Compile(const ScriptTextPiece* pieces, size_t count)
{
    if (!HasEngine())
        return nullptr;
    // Only pointers and lengths go into the engine's piece type; the characters stay where the
    // caller has them.
    std::vector<ES_TextPiece> engine(count);
    for (size_t i = 0; i < count; ++i)
        engine[i] = {pieces[i].text, static_cast<uint32_t>(pieces[i].length)};
    uint32_t line = 0;
    uint32_t column = 0;
    return reinterpret_cast<ScriptProgram*>(
        ES_CompileProgram(m_global, engine.data(), static_cast<uint32_t>(count), &line, &column));
}

ScriptContext* BasicScriptEnvironment::CreateContext(int version)
{
    if (!HasEngine())
        return nullptr;
    // The count rises before the test: the 10000th call still gets a context, the 10001st and
    // later ones get null and a report each. Calls turned away by HasEngine are not counted.
    if (++m_scripts > kMaxScripts) {
        if (m_stopReporter)
            m_stopReporter();
        return nullptr;
    }
    auto* context = new BasicContext;
    // The cast to the base fixes which address the engine holds. Write receives it as a void
    // pointer and must go back through the same base.
    context->engine = ES_CreateContext(m_global, nullptr, version, static_cast<ScriptErrorSink*>(context));
    if (!context->engine) {
        delete context;
        return nullptr;
    }
    return reinterpret_cast<ScriptContext*>(context);
}

void BasicScriptEnvironment::StartProgram(ScriptContext* context, ScriptProgram* program)
{
    BasicContext* basic = Basic(context);
    // A context may run several programs, so each start clears the idle count and the message left
    // by the run before.
    basic->idleSlices = 0;
    basic->lastMessage.clear();
    ES_StartProgram(m_global, basic->engine, Engine(program));
}

int BasicScriptEnvironment::RunSlice(ScriptContext* context, int steps, bool asText)
{
    BasicContext* basic = Basic(context);
    // Contexts made before DisableScripts still exist; their next slice ends here without entering
    // the engine and without an error report.
    if (!m_enabled)
        return kEndedWithError;
    const int result = ES_RunSlice(basic->engine, steps, asText);
    if (result == kEndedWithError) {
        ReportError(basic);
        return result;
    }
    // A slice that a write ended has reset the count.
    if (result == kNotEnded && ++basic->idleSlices >= kSlicesWithoutWrite) {
        // A script that never writes is stopped when its 1000th slice leaves it unfinished. After
        // a write the count restarts at 0, which gives it 1000 further slices. The engine has not
        // failed here, so the stop reporter is told and not the error reporter.
        if (m_stopReporter)
            m_stopReporter();
        return kEndedWithError;
    }
    return result;
}

void BasicScriptEnvironment::ReportError(void* context)
{
    auto* basic = static_cast<BasicContext*>(context);
    if (!m_errorReporter)
        return;
    ES_HostValue thrown;
    ES_GetResult(basic->engine, &thrown);
    m_errorReporter(ES_ThrownValueText(thrown, basic->lastMessage));
}

bool BasicScriptEnvironment::GetResult(ScriptContext* context, std::string& text)
{
    ES_HostValue value;
    ES_GetResult(Basic(context)->engine, &value);
    // A result that is not a string leaves the caller's text unchanged.
    if (value.tag != ES_HostValue::HV_STRING || !value.value.string)
        return false;
    text = value.value.string;
    return true;
}

void BasicScriptEnvironment::DeleteContext(ScriptContext* context)
{
    BasicContext* basic = Basic(context);
    if (!basic)
        return;
    // The engine's context holds the address of its error sink, which is part of this struct, so
    // it is deleted while the struct is still alive.
    ES_DeleteContext(basic->engine);
    delete basic;
}

void BasicScriptEnvironment::DeleteProgram(ScriptProgram* program)
{
    ES_DeleteProgram(Engine(program));
}

void BasicScriptEnvironment::Write(void* hostData, const char* text, size_t length)
{
    // The reset comes before the length test, so an empty write also counts as a sign of progress.
    if (hostData)
        static_cast<BasicContext*>(static_cast<ScriptErrorSink*>(hostData))->idleSlices = -1;
    if (length > 0 && m_writer)
        m_writer(text, length);
}
