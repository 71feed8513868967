// comm/sockets/CommNetworkHooks.cpp
// The socket layer's work on the global handler's 100 ms tick, ready to be installed as NetworkHooks.
#include "comm/sockets/CommNetworkHooks.h"

#include "comm/sockets/CommEvent.h"
#include "url/registry/UrlRegistry.h"

void CommNetworkHooks::CheckCacheSize()
{
    if (UrlRegistry* registry = UrlRegistry::Current())
        registry->CheckCacheSize();
}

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
