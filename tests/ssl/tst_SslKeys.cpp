// tests/ssl/tst_SslKeys.cpp
// Key derivation, finished hashes and record MACs of the three versions, against python3 and openssl.
#include "ssl/keys/SSLv2KeyManager.h"
#include "ssl/keys/SSLv3KeyManager.h"
#include "ssl/keys/TLS1KeyManager.h"
#include "ssl/records/SSLRecord.h"
#include "ssl/items/WireFormat.h"
#include "tests/ssl/SslPeers.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

namespace {

using ssltest::Bytes;
using ssltest::Hex;

// The suite number goes to our tool, while cipher, digest and the four sizes go to the reference.
// The test itself reads v to decide whether an IV is passed, and for ssl2 it takes the lengths of
// the master key and key argument from k and v.
struct KeysCase {
    const char* name;
    const char* version;
    int suite;
    const char* cipher;  // openssl's name, or null for no encryption
    const char* digest;
    int m, k, v, e;
};

// The tool is told only the suite number and must find the sizes, digest and cipher by itself,
// whereas the reference gets them spelled out. A new row therefore needs values that agree with
// the suite, or the comparison fails even though the derivation is right.
constexpr KeysCase kKeyCases[] = {
    {"ssl3 RC4 MD5", "ssl3", 8, "rc4", "md5", 16, 16, 0, 0},
    {"ssl3 export RC4 40", "ssl3", 2, "rc4", "md5", 16, 16, 0, 5},
    {"ssl3 export RC2 40", "ssl3", 1, "rc2-cbc", "md5", 16, 16, 8, 5},
    {"ssl3 3DES SHA", "ssl3", 7, "des-ede3-cbc", "sha1", 20, 24, 8, 0},
    {"ssl3 export DES 56", "ssl3", 4, "des-cbc", "sha1", 20, 8, 8, 8},
    {"tls1 RC4 SHA", "tls1", 9, "rc4", "sha1", 20, 16, 0, 0},
    {"tls1 export DES40 SHA", "tls1", 3, "des-cbc", "sha1", 20, 8, 8, 5},
    {"tls1 export RC4 56", "tls1", 5, "rc4", "sha1", 20, 16, 0, 7},
    {"tls1 DES SHA", "tls1", 6, "des-cbc", "sha1", 20, 8, 8, 0},
    {"tls1 null SHA", "tls1", 0, nullptr, "sha1", 20, 0, 0, 0},
    {"ssl2 DES MD5", "ssl2", 12, "des-cbc", "md5", 16, 8, 8, 0},
    {"ssl2 RC4 MD5", "ssl2", 15, "rc4", "md5", 16, 16, 0, 0},
    {"ssl2 3DES MD5", "ssl2", 14, "des-ede3-cbc", "md5", 16, 24, 8, 0},
    {"ssl2 RC2 MD5", "ssl2", 13, "rc2-cbc", "md5", 16, 16, 8, 0},
};

std::map<std::string, std::string> Lines(const std::string& text)
{
    std::map<std::string, std::string> lines;
    std::istringstream in(text);
    std::string name, value;
    // Words are read in pairs, so a name printed without a value would shift every pair after it.
    // A repeated name keeps its last value.
    while (in >> name >> value)
        lines[name] = value;
    return lines;
}

class KeyDerivation : public ::testing::TestWithParam<KeysCase> {};

TEST_P(KeyDerivation, MatchesTheReference)
{
    const KeysCase& c = GetParam();
    const bool v2 = std::string(c.version) == "ssl2";
    ssltest::ScratchFolder folder;
    const std::string handshake = folder.Write("handshake", ssltest::Pattern(700, 4));
    // The probe is 24 bytes, three blocks of 8, because the block ciphers below run with -nopad
    // and accept only whole blocks.
    const std::string probeHex = Hex(ssltest::Pattern(24, 8));
    std::vector<std::string> inputs;
    if (v2) {
        // SSL 2 has no premaster secret: the master key is an input, with the challenge and
        // connection id in place of the two randoms. For RC4 v is 0, so the key argument is empty.
        inputs = {"--master",        Hex(ssltest::Pattern(c.k, 1)), "--challenge", Hex(ssltest::Pattern(16, 2)),
                  "--connection-id", Hex(ssltest::Pattern(16, 3)),  "--key-arg",   Hex(ssltest::Pattern(c.v, 5))};
    } else {
        inputs = {"--premaster",     Hex(ssltest::Pattern(48, 1)), "--client-random", Hex(ssltest::Pattern(32, 2)),
                  "--server-random", Hex(ssltest::Pattern(32, 3))};
    }
    std::vector<std::string> reference = {"keys",
                                          c.version,
                                          std::to_string(c.m),
                                          std::to_string(c.k),
                                          std::to_string(c.v),
                                          std::to_string(c.e),
                                          c.digest,
                                          "--handshake",
                                          handshake};
    // Both command lines end with the same inputs, so a difference in the results can only come
    // from the derivation.
    reference.insert(reference.end(), inputs.begin(), inputs.end());
    std::map<std::string, std::string> want = Lines(ssltest::Python(reference));
    // Looking up a missing name in the map yields an empty string rather than an error, so a
    // reference script that printed nothing has to be caught here.
    ASSERT_FALSE(want.empty());

    std::vector<std::string> args = {"keys",    c.version, std::to_string(c.suite), "--handshake", handshake,
                                     "--probe", probeHex};
    args.insert(args.end(), inputs.begin(), inputs.end());
    int status = -1;
    const std::string output = ssltest::Tool(args, &status);
    ASSERT_EQ(status, 0);

    // The whole output is compared as one string. The pieces must be added in the order the tool
    // prints them: master, block, the client and server lines, then the hashes.
    std::string expected;
    // For SSL 2 the master key was given, not derived, so no master line is expected.
    if (!v2)
        expected += "master " + want["master"] + "\n";
    // The length is counted in bytes, hence the conversion from hex first: 128 hex digits are
    // printed as 64.
    expected += "block " + std::to_string(ssltest::FromHex(want["block"]).size()) + " " + want["block"] + "\n";
    const std::string probeFile = folder.Write("probe", ssltest::FromHex(probeHex));
    for (const char* side : {"client-write", "server-write"}) {
        const std::string s(side);
        const std::string secret = want[s + "-mac"];
        // The MAC is taken over the probe as the first record of a connection, with sequence
        // number 0 and type 23, application data. The script ends its output with a line feed,
        // which is cut off below.
        const std::string mac = ssltest::Python({"mac", c.version, c.digest, secret, "0", "23", probeFile});
        // Without a cipher the probe must come back unchanged, as in the row with the null cipher.
        std::string probe = probeHex;
        if (c.cipher) {
            // RC4, RC2 and single DES live in openssl's legacy provider. Naming a provider stops
            // the default one from loading by itself, so both are listed.
            std::vector<std::string> enc = {
                "enc", "-provider", "legacy", "-provider",      "default", std::string("-") + c.cipher,
                "-e",  "-nopad",    "-K",     want[s + "-key"], "-in",     probeFile};
            // RC4 is a stream cipher and has no IV; only rows with a non-zero v pass one.
            if (c.v)
                enc.insert(enc.end(), {"-iv", want[s + "-iv"]});
            probe = ssltest::OpensslBytes(enc, folder);
        }
        expected += s + " mac=" + mac.substr(0, mac.find('\n')) + " probe=" + probe + "\n";
    }
    if (v2) {
        // The SSL 2 manager has no such hashes to show, and the tool prints a dash in each place.
        expected += "finished client -\nfinished server -\nverify-hashes -\n";
    } else {
        expected += "finished client " + want["finished-client"] + "\n";
        expected += "finished server " + want["finished-server"] + "\n";
        expected += "verify-hashes " + want["verify-hashes"] + "\n";
    }
    EXPECT_EQ(output, expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDerivation, ::testing::ValuesIn(kKeyCases), tirel::test::NameField());

TEST(KeyDerivation, TlsMasterSecretMatchesOpensslKdf)
{
    const std::string premaster = Hex(ssltest::Pattern(48, 21));
    const std::string cr = Hex(ssltest::Pattern(32, 22)), sr = Hex(ssltest::Pattern(32, 23));
    const std::string output =
        ssltest::Tool({"keys", "tls1", "9", "--premaster", premaster, "--client-random", cr, "--server-random", sr});
    // In TLS 1.0 the master secret is 48 bytes of the PRF over the premaster, with the label
    // "master secret" followed by the client and then the server random. The digest name MD5-SHA1
    // selects that PRF. openssl joins the seed options in the order given, so swapping the label
    // or the randoms would change the result.
    std::string kdf =
        ssltest::Openssl({"kdf", "-keylen", "48", "-kdfopt", "digest:MD5-SHA1", "-kdfopt", "hexsecret:" + premaster,
                          "-kdfopt", "seed:master secret", "-kdfopt", "hexseed:" + cr + sr, "TLS1-PRF"});
    // openssl prints upper-case hex with colons, the tool plain lower case, so only the hex digits
    // are kept and lowered.
    std::string hex;
    for (char ch : kdf)
        if (std::isxdigit(static_cast<unsigned char>(ch)))
            hex += static_cast<char>(std::tolower(ch));
    EXPECT_EQ(output.substr(0, output.find('\n')), "master " + hex);
}

// The block holds a MAC secret and a key for each side, plus IVs if they are taken from it. That
// gives 2 * (16 + 16) = 64 for RC4-128, 2 * (16 + 5) = 42 for RC4-40 and 2 * (20 + 5) = 50 for
// DES40. Export suites thus draw only the short key from the block, and the DES40 IVs are not part
// of it.
TEST(KeyDerivation, KeyBlockSizes)
{
    // RC4-128 with MD5: 64 bytes; export RC4-40 with MD5: 42; export DES40 with SHA in TLS: 50.
    auto blockLength = [](const char* version, const char* suite) {
        // The master secret is passed directly, so only the expansion into the key block is
        // exercised.
        const std::string output =
            ssltest::Tool({"keys", version, suite, "--master", Hex(ssltest::Pattern(48, 1)), "--client-random",
                           Hex(ssltest::Pattern(32, 2)), "--server-random", Hex(ssltest::Pattern(32, 3))});
        const size_t at = output.find("block ");
        // Six characters skip "block ", and the number ends at the following space. Output without
        // a block line gives -1, which matches none of the expected sizes.
        return at == std::string::npos ? -1 : std::stoi(output.substr(at + 6));
    };
    EXPECT_EQ(blockLength("ssl3", "8"), 64);
    EXPECT_EQ(blockLength("ssl3", "2"), 42);
    EXPECT_EQ(blockLength("tls1", "3"), 50);
}

// A null padding means that the argument is left off the command line. Sequence is 64 bits wide
// because some rows go past 32 bits.
struct MacCase {
    const char* name;
    const char* version;
    const char* digest;
    int secretLength;
    uint64_t sequence;
    int type;
    size_t length;
    const char* padding;
};

class RecordMac : public ::testing::TestWithParam<MacCase> {};

TEST_P(RecordMac, MatchesTheReference)
{
    const MacCase& c = GetParam();
    ssltest::ScratchFolder folder;
    const std::string data = folder.Write("data", ssltest::Pattern(c.length, 6));
    const std::string secret = Hex(ssltest::Pattern(c.secretLength, 7));
    // The tool and the script take the same arguments in the same positions, so one list serves
    // both.
    std::vector<std::string> args = {
        "mac", c.version, c.digest, secret, std::to_string(c.sequence), std::to_string(c.type), data};
    if (c.padding)
        args.push_back(c.padding);
    const std::string ours = ssltest::Tool(args);
    std::string theirs = ssltest::Python(args);
    // Both strings still end in their line feed, so the comparison covers the complete output.
    EXPECT_EQ(ours, "mac " + theirs);
    // Only TLS uses the standard HMAC; SSL 2 and SSL 3 have MAC constructions of their own, so
    // openssl can act as a second witness for these rows alone.
    if (std::string(c.version) == "tls1" && c.secretLength > 0) {
        // HMAC over the header and data, by openssl.
        Bytes input(13);
        // The 13 bytes are 8 of sequence number, 1 of type, 2 of version (3, 1) and 2 of length.
        // They are part of the MAC input, so their order matters as much as their values.
        uint8_t* p = WriteSequenceNumber(input.data(), c.sequence);
        *p++ = static_cast<uint8_t>(c.type);
        *p++ = 3;
        *p++ = 1;
        // This is the length of the data alone, without header or MAC; it is 0 in the row with an
        // empty record.
        WriteUint16(p, static_cast<uint32_t>(c.length));
        const Bytes body = ssltest::ReadAll(data);
        input.insert(input.end(), body.begin(), body.end());
        std::string hmac =
            ssltest::Openssl({"mac", "-digest", std::string(c.digest) == "md5" ? "MD5" : "SHA1", "-macopt",
                              "hexkey:" + secret, "-in", folder.Write("hmac", input), "HMAC"});
        for (char& ch : hmac)
            ch = static_cast<char>(std::tolower(ch));
        EXPECT_EQ(ours, "mac " + hmac);
    }
}

// A few rows sit on edges. The ssl2 sequence 0x1FFFFFFFF exceeds the 32 bits that SSL 2 hashes, so
// both sides must reduce it alike. 0xFFFFFFFFFF needs the upper half of the 8-byte TLS number. A
// secret of 100 bytes is longer than SHA-1's 64-byte block, so HMAC has to hash it down first.
INSTANTIATE_TEST_SUITE_P(Macs, RecordMac,
                         ::testing::Values(MacCase {"ssl2 md5", "ssl2", "md5", 16, 5, 0, 100, "0000000000"},
                                           MacCase {"ssl2 no padding", "ssl2", "md5", 24, 0x1FFFFFFFFull, 0, 16384,
                                                    nullptr},
                                           MacCase {"ssl3 md5", "ssl3", "md5", 16, 0, 23, 16384, nullptr},
                                           MacCase {"ssl3 sha1", "ssl3", "sha1", 20, 1234567, 22, 1, nullptr},
                                           MacCase {"tls1 md5", "tls1", "md5", 16, 3, 23, 1000, nullptr},
                                           MacCase {"tls1 sha1", "tls1", "sha1", 20, 0xFFFFFFFFFFull, 21, 0, nullptr},
                                           MacCase {"tls1 long secret", "tls1", "sha1", 100, 9, 23, 77, nullptr}),
                         tirel::test::NameField());

// The pair goes in, toLevel and toDescription are what it must be rewritten to, and send is
// whether the alert may go to the peer.
struct AlertCase {
    const char* name;
    const char* version;
    uint32_t level, description;
    uint32_t toLevel, toDescription;
    bool send;
};

class AlertMapping : public ::testing::TestWithParam<AlertCase> {};

TEST_P(AlertMapping, PerVersion)
{
    const AlertCase& c = GetParam();
    std::unique_ptr<SSLKeyManager> manager;
    const std::string version = c.version;
    if (version == "ssl2")
        manager = std::make_unique<SSLv2KeyManager>();
    else if (version == "ssl3")
        manager = std::make_unique<SSLv3KeyManager>();
    else
        manager = std::make_unique<TLS1KeyManager>();
    // CheckAlert rewrites this value in place, also when it answers false: for ssl3 the pair 511,
    // 80 becomes 2, 47 although nothing is to be sent. A caller that still needs the original pair
    // has to keep a copy.
    SSLAlertValue alert {c.level, c.description};
    EXPECT_EQ(manager->CheckAlert(alert), c.send);
    EXPECT_EQ(alert, (SSLAlertValue {c.toLevel, c.toDescription}));
}

// The same description maps differently by version. 336 goes out as 80 in TLS but becomes an
// unsent 47 in SSL 3, and 317 becomes a sent 45 in SSL 3 while TLS keeps it and does not send it.
// SSL 3 lacks several TLS descriptions, so 48, 51 and 70 turn into 46, 42 and 40. In these rows a
// level of 511 always ends up as 2, fatal.
INSTANTIATE_TEST_SUITE_P(Alerts, AlertMapping,
                         ::testing::Values(AlertCase {"tls1 own internal", "tls1", 511, 80, 2, 80, true},
                                           AlertCase {"ssl3 own internal", "ssl3", 511, 80, 2, 47, false},
                                           AlertCase {"ssl3 decryption failed", "ssl3", 2, 21, 2, 20, true},
                                           AlertCase {"ssl3 unknown ca", "ssl3", 1, 48, 1, 46, true},
                                           AlertCase {"ssl3 decrypt error", "ssl3", 2, 51, 2, 42, true},
                                           AlertCase {"ssl3 protocol version", "ssl3", 2, 70, 2, 40, true},
                                           AlertCase {"ssl3 317", "ssl3", 1, 317, 1, 45, true},
                                           AlertCase {"ssl3 336", "ssl3", 511, 336, 2, 47, false},
                                           AlertCase {"ssl3 close", "ssl3", 1, 0, 1, 0, true},
                                           AlertCase {"tls1 296", "tls1", 511, 296, 2, 40, true},
                                           AlertCase {"tls1 317", "tls1", 1, 317, 2, 317, false},
                                           AlertCase {"tls1 336", "tls1", 511, 336, 2, 80, true},
                                           AlertCase {"tls1 other", "tls1", 1, 554, 2, 554, false},
                                           AlertCase {"ssl2 bad certificate", "ssl2", 1, 42, 1, 42, true},
                                           AlertCase {"ssl2 296", "ssl2", 511, 296, 2, 296, true},
                                           AlertCase {"ssl2 close", "ssl2", 1, 0, 2, 0, false}),
                         tirel::test::NameField());

TEST(KeyManagers, VersionsAndCloseNotify)
{
    SSLv2KeyManager v2;
    SSLv3KeyManager v3;
    TLS1KeyManager tls;
    SSLProtocolVersion version;
    v2.GetVersion(version);
    EXPECT_EQ(version, SSLProtocolVersion(2, 0));
    v3.GetVersion(version);
    EXPECT_EQ(version, SSLProtocolVersion(3, 0));
    tls.GetVersion(version);
    EXPECT_EQ(version, SSLProtocolVersion(3, 1));
    EXPECT_FALSE(v2.SendsCloseNotify());
    EXPECT_TRUE(v3.SendsCloseNotify());
    // The records of each format: plaintext and protected bodies have their own limits.
    std::unique_ptr<SSLRecord> plain(tls.CreateRecord(0));
    // The argument selects the kind of record: 0 plaintext, 1 protected. Protected bodies may be
    // 2048 bytes longer, 16384 + 2048 = 18432, to leave room for what protection adds. The caller
    // owns each record.
    std::unique_ptr<SSLRecord> secured(tls.CreateRecord(1));
    std::unique_ptr<SSLRecord> old(v2.CreateRecord(1));
    EXPECT_EQ(plain->GetVersion(), SSLProtocolVersion(3, 1));
    EXPECT_EQ(plain->MaximumBody(), 16384u);
    EXPECT_EQ(secured->MaximumBody(), 18432u);
    // SSL 2 records carry no content type, so the record reports 509, a value that no one-byte
    // type on the wire can have. Its MAC stands before the data, unlike in SSL 3 and TLS, and code
    // that takes a body apart has to ask MacFirst().
    EXPECT_EQ(old->GetContentType(), 509u);
    EXPECT_TRUE(old->MacFirst());
}

}  // namespace
