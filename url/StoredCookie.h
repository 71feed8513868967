// url/StoredCookie.h
// One cookie as received from a response or a document, and as kept in the cookie store.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// The texts and marks of a cookie. A received cookie is filled by the store's parser and then
// moved into its path node, where it stays until it expires, is replaced or is evicted.
struct StoredCookie {
    std::string name;
    std::string value;
    time_t expiry = 0;   // seconds since 1970 (UTC); 0 for a session cookie
    time_t lastUse = 0;  // 0 until the cookie was sent
    std::optional<std::string> comment;
    std::optional<std::string> commentUrl;
    std::optional<std::string> receivedDomain;  // the Domain parameter, when given
    std::optional<std::string> receivedPath;    // the Path parameter, when given ("" kept as "/")
    std::optional<std::string> portText;        // the Port parameter's text (version 1)
    std::vector<uint16_t> ports;                // sorted
    int version = 0;
    bool secure = false;
    bool portGiven = false;
    bool discard = false;
    bool hostOnly = false;
    bool directoryPath = false;  // the stored path ends with "/"
    bool thirdParty = false;
    bool passwordA = false;
    bool passwordB = false;

    // Kept across a restart: not discard, with an expiry that has not passed.
    bool IsPersistent(time_t now) const { return !discard && expiry != 0 && expiry > now; }
    bool IsExpired(time_t now) const { return expiry != 0 && expiry <= now; }
};
