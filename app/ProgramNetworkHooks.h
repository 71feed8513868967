// app/ProgramNetworkHooks.h
// The URL registry's and the socket layer's work that the global message handler runs.
#pragma once

#include "comm/sockets/CommNetworkHooks.h"
#include "url/auth/Authenticator.h"
#include "url/registry/UrlRegistry.h"

#include <ctime>

// Installed once the URL registry and the global handler exist. The socket layer's tick
// (pending deletions, queued socket events, waiting connections) and the registry's cache
// trimming are the layer's own; the tick also lets the registry's authentication flow take
// the next challenged load, so a queued 401 or 407 gets its prompt, and every 60 seconds
// expires the remembered SSL client certificates and the security password.
class ProgramNetworkHooks : public CommNetworkHooks {
public:
    static constexpr time_t kSslExpiryPeriod = 60;

    void ProcessAuthentication() override
    {
        UrlRegistry* registry = UrlRegistry::Current();
        if (!registry)
            return;
        registry->GetAuthenticator().ProcessAuthentication();
        const time_t now = std::time(nullptr);
        if (m_lastSslExpiry == 0 || now - m_lastSslExpiry >= kSslExpiryPeriod || now < m_lastSslExpiry) {
            if (m_lastSslExpiry != 0)
                registry->ExpireSslSessions(now);
            m_lastSslExpiry = now;
        }
    }

private:
    time_t m_lastSslExpiry = 0;
};
