// ssl/crypto/SSLSymmetricCipher.h
// The operations that the null cipher and the library ciphers share beyond the cipher interface.
#pragma once

#include "ssl/crypto/SSLCipherBase.h"

class SSLSymmetricCipher : public SSLCipherBase {
public:
    virtual uint16_t KeyLength() const = 0;
    virtual uint16_t IVLength() const = 0;
    // Loads KeyLength bytes; answers the position behind them.
    virtual const uint8_t* SetKey(const uint8_t* key) = 0;
    virtual const uint8_t* SetIV(const uint8_t* iv) = 0;
    // A new object of the same algorithm, without key.
    virtual SSLSymmetricCipher* Clone() const = 0;
    // Key and IV from a password (digest 1 MD5, 2 SHA-1; salt of 8 bytes).
    virtual void SetKeyFromPassword(int digestChoice, const SSLByteVector& password, const SSLByteVector& salt,
                                    int count) = 0;
};
