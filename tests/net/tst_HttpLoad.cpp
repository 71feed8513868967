// tests/net/tst_HttpLoad.cpp
// Loads of http addresses through the load state and the HTTP load handler against a scripted peer.
#include "HttpFixture.h"

#include "core/prefs/Prefs.h"
#include "tests/core/MessageFakes.h"
#include "url/registry/HttpInformation.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::HttpFixture;
using tirel::test::RunEventLoopUntil;

// The record counts as visited from its response headers on, so the header messages carry 0.
// A receiver that writes down its messages as "NAME par2" and knows when the load ended.
struct Receiver {
    fakes::FakeWindow window;
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const fakes::Message& m : window.offered) {
            const char* name = m.msg == MSG_HEADER_LOADED ? "header"
                : m.msg == MSG_URL_DATA_LOADED            ? "data"
                : m.msg == MSG_URL_LOADING_FAILED         ? "failed"
                : m.msg == MSG_URL_ALREADY_LOADED         ? "already"
                : m.msg == MSG_URL_MOVED                  ? "moved"
                                                          : nullptr;
            // A moved message carries a UrlRecord pointer in par2. It is followed only now, not on
            // arrival, so that record must still be alive when Lines runs.
            if (m.msg == MSG_URL_MOVED) {
                lines.push_back(std::string("moved ") + reinterpret_cast<UrlRecord*>(m.par2)->GetPath());
                continue;
            }
            // Other messages offered to the window are left out, so a case lists just the five
            // kinds named above.
            if (!name)
                continue;
            // A run of equal data messages counts once.
            std::string line = std::string(name) + " " + std::to_string(m.par2);
            // Only data messages are merged. Two equal failures in a row stay two lines and so
            // break the expected list.
            if (lines.empty() || lines.back() != line || m.msg != MSG_URL_DATA_LOADED)
                lines.push_back(line);
        }
        return lines;
    }
};

struct LoadCase {
    const char* name;
    std::string answer;  // the peer's script line
    int strategy;        // "HTTP Error Strategy"
    int status;          // the record's load status at the end
    std::vector<std::string> lines;
    uint64_t stored;  // bytes kept
};

class HttpLoadTest : public tirel::test::HttpFixture, public ::testing::WithParamInterface<LoadCase> {
protected:
    UrlRecord* Load(uint16_t port, const char* path, Receiver& r)
    {
        // The handle stays in the fixture because the caller goes on using the raw record pointer
        // taken from it.
        url = registry->GetUrl(("http://127.0.0.1:" + std::to_string(port) + path).c_str());
        UrlRecord* record = url.GetRep();
        EXPECT_EQ(record->Load(&r.window.handler, Url(), false), 1);
        EXPECT_TRUE(RunEventLoopUntil([&] { return record->GetLoadStatus(false) != URL_LOADING; }, 10000));
        // Gives messages still queued when the status changed another 50 ms to reach the receiver.
        tirel::test::RunEventLoopFor(50);
        return record;
    }
    void TearDown() override
    {
        // gtest calls TearDown before it destroys the fixture's members, so without this reset the
        // handle would still be held while the base class tears down.
        url = Url();
        tirel::test::HttpFixture::TearDown();
    }
    Url url;
};

TEST_F(HttpFixture, ProxyWithAPortAbove65535FailsTheLoad)
{
    // Cut to 16 bits, 65616 would be port 80 of the proxy host; it is refused instead.
    ASSERT_TRUE(prefs->SetProxyServer(Prefs::ProxyHttp, "127.0.0.1:65616"));
    prefs->SetProxyUseFlags(1, 0, 0, 0, 0);
    // No peer is started for this address: the load has to fail without any answer, leaving one
    // failure line and no header or data line.
    Url url = registry->GetUrl("http://origin.test/");
    UrlRecord* record = url.GetRep();
    Receiver r;
    record->Load(&r.window.handler, Url(), false);
    EXPECT_TRUE(RunEventLoopUntil([&] { return record->GetLoadStatus(false) != URL_LOADING; }, 5000));
    tirel::test::RunEventLoopFor(50);
    EXPECT_EQ(r.Lines(), std::vector<std::string> {"failed 32871"});
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOAD_FAILED);
}

TEST_P(HttpLoadTest, TheResponseDecidesTheEndOfTheLoad)
{
    const LoadCase& c = GetParam();
    prefs->SetHTTPErrorStrategy(c.strategy);
    tirel::test::PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {c.answer}));
    Receiver r;
    UrlRecord* record = Load(peer.Port(), "/page", r);
    EXPECT_EQ(record->GetLoadStatus(false), c.status);
    EXPECT_EQ(r.Lines(), c.lines);
    // The bytes kept do not follow from the status: a 404 under strategy 1 keeps 0 although its
    // answer has a 5-byte body, while a failed load with a cut body keeps what arrived.
    EXPECT_EQ(record->GetLoadState()->DataPresent(), c.stored);
}

// The page is 12 + 600 + 14 = 626 bytes, the number repeated in the Content-Length lines and the
// stored counts, so they change together. It must stay above the tables that use it, because
// globals in one file are initialised in order.
const std::string kPage = "<html><body>" + std::string(600, 'x') + "</body></html>";

// The doubled backslashes keep an answer on one script line: it holds a backslash and a letter,
// not a real break. Status and messages are listed apart because they can differ: a 204 ends as
// URL_LOADED yet sends a failure message. The cut body announces 900 bytes but has 626, so the
// load fails after header and data were reported.
const LoadCase kLoadCases[] = {
    {"ok_html",
     "HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: 626\\r\\n\\r\\n" + kPage,
     2,
     URL_LOADED,
     {"header 0", "data 0"},
     626},
    {"not_found_strategy_1_fails",
     "HTTP/1.1 404 Not Found\\r\\nContent-Type: text/html\\r\\nContent-Length: 5\\r\\n\\r\\nnope!",
     1,
     URL_LOAD_FAILED,
     {"failed " + std::to_string(UrlRegistry::StatusCodeMessage(404))},
     0},
    {"not_found_strategy_0_shows_page",
     "HTTP/1.1 404 Not Found\\r\\nContent-Type: text/html\\r\\nContent-Length: 5\\r\\n\\r\\nnope!",
     0,
     URL_LOADED,
     {"header 0", "data 0"},
     5},
    {"not_found_strategy_2_header_at_end",
     "HTTP/1.1 404 Not Found\\r\\nContent-Type: text/html\\r\\nContent-Length: 5\\r\\n\\r\\nnope!",
     2,
     URL_LOADED,
     {"header 0", "data 0"},
     5},
    {"no_content_loaded_but_reported",
     "HTTP/1.1 204 No Content\\r\\n\\r\\n",
     2,
     URL_LOADED,
     {"failed " + std::to_string(UrlRegistry::StatusCodeMessage(204))},
     0},
    {"cut_body_fails",
     "@close HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: 900\\r\\n\\r\\n" + kPage,
     2,
     URL_LOAD_FAILED,
     {"header 0", "data 0", "failed 32864"},
     626},
};

// gtest makes this name part of the test's name, so the names in the table must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Responses, HttpLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// The body "move" is 4 bytes, matching the Content-Length. An empty location still writes the
// Location line with nothing after it, which is how the empty_location_fails case is made.
std::string Redirect(int status, const std::string& location)
{
    return "HTTP/1.1 " + std::to_string(status) + " Moved\\r\\nLocation: " + location +
        "\\r\\nContent-Type: text/html\\r\\nContent-Length: 4\\r\\n\\r\\nmove";
}

const std::string kOk = "HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: 626\\r\\n\\r\\n" + kPage;

struct RedirectCase {
    const char* name;
    std::vector<std::string> script;
    std::vector<std::string> lines;  // the receiver's messages
    // The path leaves out the fragment: a redirect to "/c#top" ends at "/c".
    const char* last;                // path of the last record of the chain
    int status;                      // its load status
    // Includes the first request, so 20 followed redirects make 21.
    int requests;                    // requests the peer read
};

// Each redirect points back to "/a", the address the test asks for. The closing kOk is reached
// only if all redirects are followed: with 21 of them it is not requested.
std::vector<std::string> Loop(int redirects)
{
    std::vector<std::string> script(static_cast<size_t>(redirects), Redirect(302, "/a"));
    script.push_back(kOk);
    return script;
}

std::vector<std::string> MovedLines(int count)
{
    return std::vector<std::string>(static_cast<size_t>(count), "moved /a");
}

std::vector<std::string> Then(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Twenty redirects are the limit: the twenty-first answer is read but not followed, giving 20
// moved lines, one failure and 21 requests. A refused target gives no moved line, so the last
// record is still the first one, "/a", after a single request. The relative "c" is resolved
// against "/a" and becomes "/c".
const RedirectCase kRedirectCases[] = {
    {"chain_of_three",
     {Redirect(301, "/b"), Redirect(302, "http://127.0.0.1:@PORT@/c#top"), kOk},
     {"moved /b", "moved /c", "header 0", "data 0"},
     "/c",
     URL_LOADED,
     3},
    {"see_other", {Redirect(303, "c"), kOk}, {"moved /c", "header 0", "data 0"}, "/c", URL_LOADED, 2},
    {"twenty_redirects_are_followed", Loop(20), Then(MovedLines(20), {"header 0", "data 0"}), "/a", URL_LOADED, 21},
    {"the_twenty_first_fails", Loop(21), Then(MovedLines(20), {"failed 21462"}), "/a", URL_LOAD_FAILED, 21},
    {"empty_location_fails", {Redirect(302, "")}, {"failed 21462"}, "/a", URL_LOAD_FAILED, 1},
    {"mail_target_is_not_followed", {Redirect(302, "mailto:a@b.c")}, {"failed 21462"}, "/a", URL_LOAD_FAILED, 1},
    {"file_target_is_not_followed", {Redirect(302, "file:///etc/passwd")}, {"failed 21462"}, "/a", URL_LOAD_FAILED, 1},
    {"oversized_location_fails",
     {Redirect(302, "/" + std::string(4100, 'l'))},
     {"failed 21462"},
     "/a",
     URL_LOAD_FAILED,
     1},
};

class RedirectChainTest : public tirel::test::HttpFixture, public ::testing::WithParamInterface<RedirectCase> {
protected:
    void TearDown() override
    {
        url = Url();
        tirel::test::HttpFixture::TearDown();
    }
    Url url;
};

TEST_P(RedirectChainTest, TheReceiversFollowTheChain)
{
    const RedirectCase& c = GetParam();
    tirel::test::PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, c.script));
    Receiver r;
    url = registry->GetUrl(("http://127.0.0.1:" + std::to_string(peer.Port()) + "/a").c_str());
    UrlRecord* first = url.GetRep();
    ASSERT_EQ(first->Load(&r.window.handler, Url(), false), 1);
    // The load goes on in the record named by the latest moved message; before any redirect that
    // is the record first asked for. The list is searched again on each call because it grows
    // while the event loop runs.
    const auto last = [&]() -> UrlRecord* {
        UrlRecord* record = first;
        for (const fakes::Message& m : r.window.offered)
            if (m.msg == MSG_URL_MOVED)
                record = reinterpret_cast<UrlRecord*>(m.par2);
        return record;
    };
    // A failure message ends the wait at once. Data messages also come while a load is running, so
    // one counts as the end only when the last record has left URL_LOADING. The status of the
    // first record alone would not tell that the whole chain is over.
    EXPECT_TRUE(RunEventLoopUntil(
        [&] {
            for (const fakes::Message& m : r.window.offered)
                if (m.msg == MSG_URL_LOADING_FAILED ||
                    (m.msg == MSG_URL_DATA_LOADED && last()->GetLoadStatus(false) != URL_LOADING))
                    return true;
            return false;
        },
        20000));
    tirel::test::RunEventLoopFor(50);
    EXPECT_EQ(r.Lines(), c.lines);
    EXPECT_STREQ(last()->GetPath(), c.last);
    EXPECT_EQ(last()->GetLoadStatus(false), c.status);
    EXPECT_EQ(static_cast<int>(Requests(peer).size()), c.requests);
    // Following the chain never loops, whatever the chain did.
    EXPECT_NE(first->FollowMovedTo(true), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Redirects, RedirectChainTest, ::testing::ValuesIn(kRedirectCases),
                         [](const ::testing::TestParamInfo<RedirectCase>& info) { return info.param.name; });

}  // namespace
