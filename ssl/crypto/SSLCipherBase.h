// ssl/crypto/SSLCipherBase.h
// One interface for no encryption, symmetric ciphers and RSA keys: begin, update, final, blocks.
#pragma once

#include "ssl/items/SSLErrorStatus.h"

#include <cstdint>

class SSLByteVector;

class SSLCipherBase : public SSLErrorStatus {
public:
    // Cipher kinds (the cipher index of the suite table): 0 none, 1 RC4, 2 RC2-CBC, 3 DES-CBC,
    // 4 DES-EDE3-CBC, 5 IDEA-CBC. Public-key kinds: 6 RSA, 7 Diffie-Hellman, 8 DSA.
    virtual bool IsBlockCipher() const = 0;
    virtual int CipherKind() const = 0;
    virtual void BeginEncrypt() = 0;
    virtual uint8_t* EncryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                                   uint32_t& outputLength) = 0;
    virtual uint8_t* EncryptFinal(uint8_t* output, uint32_t& outputLength, int paddingMode) = 0;
    virtual void BeginDecrypt() = 0;
    virtual uint8_t* DecryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                                   uint32_t& outputLength) = 0;
    virtual uint8_t* DecryptFinal(uint8_t* output, uint32_t& outputLength, int paddingMode) = 0;
    virtual uint16_t InputBlockSize() const = 0;
    virtual uint16_t OutputBlockSize() const = 0;
    // Output bytes for n input bytes: n for a stream cipher, whole output blocks otherwise.
    virtual uint32_t RoundUpToBlocks(uint32_t n) const;

    void EncryptVector(const SSLByteVector& input, SSLByteVector& output, int paddingMode = 0);
    void DecryptVector(const SSLByteVector& input, SSLByteVector& output, int paddingMode = 0);
    bool VerifyVectors(const SSLByteVector& first, const SSLByteVector& second);
    // Only public keys verify; the default answers false.
    virtual bool Verify(const uint8_t* expected, uint32_t expectedLength, const uint8_t* signature,
                        uint32_t signatureLength);
};
