// app/ProgramNetworkHooks.h
// The URL registry's and the socket layer's work that the global message handler runs.
#pragma once

#include "comm/sockets/CommNetworkHooks.h"
#include "url/auth/Authenticator.h"
#include "url/registry/UrlRegistry.h"

// Installed once the URL registry and the global handler exist. The socket layer's tick
// (pending deletions, queued socket events, waiting connections) and the registry's cache
// trimming are the layer's own; the tick also lets the registry's authentication flow take
// the next challenged load, so a queued 401 or 407 gets its prompt.
class ProgramNetworkHooks : public CommNetworkHooks {
public:
    void ProcessAuthentication() override
    {
        if (UrlRegistry* registry = UrlRegistry::Current())
            registry->GetAuthenticator().ProcessAuthentication();
    }
};
