// tests/ssl/tst_SslCertificateInstall.cpp
// Installing certificate files made by openssl (DER, PEM, PKCS #7, certificate sequences), each result bit, built-in roots.
#include "ssl/certs/SSLCertificate.h"
#include "ssl/seams/CertificateQuestion.h"
#include "ssl/store/BuiltInAuthorities.h"
#include "ssl/store/CertificateBundle.h"
#include "ssl/store/CertificateImport.h"
#include "ssl/store/KeyGeneration.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/vectors/SSLCertificateChain.h"
#include "tests/ssl/CertificateMaker.h"
#include "tests/ssl/StoreFixture.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

namespace {

using ssltest::Bytes;

// Answers the install questions in order (none left: no) and records their modes.
class ScriptedQuestions : public CertificateQuestion {
public:
    // The mode is recorded before the answers are looked at, so a question that has no scripted
    // answer still shows up in modes.
    bool Ask(const CertificateQuestionInfo& info) override
    {
        modes += (modes.empty() ? "" : " ") + std::to_string(info.mode);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    // Used up from the front, one per question. Tests assign the whole list anew before an
    // install, which also drops answers left over from the install before.
    std::vector<bool> answers;
    // Blank-separated in the order asked: a mode 1 question followed by a mode 2 question gives "1
    // 2".
    std::string modes;
};

// Set between SetUpTestSuite and TearDownTestSuite of the running suite. Test parameters are built
// before that, so FileCase holds bare file names and the test bodies turn them into paths with P.
ssltest::CertificateMaker* g_maker = nullptr;

std::string P(const std::string& name)
{
    return g_maker->Path(name);
}

// The files every case draws from, made once.
void MakeFiles()
{
    using ssltest::CertificateSpec;
    ssltest::CertificateMaker& m = *g_maker;
    // Issuers are made before what they sign: the third field names an earlier certificate, or is
    // empty for a root. A failing ASSERT leaves MakeFiles at once, so the files after it are not
    // made.
    ASSERT_FALSE(m.Make({"root", "/CN=Install Root/O=Tirel Tests", ""}).empty());
    ASSERT_FALSE(m.Make({"inter", "/CN=Install Intermediate/O=Tirel Tests", "root"}).empty());
    CertificateSpec leaf {"leaf", "/CN=leaf.install.test/O=Tirel Tests", "inter"};
    leaf.extensions = "basicConstraints=CA:FALSE";
    ASSERT_FALSE(m.Make(leaf).empty());
    // The last two strings bound the validity as YYMMDDhhmmssZ, a single month that is already
    // past. The "expired" case depends on SetUp putting the store on the real clock.
    CertificateSpec expired {"expired", "/CN=Expired Root", "", 1024, "sha256", "200101000000Z", "200201000000Z"};
    ASSERT_FALSE(m.Make(expired).empty());
    // Another root of the same name with its own key, and an intermediate under it.
    ASSERT_FALSE(m.Make({"rival", "/CN=Install Root/O=Tirel Tests", ""}).empty());
    ASSERT_FALSE(m.Make({"rivalinter", "/CN=Rival Intermediate/O=Tirel Tests", "rival"}).empty());
    auto run = [](const std::vector<std::string>& args) { ssltest::Openssl(args); };
    // The bundle keeps the order of the -certfile arguments. chain.p7 has the intermediate ahead
    // of its root and disorder.p7 the reverse; the same two certificates are then expected to give
    // bits 0 and bits 4.
    run({"crl2pkcs7", "-nocrl", "-certfile", P("inter.pem"), "-certfile", P("root.pem"), "-outform", "DER", "-out",
         P("chain.p7")});
    run({"crl2pkcs7", "-nocrl", "-certfile", P("root.pem"), "-certfile", P("inter.pem"), "-outform", "DER", "-out",
         P("disorder.p7")});
    run({"crl2pkcs7", "-nocrl", "-certfile", P("rivalinter.pem"), "-certfile", P("rival.pem"), "-outform", "DER",
         "-out", P("rival.p7")});
    run({"crl2pkcs7", "-nocrl", "-certfile", P("inter.pem"), "-outform", "DER", "-out", P("inter.p7")});
    const std::string both = "cat '" + P("inter.pem") + "' '" + P("root.pem") + "' > '" + P("pair.pem") + "'";
    ASSERT_EQ(std::system(both.c_str()), 0);
    // nseq writes the certificate sequence as PEM. The asn1parse call after it prints nothing and
    // serves to write the same structure out as plain DER.
    run({"nseq", "-toseq", "-in", P("pair.pem"), "-out", P("pair.nseq.pem")});
    run({"asn1parse", "-in", P("pair.nseq.pem"), "-out", P("pair.nseq"), "-noout"});
    // A key block first, then the certificate.
    const std::string keyFirst = "cat '" + P("root.key") + "' '" + P("root.pem") + "' > '" + P("keyfirst.pem") + "'";
    ASSERT_EQ(std::system(keyFirst.c_str()), 0);
    // The SignedData without its ContentInfo: the [0] element's contents.
    const Bytes p7 = ssltest::ReadAll(P("chain.p7"));
    ASSERT_GT(p7.size(), 30u);
    // Size of the tag and length bytes of the element at this offset. A length byte below 0x80 is
    // the length itself, so 2; otherwise its low seven bits count the length bytes that follow, so
    // 30 82 hh ll gives 2 + 2 = 4.
    auto headerLength = [&](size_t at) { return p7[at + 1] < 0x80 ? 2 : 2 + (p7[at + 1] & 0x7F); };
    size_t at = static_cast<size_t>(headerLength(0));
    // The object's length is taken as a single byte. The signedData identifier is 06 09 and nine
    // bytes, so behind a 4-byte outer header this step moves from 4 to 15, and a 4-byte [0] header
    // then moves it to 19.
    at += 2 + p7[at + 1];  // the content type object
    at += static_cast<size_t>(headerLength(at));
    // Copying to the end of the file is right because the [0] element is the last thing in the
    // ContentInfo, so nothing trails the SignedData.
    g_maker->Folder().Write("bare.p7", Bytes(p7.begin() + static_cast<long>(at), p7.end()));
    // The ContentInfo of indefinite length, as BER writers give it.
    Bytes indefinite = {0x30, 0x80};
    // Just the outermost header is swapped for 30 80 and closed by the two zero bytes; the
    // elements inside keep their definite lengths.
    indefinite.insert(indefinite.end(), p7.begin() + headerLength(0), p7.end());
    indefinite.insert(indefinite.end(), {0x00, 0x00});
    g_maker->Folder().Write("indefinite.p7", indefinite);
    // The header announces 0xFFFF = 65535 bytes and two follow.
    g_maker->Folder().Write("garbage.der", Bytes {0x30, 0x82, 0xFF, 0xFF, 0x06, 0x01});
}

// One install and what must be true after it. The fields read, bits and committed are compared
// with the outcome of InstallCertificateFile, authorities with the store as read back from disk.
struct FileCase {
    const char* name;
    std::vector<std::string> before;  // installed first as authorities
    std::string file;
    uint32_t mode;
    bool read;
    // Result bits, 0 when there is nothing to report. A set bit does not by itself stop the
    // commit: the table expects 16 and 64 with a commit, but 1, 4 and 1024 without one.
    uint32_t bits;
    bool committed;
    std::string authorities;  // afterwards: names with warn and deny
};

// Serves TEST_P and TEST_F alike; GetParam may be called in the TEST_P body alone, as plain tests
// have no parameter. Each suite on this fixture, BuiltIns included, makes its own set of files and
// deletes it again.
class Installs : public ssltest::StoreFixture, public ::testing::WithParamInterface<FileCase> {
protected:
    static void SetUpTestSuite()
    {
        g_maker = new ssltest::CertificateMaker();
        MakeFiles();
    }
    static void TearDownTestSuite()
    {
        delete g_maker;
        g_maker = nullptr;
    }
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The certificates are made now: dates are checked against the real clock.
        SecurityClock::Set(0);
        CertificateQuestion::Install(&questions);
    }
    void TearDown() override
    {
        // The question object is a member of the fixture, so the global hook has to let go of it
        // before the fixture is destroyed.
        CertificateQuestion::Install(nullptr);
        StoreFixture::TearDown();
    }
    // Lists the authorities in store order, for example "Install Intermediate/10, Install
    // Root/10", where the first digit is warn and the second deny.
    static std::string Authorities()
    {
        SecurityManager* manager = SecurityManager::LiveOrCreate();
        std::string text;
        // FindEntry gives null past the last entry, which ends the loop.
        for (uint32_t n = 0; SSLCertificateEntry* entry = manager->FindEntry(false, n); ++n) {
            std::string name;
            manager->GetEntryName(false, n, name);
            text += (n ? ", " : "") + name + "/" + std::to_string(entry->warn) + std::to_string(entry->deny);
        }
        return text;
    }
    ScriptedQuestions questions;
};

TEST_P(Installs, BitsCommitAndStore)
{
    const FileCase& c = GetParam();
    passwords.answers = {"pw", "pw", "pw", "pw"};
    for (const std::string& name : c.before) {
        // One yes per install. These run with the default flags, which is why their entries end in
        // "/00" while the install under test leaves "/10".
        questions.answers = {true};
        ASSERT_TRUE(InstallCertificateFile(kInstallAuthority, P(name).c_str()).committed) << name;
    }
    // The store files exist before the install, as after any earlier run.
    SecurityManager::LiveOrCreate()->LoadStore(SecurityManager::BothFiles);
    ASSERT_TRUE(SecurityManager::LiveOrCreate()->SaveStore());
    // Kept as hex so that a refused install can be shown to have left the file byte for byte as it
    // was.
    const std::string before = ssltest::Hex(StoreFile("tlcacert.dat"));
    // The number of questions is not checked in this test, so a yes that is not needed does no
    // harm.
    questions.answers = {true, true};
    const CertificateInstallOutcome outcome = InstallCertificateFile(c.mode, P(c.file).c_str(), true, false);
    EXPECT_EQ(outcome.read, c.read);
    EXPECT_EQ(outcome.bits, c.bits);
    EXPECT_EQ(outcome.committed, c.committed);
    if (!c.committed) {
        EXPECT_EQ(ssltest::Hex(StoreFile("tlcacert.dat")), before);
    }
    // What a later run reads from the files.
    DestroySecurityManager();
    // With the old manager gone, Authorities has to create a new one, so the list reflects the
    // saved files and not objects still in memory.
    EXPECT_EQ(Authorities(), c.authorities);
}

// These repeat the CN parts of the subjects in MakeFiles, because an entry without a name of its
// own is listed by its CN. Change them together.
const std::string kRoot = "Install Root";
const std::string kInter = "Install Intermediate";

// The pairs worth comparing: inter.der alone reports 16 for its absent issuer yet is stored, while
// inter.p7 with root.der stored first reports 0. rival.p7 reports 64 because its root shares a
// subject with the stored one; the stored root stays as it was and just the Rival Intermediate is
// added.
INSTANTIATE_TEST_SUITE_P(
    Install, Installs,
    ::testing::Values(
        FileCase {"der certificate", {}, "root.der", kInstallAuthority, true, 0, true, kRoot + "/10"},
        FileCase {"pem with a key block first", {}, "keyfirst.pem", kInstallAuthority, true, 0, true, kRoot + "/10"},
        FileCase {"pkcs7 with content info",
                  {},
                  "chain.p7",
                  kInstallAuthority,
                  true,
                  0,
                  true,
                  kInter + "/10, " + kRoot + "/10"},
        FileCase {"pkcs7 without content info",
                  {},
                  "bare.p7",
                  kInstallAuthority,
                  true,
                  0,
                  true,
                  kInter + "/10, " + kRoot + "/10"},
        FileCase {"pkcs7 of indefinite length",
                  {},
                  "indefinite.p7",
                  kInstallAuthority,
                  true,
                  0,
                  true,
                  kInter + "/10, " + kRoot + "/10"},
        FileCase {"certificate sequence",
                  {},
                  "pair.nseq",
                  kInstallAuthority,
                  true,
                  0,
                  true,
                  kInter + "/10, " + kRoot + "/10"},
        FileCase {"out of order", {}, "disorder.p7", kInstallAuthority, true, 4, false, ""},
        FileCase {"issuer missing", {}, "inter.der", kInstallAuthority, true, 16, true, kInter + "/10"},
        FileCase {"issuer stored",
                  {"root.der"},
                  "inter.p7",
                  kInstallAuthority,
                  true,
                  0,
                  true,
                  kRoot + "/00, " + kInter + "/10"},
        FileCase {"expired", {}, "expired.der", kInstallAuthority, true, 1024, false, ""},
        FileCase {"same subject other contents",
                  {"root.der"},
                  "rival.p7",
                  kInstallAuthority,
                  true,
                  64,
                  true,
                  kRoot + "/00, Rival Intermediate/10"},
        FileCase {"user certificate without key",
                  {"root.der", "inter.der"},
                  "leaf.der",
                  kInstallPersonal,
                  true,
                  1,
                  false,
                  kRoot + "/00, " + kInter + "/00"},
        FileCase {"garbage", {}, "garbage.der", kInstallAuthority, false, 0, false, ""}),
    tirel::test::NameField());

TEST_F(Installs, DecliningInstallsNothing)
{
    questions.answers = {false};
    const CertificateInstallOutcome outcome = InstallCertificateFile(kInstallAuthority, P("root.der").c_str());
    EXPECT_TRUE(outcome.declined);
    EXPECT_FALSE(outcome.committed);
    // A single question was asked, and the no to it ended the install.
    EXPECT_EQ(questions.modes, "1");
    EXPECT_EQ(Authorities(), "");
}

// A key made for a KEYGEN field gets its certificate: the personal entry is found by key id.
TEST_F(Installs, AnIssuedCertificateLandsOnItsGeneratedKey)
{
    passwords.answers = {"pw", "pw", "pw", "pw", "pw"};
    questions.answers = {true};
    ASSERT_TRUE(InstallCertificateFile(kInstallAuthority, P("root.der").c_str()).committed);
    std::vector<char> text(16384);
    ASSERT_EQ(GeneratePrivateKey("", 512, text.data(), 16384), 1);
    std::string line;
    // The generated text may be broken into lines, but the request file below takes one value per
    // line, so the newlines are dropped. The buffer is zero-filled, which bounds the loop.
    for (const char* p = text.data(); *p; ++p)
        if (*p != '\n')
            line += *p;
    ssltest::ScratchFolder folder;
    // With -spkac, openssl ca takes the subject from these name=value lines and the public key
    // from the SPKAC value, and writes the certificate as DER.
    const std::string spkac = "CN=Key Owner\nO=Tirel Tests\nSPKAC=" + line + "\n";
    const std::string request = folder.Write("req.spkac", Bytes(spkac.begin(), spkac.end()));
    const std::string issued = folder.Path("issued.der");
    ssltest::Openssl({"ca", "-batch", "-config", P("ca.cnf"), "-spkac", request, "-cert", P("root.pem"), "-keyfile",
                      P("root.key"), "-md", "sha256", "-out", issued});
    ASSERT_FALSE(ssltest::ReadAll(issued).empty());
    questions.answers = {true};
    // Drops the "1" left by the root's install, so the check below sees this install's question
    // alone.
    questions.modes.clear();
    CertificateInstallOutcome outcome = InstallCertificateFile(kInstallPersonal, issued.c_str());
    EXPECT_EQ(outcome.bits, 0u);
    EXPECT_TRUE(outcome.committed);
    EXPECT_EQ(questions.modes, "2");
    // Every committed import makes a new live manager.
    auto live = [] { return SecurityManager::LiveOrCreate(); };
    // Still one personal entry: the certificate joined the entry that key generation made. The
    // manager is fetched anew through live() each time, since a pointer kept from before an import
    // would be stale.
    ASSERT_EQ(live()->EntryCount(true), 1u);
    ASSERT_NE(live()->FindEntry(true, 0)->Certificate(), nullptr);
    std::string name;
    live()->GetEntryName(true, 0, name);
    EXPECT_EQ(name, "Key Owner");
    // The PEM rule sees the key and installs it as personal too; the same certificate again is fine.
    const std::string pem = folder.Path("issued.pem");
    ssltest::Openssl({"x509", "-inform", "DER", "-in", issued, "-out", pem});
    questions.answers = {true};
    outcome = InstallCertificateFile(kInstallAuthority, pem.c_str());
    EXPECT_EQ(outcome.bits, 0u);
    // The file was offered as an authority, yet the root is still the sole authority.
    EXPECT_EQ(live()->EntryCount(false), 1u);
    // Another certificate for the same key is refused.
    const std::string second = folder.Path("second.der");
    // The same request signed with sha1 in place of sha256 gives different certificate bytes over
    // the same public key.
    ssltest::Openssl({"ca", "-batch", "-config", P("ca.cnf"), "-spkac", request, "-cert", P("root.pem"), "-keyfile",
                      P("root.key"), "-md", "sha1", "-out", second});
    questions.answers = {true};
    outcome = InstallCertificateFile(kInstallPersonal, second.c_str());
    EXPECT_EQ(outcome.bits, 256u);
    EXPECT_FALSE(outcome.committed);
}

TEST(Bundles, AnyBytesDecodeToNothingOrCertificates)
{
    // A constructed element of indefinite length nested past the limit is refused.
    Bytes deep;
    // Forty openings followed by forty end marks are balanced, 160 bytes in all, so the depth is
    // what gets this refused and not a missing end.
    for (int i = 0; i < 40; ++i) {
        deep.push_back(0x30);
        deep.push_back(0x80);
    }
    for (int i = 0; i < 40; ++i) {
        deep.push_back(0);
        deep.push_back(0);
    }
    CertificateContainer container;
    const uint8_t* p = deep.data();
    EXPECT_FALSE(DecodeContainerOrSignedData(container, p, deep.size()));
    // A refusal leaves the caller's read position where it was.
    EXPECT_EQ(p, deep.data());
    // The first header is skipped because IndefiniteLength is given the contents. A negative
    // result means that no end was accepted.
    EXPECT_LT(IndefiniteLength(deep.data() + 2, deep.size() - 2), 0);
    // A shallow one is measured.
    const Bytes shallow = {0x30, 0x80, 0x04, 0x01, 0x41, 0x00, 0x00};
    // The contents are 04 01 41, three bytes; the end mark 00 00 is not counted.
    EXPECT_EQ(IndefiniteLength(shallow.data() + 2, shallow.size() - 2), 3);
    // A length past the bytes left.
    const Bytes longer = {0x30, 0x84, 0x7F, 0xFF, 0xFF, 0xFF, 0x06};
    p = longer.data();
    EXPECT_FALSE(DecodeContainerOrSignedData(container, p, longer.size()));
    EXPECT_TRUE(container.certificates.empty());
}

struct BuiltInCase {
    const char* name;
    uint32_t storeVersion;
    int added;
};

class BuiltIns : public Installs {};

TEST_F(BuiltIns, GeneratedRootsAreAddedMarkedOrReplaced)
{
    const Bytes root = g_maker->Der("root");
    const Bytes inter = g_maker->Der("inter");
    const Bytes expired = g_maker->Der("expired");
    const Bytes rival = g_maker->Der("rival");
    // The rows hold bare pointers into the byte vectors above, which must outlive every use of the
    // table. The third row has no bytes and the fourth offers five bytes of a certificate; neither
    // may add an entry.
    const BuiltInAuthorityRow rows[] = {
        {root.data(), static_cast<uint32_t>(root.size()), 1, 1, false, nullptr, 0x03010001},
        {inter.data(), static_cast<uint32_t>(inter.size()), 0, 0, false, "Named Intermediate", 0x03010003},
        {nullptr, 0, 0, 0, false, "no bytes", 0x03010001},
        {expired.data(), 5, 0, 0, false, "cut short", 0x03010001},
    };
    ASSERT_TRUE(CreateSecurityEditCopy());
    SecurityManager& manager = *SecurityManager::EditCopy();
    const uint32_t base = manager.EntryCount(false);
    // Rows no newer than the given store version are passed over, so 0x03010001 lets in just the
    // 0x03010003 intermediate. With version 0 the next call considers all four rows and adds the
    // root, the intermediate being there already.
    EXPECT_EQ(InstallBuiltInCAs(manager, 0x03010001, rows, 4), 1);
    EXPECT_EQ(manager.EntryCount(false), base + 1);
    EXPECT_EQ(InstallBuiltInCAs(manager, 0, rows, 4), 1);
    ASSERT_EQ(manager.EntryCount(false), base + 2);
    std::string name;
    manager.GetEntryName(false, base, name);
    // The name in the row wins over the certificate's CN; the root's row has none, so the CN is
    // shown for it.
    EXPECT_EQ(name, "Named Intermediate");
    manager.GetEntryName(false, base + 1, name);
    EXPECT_EQ(name, "Install Root");
    EXPECT_EQ(manager.FindEntry(false, base + 1)->warn, 1);
    EXPECT_EQ(manager.FindEntry(false, base + 1)->deny, 1);
    EXPECT_EQ(manager.FindEntry(false, base + 1)->builtIn, 1);
    // Installed again: nothing new, the entries stay marked.
    EXPECT_EQ(InstallBuiltInCAs(manager, 0, rows, 4), 0);
    // A root of the same name with another key does not replace the stored one.
    const BuiltInAuthorityRow replacing[] = {
        {rival.data(), static_cast<uint32_t>(rival.size()), 0, 0, true, nullptr, 0x03010003}};
    // The row asks for replacement and matches by name, but its key differs, so nothing is added
    // and the count stays.
    EXPECT_EQ(InstallBuiltInCAs(manager, 0, replacing, 1), 0);
    EXPECT_EQ(manager.EntryCount(false), base + 2);
}

TEST_F(BuiltIns, TheProgramsTableHasThirteenRowsAndInstallsNone)
{
    size_t count = 0;
    const BuiltInAuthorityRow* rows = BuiltInAuthorityTable(count);
    EXPECT_EQ(count, 13u);
    EXPECT_TRUE(rows[5].replace && rows[11].replace);
    EXPECT_STREQ(rows[6].name, "TC TrustCenter, Germany, Class 0 CA");
    int newer = 0;
    for (size_t i = 0; i < count; ++i)
        newer += rows[i].version > 0x03010001 ? 1 : 0;
    EXPECT_EQ(newer, 2);
    SecurityManager* manager = SecurityManager::LiveOrCreate();
    // Creating the live manager over a fresh store does not bring in the table's rows by itself.
    EXPECT_EQ(manager->EntryCount(false), 0u);
}

}  // namespace
