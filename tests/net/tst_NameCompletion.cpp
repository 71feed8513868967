// tests/net/tst_NameCompletion.cpp
// Host names without a dot completed by probes through a python3 proxy peer, and the loads they lead to.
#include "HttpFixture.h"

#include "comm/sockets/Resolver.h"
#include "core/prefs/Prefs.h"
#include "tests/core/MessageFakes.h"
#include "tests/net/ScriptedPrompt.h"
#include "url/loading/NameCompletionHandler.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <netinet/in.h>

#include <string>
#include <vector>

namespace {

using tirel::test::HttpFixture;
using tirel::test::PeerProcess;
using tirel::test::RunEventLoopUntil;

// The doubled backslashes put the characters \r\n into the string as text instead of a real line
// break. RequestLines looks for the same escaped form in what the peer recorded, so both sides
// must keep to it.
const std::string kNotFound = "HTTP/1.1 404 Not Found\\r\\nContent-Length: 0\\r\\n\\r\\n";
const std::string kFound = "HTTP/1.1 200 OK\\r\\nContent-Length: 0\\r\\n\\r\\n";
// Content-Length must match the body: "page" is 4 bytes.
const std::string kPage = "HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: 4\\r\\n\\r\\npage";
// This has to be the first entry of each proxy script, because the proxy is sent an OPTIONS
// request before the first candidate is probed. Without it every later answer would go to the
// wrong request.
const std::string kOptionsOk = "HTTP/1.1 200 OK\\r\\nContent-Length: 0\\r\\n\\r\\n";

// An empty reply with any status code, for the rows that check which codes count as an answer.
std::string Status(int status)
{
    return "HTTP/1.1 " + std::to_string(status) + " X\\r\\nContent-Length: 0\\r\\n\\r\\n";
}

// The realm given here turns up again in the line that ScriptedPrompt records, which is how a test
// ties a prompt to its challenge.
std::string ProxyChallenge(const char* realm)
{
    return std::string("HTTP/1.1 407 Proxy Authentication Required\\r\\nProxy-Authenticate: Basic realm=\"") + realm +
        "\"\\r\\nContent-Length: 0\\r\\n\\r\\n";
}

// Shared by the tests below: UseProxy routes the traffic to a peer, Load runs one address to its
// end, and RequestLines, MovedTo and Outcome then read what the peer and the window recorded.
// Preferences have to be set before Load.
class NameCompletionTest : public HttpFixture {
protected:
    void TearDown() override
    {
        // The reference to the record is dropped first, while everything the base fixture set up
        // still exists.
        url = Url();
        HttpFixture::TearDown();
    }

    // The proxy serves every scheme; local names go through it too, so nothing is resolved.
    void UseProxy(const PeerProcess& proxy)
    {
        // A single peer stands in for three proxies, so one script sees http, https and ftp
        // requests in the order they are sent.
        const std::string text = "127.0.0.1:" + std::to_string(proxy.Port());
        prefs->SetProxyServers(text.c_str(), text.c_str(), text.c_str(), nullptr, nullptr);
        prefs->SetProxyUseFlags(1, 1, 1, 0, 0);
        prefs->SetNoProxyServers("", 1, 1);
    }

    // Loads the address and waits until its load and the one it moved to have ended.
    UrlRecord* Load(const std::string& address)
    {
        // Kept in the member because the function returns a raw record pointer, which callers
        // still use after the load has ended.
        url = registry->GetUrl(address.c_str());
        UrlRecord* record = url.GetRep();
        // EXPECT is used here because the ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_EQ(record->Load(&window.handler, Url(), false), 1);
        EXPECT_TRUE(RunEventLoopUntil(
            [&] {
                // Either end message stops the wait. A move alone does not, since the load it
                // leads to is still running.
                for (const fakes::Message& m : window.offered)
                    if (m.msg == MSG_URL_DATA_LOADED || m.msg == MSG_URL_LOADING_FAILED)
                        return true;
                return false;
            },
            10000))
            << address;
        // Runs the loop a little longer so that a surplus message or request arriving after the
        // end is recorded too and fails the comparison.
        tirel::test::RunEventLoopFor(100);
        return record;
    }

    // The request lines the peer read, in order, without the proxy's OPTIONS probe.
    static std::vector<std::string> RequestLines(PeerProcess& peer)
    {
        std::vector<std::string> lines;
        for (const std::string& request : Requests(peer)) {
            const size_t space = request.find(' ');
            const size_t end = request.find("\\r\\n");
            std::string line = request.substr(space + 1, end - space - 1);
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test.
            if (line.rfind("OPTIONS ", 0) != 0)
                lines.push_back(line);
        }
        return lines;
    }

    // Reports the first end message in arrival order. A failure carries its id in par2, while a
    // finished load carries its record in par1.
    std::string Outcome() const
    {
        for (const fakes::Message& m : window.offered) {
            if (m.msg == MSG_URL_LOADING_FAILED)
                return "failed " + std::to_string(m.par2);
            if (m.msg == MSG_URL_DATA_LOADED)
                return std::string("loaded ") + reinterpret_cast<UrlRecord*>(m.par1)->Name(URL_NAME_FULL);
        }
        return "nothing";
    }

    // For a move the new record is in par2. The empty string means no move was offered, which is
    // what the table rows use for a load that stays where it is.
    std::string MovedTo() const
    {
        for (const fakes::Message& m : window.offered)
            if (m.msg == MSG_URL_MOVED)
                return reinterpret_cast<UrlRecord*>(m.par2)->Name(URL_NAME_FULL);
        return "";
    }

    // Collects the messages of a load. The fixture does not empty it between loads, so a second
    // Load in one test would find the end message of the first and return too early.
    fakes::FakeWindow window;
    Url url;
};

struct ProbeCase {
    const char* name;
    const char* address;
    const char* prefixes;
    const char* suffixes;
    // 1 probes the bare name first, 0 probes it after all combinations.
    int checkLocal;
    // One answer is used up per request, the final GET included, so this list and requests have
    // the same length.
    std::vector<std::string> answers;  // after the proxy's OPTIONS probe
    std::vector<std::string> requests;
    std::string moved;    // the address the load moved to, empty when none
    std::string outcome;  // "loaded ADDRESS" or "failed ID"
};

// The parameter comes in through WithParamInterface because the fixture already is a test class;
// TestWithParam would add a second Test base.
class NameCompletionProbeTest : public NameCompletionTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(NameCompletionProbeTest, TheFirstCandidateThatAnswersIsLoaded)
{
    const ProbeCase& c = GetParam();
    prefs->SetHostNameExpansion(1, c.checkLocal, c.prefixes, c.suffixes);
    PeerProcess proxy;
    std::vector<std::string> script {kOptionsOk};
    script.insert(script.end(), c.answers.begin(), c.answers.end());
    ASSERT_TRUE(StartPeer(proxy, script));
    UseProxy(proxy);
    // The counter is not reset, so it is compared with its value before the load. No change shows
    // that the names were left to the proxy.
    const int lookups = Resolver::StartedCount();
    UrlRecord* record = Load(c.address);
    EXPECT_EQ(RequestLines(proxy), c.requests);
    EXPECT_EQ(MovedTo(), c.moved);
    EXPECT_EQ(Outcome(), c.outcome);
    EXPECT_EQ(Resolver::StartedCount(), lookups);
    if (!c.moved.empty()) {
        // The first record keeps the internal redirect that led on.
        const HttpInformation* info = record->GetLoadState()->FindHttpInfo();
        ASSERT_NE(info, nullptr);
        // None of the scripted replies has this status or text, so both must have been set by the
        // loader itself.
        EXPECT_EQ(info->status, 301);
        EXPECT_EQ(info->statusText.value_or(""), "Internal Host Redirection");
    }
}

// Probes are HEAD requests for the root path; the real path and query appear only in the final
// GET. Replies 200 and 302 settle on a candidate, while 400, 404, 500, 503 and a 407 without a
// challenge header lead to the next. When the list runs out, the load fails without any GET.
const ProbeCase kProbeCases[] = {
    {"bare_name_missing_www_com_answers",
     "http://intra/p",
     "www",
     "com",
     1,
     {kNotFound, kFound, kPage},
     {"HEAD http://intra/ HTTP/1.1", "HEAD http://www.intra.com/ HTTP/1.1", "GET http://www.intra.com/p HTTP/1.1"},
     "http://www.intra.com/p",
     "loaded http://www.intra.com/p"},
    {"bare_name_answers_and_loads_as_it_is",
     "http://intra/p?q=1",
     "www",
     "com",
     1,
     {kFound, kPage},
     {"HEAD http://intra/ HTTP/1.1", "GET http://intra/p?q=1 HTTP/1.1"},
     "",
     "loaded http://intra/p?q=1"},
    {"check_local_off_probes_bare_name_last",
     "http://intra/p",
     "www",
     "com",
     0,
     {kNotFound, kFound, kPage},
     {"HEAD http://www.intra.com/ HTTP/1.1", "HEAD http://intra/ HTTP/1.1", "GET http://intra/p HTTP/1.1"},
     "",
     "loaded http://intra/p"},
    {"two_prefixes_two_suffixes_prefix_major",
     "http://Intra/",
     "www, ftp",
     "com;org",
     0,
     {kNotFound, Status(400), Status(500), Status(503), kNotFound},
     {"HEAD http://www.intra.com/ HTTP/1.1", "HEAD http://www.intra.org/ HTTP/1.1",
      "HEAD http://ftp.intra.com/ HTTP/1.1", "HEAD http://ftp.intra.org/ HTTP/1.1", "HEAD http://intra/ HTTP/1.1"},
     "",
     "failed 32872"},
    {"port_is_kept",
     "http://intra:8080/d/p",
     "www",
     "com",
     1,
     {kNotFound, Status(302), kPage},
     {"HEAD http://intra:8080/ HTTP/1.1", "HEAD http://www.intra.com:8080/ HTTP/1.1",
      "GET http://www.intra.com:8080/d/p HTTP/1.1"},
     "http://www.intra.com:8080/d/p",
     "loaded http://www.intra.com:8080/d/p"},
    {"ftp_prefix_moves_to_ftp",
     "http://intra/f.txt",
     "ftp",
     "",
     1,
     {kNotFound, kFound, kPage},
     {"HEAD http://intra/ HTTP/1.1", "HEAD http://ftp.intra/ HTTP/1.1", "GET ftp://ftp.intra/f.txt HTTP/1.1"},
     "ftp://ftp.intra/f.txt",
     "loaded ftp://ftp.intra/f.txt"},
    {"nntp_prefix_gives_news_address_not_followed",
     "http://intra/g",
     "nntp",
     "",
     0,
     {kFound},
     {"HEAD http://nntp.intra/ HTTP/1.1"},
     "",
     "failed 21462"},
    {"proxy_challenge_without_header_moves_on",
     "http://intra/p",
     "www",
     "com",
     1,
     {"HTTP/1.1 407 Proxy Authentication Required\\r\\nContent-Length: 0\\r\\n\\r\\n", kFound, kPage},
     {"HEAD http://intra/ HTTP/1.1", "HEAD http://www.intra.com/ HTTP/1.1", "GET http://www.intra.com/p HTTP/1.1"},
     "http://www.intra.com/p",
     "loaded http://www.intra.com/p"},
};

INSTANTIATE_TEST_SUITE_P(Probes, NameCompletionProbeTest, ::testing::ValuesIn(kProbeCases),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

TEST_F(NameCompletionTest, AProxyChallengeIsAnsweredThroughThePromptAndTheProbeSentAgain)
{
    tirel::test::ScriptedPrompt prompt;
    // One answer for one prompt, as user and password split by a colon. A second prompt would add
    // a line and break the comparison below.
    prompt.answers = {"pu:pp"};
    PeerProcess proxy;
    // The expansion preferences are not set here, so the requests expected below depend on the
    // defaults: the bare name first, then www and com.
    ASSERT_TRUE(StartPeer(proxy, {kOptionsOk, ProxyChallenge("gate"), kNotFound, kFound, kPage}));
    UseProxy(proxy);
    Load("http://intra/p");
    EXPECT_EQ(prompt.lines, std::vector<std::string> {"auth-prompt proxy=1 retry=0 realm=\"gate\" answer=pu"});
    EXPECT_EQ(
        RequestLines(proxy),
        (std::vector<std::string> {"HEAD http://intra/ HTTP/1.1", "HEAD http://intra/ HTTP/1.1",
                                   "HEAD http://www.intra.com/ HTTP/1.1", "GET http://www.intra.com/p HTTP/1.1"}));
    const std::string authorization = "Proxy-Authorization: Basic " + QByteArray("pu:pp").toBase64().toStdString();
    std::vector<std::string> requests;
    // Whole requests are needed this time, since the header lines are checked and RequestLines
    // keeps just the first line.
    for (const std::string& request : Requests(proxy))
        if (request.find("OPTIONS") == std::string::npos)
            requests.push_back(request);
    // Must be an ASSERT, because the lines below index into the vector.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].find("Proxy-Authorization"), std::string::npos) << requests[0];
    // The stored proxy credentials go with every later probe and the load itself.
    for (size_t i = 1; i < requests.size(); ++i)
        EXPECT_NE(requests[i].find(authorization), std::string::npos) << requests[i];
    EXPECT_EQ(Outcome(), "loaded http://www.intra.com/p");
}

TEST_F(NameCompletionTest, ACancelledProxyPromptFailsTheLoad)
{
    // No answers are scripted, and the prompt then records a cancel.
    tirel::test::ScriptedPrompt prompt;
    PeerProcess proxy;
    ASSERT_TRUE(StartPeer(proxy, {kOptionsOk, ProxyChallenge("gate")}));
    UseProxy(proxy);
    Load("http://intra/p");
    EXPECT_EQ(prompt.lines, std::vector<std::string> {"auth-prompt proxy=1 retry=0 realm=\"gate\" answer=cancel"});
    EXPECT_EQ(RequestLines(proxy), std::vector<std::string> {"HEAD http://intra/ HTTP/1.1"});
    EXPECT_EQ(Outcome(), "failed 33366");
}

TEST_F(NameCompletionTest, AnHttpsProbeAsksTheProxyToConnectToTheBareCandidate)
{
    PeerProcess proxy;
    ASSERT_TRUE(StartPeer(proxy, {kOptionsOk, kNotFound, kNotFound}));
    UseProxy(proxy);
    Load("https://intra/p");
    // Port 443 is filled in because the address names none, and the path does not reach the proxy.
    // A refused CONNECT counts as a miss, just like a 404 to a HEAD.
    EXPECT_EQ(RequestLines(proxy),
              (std::vector<std::string> {"CONNECT intra:443 HTTP/1.1", "CONNECT www.intra.com:443 HTTP/1.1"}));
    EXPECT_EQ(Outcome(), "failed 32872");
}

TEST_F(NameCompletionTest, AnOpenedTunnelCountsAsAnswerAndIsClosedUnused)
{
    PeerProcess proxy;
    ASSERT_TRUE(StartPeer(proxy, {kOptionsOk, kNotFound, "HTTP/1.1 200 Connection established\\r\\n\\r\\n"}));
    UseProxy(proxy);
    // Load is not used here because it waits for an end message, and the load that follows the
    // move has no secure peer to finish against. The test waits for the move alone.
    url = registry->GetUrl("https://intra:8443/p");
    ASSERT_EQ(url.GetRep()->Load(&window.handler, Url(), false), 1);
    ASSERT_TRUE(RunEventLoopUntil([&] { return !MovedTo().empty(); }, 10000));
    EXPECT_EQ(MovedTo(), "https://www.intra.com:8443/p");
    EXPECT_EQ(RequestLines(proxy),
              (std::vector<std::string> {"CONNECT intra:8443 HTTP/1.1", "CONNECT www.intra.com:8443 HTTP/1.1"}));
    // The moved load itself would need a secure peer: it is stopped.
    const Url target = registry->GetUrl("https://www.intra.com:8443/p");
    target.GetRep()->GetLoadState()->StopLoading(nullptr);
    // Gives the loop time to deal with the stop before the peer and the fixture go away.
    tirel::test::RunEventLoopFor(100);
}

TEST_F(NameCompletionTest, ACandidateWithAKnownAddressIsTakenWithoutAnyProbe)
{
    prefs->SetHostNameExpansion(1, 0, "www", "com");
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {kPage}));
    // Points the name at this machine without a lookup, which also lets the final GET reach the
    // peer.
    Server("www.intra.com")->SetAddress(htonl(INADDR_LOOPBACK));
    const int lookups = Resolver::StartedCount();
    const std::string port = std::to_string(peer.Port());
    // No proxy is used, so the address must carry the port the peer listens on. The move has to
    // keep it.
    Load("http://intra:" + port + "/p");
    EXPECT_EQ(MovedTo(), "http://www.intra.com:" + port + "/p");
    EXPECT_EQ(Outcome(), "loaded http://www.intra.com:" + port + "/p");
    // Just a path after GET means the request went straight to the server, and the missing HEAD
    // shows that no probe was sent.
    EXPECT_EQ(RequestLines(peer), std::vector<std::string> {"GET /p HTTP/1.1"});
    EXPECT_EQ(Resolver::StartedCount(), lookups);
}

struct WantsCase {
    const char* name;
    const char* address;
    int expansion;
    bool wanted;
};

class NameCompletionWantsTest : public NameCompletionTest, public ::testing::WithParamInterface<WantsCase> {};

TEST_P(NameCompletionWantsTest, OnlyHttpHostsWithoutADotAreCompleted)
{
    const WantsCase& c = GetParam();
    prefs->SetHostNameExpansion(c.expansion, 1, "www", "com");
    // Set for every row, though only known_address uses this host: a name that already has an
    // address needs no completion.
    Server("known")->SetAddress(htonl(INADDR_LOOPBACK));
    // The named Url holds the record while the raw pointer from GetRep is in use.
    const Url address = registry->GetUrl(c.address);
    EXPECT_EQ(NameCompletionHandler::WantsCompletion(address.GetRep(), prefs.get()), c.wanted);
}

// Each refused row breaks one condition: the preference, a dot, localhost in any case, digits
// alone, a known address, or a scheme other than http and https. Digits inside a word, as in
// host2, do no harm.
const WantsCase kWantsCases[] = {
    {"single_word_http", "http://intra/", 1, true}, {"single_word_https", "https://intra/", 1, true},
    {"word_with_digits", "http://host2/", 1, true}, {"expansion_off", "http://intra/", 0, false},
    {"dotted_name", "http://www.intra/", 1, false}, {"localhost_any_case", "http://LocalHost/", 1, false},
    {"digits_only", "http://12345/", 1, false},     {"known_address", "http://known/", 1, false},
    {"ftp_scheme", "ftp://intra/", 1, false},       {"gopher_scheme", "gopher://intra/", 1, false},
};

INSTANTIATE_TEST_SUITE_P(Hosts, NameCompletionWantsTest, ::testing::ValuesIn(kWantsCases),
                         [](const ::testing::TestParamInfo<WantsCase>& info) { return info.param.name; });

}  // namespace
