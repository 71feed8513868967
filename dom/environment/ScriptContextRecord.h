// dom/environment/ScriptContextRecord.h
// What the environment keeps of one engine context: the context, its guard counts and its last error text.
#pragma once

#include "dom/host/ScriptHostRegistration.h"

#include <string>

class DomEnvironment;
class ES_Context;

// The record is the context's host data, so that the engine's error reports and the write
// method find their environment and context. Contexts of SCRIPT elements and javascript:
// addresses are guarded (a script that runs long without writing is stopped); those of
// timers, handlers and the tools are not.
struct ScriptContextRecord : ScriptErrorSink {
    ES_Context* engine = nullptr;
    DomEnvironment* environment = nullptr;
    bool guarded = false;
    int idleSlices = 0;
    // The text of the error the run ended with (empty: none).
    std::string errorText;
};
