// ssl/crypto/SSLLibDigest.h
// A message digest of the crypto library whose Final finishes a copy, so the hash goes on.
#pragma once

#include "ssl/crypto/SSLDigest.h"

#include <openssl/evp.h>

class SSLLibDigest : public SSLDigest {
public:
    // Takes a reference on the description (null leaves the digest unusable, {511, 80}).
    explicit SSLLibDigest(const EVP_MD* description);
    SSLLibDigest(const SSLLibDigest& other);
    SSLLibDigest& operator=(const SSLLibDigest&) = delete;
    ~SSLLibDigest() override;

    uint16_t DigestSize() const override;
    int DigestKind() const override;
    void Init() override;
    const uint8_t* Update(const uint8_t* bytes, uint32_t length) override;
    uint8_t* Final(uint8_t* output) override;
    void FinalDigestInfo(SSLByteVector& vector) override;
    bool Valid(SSLAlertValue* out = nullptr) const override;
    SSLDigest* Create() const override;
    SSLDigest* Clone() const override;

    const EVP_MD* Description() const { return m_description; }

private:
    void CheckLibrary();

    EVP_MD* m_description = nullptr;
    EVP_MD_CTX* m_state = nullptr;
    // Reused for each Final, so reading a result costs one state copy.
    EVP_MD_CTX* m_scratch = nullptr;
};
