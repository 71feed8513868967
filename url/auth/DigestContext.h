// url/auth/DigestContext.h
// A hash context that Digest authentication resets, feeds texts and finishes, from DigestServices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class DigestContext {
public:
    virtual ~DigestContext() = default;
    // Bytes of a result (16 for MD5).
    virtual size_t Size() const = 0;
    virtual void Reset() = 0;
    virtual void Update(std::string_view text) = 0;
    // Writes Size() bytes of the result of what was fed; false when the digest failed.
    virtual bool Final(uint8_t* output) = 0;
};
