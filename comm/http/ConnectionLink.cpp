// comm/http/ConnectionLink.cpp
// A server queue's hold on one of its connections (HTTP or FTP), kept in least recently used order.
#include "comm/http/ConnectionLink.h"

namespace {
uint64_t g_useCounter = 0;
}

ConnectionLink::ConnectionLink()
{
    Touch();
}

void ConnectionLink::Touch()
{
    m_lastUse = ++g_useCounter;
}
