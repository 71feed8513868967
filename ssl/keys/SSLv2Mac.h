// ssl/keys/SSLv2Mac.h
// The SSL 2.0 record MAC: MD5 of secret, data, padding and the 32-bit sequence number.
#pragma once

#include "ssl/keys/SSLMac.h"

class SSLv2Mac : public SSLMac {
public:
    void ComputeMac(uint64_t sequence, const SSLProtocolVersion& version, uint8_t contentType, uint32_t length,
                    const uint8_t* data, const uint8_t* padding, uint32_t paddingLength,
                    SSLByteVector& output) override;
    SSLMac* CreateMac() const override;
    SSLMac* CloneMac() const override;
};
