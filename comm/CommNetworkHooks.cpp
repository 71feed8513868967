// comm/CommNetworkHooks.cpp
// The socket layer's work on the global handler's 100 ms tick, ready to be installed as NetworkHooks.
#include "comm/CommNetworkHooks.h"

#include "comm/CommEvent.h"

void CommNetworkHooks::ProcessCommDeletes()
{
    ::ProcessCommDeletes();
}

void CommNetworkHooks::DispatchCommEvents()
{
    ::DispatchCommEvents();
}

void CommNetworkHooks::StartWaitingConnections(int)
{
    ::StartWaitingConnections();
}
