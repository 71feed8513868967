// ssl/seams/SslConnectionMaker.cpp
// Makes the SSL connection layer for the connection queue.
#include "ssl/seams/SslConnectionMaker.h"

#include "ssl/connection/SSLConnection.h"

#include <new>

ProtocolLayer* SslConnectionMaker::CreateSSLConnection(MessageHandler* handler, ServerEntry* server, uint16_t port, int)
{
    return new (std::nothrow) SSLConnection(handler, server, port);
}
