// app/ProgramNetworkHooks.h
// The URL registry's and the socket layer's work that the global message handler runs.
#pragma once

#include "comm/sockets/CommNetworkHooks.h"

// Installed once the URL registry and the global handler exist. The socket layer's tick
// (pending deletions, queued socket events, waiting connections) is the layer's own. The
// registry has no queue of authentication requests and no disk cache to trim yet: those
// two steps are named here and do nothing until they arrive.
class ProgramNetworkHooks : public CommNetworkHooks {
public:
    void ProcessAuthentication() override {}
    void CheckCacheSize() override {}
};
