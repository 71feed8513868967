// url/registry/ServerEntry.h
// What the program knows about one host: address, connections, cookie mode, credentials, SSL state.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"
#include "url/auth/AuthPathTree.h"

#include <cstdint>
#include <ctime>
#include <memory>

class AuthEntry;
class ServerCertificates;
class ServerTable;

// Cookie filter code of a host that has no setting of its own.
inline constexpr int kCookieModeInherit = 9;

// One entry per distinct host name, filed in the server table under its name.
class ServerEntry : public ListElement {
public:
    // A null name becomes "" (the entry shared by server addresses without a host).
    explicit ServerEntry(const char* name);
    ~ServerEntry() override;

    const char* GetKey() const override { return m_name; }
    const char* Name() const { return m_name; }

    // IPv4 address in network byte order, 0 until known.
    uint32_t GetAddress() const { return m_address; }
    void SetAddress(uint32_t address) { m_address = address; }

    int GetConnectionCount() const { return m_connections; }
    void IncConnectionCount() { ++m_connections; }
    // Never below 0.
    void DecConnectionCount();

    // The cookie mode, inherited from the parent domains when asked (see the .cpp).
    int GetCookieMode(bool inherit, bool allowLocal) const;
    void SetCookieMode(int mode) { m_cookieMode = static_cast<uint8_t>(mode); }

    // The user names last entered for this host; the setters keep a copy, or none for a
    // null or empty text.
    const char* GetUserName() const { return m_userName; }
    void SetUserName(const char* text);
    const char* GetProxyUserName() const { return m_proxyUserName; }
    void SetProxyUserName(const char* text);

    // Files credentials (the entry takes ownership), replacing older ones for the same
    // protection space, and records the directory of the path for its realm.
    void AddAuthEntry(AuthEntry* entry, const char* path);
    // Credentials for a protection space; with no realm given for http and https, the
    // realm that covers the path's directory is used.
    AuthEntry* FindAuthEntry(const char* realm, uint16_t port, const char* path, int type, int kind);
    // The credentials filed here with that identifier, or null.
    AuthEntry* FindAuthEntryById(uint32_t id);
    // Hands "Authentication-Info" parameters to the entry with that identifier.
    void PassAuthenticationInfo(uint32_t id, const char* parameters);
    // Drops every SSL session, kept SSL connection, credential and directory marker.
    void ForgetCredentials();

    // The SSL state operations, through the installed ServerSecurity (nothing without one).
    void DropSslSessions();
    void ForgetClientCertificates();
    void ExpireClientCertificates(time_t now);
    void SetIIS4Server(uint16_t port);

    // Owned by the security layer: the per-port SSL states and the accepted certificates.
    LinkedList& SslStates() { return m_sslStates; }
    ServerCertificates* GetCertificates() const { return m_certificates.get(); }
    void SetCertificates(std::unique_ptr<ServerCertificates> certificates);

    // The table that files the entry (for the parent-domain lookups); may be null.
    ServerTable* Table() const { return m_table; }
    void SetTable(ServerTable* table) { m_table = table; }

private:
    LinkedList& ListFor(int kind, int type);
    AuthPathNode& PathTreeFor(int type) { return type == 10 ? m_httpsPaths : m_httpPaths; }

    char* m_name = nullptr;
    uint32_t m_address = 0;
    int m_connections = 0;
    uint8_t m_cookieMode = kCookieModeInherit;
    char* m_userName = nullptr;
    char* m_proxyUserName = nullptr;
    LinkedList m_proxyAuth;
    LinkedList m_kind1Auth;
    LinkedList m_kind2Auth;
    LinkedList m_httpAuth;
    LinkedList m_httpsAuth;
    AuthPathNode m_httpPaths;
    AuthPathNode m_httpsPaths;
    std::unique_ptr<ServerCertificates> m_certificates;
    LinkedList m_sslStates;
    ServerTable* m_table = nullptr;
};
