// tests/net/CryptoDigestServices.h
// A stand-in for the SSL layer's Digest services in the net tests: MD5 and random bytes from libcrypto.
#pragma once

#include "url/auth/DigestServices.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace tirel::test {

// Hands out MD5 and random bytes from libcrypto through the digest interfaces. Each NewMd5 call
// gives the caller a context of its own, already reset, so Update may follow at once; after Final,
// Reset must come before the next text.
class CryptoMd5Context : public DigestContext {
public:
    CryptoMd5Context() : m_context(EVP_MD_CTX_new()) { Reset(); }
    ~CryptoMd5Context() override { EVP_MD_CTX_free(m_context); }
    size_t Size() const override { return 16; }
    void Reset() override { EVP_DigestInit_ex(m_context, EVP_md5(), nullptr); }
    void Update(std::string_view text) override { EVP_DigestUpdate(m_context, text.data(), text.size()); }
    bool Final(uint8_t* output) override
    {
        unsigned int size = 0;
        // The output buffer must hold 16 bytes, as Size reports; the result counts only when
        // libcrypto succeeds and wrote exactly that many.
        return EVP_DigestFinal_ex(m_context, output, &size) == 1 && size == 16;
    }

private:
    EVP_MD_CTX* m_context;
};

class CryptoDigestServices : public DigestServices {
public:
    bool Ready() override { return true; }
    std::unique_ptr<DigestContext> NewMd5() override { return std::make_unique<CryptoMd5Context>(); }
    bool RandomBytes(uint8_t* buffer, size_t count) override
    {
        return RAND_bytes(buffer, static_cast<int>(count)) == 1;
    }
};

}  // namespace tirel::test
