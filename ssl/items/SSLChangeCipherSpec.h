// ssl/items/SSLChangeCipherSpec.h
// The one-byte change-cipher-spec message, whose only valid byte is 1.
#pragma once

#include "ssl/items/SSLDataItem.h"

class SSLChangeCipherSpec : public SSLDataItem {
public:
    SSLChangeCipherSpec() : SSLDataItem(1) {}
    uint8_t* Encode(uint8_t* destination) const override;
    // Consumes one byte; another byte than 1 raises the fatal alert 47.
    const uint8_t* Decode(const uint8_t* source, uint32_t& remaining) override;
};
