// ssl/crypto/SSLNullDigest.h
// The absence of a digest: size 0, ignores its input, gives empty results.
#pragma once

#include "ssl/crypto/SSLDigest.h"

class SSLNullDigest : public SSLDigest {
public:
    uint16_t DigestSize() const override { return 0; }
    int DigestKind() const override { return 0; }
    void Init() override {}
    const uint8_t* Update(const uint8_t* bytes, uint32_t) override { return bytes; }
    uint8_t* Final(uint8_t* output) override { return output; }
    bool Valid(SSLAlertValue* out = nullptr) const override { return !Error(out); }
    SSLDigest* Create() const override;
    SSLDigest* Clone() const override;

    // The one instance that holders without a digest point at.
    static SSLNullDigest& Shared();
};
