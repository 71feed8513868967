// comm/ftp/FtpConnectionLink.cpp
// An FTP server queue's hold on one of its control connections.
#include "comm/ftp/FtpConnectionLink.h"

#include "comm/ftp/FtpConnection.h"

// Answers a queue's questions about one control connection by passing them on. Without a
// connection the answers are false or 0, but SafeToDelete is true, as nothing holds the link back.
FtpConnectionLink::FtpConnectionLink(FtpConnection* connection) : m_connection(connection)
{
}

FtpConnectionLink::~FtpConnectionLink()
{
    if (!m_connection)
        return;
    // Closing comes before the check, since a request still served must hear its failure while the
    // connection exists.
    m_connection->Close();
    if (m_connection->SafeToDelete())
        delete m_connection;
    else
        m_connection->EndComm();
}

bool FtpConnectionLink::IsIdle()
{
    return m_connection && m_connection->IsIdle();
}

bool FtpConnectionLink::CanTakeRequest()
{
    return m_connection && m_connection->IsUsable();
}

bool FtpConnectionLink::HasId(uint32_t id)
{
    return m_connection && m_connection->HasId(id);
}

bool FtpConnectionLink::SafeToDelete()
{
    return !m_connection || m_connection->SafeToDelete();
}

uint32_t FtpConnectionLink::GetId()
{
    return m_connection ? m_connection->GetId() : 0;
}
