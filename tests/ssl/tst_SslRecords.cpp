// tests/ssl/tst_SslRecords.cpp
// SSL 3.0, TLS 1.0 and SSL 2.0 records against python's reference records, and the padding, MAC and header faults.
#include "ssl/records/SSLv2Record.h"
#include "tests/ssl/RecordKit.h"
#include "tests/ssl/SslGlobalsFixture.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

using namespace ssltest;

namespace {

// Compares the record layer with records that python computes independently, in both directions
// and for good and faulty input. RecordSuite runs each suite in the table through KeyedSpec, a
// keyed connection state whose Protect and Open give hex or a short text result such as "plain 23
// ..." or "alert 2 20". RecordFaults instead assembles a body by hand, has the reference encrypt
// it unchanged and then opens it. Sequence number and cipher state advance with every record, so
// records must be opened in the order they were made, and independent runs need a KeyedSpec of
// their own.
struct SuiteCase {
    const char* name;
    const char* version;
    const char* python;  // the reference's suite name
    const char* id;      // suite id or SSL 2.0 kind, hex
    uint32_t macLength;  // 0: the key is the MAC secret (SSL 2.0)
    uint32_t keyLength;
    uint32_t ivLength;
};

class RecordSuite : public SslGlobalsTableFixture<SuiteCase> {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the skip. A skip in SetUp keeps the test body from
        // running, so the still empty keys are not used.
        SslGlobalsTableFixture<SuiteCase>::SetUp();
        if (!HaveCryptodome())
            GTEST_SKIP() << "python3 with Cryptodome is missing: no reference records";
        const SuiteCase& c = GetParam();
        key = Pattern(c.keyLength, 3);
        iv = Pattern(c.ivLength, 5);
        // SSL 2.0 has no separate MAC secret, so the cipher key serves as both. NULL suites have a
        // key length of 0 and run with an empty key.
        mac = c.macLength ? Pattern(c.macLength, 7) : key;
    }

    std::vector<std::string> Reference(uint64_t sequence, uint32_t type, const std::vector<Bytes>& fragments)
    {
        const SuiteCase& c = GetParam();
        std::vector<std::string> args = {
            "record", c.version, c.python, Hex(mac), Hex(key), Hex(iv), std::to_string(sequence), std::to_string(type)};
        for (const Bytes& f : fragments)
            args.push_back(Hex(f));
        // All fragments go into a single call because RC4 and CBC carry their state from one
        // record to the next. Separate calls would begin each record with a fresh cipher.
        return PythonRecords(args);
    }

    KeyedSpec Spec(uint64_t sequence)
    {
        const SuiteCase& c = GetParam();
        return KeyedSpec(c.version, FromHex(c.id), mac, key, iv, sequence);
    }

    std::vector<Bytes> Fragments() const
    {
        std::vector<Bytes> fragments;
        // SSL 2.0 records always carry data behind their MAC.
        if (std::string(GetParam().version) != "2.0")
            fragments.push_back({});
        // The lengths lie below, at and above the 8-byte block, so the padding varies in size.
        // 3000 exceeds the 2048 bytes that Protect handles in one step.
        for (size_t length : {1, 7, 8, 15, 16, 20, 100, 1000, 3000})
            fragments.push_back(Pattern(length, static_cast<uint8_t>(length)));
        return fragments;
    }

    Bytes key, iv, mac;
};

TEST_P(RecordSuite, ProtectsAsTheReference)
{
    const std::vector<Bytes> fragments = Fragments();
    // The second run crosses 2^32: the counter carries into its high word.
    for (uint64_t start : {uint64_t(0), uint64_t(0xFFFFFFFF) - 4}) {
        // The second start is 0xFFFFFFFB: five records use up the low word, and the sixth is
        // number 0x100000000. A counter without the carry would give a wrong MAC from there on.
        const std::vector<std::string> expected = Reference(start, 22, fragments);
        ASSERT_EQ(expected.size(), fragments.size());
        KeyedSpec spec = Spec(start);
        for (size_t i = 0; i < fragments.size(); ++i)
            EXPECT_EQ(spec.Protect(fragments[i], 2048, 22), expected[i]) << "fragment " << i << " from " << start;
        // Each fragment counts as one record, the empty one included, however many steps it took.
        EXPECT_EQ(spec.spec.SequenceNumber(), start + fragments.size());
    }
}

TEST_P(RecordSuite, OpensTheReferenceWholeAndByteByByte)
{
    const std::vector<Bytes> fragments = Fragments();
    // Starts at 0xFFFFFFFC, so the fifth record is the first with a carry, this time on the
    // reading side.
    const uint64_t start = uint64_t(0xFFFFFFFF) - 3;
    const std::vector<std::string> records = Reference(start, 23, fragments);
    ASSERT_EQ(records.size(), fragments.size());
    // SSL 2.0 records have no type byte on the wire, so the reader reports the internal value 509
    // for them.
    const uint32_t type = std::string(GetParam().version) == "2.0" ? 509 : 23;
    KeyedSpec whole = Spec(start);
    // Both readers see the same records but need their own state, since opening a record moves the
    // cipher and the counter on.
    KeyedSpec bytewise = Spec(start);
    for (size_t i = 0; i < fragments.size(); ++i) {
        const std::string expected = "plain " + std::to_string(type) + " " + Hex(fragments[i]);
        EXPECT_EQ(whole.Open(FromHex(records[i])), expected) << "fragment " << i;
        EXPECT_EQ(bytewise.Open(FromHex(records[i]), 1, 1), expected) << "fragment " << i;
    }
}

// The MAC length is 20 for SHA-1 and 16 for MD5, and only the block ciphers have an IV. The 40-bit
// SSL 2.0 kinds also take 16 key bytes, so they share a python suite with their 128-bit
// counterparts and differ in the kind alone.
INSTANTIATE_TEST_SUITE_P(Records, RecordSuite,
                         ::testing::Values(SuiteCase {"tls NULL-SHA", "3.1", "null-sha", "0002", 20, 0, 0},
                                           SuiteCase {"tls RC4-MD5", "3.1", "rc4-md5", "0004", 16, 16, 0},
                                           SuiteCase {"tls RC4-SHA", "3.1", "rc4-sha", "0005", 20, 16, 0},
                                           SuiteCase {"tls DES-SHA", "3.1", "des-sha", "0009", 20, 8, 8},
                                           SuiteCase {"tls 3DES-SHA", "3.1", "3des-sha", "000a", 20, 24, 8},
                                           SuiteCase {"ssl3 NULL-SHA", "3.0", "null-sha", "0002", 20, 0, 0},
                                           SuiteCase {"ssl3 RC4-MD5", "3.0", "rc4-md5", "0004", 16, 16, 0},
                                           SuiteCase {"ssl3 RC4-SHA", "3.0", "rc4-sha", "0005", 20, 16, 0},
                                           SuiteCase {"ssl3 DES-SHA", "3.0", "des-sha", "0009", 20, 8, 8},
                                           SuiteCase {"ssl3 3DES-SHA", "3.0", "3des-sha", "000a", 20, 24, 8},
                                           SuiteCase {"ssl2 RC4-128", "2.0", "rc4-md5", "010080", 0, 16, 0},
                                           SuiteCase {"ssl2 RC4-40", "2.0", "rc4-md5", "020080", 0, 16, 0},
                                           SuiteCase {"ssl2 RC2-128", "2.0", "rc2-md5", "030080", 0, 16, 8},
                                           SuiteCase {"ssl2 RC2-40", "2.0", "rc2-md5", "040080", 0, 16, 8},
                                           SuiteCase {"ssl2 DES-64", "2.0", "des-md5", "060040", 0, 8, 8},
                                           SuiteCase {"ssl2 3DES-192", "2.0", "3des-md5", "0700c0", 0, 24, 8}),
                         tirel::test::NameField());

// Records built by hand (MAC and padding chosen by the test) and encrypted by the reference.
class RecordFaults : public SslGlobalsFixture {
protected:
    void SetUp() override
    {
        SslGlobalsFixture::SetUp();
        if (!HaveCryptodome())
            GTEST_SKIP() << "python3 with Cryptodome is missing: no reference records";
    }

    // MAC of data under the version with the test's secret at sequence 0.
    Bytes Mac(const std::string& version, const std::string& digest, const Bytes& data, const Bytes& padding = {})
    {
        // Sequence 0 and type 23 are what a fresh reader expects of its first application data
        // record. With other values a correctly built body would fail its MAC.
        return FromHex(PythonRecords({"mac", version, digest, Hex(secret), "0", "23", Hex(data), Hex(padding)})[0]);
    }

    // Encrypts body as it stands; headerPad is the SSL 2.0 header's padding length.
    Bytes Raw(const std::string& version, const std::string& suite, const Bytes& body, int headerPad = 0)
    {
        // RC4 takes the first 16 bytes of the 24-byte key, DES the first 8, and the rest get it
        // whole. "3des-sha" does not match "des", because rfind with position 0 looks only at the
        // start. OpenWith passes all 24 bytes, and the two sides agree because the cipher uses the
        // same leading ones.
        const size_t keyLength = suite.rfind("rc4", 0) == 0 ? 16 : suite.rfind("des", 0) == 0 ? 8 : key.size();
        const Bytes suiteKey(key.begin(), key.begin() + static_cast<long>(keyLength));
        return FromHex(PythonRecords(
            {"raw", version, suite, Hex(suiteKey), Hex(iv), "23", std::to_string(headerPad), Hex(body)})[0]);
    }

    std::string OpenWith(const std::string& version, const char* id, const Bytes& wire)
    {
        // A new KeyedSpec for each call starts at the first record, which is where Mac and Raw
        // place theirs.
        KeyedSpec spec(version, FromHex(id), version == "2.0" ? key : secret, key, iv);
        return spec.Open(wire);
    }

    static Bytes Join(std::initializer_list<Bytes> parts)
    {
        Bytes all;
        for (const Bytes& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    Bytes secret = Pattern(20, 9);
    Bytes key = Pattern(24, 11);
    Bytes iv = Pattern(8, 13);
    Bytes data = Pattern(11, 17);
};

// An expected value of "data" stands for a successful open that returns the data. Anything else is
// the literal result, such as an alert.
struct PaddingCase {
    const char* name;
    const char* version;
    Bytes padding;  // behind data and MAC; its last byte is the length byte
    const char* expected;
    size_t dataLength = 11;
};

class RecordPadding : public RecordFaults, public ::testing::WithParamInterface<PaddingCase> {};

TEST_P(RecordPadding, IsCheckedByVersion)
{
    const PaddingCase& c = GetParam();
    const Bytes data = Pattern(c.dataLength, 17);
    // The MAC covers the data and not the padding, so it is valid in each case and a refusal comes
    // from the padding alone.
    const Bytes body = Join({data, Mac(c.version, "sha1", data), c.padding});
    ASSERT_EQ(body.size() % 8, 0u) << "the case must fill whole blocks";
    std::string expected = c.expected;
    if (expected == "data")
        expected = "plain 23 " + Hex(data);
    // TLS allows padding longer than a block but checks its bytes: 17 bytes of value 16 pass, a
    // single wrong one fails. SSL 3.0 ignores the contents and limits the length instead: a last
    // byte of 7 passes, while 8 and 16 are refused. In the case that reaches into the MAC, 40
    // bytes with a length byte of 16 would leave 23, and the bytes taken from the MAC do not have
    // the value 16.
    EXPECT_EQ(OpenWith(c.version, "000a", Raw(c.version, "3des-sha", body)), expected);
}

// 11 bytes of data (unless the case says otherwise) and 20 of MAC leave one byte to fill the
// fourth block.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordPadding,
    ::testing::Values(
        PaddingCase {"tls one byte", "3.1", {0x00}, "data"},
        PaddingCase {"tls long correct padding", "3.1", Bytes(17, 16), "data"},
        PaddingCase {
            "tls wrong padding byte", "3.1", {0x07, 0x08, 0x09, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, "alert 2 20"},
        PaddingCase {"tls padding past the data", "3.1", {0x40}, "alert 2 20"},
        PaddingCase {"tls padding into the MAC", "3.1", Bytes(9, 0x10), "alert 2 20"},
        PaddingCase {"ssl3 free padding bytes", "3.0", {0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0x07}, "data", 12},
        PaddingCase {"ssl3 padding length byte of a block", "3.0", {0, 0, 0, 0, 0, 0, 0, 0, 0x08}, "alert 2 20"},
        PaddingCase {"ssl3 padding past a block", "3.0", Bytes(17, 16), "alert 2 20"}),
    tirel::test::NameField());

TEST_F(RecordFaults, EmptyFragmentIsCheckedAndDeliversNothing)
{
    // RC4 needs no padding, so the whole body is the 20-byte MAC. It must still be checked
    // although there is no data to deliver, as the changed copy shows.
    const Bytes macOnly = Mac("3.1", "sha1", {});
    EXPECT_EQ(OpenWith("3.1", "0005", Raw("3.1", "rc4-sha", macOnly)), "plain 23 -");
    Bytes wrong = macOnly;
    wrong[3] ^= 1;
    EXPECT_EQ(OpenWith("3.1", "0005", Raw("3.1", "rc4-sha", wrong)), "alert 2 20");
}

TEST_F(RecordFaults, RecordShorterThanItsMacIsABadMac)
{
    // 19 and 5 bytes cannot hold a 20-byte SHA-1 MAC. The reader must notice this before it
    // subtracts the MAC length, and it reports bad_record_mac (20) as for a wrong MAC.
    EXPECT_EQ(OpenWith("3.1", "0005", Raw("3.1", "rc4-sha", Pattern(19, 1))), "alert 2 20");
    EXPECT_EQ(OpenWith("3.0", "0002", Raw("3.0", "null-sha", Pattern(5, 1))), "alert 2 20");
}

TEST_F(RecordFaults, WrongMacIsABadMac)
{
    Bytes body = Join({data, Mac("3.1", "sha1", data)});
    // The MAC was computed over the original data and one data bit is changed afterwards, before
    // encryption. The record thus decrypts normally and fails only in the comparison.
    body[0] ^= 0x80;
    EXPECT_EQ(OpenWith("3.1", "0005", Raw("3.1", "rc4-sha", body)), "alert 2 20");
}

TEST_F(RecordFaults, PartialBlockIsADecryptionFailure)
{
    Bytes wire = Raw("3.1", "3des-sha", Pattern(32, 2));
    wire.pop_back();
    // Byte 4 is the low byte of the length in the header. It has to drop from 32 to 31 with the
    // body, or the reader would wait for the missing byte instead of refusing the partial block.
    wire[4] = 31;
    EXPECT_EQ(OpenWith("3.1", "000a", wire), "alert 2 21");
    // An empty body is a multiple of the block size but has no room for even a padding length
    // byte, so it gets the same decryption_failed alert (21).
    EXPECT_EQ(OpenWith("3.1", "000a", FromHex("1703010000")), "alert 2 21");
}

TEST_F(RecordFaults, SslV2PaddingAsLongAsTheBodyIsMalformed)
{
    // Header padding 24 of a 24-byte body: nothing is left for MAC and data.
    const Bytes body = Pattern(24, 4);
    EXPECT_EQ(OpenWith("2.0", "060040", Raw("2.0", "des-md5", body, 24)), "alert 511 47");
}

TEST_F(RecordFaults, OversizedHeadersAreRefusedBeforeTheBody)
{
    KeyedSpec spec("3.1", FromHex("0005"), secret, Pattern(16, 1), {});
    // 18433 bytes announced: refused on the five header bytes alone.
    EXPECT_EQ(spec.Open(FromHex("1703014801")), "alert 2 47");
    // 0x4800 is 18432, or 16384 + 2048, the most a protected record may announce. The header is
    // accepted, and the result is "incomplete" because the body has not arrived.
    EXPECT_EQ(spec.Open(FromHex("1703014800")), "incomplete");
    std::unique_ptr<SSLRecord> plain(spec.manager->CreateRecord(0));
    // A record without protection has the lower limit of 16384, and 0x4001 announces one byte
    // more.
    const Bytes header = FromHex("1603014001");
    uint32_t left = 5;
    plain->Decode(header.data(), left);
    EXPECT_EQ(plain->Alert(), (SSLAlertValue {2, 47}));
    // The length is checked before any buffer is reserved, so a header alone cannot make the
    // reader allocate memory.
    EXPECT_EQ(plain->Capacity(), 0u);
}

TEST_F(RecordFaults, FilledBlocksGetAWholeBlockOfPadding)
{
    KeyedSpec spec("3.1", FromHex("0009"), secret, Pattern(8, 1), iv);
    // 4 bytes of data and 20 of MAC fill three blocks: eight bytes of 7 follow.
    const std::string record = spec.Protect(Pattern(4, 1));
    // The length is 0x20: 24 bytes of content and 8 of padding. The padding length byte needs room
    // of its own, so a body that already fills its blocks grows by another whole one.
    EXPECT_EQ(record.substr(0, 10), "1703010020");
    KeyedSpec opener("3.1", FromHex("0009"), secret, Pattern(8, 1), iv);
    EXPECT_EQ(opener.Open(FromHex(record)), "plain 23 " + Hex(Pattern(4, 1)));
}

TEST_F(RecordFaults, SslV2HeaderFollowsThePadding)
{
    // The top bit of the first byte tells the two headers apart. Set, it means two bytes and no
    // padding, so 0x8015 is a length of 21. Clear, it means a third byte follows with the padding
    // length.
    KeyedSpec stream("2.0", FromHex("010080"), Pattern(16, 1), Pattern(16, 1), {});
    // No padding: the two-byte header, 16 + 5 bytes.
    EXPECT_EQ(stream.Protect(Pattern(5, 1)).substr(0, 4), "8015");
    KeyedSpec block("2.0", FromHex("060040"), Pattern(8, 1), Pattern(8, 1), iv);
    // 16 + 5 bytes need 3 of padding: a three-byte header announcing 24 bytes, 3 of them padding.
    EXPECT_EQ(block.Protect(Pattern(5, 1)).substr(0, 6), "001803");
    // 16 + 8 fill three blocks: no padding and the two-byte header.
    EXPECT_EQ(block.Protect(Pattern(8, 1)).substr(0, 4), "8018");
}

TEST_F(RecordFaults, SslV2BodyTheHeaderCannotAnnounceNeverLeaves)
{
    // 16386 bytes need 6 of padding to reach a multiple of 8, which gives 16392. The three-byte
    // header has 14 bits for the length, so the writer must report an error and not send a
    // truncated length.
    KeyedSpec block("2.0", FromHex("060040"), Pattern(8, 1), Pattern(8, 1), iv);
    // 16 + 16370 bytes need padding, so a three-byte header, which holds at most 16383.
    EXPECT_EQ(block.Protect(Pattern(16370, 1)), "alert 511 336");
    KeyedSpec ok("2.0", FromHex("060040"), Pattern(8, 1), Pattern(8, 1), iv);
    // A fragment of exactly kPlainLimit bytes must still go out, which shows that the constant
    // lies on the permitted side of the limit.
    EXPECT_NE(ok.Protect(Pattern(SSLv2Record::kPlainLimit, 1)).substr(0, 5), "alert");
}

TEST_F(RecordFaults, SixteenKilobytesTakeEightSteps)
{
    const Bytes fragment = Pattern(16384, 21);
    const Bytes rc4 = Pattern(16, 2);
    // The "-" stands for the empty IV, as RC4 has none.
    const std::vector<std::string> expected =
        PythonRecords({"record", "3.1", "rc4-sha", Hex(secret), Hex(rc4), "-", "0", "23", Hex(fragment)});
    ASSERT_EQ(expected.size(), 1u);
    KeyedSpec spec("3.1", FromHex("0005"), secret, rc4, {});
    uint32_t steps = 0;
    // 16384 bytes at 2048 a step make 8 steps. The output must equal a reference made in one pass,
    // so the RC4 state and the running MAC have to survive between the steps.
    EXPECT_EQ(spec.Protect(fragment, 2048, 23, &steps), expected[0]);
    EXPECT_EQ(steps, 8u);
}

}  // namespace
