// tests/core/tst_PrefsGroups.cpp
// Preference operations beyond single keys: identities, cache sizes, records, file types and menus.
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsCoreSettings.h"
#include "core/prefs/PrefsServices.h"

#include "tests/core/PrefsFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using tirel::test::PrefsFixture;

// Runs on PrefsFixture's home directory helpers. A test that needs another ini file writes it
// first, calls Start() again and goes on with the new reference.
class PrefsGroupTest : public PrefsFixture {};

struct VersionCase {
    int identity;
    int code;
    const char* version;
};

// GoogleTest finds this overload through the argument's namespace and prints a failing case as
// "2/7" instead of raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.identity << "/" << c.code;
}

class UserAgentVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(UserAgentVersionTest, GivesVersionText)
{
    // An unknown code falls back to the text of code 1, so 2/7 gives 4.73, while identities 0 and
    // 1 give empty text rather than null.
    EXPECT_STREQ(Prefs::GetUserAgentVersion(GetParam().identity, GetParam().code), GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(Versions, UserAgentVersionTest,
                         ::testing::Values(VersionCase {2, 0, "5.0"}, VersionCase {2, 1, "4.73"},
                                           VersionCase {2, 2, "3.0"}, VersionCase {2, 7, "4.73"},
                                           VersionCase {3, 2, "5.0"}, VersionCase {0, 0, ""}, VersionCase {1, 2, ""}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so both numbers go in, as in identity_2_code_7.
                             return "identity_" + std::to_string(info.param.identity) + "_code_" +
                                 std::to_string(info.param.code);
                         });

TEST_F(PrefsGroupTest, IdentityFollowsOlderKeyWhenNegative)
{
    Prefs& p = Start();
    EXPECT_EQ(p.GetSpoofUserAgentID(), 2);
    EXPECT_STREQ(p.GetUserAgentVersionText(), "4.73");
    WriteHomeFile("tirel.ini", "[User Agent]\nMozilla Three=1\nSpoof Version Code=2\n");
    Prefs& again = Start();
    // With code 2, identity 2 would give 3.0 and identity 3 gives 5.0, so this text shows that
    // Mozilla Three=1 selected identity 3.
    EXPECT_STREQ(again.GetUserAgentVersionText(), "5.0");
    again.SetUserAgentSpoofing(3, 0);
    EXPECT_STREQ(again.GetUserAgentVersionText(), "5.0");
    char buffer[8];
    // No UA key is set, so the template call reports 0, yet the identity for it is still
    // available.
    EXPECT_EQ(again.GetUserAgentTemplate(buffer, sizeof buffer), 0);
    EXPECT_EQ(again.GetUserAgentTemplateIdentity(), 3);
}

class RecordingServices : public PrefsServices {
public:
    // Keeps every size in call order, so the test can check both the value and the number of
    // calls.
    void SetDiskCacheSize(long bytes) override { sizes.push_back(bytes); }
    std::vector<long> sizes;
};

TEST_F(PrefsGroupTest, DiskCacheSizeCombinesBothKeys)
{
    WriteHomeFile("tirel.ini", "[Disk Cache]\nSize=1000\nSize H=1\n");
    Prefs& p = Start();
    // Size H counts blocks of 65536: 1 * 65536 + 1000 = 66536.
    EXPECT_EQ(p.GetSizeH(), 66536);
    WriteHomeFile("tirel.ini", "[Disk Cache]\nSize=65535\nSize H=20\n");
    Prefs& big = Start();
    // 20 * 65536 + 65535 = 1376255, which is cut to the upper limit 999999.
    EXPECT_EQ(big.GetSizeH(), 999999);

    RecordingServices services;
    PrefsServices::Install(&services);
    EXPECT_EQ(big.SetDiskCacheSize(70000), 1);
    EXPECT_EQ(big.GetSizeH(), 70000);
    // The setter takes kilobytes and the service gets bytes: 70000 * 1024 = 71680000. The
    // one-element vector also proves a single call.
    EXPECT_EQ(services.sizes, std::vector<long> {70000L * 1024});
}

TEST_F(PrefsGroupTest, ExpiriesInSeconds)
{
    Prefs& p = Start();
    EXPECT_EQ(p.GetDocsExpirySeconds(), 18000);
    EXPECT_EQ(p.GetFigsExpirySeconds(), 18000);
    EXPECT_EQ(p.GetOtherExpirySeconds(), 18000);
    EXPECT_EQ(p.SetFigsExpiry(1, 2, 3), 1);
    // One day is 1440 minutes and two hours are 120, so 1563 minutes give 93780 seconds.
    EXPECT_EQ(p.GetFigsExpirySeconds(), ((1440 + 120) + 3) * 60);
    int days, hours, minutes;
    p.GetFigsExpiry(&days, &hours, &minutes);
    // Weighting the parts by 100, 10 and 1 checks all three and their order in one comparison.
    EXPECT_EQ(days * 100 + hours * 10 + minutes, 123);
    // The defaults are 10 days and 10 hours: 250 hours or 900000 seconds.
    EXPECT_EQ(p.GetLinkExpirySeconds(), (10 * 24 + 10) * 3600);
}

TEST_F(PrefsGroupTest, ImportRecordsCopyAndDelete)
{
    WriteHomeFile("tirel.ini", "[HotListWindow]\nINSTALL_NS3IMPORT=done once\n");
    Prefs& p = Start();
    char small[5];
    // Five bytes hold four characters and the terminator, so "done once" is cut to "done". Without
    // a buffer the call returns the full length, 9, and a missing record gives -1.
    EXPECT_EQ(p.GetNS3ImportDone(small, sizeof small), 4);
    EXPECT_STREQ(small, "done");
    EXPECT_EQ(p.GetNS3ImportDone(nullptr, 0), 9);
    EXPECT_EQ(p.GetIE32ImportDone(small, sizeof small), -1);

    // Null removes the key from the changes and the user file.
    EXPECT_EQ(p.SetNS3ImportDone("again"), 1);
    EXPECT_EQ(p.SetNS3ImportDone(nullptr), 1);
    EXPECT_EQ(p.GetNS3ImportDone(nullptr, 0), -1);
    // Loads the user file's entries into the store, so the next null call has to remove one of
    // those and not just a pending change.
    p.Store().LoadUser();
    EXPECT_EQ(p.SetNS3ImportDone(nullptr), 1);
    EXPECT_EQ(p.Store().Read("HotListWindow", "INSTALL_NS3IMPORT"), nullptr);
}

TEST_F(PrefsGroupTest, SettersWithoutReaderWriteTheirKeys)
{
    Prefs& p = Start();
    EXPECT_EQ(p.SetWindowsStorageFile("/saved/windows"), 1);
    EXPECT_STREQ(p.Store().Read("User Prefs", "Windows Storage File"), "/saved/windows");
    // The saved-windows file always lives in the configuration directory.
    EXPECT_EQ(std::string(p.GetWindowsStorageFile()), HomePath(".tirel/tirel.win"));

    EXPECT_EQ(p.SetInstallation(nullptr), 1);
    // A null text is stored as an empty entry here, unlike the import records, where null removes
    // the key.
    EXPECT_STREQ(p.Store().Read("System", "Installation"), "");
    EXPECT_FALSE(p.ReadTitle());
    p.Store().DropChanges();
    WriteHomeFile("tirel.ini", "[User Prefs]\nTitle= My Title \n");
    Prefs& again = Start();
    EXPECT_TRUE(again.ReadTitle());
    EXPECT_STREQ(again.GetTitle(), "My Title");
}

TEST_F(PrefsGroupTest, GuardedSettersIgnoreUnusableInput)
{
    Prefs& p = Start();
    EXPECT_EQ(p.SetSourceViewer(""), 0);
    EXPECT_EQ(p.SetSourceViewer(nullptr), 0);
    EXPECT_STREQ(p.GetSourceViewer(), "xedit");
    // The only slash is the first character, so no directory is left before it and the call is
    // refused, like a name without a slash.
    EXPECT_EQ(p.SetOpenDirFromFile("/file-at-root"), 0);
    EXPECT_EQ(p.SetOpenDirFromFile("no-slash"), 0);
    EXPECT_EQ(p.GetOpenDir(), nullptr);
    EXPECT_EQ(p.GetTableDrivenFlag(5), -1);
    EXPECT_EQ(p.SetTableDrivenFlag(5, 1), -1);
    EXPECT_EQ(p.SetSecurityProtocols(3, 1), 0);
    EXPECT_EQ(p.SetSpecialInfo(3, "x"), 0);
    // A refused call must leave nothing pending, or a later commit would write it.
    EXPECT_FALSE(p.Store().HasChanges());
}

TEST_F(PrefsGroupTest, FramesStayOnWhateverTheFileSays)
{
    WriteHomeFile("tirel.ini", "[Extensions]\nFrames=0\n");
    Prefs& p = Start();
    EXPECT_EQ(p.GetFrames(), 0);
    p.ForceFramesOn();
    EXPECT_EQ(p.GetFrames(), 1);
    // Forcing frames on changes just the cached value, so the user's Frames=0 is not overwritten
    // by a commit.
    EXPECT_FALSE(p.Store().HasChanges());
}

TEST_F(PrefsGroupTest, CommitRightAfterStartWritesOnlyConfigurationDirectory)
{
    Prefs& p = Start();
    EXPECT_TRUE(p.Commit());
    // With no pending changes Commit succeeds without creating the user file.
    EXPECT_EQ(UserFileText(), "<missing>");
    ASSERT_EQ(p.SetUserDirectory(HomePath(".tirel").c_str()), 1);
    EXPECT_TRUE(p.Commit());
    EXPECT_EQ(UserFileText(), "\n[User Prefs]\nTirel Directory=" + HomePath(".tirel") + "\n");
}

TEST_F(PrefsGroupTest, FileTypesAndProviderMenu)
{
    Prefs& p = Start("misc.ini");
    EXPECT_EQ(p.GetFileTypeMimeType(3), "text/plain");
    EXPECT_EQ(p.GetFileTypeProgram(3), "less");
    EXPECT_EQ(p.GetFileTypeExtensions(3), "");
    EXPECT_EQ(p.GetFileTypeAction(3), 44);  // 300 as a signed 8-bit number
    EXPECT_EQ(p.GetFileTypeAction(4), 99);

    // Enumeration stops at the first entry without value; '~' stands for '='.
    p.Store().LoadAll();
    std::string key, value;
    std::vector<std::string> seen;
    // True starts the enumeration from the first entry and false continues it, so the flag must be
    // true just once.
    for (bool more = p.EnumerateFileTypes(key, value, true); more; more = p.EnumerateFileTypes(key, value, false))
        seen.push_back(key + ":" + value);
    EXPECT_EQ(seen, (std::vector<std::string> {"text/html=x:html", "image/png:png"}));

    p.ReadISPMenuItems();
    EXPECT_STREQ(p.GetISPMenuItemName(0), "Provider");
    EXPECT_STREQ(p.GetISPMenuItemURL(0), "http://isp.example/");
    EXPECT_EQ(p.GetISPMenuItemName(1), nullptr);
    EXPECT_STREQ(p.GetISPMenuItemName(2), "Name Only");
    // An item with one half missing keeps its place and gets a message for that half; an item with
    // neither gives null.
    EXPECT_STREQ(p.GetISPMenuItemURL(2), "Missing ISP menu item URL");
    EXPECT_STREQ(p.GetISPMenuItemName(3), "Missing ISP menu item name");
    EXPECT_EQ(p.GetISPMenuItemName(4), nullptr);
    EXPECT_EQ(p.GetISPMenuItemName(-1), nullptr);
}

}  // namespace

namespace {

TEST_F(PrefsGroupTest, CoreSettingsAnswerFromCachedValues)
{
    WriteHomeFile("tirel.ini",
                  "[Cache]\nCache Figs=0\n[User Prefs]\nAutomatic RAM Cache=1\nUA= Agent/%s \n"
                  "[User Agent]\nSpoof UserAgent ID=3\n[Sounds]\nEnabled=0\n");
    Prefs& p = Start();
    PrefsCoreSettings settings(p);
    // Install takes a pointer to a local object, so the null call at the end has to come before
    // settings goes out of scope.
    CoreSettings::Install(&settings);
    const CoreSettings& current = CoreSettings::Current();
    EXPECT_TRUE(current.cacheDocs());
    EXPECT_FALSE(current.cacheFigs());
    EXPECT_TRUE(current.automaticRamCache());
    EXPECT_FALSE(current.soundsEnabled());
    EXPECT_FALSE(current.trustServerTypes());
    EXPECT_EQ(current.userAgentIdentity(), 3);
    EXPECT_EQ(current.userAgentVersion(), "5.0");
    EXPECT_EQ(current.userAgentTemplate(), "Agent/%s");
    EXPECT_EQ(current.userAgentLanguage(), "");
    EXPECT_EQ(current.languageCode(), "en");
    EXPECT_EQ(current.pluginPath(), "/usr/lib/tirel/plugins");
    // A setter shows at once.
    EXPECT_EQ(p.SetTrustServerTypes(1), 1);
    // The adapter asks Prefs at each call and keeps no copy from its construction, so the new
    // value is visible without another Install.
    EXPECT_TRUE(current.trustServerTypes());
    CoreSettings::Install(nullptr);
}

}  // namespace
