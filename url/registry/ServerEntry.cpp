// url/registry/ServerEntry.cpp
// What the program knows about one host: address, connections, cookie mode, credentials, SSL state.
#include "url/registry/ServerEntry.h"

#include "core/text/StringRoutines.h"
#include "url/auth/AuthEntry.h"
#include "url/registry/ServerSecurity.h"
#include "url/registry/ServerTable.h"
#include "url/names/UrlScheme.h"

#include <cstring>

namespace {

// Keeps the state of one host and answers for its cookie mode, credentials and SSL state.
// Credentials sit in five lists chosen by kind and scheme, and two directory trees record which
// realm covers a path on http and https. AddAuthEntry fills both, while FindAuthEntry, given no
// realm, first gets one from the tree and then searches the list. SSL work goes to one
// ServerSecurity shared by all entries; while none is installed, those calls do nothing.
ServerSecurity* g_serverSecurity = nullptr;

// Cookie modes that stand for "accept" when a subdomain inherits them.
bool IsAcceptAllMode(int mode)
{
    return mode == 11 || mode == 13;
}

bool SameRealm(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

}  // namespace

ServerSecurity::~ServerSecurity()
{
    // An implementation that has already been replaced must not uninstall its successor when it is
    // destroyed.
    if (g_serverSecurity == this)
        g_serverSecurity = nullptr;
}

ServerSecurity* ServerSecurity::Installed()
{
    return g_serverSecurity;
}

void ServerSecurity::Install(ServerSecurity* security)
{
    g_serverSecurity = security;
}

ServerEntry::ServerEntry(const char* name) : m_name(StrDupAlways(name))
{
}

ServerEntry::~ServerEntry()
{
    // The security layer is handed this entry, so it is called while the name and the lists are
    // still intact.
    DropSslSessions();
    ForgetClientCertificates();
    delete[] m_name;
    delete[] m_userName;
    delete[] m_proxyUserName;
    m_proxyAuth.Clear();
    m_kind1Auth.Clear();
    m_kind2Auth.Clear();
    m_httpAuth.Clear();
    m_httpsAuth.Clear();
    // The per-port SSL states belong to the security layer, which emptied the list above;
    // without one, whatever is left is only detached here.
}

void ServerEntry::DecConnectionCount()
{
    if (m_connections > 0)
        --m_connections;
}

// With inherit set, a parent domain's setting takes precedence over the host's own, unless the own
// mode is 11 or 13. For a.b.example.com the lookups are b.example.com, example.com, then com,
// ending at the first that has an entry.
int ServerEntry::GetCookieMode(bool inherit, bool allowLocal) const
{
    const int own = m_cookieMode;
    if (!inherit || IsAcceptAllMode(own) || !m_name || !*m_name || !m_table)
        return own;
    const char* domain = std::strchr(m_name, '.');
    if (!domain) {
        if (!allowLocal)
            return own;
        domain = "local";
    } else {
        ++domain;
    }
    for (;;) {
        if (ServerEntry* parent = m_table->GetServerEntry(domain, false)) {
            // The parent climbs further by itself, so one found entry is enough. Passing false for
            // allowLocal ends the recursion at a name without a dot; the entry "local" would
            // otherwise find itself as its parent without end.
            int mode = parent->GetCookieMode(inherit, false);
            if (IsAcceptAllMode(mode))
                mode = 1;
            return mode != kCookieModeInherit ? mode : own;
        }
        domain = std::strchr(domain, '.');
        if (!domain)
            return own;
        ++domain;
    }
}

void ServerEntry::SetUserName(const char* text)
{
    SetStr(&m_userName, text);
}

void ServerEntry::SetProxyUserName(const char* text)
{
    SetStr(&m_proxyUserName, text);
}

// The order of the tests decides for a kind with several of these bits. Proxy credentials share
// one list whatever the type.
LinkedList& ServerEntry::ListFor(int kind, int type)
{
    if (kind & AUTH_FTP_LOGIN)
        return m_kind1Auth;
    if (kind & AUTH_FTP_SECOND)
        return m_kind2Auth;
    if (kind & AUTH_PROXY)
        return m_proxyAuth;
    return type == URL_HTTPS ? m_httpsAuth : m_httpAuth;
}

void ServerEntry::AddAuthEntry(AuthEntry* entry, const char* path)
{
    if (!entry)
        return;
    const int kind = entry->GetKind();
    LinkedList& list = ListFor(kind, entry->GetScheme());
    const bool ftpKind = kind & (AUTH_FTP_LOGIN | AUTH_FTP_SECOND);
    // The loop steps on before it deletes, and stops at the entry itself when that is already in
    // this list.
    for (ListElement* e = list.First(); e && e != entry;) {
        auto* older = static_cast<AuthEntry*>(e);
        e = e->NextElement();
        if (older->GetKind() != kind || older->GetPort() != entry->GetPort())
            continue;
        // For the FTP kinds, an equal kind and port are enough to replace. The others must also
        // agree in scheme and realm, and a null realm equals nothing, not even another null.
        if (ftpKind || (older->GetScheme() == entry->GetScheme() && SameRealm(older->GetRealm(), entry->GetRealm()))) {
            older->Unlink();
            delete older;
        }
    }
    if (entry->OwnerList() != &list)
        entry->AppendTo(&list);

    const int type = entry->GetScheme();
    if (entry->GetRealm() && (type == URL_HTTP || type == URL_HTTPS) &&
        !(kind & (AUTH_FTP_LOGIN | AUTH_FTP_SECOND | AUTH_PROXY))) {
        // Marks the directory with the realm, so that FindAuthEntry can later get from a path
        // alone to these credentials.
        AuthPathNode* node = PathTreeFor(type).FindPathNode(AuthDirectoryOfPath(path), true);
        node->SetPathRealm(entry->GetPort(), entry->GetRealm(), kind, type);
    }
}

AuthEntry* ServerEntry::FindAuthEntry(const char* realm, uint16_t port, const char* path, int type, int kind)
{
    std::string pathRealm;
    if (!realm && (type == URL_HTTP || type == URL_HTTPS) &&
        !(kind & (AUTH_FTP_LOGIN | AUTH_FTP_SECOND | AUTH_PROXY))) {
        const AuthPathNode* node = PathTreeFor(type).FindPathNode(AuthDirectoryOfPath(path), false);
        const AuthPathRealm* marker = nullptr;
        // Climbs towards the root, so the nearest marker for this port, kind and type wins.
        for (; node && !marker; node = node->Parent())
            marker = node->FindPathRealm(port, kind, type);
        if (!marker)
            return nullptr;
        pathRealm = marker->realm;
        realm = pathRealm.c_str();
    }
    LinkedList& list = ListFor(kind, type);
    for (ListElement* e = list.First(); e; e = e->NextElement()) {
        auto* entry = static_cast<AuthEntry*>(e);
        const int own = entry->GetKind();
        // Kind 0 accepts an entry with none of the FTP or proxy bits, and a bare AUTH_PROXY one
        // with the proxy bit; other values must match exactly.
        const bool kindMatches = own == kind ||
            (kind == 0 && !(own & (AUTH_FTP_LOGIN | AUTH_FTP_SECOND | AUTH_PROXY))) ||
            (kind == AUTH_PROXY && (own & AUTH_PROXY));
        if (!kindMatches || entry->GetPort() != port)
            continue;
        if (kind & (AUTH_FTP_LOGIN | AUTH_FTP_SECOND))
            return entry;
        if (kind & AUTH_PROXY) {
            if (!realm || SameRealm(realm, entry->GetRealm()))
                return entry;
            continue;
        }
        if (entry->GetScheme() == type && SameRealm(realm, entry->GetRealm()))
            return entry;
    }
    return nullptr;
}

AuthEntry* ServerEntry::FindAuthEntryById(uint32_t id)
{
    for (LinkedList* list : {&m_httpAuth, &m_httpsAuth, &m_proxyAuth, &m_kind1Auth, &m_kind2Auth}) {
        for (ListElement* e = list->First(); e; e = e->NextElement()) {
            auto* entry = static_cast<AuthEntry*>(e);
            if (entry->GetId() == id)
                return entry;
        }
    }
    return nullptr;
}

void ServerEntry::PassAuthenticationInfo(uint32_t id, const char* parameters)
{
    // If the entry has since been replaced or cleared, the parameters are dropped.
    if (AuthEntry* entry = FindAuthEntryById(id))
        entry->TakeAuthenticationInfo(parameters);
}

void ServerEntry::ForgetCredentials()
{
    if (ServerSecurity* security = ServerSecurity::Installed()) {
        security->InvalidateSslSessions(*this);
        security->ReleaseSslConnections(*this);
    }
    // The markers go together with the credentials they lead to. Name, address, cookie mode and
    // the last entered user names stay.
    m_httpPaths.Clear();
    m_httpsPaths.Clear();
    m_proxyAuth.Clear();
    m_kind1Auth.Clear();
    m_kind2Auth.Clear();
    m_httpAuth.Clear();
    m_httpsAuth.Clear();
}

void ServerEntry::DropSslSessions()
{
    if (ServerSecurity* security = ServerSecurity::Installed())
        security->DropSslSessions(*this);
}

void ServerEntry::ForgetClientCertificates()
{
    if (ServerSecurity* security = ServerSecurity::Installed())
        security->ForgetClientCertificates(*this);
}

void ServerEntry::ExpireClientCertificates(time_t now)
{
    if (ServerSecurity* security = ServerSecurity::Installed())
        security->ExpireClientCertificates(*this, now);
}

void ServerEntry::SetIIS4Server(uint16_t port)
{
    if (ServerSecurity* security = ServerSecurity::Installed())
        security->SetIIS4Server(*this, port);
}

void ServerEntry::SetCertificates(std::unique_ptr<ServerCertificates> certificates)
{
    // Destroys the previous set, which needs the full ServerCertificates type that the header only
    // declares.
    m_certificates = std::move(certificates);
}
