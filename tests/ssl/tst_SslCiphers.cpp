// tests/ssl/tst_SslCiphers.cpp
// RC4, RC2-CBC, DES-CBC and DES-EDE3-CBC through the adaptors, padding modes 0-2, against openssl enc.
#include "ssl/crypto/SSLCipher.h"
#include "ssl/crypto/SSLNullCipher.h"
#include "ssl/vectors/SSLByteVector.h"
#include "tests/ssl/SslGlobalsFixture.h"
#include "tests/ssl/SslPeers.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

using ssltest::Bytes;
using ssltest::Hex;

// One row of the openssl comparison. The mode picks the padding, and the length is the plaintext
// size after any rounding to whole blocks.
struct CipherCase {
    const char* name;
    int index;  // in the SSL globals
    const char* opensslName;
    int mode;
    size_t length;
};

// Clones the shared cipher, so the key, the IV and the chaining state set here stay out of the
// globals. The seeds are fixed, and the tests count on two calls with one index giving equally
// keyed ciphers, one to encrypt and one to decrypt. The key and IV also go back to the caller,
// which hands them to openssl.
std::unique_ptr<SSLSymmetricCipher> Keyed(int index, Bytes& key, Bytes& iv)
{
    std::unique_ptr<SSLSymmetricCipher> cipher(SSLGlobals::Cipher(index)->Clone());
    key = ssltest::Pattern(cipher->KeyLength(), 11);
    iv = ssltest::Pattern(cipher->IVLength(), 12);
    // A cipher that reports a zero key or IV length gets no setter call.
    if (!key.empty())
        cipher->SetKey(key.data());
    if (!iv.empty())
        cipher->SetIV(iv.data());
    return cipher;
}

SSLByteVector Vector(const Bytes& bytes)
{
    SSLByteVector v;
    v.AssignBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return v;
}

class CipherPeer : public SslGlobalsTableFixture<CipherCase> {};

TEST_P(CipherPeer, MatchesOpensslEncAndDecryptsBack)
{
    const CipherCase& c = GetParam();
    Bytes key, iv;
    std::unique_ptr<SSLSymmetricCipher> cipher = Keyed(c.index, key, iv);
    const Bytes plain = ssltest::Pattern(c.length, static_cast<uint8_t>(c.length));
    SSLByteVector out;
    cipher->EncryptVector(Vector(plain), out, c.mode);
    ASSERT_FALSE(cipher->Error());

    // What openssl must be given: mode 1 is its own padding; modes 0 and 2 are padded by hand.
    const int block = cipher->InputBlockSize();
    Bytes input = plain;
    bool nopad = true;
    if (block > 1 && c.mode == 1) {
        nopad = false;
    } else if (block > 1 && c.mode == 2) {
        // The fill is pad + 1 bytes, each holding pad. For 37 bytes, 37 % 8 is 5, so pad is 2 and
        // three bytes of 02 follow. For 16 bytes pad is 7, so a whole block of 07 is added.
        const int pad = block - static_cast<int>(plain.size() % block) - 1;
        input.insert(input.end(), static_cast<size_t>(pad + 1), static_cast<uint8_t>(pad));
    }
    ssltest::ScratchFolder folder;
    // OpenSSL 3 keeps RC4, RC2 and single DES in its legacy provider. Naming a provider stops the
    // default one from loading by itself, so both are listed.
    std::vector<std::string> args = {"enc",
                                     "-provider",
                                     "legacy",
                                     "-provider",
                                     "default",
                                     std::string("-") + c.opensslName,
                                     "-e",
                                     "-K",
                                     Hex(key),
                                     "-in",
                                     folder.Write("plain", input)};
    if (!iv.empty())
        args.insert(args.end(), {"-iv", Hex(iv)});
    if (nopad)
        args.push_back("-nopad");
    EXPECT_EQ(Hex(out.Bytes(), out.Length()), ssltest::OpensslBytes(args, folder));

    // A fresh clone is needed because encrypting has moved the first cipher's state past the
    // starting IV.
    Bytes key2, iv2;
    std::unique_ptr<SSLSymmetricCipher> decrypter = Keyed(c.index, key2, iv2);
    SSLByteVector back;
    decrypter->DecryptVector(out, back, c.mode);
    EXPECT_FALSE(decrypter->Error());
    EXPECT_EQ(Hex(back.Bytes(), back.Length()), Hex(plain));
}

std::vector<CipherCase> CipherCases()
{
    // Static, so the names outlive this call. A deque leaves its elements in place on push_back,
    // whereas a growing vector would move the strings and could leave earlier c_str() pointers
    // dangling.
    static std::deque<std::string> names;  // the cases point at their names
    std::vector<CipherCase> cases;
    const char* ciphers[] = {"rc4", "rc2-cbc", "des-cbc", "des-ede3-cbc"};
    // RC4, at c == 0, keeps length 37 in mode 0, while the block ciphers get 37 + 3 = 40. The
    // cipher's index in the globals is c + 1.
    for (int c = 0; c < 4; ++c)
        for (int mode = 0; mode <= 2; ++mode)
            for (size_t length : {size_t(16), size_t(37), size_t(4096)}) {
                // Mode 0 fills a partial block with its shortfall, which openssl cannot: whole blocks.
                const size_t used = mode == 0 && c > 0 && length % 8 ? length + (8 - length % 8) : length;
                names.push_back(std::string(ciphers[c]) + " mode " + std::to_string(mode) + " " + std::to_string(used));
                cases.push_back({names.back().c_str(), c + 1, ciphers[c], mode, used});
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ciphers, CipherPeer, ::testing::ValuesIn(CipherCases()), tirel::test::NameField());

class Padding : public SslGlobalsFixture {
protected:
    // Encrypts with DES-CBC in the mode and decrypts in mode 0, showing the padded block.
    std::string PaddedBlock(const Bytes& plain, int mode)
    {
        // Decrypting in mode 0 strips nothing, so the fill stays visible at the end of the result.
        Bytes key, iv;
        std::unique_ptr<SSLSymmetricCipher> e = Keyed(3, key, iv), d = Keyed(3, key, iv);
        SSLByteVector out, back;
        e->EncryptVector(Vector(plain), out, mode);
        d->DecryptVector(out, back, 0);
        return Hex(back.Bytes(), back.Length());
    }
    // Decrypts one block whose plaintext ends as given, in the mode.
    SSLAlertValue DecryptEnding(const Bytes& plain, int mode, uint32_t* length)
    {
        // Encrypting in mode 0 adds no fill to a whole block, so the caller's last bytes are what
        // the decrypter reads as padding. The length is stored even when the alert reports a
        // failure.
        Bytes key, iv;
        std::unique_ptr<SSLSymmetricCipher> e = Keyed(3, key, iv), d = Keyed(3, key, iv);
        SSLByteVector out, back;
        e->EncryptVector(Vector(plain), out, 0);
        d->DecryptVector(out, back, mode);
        *length = back.Length();
        return d->Alert();
    }
};

TEST_F(Padding, FinalBlockFillPerMode)
{
    const Bytes five = {1, 2, 3, 4, 5};
    EXPECT_EQ(PaddedBlock(five, 2), "0102030405020202");
    EXPECT_EQ(PaddedBlock(five, 1), "0102030405030303");
    const Bytes eight = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(PaddedBlock(eight, 0), "0102030405060708");  // nothing added in mode 0
    // A full block still gets padding, eight bytes of 07, so the last byte can always be read as a
    // pad value.
    EXPECT_EQ(PaddedBlock(eight, 2), "01020304050607080707070707070707");
}

TEST_F(Padding, DecryptChecksThePad)
{
    uint32_t length = 0;
    // The last byte 01 claims two pad bytes of 01, which leaves six bytes of data.
    EXPECT_EQ(DecryptEnding({1, 2, 3, 4, 5, 6, 1, 1}, 2, &length), (SSLAlertValue {0, 511}));
    EXPECT_EQ(length, 6u);
    // The last byte again claims two pad bytes, but the one before it is 00, so the pad is
    // rejected.
    EXPECT_EQ(DecryptEnding({1, 2, 3, 4, 5, 6, 0, 1}, 2, &length), (SSLAlertValue {2, 21}));
    // In mode 1 the last byte is the pad count itself, and 9 is more than the 8-byte block.
    EXPECT_EQ(DecryptEnding({1, 2, 3, 4, 5, 6, 7, 9}, 1, &length), (SSLAlertValue {2, 21}));
}

TEST_F(Padding, BlockRounding)
{
    Bytes key, iv;
    std::unique_ptr<SSLSymmetricCipher> des = Keyed(3, key, iv);
    EXPECT_EQ(des->RoundUpToBlocks(48), 48u);
    EXPECT_EQ(des->RoundUpToBlocks(49), 56u);
    // The null cipher has no block to fill, so 49 stays as it is.
    EXPECT_EQ(SSLNullCipher::Shared().RoundUpToBlocks(49), 49u);
}

TEST_F(Padding, RecordsChainLikeOneStream)
{
    Bytes key, iv;
    std::unique_ptr<SSLSymmetricCipher> a = Keyed(4, key, iv), b = Keyed(4, key, iv);
    // Both lengths are multiples of 8, so mode 0 adds nothing between the records and their
    // ciphertexts can be joined.
    const Bytes first = ssltest::Pattern(24, 1), second = ssltest::Pattern(16, 2);
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    SSLByteVector one, two, whole;
    a->EncryptVector(Vector(first), one, 0);
    // The second call must carry on from the last ciphertext block of the first. Starting again
    // from the IV would make it differ from bytes 24 to 39 of the single run.
    a->EncryptVector(Vector(second), two, 0);
    b->EncryptVector(Vector(both), whole, 0);
    EXPECT_EQ(Hex(one.Bytes(), one.Length()) + Hex(two.Bytes(), two.Length()), Hex(whole.Bytes(), whole.Length()));
}

TEST_F(Padding, NullCipherCopies)
{
    SSLByteVector out;
    // Mode 2 would pad under a block cipher, but here the three bytes come out unchanged.
    SSLNullCipher::Shared().EncryptVector(Vector({1, 2, 3}), out, 2);
    EXPECT_EQ(Hex(out.Bytes(), out.Length()), "010203");
}

}  // namespace
