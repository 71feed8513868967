// app/ProgramNetworkHooks.h
// The URL registry's and the socket layer's work that the global message handler runs.
#pragma once

#include "core/messages/NetworkHooks.h"

// Installed once the URL registry exists. The registry has no queue of authentication
// requests and no disk cache to trim yet, and the socket layer is not built yet: those steps
// are named here and do nothing until their subsystems arrive.
class ProgramNetworkHooks : public NetworkHooks {
public:
    void ProcessAuthentication() override {}
    void CheckCacheSize() override {}
    // The socket layer's housekeeping on the 100 ms tick.
    void ProcessCommDeletes() override {}
    void DispatchCommEvents() override {}
    void StartWaitingConnections(int flag) override { (void)flag; }
};
