// ssl/sessions/SSLSessionCache.cpp
// Finding, registering and ending a port's sessions, and its remembered client certificate.
#include "ssl/sessions/SSLSessionCache.h"

#include "ssl/sessions/SSLPortStateLink.h"
#include "ssl/sessions/SSLSession.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "url/registry/ServerEntry.h"

#include <new>

SSLSessionCache::SSLSessionCache(uint16_t port) : m_port(port)
{
}

SSLSessionCache::~SSLSessionCache()
{
    // The certificate goes first so that its encrypted key is wiped before the memory is freed.
    ForgetClientCertificate();
    // Connections can still hold sessions at this point. Detaching takes those off the list and
    // clears their server pointer, so they never refer to a dead entry.
    EndSessions(true);
    // Detach unlinks the element, so First() yields the next user each round and the loop ends
    // with an empty list.
    while (ListElement* e = m_users.First()) {
        SSLPortStateLink* link = static_cast<SSLPortStateLink*>(e);
        link->Detach();
    }
}

SSLSessionCache* SSLSessionCache::ForPort(ServerEntry& server, uint16_t port, bool create)
{
    // Port 0 stands for the HTTPS default, so lookups for 0 and 443 share one state.
    if (port == 0)
        port = 443;
    for (ListElement* e = server.SslStates().First(); e; e = e->NextElement()) {
        SSLSessionCache* state = static_cast<SSLSessionCache*>(e);
        if (state->m_port == port)
            return state;
    }
    if (!create)
        return nullptr;
    SSLSessionCache* state = new (std::nothrow) SSLSessionCache(port);
    if (state)
        state->AppendTo(&server.SslStates());
    return state;
}

SSLSession* SSLSessionCache::FindCachedSession()
{
    ListElement* e = m_sessions.First();
    while (e) {
        // The successor is read first because DeleteIfUnused may free the element that carries the
        // link.
        ListElement* next = e->NextElement();
        SSLSession* session = static_cast<SSLSession*>(e);
        if (session->resumable)
            return session;
        SSLSession::DeleteIfUnused(session);
        e = next;
    }
    return nullptr;
}

void SSLSessionCache::RegisterSession(SSLSession* session)
{
    if (!session || session->InList())
        return;
    // The older session is found before the new one is listed, otherwise the search could return
    // the new one. If a connection still holds the older session, it stays listed until its last
    // Release.
    if (SSLSession* older = FindCachedSession()) {
        older->resumable = false;
        SSLSession::DeleteIfUnused(older);
    }
    session->AppendTo(&m_sessions);
}

SSLSession* SSLSessionCache::NewSession(ServerEntry* server)
{
    SSLSession* session = new (std::nothrow) SSLSession(server, m_port);
    if (!session)
        return nullptr;
    session->emptyCertificateAllowed = !rejectsEmptyCertificate;
    session->resumable = true;
    session->valid = false;
    // The one reference belongs to the caller. Until RegisterSession lists it, a Release of that
    // reference deletes the session even though it is resumable.
    session->references = 1;
    return session;
}

void SSLSessionCache::EndSessions(bool detach)
{
    ListElement* e = m_sessions.First();
    while (e) {
        ListElement* next = e->NextElement();
        SSLSession* session = static_cast<SSLSession*>(e);
        // The flag must fall before DeleteIfUnused, which refuses to delete a resumable session.
        session->resumable = false;
        if (!SSLSession::DeleteIfUnused(session) && detach) {
            session->Unlink();
            session->server = nullptr;
        }
        e = next;
    }
}

const SSLCertificateEntry* SSLSessionCache::TakeClientCertificate(time_t now)
{
    if (!HasClientCertificate())
        return nullptr;
    m_lastUsed = now;
    return m_certificate.get();
}

void SSLSessionCache::RememberClientCertificate(const SSLCertificateEntry* entry, time_t now)
{
    ForgetClientCertificate();
    if (!entry)
        return;
    m_certificate = entry->Copy();
    // A failed copy leaves m_lastUsed at 0, so HasClientCertificate stays false.
    if (m_certificate)
        m_lastUsed = now;
}

void SSLSessionCache::ForgetClientCertificate()
{
    if (m_certificate)
        m_certificate->encryptedKey.Wipe(0);
    m_certificate.reset();
    m_lastUsed = 0;
}

void SSLSessionCache::ExpireClientCertificate(time_t now)
{
    // Exactly the lifetime is still kept: last used at 1000, the certificate survives a check at
    // 1300 and is forgotten at 1301.
    if (HasClientCertificate() && now - m_lastUsed > kClientCertificateLifetime)
        ForgetClientCertificate();
}
