// url/registry/ServerSecurity.h
// What a server entry asks of the security layer: dropping its SSL sessions and kept connections.
#pragma once

class ServerEntry;

// Implemented by the security layer and installed at start-up; without one a server entry
// holds no SSL state and these calls have nothing to do.
class ServerSecurity {
public:
    // Uninstalls itself when installed.
    virtual ~ServerSecurity();
    // Releases every cached SSL session of the entry's ports.
    virtual void InvalidateSslSessions(ServerEntry& server) = 0;
    // Unlinks and deletes the finished SSL connections kept for reuse.
    virtual void ReleaseSslConnections(ServerEntry& server) = 0;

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
