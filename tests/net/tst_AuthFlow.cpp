// tests/net/tst_AuthFlow.cpp
// The authentication flow against scripted loads: stored credentials, retries, stale nonces, proxies, prompts.
#include "NetFixture.h"

#include "core/prefs/Prefs.h"
#include "url/auth/AuthChallengeRecord.h"
#include "url/auth/AuthRequest.h"
#include "url/auth/Authenticator.h"
#include "url/auth/AuthenticationLoad.h"
#include "tests/net/ScriptedPrompt.h"
#include "url/auth/AuthenticationPrompt.h"
#include "url/auth/DigestAuthEntry.h"
#include "url/auth/DigestVerification.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "url/names/UrlScheme.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using tirel::test::ScriptedPrompt;

// A load as the HTTP and FTP handlers will be: it carries the identifiers of the credentials
// it sent, and notes what the flow did to it.
class ScriptedLoad : public AuthenticationLoad {
public:
    ScriptedLoad(UrlRegistry& registry, const char* address) : m_url(registry.GetUrl(address)) {}

    // A 401 (or 407 with proxy set) with these challenge values.
    void Challenge(std::vector<std::string> values, bool proxy = false, ServerEntry* proxyServer = nullptr,
                   uint16_t proxyPort = 0)
    {
        UrlRecord* record = m_url.GetRep();
        m_challenge = std::make_unique<AuthChallengeRecord>();
        m_challenge->urlServer = record->GetServer();
        m_challenge->urlPort = record->GetPort() ? record->GetPort() : (record->GetType() == URL_HTTPS ? 443 : 80);
        m_challenge->connectionServer = proxyServer ? proxyServer : m_challenge->urlServer;
        m_challenge->connectionPort = proxyServer ? proxyPort : m_challenge->urlPort;
        for (std::string& value : values)
            m_challenge->challenges.emplace_back(proxy ? "Proxy-Authenticate" : "WWW-Authenticate", std::move(value));
    }

    UrlRecord* GetAuthRecord() override { return m_url.GetRep(); }
    const AuthChallengeRecord* GetChallengeRecord() override { return m_challenge.get(); }
    void DeleteChallengeRecord() override { m_challenge.reset(); }

    void ApplyAuthentication(AuthEntry* entry) override
    {
        AuthRequest request;
        request.method = "GET";
        const std::string path = m_url.GetRep()->GetPath();
        request.path = path.c_str();
        request.serverBlock = &server;
        request.proxyBlock = &proxy;
        const SecretText text = entry->GetAuthorization(request);
        if (entry->GetKind() & AUTH_PROXY) {
            proxyId = entry->GetId();
            log.push_back("proxy " + std::string(text.View()));
        } else {
            serverId = entry->GetId();
            log.push_back("server " + std::string(text.View()));
        }
    }
    bool UsesCredentials(const AuthEntry* entry) override { return entry->GetId() == serverId; }
    bool UsesProxyCredentials(const AuthEntry* entry) override { return entry->GetId() == proxyId; }
    void AuthenticationFailed(int code) override { log.push_back("failed " + std::to_string(code)); }

    std::string Last() const { return log.empty() ? "<nothing>" : log.back(); }

    std::vector<std::string> log;
    uint32_t serverId = 0;
    uint32_t proxyId = 0;
    DigestVerification server;
    DigestVerification proxy;

private:
    Url m_url;
    std::unique_ptr<AuthChallengeRecord> m_challenge;
};

class AuthFlowTest : public tirel::test::NetFixture {
protected:
    Authenticator& Flow() { return registry->GetAuthenticator(); }
    std::string LastPrompt() const { return prompt.lines.empty() ? "<none>" : prompt.lines.back(); }

    ScriptedPrompt prompt;
};

const std::string kBasicAladdin = "server Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==";

TEST_F(AuthFlowTest, StoredBasicCredentialsAreSentOnceThenTheUserIsAskedAgain)
{
    prompt.answers = {"Aladdin:open sesame", "Aladdin:other"};
    ScriptedLoad first(*registry, "http://h.test/a/page.html");
    first.Challenge({"Basic realm=\"R\""});
    Flow().QueueAuthentication(&first, false);
    EXPECT_EQ(LastPrompt(), "auth-prompt proxy=0 retry=0 realm=\"R\" answer=Aladdin");
    EXPECT_EQ(first.Last(), kBasicAladdin);
    EXPECT_FALSE(Flow().IsBusy());

    // Another load of the realm gets the stored credentials without a prompt.
    ScriptedLoad second(*registry, "http://h.test/b/other.html");
    second.Challenge({"Basic realm=\"R\""});
    Flow().QueueAuthentication(&second, false);
    EXPECT_EQ(prompt.lines.size(), 1u);
    EXPECT_EQ(second.Last(), kBasicAladdin);

    // Refused with those credentials: the user is asked, with the retry mark.
    second.Challenge({"Basic realm=\"R\""});
    Flow().QueueAuthentication(&second, true);
    EXPECT_EQ(LastPrompt(), "auth-prompt proxy=0 retry=1 realm=\"R\" answer=Aladdin");
    EXPECT_EQ(second.Last(), "server Basic " + std::string("QWxhZGRpbjpvdGhlcg=="));
    EXPECT_STREQ(registry->FindServer("h.test", false)->GetUserName(), "Aladdin");
}

TEST_F(AuthFlowTest, NameTypedBeforeACancelIsOfferedNextTime)
{
    prompt.answers = {"cancel:bob", "cancel"};
    ScriptedLoad first(*registry, "http://h.test/a/page.html");
    first.Challenge({"Basic realm=\"R\""});
    Flow().QueueAuthentication(&first, false);
    EXPECT_EQ(first.Last(), "failed 0");
    EXPECT_STREQ(registry->FindServer("h.test", false)->GetUserName(), "bob");

    // Another realm of the server offers it; a prompt that leaves the name alone keeps it.
    ScriptedLoad second(*registry, "http://h.test/b/page.html");
    second.Challenge({"Basic realm=\"Other\""});
    Flow().QueueAuthentication(&second, false);
    ASSERT_EQ(prompt.suggested.size(), 2u);
    EXPECT_EQ(prompt.suggested[0], "");
    EXPECT_EQ(prompt.suggested[1], "bob");
    EXPECT_STREQ(registry->FindServer("h.test", false)->GetUserName(), "bob");
}

TEST_F(AuthFlowTest, DigestWithAnUnknownAlgorithmGivesWayToBasic)
{
    prompt.answers = {"u:p"};
    ScriptedLoad load(*registry, "http://h.test/x");
    load.Challenge({"Digest realm=\"D\", nonce=n, algorithm=SHA-999", "Basic realm=\"B\""});
    Flow().QueueAuthentication(&load, false);
    EXPECT_EQ(LastPrompt(), "auth-prompt proxy=0 retry=0 realm=\"B\" answer=u");
    EXPECT_EQ(load.Last().substr(0, 13), "server Basic ");
}

TEST_F(AuthFlowTest, StaleDigestIsAnsweredAtOnceWithTheNewNonce)
{
    prompt.answers = {"Mufasa:Circle Of Life"};
    ScriptedLoad load(*registry, "http://h.test/dir/index.html");
    load.Challenge({"Digest realm=\"testrealm@host.com\", qop=\"auth\", nonce=\"first\""});
    Flow().QueueAuthentication(&load, false);
    ASSERT_EQ(prompt.lines.size(), 1u);
    EXPECT_NE(load.Last().find("nonce=\"first\""), std::string::npos);
    EXPECT_NE(load.Last().find("nc=00000001"), std::string::npos);

    load.Challenge({"Digest realm=\"testrealm@host.com\", qop=\"auth\", nonce=\"second\", stale=TRUE"});
    Flow().QueueAuthentication(&load, true);
    EXPECT_EQ(prompt.lines.size(), 1u);  // not asked again
    EXPECT_NE(load.Last().find("nonce=\"second\""), std::string::npos);
    EXPECT_NE(load.Last().find("nc=00000001"), std::string::npos);

    // Refused without stale: asked again.
    load.Challenge({"Digest realm=\"testrealm@host.com\", qop=\"auth\", nonce=\"third\""});
    Flow().QueueAuthentication(&load, true);
    EXPECT_EQ(LastPrompt(), "auth-prompt proxy=0 retry=1 realm=\"testrealm@host.com\" answer=cancel");
    EXPECT_EQ(load.Last(), "failed 0");
}

TEST_F(AuthFlowTest, UnusableChallengesFailTheLoad)
{
    struct Case {
        std::vector<std::string> values;
        bool proxy;
        std::string expected;
    };
    const Case cases[] = {
        {{"Basic"}, true, "failed 2"},                                            // a proxy challenge without realm
        {{}, false, "failed 1"},                                                  // a 401 without any challenge
        {{"NTLM", "Negotiate realm=x"}, false, "failed 1"},                       // unknown schemes
        {{"Basic realm=\"" + std::string(1025, 'r') + "\""}, false, "failed 1"},  // oversized realm
        {{"Digest realm=x, nonce=n, algorithm=foo"}, false, "failed 1"},
    };
    ServerEntry* proxy = registry->FindServer("proxy.test", true);
    for (const Case& c : cases) {
        ScriptedLoad load(*registry, "http://h.test/x");
        load.Challenge(c.values, c.proxy, c.proxy ? proxy : nullptr, 3128);
        Flow().QueueAuthentication(&load, false);
        EXPECT_EQ(load.Last(), c.expected) << testing::PrintToString(c.values);
    }
    EXPECT_TRUE(prompt.lines.empty());
}

TEST_F(AuthFlowTest, ProxyChallengeIsAnsweredWithProxyCredentials)
{
    prompt.answers = {"pu:pp"};
    ServerEntry* proxy = registry->FindServer("proxy.test", true);
    ScriptedLoad load(*registry, "http://h.test/x");
    load.Challenge({"Basic realm=\"proxy\""}, true, proxy, 3128);
    Flow().QueueAuthentication(&load, false);
    EXPECT_EQ(LastPrompt(), "auth-prompt proxy=1 retry=0 realm=\"proxy\" answer=pu");
    EXPECT_EQ(load.Last().substr(0, 12), "proxy Basic ");
    EXPECT_STREQ(proxy->GetProxyUserName(), "pu");

    // The next load through the same proxy takes them without a prompt.
    ScriptedLoad next(*registry, "http://other.test/");
    next.Challenge({"Basic realm=\"proxy\""}, true, proxy, 3128);
    Flow().QueueAuthentication(&next, false);
    EXPECT_EQ(prompt.lines.size(), 1u);
    EXPECT_EQ(next.Last().substr(0, 12), "proxy Basic ");
}

TEST_F(AuthFlowTest, CancelledOrMissingPromptEndsTheLoad)
{
    ScriptedLoad load(*registry, "http://user:secret@h.test/x");
    load.Challenge({"Basic realm=\"R\""});
    Flow().QueueAuthentication(&load, false);  // the prompt cancels: no answer left
    EXPECT_EQ(load.Last(), "failed 0");
    ASSERT_EQ(prompt.addresses.size(), 1u);
    EXPECT_EQ(prompt.addresses[0].find("secret"), std::string::npos);  // masked address

    AuthenticationPrompt::Install(nullptr);
    load.Challenge({"Basic realm=\"R\""});
    Flow().QueueAuthentication(&load, false);
    EXPECT_EQ(load.Last(), "failed 0");
    AuthenticationPrompt::Install(&prompt);
}

TEST_F(AuthFlowTest, OneAuthenticationAtATime)
{
    prompt.answers = {"a:1", "b:2"};
    ScriptedLoad first(*registry, "http://h.test/x");
    ScriptedLoad second(*registry, "http://k.test/y");
    first.Challenge({"Basic realm=\"one\""});
    second.Challenge({"Basic realm=\"two\""});
    // The second arrives while the first prompt is open: it waits.
    prompt.during = [&] {
        prompt.during = nullptr;
        Flow().QueueAuthentication(&second, false);
        EXPECT_EQ(Flow().QueuedCount(), 1);
    };
    Flow().QueueAuthentication(&first, false);
    EXPECT_EQ(prompt.lines.size(), 1u);
    EXPECT_EQ(second.Last(), "<nothing>");
    Flow().ProcessAuthentication();  // what MSG_URL_AUTHENTICATE runs
    EXPECT_EQ(LastPrompt(), "auth-prompt proxy=0 retry=0 realm=\"two\" answer=b");
    EXPECT_EQ(second.Last().substr(0, 13), "server Basic ");
}

TEST_F(AuthFlowTest, ALoadThatGoesDuringThePromptIsLeftAlone)
{
    prompt.answers = {"a:1"};
    ScriptedLoad load(*registry, "http://h.test/x");
    load.Challenge({"Basic realm=\"R\""});
    prompt.during = [&] { Flow().Forget(&load); };
    Flow().QueueAuthentication(&load, false);
    EXPECT_EQ(load.Last(), "<nothing>");
    EXPECT_FALSE(Flow().IsBusy());
}

TEST_F(AuthFlowTest, FtpLoginsAskWithAnEmptyRealmAndAreReused)
{
    prompt.answers = {"anna:pw"};
    ScriptedLoad load(*registry, "ftp://files.test/pub/");
    Flow().QueueAuthentication(&load, false);
    EXPECT_EQ(LastPrompt(), "auth-prompt proxy=0 retry=0 realm=\"\" answer=anna");
    EXPECT_EQ(load.Last(), "server pw");
    ScriptedLoad again(*registry, "ftp://files.test/other/");
    Flow().QueueAuthentication(&again, false);
    EXPECT_EQ(again.Last(), "server pw");
    EXPECT_EQ(prompt.lines.size(), 1u);
}

TEST_F(AuthFlowTest, DigestDomainListFilesReferencesOnOtherServers)
{
    prompt.answers = {"u:p", "u:p"};
    ScriptedLoad load(*registry, "http://h.test/private/index.html");
    load.Challenge({"Digest realm=\"D\", nonce=n, domain=\"/private/ http://mirror.test/files/\""});
    Flow().QueueAuthentication(&load, false);
    EXPECT_NE(load.Last().find("Digest username=\"u\""), std::string::npos);

    const AheadCredentials mirror = Flow().CredentialsToSendAhead(registry->FindServer("mirror.test", false), URL_HTTP,
                                                                  80, "/files/a.zip", nullptr, 0);
    ASSERT_NE(mirror.server, nullptr);
    AuthRequest request;
    request.path = "/files/a.zip";
    EXPECT_NE(std::string(mirror.server->GetAuthorization(request).View()).find("uri=\"/files/a.zip\""),
              std::string::npos);

    // A list that does not cover the address answers nothing and files nothing.
    ScriptedLoad elsewhere(*registry, "http://k.test/here/x");
    elsewhere.Challenge({"Digest realm=\"E\", nonce=n, domain=\"http://far.test/there/\""});
    Flow().QueueAuthentication(&elsewhere, false);
    EXPECT_EQ(elsewhere.Last(), "failed 0");
    EXPECT_EQ(registry->FindServer("far.test", true)->FindAuthEntry("E", 80, nullptr, URL_HTTP, AUTH_DIGEST), nullptr);
}

struct AheadCase {
    const char* name;
    const char* host;
    int type;
    uint16_t port;
    const char* path;
    bool sent;
};

class CredentialsSentAhead : public AuthFlowTest, public testing::WithParamInterface<AheadCase> {};

TEST_P(CredentialsSentAhead, OnlyInsideTheAnsweredProtectionSpace)
{
    prompt.answers = {"u:p"};
    ScriptedLoad load(*registry, "http://h.test/a/b/page.html");
    load.Challenge({"Basic realm=\"R\""});
    Flow().QueueAuthentication(&load, false);
    ASSERT_EQ(load.Last().substr(0, 13), "server Basic ");

    const AheadCase& c = GetParam();
    const AheadCredentials ahead =
        Flow().CredentialsToSendAhead(registry->FindServer(c.host, true), c.type, c.port, c.path, nullptr, 0);
    EXPECT_EQ(ahead.server != nullptr, c.sent);
    EXPECT_EQ(ahead.proxy, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Spaces, CredentialsSentAhead,
                         testing::Values(AheadCase {"same_directory", "h.test", URL_HTTP, 80, "/a/b/other.html", true},
                                         AheadCase {"deeper_directory", "h.test", URL_HTTP, 80, "/a/b/c/d.html", true},
                                         AheadCase {"directory_itself", "h.test", URL_HTTP, 80, "/a/b/", true},
                                         AheadCase {"parent_directory", "h.test", URL_HTTP, 80, "/a/x.html", false},
                                         AheadCase {"sibling_with_longer_name", "h.test", URL_HTTP, 80, "/a/bc/x.html",
                                                    false},
                                         AheadCase {"root", "h.test", URL_HTTP, 80, "/", false},
                                         AheadCase {"other_scheme", "h.test", URL_HTTPS, 443, "/a/b/x", false},
                                         AheadCase {"other_port", "h.test", URL_HTTP, 8080, "/a/b/x", false},
                                         AheadCase {"other_host", "k.test", URL_HTTP, 80, "/a/b/x", false}),
                         [](const testing::TestParamInfo<AheadCase>& info) { return std::string(info.param.name); });

TEST_F(AuthFlowTest, ProxyCredentialsGoAheadOnlyToTheSameProxy)
{
    prompt.answers = {"pu:pp"};
    ServerEntry* proxy = registry->FindServer("proxy.test", true);
    ScriptedLoad load(*registry, "http://h.test/x");
    load.Challenge({"Basic realm=\"P\""}, true, proxy, 3128);
    Flow().QueueAuthentication(&load, false);
    ServerEntry* host = registry->FindServer("h.test", true);
    EXPECT_NE(Flow().CredentialsToSendAhead(host, URL_HTTP, 80, "/y", proxy, 3128).proxy, nullptr);
    EXPECT_EQ(Flow().CredentialsToSendAhead(host, URL_HTTP, 80, "/y", proxy, 3129).proxy, nullptr);
    EXPECT_EQ(
        Flow().CredentialsToSendAhead(host, URL_HTTP, 80, "/y", registry->FindServer("other.test", true), 3128).proxy,
        nullptr);
    EXPECT_EQ(Flow().CredentialsToSendAhead(host, URL_HTTP, 80, "/y", host, 80).proxy, nullptr);  // no proxy
}

TEST_F(AuthFlowTest, NothingGoesAheadWhenPreAuthenticationIsOff)
{
    registry.reset();
    WriteHomeFile("tirel.ini", "[Adv User Prefs]\nAllow Pre Authentication=0\n");
    Start();
    registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    prompt.answers = {"u:p"};
    ScriptedLoad load(*registry, "http://h.test/a/x");
    load.Challenge({"Basic realm=\"R\""});
    Flow().QueueAuthentication(&load, false);
    ASSERT_EQ(load.Last().substr(0, 13), "server Basic ");
    EXPECT_EQ(
        Flow().CredentialsToSendAhead(registry->FindServer("h.test", true), URL_HTTP, 80, "/a/y", nullptr, 0).server,
        nullptr);
}

TEST_F(AuthFlowTest, OversizedCredentialsSendNoAuthorization)
{
    prompt.answers = {"u:" + std::string(4095, 'p')};
    ScriptedLoad load(*registry, "http://h.test/x");
    load.Challenge({"Basic realm=\"R\""});
    Flow().QueueAuthentication(&load, false);
    EXPECT_EQ(load.Last(), "server ");
}

}  // namespace
