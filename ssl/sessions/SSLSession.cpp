// ssl/sessions/SSLSession.cpp
// The session record and its reference rules.
#include "ssl/sessions/SSLSession.h"

SSLSession::SSLSession(ServerEntry* server_, uint16_t port_) : server(server_), port(port_)
{
}

SSLSession::~SSLSession()
{
    masterSecret.Wipe(0);
}

bool SSLSession::DeleteIfUnused(SSLSession* session)
{
    if (!session || session->references != 0 || session->resumable)
        return false;
    delete session;
    return true;
}

void SSLSession::Release(SSLSession*& session)
{
    if (!session)
        return;
    if (session->references > 0)
        --session->references;
    // A session that left its list (its server is gone) ends with its last holder.
    if (session->references == 0 && (!session->resumable || !session->InList()))
        delete session;
    session = nullptr;
}
