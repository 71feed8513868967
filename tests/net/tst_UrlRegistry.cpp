// tests/net/tst_UrlRegistry.cpp
// The registry's policies and settings: preferences, the cache directory, proxies and limits.
#include "NetFixture.h"

#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "core/files/SavePolicy.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlServices.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

class UrlRegistryTest : public tirel::test::NetFixture {};

TEST_F(UrlRegistryTest, IsTheProgramsRegistryWhileItLives)
{
    EXPECT_EQ(UrlRegistry::Current(), registry.get());
    registry.reset();
    EXPECT_EQ(UrlRegistry::Current(), nullptr);
}

TEST_F(UrlRegistryTest, ScratchBuffersGrowInSteps)
{
    EXPECT_EQ(registry->ScratchSize(), 8448u);
    EXPECT_TRUE(registry->EnsureScratch(100));
    EXPECT_EQ(registry->ScratchSize(), 8448u);
    EXPECT_TRUE(registry->EnsureScratch(9000));
    EXPECT_EQ(registry->ScratchSize(), 9216u);
    // A long text resolves whole.
    const std::string path(20000, 'a');
    const Url url = registry->GetUrl(("http://h/" + path).c_str());
    EXPECT_EQ(std::string(url.Name(URL_NAME_FULL)), "http://h/" + path);
}

TEST_F(UrlRegistryTest, ResolvedUrlsKeepTheFragmentApart)
{
    const Url base = registry->GetUrl("http://h/dir/index.html");
    const Url page = registry->GetResolvedUrl(&base, "../x.html#part", false);
    EXPECT_STREQ(page.Name(URL_NAME_FULL), "http://h/x.html");
    EXPECT_STREQ(page.GetAnchorName(), "part");
    const Url script = registry->GetResolvedUrl(&base, "JavaScript:go('#x')", false);
    EXPECT_STREQ(script.Name(URL_NAME_FULL), "javascript:go('#x')");
    EXPECT_EQ(script.GetAnchorName(), nullptr);
    const Url none = registry->GetResolvedUrl(nullptr, "rel.html", false);
    EXPECT_EQ(none.GetRep()->GetType(), URL_UNKNOWN);
    EXPECT_STREQ(none.Name(URL_NAME_FULL), "rel.html");
}

TEST_F(UrlRegistryTest, ResolvesAPrintedNameAgainstABase)
{
    // The text lies in the shared name buffer, which printing the base's name reuses.
    const Url base = registry->GetUrl("http://h/dir/index.html");
    const Url other = registry->GetUrl("http://other.example.org/a/long/path/y.html?q=1");
    const Url resolved = registry->GetResolvedUrl(&base, other.Name(URL_NAME_FULL), false);
    EXPECT_EQ(resolved.GetRep(), other.GetRep());
    const Url relative = registry->GetUrl("x.html");  // prints as its text
    const Url page = registry->GetResolvedUrl(&base, relative.Name(URL_NAME_FULL), false);
    EXPECT_STREQ(page.Name(URL_NAME_FULL), "http://h/dir/x.html");
}

// The examples of RFC 3986 (section 5.4) against its base, through the registry so that
// fragments are split off as they are for every link.
struct ReferenceCase {
    const char* reference;
    const char* expected;
};

class ReferenceExamples : public tirel::test::NetFixture, public testing::WithParamInterface<ReferenceCase> {};

TEST_P(ReferenceExamples, ResolveAgainstTheExampleBase)
{
    const Url base = registry->GetUrl("http://a/b/c/d;p?q");
    const Url url = registry->GetResolvedUrl(&base, GetParam().reference, false);
    EXPECT_STREQ(url.GetNameWithAnchor(URL_NAME_FULL), GetParam().expected) << "reference " << GetParam().reference;
}

INSTANTIATE_TEST_SUITE_P(
    Normal, ReferenceExamples,
    testing::Values(ReferenceCase {"g:h", "g:h"}, ReferenceCase {"g", "http://a/b/c/g"},
                    ReferenceCase {"./g", "http://a/b/c/g"}, ReferenceCase {"g/", "http://a/b/c/g/"},
                    ReferenceCase {"/g", "http://a/g"},
                    ReferenceCase {"//g", "http://g/"},  // a server address without a path gets "/"
                    ReferenceCase {"?y", "http://a/b/c/d;p?y"}, ReferenceCase {"g?y", "http://a/b/c/g?y"},
                    ReferenceCase {"#s", "http://a/b/c/d;p?q#s"}, ReferenceCase {"g#s", "http://a/b/c/g#s"},
                    ReferenceCase {"g?y#s", "http://a/b/c/g?y#s"}, ReferenceCase {";x", "http://a/b/c/;x"},
                    ReferenceCase {"g;x", "http://a/b/c/g;x"}, ReferenceCase {"g;x?y#s", "http://a/b/c/g;x?y#s"},
                    ReferenceCase {"", "http://a/b/c/d;p?q"}, ReferenceCase {".", "http://a/b/c/"},
                    ReferenceCase {"./", "http://a/b/c/"}, ReferenceCase {"..", "http://a/b/"},
                    ReferenceCase {"../", "http://a/b/"}, ReferenceCase {"../g", "http://a/b/g"},
                    ReferenceCase {"../..", "http://a/"}, ReferenceCase {"../../", "http://a/"},
                    ReferenceCase {"../../g", "http://a/g"}),
    [](const auto& info) { return tirel::test::NameFromText(info.param.reference); });

INSTANTIATE_TEST_SUITE_P(
    Abnormal, ReferenceExamples,
    testing::Values(ReferenceCase {"../../../g", "http://a/g"}, ReferenceCase {"../../../../g", "http://a/g"},
                    // The first segment of an absolute path is never taken as a dot segment.
                    ReferenceCase {"/./g", "http://a/./g"}, ReferenceCase {"/../g", "http://a/../g"},
                    ReferenceCase {"g.", "http://a/b/c/g."}, ReferenceCase {".g", "http://a/b/c/.g"},
                    ReferenceCase {"g..", "http://a/b/c/g.."}, ReferenceCase {"..g", "http://a/b/c/..g"},
                    ReferenceCase {"./../g", "http://a/b/g"},
                    ReferenceCase {"./g/.", "http://a/b/c/g"},  // a final "." goes with its slash
                    ReferenceCase {"g/./h", "http://a/b/c/g/h"}, ReferenceCase {"g/../h", "http://a/b/c/h"},
                    ReferenceCase {"g;x=1/./y", "http://a/b/c/g;x=1/y"}, ReferenceCase {"g;x=1/../y", "http://a/b/c/y"},
                    ReferenceCase {"g?y/./x", "http://a/b/c/g?y/./x"},
                    ReferenceCase {"g?y/../x", "http://a/b/c/g?y/../x"},
                    ReferenceCase {"g#s/./x", "http://a/b/c/g#s/./x"},
                    ReferenceCase {"g#s/../x", "http://a/b/c/g#s/../x"},
                    ReferenceCase {"http:g", "http://a/b/c/g"}),  // the base's scheme without slashes
    [](const auto& info) { return tirel::test::NameFromText(info.param.reference); });

TEST_F(UrlRegistryTest, FtpPathsClimbUnlessAbsolutePathsAreSet)
{
    EXPECT_STREQ(registry->GetUrl("ftp://h/../../pub").Name(URL_NAME_FULL), "ftp://h/../../pub");
    prefs->SetUseAbsoluteFTPPath(1);
    EXPECT_STREQ(registry->GetUrl("ftp://h/x/../../pub").Name(URL_NAME_FULL), "ftp://h/pub");
}

// The registry keeps its last resolution: a text met again is resolved anew against another
// base or under another FTP preference.
TEST_F(UrlRegistryTest, TheSameTextResolvesAnewForAnotherBaseOrPreference)
{
    const Url a = registry->GetUrl("http://a/x/page.html");
    const Url b = registry->GetUrl("http://b/y/z/page.html");
    struct Step {
        const Url* base;
        const char* text;
        const char* expected;
    };
    const Step steps[] = {
        {&a, "../up.html#one", "http://a/up.html"},   {&a, "../up.html#two", "http://a/up.html"},
        {&b, "../up.html#one", "http://b/y/up.html"}, {&a, "../up.html", "http://a/up.html"},
        {&a, "down.html", "http://a/x/down.html"},    {&b, "down.html", "http://b/y/z/down.html"},
    };
    for (const Step& step : steps)
        EXPECT_STREQ(registry->GetResolvedUrl(step.base, step.text, false).Name(URL_NAME_FULL), step.expected)
            << step.text;
    const char* climbing = "ftp://h/x/../../pub";
    EXPECT_STRNE(registry->GetResolvedUrl(&a, climbing, false).Name(URL_NAME_FULL), "ftp://h/pub");
    prefs->SetUseAbsoluteFTPPath(1);
    EXPECT_STREQ(registry->GetResolvedUrl(&a, climbing, false).Name(URL_NAME_FULL), "ftp://h/pub");
}

TEST_F(UrlRegistryTest, ProxiesFollowThePreferences)
{
    for (int type : {URL_HTTP, URL_HTTPS, URL_FTP, URL_GOPHER, URL_WAIS, URL_FILE, URL_NEWS})
        EXPECT_FALSE(registry->UseProxy(type)) << type;
    ASSERT_TRUE(prefs->SetProxyServer(Prefs::ProxyHttp, "proxy.lan:3128"));
    ASSERT_TRUE(prefs->SetProxyServer(Prefs::ProxyFtp, "proxy.lan:3128"));
    prefs->SetProxyUseFlags(1, 0, 0, 0, 0);
    EXPECT_TRUE(registry->UseProxy(URL_HTTP));
    EXPECT_FALSE(registry->UseProxy(URL_FTP));  // set but switched off
    EXPECT_FALSE(registry->UseProxy(URL_HTTPS));
    EXPECT_FALSE(registry->UseProxy(URL_FILE));
}

class FakeCounts : public UrlConnectionCounts {
public:
    int OpenConnections() override { return open; }
    int WaitingConnections() override { return waiting; }
    int open = 0;
    int waiting = 0;
};

TEST_F(UrlRegistryTest, ConnectionLimits)
{
    prefs->SetMaxConnectionsServer(2);
    prefs->SetMaxConnectionsTotal(5);
    FakeCounts counts;
    registry->SetConnectionCounts(&counts);
    ServerEntry* server = registry->FindServer("h", true);
    struct Case {
        int perServer;
        int open;
        int waiting;
        bool reached;
    };
    constexpr Case cases[] = {
        {0, 0, 0, false}, {2, 0, 0, false}, {3, 0, 0, true},  // equal to the limit is not yet over it
        {0, 5, 0, false}, {0, 6, 0, true},  {0, 0, 1, true},
    };
    for (const Case& c : cases) {
        while (server->GetConnectionCount() > 0)
            server->DecConnectionCount();
        for (int i = 0; i < c.perServer; ++i)
            server->IncConnectionCount();
        counts.open = c.open;
        counts.waiting = c.waiting;
        EXPECT_EQ(registry->ConnectionLimitReached(server), c.reached)
            << c.perServer << " " << c.open << " " << c.waiting;
    }
    counts.waiting = 0;
    EXPECT_FALSE(registry->ConnectionLimitReached(nullptr));
    registry->SetConnectionCounts(nullptr);
}

TEST_F(UrlRegistryTest, CacheDirectoryIsTakenOrMade)
{
    const std::string base = HomePath() + "/c";
    struct Case {
        std::string path;
        bool acceptNonEmpty;
        int result;
    };
    const Case cases[] = {
        {base + "/a/b", true, 1},   // made
        {base + "/A/B/", true, 1},  // another directory: names are case-sensitive
        {base + "/a/b/", true, 0},  // the same path: unchanged
        {base + "/a", false, 3},    // exists and holds b
        {base + "/a", true, 0},    {"", true, 2}, {std::string(5000, 'x'), true, 2}, {"/proc/no/such/dir", true, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registry->SetCacheDirectory(c.path.c_str(), c.acceptNonEmpty), c.result) << c.path;
    EXPECT_EQ(registry->SetCacheDirectory(nullptr, true), 2);
    EXPECT_EQ(std::string(registry->GetCacheDirectory()), base + "/a/");
    EXPECT_TRUE(QDir(QString::fromStdString(base + "/a/b")).exists());
}

TEST_F(UrlRegistryTest, UnusableCacheDirectoryFallsBackToAPrivateOne)
{
    // The preferences' own cache directory was taken at start.
    EXPECT_EQ(std::string(registry->GetCacheDirectory()), std::string(prefs->GetCacheDirectory()) + "/");
    registry->ChooseCacheDirectory("/proc/no/such/dir");
    const std::string chosen = registry->GetCacheDirectory();
    ASSERT_EQ(chosen.rfind("/tmp/tlr", 0), 0u) << chosen;
    EXPECT_NE(chosen, "/tmp/");
    EXPECT_EQ(chosen.back(), '/');
    struct stat info;
    ASSERT_EQ(::stat(chosen.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    registry.reset();  // an empty private directory goes with the registry
    EXPECT_NE(::stat(chosen.c_str(), &info), 0);
}

TEST_F(UrlRegistryTest, RunThatSavesNothingCachesInAPrivateFolderRemovedWithItsFiles)
{
    registry.reset();
    const QString configured = QString::fromStdString(HomePath("never-made"));
    ASSERT_EQ(prefs->SetText(PrefKey::CacheDirectory4, QFile::encodeName(configured).constData()), 1);
    QTemporaryDir temporary;
    const char* oldTemporary = std::getenv("TMPDIR");
    const std::string saved = oldTemporary ? oldTemporary : "";
    ::setenv("TMPDIR", QFile::encodeName(temporary.path()).constData(), 1);
    SavePolicy::SetSavingAllowed(false);
    registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    SavePolicy::SetSavingAllowed(true);
    oldTemporary ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");

    const std::string chosen = registry->GetCacheDirectory();
    EXPECT_EQ(chosen.rfind(QFile::encodeName(temporary.path()).toStdString() + "/tlr", 0), 0u) << chosen;
    EXPECT_FALSE(QFileInfo::exists(configured));
    QFile file(QString::fromStdString(chosen + "opr00001.tmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    registry.reset();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(chosen)));
}

}  // namespace

namespace {

// Odd and broken texts go through every step without harm; a few results are pinned.
TEST_F(UrlRegistryTest, OddTextsAreHandledWithoutHarm)
{
    const char* texts[] = {
        "%",
        "%4",
        "%%%",
        "http://@",
        "http://:",
        "http://:@:/",
        "http://[::1]:80/x",
        "http://h:99999999999999999999/",
        "://",
        "a:",
        ":",
        "mailto://",
        "mailto:",
        "file:",
        "file://",
        "http:///",
        "http://h/%zz%4",
        "http://h/\x01\xff",
        "?",
        "#",
        "##",
        "/",
        "//",
        "///",
        "../../..",
        "./.",
        "javascript:",
        "news:",
        "http://u:p@",
        "http://%40@h/",
        "ftp://h/..",
        "ftp://h/../..",
        "http://h/a/b/c/../../../../..",
        "tirel:",
        "http://h?a/../b",
        "http://h#a/../b",
    };
    const Url bases[] = {
        Url(),
        registry->GetUrl("http://h/dir/index.html?q"),
        registry->GetUrl("ftp://h/"),
        registry->GetUrl("mailto:x@y"),
        registry->GetUrl("news:comp.lang"),
        registry->GetUrl("x"),
    };
    for (const char* text : texts) {
        const Url url = registry->GetUrl(text);
        for (int mode = 0; mode < 5; ++mode)
            EXPECT_NE(url.GetNameWithAnchor(mode), nullptr) << text;
        delete[] url.GetRep()->GetSuggestedFileName(false);
        delete[] url.GetRep()->GetFileExtension(false);
        for (const Url& base : bases) {
            const Url resolved = registry->GetResolvedUrl(&base, text, false);
            EXPECT_NE(resolved.Name(URL_NAME_FULL), nullptr) << text;
        }
        char completed[512];
        registry->CompleteAddress(text, completed, sizeof completed, nullptr);
    }
    EXPECT_STREQ(registry->GetUrl("http://h/a/b/c/../../../../..").Name(URL_NAME_FULL), "http://h/");
    EXPECT_STREQ(registry->GetUrl("http://h?a/../b").Name(URL_NAME_FULL), "http://h/?a/../b");
}

}  // namespace
