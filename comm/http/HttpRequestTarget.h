// comm/http/HttpRequestTarget.h
// Where an HTTP request goes: the server connected to (a proxy or the origin) and the origin itself.
#pragma once

#include <cstdint>
#include <string>

class ServerEntry;

// Made by the HTTP load handler and owned by its request; a CONNECT request shares the
// target of the request it serves.
struct HttpRequestTarget {
    ServerEntry* connectServer = nullptr;  // the proxy, or the origin server
    uint16_t connectPort = 80;
    bool viaProxy = false;  // set by the load handler; ThroughProxy decides
    ServerEntry* originServer = nullptr;
    uint16_t originPort = 80;
    std::string user;
    std::string password;
    // The text of the request line: the path, or the whole address for a proxy.
    std::string requestPath;
    // Where the request-URI starts inside the request path.
    size_t requestUri = 0;

    // A proxy stands between when the load handler says so, or when the server or the port
    // connected to is not the origin's (a proxy on the origin's port is a proxy too).
    bool ThroughProxy() const { return viaProxy || connectServer != originServer || connectPort != originPort; }
};
