// ssl/keys/TLS1Mac.h
// The TLS 1.0 record MAC and the HMAC that the TLS key derivation is built from.
#pragma once

#include "ssl/keys/SSLMac.h"

class TLS1Mac : public SSLMac {
public:
    static constexpr uint32_t kPadSize = 64;

    TLS1Mac();
    TLS1Mac(const TLS1Mac& other);

    void SetMacDigest(const SSLDigest* digest) override;
    // A secret longer than 64 bytes is replaced by its digest; then the two pads are formed.
    const uint8_t* SetMacSecret(const uint8_t* bytes, uint32_t length) override;
    void ComputeMac(uint64_t sequence, const SSLProtocolVersion& version, uint8_t contentType, uint32_t length,
                    const uint8_t* data, const uint8_t* padding, uint32_t paddingLength,
                    SSLByteVector& output) override;
    SSLMac* CreateMac() const override;
    SSLMac* CloneMac() const override;

    // HMAC in steps: BeginHmac, any number of FeedHmac, EndHmac writes DigestSize bytes.
    void BeginHmac();
    void FeedHmac(const uint8_t* bytes, uint32_t length);
    uint8_t* EndHmac(uint8_t* output);

private:
    SSLDigestHolder m_inner;
    SSLDigestHolder m_outer;
    SSLSecretVector16 m_innerPad;
    SSLSecretVector16 m_outerPad;
};
