// ssl/seams/SslServerSecurity.cpp
// Each seam call walks the entry's per-port SSL states.
#include "ssl/seams/SslServerSecurity.h"

#include "ssl/sessions/SSLSessionCache.h"
#include "ssl/store/SecurityManager.h"
#include "url/registry/ServerEntry.h"

namespace {

// Applies session and client certificate operations to the SSL states a server entry keeps for its
// ports. Most calls pass a small action to ForEachPort, which walks the whole list; SetIIS4Server
// instead looks up the state of one port. The walk casts without checking, so the list may hold
// nothing but SSLSessionCache objects.
template <typename Action>
void ForEachPort(ServerEntry& server, Action action)
{
    ListElement* e = server.SslStates().First();
    while (e) {
        // The successor is read before the action runs, because DropSslSessions deletes the
        // element and its link with it.
        ListElement* next = e->NextElement();
        action(*static_cast<SSLSessionCache*>(e));
        e = next;
    }
}

}  // namespace

void SslServerSecurity::InvalidateSslSessions(ServerEntry& server)
{
    ForEachPort(server, [](SSLSessionCache& state) {
        state.EndSessions(false);
        state.ForgetClientCertificate();
    });
}

void SslServerSecurity::DropSslSessions(ServerEntry& server)
{
    // The states' destructors end the sessions; those still held leave with their holders.
    ForEachPort(server, [](SSLSessionCache& state) { delete &state; });
}

void SslServerSecurity::ForgetClientCertificates(ServerEntry& server)
{
    ForEachPort(server, [](SSLSessionCache& state) { state.ForgetClientCertificate(); });
}

void SslServerSecurity::ExpireClientCertificates(ServerEntry& server, time_t now)
{
    ForEachPort(server, [now](SSLSessionCache& state) { state.ExpireClientCertificate(now); });
}

void SslServerSecurity::SetIIS4Server(ServerEntry& server, uint16_t port)
{
    // When no state comes back for the port, the mark is silently dropped.
    if (SSLSessionCache* state = SSLSessionCache::ForPort(server, port))
        state->iis4Server = true;
}

void SslServerSecurity::CheckPasswordTimeout()
{
    CheckSecurityPasswordTimeout();
}
