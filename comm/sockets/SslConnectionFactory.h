// comm/sockets/SslConnectionFactory.h
// What the connection queue asks of the SSL layer: a new SSL communication layer for a host and port.
#pragma once

#include <cstdint>

class MessageHandler;
class ProtocolLayer;
class ServerEntry;

// Installed by the program once the SSL layer exists. Without one, CreateSSLConnection
// answers null and secure loads fail.
class SslConnectionFactory {
public:
    virtual ~SslConnectionFactory();
    // A new SSL layer without sink, or null when it cannot be made.
    virtual ProtocolLayer* CreateSSLConnection(MessageHandler* handler, ServerEntry* server, uint16_t port,
                                               int flag) = 0;

    static void Install(SslConnectionFactory* factory);
    static SslConnectionFactory* Installed();
};

// The installed factory's answer, or null without one.
ProtocolLayer* CreateSSLConnection(MessageHandler* handler, ServerEntry* server, uint16_t port, int flag);
