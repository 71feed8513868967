// comm/sockets/SslConnectionFactory.cpp
// What the connection queue asks of the SSL layer: a new SSL communication layer for a host and port.
#include "comm/sockets/SslConnectionFactory.h"

namespace {
SslConnectionFactory* g_factory = nullptr;
}

SslConnectionFactory::~SslConnectionFactory()
{
    if (g_factory == this)
        g_factory = nullptr;
}

void SslConnectionFactory::Install(SslConnectionFactory* factory)
{
    g_factory = factory;
}

SslConnectionFactory* SslConnectionFactory::Installed()
{
    return g_factory;
}

ProtocolLayer* CreateSSLConnection(MessageHandler* handler, ServerEntry* server, uint16_t port, int flag)
{
    return g_factory ? g_factory->CreateSSLConnection(handler, server, port, flag) : nullptr;
}
