// comm/SocketConnectionCounts.cpp
// The socket layer's answer to the URL registry's questions about open and waiting connections.
#include "comm/SocketConnectionCounts.h"

#include "comm/CommEvent.h"
#include "comm/SocketComm.h"

int SocketConnectionCounts::OpenConnections()
{
    return SocketComm::OpenCount();
}

int SocketConnectionCounts::WaitingConnections()
{
    return CountCommEvents(kCommEventWaiting);
}

SocketConnectionCounts* SocketConnectionCounts::Instance()
{
    static SocketConnectionCounts counts;
    return &counts;
}
