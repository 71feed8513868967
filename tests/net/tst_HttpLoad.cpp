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
                                                          : nullptr;
            if (!name)
                continue;
            // A run of equal data messages counts once.
            std::string line = std::string(name) + " " + std::to_string(m.par2);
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
        url = registry->GetUrl(("http://127.0.0.1:" + std::to_string(port) + path).c_str());
        UrlRecord* record = url.GetRep();
        EXPECT_EQ(record->Load(&r.window.handler, Url(), false), 1);
        EXPECT_TRUE(RunEventLoopUntil([&] { return record->GetLoadStatus(false) != URL_LOADING; }, 10000));
        tirel::test::RunEventLoopFor(50);
        return record;
    }
    void TearDown() override
    {
        url = Url();
        tirel::test::HttpFixture::TearDown();
    }
    Url url;
};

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
    EXPECT_EQ(record->GetLoadState()->DataPresent(), c.stored);
}

const std::string kPage = "<html><body>" + std::string(600, 'x') + "</body></html>";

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

INSTANTIATE_TEST_SUITE_P(Responses, HttpLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

}  // namespace
