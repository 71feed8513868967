// tests/ssl/tst_SslStore.cpp
// The security store files: golden bytes from the format tables, upgrades, damaged files, cipher lists and names.
#include "ssl/certs/SSLCertificate.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "tests/ssl/CertificateMaker.h"
#include "tests/ssl/StoreFixture.h"
#include "tests/support/TestNames.h"

#include <sys/stat.h>

namespace {

using ssltest::Bytes;
using ssltest::FromHex;
using ssltest::Hex;

// Checks the security store files byte by byte: what SecurityManager writes for a new store, how
// it reads saved files again, and what it does with old, unknown and damaged ones. Tests place
// bytes with WriteStoreFile, open a manager with Load, then compare its answers and the file as
// hex text. Numbers in the files come in two orders: Le16 and Le32 spell the little-endian flags
// and counts, Block the big-endian length in front of variable data. A file that could be read is
// written back under the current version, while one that could not be read in full keeps its bytes
// even through a save.
const char kNewSettings[] = "03000103"
                            "0000"
                            "0000"
                            "0100"
                            "00000014"
                            "0012"
                            "0005"
                            "0004"
                            "000a"
                            "0009"
                            "0064"
                            "0062"
                            "0008"
                            "0003"
                            "0006"
                            "00000014"
                            "0012"
                            "010080"
                            "0700c0"
                            "030080"
                            "060040"
                            "020080"
                            "040080";

// Spells the bytes lowest first on a host of either byte order: Le32(2) is "02000000".
std::string Le32(uint32_t v)
{
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    return Hex(b, 4);
}

std::string Le16(uint16_t v)
{
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    return Hex(b, 2);
}

// A file block: a big-endian length of width bytes, then the bytes.
std::string Block(const Bytes& bytes, int width)
{
    // Block(Text("nick"), 2) gives "0004" and then "6e69636b". The size must fit in width bytes,
    // since higher bits are dropped: two bytes reach 65535.
    std::string prefix;
    for (int i = width - 1; i >= 0; --i) {
        const uint8_t b = static_cast<uint8_t>(bytes.size() >> (8 * i));
        prefix += Hex(&b, 1);
    }
    // Hex prints "-" for no bytes, which would spoil the hex text, so an empty block is its zero
    // length alone.
    return prefix + (bytes.empty() ? "" : Hex(bytes));
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

class Store : public ssltest::StoreFixture {};

TEST_F(Store, ANewStoreHoldsTheTablesBytes)
{
    auto manager = Load();
    // Each cipher list has an outer four-byte length and an inner two-byte one. The first list
    // holds nine two-byte ids, so the inner length is 18 (0012) and the outer one 20 (00000014).
    // The second holds six three-byte kinds, again 18 and 20.
    EXPECT_EQ(Hex(StoreFile("tlssl.dat")), kNewSettings);
    EXPECT_EQ(Hex(StoreFile("tlcert.dat")),
              "03000103"
              "00000000"
              "00000000"
              "00000000");
    EXPECT_EQ(Hex(StoreFile("tlcacert.dat")),
              "03000103"
              "00000000");
    for (const char* name : {"tlssl.dat", "tlcert.dat", "tlcacert.dat"}) {
        struct stat status;
        ASSERT_EQ(::stat(StorePath(name).c_str(), &status), 0);
        // The mask drops the file type bits; what is left lets only the owner read and write.
        EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
    }
    struct stat status;
    // An empty name gives the path of the store directory itself.
    ASSERT_EQ(::stat(StorePath("").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // The protocols came from the preferences and went back into them.
    EXPECT_FALSE(manager->SSLv2Enabled());
    EXPECT_FALSE(manager->SSLv3Enabled());
    EXPECT_TRUE(manager->TLSv1Enabled());
    EXPECT_EQ(manager->PasswordMode(), 1);
    EXPECT_EQ(manager->StoreVersion(), SecurityManager::kStoreVersion);
}

TEST_F(Store, SettingsRoundTripAndActiveListsGoStrongestFirst)
{
    {
        // This manager is gone before the second one loads, so the values checked further down can
        // only come from the file.
        auto manager = Load();
        // These are positions in the table for the version, not suite ids: 8 stands for 0004 and 9
        // for 0005. The file has them in reverse, 0005 first.
        const uint32_t positions[] = {8, 9};
        manager->SetCiphers(SSLProtocolVersion(3, 0), 2, positions);
        // Given out of table order so that two orders can be told apart. The file holds them
        // reversed as 2, 5, 0 (060040, 010080, 040080), while a load sorts them by position as 5,
        // 2, 0.
        const uint32_t kinds[] = {0, 5, 2};
        manager->SetCiphers(SSLProtocolVersion(2, 0), 3, kinds);
        manager->SetPasswordMode(2);
        ASSERT_TRUE(manager->SaveStore());
    }
    // The lengths shrink with the lists: two ids make 4 inner and 6 outer bytes, three kinds make
    // 9 and 11 (0000000b).
    EXPECT_EQ(Hex(StoreFile("tlssl.dat")),
              "03000103"
              "0000"
              "0000"
              "0200"
              "00000006"
              "0004"
              "0005"
              "0004"
              "0000000b"
              "0009"
              "060040"
              "010080"
              "040080");
    auto manager = Load();
    EXPECT_EQ(manager->PasswordMode(), 2);
    const SSLCipherPreferences& s = manager->Settings();
    ASSERT_EQ(s.activeV3.Count(), 2u);
    EXPECT_EQ(s.activeV3.Item(0).Second(), 0x05);  // RC4-128-SHA first
    EXPECT_EQ(s.activeV3.Item(1).Second(), 0x04);
    // The SSL 2.0 kinds come back in table order, strongest (last) first.
    ASSERT_EQ(s.activeV2.Count(), 3u);
    EXPECT_EQ(s.activeV2.Item(0).Byte(0), 0x01);
    EXPECT_EQ(s.activeV2.Item(1).Byte(0), 0x06);
    EXPECT_EQ(s.activeV2.Item(2).Byte(0), 0x04);
    std::string name;
    bool enabled = false;
    EXPECT_TRUE(manager->GetCipherName(SSLProtocolVersion(3, 0), 9, name, enabled));
    EXPECT_EQ(name, "128 bit C4 (RSA/SHA)");
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(manager->GetCipherName(SSLProtocolVersion(3, 0), 0, name, enabled));
    // A cipher that is not active still has its name; only the flag says it is off.
    EXPECT_FALSE(enabled);
    // Positions run from 0 to 9 here, so 10 is refused.
    EXPECT_FALSE(manager->GetCipherName(SSLProtocolVersion(3, 0), 10, name, enabled));
    // A version without a table of its own gives null.
    EXPECT_EQ(manager->GetDescriptor(SSLProtocolVersion(4, 0), 0), nullptr);
}

TEST_F(Store, AnOldSettingsFileIsUpgraded)
{
    // Only the leading version differs from the current layout. The flags for SSL 2.0 and SSL 3.0
    // and the password mode follow it, then the two cipher lists.
    WriteStoreFile("tlssl.dat",
                   FromHex("01000003"
                           "0000"
                           "0100"
                           "0000"
                           "00000004"
                           "00020005"
                           "00000005"
                           "0003010080"));
    auto manager = Load(0);
    EXPECT_FALSE(manager->SSLv2Enabled());
    EXPECT_TRUE(manager->SSLv3Enabled());
    EXPECT_TRUE(manager->TLSv1Enabled());
    EXPECT_EQ(manager->PasswordMode(), 0);
    // The upgrade replaces the four version bytes and carries the rest over unchanged.
    EXPECT_EQ(Hex(StoreFile("tlssl.dat")),
              "03000103"
              "0000"
              "0100"
              "0000"
              "00000004"
              "00020005"
              "00000005"
              "0003010080");
    // Both certificate files were read (missing, so made) with it.
    EXPECT_EQ(Hex(StoreFile("tlcert.dat")),
              "03000103"
              "00000000"
              "00000000"
              "00000000");
    // The flag read from the file was also passed on to the preferences.
    EXPECT_EQ(prefs->GetEnableSSLv3(), 1);
}

TEST_F(Store, AnUnknownVersionLeavesTheFileAlone)
{
    // The rest of the layout looks plausible, so it is the version alone that stops the read.
    const Bytes unknown = FromHex("00000002"
                                  "0100"
                                  "0100"
                                  "0100"
                                  "00000004"
                                  "00020005"
                                  "00000002"
                                  "0000");
    WriteStoreFile("tlssl.dat", unknown);
    auto manager = Load(0);
    EXPECT_FALSE(manager->SettingsLoaded());
    // The nine suites of a new store are in force, not the single one the file lists.
    EXPECT_EQ(manager->Settings().enabledV3.Count(), 9u);
    // A save after a failed load must not replace a file this code cannot read.
    manager->SaveStore();
    EXPECT_EQ(StoreFile("tlssl.dat"), unknown);
}

TEST_F(Store, WithoutAUserDirectoryNothingIsReadOrWritten)
{
    // Taken away before Load, so the manager never learns of a directory. The settings then count
    // as loaded with nothing to read, but a save reports failure.
    SecurityPreferences::Set(nullptr);
    auto manager = Load();
    EXPECT_TRUE(manager->SettingsLoaded());
    EXPECT_FALSE(manager->SaveStore());
    EXPECT_TRUE(StoreFile("tlssl.dat").empty());
}

// Makes its certificates once for the whole suite and shares them through a static pointer, so
// tests must not change them.
class StoreEntries : public ssltest::StoreFixture {
protected:
    static void SetUpTestSuite()
    {
        s_maker = new ssltest::CertificateMaker();
        ASSERT_FALSE(s_maker->Make({"root", "/CN=Store Root/O=Tirel", ""}).empty());
        // This certificate refers to root by name, so root has to be made first.
        ASSERT_FALSE(s_maker->Make({"unit", "/OU=Unit/L=Town/O=Org", "root"}).empty());
    }
    static void TearDownTestSuite()
    {
        delete s_maker;
        s_maker = nullptr;
    }
    // Lays out one authority entry: an empty nickname, a subject that does not match the
    // certificate, the certificate behind a three-byte length, then warn as 0 and deny as 1. The
    // older form has just these two flags; the current one adds the built-in flag.
    static std::string AuthorityEntry(const std::string& name, bool builtInFlag)
    {
        const Bytes der = s_maker->Der(name);
        return Le16(1) + Block(Text(""), 2) + Block(Text("stale subject"), 2) + Block(der, 3) + Le16(0) + Le16(1) +
            (builtInFlag ? Le16(0) : "");
    }
    static ssltest::CertificateMaker* s_maker;
};

ssltest::CertificateMaker* StoreEntries::s_maker = nullptr;

TEST_F(StoreEntries, OldAuthorityFilesAreUpgradedAndTheirSubjectsRecomputed)
{
    // Both entries lack the third flag. A reader that expected it would take the start of the next
    // entry for it and lose its place.
    WriteStoreFile("tlcacert.dat",
                   FromHex("00000003" + Le32(2) + AuthorityEntry("root", false) + AuthorityEntry("unit", false)));
    {
        auto manager = Load(SecurityManager::AuthorityFile);
        ASSERT_EQ(manager->EntryCount(false), 2u);
        std::string name;
        EXPECT_TRUE(manager->GetEntryName(false, 0, name));
        EXPECT_EQ(name, "Store Root");
        EXPECT_TRUE(manager->GetEntryName(false, 1, name));
        // There is no nickname and no common name, so unit and locality make the name.
        EXPECT_EQ(name, "Unit, Town");
        // Neither flag can be 9, so a value the call failed to fill in would show.
        uint16_t warn = 9, deny = 9;
        EXPECT_NE(manager->GetEntryCertificate(false, 0, &warn, &deny, nullptr), nullptr);
        EXPECT_EQ(warn, 0);
        EXPECT_EQ(deny, 1);
        SSLByteVector subject;
        manager->GetEntryCertificate(false, 0, nullptr, nullptr, nullptr)->GetSubjectName(0, subject);
        // The stored text "stale subject" was replaced by the subject taken from the certificate.
        EXPECT_TRUE(manager->FindEntry(false, 0)->subject.Equal(subject));
    }
    // Written back with three flags per entry and the current version.
    const Bytes written = StoreFile("tlcacert.dat");
    ASSERT_GE(written.size(), 8u);
    // The first eight bytes are the version and the little-endian number of entries.
    EXPECT_EQ(Hex(Bytes(written.begin(), written.begin() + 8)), "03000103" + Le32(2));
    auto manager = Load(SecurityManager::AuthorityFile);
    ASSERT_EQ(manager->EntryCount(false), 2u);
    EXPECT_EQ(manager->FindEntry(false, 1)->builtIn, 0);
    // Right values in the second entry show that the first was written at its full new length,
    // with the third flag.
    EXPECT_EQ(manager->FindEntry(false, 1)->deny, 1);
}

// One damaged file: its name, its content as hex text, and how many entries are still listed after
// the load.
struct DamageCase {
    const char* name;
    const char* file;
    std::string bytes;
    uint32_t entries;  // what stays in memory
};

// An authority entry whose certificate bytes are never parsed while reading.
std::string FakeEntry()
{
    // The entry is 29 bytes long, the last six being the three flags. Cutting three bytes off the
    // end therefore stops the reader in the middle of the flags.
    return Le16(1) + Block(Text("nick"), 2) + Block(Text("subject"), 2) + Block(FromHex("300000"), 3) + Le16(1) +
        Le16(0) + Le16(0);
}

class DamagedStoreFiles : public ssltest::StoreFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreFiles, KeepWhatWasReadAndAreNotWrittenOver)
{
    const DamageCase& c = GetParam();
    const Bytes bytes = FromHex(c.bytes);
    WriteStoreFile(c.file, bytes);
    auto manager = Load();
    const bool personal = std::string(c.file) == "tlcert.dat";
    EXPECT_EQ(manager->EntryCount(personal), c.entries);
    // The file counts as not loaded even when some entries were kept, and the save below then
    // leaves it alone.
    EXPECT_FALSE(personal ? manager->PersonalLoaded() : manager->AuthoritiesLoaded());
    manager->SaveStore();
    EXPECT_EQ(StoreFile(c.file), bytes);
}

std::string Truncated(const std::string& hex, size_t dropBytes)
{
    // Two hex digits make a byte. dropBytes must not exceed the size, because the unsigned
    // subtraction would wrap and return the whole text.
    return hex.substr(0, hex.size() - 2 * dropBytes);
}

// A count of 4294967295 with one entry behind it keeps that entry and stops where the data ends.
// The block claims 65535 bytes and has one; the check values claim 8 and 2147483647 bytes and have
// two and four. With two entries announced and the second cut, the first stays.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStoreFiles,
    ::testing::Values(
        DamageCase {"huge authority count", "tlcacert.dat", "03000103" + Le32(0xFFFFFFFF) + FakeEntry(), 1},
        DamageCase {"authority entry cut short", "tlcacert.dat",
                    Truncated("03000103" + Le32(2) + FakeEntry() + FakeEntry(), 3), 1},
        DamageCase {"block longer than the file", "tlcacert.dat", "03000103" + Le32(1) + Le16(1) + "ffff" + "00", 0},
        DamageCase {"unknown authority version", "tlcacert.dat", "00000004" + Le32(0), 0},
        DamageCase {"personal check value cut", "tlcert.dat",
                    "03000103"
                    "00000008"
                    "0102",
                    0},
        DamageCase {"huge check value length", "tlcert.dat",
                    "03000103"
                    "7fffffff"
                    "01020304",
                    0},
        DamageCase {"empty file", "tlcert.dat", "", 0}),
    tirel::test::NameField());

// The parts come as common name, organization, unit, locality, and a fifth that these names never
// show. A common name wins alone, then unit and locality are joined with a comma, and the
// organization serves only when all of those are empty.
TEST(StoreNames, DisplayNamesPreferTheCommonNameThenUnitAndLocality)
{
    struct Case {
        std::vector<std::string> parts;
        const char* name;
    } cases[] = {
        {{"", "O", "U", "L", "S"}, "U, L"}, {{"", "O", "U", "", ""}, "U"}, {{"CN", "O", "U", "L", ""}, "CN"},
        {{"", "O", "", "L", ""}, "L"},      {{"", "O", "", "", ""}, "O"},  {{"CN", "O", "U", "L"}, ""},
    };
    for (const Case& c : cases) {
        SSLVectorList16 parts;
        // Sized to the case, because the last one passes four parts instead of five and must give
        // an empty name.
        parts.Resize(static_cast<uint32_t>(c.parts.size()));
        for (size_t i = 0; i < c.parts.size(); ++i)
            parts.Item(static_cast<uint32_t>(i)).AssignString(c.parts[i].c_str());
        std::string name;
        SecurityManager::MakeDisplayName(parts, name);
        EXPECT_EQ(name, c.name);
    }
    EXPECT_EQ(SecurityManager::StorePath("/a", "b"), "/a/b");
    EXPECT_EQ(SecurityManager::StorePath("/a/", "b"), "/a/b");
    // An empty directory must not turn into a path at the root, "/b".
    EXPECT_EQ(SecurityManager::StorePath("", "b"), "b");
}

}  // namespace
