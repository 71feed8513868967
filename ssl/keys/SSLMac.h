// ssl/keys/SSLMac.h
// The record MAC of a protocol version: a digest holder and the MAC secret.
#pragma once

#include "ssl/crypto/SSLDigest.h"
#include "ssl/crypto/SSLDigestHolder.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/vectors/SSLByteVectorKinds.h"

class SSLMac : public SSLDigest {
public:
    SSLMac();
    SSLMac(const SSLMac& other);
    SSLMac& operator=(const SSLMac&) = delete;

    // The digest operations are those of the MAC's hash.
    uint16_t DigestSize() const override { return m_hash->DigestSize(); }
    int DigestKind() const override { return m_hash->DigestKind(); }
    void Init() override { m_hash->Init(); }
    const uint8_t* Update(const uint8_t* bytes, uint32_t length) override { return m_hash->Update(bytes, length); }
    uint8_t* Final(uint8_t* output) override { return m_hash->Final(output); }
    bool Valid(SSLAlertValue* out = nullptr) const override { return !Error(out) && m_hash.Valid(out); }
    SSLDigest* Create() const override { return CreateMac(); }
    SSLDigest* Clone() const override { return CloneMac(); }

    // The hash becomes a fresh digest of that kind.
    virtual void SetMacDigest(const SSLDigest* digest);
    virtual const uint8_t* SetMacSecret(const uint8_t* bytes, uint32_t length);
    // The MAC of one record's data (and SSL 2.0 padding) into output; empty when the MAC's
    // digest cannot make one.
    virtual void ComputeMac(uint64_t sequence, const SSLProtocolVersion& version, uint8_t contentType, uint32_t length,
                            const uint8_t* data, const uint8_t* padding, uint32_t paddingLength,
                            SSLByteVector& output) = 0;
    // A new MAC of the same version without secret, and a copy with secret and state.
    virtual SSLMac* CreateMac() const = 0;
    virtual SSLMac* CloneMac() const = 0;

    const SSLSecretVector16& Secret() const { return m_secret; }

protected:
    SSLDigestHolder m_hash;
    SSLSecretVector16 m_secret;
};
