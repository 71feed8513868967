// tools/tirel-fetch/ToolScriptDocument.cpp
// The document javascript: addresses run in for tirel-fetch: the script engine as its environment.
#include "ToolScriptDocument.h"

#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/HostObject.h"

#include <QString>

#include <cstdio>

namespace {

// Runs scripts on the engine behind the environment interface and prints script errors as lines.
// The constructor makes one global object, which programs are compiled against and contexts are
// created from. StartProgram joins a context and a program, RunSlice advances it by a number of
// steps, and GetResult fetches its value. The engine's pointers travel outside as ScriptContext
// and ScriptProgram and are only cast back here, so they must come from this environment.
ES_Context* Engine(ScriptContext* context)
{
    return reinterpret_cast<ES_Context*>(context);
}

ES_Program* Engine(ScriptProgram* program)
{
    return reinterpret_cast<ES_Program*>(program);
}

}  // namespace

EngineScriptEnvironment::EngineScriptEnvironment()
{
    ES_SetHostCallbacks(HostObject::InterfaceTable(), nullptr);
    m_global = ES_CreateGlobalObject();
}

EngineScriptEnvironment::~EngineScriptEnvironment()
{
    if (m_global)
        ES_DeleteGlobalObject(m_global);
}

ScriptProgram* EngineScriptEnvironment::Compile(const ScriptTextPiece* pieces, size_t count)
{
    // Only a text in a single piece is compiled: a count of 0 or 2 gives null, as does a missing
    // global object.
    if (!m_global || count != 1)
        return nullptr;
    ES_TextPiece piece = {pieces[0].text, static_cast<uint32_t>(pieces[0].length)};
    uint32_t line = 0;
    uint32_t column = 0;
    return reinterpret_cast<ScriptProgram*>(ES_CompileProgram(m_global, &piece, 1, &line, &column));
}

ScriptContext* EngineScriptEnvironment::CreateContext(int version)
{
    return m_global ? reinterpret_cast<ScriptContext*>(ES_CreateContext(m_global, nullptr, version, nullptr)) : nullptr;
}

void EngineScriptEnvironment::StartProgram(ScriptContext* context, ScriptProgram* program)
{
    ES_StartProgram(m_global, Engine(context), Engine(program));
}

int EngineScriptEnvironment::RunSlice(ScriptContext* context, int steps, bool asText)
{
    return ES_RunSlice(Engine(context), steps, asText);
}

bool EngineScriptEnvironment::GetResult(ScriptContext* context, std::string& text)
{
    ES_HostValue value;
    ES_GetResult(Engine(context), &value);
    // Only a string counts as a result; for a value of another kind the caller's text stays
    // unchanged.
    if (value.tag != ES_HostValue::HV_STRING || !value.value.string)
        return false;
    text = value.value.string;
    return true;
}

void EngineScriptEnvironment::DeleteContext(ScriptContext* context)
{
    ES_DeleteContext(Engine(context));
}

void EngineScriptEnvironment::DeleteProgram(ScriptProgram* program)
{
    ES_DeleteProgram(Engine(program));
}

bool ToolBoxHost::RunScriptErrorDialog(QWidget* parent, const QString& message, const QString& source)
{
    (void)parent;
    // The temporary byte arrays live until the printf call is complete, so the pointers into them
    // stay valid for it.
    std::printf("script-box %s: %s\n", source.toLocal8Bit().constData(), message.toLocal8Bit().constData());
    std::fflush(stdout);
    return false;
}
