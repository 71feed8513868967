// comm/sockets/SocketConnectionCounts.cpp
// The socket layer's answer to the URL registry's questions about open and waiting connections.
#include "comm/sockets/SocketConnectionCounts.h"

#include "comm/sockets/CommEvent.h"
#include "comm/sockets/SocketComm.h"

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
