// tests/net/tst_DigestPeer.cpp
// Digest credentials and the authentication flow against apache2's mod_auth_digest on 127.0.0.1.
#include "DigestPeer.h"
#include "NetFixture.h"

#include "url/auth/AuthChallenge.h"
#include "url/auth/AuthChallengeRecord.h"
#include "url/auth/AuthRequest.h"
#include "url/auth/Authenticator.h"
#include "url/auth/AuthenticationLoad.h"
#include "url/auth/AuthenticationPrompt.h"
#include "url/auth/DigestAuthEntry.h"
#include "url/auth/DigestVerification.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"
#include "url/names/UrlScheme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using tirel::test::DigestPeer;
using tirel::test::PeerResponse;

// Digest authentication is exercised here at two levels against a running server. The first test
// drives a DigestAuthEntry by hand: it parses the challenge, computes the header, sends it and
// verifies the server's answer. The flow tests use PeerLoad, which on a 401 stores the challenge
// and queues itself with the registry's authenticator. That asks the installed CountingPrompt when
// it needs a password and comes back through ApplyAuthentication, which sends again. The outcome
// is read from the load's result and request count and from the number of prompts.
TEST(DigestAgainstApache, Md5WithQopAuthIsAcceptedAndVerified)
{
    DigestPeer peer;
    ASSERT_TRUE(peer.Start());
    const PeerResponse challenge = peer.Get("/private/index.html");
    ASSERT_EQ(challenge.status, 401);
    AuthChallenge parsed;
    ASSERT_TRUE(parsed.Parse(challenge.Field("WWW-Authenticate")));
    ASSERT_EQ(AuthChallenge::SchemeKind(parsed.Scheme()), AUTH_DIGEST);

    DigestAuthEntry entry(parsed, AUTH_DIGEST, URL_HTTP, peer.Port(), "testrealm", "Mufasa", "Circle Of Life");
    ASSERT_EQ(entry.GetState(), DigestAuthEntry::Ready);
    // One entry serves all three rounds under the same nonce, so its nonce count has to go 1, 2,
    // 3, one step for each header computed.
    for (int round = 1; round <= 3; ++round) {
        // The request only points at this block, so the block has to live from GetAuthorization
        // until CheckAuthenticationInfo has compared the server's answer.
        DigestVerification block;
        AuthRequest request;
        request.method = "GET";
        request.path = "/private/index.html";
        request.serverBlock = &block;
        const SecretText authorization = entry.GetAuthorization(request);
        const PeerResponse page =
            peer.Get("/private/index.html", "Authorization: " + std::string(authorization.View()) + "\r\n");
        ASSERT_EQ(page.status, 200) << "round " << round;
        EXPECT_EQ(page.body, "hello\n");
        const std::string info = page.Field("Authentication-Info");
        ASSERT_NE(info.find("rspauth="), std::string::npos) << info;
        EXPECT_EQ(entry.CheckAuthenticationInfo(request, info.c_str()), 1) << info;
        EXPECT_EQ(entry.GetNonceCount(), static_cast<uint32_t>(round));
    }

    // Only the letter case of the password differs, and the same challenge is reused, so the 401
    // comes from the password alone.
    DigestAuthEntry wrong(parsed, AUTH_DIGEST, URL_HTTP, peer.Port(), "testrealm", "Mufasa", "circle of life");
    AuthRequest request;
    request.path = "/private/index.html";
    EXPECT_EQ(peer.Get("/private/index.html",
                       "Authorization: " + std::string(wrong.GetAuthorization(request).View()) + "\r\n")
                  .status,
              401);
}

// A load that speaks to the peer: every request carries the credentials it was given, and a
// 401 goes to the authentication flow with the challenge of the response.
class PeerLoad : public AuthenticationLoad {
public:
    // The registry and the peer are kept as references and must outlive the load.
    PeerLoad(UrlRegistry& registry, const DigestPeer& peer, const std::string& path)
        : m_registry(registry),
          m_peer(peer),
          m_path(path),
          m_url(registry.GetUrl(("http://127.0.0.1:" + std::to_string(peer.Port()) + path).c_str()))
    {
    }

    // Sends the request, with the credentials that go ahead when there are some.
    void Start()
    {
        UrlRecord* record = m_url.GetRep();
        // The connection is direct, so the same server and port are passed for the address and for
        // the connection. A null server entry in the answer means nothing is known yet and the
        // request goes out bare.
        const AheadCredentials ahead = m_registry.GetAuthenticator().CredentialsToSendAhead(
            record->GetServer(), URL_HTTP, m_peer.Port(), m_path.c_str(), record->GetServer(), m_peer.Port());
        if (ahead.server)
            ApplyAuthentication(ahead.server);
        else
            Send(nullptr);
    }

    UrlRecord* GetAuthRecord() override { return m_url.GetRep(); }
    // The load owns the record; the pointer is null before the first 401 and dangles once
    // DeleteChallengeRecord has run.
    const AuthChallengeRecord* GetChallengeRecord() override { return m_challenge.get(); }
    void DeleteChallengeRecord() override { m_challenge.reset(); }
    void ApplyAuthentication(AuthEntry* entry) override
    {
        // The id is noted before sending because a 401 inside Send queues this load again, and
        // UsesCredentials must then already answer for the credentials just refused.
        m_carried = entry->GetId();
        Send(entry);
    }
    bool UsesCredentials(const AuthEntry* entry) override { return entry->GetId() == m_carried; }
    bool UsesProxyCredentials(const AuthEntry*) override { return true; }
    void AuthenticationFailed(int code) override { result = "failed " + std::to_string(code); }

    std::string result;
    int requests = 0;

private:
    // Sends one request, bare when the entry is null. It can be re-entered: a 401 may lead through
    // the authenticator to ApplyAuthentication and back here before the outer call has returned.
    void Send(AuthEntry* entry)
    {
        ++requests;
        std::string extra;
        // Values left from an earlier attempt must not be used to verify this one.
        m_block.Clear();
        if (entry) {
            AuthRequest request;
            request.method = "GET";
            request.path = m_path.c_str();
            request.serverBlock = &m_block;
            extra = "Authorization: " + std::string(entry->GetAuthorization(request).View()) + "\r\n";
        }
        const PeerResponse response = m_peer.Get(m_path, extra);
        if (response.status == 401) {
            UrlRecord* record = m_url.GetRep();
            m_challenge = std::make_unique<AuthChallengeRecord>();
            m_challenge->urlServer = m_challenge->connectionServer = record->GetServer();
            m_challenge->urlPort = m_challenge->connectionPort = m_peer.Port();
            // A response may carry several challenges, and HTTP field names ignore case, so every
            // match is collected.
            for (const auto& [name, value] : response.fields)
                if (strcasecmp(name.c_str(), "WWW-Authenticate") == 0)
                    m_challenge->challenges.emplace_back(name, value);
            // The second argument says whether the refused request carried credentials. A nested
            // Send may have replaced the challenge and set the result by the time this returns, so
            // nothing may follow but the return.
            m_registry.GetAuthenticator().QueueAuthentication(this, entry != nullptr);
            return;
        }
        result = std::to_string(response.status);
        const std::string info = response.Field("Authentication-Info");
        if (entry && !info.empty()) {
            AuthRequest request;
            // The block filled by GetAuthorization is all the check needs, so this request has
            // neither method nor path.
            request.serverBlock = &m_block;
            // For an entry of another kind the cast gives null and the status stands as the
            // result.
            auto* digest = dynamic_cast<DigestAuthEntry*>(entry);
            if (digest && digest->CheckAuthenticationInfo(request, info.c_str()) != 1)
                result = "failed 33047";
        }
    }

    UrlRegistry& m_registry;
    const DigestPeer& m_peer;
    std::string m_path;
    Url m_url;
    std::unique_ptr<AuthChallengeRecord> m_challenge;
    uint32_t m_carried = 0;
    DigestVerification m_block;
};

// Installs itself for its own lifetime, so only one may be alive at a time. It answers every
// prompt at once and keeps what it was asked.
class CountingPrompt : public AuthenticationPrompt {
public:
    CountingPrompt() { Install(this); }
    ~CountingPrompt() override { Install(nullptr); }
    bool ShowAuthenticationPrompt(const AuthPromptBlock& block, std::string& userName, SecretText& password) override
    {
        ++shown;
        realm = block.realm;
        retry = block.retry;
        userName = "Mufasa";
        password.Assign(answer);
        return true;
    }
    int shown = 0;
    bool retry = false;
    std::string realm;
    std::string answer = "Circle Of Life";
};

class DigestFlowAgainstApache : public tirel::test::NetFixture {};

TEST_F(DigestFlowAgainstApache, PromptOnceThenSendAheadAndAnswerAStaleNonceWithoutAsking)
{
    DigestPeer peer(1);  // nonces live one second
    ASSERT_TRUE(peer.Start());
    CountingPrompt prompt;

    PeerLoad first(*registry, peer, "/private/index.html");
    first.Start();
    EXPECT_EQ(first.result, "200");
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_EQ(prompt.realm, "testrealm");
    // One bare request that gets the 401, then one with the prompted credentials.
    EXPECT_EQ(first.requests, 2);

    // The next page of the space goes with credentials at once.
    PeerLoad second(*registry, peer, "/private/index.html");
    second.Start();
    EXPECT_EQ(second.result, "200");
    EXPECT_EQ(second.requests, 1);

    // Once the nonce has expired the server answers stale=true: the flow takes the new
    // nonce without asking.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    PeerLoad third(*registry, peer, "/private/index.html");
    third.Start();
    EXPECT_EQ(third.result, "200");
    // The first request goes ahead with the expired nonce and is refused, the second carries the
    // new one. The wait of 2100 ms is over twice the nonce's lifetime of one second.
    EXPECT_EQ(third.requests, 2);
    EXPECT_EQ(prompt.shown, 1);
}

TEST_F(DigestFlowAgainstApache, RefusedCredentialsAskAgainWithTheRetryMark)
{
    DigestPeer peer;
    ASSERT_TRUE(peer.Start());
    CountingPrompt prompt;
    prompt.answer = "wrong";
    PeerLoad load(*registry, peer, "/private/index.html");
    load.Start();
    // The wrong password is refused while the flow is still busy with the load: the refusal
    // waits in the queue for the next round (MSG_URL_AUTHENTICATE).
    EXPECT_EQ(prompt.shown, 1);
    EXPECT_FALSE(prompt.retry);
    // Still empty, since Send returns on a 401 without setting a result.
    EXPECT_EQ(load.result, "");
    ASSERT_EQ(registry->GetAuthenticator().QueuedCount(), 1);
    // Has to change before the next call, which shows the prompt and sends the request before it
    // returns.
    prompt.answer = "Circle Of Life";
    registry->GetAuthenticator().ProcessAuthentication();
    EXPECT_EQ(prompt.shown, 2);
    EXPECT_TRUE(prompt.retry);
    EXPECT_EQ(load.result, "200");
    // One bare, one with the wrong password, one with the right one.
    EXPECT_EQ(load.requests, 3);
}

}  // namespace
