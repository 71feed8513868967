// app/ProgramNetworkHooks.h
// The URL registry's and the socket layer's work that the global message handler runs.
#pragma once

#include "comm/sockets/CommNetworkHooks.h"

// Installed once the URL registry and the global handler exist. The socket layer's tick
// (pending deletions, queued socket events, waiting connections) and the registry's cache
// trimming are the layer's own. The registry has no queue of authentication requests yet:
// that step is named here and does nothing until it arrives.
class ProgramNetworkHooks : public CommNetworkHooks {
public:
    void ProcessAuthentication() override {}
};
