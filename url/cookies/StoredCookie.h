// url/cookies/StoredCookie.h
// One cookie as received from a response or a document, and as kept in the cookie store.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

    // The numbers 1 to 65535 of a Port list ("80, 8080"; quotes ignored), sorted.
    static std::vector<uint16_t> ParsePorts(const std::string& list)
    {
        std::vector<uint16_t> numbers;
        size_t start = 0;
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos)
                comma = list.size();
            std::string item = list.substr(start, comma - start);
            item.erase(std::remove(item.begin(), item.end(), '"'), item.end());
            const long number = std::strtol(item.c_str(), nullptr, 10);
            if (number >= 1 && number <= 65535)
                numbers.push_back(static_cast<uint16_t>(number));
            start = comma + 1;
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    // Kept across a restart: not discard, with an expiry that has not passed.
    bool IsPersistent(time_t now) const { return !discard && expiry != 0 && expiry > now; }
    bool IsExpired(time_t now) const { return expiry != 0 && expiry <= now; }
};
