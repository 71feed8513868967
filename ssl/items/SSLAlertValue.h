// ssl/items/SSLAlertValue.h
// An alert as the SSL objects carry it: a level and a description code, and which codes are known.
#pragma once

#include <cstdint>

// Levels: 0 none, 1 warning, 2 fatal, 511 an error of the system itself. Descriptions are
// the protocol codes, the system's own variants (296, 298, 317, 336, 552, 554, 592, 848,
// 1104, 16639: a name pattern's syntax error) and 511 for none.
struct SSLAlertValue {
    uint32_t level = 0;
    uint32_t description = 511;

    bool operator==(const SSLAlertValue& other) const = default;

    // A description that is a protocol code, one of the system's own, or 511.
    static bool IsKnownDescription(uint32_t description);
    // A level that goes on the wire: 0, 1 or 2.
    static bool IsProtocolLevel(uint32_t level) { return level <= 2; }
};
