// url/registry/ServerSecurity.h
// What a server entry asks of the security layer: its SSL sessions, client certificates and server quirks.
#pragma once

#include <cstdint>
#include <ctime>

class ServerEntry;

// Implemented by the security layer and installed at start-up; without one a server entry
// holds no SSL state and these calls have nothing to do.
class ServerSecurity {
public:
    // Uninstalls itself when installed.
    virtual ~ServerSecurity();
    // Ends the resumability of every SSL session of the entry's ports and forgets the
    // remembered client certificates (the security password changed).
    virtual void InvalidateSslSessions(ServerEntry& server) = 0;
    // Unlinks and deletes the finished SSL connections kept for reuse (none are kept).
    virtual void ReleaseSslConnections(ServerEntry& server) = 0;
    // The entry is being destroyed: every session stops being resumable, those no
    // connection holds are deleted, and the per-port states go.
    virtual void DropSslSessions(ServerEntry& server) = 0;
    virtual void ForgetClientCertificates(ServerEntry& server) = 0;
    // Forgets remembered client certificates unused for more than 300 seconds before now.
    virtual void ExpireClientCertificates(ServerEntry& server, time_t now) = 0;
    // The server on that port announced "IIS/4.0".
    virtual void SetIIS4Server(ServerEntry& server, uint16_t port) = 0;
    // Drops the cached security password once its lifetime is over.
    virtual void CheckPasswordTimeout() = 0;

    // Installed by the program at start-up (tests install fakes); null uninstalls.
    static void Install(ServerSecurity* security);
    // The installed implementation, or null.
    static ServerSecurity* Installed();
};

// A server's accepted certificates, owned by its entry and made by the security layer.
class ServerCertificates {
public:
    virtual ~ServerCertificates() = default;
};
