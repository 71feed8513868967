// core/messages/NetworkHooks.cpp
// What the message service asks of the URL registry and the socket layer.
#include "core/messages/NetworkHooks.h"

namespace {
NetworkHooks* g_networkHooks = nullptr;
}

NetworkHooks::~NetworkHooks()
{
    if (g_networkHooks == this)
        g_networkHooks = nullptr;
}

void NetworkHooks::Install(NetworkHooks* hooks)
{
    g_networkHooks = hooks;
}

NetworkHooks* NetworkHooks::Installed()
{
    return g_networkHooks;
}
