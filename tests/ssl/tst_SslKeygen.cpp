// tests/ssl/tst_SslKeygen.cpp
// KEYGEN keys: sizes, the signed public key checked by openssl spkac, the stored key and a certificate issued for it.
#include "ssl/certs/SSLCertificate.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/store/KeyGeneration.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/vectors/SSLCertificateChain.h"
#include "tests/ssl/CertificateMaker.h"
#include "tests/ssl/StoreFixture.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <openssl/sha.h>

namespace {

using ssltest::Bytes;

// The challenge as passed and as shown differ only for null: a null and an empty challenge must
// both come out as an empty string.
struct KeygenCase {
    const char* name;
    unsigned bits;
    const char* challenge;  // null: none
    const char* shown;      // what openssl reports as the challenge
};

class Keygen : public ssltest::StoreFixture, public ::testing::WithParamInterface<KeygenCase> {
protected:
    // The base64 text as one line, as the form field's value reaches the authority.
    static std::string OneLine(const char* text)
    {
        // The request file holds one name=value pair per line, so a line feed left in the base64
        // text would cut the SPKAC value short.
        std::string line;
        for (const char* p = text; *p; ++p)
            if (*p != '\n')
                line += *p;
        return line;
    }
    static std::string PublicKeyId(SSLCertificate& certificate)
    {
        SSLByteVector id;
        // Index 0 is the first certificate of the chain, here the only one.
        certificate.GetPublicKeyFingerprint(0, id);
        return ssltest::Hex(id.Bytes(), id.Length());
    }
};

TEST_P(Keygen, OpensslVerifiesTheTextAndAnIssuedCertificateFindsTheKey)
{
    const KeygenCase& c = GetParam();
    // Set up, confirmed, then asked again to read the key back.
    passwords.answers = {"secret", "secret", "secret"};
    // The buffer is filled with a visible character, so the string read from it below ends in the
    // right place only if the call wrote its own terminator.
    std::vector<char> text(16384, 'x');
    ASSERT_EQ(GeneratePrivateKey(c.challenge, static_cast<uint16_t>(c.bits), text.data(), 16384), 1);
    const std::string base64(text.data());
    ASSERT_FALSE(base64.empty());
    // Lines of 64 characters, each ended by a line feed.
    for (size_t at = 0; at < base64.size(); at += 65) {
        const size_t end = base64.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_TRUE(end - at == 64 || end + 1 == base64.size()) << base64;
        if (end - at != 64)
            break;
    }
    ssltest::CertificateMaker maker;
    // The CN line is for the ca command further down, which takes the subject from this same file.
    const std::string spkac = "CN=Keygen Owner\nSPKAC=" + OneLine(text.data()) + "\n";
    const std::string spkacFile = maker.Folder().Write("request.spkac", Bytes(spkac.begin(), spkac.end()));
    // openssl writes its verdict to the error stream.
    const std::string verified =
        ssltest::Run({"/bin/sh", "-c", std::string(TIREL_OPENSSL) + " spkac -in '" + spkacFile + "' -verify 2>&1"});
    EXPECT_NE(verified.find("Signature OK"), std::string::npos) << verified;
    // With no text to show, the line is not looked for here; the asn1parse check below covers the
    // empty challenge.
    if (*c.shown) {
        EXPECT_NE(verified.find(std::string("Challenge String: ") + c.shown + "\n"), std::string::npos) << verified;
    }
    // The challenge is always there, an empty IA5String without one.
    const std::string requestDer = maker.Folder().Write("request.der", {});
    ssltest::Run(
        {"/bin/sh", "-c", "grep -v '^CN=' '" + spkacFile + "' | sed 's/^SPKAC=//' | base64 -d > '" + requestDer + "'"});
    const std::string parsed = ssltest::Openssl({"asn1parse", "-inform", "DER", "-in", requestDer});
    // The line feed right after the shown text makes this exact at the end. For an empty challenge
    // it must follow the colon directly, so a string with any content would not match.
    EXPECT_NE(parsed.find(std::string("prim: IA5STRING         :") + c.shown + "\n"), std::string::npos) << parsed;
    EXPECT_NE(verified.find("Signature Algorithm: md5WithRSAEncryption"), std::string::npos) << verified;
    EXPECT_NE(verified.find("(" + std::to_string(c.bits) + " bit)"), std::string::npos) << verified;

    // The entry waits for its certificate under the nickname of the generation.
    SecurityManager* manager = SecurityManager::Live();
    ASSERT_NE(manager, nullptr);
    // The store must hold exactly one entry, so index 0 in the calls below can only be the key
    // just generated.
    ASSERT_EQ(manager->EntryCount(true), 1u);
    SSLCertificateEntry* entry = manager->FindEntry(true, 0);
    EXPECT_EQ(entry->Certificate(), nullptr);
    std::string name;
    manager->GetEntryName(true, 0, name);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What follows "Generated " is left open except for the final full stop.
    EXPECT_EQ(name.rfind(std::to_string(c.bits) + " Bit Private Key. Generated ", 0), 0u) << name;
    EXPECT_EQ(name.back(), '.');
    // Reading the key back uses up the third password answer; the first two went into setting up
    // and confirming the password. The caller owns the returned key.
    std::unique_ptr<SSLPublicKey> key(manager->LoadPrivateKeyOfEntry(*entry));
    EXPECT_NE(key, nullptr);

    // A certificate the authority issues for the request carries the same key identifier.
    ASSERT_FALSE(maker.Make({"authority", "/CN=Keygen Authority", ""}).empty());
    const std::string issued = maker.Path("issued.der");
    ssltest::Openssl({"ca", "-batch", "-config", maker.Path("ca.cnf"), "-spkac", spkacFile, "-cert",
                      maker.Path("authority.pem"), "-keyfile", maker.Path("authority.key"), "-md", "sha256", "-out",
                      issued});
    const Bytes der = ssltest::ReadAll(issued);
    ASSERT_FALSE(der.empty());
    SSLCertificateChain chain;
    chain.Resize(1);
    chain.Item(0).AssignBytes(der.data(), static_cast<uint32_t>(der.size()));
    SSLCertificate certificate;
    certificate.SetChain(chain);
    ASSERT_EQ(certificate.Count(), 1u);
    // The identifier computed from the issued certificate's public key must equal the one stored
    // with the waiting entry. That equality is what ties a certificate arriving later to its
    // private key, so both sides must hash the same form of the key.
    EXPECT_EQ(PublicKeyId(certificate), ssltest::Hex(entry->keyId.Bytes(), entry->keyId.Length()));
}

INSTANTIATE_TEST_SUITE_P(Keygen, Keygen,
                         ::testing::Values(KeygenCase {"512 bits with challenge", 512, "abc123", "abc123"},
                                           KeygenCase {"1024 bits without challenge", 1024, nullptr, ""},
                                           KeygenCase {"empty challenge", 512, "", ""}),
                         tirel::test::NameField());

// The challenge is built as challengeLength letters, size is the buffer length told to the call,
// and an empty answers list means that the password prompt is refused.
struct FailureCase {
    const char* name;
    unsigned bits;
    size_t challengeLength;
    unsigned size;
    std::vector<std::string> answers;
};

class KeygenFailures : public ssltest::StoreFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(KeygenFailures, NothingIsStored)
{
    const FailureCase& c = GetParam();
    passwords.answers.assign(c.answers.begin(), c.answers.end());
    const std::string challenge(c.challengeLength, 'c');
    std::vector<char> text(c.size + 1, 'x');
    EXPECT_EQ(GeneratePrivateKey(challenge.c_str(), static_cast<uint16_t>(c.bits), text.data(), c.size), 0);
    // The buffer starts out full of 'x', so a zero here shows that a failing call writes an empty
    // string itself. A caller that ignores the result still reads no partial key text.
    EXPECT_EQ(text[0], '\0');
    SecurityManager* manager = SecurityManager::Live();
    // A failure may leave no live manager at all, which is accepted too; if there is one, it must
    // hold no entry.
    if (manager) {
        EXPECT_EQ(manager->EntryCount(true), 0u);
    }
    EXPECT_TRUE(StoreFile("tlcert.dat").empty() || manager->EntryCount(true) == 0);
}

// In base64, 13000 characters of challenge alone take 4334 * 4 = 17336 characters, more than the
// 16384 available. In the second row the modulus and signature of a 512-bit key are 64 bytes each,
// and those 128 bytes already need 172 characters against a buffer of 100. The last row has
// password answers ready, so there the size of 0 has to be what fails.
INSTANTIATE_TEST_SUITE_P(
    Keygen, KeygenFailures,
    ::testing::Values(FailureCase {"challenge past the buffer", 512, 13000, 16384, {"secret", "secret"}},
                      FailureCase {"small buffer", 512, 0, 100, {"secret", "secret"}},
                      FailureCase {"password refused", 512, 0, 16384, {}},
                      FailureCase {"no size", 0, 0, 16384, {"a", "a"}}),
    tirel::test::NameField());

}  // namespace
