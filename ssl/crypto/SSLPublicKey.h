// ssl/crypto/SSLPublicKey.h
// An RSA key of the crypto library behind the cipher interface: signing, encryption, recovery.
#pragma once

#include "ssl/crypto/SSLCipherBase.h"
#include "ssl/vectors/SSLByteVectorKinds.h"

#include <openssl/bn.h>
#include <openssl/evp.h>

class SSLPublicKey : public SSLCipherBase {
public:
    // Owns the key (null fails with {511, 80}).
    explicit SSLPublicKey(EVP_PKEY* key);
    // A new empty key of the kind (6 RSA): its components come through SetComponent.
    static SSLPublicKey* NewOfKind(int kind);
    SSLPublicKey(const SSLPublicKey& other);
    SSLPublicKey& operator=(const SSLPublicKey&) = delete;
    ~SSLPublicKey() override;

    bool IsBlockCipher() const override { return true; }
    int CipherKind() const override { return m_kind; }
    void BeginEncrypt() override;
    uint8_t* EncryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                           uint32_t& outputLength) override;
    uint8_t* EncryptFinal(uint8_t* output, uint32_t& outputLength, int paddingMode) override;
    void BeginDecrypt() override;
    uint8_t* DecryptUpdate(const uint8_t* input, uint32_t inputLength, uint8_t* output,
                           uint32_t& outputLength) override;
    uint8_t* DecryptFinal(uint8_t* output, uint32_t& outputLength, int paddingMode) override;
    uint16_t InputBlockSize() const override;
    uint16_t OutputBlockSize() const override;

    // Set: encryption signs (block type 1) and decryption is the private decryption; clear:
    // encryption is PublicEncryptWithTail and decryption recovers a signature.
    void SetPrivate(bool isPrivate) { m_private = isPrivate; }
    bool IsPrivate() const { return m_private; }
    void SetPaddingTail(const SSLByteVector& tail);
    bool Verify(const uint8_t* expected, uint32_t expectedLength, const uint8_t* signature,
                uint32_t signatureLength) override;
    int KeyBits() const;
    // 0 modulus, 1 public exponent, as big-endian bytes.
    void SetComponent(int index, const SSLByteVector& bytes);
    SSLPublicKey* CreateOfKind() const;
    SSLPublicKey* Copy() const;
    void LoadPrivateKeyDER(const SSLByteVector& bytes);

    EVP_PKEY* LibraryKey() const { return m_key; }

private:
    SSLPublicKey() = default;
    static int KindOf(const EVP_PKEY* key);
    void CheckLibrary();
    void Process(const uint8_t* block, uint32_t length, uint8_t*& output, uint32_t& outputLength);
    uint8_t* Update(const uint8_t* input, uint32_t inputLength, uint8_t* output, uint32_t& outputLength);
    uint8_t* Final(uint8_t* output, uint32_t& outputLength);

    EVP_PKEY* m_key = nullptr;
    bool m_private = false;
    SSLByteVector8 m_tail;
    uint32_t m_blockSize = 0;
    uint32_t m_fill = 0;
    SSLByteVector16 m_buffer;
    int m_kind = 0;
    bool m_encrypting = true;
    BIGNUM* m_modulus = nullptr;
    BIGNUM* m_exponent = nullptr;
};
