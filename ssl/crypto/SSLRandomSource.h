// ssl/crypto/SSLRandomSource.h
// Random bytes for the SSL code, taken from the random pool.
#pragma once

#include <cstddef>
#include <cstdint>

class SSLRandomSource {
public:
    // Fills count bytes; false when the generator failed (the buffer is then zeroed).
    static bool GetRandomBytes(uint8_t* buffer, size_t count);
    // Fills count bytes none of which is zero.
    static bool GetNonZeroRandomBytes(uint8_t* buffer, size_t count);
};
