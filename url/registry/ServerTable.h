// url/registry/ServerTable.h
// The table of server entries, one per host name, matched without regard to case.
#pragma once

#include "core/containers/HashedList.h"

#include <cstdint>
#include <ctime>

class ServerEntry;

// Owns its entries: they live until the table goes.
class ServerTable : public HashedList {
public:
    ServerTable();
    ~ServerTable() override;

    // The entry of a host name; when absent and create is set, a new entry is filed.
    // Names are filed lower-cased, so every spelling of a host finds one entry.
    ServerEntry* FindOrAdd(const char* name, bool create);
    // As FindOrAdd for a text of host, colon and decimal port (the port is written to
    // *port, 0 without a colon, and stops at a non-digit). A port above 65535 refuses the
    // text: the answer is null and *port 0.
    ServerEntry* FindOrAddHostPort(const char* text, uint16_t* port, bool create);
    // As FindOrAdd, but a name ending in ".local" (other than "local" itself) is looked up
    // without that ending.
    ServerEntry* GetServerEntry(const char* name, bool create);

    // Calls ServerEntry::ForgetCredentials for every entry.
    void ForgetAllCredentials();
    // Drops every entry's cached SSL sessions through the installed ServerSecurity (nothing
    // without one), so the next secure connection to any host negotiates afresh.
    void InvalidateSslSessions();
    // Forgets the client certificates every entry's ports did not use for 300 seconds, then
    // lets the security layer drop an expired security password.
    void ExpireSslSessions(time_t now);
    // Every entry forgets its remembered client certificates (the security password expired).
    void ForgetClientCertificates();
};
