// ssl/sessions/SSLSessionCache.h
// The SSL state of one server port: what the server tolerates, its sessions and the remembered client certificate.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"

#include <cstdint>
#include <ctime>
#include <memory>

class SSLCertificateEntry;
class SSLSession;
class ServerEntry;

// Listed in the server entry's SSL states; lives as long as the entry.
class SSLSessionCache : public ListElement {
public:
    // A remembered client certificate unused this long is forgotten.
    static constexpr time_t kClientCertificateLifetime = 300;

    explicit SSLSessionCache(uint16_t port);
    // Forgets the certificate, unlinks the sessions (deleting those no state holds) and
    // clears the links of the connections that use it.
    ~SSLSessionCache() override;

    // The state of (server, port), made and listed when missing; null when it cannot be made.
    static SSLSessionCache* ForPort(ServerEntry& server, uint16_t port, bool create = true);

    uint16_t Port() const { return m_port; }
    bool speaksV3 = false;
    bool iis4Server = false;
    bool rejectsTls = false;
    bool rejectsEmptyCertificate = false;

    LinkedList& Sessions() { return m_sessions; }
    LinkedList& Users() { return m_users; }

    // The first resumable session; spent sessions met on the way that no state holds are deleted.
    SSLSession* FindCachedSession();
    // Lists a new session; the port's older resumable session (if any) stops being resumable,
    // so a port keeps at most one resumable session besides those in use.
    void RegisterSession(SSLSession* session);
    // A new session of the port held once (by the caller's state), or null.
    SSLSession* NewSession(ServerEntry* server);
    // Every session stops being resumable; unused ones are deleted. With detach, the ones in
    // use leave the list too and end with their last holder.
    void EndSessions(bool detach);

    bool HasClientCertificate() const { return m_lastUsed != 0 && m_certificate; }
    // The remembered certificate, marked used now; null when there is none.
    const SSLCertificateEntry* TakeClientCertificate(time_t now);
    // Keeps a copy of the entry (or forgets the old one for null), used now.
    void RememberClientCertificate(const SSLCertificateEntry* entry, time_t now);
    void ForgetClientCertificate();
    // Forgets the certificate when it was last used more than the lifetime before now.
    void ExpireClientCertificate(time_t now);

private:
    uint16_t m_port;
    LinkedList m_sessions;
    LinkedList m_users;
    std::unique_ptr<SSLCertificateEntry> m_certificate;
    time_t m_lastUsed = 0;
};
