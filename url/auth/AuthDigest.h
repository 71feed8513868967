// url/auth/AuthDigest.h
// The MD5 digest and the random bytes that Digest authentication needs, through the DigestServices seam.
#pragma once

#include "url/auth/DigestContext.h"
#include "url/auth/SecretText.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// A digest context that is reset, fed texts and finished. The raw value never leaves it:
// HexDigest writes lower-case hexadecimal and zeroes the raw bytes.
class AuthDigest {
public:
    static constexpr size_t kSize = 16;  // MD5

    AuthDigest();
    ~AuthDigest();
    AuthDigest(const AuthDigest&) = delete;
    AuthDigest& operator=(const AuthDigest&) = delete;

    // Whether the SSL layer gave a working MD5.
    bool IsReady() const { return m_context != nullptr; }
    void Reset();
    void UpdateString(std::string_view text);
    // Finishes the digest into 2 * kSize lower-case hexadecimal digits; the context is reset.
    SecretText HexDigest();

private:
    std::unique_ptr<DigestContext> m_context;
};

// Whether the SSL layer's MD5 is ready (Digest is offered only then).
bool InitCryptoLibrary();
// Fills the buffer from the SSL layer's random generator; false when it could not.
bool GetRandomBytes(uint8_t* buffer, size_t count);
