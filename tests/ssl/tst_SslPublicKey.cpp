// tests/ssl/tst_SslPublicKey.cpp
// RSA through the adaptor: raw signing, encryption with a tail, recovery, verification, key generation.
#include "ssl/crypto/PublicKeySteps.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/vectors/SSLByteVector.h"
#include "tests/ssl/SslGlobalsFixture.h"
#include "tests/ssl/SslPeers.h"

#include <openssl/pem.h>

#include <gtest/gtest.h>

namespace {

using ssltest::Bytes;
using ssltest::Hex;

// Checks the RSA adaptor against the openssl command line, using one 512-bit key pair that SetUp
// generates into a scratch folder for each test. Load reads either half back as a fresh EVP_PKEY,
// which an SSLPublicKey then wraps, and Vector turns test bytes into the adaptor's input type. The
// same two calls serve signing and encryption: after SetPrivate(true) EncryptVector signs and
// DecryptVector decrypts, and without it they encrypt and recover signed data. SetPrivate and
// SetPaddingTail must therefore come before the operation they affect.
class PublicKey : public SslGlobalsFixture {
protected:
    void SetUp() override
    {
        SslGlobalsFixture::SetUp();
        m_keyFile = m_folder.Path("key.pem");
        ssltest::Openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:512", "-out", m_keyFile});
        m_publicFile = m_folder.Path("public.pem");
        ssltest::Openssl({"pkey", "-in", m_keyFile, "-pubout", "-out", m_publicFile});
    }
    // Gives null if the file cannot be opened or parsed. Every call parses the file anew, so no
    // two wrappers in a test share a key handle.
    EVP_PKEY* Load(bool isPrivate)
    {
        std::FILE* file = std::fopen((isPrivate ? m_keyFile : m_publicFile).c_str(), "rb");
        EVP_PKEY* key = file ? (isPrivate ? PEM_read_PrivateKey(file, nullptr, nullptr, nullptr)
                                          : PEM_read_PUBKEY(file, nullptr, nullptr, nullptr))
                             : nullptr;
        if (file)
            std::fclose(file);
        return key;
    }
    static SSLByteVector Vector(const Bytes& bytes)
    {
        SSLByteVector v;
        v.AssignBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return v;
    }
    ssltest::ScratchFolder m_folder;
    std::string m_keyFile;
    std::string m_publicFile;
};

TEST_F(PublicKey, SigningMatchesOpensslAndVerifies)
{
    SSLPublicKey key(Load(true));
    ASSERT_FALSE(key.Error());
    EXPECT_EQ(key.KeyBits(), 512);
    EXPECT_EQ(key.CipherKind(), 6);
    // A 512-bit modulus gives 64-byte blocks, and PKCS#1 padding takes at least 11 of them, which
    // leaves 53. An input of 48 bytes fits in one block and so produces 64.
    EXPECT_EQ(key.InputBlockSize(), 53);
    EXPECT_EQ(key.RoundUpToBlocks(48), 64u);
    key.SetPrivate(true);
    const Bytes data = ssltest::Pattern(36, 5);
    SSLByteVector signature;
    key.EncryptVector(Vector(data), signature);
    // Without a digest option pkeyutl pads and signs the 36 bytes as they are. Signature padding
    // of this kind has no random part, so the two results can be compared byte for byte.
    const std::string theirs =
        ssltest::OpensslBytes({"pkeyutl", "-sign", "-inkey", m_keyFile, "-in", m_folder.Write("data", data)}, m_folder);
    EXPECT_EQ(Hex(signature.Bytes(), signature.Length()), theirs);

    SSLPublicKey verifier(Load(false));
    EXPECT_TRUE(verifier.VerifyVectors(Vector(data), signature));
    Bytes other = data;
    // A single changed bit in the data must be enough to fail the verification.
    other[0] ^= 1;
    EXPECT_FALSE(verifier.VerifyVectors(Vector(other), signature));
    SSLByteVector recovered;
    // The public half undoes the signature and strips its padding, giving back exactly the 36
    // bytes that were signed.
    verifier.DecryptVector(signature, recovered);
    EXPECT_EQ(Hex(recovered.Bytes(), recovered.Length()), Hex(data));
}

TEST_F(PublicKey, EncryptionWithTailShowsTheMarkerUnderRawDecryption)
{
    SSLPublicKey key(Load(false));
    // The tail replaces the last eight random padding bytes in front of the zero separator.
    SSLByteVector tail = Vector(Bytes(8, 0x03));
    key.SetPaddingTail(tail);
    const Bytes data = ssltest::Pattern(48, 9);
    SSLByteVector encrypted;
    key.EncryptVector(Vector(data), encrypted);
    ASSERT_EQ(encrypted.Length(), 64u);
    // With padding mode none openssl returns the whole block, so the padding itself can be
    // inspected. Its 64 bytes are 2 of header, 5 random, 8 of tail, 1 zero and 48 of data.
    const std::string raw = ssltest::OpensslBytes(
        {"pkeyutl", "-decrypt", "-inkey", m_keyFile, "-pkeyopt", "rsa_padding_mode:none", "-in",
         m_folder.Write("encrypted", Bytes(encrypted.Bytes(), encrypted.Bytes() + encrypted.Length()))},
        m_folder);
    const Bytes block = ssltest::FromHex(raw);
    ASSERT_EQ(block.size(), 64u);
    EXPECT_EQ(block[0], 0x00);
    EXPECT_EQ(block[1], 0x02);
    for (int i = 2; i < 7; ++i)
        EXPECT_NE(block[i], 0) << i;  // five random non-zero bytes
    for (int i = 7; i < 15; ++i)
        EXPECT_EQ(block[i], 0x03) << i;
    EXPECT_EQ(block[15], 0x00);
    EXPECT_EQ(Hex(Bytes(block.begin() + 16, block.end())), Hex(data));

    // Ordinary decryption treats the tail as padding and drops it with the rest, so the data comes
    // back unchanged.
    SSLPublicKey decrypter(Load(true));
    decrypter.SetPrivate(true);
    SSLByteVector back;
    decrypter.DecryptVector(encrypted, back);
    EXPECT_EQ(Hex(back.Bytes(), back.Length()), Hex(data));
}

TEST_F(PublicKey, BadPaddingIsDecryptError)
{
    SSLPublicKey key(Load(true));
    key.SetPrivate(true);
    SSLByteVector out;
    // The block was not made by encryption, so decrypting it does not give valid padding. The
    // failure is reported through Alert() as a fatal decrypt_error, which is 51 in TLS.
    key.DecryptVector(Vector(ssltest::Pattern(64, 1)), out);
    EXPECT_EQ(key.Alert(), (SSLAlertValue {2, 51}));
}

TEST_F(PublicKey, TooLongInputFails)
{
    SSLPublicKey key(Load(false));
    uint8_t out[64];
    // One byte more than the 53 that fit beside the padding. The call must report -1 and not
    // shorten the input.
    const Bytes data(54, 1);
    EXPECT_EQ(PublicEncryptWithTail(54, data.data(), out, key.LibraryKey(), nullptr, 0), -1);
}

TEST_F(PublicKey, ComponentsMakeAPublicKey)
{
    SSLPublicKey source(Load(false));
    // CreateOfKind gives a key object that still needs its numbers: component 0 is the modulus and
    // component 1 the public exponent, both as big-endian bytes.
    std::unique_ptr<SSLPublicKey> rebuilt(source.CreateOfKind());
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    // OpenSSL allocates a new BIGNUM when the pointer passed in is null, so both have to be freed
    // here once their bytes are copied out.
    EVP_PKEY_get_bn_param(source.LibraryKey(), "n", &n);
    EVP_PKEY_get_bn_param(source.LibraryKey(), "e", &e);
    Bytes nb(BN_num_bytes(n)), eb(BN_num_bytes(e));
    BN_bn2bin(n, nb.data());
    BN_bn2bin(e, eb.data());
    BN_free(n);
    BN_free(e);
    rebuilt->SetComponent(0, Vector(nb));
    rebuilt->SetComponent(1, Vector(eb));
    EXPECT_FALSE(rebuilt->Error());
    EXPECT_EQ(rebuilt->KeyBits(), 512);
    std::unique_ptr<SSLPublicKey> copy(rebuilt->Copy());
    EXPECT_EQ(copy->KeyBits(), 512);
}

TEST_F(PublicKey, GenerationCancelsOnTheFirstAnswer)
{
    // A nonzero answer cancels and zero goes on, the reverse of OpenSSL's own key generation
    // callbacks.
    auto cancel = [](int, int, void*) { return 1; };
    EXPECT_EQ(GenerateRSAKey(512, 65537, cancel, nullptr), nullptr);
    EXPECT_EQ(KeyGenerationCancelFlag(), 1);
    int calls = 0;
    auto count = [](int, int, void* argument) {
        ++*static_cast<int*>(argument);
        return 0;
    };
    EVP_PKEY* key = GenerateRSAKey(512, 65537, count, &calls);
    ASSERT_NE(key, nullptr);
    EXPECT_GT(calls, 0);
    // The flag describes the latest run: the cancelled run set it to 1, and a completed one has to
    // bring it back to 0.
    EXPECT_EQ(KeyGenerationCancelFlag(), 0);
    SSLPublicKey wrapped(key);
    EXPECT_EQ(wrapped.KeyBits(), 512);
}

}  // namespace
