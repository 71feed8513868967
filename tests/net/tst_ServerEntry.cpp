// tests/net/tst_ServerEntry.cpp
// Server entries: one per host, host and port texts, cookie modes of parent domains, credentials.
#include "tests/support/TestNames.h"
#include "url/auth/AuthEntry.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/ServerSecurity.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlScheme.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how the registry turns host texts into entries and what an entry then holds: port,
// connection count, user names, cookie mode and credentials. Each test runs on a fixture with its
// own UrlRegistry, so entries filed by one test are not found through another's. The tests file
// entries with create set to true, then look them up with create set to false or by other
// spellings. AuthTest adds one ready entry for the credential tests, and the cookie table builds a
// new registry per row. The last test also installs a process-wide ServerSecurity, which it has to
// take out again before it ends.
class ServerEntryTest : public testing::Test {
protected:
    UrlRegistry registry;
};

TEST_F(ServerEntryTest, OneEntryPerHost)
{
    ServerEntry* a = registry.FindServer("www.example.com", true);
    ASSERT_NE(a, nullptr);
    // Even with create set, another spelling in upper and lower case must lead back to the same
    // entry and not file a second one.
    EXPECT_EQ(registry.FindServer("WWW.Example.Com", true), a);
    EXPECT_EQ(registry.FindServer("www.example.org", false), nullptr);
    // A null name counts as the empty name. This call also files that entry, so the next check
    // compares two real pointers and not two nulls.
    EXPECT_STREQ(registry.FindServer(nullptr, true)->Name(), "");
    EXPECT_EQ(registry.FindServer("", false), registry.FindServer(nullptr, false));
    EXPECT_EQ(a->GetAddress(), 0u);
    EXPECT_EQ(a->GetCookieMode(false, false), kCookieModeInherit);
}

// A host, colon and port text: the port is the decimal number after the colon (it stops
// at the first non-digit, 0 without one); a number above 65535 refuses the whole text
// (no entry, port 0) instead of wrapping round to some other port.
struct HostPortCase {
    const char* name;
    const char* text;
    const char* host;  // null: refused
    int port;
};

// The rows just above 65535 catch a number that wraps: 65537 would turn into port 1 in 16 bits,
// and 4294967297 into port 1 in 32 bits. The row with leading zeros has seven digits but the value
// 80, so the limit is on the value and not on the digit count.
constexpr HostPortCase kHostPortCases[] = {
    {"port", "proxy.lan:3128", "proxy.lan", 3128},
    {"no colon", "proxy.lan", "proxy.lan", 0},
    {"upper case and trailing letters", "Proxy.LAN:80x", "proxy.lan", 80},
    {"empty port", "proxy.lan:", "proxy.lan", 0},
    {"port 0", "proxy.lan:0", "proxy.lan", 0},
    {"port 1", "proxy.lan:1", "proxy.lan", 1},
    {"port 65535", "proxy.lan:65535", "proxy.lan", 65535},
    {"port 65536", "proxy.lan:65536", nullptr, 0},
    {"port 65537", "proxy.lan:65537", nullptr, 0},
    {"port 2 to the 32 plus 1", "proxy.lan:4294967297", nullptr, 0},
    {"port of many digits", "proxy.lan:99999999999999999999999999", nullptr, 0},
    {"leading zeros", "proxy.lan:0000080", "proxy.lan", 80},
    {"non digits", "proxy.lan:http", "proxy.lan", 0},
    {"empty host", ":8080", "", 8080},
};

// Each row gets its own registry. The check that a refused text files no "proxy.lan" depends on
// this, since other rows do file that host.
class ServerHostPort : public testing::TestWithParam<HostPortCase> {
protected:
    UrlRegistry registry;
};

TEST_P(ServerHostPort, SplitsHostAndPort)
{
    const HostPortCase& c = GetParam();
    // No row expects 7, so the comparison below also proves that the port is written when the text
    // is refused: "proxy.lan:65536" must set it to 0.
    uint16_t port = 7;
    ServerEntry* entry = registry.FindServerHostPort(c.text, &port, true);
    EXPECT_EQ(port, c.port);
    if (!c.host) {
        EXPECT_EQ(entry, nullptr);
        EXPECT_EQ(registry.FindServer("proxy.lan", false), nullptr) << "a refused text files no entry";
        return;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->Name(), c.host);
    // The entry is filed under the host alone, in lower case and without the port, so a plain
    // lookup finds it.
    EXPECT_EQ(registry.FindServer(c.host, false), entry);
}

INSTANTIATE_TEST_SUITE_P(Texts, ServerHostPort, testing::ValuesIn(kHostPortCases), tirel::test::NameField());

TEST_F(ServerEntryTest, HostAndPortTextsWithoutCreate)
{
    // Without create an unknown host gives no entry, yet the port is still read from the text: 7
    // becomes 1.
    uint16_t port = 7;
    EXPECT_EQ(registry.FindServerHostPort("absent.host:1", &port, false), nullptr);
    EXPECT_EQ(port, 1);
    // A null text acts like an empty one: it leads to the entry with the empty name, and the port
    // goes from 1 back to 0.
    ServerEntry* none = registry.FindServerHostPort(nullptr, &port, true);
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none->Name(), "");
    EXPECT_EQ(port, 0);
}

TEST_F(ServerEntryTest, LocalNamesFindTheirPlainEntry)
{
    // Both plain entries must exist first, because the lookups below pass create as false and can
    // only find what is already filed.
    ServerEntry* printer = registry.FindServer("printer", true);
    ServerEntry* local = registry.FindServer("local", true);
    EXPECT_EQ(registry.GetServerEntry("printer.local", false), printer);
    EXPECT_EQ(registry.GetServerEntry("PRINTER.LOCAL", false), printer);
    // "local" has no dot in front, so nothing is stripped and the name finds its own entry.
    EXPECT_EQ(registry.GetServerEntry("local", false), local);
    EXPECT_EQ(registry.GetServerEntry(".local", false), nullptr);  // too short to strip
    EXPECT_EQ(registry.GetServerEntry("a.local", false), nullptr);
}

TEST_F(ServerEntryTest, ConnectionCountNeverBelowZero)
{
    ServerEntry* entry = registry.FindServer("h", true);
    entry->IncConnectionCount();
    entry->DecConnectionCount();
    // One more decrement than there were increments: the count goes 1, 0 and then stays at 0.
    entry->DecConnectionCount();
    EXPECT_EQ(entry->GetConnectionCount(), 0);
}

TEST_F(ServerEntryTest, UserNamesAreCopiesOrNone)
{
    ServerEntry* entry = registry.FindServer("h", true);
    std::string name = "alice";
    entry->SetUserName(name.c_str());
    // Changing the caller's string after the call shows that the entry keeps its own copy.
    name[0] = 'X';
    EXPECT_STREQ(entry->GetUserName(), "alice");
    // An empty name clears the setting just as null does for the proxy name below, and the getter
    // then answers null, not an empty string.
    entry->SetUserName("");
    EXPECT_EQ(entry->GetUserName(), nullptr);
    entry->SetProxyUserName("bob");
    EXPECT_STREQ(entry->GetProxyUserName(), "bob");
    entry->SetProxyUserName(nullptr);
    EXPECT_EQ(entry->GetProxyUserName(), nullptr);
}

struct CookieCase {
    const char* name;
    // Settings filed before the query. Slots a row leaves out are zeroed, so their host is null
    // and the loop skips them.
    struct {
        const char* host;
        int mode;
    } settings[3];
    // Lets a host without a dot take its mode from the entry "local": "intranet" gives 2 with it
    // and 9 without it.
    bool allowLocal;
    int expected;
};

// The parents are asked before the entry's own mode counts. With 3 on a.b.c and 4 on c the answer
// is 4; with 3 alone no parent answers, so 3 stands. An own mode of 11 is returned without being
// overruled, while 11 or 13 on a parent comes back as 1.
TEST_F(ServerEntryTest, CookieModeIsInheritedFromParentDomains)
{
    const CookieCase cases[] = {
        {"a.b.c", {{"c", 11}}, false, 1},  // accept-all of a parent counts as 1
        {"a.b.c", {{"c", 13}}, false, 1},
        {"a.b.c", {{"b.c", 4}}, false, 4},
        {"a.b.c", {{"b.c", 4}, {"c", 11}}, false, 1},   // b.c itself inherits from c
        {"a.b.c", {{"b.c", 9}, {"c", 4}}, false, 4},    // a parent without setting asks its own
        {"a.b.c", {{"a.b.c", 3}, {"c", 4}}, false, 4},  // a parent's setting wins
        {"a.b.c", {{"a.b.c", 3}}, false, 3},
        {"a.b.c", {{"a.b.c", 5}, {"c", 9}}, false, 5},    // the parents say nothing
        {"a.b.c", {{"a.b.c", 11}, {"c", 4}}, false, 11},  // accept-all of its own is final
        {"intranet", {{"local", 2}}, true, 2},
        {"intranet", {{"local", 2}}, false, 9},
        {"a.b.c", {}, false, 9},
    };
    for (const CookieCase& c : cases) {
        // A new registry per row keeps the modes of earlier rows from acting as parent settings.
        UrlRegistry fresh;
        for (const auto& s : c.settings)
            if (s.host)
                fresh.FindServer(s.host, true)->SetCookieMode(s.mode);
        // When the row has set a mode on this very host, this returns that entry with its mode;
        // otherwise it files one without a setting.
        ServerEntry* entry = fresh.FindServer(c.name, true);
        EXPECT_EQ(entry->GetCookieMode(true, c.allowLocal), c.expected)
            << c.name << " with " << (c.settings[0].host ? c.settings[0].host : "nothing");
    }
    ServerEntry* own = registry.FindServer("x.y", true);
    own->SetCookieMode(3);
    registry.FindServer("y", true)->SetCookieMode(4);
    // With the first argument false the parents are left out: the 4 on "y" is ignored and the
    // entry's own 3 is returned.
    EXPECT_EQ(own->GetCookieMode(false, false), 3);
}

// Counts the two calls that ForgetAllCredentials is checked for; the remaining overrides do
// nothing.
class CountingSecurity : public ServerSecurity {
public:
    void InvalidateSslSessions(ServerEntry&) override { ++sessions; }
    void ReleaseSslConnections(ServerEntry&) override { ++connections; }
    void DropSslSessions(ServerEntry&) override {}
    void ForgetClientCertificates(ServerEntry&) override {}
    void ExpireClientCertificates(ServerEntry&, time_t) override {}
    void SetIIS4Server(ServerEntry&, uint16_t) override {}
    void CheckPasswordTimeout() override {}
    int sessions = 0;
    int connections = 0;
};

class AuthTest : public ServerEntryTest {
protected:
    // Base members are built before this initializer runs, so the registry is ready here.
    ServerEntry* server = registry.FindServer("h", true);
};

// An entry is replaced when scheme, port and realm agree, even though the two paths differ. After
// the third add the test no longer touches the first entry, and the lookups by realm pass no path.
TEST_F(AuthTest, NewerCredentialsReplaceOlderOnesOfTheSameSpace)
{
    auto* first = new AuthEntry(URL_HTTP, 80, "realm", AUTH_BASIC, "u1");
    auto* other = new AuthEntry(URL_HTTP, 80, "other", AUTH_BASIC, "u2");
    auto* second = new AuthEntry(URL_HTTP, 80, "realm", AUTH_BASIC, "u3");
    server->AddAuthEntry(first, "/a/index.html");
    server->AddAuthEntry(other, "/b/");
    server->AddAuthEntry(second, "/a/x");
    EXPECT_EQ(server->FindAuthEntry("realm", 80, nullptr, URL_HTTP, 0), second);
    EXPECT_EQ(server->FindAuthEntry("other", 80, nullptr, URL_HTTP, 0), other);
    EXPECT_EQ(server->FindAuthEntry("realm", 81, nullptr, URL_HTTP, 0), nullptr);
    EXPECT_EQ(server->FindAuthEntry("realm", 80, nullptr, URL_HTTPS, 0), nullptr);
    // Adding an entry that is already filed keeps it once.
    server->AddAuthEntry(second, "/a/x");
    EXPECT_EQ(server->FindAuthEntry("realm", 80, nullptr, URL_HTTP, 0), second);
}

TEST_F(AuthTest, RealmIsFoundByTheDirectoryOfThePath)
{
    server->AddAuthEntry(new AuthEntry(URL_HTTP, 80, "top", AUTH_BASIC, "u"), "/index.html");
    auto* deep = new AuthEntry(URL_HTTP, 80, "deep", AUTH_DIGEST, "v");
    // Only the directory "/a/b/" counts. The slashes in the query must not be taken for part of
    // the path.
    server->AddAuthEntry(deep, "/a/b/page?x=/y/z");
    struct Case {
        const char* path;
        const char* realm;  // null: nothing found
    };
    // The deepest directory holding the path wins. "/a/b" lies in "/" and so gives "top", while
    // "/a/b/" is the deep directory itself.
    constexpr Case cases[] = {
        {"/a/b/other.html", "deep"}, {"/a/b/c/d/e", "deep"}, {"/a/x", "top"},
        {"/elsewhere/y", "top"},     {"/a/b", "top"},        {"/a/b/", "deep"},
    };
    for (const Case& c : cases) {
        AuthEntry* found = server->FindAuthEntry(nullptr, 80, c.path, URL_HTTP, 0);
        ASSERT_NE(found, nullptr) << c.path;
        EXPECT_STREQ(found->GetRealm(), c.realm) << c.path;
    }
    // A fitting path is not enough: the port and the scheme must match too.
    EXPECT_EQ(server->FindAuthEntry(nullptr, 8080, "/a/b/x", URL_HTTP, 0), nullptr);
    EXPECT_EQ(server->FindAuthEntry(nullptr, 80, "/a/b/x", URL_HTTPS, 0), nullptr);
}

// The last argument of the lookup chooses the kind. A null realm accepts the proxy entry on that
// port, but a realm that is given has to match.
TEST_F(AuthTest, KindsKeepTheirOwnLists)
{
    auto* login = new AuthEntry(URL_FTP, 21, nullptr, AUTH_FTP_LOGIN, "ftpuser");
    auto* proxy = new AuthEntry(URL_HTTP, 3128, "proxy realm", AUTH_PROXY | AUTH_BASIC, "p");
    auto* secure = new AuthEntry(URL_HTTPS, 443, "realm", AUTH_BASIC, "s");
    server->AddAuthEntry(login, nullptr);
    server->AddAuthEntry(proxy, nullptr);
    server->AddAuthEntry(secure, "/");
    EXPECT_EQ(server->FindAuthEntry(nullptr, 21, nullptr, URL_FTP, AUTH_FTP_LOGIN), login);
    EXPECT_EQ(server->FindAuthEntry(nullptr, 3128, nullptr, URL_HTTP, AUTH_PROXY), proxy);
    EXPECT_EQ(server->FindAuthEntry("proxy realm", 3128, nullptr, URL_HTTP, AUTH_PROXY), proxy);
    EXPECT_EQ(server->FindAuthEntry("else", 3128, nullptr, URL_HTTP, AUTH_PROXY), nullptr);
    EXPECT_EQ(server->FindAuthEntry("realm", 443, nullptr, URL_HTTPS, 0), secure);
    EXPECT_EQ(server->FindAuthEntry("realm", 443, nullptr, URL_HTTP, 0), nullptr);
    // A second login for the same port replaces the first.
    auto* again = new AuthEntry(URL_FTP, 21, nullptr, AUTH_FTP_LOGIN, "other");
    server->AddAuthEntry(again, nullptr);
    EXPECT_EQ(server->FindAuthEntry(nullptr, 21, nullptr, URL_FTP, AUTH_FTP_LOGIN), again);
}

// Keeps the parameters it is handed, so that the test can see whether the call reached it.
class InfoEntry : public AuthEntry {
public:
    InfoEntry() : AuthEntry(URL_HTTP, 80, "r", AUTH_DIGEST, "u") {}
    void TakeAuthenticationInfo(const char* parameters) override { taken = parameters; }
    std::string taken;
};

TEST_F(AuthTest, AuthenticationInfoReachesTheEntryWithThatId)
{
    auto* entry = new InfoEntry();
    server->AddAuthEntry(entry, "/");
    // No entry on this server has that id, so the text must reach nobody.
    server->PassAuthenticationInfo(entry->GetId() + 1000, "nextnonce=\"x\"");
    EXPECT_EQ(entry->taken, "");
    server->PassAuthenticationInfo(entry->GetId(), "nextnonce=\"y\"");
    EXPECT_EQ(entry->taken, "nextnonce=\"y\"");
}

TEST_F(AuthTest, ForgetCredentialsDropsEverything)
{
    CountingSecurity security;
    // The installed object lives on this test's stack, so it is taken out again below before it
    // goes out of scope.
    ServerSecurity::Install(&security);
    server->AddAuthEntry(new AuthEntry(URL_HTTP, 80, "r", AUTH_BASIC, "u"), "/a/b");
    server->AddAuthEntry(new AuthEntry(URL_HTTP, 80, "p", AUTH_PROXY | AUTH_BASIC, "u"), nullptr);
    registry.FindServer("other", true)->AddAuthEntry(new AuthEntry(URL_HTTPS, 443, "r", AUTH_BASIC, "u"), "/");
    registry.ForgetAllCredentials();
    ServerSecurity::Install(nullptr);
    EXPECT_EQ(server->FindAuthEntry("r", 80, nullptr, URL_HTTP, 0), nullptr);
    // Credentials can be found by realm and by path, so both ways must come up empty.
    EXPECT_EQ(server->FindAuthEntry(nullptr, 80, "/a/b/c", URL_HTTP, 0), nullptr);
    EXPECT_EQ(server->FindAuthEntry(nullptr, 80, nullptr, URL_HTTP, AUTH_PROXY), nullptr);
    EXPECT_EQ(security.sessions, security.connections);
    // Two servers hold credentials, "h" and "other", so each call is expected at least twice.
    EXPECT_GE(security.sessions, 2);
}

}  // namespace
