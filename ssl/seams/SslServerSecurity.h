// ssl/seams/SslServerSecurity.h
// The net library's ServerSecurity seam over the per-port SSL states kept on each server entry.
#pragma once

#include "url/registry/ServerSecurity.h"

class SslServerSecurity : public ServerSecurity {
public:
    void InvalidateSslSessions(ServerEntry& server) override;
    // Nothing is kept for reuse: finished connections are deleted by their owners.
    void ReleaseSslConnections(ServerEntry&) override {}
    void DropSslSessions(ServerEntry& server) override;
    void ForgetClientCertificates(ServerEntry& server) override;
    void ExpireClientCertificates(ServerEntry& server, time_t now) override;
    void SetIIS4Server(ServerEntry& server, uint16_t port) override;
    void CheckPasswordTimeout() override;
};
