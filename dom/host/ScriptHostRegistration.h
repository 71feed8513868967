// dom/host/ScriptHostRegistration.h
// The script host's one registration with the engine: the interface table and the error callback.
#pragma once

#include <string>

// The host data of every context the script host makes starts with this: the engine's error
// callback stores the newest message of the run there.
struct ScriptErrorSink {
    std::string lastMessage;
};

// Hands the interface table and the error callback to the engine on the first call; later
// calls do nothing. Always true.
bool RegisterScriptHost();
