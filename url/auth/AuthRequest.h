// url/auth/AuthRequest.h
// The parts of an HTTP request that an Authorization value is computed from.
#pragma once

#include <cstdint>

struct DigestVerification;

// Filled by the request that is about to carry credentials. Without a method the request
// counts as a GET; without a path the request-URI is "/".
struct AuthRequest {
    const char* method = nullptr;  // the method name of the request line
    const char* path = nullptr;    // the request-URI of the target
    // Proxy credentials on a tunnel (the request wraps another, or goes to another server
    // and port than the address's): the method is CONNECT and the uri is host:port.
    bool tunnel = false;
    const char* host = nullptr;  // the address's server
    uint16_t port = 0;           // the address's port
    DigestVerification* serverBlock = nullptr;
    DigestVerification* proxyBlock = nullptr;
};
