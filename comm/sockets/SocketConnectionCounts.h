// comm/sockets/SocketConnectionCounts.h
// The socket layer's answer to the URL registry's questions about open and waiting connections.
#pragma once

#include "url/registry/UrlServices.h"

class SocketConnectionCounts : public UrlConnectionCounts {
public:
    // The sockets open now, in total.
    int OpenConnections() override;
    // The connections queued to wait for a connection slot.
    int WaitingConnections() override;

    // The one instance, which every registry uses unless told otherwise.
    static SocketConnectionCounts* Instance();
};
