// dom/host/ScriptHostRegistration.cpp
// The script host's one registration with the engine: the interface table and the error callback.
#include "dom/host/ScriptHostRegistration.h"

#include "lang/ecmascript/ES_EngineAPI.h"

namespace {

// The engine's report for the running context, whose host data is a ScriptErrorSink; the
// environment turns the run's end into the error box.
void ScriptErrorCallback(const char* message, void* hostData)
{
    if (hostData)
        static_cast<ScriptErrorSink*>(hostData)->lastMessage = message ? message : "";
}

}  // namespace

bool RegisterScriptHost()
{
    static const bool registered = [] {
        ES_SetHostCallbacks(HostObject::InterfaceTable(), &ScriptErrorCallback);
        return true;
    }();
    return registered;
}
