// ssl/keys/SSLv3Mac.h
// The SSL 3.0 record MAC: hash(secret, pad2, hash(secret, pad1, sequence, type, length, data)).
#pragma once

#include "ssl/keys/SSLMac.h"

class SSLv3Mac : public SSLMac {
public:
    void ComputeMac(uint64_t sequence, const SSLProtocolVersion& version, uint8_t contentType, uint32_t length,
                    const uint8_t* data, const uint8_t* padding, uint32_t paddingLength,
                    SSLByteVector& output) override;
    SSLMac* CreateMac() const override;
    SSLMac* CloneMac() const override;

    // The pad length of SSL 3.0 for a digest kind: 48 for MD5, 40 for SHA-1, 0 for others.
    static uint32_t PadCount(int digestKind);
};
