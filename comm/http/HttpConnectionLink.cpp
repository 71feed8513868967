// comm/http/HttpConnectionLink.cpp
// A server queue's hold on one of its HTTP connections, kept in least recently used order.
#include "comm/http/HttpConnectionLink.h"

#include "comm/http/HttpConnection.h"

// Forwards its queries to the one connection it owns; without a connection it answers not idle, no
// request taken, no id matched, safe to delete and id 0.
HttpConnectionLink::HttpConnectionLink(HttpConnection* connection) : m_connection(connection)
{
}

HttpConnectionLink::~HttpConnectionLink()
{
    if (!m_connection)
        return;
    m_connection->ConnectionClosed();
    m_connection->Stop();
    // Asked after Stop, so the answer is about the stopped connection; when it can't be freed yet,
    // EndComm is called in place of delete.
    if (m_connection->SafeToDelete())
        delete m_connection;
    else
        m_connection->EndComm();
}

bool HttpConnectionLink::IsIdle()
{
    return m_connection && m_connection->IsIdle();
}

bool HttpConnectionLink::CanTakeRequest()
{
    return m_connection && m_connection->CanTakeRequest();
}

bool HttpConnectionLink::HasId(uint32_t id)
{
    return m_connection && m_connection->HasId(id);
}

bool HttpConnectionLink::SafeToDelete()
{
    return !m_connection || m_connection->SafeToDelete();
}

uint32_t HttpConnectionLink::GetId()
{
    return m_connection ? m_connection->GetId() : 0;
}
