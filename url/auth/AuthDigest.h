// url/auth/AuthDigest.h
// The MD5 digest and the random bytes that Digest authentication needs, over libcrypto.
#pragma once

#include "url/auth/SecretText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

struct evp_md_ctx_st;

// A digest context that is reset, fed texts and finished. The raw value never leaves it:
// HexDigest writes lower-case hexadecimal and zeroes the raw bytes.
class AuthDigest {
public:
    static constexpr size_t kSize = 16;  // MD5

    AuthDigest();
    ~AuthDigest();
    AuthDigest(const AuthDigest&) = delete;
    AuthDigest& operator=(const AuthDigest&) = delete;

    // Whether the cryptographic library gave a working MD5.
    bool IsReady() const { return m_context != nullptr; }
    void Reset();
    void UpdateString(std::string_view text);
    // Finishes the digest into 2 * kSize lower-case hexadecimal digits; the context is reset.
    SecretText HexDigest();

private:
    evp_md_ctx_st* m_context = nullptr;
};

// Whether the cryptographic library is ready (Digest is offered only then).
bool InitCryptoLibrary();
// Fills the buffer from the library's random generator; false when it could not.
bool GetRandomBytes(uint8_t* buffer, size_t count);
