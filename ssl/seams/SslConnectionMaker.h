// ssl/seams/SslConnectionMaker.h
// The SSL layer's answer to the connection queue: a new handshaking connection for a host and port.
#pragma once

#include "comm/sockets/SslConnectionFactory.h"

// Installed by the program and the tools. A connection whose construction raised an alert
// (no security manager, store not loaded) is still returned: it fails with that alert as soon
// as the socket connects, so the load ends with 33366 instead of vanishing.
class SslConnectionMaker : public SslConnectionFactory {
public:
    ProtocolLayer* CreateSSLConnection(MessageHandler* handler, ServerEntry* server, uint16_t port, int flag) override;
};
