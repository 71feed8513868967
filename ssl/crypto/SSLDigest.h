// ssl/crypto/SSLDigest.h
// The interface of message digests (MD5, SHA-1, none) used by MACs, hashes and key derivation.
#pragma once

#include "ssl/items/SSLErrorStatus.h"

#include <cstdint>

class SSLByteVector;

class SSLDigest : public SSLErrorStatus {
public:
    virtual uint16_t DigestSize() const = 0;
    // 1 MD5, 2 SHA-1, 0 other.
    virtual int DigestKind() const = 0;
    virtual void Init() = 0;
    virtual const uint8_t* Update(const uint8_t* bytes, uint32_t length) = 0;
    // Writes the result of what was fed so far; the running state goes on untouched.
    virtual uint8_t* Final(uint8_t* output) = 0;
    // The result wrapped in a DER DigestInfo; the default empties the vector.
    virtual void FinalDigestInfo(SSLByteVector& vector);
    virtual bool Valid(SSLAlertValue* out = nullptr) const = 0;
    virtual SSLDigest* Create() const = 0;
    virtual SSLDigest* Clone() const = 0;

    void FinalToVector(SSLByteVector& vector);
    void DigestBytes(const uint8_t* bytes, uint32_t length, SSLByteVector& vector);
    void DigestVector(const SSLByteVector& input, SSLByteVector& output);
    void UpdateVector(const SSLByteVector& vector);
    // count copies of the value, fed in pieces of at most 64 bytes.
    void UpdatePad(uint8_t value, uint32_t count);
    void UpdateString(const char* text);
};
