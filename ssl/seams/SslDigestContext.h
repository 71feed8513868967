// ssl/seams/SslDigestContext.h
// A Digest authentication hash context over a digest holder made from an SSL digest method.
#pragma once

#include "ssl/crypto/SSLDigestHolder.h"
#include "url/auth/DigestContext.h"

class SslDigestContext : public DigestContext {
public:
    explicit SslDigestContext(const SSLDigest* method) : m_holder(method) {}
    size_t Size() const override { return m_holder->DigestSize(); }
    void Reset() override;
    void Update(std::string_view text) override;
    bool Final(uint8_t* output) override;

private:
    SSLDigestHolder m_holder;
};
