// comm/sockets/CommNetworkHooks.h
// The socket layer's work on the global handler's 100 ms tick, ready to be installed as NetworkHooks.
#pragma once

#include "core/messages/NetworkHooks.h"

// Runs pending deletions, queued socket events and waiting connections, and the registry's
// cache trimming. Authentication does nothing here; the program derives from this class to
// add it.
class CommNetworkHooks : public NetworkHooks {
public:
    void ProcessAuthentication() override {}
    void CheckCacheSize() override;
    void ProcessCommDeletes() final;
    void DispatchCommEvents() final;
    void StartWaitingConnections(int flag) final;
};
