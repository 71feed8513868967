// tests/ssl/tst_SslCertificates.cpp
// Certificate chains made by openssl on the fly: verification outcomes, names, fingerprints, serials and dates.
#include "ssl/certs/SSLCertificate.h"
#include "ssl/certs/SSLCertificateInfo.h"
#include "ssl/crypto/SSLPublicKey.h"
#include "ssl/vectors/SSLCertificateChain.h"
#include "tests/ssl/CertificateMaker.h"
#include "tests/ssl/SslGlobalsFixture.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ssltest::Bytes;
using ssltest::CertificateMaker;
using ssltest::CertificateSpec;

// 80 hex digits, so 40 bytes. The first byte is below 80, which keeps the number positive in DER
// without an extra zero byte in front; the same holds for the 20 bytes of kTwenty.
const std::string kForty = std::string("7F") + std::string(78, 'A');
const std::string kTwenty = std::string("7E") + std::string(38, '5');

// The list is made from front to back, so a signer has to stand before the certificates it signs:
// root, then inter, then the leaves.
std::vector<CertificateSpec> Specs()
{
    const std::string leafExtensions = "basicConstraints=CA:FALSE\nsubjectAltName=DNS:leaf.test,DNS:www.leaf.test\n"
                                       "nsSslServerName=server.leaf.test\n";
    CertificateSpec root {"root", "/CN=Test Root/O=Tirel Tests/C=DE/ST=Berlin", ""};
    CertificateSpec inter {"inter", "/CN=Test Intermediate/O=Tirel Tests", "root"};
    CertificateSpec leaf {"leaf", "/CN=leaf.test/O=Leaf", "inter"};
    leaf.extensions = leafExtensions;
    leaf.serial = "1234";
    // Dates with a two-digit year, read as year, month, day and time: valid from 1 January to 1
    // February 2020, so long expired. The next one starts in 2040 and is not valid yet.
    CertificateSpec expired {"expired", "/CN=expired.test", "inter", 1024, "sha256", "200101000000Z", "200201000000Z"};
    CertificateSpec future {"future", "/CN=future.test", "inter", 1024, "sha256", "400101000000Z", "410101000000Z"};
    // Signed by root but marked as no CA, and then used as a signer anyway, to give a chain whose
    // signatures fit while the issuer has no right to sign.
    CertificateSpec notCa {"notca", "/CN=Not A CA", "root"};
    notCa.extensions = "basicConstraints=critical,CA:FALSE";
    CertificateSpec underNotCa {"undernotca", "/CN=under.test", "notca"};
    underNotCa.extensions = "basicConstraints=CA:FALSE";
    CertificateSpec md5 {"md5", "/CN=md5.test", "inter", 1024, "md5"};
    CertificateSpec sha1 {"sha1", "/CN=sha1.test", "inter", 1024, "sha1"};
    CertificateSpec weak {"weak", "/CN=weak.test", "inter", 512};
    CertificateSpec serial20 {"serial20", "/CN=serial20.test", "inter"};
    serial20.serial = kTwenty;
    CertificateSpec serial40 {"serial40", "/CN=serial40.test", "inter"};
    serial40.serial = kForty;
    // The end date has a four-digit year because two-digit years in certificates reach only to
    // 2049. The empty start date leaves the choice to the maker.
    CertificateSpec late {"late", "/CN=late.test", "inter", 1024, "sha256", "", "20550601120000Z"};
    CertificateSpec self {"self", "/CN=self.test", ""};
    // The name has a control character and an order of its own, so that escaping and the fixed
    // order of the parts can be tested. The \x07 escape ends before "name" because n is not a hex
    // digit.
    CertificateSpec names {"names", "/C=US/ST=Ohio/CN=bell\x07name/O=Org/OU=Unit/L=Town/emailAddress=a@b.test",
                           "inter"};
    // Position matters: CertificateTexts expects serials that rise with the index here, 19 for
    // expired at index 3, 20 for future at 4 and 28 for late at 12. Entries with a serial of their
    // own are counted too. Put new specs at the end, or those numbers shift.
    return {root, inter, leaf,     expired,  future, notCa, underNotCa, md5,
            sha1, weak,  serial20, serial40, late,   self,  names};
}

// Holds the certificates made for a suite and the helpers that load and summarise them. The
// derived fixtures are suites of their own, so each makes the whole set again; they share s_maker
// one after the other, which works because teardown deletes it and resets it to null before the
// next suite starts.
class Certificates : public SslGlobalsFixture {
protected:
    static void SetUpTestSuite()
    {
        s_maker = new CertificateMaker();
        for (const CertificateSpec& spec : Specs())
            ASSERT_FALSE(s_maker->Make(spec).empty()) << spec.name;
    }
    static void TearDownTestSuite()
    {
        delete s_maker;
        s_maker = nullptr;
    }

    // Keeps the given order, so index 0 is the leaf when the leaf comes first. A certificate that
    // cannot be decoded is not reported here: the object is returned anyway, with fewer entries,
    // and the caller has to check Count() or Error().
    static std::unique_ptr<SSLCertificate> Load(const std::vector<Bytes>& ders)
    {
        SSLCertificateChain chain;
        chain.Resize(static_cast<uint32_t>(ders.size()));
        for (size_t i = 0; i < ders.size(); ++i)
            chain.Item(static_cast<uint32_t>(i)).AssignBytes(ders[i].data(), static_cast<uint32_t>(ders[i].size()));
        auto certificate = std::make_unique<SSLCertificate>();
        certificate->SetChain(chain);
        return certificate;
    }
    static std::unique_ptr<SSLCertificate> LoadNamed(const std::vector<std::string>& names)
    {
        std::vector<Bytes> ders;
        for (const std::string& name : names)
            ders.push_back(s_maker->Der(name));
        return Load(ders);
    }
    static std::string Text(const SSLByteVector& vector)
    {
        return std::string(reinterpret_cast<const char*>(vector.Bytes()), vector.Length());
    }
    // The first part of the topmost subject, which is the common name for the certificates used
    // here. "-" means that there is no top certificate, as after a chain given out of order.
    static std::string TopName(const SSLCertificate& certificate)
    {
        SSLVectorList16 parts;
        certificate.GetTopSubjectParts(parts);
        return parts.Count() ? Text(parts.Item(0)) : "-";
    }
    // Per entry: "m" issuer missing, "i" invalid, "d" date warning, "-" none; blank-separated.
    static std::string Flags(const SSLCertificate& certificate)
    {
        std::string text;
        for (uint32_t n = 0; n < certificate.Count(); ++n) {
            const SSLChainEntry* e = certificate.Entry(n);
            // The letters add up in this order, so an entry with several flags would read "mi" or
            // "id". A three-entry chain with an expired leaf gives "d - -".
            std::string flags =
                std::string(e->issuerMissing ? "m" : "") + (e->invalid ? "i" : "") + (e->dateWarning ? "d" : "");
            text += (n ? " " : "") + (flags.empty() ? std::string("-") : flags);
        }
        return text;
    }

    static CertificateMaker* s_maker;
};

CertificateMaker* Certificates::s_maker = nullptr;

struct ChainCase {
    const char* name;
    // Names from Specs() in chain order, leaf first.
    std::vector<std::string> certificates;
    int result;
    // Level and description. It is compared even when the result is 1, because a date warning is
    // reported through the alert without failing the chain.
    SSLAlertValue alert;
    const char* flags;
    const char* top;
};

class ChainVerification : public Certificates, public ::testing::WithParamInterface<ChainCase> {};

// The count is checked first, since a certificate lost in decoding would shift or shorten the
// flags. The top name is read last because it depends on the verification.
TEST_P(ChainVerification, ResultAlertFlagsAndTop)
{
    const ChainCase& c = GetParam();
    std::unique_ptr<SSLCertificate> certificate = LoadNamed(c.certificates);
    ASSERT_EQ(certificate->Count(), c.certificates.size());
    SSLAlertValue alert;
    EXPECT_EQ(certificate->VerifyChain(alert), c.result);
    EXPECT_EQ(alert.level, c.alert.level);
    EXPECT_EQ(alert.description, c.alert.description);
    EXPECT_EQ(Flags(*certificate), c.flags);
    EXPECT_EQ(TopName(*certificate), c.top);
}

// A missing issuer does not fail the chain: it is flagged on the last entry, and that entry
// becomes the top. Dates outside the validity only warn, with result 1 and an alert of 45 or 317.
// With root in second place the leaf meets a certificate that did not sign it, so it is invalid
// and no top is left. For the issuer without CA the flag sits on the issuer, not on the leaf, and
// the top is still the root.
INSTANTIATE_TEST_SUITE_P(
    Chains, ChainVerification,
    ::testing::Values(
        ChainCase {"root intermediate leaf", {"leaf", "inter", "root"}, 1, {0, 511}, "- - -", "Test Root"},
        ChainCase {"leaf and intermediate", {"leaf", "inter"}, 1, {0, 511}, "- m", "Test Intermediate"},
        ChainCase {"leaf alone", {"leaf"}, 1, {0, 511}, "m", "leaf.test"},
        ChainCase {"out of order", {"leaf", "root", "inter"}, 0, {511, 298}, "i - -", "-"},
        ChainCase {"expired leaf", {"expired", "inter", "root"}, 1, {2, 45}, "d - -", "Test Root"},
        ChainCase {"not yet valid leaf", {"future", "inter", "root"}, 1, {1, 317}, "d - -", "Test Root"},
        ChainCase {"self-signed alone", {"self"}, 1, {0, 511}, "-", "self.test"},
        ChainCase {"issuer without CA", {"undernotca", "notca", "root"}, 0, {511, 47}, "- i -", "Test Root"},
        ChainCase {"MD5-signed", {"md5", "inter", "root"}, 1, {0, 511}, "- - -", "Test Root"},
        ChainCase {"SHA-1-signed", {"sha1", "inter", "root"}, 1, {0, 511}, "- - -", "Test Root"},
        ChainCase {"512-bit key", {"weak", "inter", "root"}, 1, {0, 511}, "- - -", "Test Root"},
        ChainCase {"valid after 2049", {"late", "inter", "root"}, 1, {0, 511}, "- - -", "Test Root"}),
    tirel::test::NameField());

TEST_F(Certificates, AFlippedSignatureBitFailsTheLeaf)
{
    Bytes leaf = s_maker->Der("leaf");
    // The signature is the last field of a certificate, so a bit near the end changes only the
    // signature value. The DER still decodes, and the failure comes from the signature check and
    // not from parsing.
    leaf[leaf.size() - 5] ^= 1;
    std::unique_ptr<SSLCertificate> certificate = Load({leaf, s_maker->Der("inter"), s_maker->Der("root")});
    SSLAlertValue alert;
    EXPECT_EQ(certificate->VerifyChain(alert), 0);
    EXPECT_EQ(alert, (SSLAlertValue {2, 554}));
    EXPECT_EQ(Flags(*certificate), "i - -");
}

// An object without a chain must refuse both checks with an alert of its own for each, rather than
// count an empty chain as verified.
TEST_F(Certificates, WithoutCertificatesNothingVerifies)
{
    SSLCertificate certificate;
    SSLAlertValue alert;
    EXPECT_EQ(certificate.VerifyChain(alert), 0);
    EXPECT_EQ(alert, (SSLAlertValue {511, 41}));
    EXPECT_EQ(certificate.VerifyIssuer(SSLByteVector(), alert), 0);
    EXPECT_EQ(alert, (SSLAlertValue {511, 47}));
}

// One object goes through all steps, and their order matters: each accepted issuer becomes the new
// top, and the next candidate is checked against that. A refused one leaves the top where it was.
TEST_F(Certificates, IssuerChecksWalkUpOnlyThroughTheRealIssuer)
{
    std::unique_ptr<SSLCertificate> certificate = LoadNamed({"leaf"});
    SSLAlertValue alert;
    ASSERT_EQ(certificate->VerifyChain(alert), 1);
    SSLByteVector der;
    const Bytes root = s_maker->Der("root");
    der.AssignBytes(root.data(), static_cast<uint32_t>(root.size()));
    // Root did not sign the leaf directly, so it is refused here although it belongs further up
    // the same chain.
    EXPECT_EQ(certificate->VerifyIssuer(der, alert), 0);
    EXPECT_EQ(alert, (SSLAlertValue {511, 47}));
    EXPECT_EQ(TopName(*certificate), "leaf.test");
    // An impostor with the intermediate's name but another key fails on the signature.
    CertificateMaker other;
    // A separate maker, so that this self-made "inter" leaves the real one in s_maker untouched.
    // The matching name gets it past the issuer comparison that stopped root, hence 554 in place
    // of 47.
    ASSERT_FALSE(other.Make({"inter", "/CN=Test Intermediate/O=Tirel Tests", ""}).empty());
    const Bytes impostor = other.Der("inter");
    der.AssignBytes(impostor.data(), static_cast<uint32_t>(impostor.size()));
    EXPECT_EQ(certificate->VerifyIssuer(der, alert), 0);
    EXPECT_EQ(alert, (SSLAlertValue {2, 554}));
    EXPECT_EQ(TopName(*certificate), "leaf.test");
    const Bytes inter = s_maker->Der("inter");
    der.AssignBytes(inter.data(), static_cast<uint32_t>(inter.size()));
    EXPECT_EQ(certificate->VerifyIssuer(der, alert), 1);
    EXPECT_EQ(TopName(*certificate), "Test Intermediate");
    // The same bytes that were refused above are accepted now, because the top has moved up to the
    // intermediate that root signed.
    der.AssignBytes(root.data(), static_cast<uint32_t>(root.size()));
    EXPECT_EQ(certificate->VerifyIssuer(der, alert), 1);
    EXPECT_EQ(TopName(*certificate), "Test Root");
    SSLByteVector issuer, subject;
    certificate->GetTopIssuerName(issuer);
    std::unique_ptr<SSLCertificate> rootOnly = LoadNamed({"root"});
    rootOnly->GetSubjectName(0, subject);
    // Root is self-signed, so the issuer name of the top must equal root's own subject.
    EXPECT_TRUE(issuer.Equal(subject));
    SSLByteVector garbage;
    garbage.AssignString("not a certificate");
    // Bytes that are no certificate get alert 80, apart from the 47 of a certificate that is
    // merely the wrong issuer.
    EXPECT_EQ(certificate->VerifyIssuer(garbage, alert), 0);
    EXPECT_EQ(alert, (SSLAlertValue {511, 80}));
}

TEST_F(Certificates, FingerprintsAndKeyIdsMatchOpenssl)
{
    for (const char* name : {"leaf", "root", "weak", "md5"}) {
        std::unique_ptr<SSLCertificate> certificate = LoadNamed({name});
        SSLByteVector fingerprint, keyId;
        certificate->GetFingerprint(0, fingerprint);
        certificate->GetPublicKeyFingerprint(0, keyId);
        std::string expected = ssltest::Openssl(
            {"x509", "-in", s_maker->Path(std::string(name) + ".pem"), "-noout", "-fingerprint", "-md5"});
        // Leaves the part after "=", from which the loop below takes only the hex digits in lower
        // case: "AB:CD" becomes "abcd", the form Hex() gives.
        expected = expected.substr(expected.find('=') + 1);
        std::string hex;
        for (char c : expected)
            if (std::isxdigit(static_cast<unsigned char>(c)))
                hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(ssltest::Hex(fingerprint.Bytes(), fingerprint.Length()), hex) << name;
        const std::string publicKey = s_maker->Path(std::string(name) + ".pub");
        // Writes the bare RSA key, modulus and exponent, without the algorithm header of the usual
        // public key format. The key id is the SHA-1 of exactly these bytes, so another output
        // format would give another digest.
        ssltest::Openssl({"rsa", "-in", s_maker->Path(std::string(name) + ".key"), "-RSAPublicKey_out", "-outform",
                          "DER", "-out", publicKey});
        // With -r the digest comes first on the line, so its 20 bytes are the first 40 characters.
        std::string digest = ssltest::Openssl({"dgst", "-sha1", "-r", publicKey});
        EXPECT_EQ(ssltest::Hex(keyId.Bytes(), keyId.Length()), digest.substr(0, 40)) << name;
        EXPECT_EQ(certificate->GetKeyBits(0), std::string(name) == "weak" ? 512 : 1024);
        EXPECT_EQ(certificate->GetCertificateType(0), 1);
        // GetPublicKey hands over a new key that the caller must delete, hence the unique_ptr.
        std::unique_ptr<SSLPublicKey> key(certificate->GetPublicKey(0));
        ASSERT_TRUE(key);
        EXPECT_EQ(key->KeyBits(), certificate->GetKeyBits(0));
    }
}

TEST_F(Certificates, NamePartsEscapeAndJoinStateAndCountry)
{
    std::unique_ptr<SSLCertificate> certificate = LoadNamed({"names"});
    SSLVectorList16 parts;
    certificate->GetSubjectParts(0, parts);
    // The list has a fixed size of 12, and a slot without a value stays as an empty part, as item
    // 6 shows. The parts come in the order common name, organisation, unit and town, whatever the
    // order in the certificate.
    ASSERT_EQ(parts.Count(), 7u + 5u);
    EXPECT_EQ(Text(parts.Item(0)), "bell\\x07name");
    EXPECT_EQ(Text(parts.Item(1)), "Org");
    EXPECT_EQ(Text(parts.Item(2)), "Unit");
    EXPECT_EQ(Text(parts.Item(3)), "Town");
    // State and country share one part, state first, although the certificate has the country
    // first.
    EXPECT_EQ(Text(parts.Item(4)), "Ohio, US");
    EXPECT_EQ(Text(parts.Item(5)), "emailAddress: a@b.test");
    EXPECT_EQ(Text(parts.Item(6)), "");
    certificate->GetIssuerParts(0, parts);
    EXPECT_EQ(Text(parts.Item(0)), "Test Intermediate");
}

TEST_F(Certificates, IndexesPastTheCountAnswerNothing)
{
    std::unique_ptr<SSLCertificate> certificate = LoadNamed({"leaf"});
    SSLByteVector out;
    // Filled beforehand so that a length of 0 proves that the call cleared the vector and did not
    // just leave it alone.
    out.AssignString("x");
    certificate->GetSubjectName(1, out);
    EXPECT_EQ(out.Length(), 0u);
    certificate->GetFingerprint(1, out);
    EXPECT_EQ(out.Length(), 0u);
    EXPECT_EQ(certificate->GetKeyBits(1), 0);
    EXPECT_EQ(certificate->GetCertificateType(1), 511);
    EXPECT_FALSE(certificate->IsSelfSigned(1));
    EXPECT_EQ(certificate->GetPublicKey(1), nullptr);
    SSLCertificateInfo info;
    certificate->GetInfo(1, info);
    // The certificates made here have version 3, so 0 shows that nothing was filled in.
    EXPECT_EQ(info.version, 0u);
}

TEST_F(Certificates, CloneKeepsOrderAndFingerprints)
{
    std::unique_ptr<SSLCertificate> certificate = LoadNamed({"leaf", "inter", "root"});
    // The caller owns the clone. It is taken before any verification and must be able to verify
    // its chain by itself.
    std::unique_ptr<SSLCertificate> copy(certificate->Clone());
    ASSERT_EQ(copy->Count(), 3u);
    for (uint32_t n = 0; n < 3; ++n) {
        SSLByteVector a, b;
        certificate->GetFingerprint(n, a);
        copy->GetFingerprint(n, b);
        EXPECT_TRUE(a.Equal(b));
    }
    SSLAlertValue alert;
    EXPECT_EQ(copy->VerifyChain(alert), 1);
}

TEST_F(Certificates, ADecodeFailureKeepsTheCertificatesBeforeIt)
{
    Bytes broken = s_maker->Der("inter");
    // Half of the DER is missing, so decoding must fail. Loading stops there: root is intact but
    // comes later, and the count stays at 1.
    broken.resize(broken.size() / 2);
    std::unique_ptr<SSLCertificate> certificate = Load({s_maker->Der("leaf"), broken, s_maker->Der("root")});
    EXPECT_EQ(certificate->Count(), 1u);
    SSLAlertValue alert;
    EXPECT_TRUE(certificate->Error(&alert));
    EXPECT_EQ(alert, (SSLAlertValue {2, 50}));
    SSLByteVector der;
    der.AssignBytes(broken.data(), static_cast<uint32_t>(broken.size()));
    // A replacement that cannot be decoded must leave the old certificate in place, as the name
    // check shows; only the later one with root's valid DER takes over index 0.
    certificate->ReplaceCertificate(0, der);
    EXPECT_EQ(certificate->Count(), 1u);
    SSLVectorList16 parts;
    certificate->GetSubjectParts(0, parts);
    EXPECT_EQ(Text(parts.Item(0)), "leaf.test");
    const Bytes root = s_maker->Der("root");
    der.AssignBytes(root.data(), static_cast<uint32_t>(root.size()));
    certificate->ReplaceCertificate(0, der);
    certificate->GetSubjectParts(0, parts);
    EXPECT_EQ(Text(parts.Item(0)), "Test Root");
    EXPECT_TRUE(certificate->IsSelfSigned(0));
}

TEST_F(Certificates, ServerAndAlternativeNames)
{
    std::unique_ptr<SSLCertificate> certificate = LoadNamed({"leaf", "inter"});
    SSLByteVector name;
    // The Netscape server name wins over the common name, which is leaf.test here. The
    // intermediate's spec sets no such extension, so its common name is used.
    certificate->GetServerName(0, name);
    EXPECT_EQ(Text(name), "server.leaf.test");
    certificate->GetServerName(1, name);
    EXPECT_EQ(Text(name), "Test Intermediate");
    SSLVectorList16 alternatives;
    certificate->GetAltNames(0, alternatives);
    ASSERT_EQ(alternatives.Count(), 2u);
    EXPECT_EQ(Text(alternatives.Item(0)), "leaf.test");
    EXPECT_EQ(Text(alternatives.Item(1)), "www.leaf.test");
    // The list still holds the two names from the leaf, so a count of 0 also shows that it was
    // emptied.
    certificate->GetAltNames(1, alternatives);
    EXPECT_EQ(alternatives.Count(), 0u);
}

TEST_F(Certificates, ToolPrintsTheChain)
{
    // The leaf goes in as PEM and the intermediate as DER, so both file formats are covered. Root
    // is kept out of the chain and given as a separate issuer.
    const std::string output = ssltest::Tool(
        {"chain", s_maker->Path("leaf.pem"), s_maker->Path("inter.der"), "--issuer", s_maker->Path("root.pem")});
    std::unique_ptr<SSLCertificate> certificate = LoadNamed({"leaf"});
    SSLByteVector fingerprint, keyId;
    certificate->GetFingerprint(0, fingerprint);
    certificate->GetPublicKeyFingerprint(0, keyId);
    const std::string expected =
        "verify 1 0 511\n"
        "cert 0 selfsigned=0 outside=0 bits=1024 type=1 issuer-missing=0 invalid=0 date-warning=0\n"
        "fingerprint 0 " +
        ssltest::Hex(fingerprint.Bytes(), fingerprint.Length()) + " " + ssltest::Hex(keyId.Bytes(), keyId.Length()) +
        "\n"
        "subject 0 \"leaf.test\" \"Leaf\"\n"
        "issuer 0 \"Test Intermediate\" \"Tirel Tests\"\n"
        "server-name 0 \"server.leaf.test\"\n"
        "alt-names 0 \"leaf.test\" \"www.leaf.test\"\n"
        "serial 0 \"4660\"\n";
    // The leaf's block is compared in full as the start of the output. The intermediate must
    // report issuer-missing=1, as root is not in the chain, and the separate issuer check must
    // then make root the top.
    EXPECT_EQ(output.substr(0, expected.size()), expected);
    EXPECT_NE(output.find("\ncert 1 selfsigned=0 outside=0 bits=1024 type=1 issuer-missing=1 invalid=0"),
              std::string::npos);
    EXPECT_NE(output.find("\nissuer-verify 1 0 511\ntop \"Test Root\"\n"), std::string::npos);
}

struct TextCase {
    const char* name;
    // The name in Specs(), while the field before it only names the test.
    const char* certificate;
    std::string serial;
    const char* notBefore;  // null: not compared
    const char* notAfter;
};

class CertificateTexts : public Certificates, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CertificateTexts, SerialAndDates)
{
    const TextCase& c = GetParam();
    std::unique_ptr<SSLCertificate> certificate = LoadNamed({c.certificate});
    SSLCertificateInfo info;
    certificate->GetInfo(0, info);
    EXPECT_EQ(info.serial, c.serial);
    // A null must be kept away from the comparison, because comparing a std::string with a null
    // pointer is undefined behaviour.
    if (c.notBefore) {
        EXPECT_EQ(info.notBefore, c.notBefore);
    }
    if (c.notAfter) {
        EXPECT_EQ(info.notAfter, c.notAfter);
    }
    EXPECT_EQ(info.version, 3u);
}

// The 20-byte serial gets a "0x" and the 40-byte one does not, but starts on a new indented line
// instead. Days below 10 are padded with a blank, hence the two blanks in "Jan  1". The start date
// of late is not compared because its spec does not fix one.
INSTANTIATE_TEST_SUITE_P(
    Texts, CertificateTexts,
    ::testing::Values(
        TextCase {"small serial", "leaf", "4660", nullptr, nullptr},
        TextCase {"20-byte serial", "serial20", "0x7E" + std::string(38, '5'), nullptr, nullptr},
        TextCase {"40-byte serial", "serial40", "\r\n    7F" + std::string(68, 'A') + "\r\n    " + std::string(10, 'A'),
                  nullptr, nullptr},
        TextCase {"expired dates", "expired", "19", "Jan  1 00:00:00 2020 GMT", "Feb  1 00:00:00 2020 GMT"},
        TextCase {"future dates", "future", "20", "Jan  1 00:00:00 2040 GMT", "Jan  1 00:00:00 2041 GMT"},
        TextCase {"after 2049", "late", "28", nullptr, "Jun  1 12:00:00 2055 GMT"}),
    tirel::test::NameField());

}  // namespace
