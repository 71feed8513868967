// url/auth/AuthChallengeRecord.h
// The challenge headers of the last 401 or 407 response of a load, and where they came from.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ServerEntry;

// Kept by the HTTP load from the response until the authentication flow has taken it.
// Ports are the effective ones (80 or 443 when the address names none).
struct AuthChallengeRecord {
    ServerEntry* connectionServer = nullptr;  // the proxy when the request went through one
    ServerEntry* urlServer = nullptr;
    uint16_t connectionPort = 0;
    uint16_t urlPort = 0;
    // Copies of the "WWW-Authenticate" and "Proxy-Authenticate" fields: (name, value).
    std::vector<std::pair<std::string, std::string>> challenges;
};
