// tests/ssl/tst_SslCertificateTexts.cpp
// The dialogs' certificate texts: dump rows, key-only texts and descriptions of openssl-made certificates.
#include "ssl/certs/CertificateDescription.h"
#include "ssl/certs/SSLCertificate.h"
#include "ssl/certs/SSLCertificateInfo.h"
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

// Copies by length instead of stopping at a zero byte, so the terminator that ends the description
// texts stays in the result and must be part of the expected string.
std::string Text(const SSLByteVector& vector)
{
    return std::string(reinterpret_cast<const char*>(vector.Bytes()), vector.Length());
}

// Values wrap after FF: Counting(300) runs from 00 to FF and then from 00 to 2B, which is why the
// last row of a 300-byte dump ends in 2B.
SSLByteVector16 Counting(uint32_t length, uint8_t first = 0)
{
    SSLByteVector16 vector;
    vector.Resize(length);
    for (uint32_t i = 0; i < length; ++i)
        vector.Bytes()[i] = static_cast<uint8_t>(first + i);
    return vector;
}

std::string Repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

struct DumpCase {
    const char* name;
    bool ascii;
    // A std::string so that a case can hold zero bytes; such a literal needs its length passed
    // explicitly, as in the five-byte case below, or it would end at the zero.
    std::string bytes;
    uint32_t width;
    // Null means no suffix; otherwise the text closes each row, after the padding and one blank.
    const char* suffix;
    std::string expected;
};

class Dumps : public ::testing::TestWithParam<DumpCase> {};

TEST_P(Dumps, RowsLabelsAndCharacters)
{
    const DumpCase& c = GetParam();
    SSLByteVector16 vector;
    vector.AssignBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), static_cast<uint32_t>(c.bytes.size()));
    SSLByteVector out;
    if (c.ascii)
        AppendHexAsciiDump(out, "    ", vector, c.width, c.suffix);
    else
        AppendHexDump(out, "    ", vector, c.width, c.suffix);
    EXPECT_EQ(Text(out), c.expected);
}

std::string CountingText(uint32_t length, uint8_t first = 0)
{
    return Text(Counting(length, first));
}

// Each byte takes three columns, a blank and two digits, and a short row is padded by three blanks
// per absent byte: 10 bytes at width 16 get 6 * 3 blanks. Offset labels appear only when the data
// needs more than one row. In the character column a byte such as 00 or 7F becomes a dot, and a
// short row is padded there too.
INSTANTIATE_TEST_SUITE_P(
    Texts, Dumps,
    ::testing::Values(DumpCase {"nothing for no bytes", false, "", 16, nullptr, ""},
                      DumpCase {"ten bytes one row without label", false, CountingText(10), 16, nullptr,
                                "     00 01 02 03 04 05 06 07 08 09" + Repeat("   ", 6) + "\r\n"},
                      DumpCase {"one full row has no label", false, CountingText(4, 0xFC), 4, nullptr,
                                "     FC FD FE FF\r\n"},
                      DumpCase {"two rows two-digit labels", false, CountingText(5), 4, nullptr,
                                "    00: 00 01 02 03\r\n    04: 04" + Repeat("   ", 3) + "\r\n"},
                      DumpCase {"suffix on every row", false, CountingText(3), 2, "end",
                                "    00: 00 01 end\r\n    02: 02    end\r\n"},
                      DumpCase {"characters of five bytes", true, std::string("AB\x00\x7f ", 5), 5, nullptr,
                                "     41 42 00 7F 20   AB.. \r\n"},
                      DumpCase {"characters padded past the end", true, "xyz", 2, nullptr,
                                "    00: 78 79   xy\r\n    02: 7A      z \r\n"},
                      DumpCase {"forty characters in one row", true, std::string(40, 'q'), 40, nullptr,
                                "    " + Repeat(" 71", 40) + "   " + std::string(40, 'q') + "\r\n"}),
    tirel::test::NameField());

// 300 bytes at 16 per row make 18 full rows and one of 12 bytes. That last row starts at 18 * 16 =
// 288, which is 0120 in hex, and is padded by four empty columns. A row is 59 characters long: 4
// for the indent, 5 for the label, 48 for the bytes and 2 for the line break.
TEST(DumpLabels, ThreeHundredBytesGiveNineteenRowsWithFourDigits)
{
    SSLByteVector out;
    AppendHexDump(out, "    ", Counting(300), 16, nullptr);
    const std::string text = Text(out);
    size_t rows = 0;
    // Stepping by two moves past the line break just found; without it the search would find the
    // same one forever.
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
        ++rows;
    EXPECT_EQ(rows, 19u);
    EXPECT_EQ(text.substr(0, 59), "    0000: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n");
    EXPECT_NE(text.find("\r\n    0010: 10 11"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 59),
              "    0120: 20 21 22 23 24 25 26 27 28 29 2A 2B" + Repeat("   ", 4) + "\r\n");
}

// The label width follows from where the row ends, offset plus row length, and not from the offset
// alone: 128 + 127 = 255 gives two digits, 128 + 128 = 256 gives four, and 65520 + 16 = 65536
// gives eight.
TEST(DumpLabels, LengthsDecideTheLabelWidth)
{
    SSLByteVector two, four, eight;
    // The temporary vector lives until the end of the full statement, so its pointer is valid for
    // this call but must not be kept.
    AppendHexRow(two, "", Counting(255).Bytes(), 128, 127, 128);
    AppendHexRow(four, "", Counting(256).Bytes(), 128, 128, 128);
    SSLByteVector big;
    big.Resize(65536);
    // Stops here if the large buffer could not be had, before its pointer goes to AppendHexRow.
    ASSERT_NE(big.Bytes(), nullptr);
    AppendHexRow(eight, "", big.Bytes(), 65520, 16, 16);
    EXPECT_EQ(Text(two).substr(0, 3), "80:");
    EXPECT_EQ(Text(four).substr(0, 5), "0080:");
    EXPECT_EQ(Text(eight).substr(0, 9), "0000FFF0:");
}

TEST(NameParts, EmptyPartsAreSkipped)
{
    SSLVectorList16 parts;
    // Item 1 is left empty on purpose: it must add neither a line nor a second separator, and
    // nothing may follow the last part.
    parts.Resize(4);
    parts.Item(0).AssignString("Tirel");
    parts.Item(2).AssignString("Berlin");
    parts.Item(3).AssignString("DE");
    SSLByteVector out;
    JoinNameParts(out, parts);
    EXPECT_EQ(Text(out), "Tirel\r\nBerlin\r\nDE");
}

// A record filled by hand: every step of the description in order.
TEST(Description, HandMadeRecordInOrder)
{
    SSLCertificateInfo info;
    info.version = 3;
    info.subjectParts.Resize(2);
    info.subjectParts.Item(0).AssignString("Leaf");
    info.subjectParts.Item(1).AssignString("Org");
    info.issuerParts.Resize(1);
    info.issuerParts.Item(0).AssignString("Root");
    info.serial = "4660";
    info.notBefore = "Jan  1 00:00:00 2020 GMT";
    info.notAfter = "Feb  1 00:00:00 2020 GMT";
    info.fingerprint = Counting(16, 0xA0);
    info.publicKeyAlgorithm = "rsaEncryption";
    info.keyFields.push_back({false, "Public-Key (512 bit):", {}});
    info.keyFields.push_back({false, "Exponent:", Counting(3, 1)});
    // A field with neither label nor data must leave no trace in the text, not even an empty line.
    info.keyFields.push_back({});
    info.signatureAlgorithm = "md5WithRSAEncryption";
    info.signature = Counting(2, 0xEE);
    // The leading true is what adds "(Critical)" after the name.
    info.extensions.push_back({true, "X509v3 Basic Constraints", "CA:TRUE", {}});
    // An extension without a name is dropped together with its value, so "ignored" must not turn
    // up below.
    info.extensions.push_back({false, "", "ignored", {}});
    // Without a text value the raw bytes are dumped on a row of their own. The five bytes stand
    // unpadded in front of their characters, unlike key and signature rows, which are padded to 16
    // columns.
    info.extensions.push_back({false, "Netscape Cert Type", "", Counting(5, 0x3E)});
    SSLByteVector description, subject, issuer;
    DescribeCertificate(info, description, subject, issuer);
    // The padding counts the columns missing from 16: the three exponent bytes leave 13 and the
    // two signature bytes leave 14. The zero byte is appended as std::string(1, '\0') because a
    // "\0" literal would be read as an empty string.
    EXPECT_EQ(Text(description),
              std::string("Certificate version: 3\nSerial number: 4660\nNot valid before:Jan  1 00:00:00 2020 GMT"
                          "\nNot valid after:Feb  1 00:00:00 2020 GMT"
                          "\nFingerprint: A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF"
                          "\n\nPublic key algorithm:rsaEncryption\r\n  Public-Key (512 bit):\r\n  Exponent:\r\n"
                          "     01 02 03" +
                          Repeat("   ", 13) + "\r\n\nSignature algorithm: md5WithRSAEncryption\n\n\n\n     EE EF" +
                          Repeat("   ", 14) +
                          "\r\n"
                          "\nExtensions:\n\r\n  X509v3 Basic Constraints (Critical): CA:TRUE"
                          "\r\n  Netscape Cert Type:\r\n     3E 3F 40 41 42   >?@AB\r\n") +
                  std::string(1, '\0'));
    EXPECT_EQ(Text(subject), std::string("Leaf\r\nOrg") + std::string(1, '\0'));
    EXPECT_EQ(Text(issuer), std::string("Root") + std::string(1, '\0'));
}

// The fingerprint line and the extensions block vanish when there is nothing to show, but the
// labels for dates and key algorithm stay even with empty values. The empty signature adds no row
// after its line breaks.
TEST(Description, WithoutFingerprintOrExtensionsTheStepsAreLeftOut)
{
    SSLCertificateInfo info;
    info.version = 1;
    info.serial = "1";
    info.signatureAlgorithm = "x";
    SSLByteVector description, subject, issuer;
    DescribeCertificate(info, description, subject, issuer);
    EXPECT_EQ(Text(description),
              std::string("Certificate version: 1\nSerial number: 1\nNot valid before:\nNot valid "
                          "after:\n\nPublic key algorithm:\nSignature algorithm: x\n\n\n\n") +
                  std::string(1, '\0'));
}

// In a key-only record the subject parts are ignored: subject and issuer hold just their
// terminator. All 20 fingerprint bytes stay on one line, with no line break after the last one.
TEST(Description, KeyWithoutCertificateEndsWithTheLastByte)
{
    SSLCertificateInfo info;
    info.keyOnly = true;
    info.keyName = "My key";
    info.keyFingerprint = Counting(20, 0x10);
    info.subjectParts.Resize(1);
    info.subjectParts.Item(0).AssignString("not shown");
    SSLByteVector description, subject, issuer;
    DescribeCertificate(info, description, subject, issuer);
    EXPECT_EQ(Text(description),
              std::string("There's currently no certificate assigned to this private key. The full name of the key "
                          "is:\n\n    My key\n\nPublic Key Fingerprint (SHA-1):\n\n  10 11 12 13 14 15 16 17 18 19 1A "
                          "1B 1C 1D 1E 1F 20 21 22 23") +
                  std::string(1, '\0'));
    EXPECT_EQ(Text(subject), std::string(1, '\0'));
    EXPECT_EQ(Text(issuer), std::string(1, '\0'));
}

// Certificates made by openssl: the texts carry what openssl itself reports of them.
struct MadeCase {
    // Used three times: as the test's name, as the name the maker files the certificate under, and
    // as its common name.
    const char* name;
    int bits;
    // Hex digits, as the maker takes them; the description shows a short serial in decimal, so
    // "1234" is expected as 4660. Empty leaves the number to the maker.
    std::string serial;
    std::string extensions;
    std::vector<std::string> expectedPieces;
};

// Combines the fixture with WithParamInterface because TestWithParam would bring in a second
// ::testing::Test base.
class MadeCertificates : public SslGlobalsFixture, public ::testing::WithParamInterface<MadeCase> {
protected:
    // One maker serves all cases of the suite, so the cases need distinct names to keep their
    // certificates apart.
    static void SetUpTestSuite() { s_maker = new CertificateMaker(); }
    static void TearDownTestSuite()
    {
        delete s_maker;
        s_maker = nullptr;
    }
    static CertificateMaker* s_maker;
};

CertificateMaker* MadeCertificates::s_maker = nullptr;

// openssl's "AB:CD:..." as the description writes it: "AB CD ...".
std::string Spaced(std::string text)
{
    for (char& c : text)
        if (c == ':')
            c = ' ';
    return text;
}

// Cuts at the first occurrence of the marker and drops trailing line breaks, so "Modulus=AB\n"
// with the marker "=" gives "AB". A missing marker gives an empty string, which then shows up as a
// failed comparison in the caller.
std::string After(const std::string& text, const std::string& marker)
{
    const size_t at = text.find(marker);
    if (at == std::string::npos)
        return {};
    std::string rest = text.substr(at + marker.size());
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r'))
        rest.pop_back();
    return rest;
}

TEST_P(MadeCertificates, DescriptionCarriesOpensslsFacts)
{
    const MadeCase& c = GetParam();
    // The empty last member means no signer, so the certificate is self-signed; the check that
    // issuer and subject texts are equal relies on that.
    CertificateSpec spec {c.name, std::string("/CN=") + c.name + "/O=Tirel Tests", ""};
    spec.bits = c.bits;
    spec.serial = c.serial;
    spec.extensions = c.extensions;
    const std::string pem = s_maker->Make(spec);
    ASSERT_FALSE(pem.empty());
    const Bytes der = s_maker->Der(c.name);
    SSLCertificateChain chain;
    chain.Resize(1);
    chain.Item(0).AssignBytes(der.data(), static_cast<uint32_t>(der.size()));
    SSLCertificate certificate;
    certificate.SetChain(chain);
    ASSERT_EQ(certificate.Count(), 1u);
    SSLCertificateInfo info;
    certificate.GetInfo(0, info);
    SSLByteVector description, subject, issuer;
    DescribeCertificate(info, description, subject, issuer);
    const std::string text = Text(description);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\0');
    EXPECT_EQ(Text(subject), std::string(c.name) + "\r\nTirel Tests" + std::string(1, '\0'));
    EXPECT_EQ(Text(issuer), Text(subject));
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(text.rfind("Certificate version: 3\nSerial number: ", 0), 0u) << text;
    // The MD5 fingerprint, the modulus rows and the signature rows as openssl prints the numbers.
    const std::string md5 =
        After(ssltest::Openssl({"x509", "-in", pem, "-noout", "-fingerprint", "-md5"}), "Fingerprint=");
    EXPECT_NE(text.find("\nFingerprint: " + Spaced(md5) + "\n\nPublic key algorithm:rsaEncryption\r\n  Public-Key (" +
                        std::to_string(c.bits) + " bit):\r\n  Modulus:\r\n"),
              std::string::npos)
        << text;
    const Bytes modulus = ssltest::FromHex(After(ssltest::Openssl({"x509", "-in", pem, "-noout", "-modulus"}), "="));
    // Builds the label by the dump's own rule: 512 and 1024 bits are 64 and 128 bytes and get
    // "00:", while 2048 bits are 256 bytes and need "0000:".
    std::string firstRow = "    " + std::string(modulus.size() > 16 ? (modulus.size() > 255 ? "0000:" : "00:") : "");
    for (size_t i = 0; i < 16 && i < modulus.size(); ++i) {
        // Exactly room for a blank, two digits and the terminating zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", modulus[i]);
        firstRow += hex;
    }
    EXPECT_NE(text.find("  Modulus:\r\n" + firstRow + "\r\n"), std::string::npos) << text;
    // 01 00 01 is the public exponent 65537, three bytes in a row padded to 16.
    EXPECT_NE(text.find("\r\n  Exponent:\r\n     01 00 01" + Repeat("   ", 13) + "\r\n"), std::string::npos) << text;
    // Only the indent of the signature rows is compared, not their bytes.
    EXPECT_NE(text.find("\nSignature algorithm: sha256WithRSAEncryption\n\n\n\n    "), std::string::npos) << text;
    for (const std::string& piece : c.expectedPieces)
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
}

// The serials cover the three ways of writing them: decimal for a short one, hex after "0x" for 20
// bytes, and for 40 bytes bare hex on lines of 70 digits, here 2 + 68 and then the remaining 10.
// The blank after "Netscape Cert Type:" tells a text value from a dump, which would start on a new
// line.
INSTANTIATE_TEST_SUITE_P(
    Texts, MadeCertificates,
    ::testing::Values(
        MadeCase {"weak512",
                  512,
                  "",
                  "basicConstraints=critical,CA:TRUE",
                  {"\nExtensions:\n\r\n  X509v3 Basic Constraints (Critical):"}},
        MadeCase {"plain1024",
                  1024,
                  "1234",
                  "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature",
                  {"Serial number: 4660\n", "\r\n  X509v3 Key Usage:"}},
        MadeCase {"strong2048", 2048, "", "subjectAltName=DNS:a.test", {"\r\n  X509v3 Subject Alternative Name:"}},
        MadeCase {"serial20",
                  1024,
                  std::string("7E") + std::string(38, '5'),
                  "basicConstraints=CA:FALSE",
                  {"Serial number: 0x7E" + std::string(38, '5') + "\n"}},
        MadeCase {"serial40",
                  1024,
                  std::string("7F") + std::string(78, 'A'),
                  "basicConstraints=CA:FALSE",
                  {"Serial number: \r\n    7F" + std::string(68, 'A') + "\r\n    " + std::string(10, 'A') + "\n"}},
        MadeCase {"netscape",
                  1024,
                  "",
                  "nsComment=made for tests\nnsSslServerName=server.test\nnsCertType=server",
                  {"\r\n  Netscape Comment: made for tests", "\r\n  Netscape SSL Server Name: server.test",
                   "\r\n  Netscape Cert Type: "}}),
    tirel::test::NameField());

}  // namespace
