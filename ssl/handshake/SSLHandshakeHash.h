// ssl/handshake/SSLHandshakeHash.h
// The signed handshake hash of ServerKeyExchange and CertificateVerify: digests, signature, optional key.
#pragma once

#include "ssl/crypto/SSLDigestHolder.h"
#include "ssl/items/SSLCompositeItem.h"
#include "ssl/vectors/SSLByteVectorKinds.h"

class SSLDigest;
class SSLPublicKey;

class SSLHandshakeHash : public SSLCompositeItem {
public:
    enum Kind {
        None = 0,
        Rsa = 1,
        Dsa = 2
    };

    explicit SSLHandshakeHash(uint32_t kind = Rsa);
    SSLHandshakeHash(SSLPublicKey* key, const SSLDigest* md5Method, const SSLDigest* shaMethod, uint32_t kind = Rsa);
    ~SSLHandshakeHash() override;

    uint32_t Size() const override;
    uint8_t* Encode(uint8_t* destination) const override;
    const uint8_t* Decode(const uint8_t* source, uint32_t& remaining) override;
    bool Finished() const override { return m_kind == None || m_signature.Finished(); }
    bool Valid(SSLAlertValue* out = nullptr) const override;
    void ResetError() override;

    // Takes the key (owned) and makes the two running digests from the methods.
    void SetKey(SSLPublicKey* key, const SSLDigest* md5Method, const SSLDigest* shaMethod);
    void Update(const uint8_t* bytes, uint32_t length);
    void Finish();
    void SetDigests(const uint8_t* md5, const uint8_t* sha);
    void Sign();
    // Compares a received hash with this computed one; a failure is (2, 47) here and on alert.
    bool Verify(const SSLHandshakeHash& received, SSLErrorStatus* alert);

    uint32_t Kind() const { return m_kind; }
    const SSLByteVector16& Signature() const { return m_signature; }
    const uint8_t* DigestBytes() const { return m_digests; }

private:
    uint32_t DigestLength() const { return m_kind == Rsa ? 36 : m_kind == Dsa ? 20 : 0; }

    uint32_t m_kind;
    uint8_t m_digests[36] = {};
    SSLByteVector16 m_signature;
    SSLPublicKey* m_key = nullptr;
    SSLDigestHolder m_md5;
    SSLDigestHolder m_sha;
};
