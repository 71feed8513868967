// ssl/store/SuiteSelection.cpp
// Turning a list of suite ids into the live manager's active SSL 3.0/TLS cipher list.
#include "ssl/store/SuiteSelection.h"

#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLCipherDescriptor.h"

#include <algorithm>
#include <vector>

// Parses comma-separated four-digit hex ids, looks up each one's position among the manager's SSL
// 3.0 descriptors and hands all positions over in one SetCiphers call. Since that call comes last,
// a bad id leaves the manager's ciphers unchanged.
bool OfferSuiteIds(const std::string& list)
{
    SecurityManager* manager = SecurityManager::LiveOrCreate();
    if (!manager)
        return false;
    const SSLProtocolVersion v3(3, 0);
    std::vector<uint32_t> positions;
    size_t start = 0;
    // The bound is inclusive so that an empty list or a trailing comma yields an empty id, which
    // is refused. After the last id, start becomes size + 1 and the loop ends.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string id = list.substr(start, comma - start);
        start = comma + 1;
        if (id.size() != 4 || id.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        const unsigned long value = std::stoul(id, nullptr, 16);
        bool found = false;
        // GetDescriptor returning null marks the end of the known suites.
        for (uint32_t n = 0; const SSLCipherDescriptor* d = manager->GetDescriptor(v3, n); ++n)
            if (d->cipherId == SSLCipherId(static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value))) {
                positions.push_back(n);
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    // The manager takes the positions from the last to the first.
    std::reverse(positions.begin(), positions.end());
    manager->SetCiphers(v3, static_cast<uint32_t>(positions.size()), positions.data());
    return true;
}
