// tests/core/tst_ProxySettings.cpp
// Proxy servers from the files and the environment, the no-proxy list, and the per-host decision.
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"

#include "tests/core/PrefsFixture.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using tirel::test::JoinName;
using tirel::test::NameFromText;
using tirel::test::PrefsFixture;

class ProxyTest : public PrefsFixture {};

TEST_F(ProxyTest, EnvironmentGivesDefaultsOnlyAfterHttpScheme)
{
    SetEnvironment("http_proxy", "http://Proxy.Example.COM:3128/");
    SetEnvironment("ftp_proxy", "ftp://ftp-proxy.example:21");
    SetEnvironment("https_proxy", "http://User:PassWord@Secure.Example:8443");
    Prefs& p = Start();
    EXPECT_STREQ(p.GetHTTPProxy(), "proxy.example.com:3128");
    // Credentials keep their case; the host is lower-cased.
    EXPECT_STREQ(p.GetHTTPSProxy(), "User:PassWord@secure.example:8443");
    // The variable's presence turns the use flag on; its value is no default.
    EXPECT_EQ(p.GetFTPProxy(), nullptr);
    int http, https, ftp, gopher, wais;
    p.GetProxyUseFlags(&http, &https, &ftp, &gopher, &wais);
    EXPECT_EQ(http, 1);
    EXPECT_EQ(https, 1);
    EXPECT_EQ(ftp, 1);
    EXPECT_EQ(gopher, 0);
    EXPECT_EQ(wais, 0);
    EXPECT_EQ(p.GetGopherProxy(), nullptr);
    EXPECT_EQ(p.GetWAISProxy(), nullptr);
    // Reading never writes the environment into the user file.
    EXPECT_TRUE(p.Commit());
    EXPECT_EQ(UserFileText().find("Proxy"), std::string::npos);
}

TEST_F(ProxyTest, FileOverridesEnvironmentAndUseFlagGatesServer)
{
    SetEnvironment("http_proxy", "http://env.example:1/");
    SetEnvironment("https_proxy", "http://env.example:2/");
    Prefs& p = Start("proxy.ini");
    EXPECT_STREQ(p.GetHTTPProxy(), "proxy.example.com:3128");
    // "Use HTTPS=0" in the file wins over the variable.
    EXPECT_EQ(p.GetHTTPSProxy(), nullptr);
}

TEST_F(ProxyTest, NoProxyListIsNormalisedAndWrittenBack)
{
    Prefs& p = Start("proxy.ini");
    const std::string normalised = "*.example.com:80|8000-8100,intranet.org:-1024|8000-,*.wild.*:8*,10.0.0.*,files.lan";
    EXPECT_STREQ(p.GetNoProxyServers(), normalised.c_str());
    EXPECT_TRUE(p.Commit());
    EXPECT_NE(UserFileText().find("No Proxy Servers=" + normalised + "\n"), std::string::npos);
}

TEST_F(ProxyTest, FixedNoProxyListIsUsedThoughNotWritten)
{
    WriteHomeFile("tirel.fixed", "[Proxy]\nNo Proxy Servers=a.example b.example\n");
    Prefs& p = Start(nullptr, "tirel.fixed");
    EXPECT_STREQ(p.GetNoProxyServers(), "a.example,b.example");
    EXPECT_EQ(p.UseProxyForHost("b.example", 80), 0);
    EXPECT_STREQ(p.Store().Read("Proxy", "No Proxy Servers"), "a.example b.example");
}

struct HostCase {
    const char* host;
    unsigned port;
    int expected;  // 1 through the proxy, 0 direct
};

void PrintTo(const HostCase& c, std::ostream* os)
{
    *os << (c.host ? c.host : "<none>") << ":" << c.port;
}

class ProxyHostTest : public PrefsFixture, public ::testing::WithParamInterface<HostCase> {};

TEST_P(ProxyHostTest, DecidesByNoProxyList)
{
    Prefs& p = Start("proxy.ini");
    EXPECT_EQ(p.UseProxyForHost(GetParam().host, GetParam().port), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ProxyHostTest,
                         ::testing::Values(HostCase {"www.example.com", 80, 0}, HostCase {"WWW.Example.COM", 8050, 0},
                                           HostCase {"www.example.com", 8100, 0}, HostCase {"www.example.com", 443, 1},
                                           HostCase {"www.example.org", 80, 1},
                                           // Open-ended ranges.
                                           HostCase {"intranet.org", 1, 0}, HostCase {"intranet.org", 1024, 0},
                                           HostCase {"intranet.org", 1025, 1}, HostCase {"intranet.org", 65000, 0},
                                           // Wildcards in the host and the port.
                                           HostCase {"a.wild.net", 8080, 0}, HostCase {"a.wild.net", 443, 1},
                                           HostCase {"10.0.0.7", 8080, 0}, HostCase {"10.0.1.7", 8080, 1},
                                           // An entry without port covers every port; its scheme was cut off.
                                           HostCase {"files.lan", 21, 0},
                                           // Local names and the loopback address always go directly.
                                           HostCase {"localhost", 8080, 0}, HostCase {"127.0.0.1", 80, 0},
                                           HostCase {nullptr, 80, 1}),
                         [](const auto& info) {
                             return JoinName({NameFromText(info.param.host), "port", std::to_string(info.param.port)});
                         });

TEST_F(ProxyTest, LocalNamesGoThroughProxyWhenAsked)
{
    Prefs& p = Start("proxy.ini");
    p.SetNoProxyServers(p.GetNoProxyServers(), 1, 1);
    EXPECT_EQ(p.UseProxyForHost("printer", 80), 1);
    EXPECT_EQ(p.UseProxyForHost("127.0.0.1", 80), 0);
}

TEST_F(ProxyTest, DisabledListSendsEveryDottedHostThroughProxy)
{
    Prefs& p = Start("proxy.ini");
    p.SetNoProxyServers(p.GetNoProxyServers(), 0, 0);
    EXPECT_EQ(p.NextNoProxyEntry(true), nullptr);
    EXPECT_EQ(p.UseProxyForHost("www.example.com", 80), 1);
    EXPECT_EQ(p.UseProxyForHost("printer", 80), 0);
    EXPECT_EQ(p.UseProxyForHost("127.0.0.1", 80), 0);
}

TEST_F(ProxyTest, SetterNormalisesAndKeepsCredentialsOutOfFile)
{
    Prefs& p = Start();
    EXPECT_EQ(p.SetProxyServer(Prefs::ProxyHttp, " http://Ann:S3cret@Cache.Example:8080/ "), 1);
    p.SetProxyUseFlags(1, 0, 0, 0, 0);
    EXPECT_STREQ(p.GetHTTPProxy(), "Ann:S3cret@cache.example:8080");
    EXPECT_TRUE(p.Commit());
    std::string text = UserFileText();
    EXPECT_NE(text.find("HTTP server=cache.example:8080\n"), std::string::npos);
    EXPECT_EQ(text.find("S3cret"), std::string::npos);
    EXPECT_EQ(text.find("Ann"), std::string::npos);
}

TEST_F(ProxyTest, DumpNeverShowsCredentials)
{
    SetEnvironment("http_proxy", "http://Ann:S3cret@Proxy.Example:3128/");
    Prefs& p = Start();
    ASSERT_STREQ(p.GetHTTPProxy(), "Ann:S3cret@proxy.example:3128");
    bool listed = false;
    for (const std::string& line : p.Dump()) {
        EXPECT_EQ(line.find("S3cret"), std::string::npos) << line;
        EXPECT_EQ(line.find("Ann"), std::string::npos) << line;
        listed = listed || line == "Proxy|HTTP server=proxy.example:3128";
    }
    EXPECT_TRUE(listed);
}

TEST_F(ProxyTest, RefusedSetterKeepsCachedServer)
{
    WriteHomeFile("tirel.fixed", "[Proxy]\nHTTP Server=fixed.example:1\nUse HTTP=1\n");
    Prefs& p = Start(nullptr, "tirel.fixed");
    EXPECT_EQ(p.SetProxyServer(Prefs::ProxyHttp, "other.example:2"), 0);
    EXPECT_STREQ(p.GetHTTPProxy(), "fixed.example:1");
    EXPECT_EQ(p.SetProxyServer(Prefs::ProxyHttps, ""), 1);
    EXPECT_EQ(p.GetHTTPSProxy(), nullptr);
}

struct NormalizeCase {
    const char* text;
    const char* expected;  // null: nothing left
};

void PrintTo(const NormalizeCase& c, std::ostream* os)
{
    *os << (c.text ? c.text : "<null>");
}

class NormalizeProxyTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeProxyTest, DropsSchemeBlanksAndSlashes)
{
    auto result = Prefs::NormalizeProxyServer(GetParam().text);
    if (GetParam().expected)
        EXPECT_EQ(result, std::optional<std::string>(GetParam().expected));
    else
        EXPECT_EQ(result, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Normalize, NormalizeProxyTest,
                         ::testing::Values(NormalizeCase {"http://host:8080/", "host:8080"},
                                           NormalizeCase {"http:////host", "host"},
                                           NormalizeCase {"  host : 81 ", "host:81"},
                                           NormalizeCase {"host/path/x", "hostpathx"},
                                           NormalizeCase {"a://b://c:1", "c:1"}, NormalizeCase {"///", nullptr},
                                           NormalizeCase {"", nullptr}, NormalizeCase {nullptr, nullptr}),
                         [](const auto& info) { return NameFromText(info.param.text); });

}  // namespace
