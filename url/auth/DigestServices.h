// url/auth/DigestServices.h
// The seam through which Digest authentication gets its MD5 and random bytes from the SSL layer.
#pragma once

#include "url/auth/DigestContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Implemented by the SSL library over its globals; installed by app/ and tirel-fetch, fakes in
// tests. With none installed Digest is not offered and no client nonce can be made.
class DigestServices {
public:
    virtual ~DigestServices();
    // Whether the SSL layer's cryptographic globals are ready (made on the first call).
    virtual bool Ready() = 0;
    // A new MD5 context over the SSL globals' MD5, or null.
    virtual std::unique_ptr<DigestContext> NewMd5() = 0;
    // Fills count bytes from the SSL layer's generator; false when it could not.
    virtual bool RandomBytes(uint8_t* buffer, size_t count) = 0;

    // The installer keeps ownership; null uninstalls.
    static void Install(DigestServices* services);
    static DigestServices* Installed();
};
