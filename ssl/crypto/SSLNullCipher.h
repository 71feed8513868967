// ssl/crypto/SSLNullCipher.h
// No encryption: updates copy their input, finals write nothing.
#pragma once

#include "ssl/crypto/SSLSymmetricCipher.h"

// Fills the symmetric cipher interface with an algorithm that has no key, IV or position in a
// stream, so updates need no Begin or key before them and one shared instance can stand in
// wherever no encryption applies.
class SSLNullCipher : public SSLSymmetricCipher {
public:
    bool IsBlockCipher() const override { return false; }
    int CipherKind() const override { return 0; }
    void BeginEncrypt() override {}
    uint8_t* EncryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                           uint32_t& outputLength) override;
    uint8_t* EncryptFinal(uint8_t* output, uint32_t& outputLength, int) override;
    void BeginDecrypt() override {}
    uint8_t* DecryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                           uint32_t& outputLength) override;
    uint8_t* DecryptFinal(uint8_t* output, uint32_t& outputLength, int) override;
    // With a block of 1 byte every length is a whole number of blocks, so no padding is needed.
    uint16_t InputBlockSize() const override { return 1; }
    uint16_t OutputBlockSize() const override { return 1; }
    uint16_t KeyLength() const override { return 0; }
    uint16_t IVLength() const override { return 0; }
    // The pointer comes back unmoved, matching the key length of 0: a caller stepping through key
    // material consumes nothing here.
    const uint8_t* SetKey(const uint8_t* key) override { return key; }
    const uint8_t* SetIV(const uint8_t* iv) override { return iv; }
    SSLSymmetricCipher* Clone() const override;
    void SetKeyFromPassword(int, const SSLByteVector&, const SSLByteVector&, int) override {}

    // The one instance of the cipher table, alive for the program's whole life.
    static SSLNullCipher& Shared();
};
