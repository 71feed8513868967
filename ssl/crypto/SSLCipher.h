// ssl/crypto/SSLCipher.h
// A symmetric cipher of the crypto library with the SSL block padding of its own.
#pragma once

#include "ssl/crypto/SSLSymmetricCipher.h"

#include <openssl/evp.h>

class SSLCipher : public SSLSymmetricCipher {
public:
    // Takes a reference on the cipher; null fails with {511, 80}.
    explicit SSLCipher(const EVP_CIPHER* cipher);
    SSLCipher(const SSLCipher&) = delete;
    SSLCipher& operator=(const SSLCipher&) = delete;
    ~SSLCipher() override;

    bool IsBlockCipher() const override;
    int CipherKind() const override;
    void BeginEncrypt() override;
    uint8_t* EncryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                           uint32_t& outputLength) override;
    uint8_t* EncryptFinal(uint8_t* output, uint32_t& outputLength, int paddingMode) override;
    void BeginDecrypt() override;
    uint8_t* DecryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                           uint32_t& outputLength) override;
    uint8_t* DecryptFinal(uint8_t* output, uint32_t& outputLength, int paddingMode) override;
    uint16_t InputBlockSize() const override;
    uint16_t OutputBlockSize() const override { return InputBlockSize(); }
    uint16_t KeyLength() const override;
    uint16_t IVLength() const override;
    const uint8_t* SetKey(const uint8_t* key) override;
    const uint8_t* SetIV(const uint8_t* iv) override;
    SSLSymmetricCipher* Clone() const override;
    void SetKeyFromPassword(int digestChoice, const SSLByteVector& password, const SSLByteVector& salt,
                            int count) override;

    const EVP_CIPHER* LibraryCipher() const { return m_cipher; }

private:
    bool EnsureContext();
    void SetDirection(int encrypt);
    void CheckLibrary();
    uint8_t* Update(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t& outputLength, bool decrypt);

    EVP_CIPHER* m_cipher = nullptr;
    EVP_CIPHER_CTX* m_context = nullptr;
    int m_encrypt = 1;
    // Bytes of a block not yet given to the library; decryption keeps the last whole block here.
    uint8_t m_pending[EVP_MAX_BLOCK_LENGTH] = {};
    int m_pendingCount = 0;
};
