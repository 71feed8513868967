// url/registry/ServerTable.cpp
// The table of server entries, one per host name, matched without regard to case.
#include "url/registry/ServerTable.h"

#include "core/text/UrlStrings.h"

#include <QByteArrayAlgorithms>
#include "url/registry/ServerEntry.h"
#include "url/registry/ServerSecurity.h"

#include <cctype>
#include <cstring>
#include <string>

// Files one ServerEntry per host name and runs the operations that concern all hosts. Lookups end
// in FindOrAdd, which lower-cases the name; the other two first take off a port or a ".local"
// ending. The passes over the table use First and Next, which keep their place in the table
// itself, so a pass must not start another one inside its loop.
ServerTable::ServerTable() : HashedList(512, CompareUrlStringsNoCase)
{
}

ServerTable::~ServerTable()
{
    while (ListElement* e = First()) {
        // Taken out before it is deleted, so that First moves on to the next entry.
        Remove(e);
        delete static_cast<ServerEntry*>(e);
    }
}

ServerEntry* ServerTable::FindOrAdd(const char* name, bool create)
{
    std::string key = name ? name : "";
    // The cast matters for bytes above 127: std::tolower is undefined for a negative char.
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ListElement* found = Find(key.c_str()))
        return static_cast<ServerEntry*>(found);
    if (!create)
        return nullptr;
    auto* entry = new ServerEntry(key.c_str());
    // Gives the entry its way back to the table, without which GetCookieMode cannot look up parent
    // domains.
    entry->SetTable(this);
    Insert(entry);
    return entry;
}

ServerEntry* ServerTable::FindOrAddHostPort(const char* text, uint16_t* port, bool create)
{
    // Set first, so that a refused text and one without a colon both report 0.
    if (port)
        *port = 0;
    if (!text)
        return FindOrAdd(text, create);
    const char* colon = std::strchr(text, ':');
    if (!colon)
        return FindOrAdd(text, create);
    // The port stops at the first non-digit. A number above 65535 names no port a
    // socket can reach: the text is refused rather than cut to some other port.
    uint32_t value = 0;
    for (const char* p = colon + 1; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<uint32_t>(*p - '0');
        // Checked after each digit, so value stays below 655360 and cannot overflow. "host:8080"
        // gives 8080, "host:80x" gives 80 and "host:" gives 0.
        if (value > 0xFFFF)
            return nullptr;
    }
    if (port)
        *port = static_cast<uint16_t>(value);
    return FindOrAdd(std::string(text, colon).c_str(), create);
}

ServerEntry* ServerTable::GetServerEntry(const char* name, bool create)
{
    if (name) {
        const size_t length = std::strlen(name);
        // Seven characters leave at least one for the host: "a.local" becomes "a", while ".local"
        // and "local" are looked up as they are.
        if (length >= 7 && qstricmp(name + length - 6, ".local") == 0)
            return FindOrAdd(std::string(name, length - 6).c_str(), create);
    }
    return FindOrAdd(name, create);
}

void ServerTable::ForgetAllCredentials()
{
    for (ListElement* e = First(); e; e = Next())
        static_cast<ServerEntry*>(e)->ForgetCredentials();
}

void ServerTable::InvalidateSslSessions()
{
    ServerSecurity* security = ServerSecurity::Installed();
    if (!security)
        return;
    for (ListElement* e = First(); e; e = Next())
        security->InvalidateSslSessions(*static_cast<ServerEntry*>(e));
}

void ServerTable::ExpireSslSessions(time_t now)
{
    ServerSecurity* security = ServerSecurity::Installed();
    if (!security)
        return;
    for (ListElement* e = First(); e; e = Next())
        security->ExpireClientCertificates(*static_cast<ServerEntry*>(e), now);
    // The password is shared by all hosts, so it is checked once, after the loop.
    security->CheckPasswordTimeout();
}

void ServerTable::ForgetClientCertificates()
{
    for (ListElement* e = First(); e; e = Next())
        static_cast<ServerEntry*>(e)->ForgetClientCertificates();
}
