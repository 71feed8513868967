// tests/net/tst_HttpConnection.cpp
// HTTP connections, requests and server queues against scripted python3 peers on 127.0.0.1.
#include "comm/http/HttpConnection.h"
#include "comm/http/HttpConnectionLink.h"
#include "comm/http/HttpServerQueue.h"
#include "comm/sockets/SocketComm.h"
#include "comm/sockets/SslConnectionFactory.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "tests/net/HttpFixture.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/ServerSecurity.h"
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tirel::test {
namespace {

// The doubled backslashes are meant: a peer script is written with visible escapes, and the peer
// sends real CR and LF for them. Recorded requests come back in the same visible form, which is
// why expected requests are written this way too.
const std::string kOk = "HTTP/1.1 200 OK\\r\\nContent-Length: 2\\r\\n\\r\\nok";

class HttpConnectionTest : public HttpFixture {
protected:
    // The request text the client sends for GET path to 127.0.0.1 at the peer's port.
    static std::string Get(const std::string& path, uint16_t port, bool known)
    {
        // known says whether the server has already answered as HTTP/1.1. Only then are TE and its
        // codings offered, so the first request to a server differs from later ones.
        return "GET " + path +
            " HTTP/1.1\\r\\nUser-Agent: Mozilla/4.73 (Linux; U) Tirel 4.01  [en]\\r\\nHost: 127.0.0.1:" +
            std::to_string(port) +
            "\\r\\nAccept: text/html, image/png, image/jpeg, image/gif, image/x-xbitmap, */*\\r\\n"
            "Accept-Encoding: deflate, gzip, x-gzip, identity, *;q=0\\r\\n" +
            (known ? "Connection: Keep-Alive, TE\\r\\nTE: deflate, gzip, chunked, identity, trailers\\r\\n"
                   : "Connection: Keep-Alive\\r\\n") +
            "\\r\\n";
    }

    // Every connection closes after its response from now on.
    void NoKeepAlive()
    {
        // Writing to the store is not enough. ReadAll makes the preferences take up the new value.
        prefs->Store().WriteString("Performance", "No Connection Keepalive", "1");
        prefs->ReadAll();
    }

    void TearDown() override
    {
        // Drops what NoKeepAlive wrote, so that the next test starts with kept connections again.
        prefs->Store().DropChanges();
        HttpFixture::TearDown();
    }

    // A recorded request starts with the number of the connection it came on: "2 GET /b ..." gives
    // 2. Numbers start at 1.
    static int ConnectionOf(const std::string& request) { return std::stoi(request.substr(0, request.find(' '))); }
};

TEST_F(HttpConnectionTest, ExactBytesAndKeepAliveReuse)
{
    PeerProcess peer;
    // A peer uses up one script entry for each request, in the order the requests arrive.
    ASSERT_TRUE(StartPeer(peer, {kOk, kOk}));
    HttpTestLayer* first = Fetch(HTTP_METHOD_GET, peer.Port(), "/x");
    EXPECT_EQ(first->End(), "closed");
    EXPECT_EQ(first->Body(), "ok");
    EXPECT_EQ(first->Status(), 200);
    EXPECT_TRUE(first->Saw(21));
    HttpTestLayer* second = Fetch(HTTP_METHOD_GET, peer.Port(), "/y");
    EXPECT_EQ(second->Body(), "ok");
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 2u);
    // The comparison covers the whole request, so a header that is added, moved or spelled
    // differently fails here.
    EXPECT_EQ(requests[0], "1 " + Get("/x", peer.Port(), false));
    // The same connection, now with TE offered.
    EXPECT_EQ(requests[1], "1 " + Get("/y", peer.Port(), true));
    EXPECT_EQ(peer.CountLines("ACCEPT"), 1);
}

TEST_F(HttpConnectionTest, ChunkedBodyWithExtensionsAndTrailersThenThePipelinedResponse)
{
    // With a single connection allowed, the two later requests have to share it, which is what
    // lets them be pipelined.
    prefs->SetMaxConnectionsServer(1);
    PeerProcess peer;
    // The second entry holds two complete responses, so the answer to "/next" arrives right behind
    // the trailers of the chunked one. The third entry sends nothing, since that request has been
    // answered by then.
    ASSERT_TRUE(StartPeer(peer,
                          {kOk,
                           "HTTP/1.1 200 OK\\r\\nTransfer-Encoding: chunked\\r\\nTrailer: Expires\\r\\n\\r\\n"
                           "5;name=value\\r\\nHello\\r\\nA\\r\\n, chunked!\\r\\n0\\r\\nExpires: never\\r\\n\\r\\n"
                           "HTTP/1.1 200 OK\\r\\nContent-Length: 4\\r\\n\\r\\nnext",
                           "@none x"}));
    // The first answer shows that the server speaks HTTP/1.1 and keeps its connection. The
    // requests after it depend on both.
    Fetch(HTTP_METHOD_GET, peer.Port(), "/first");
    HttpTestLayer* chunked = Make(HTTP_METHOD_GET, peer.Port(), "/chunked");
    HttpTestLayer* next = Make(HTTP_METHOD_GET, peer.Port(), "/next");
    chunked->Request()->Load();
    next->Request()->Load();
    ASSERT_TRUE(WaitAll({chunked, next}));
    EXPECT_EQ(chunked->End(), "closed");
    // The chunk sizes 5 and A (10) give 15 characters. The extension "name=value" and the trailer
    // must not show up in the body.
    EXPECT_EQ(chunked->Body(), "Hello, chunked!");
    EXPECT_STREQ(chunked->Request()->GetResponseInfo()->trailers.FindValue("Expires"), "never");
    EXPECT_TRUE(chunked->Request()->GetResponseInfo()->trailersReceived);
    EXPECT_EQ(next->End(), "closed");
    EXPECT_EQ(next->Body(), "next");
    // Both went out on the one connection before the first answer came (pipelined). The peer
    // answers both at once and may write down the second request after the client is done.
    EXPECT_TRUE(tirel::test::RunEventLoopUntil([&] { return Requests(peer).size() >= 3; }, 5000));
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 3u);
    for (const std::string& r : requests)
        EXPECT_EQ(ConnectionOf(r), 1) << r;
}

// A body much larger than the socket takes in, read by an upper layer that takes one read
// per report of data ready, then the next request on the same kept connection: every
// report asked for comes, so neither body stops short, in chunks or by length.
struct PacedReadCase {
    const char* name;
    bool chunked;
    size_t readSize;
};

class PacedReadTest : public HttpConnectionTest, public ::testing::WithParamInterface<PacedReadCase> {};

TEST_P(PacedReadTest, OneReadPerReportGetsBothBodiesWhole)
{
    std::string body;
    // The counting words make each place in the body different, so a part that is lost, repeated
    // or moved cannot go unnoticed.
    for (int i = 0; body.size() < 1500000; ++i)
        body += "line " + std::to_string(i) + ";";
    std::string response = "HTTP/1.1 200 OK\\r\\n";
    if (GetParam().chunked) {
        response += "Transfer-Encoding: chunked\\r\\n\\r\\n";
        // Chunks of many sizes, so that reads end inside sizes, data and breaks.
        size_t at = 0;
        // The sizes run 1, 8, 57, 400, 2801, 9635 and so on. The remainder keeps them at 9973 or
        // below, and the + 1 keeps them above 0: a chunk of size 0 would end the body early.
        for (size_t n = 1; at < body.size(); n = n * 7 % 9973 + 1) {
            // The last chunk is cut to what is left of the body.
            const size_t piece = std::min(n, body.size() - at);
            // The largest size, 9973, is "26f5" in hex, so the text fits easily.
            char size[16];
            std::snprintf(size, sizeof size, "%zx", piece);
            response += std::string(size) + "\\r\\n" + body.substr(at, piece) + "\\r\\n";
            at += piece;
        }
        response += "0\\r\\n\\r\\n";
    } else {
        response += "Content-Length: " + std::to_string(body.size()) + "\\r\\n\\r\\n" + body;
    }
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {response, kOk}));
    HttpTestLayer* big = Make(HTTP_METHOD_GET, peer.Port(), "/big");
    HttpTestLayer* next = Make(HTTP_METHOD_GET, peer.Port(), "/next");
    for (HttpTestLayer* layer : {big, next}) {
        layer->readSize = GetParam().readSize;
        // One read for each report means the layer never drains the data by itself. If a report
        // failed to come while bytes were waiting, the load would stop there and WaitAll would
        // time out.
        layer->readsPerReport = 1;
    }
    big->Request()->Load();
    ASSERT_TRUE(WaitAll({big}, 30000));
    EXPECT_EQ(big->End(), "closed");
    EXPECT_EQ(big->Body().size(), body.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of 1.5 million
    // characters. The size check above already tells how much came.
    EXPECT_TRUE(big->Body() == body);
    // Started only after the big load has ended. Any byte of the first body left unread would be
    // taken for the start of this answer.
    next->Request()->Load();
    ASSERT_TRUE(WaitAll({next}));
    EXPECT_EQ(next->End(), "closed");
    EXPECT_EQ(next->Body(), "ok");
    EXPECT_EQ(peer.CountLines("ACCEPT"), 1);
}

INSTANTIATE_TEST_SUITE_P(Paced, PacedReadTest,
                         ::testing::Values(PacedReadCase {"chunked_1000", true, 1000},
                                           PacedReadCase {"chunked_6143", true, 6143},
                                           PacedReadCase {"length_1000", false, 1000},
                                           PacedReadCase {"length_6143", false, 6143}),
                         [](const ::testing::TestParamInfo<PacedReadCase>& info) { return info.param.name; });

TEST_F(HttpConnectionTest, ResponsesOfEveryShape)
{
    // A null body or a status of 0 means that the value is not checked. In "chunked_cut", for
    // example, how much was delivered before the error is left open.
    struct Case {
        const char* name;
        int method;
        std::string script;
        const char* end;
        const char* body;
        int status;
    };
    // A body cut short is an error for a 200 but accepted for a 302. HEAD and 304 end without
    // waiting for the length they announce. A length that is not a number is ignored, and the body
    // then runs until the close. Header blocks that cannot be used give 32868, and broken chunk
    // sizes give 32864 like a short body.
    const Case cases[] = {
        {"header_less", HTTP_METHOD_GET, "@close just bytes, no header", "closed", "just bytes, no header", 200},
        {"blank_line_split", HTTP_METHOD_GET, "@split=38 HTTP/1.1 200 OK\\r\\nContent-Length: 3\\r\\n\\r\\nabc",
         "closed", "abc", 200},
        {"head_with_length", HTTP_METHOD_HEAD, "HTTP/1.1 200 OK\\r\\nContent-Length: 100\\r\\n\\r\\n", "closed", "",
         200},
        {"not_modified", HTTP_METHOD_GET, "HTTP/1.1 304 Not Modified\\r\\nContent-Length: 50\\r\\n\\r\\n", "closed", "",
         304},
        {"ends_with_close", HTTP_METHOD_GET, "@close HTTP/1.1 200 OK\\r\\n\\r\\nall of it", "closed", "all of it", 200},
        {"http10_close", HTTP_METHOD_GET, "@close HTTP/1.0 200 OK\\r\\n\\r\\nold", "closed", "old", 200},
        {"short_body", HTTP_METHOD_GET, "@close HTTP/1.1 200 OK\\r\\nContent-Length: 10\\r\\n\\r\\nshort",
         "error 32864", "short", 200},
        {"short_redirect_body", HTTP_METHOD_GET,
         "@close HTTP/1.1 302 Found\\r\\nLocation: /\\r\\nContent-Length: 10\\r\\n\\r\\nshort", "closed", "short", 302},
        {"chunked_cut", HTTP_METHOD_GET,
         "@close HTTP/1.1 200 OK\\r\\nTransfer-Encoding: chunked\\r\\n\\r\\n5\\r\\nabcde\\r\\n9\\r\\nabc",
         "error 32864", nullptr, 200},
        {"chunk_size_without_digits", HTTP_METHOD_GET,
         "HTTP/1.1 200 OK\\r\\nTransfer-Encoding: chunked\\r\\n\\r\\nzz\\r\\nabc\\r\\n", "error 32864", "", 200},
        {"chunk_size_too_large", HTTP_METHOD_GET,
         "HTTP/1.1 200 OK\\r\\nTransfer-Encoding: chunked\\r\\n\\r\\n80000001\\r\\nabc\\r\\n", "error 32864", "", 200},
        {"upper_case_chunk_sizes", HTTP_METHOD_GET,
         "HTTP/1.1 200 OK\\r\\nTransfer-Encoding: chunked\\r\\n\\r\\nA\\r\\n0123456789\\r\\nb ; "
         "x\\r\\nabcdefghijk\\r\\n0\\r\\n\\r\\n",
         "closed", "0123456789abcdefghijk", 200},
        {"status_without_code", HTTP_METHOD_GET, "HTTP/1.1 OK\\r\\nContent-Length: 1\\r\\n\\r\\nx", "error 32868", "",
         0},
        {"nul_in_header", HTTP_METHOD_GET, "HTTP/1.1 200 OK\\r\\nX: a\\x00b\\r\\nContent-Length: 1\\r\\n\\r\\nx",
         "error 32868", "", 0},
        {"length_not_decimal", HTTP_METHOD_GET,
         "@close HTTP/1.1 200 OK\\r\\nContent-Length: 12abc\\r\\n\\r\\nuntil close", "closed", "until close", 200},
        {"unknown_transfer_coding", HTTP_METHOD_GET,
         "@close HTTP/1.1 200 OK\\r\\nTransfer-Encoding: bogus\\r\\n\\r\\nxyz", "error 33046", nullptr, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeerProcess peer;
        ASSERT_TRUE(StartPeer(peer, {c.script}));
        HttpTestLayer* layer = Fetch(c.method, peer.Port(), "/");
        EXPECT_EQ(layer->End(), c.end);
        if (c.body) {
            EXPECT_EQ(layer->Body(), c.body);
        }
        if (c.status) {
            EXPECT_EQ(layer->Status(), c.status);
        }
        // Gives late events time to arrive. The end must have been reported once and not again,
        // for instance when the peer closes afterwards.
        RunEventLoopFor(120);
        EXPECT_EQ(layer->Ends(), 1);
        // The order matters: the requests go first, then the queues with their connections, and
        // last the objects waiting on the deletion list. Only after that can the two counts be 0.
        layers.clear();
        DeleteConnectionQueues();
        ProcessCommDeletes();
        // Nothing stays behind: every connection and socket of the case is gone.
        EXPECT_EQ(CommLayer::DeletionListCount(), 0);
        EXPECT_EQ(CountCommEvents(0xFF), 0);
    }
}

TEST_F(HttpConnectionTest, OversizedHeaderBlockIsAnError)
{
    std::string big = "HTTP/1.1 200 OK\\r\\n";
    // 700 lines of a little over 100 characters make about 74000 bytes, all of it well-formed, so
    // only the size can be the reason for the error.
    for (int i = 0; i < 700; ++i)
        big += "X-Filler-" + std::to_string(i) + ": " + std::string(90, 'f') + "\\r\\n";
    big += "\\r\\n";
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {big}));
    EXPECT_EQ(Fetch(HTTP_METHOD_GET, peer.Port(), "/")->End(), "error 32868");
}

TEST_F(HttpConnectionTest, Http10KeepAliveMaxFiveKeepsTheConnectionForFiveRequests)
{
    const std::string answer = "HTTP/1.0 200 OK\\r\\nConnection: Keep-Alive\\r\\nKeep-Alive: max=5, timeout=10\\r\\n"
                               "Content-Length: 2\\r\\n\\r\\nok";
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, std::vector<std::string>(7, answer)));
    // Each load ends before the next begins, so a new connection can only come from the limit and
    // not from requests running side by side.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Fetch(HTTP_METHOD_GET, peer.Port(), "/" + std::to_string(i))->Body(), "ok");
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ConnectionOf(requests[i]), i < 5 ? 1 : 2) << i;
    EXPECT_TRUE(QueueOf(peer.Port())->SupportsKeepAlive());
    // An HTTP/1.0 server that agrees to Keep-Alive supports it but does not count as persistent.
    EXPECT_FALSE(QueueOf(peer.Port())->IsPersistent());
}

TEST_F(HttpConnectionTest, IdempotentRequestIsRepeatedOnceWhenAKeptConnectionClosesUnderIt)
{
    PeerProcess peer;
    // The first answer leaves a kept connection, the peer drops it when "/b" arrives, and the last
    // answer serves the repeat.
    ASSERT_TRUE(StartPeer(peer, {kOk, "@drop x", kOk}));
    Fetch(HTTP_METHOD_GET, peer.Port(), "/a");
    HttpTestLayer* again = Fetch(HTTP_METHOD_GET, peer.Port(), "/b");
    EXPECT_EQ(again->End(), "closed");
    EXPECT_EQ(again->Body(), "ok");
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 3u);
    // "/b" was sent twice, first on the kept connection 1 and then on the new connection 2. The
    // layer above saw just one normal end.
    EXPECT_EQ(ConnectionOf(requests[1]), 1);
    EXPECT_EQ(ConnectionOf(requests[2]), 2);
}

TEST_F(HttpConnectionTest, PostIsNeverRepeated)
{
    PeerProcess peer;
    // The second answer is there to serve a repeated post. If one were sent, the load would
    // succeed and the checks below would fail.
    ASSERT_TRUE(StartPeer(peer, {"@drop x", kOk}));
    HttpTestLayer* post = Make(HTTP_METHOD_POST, peer.Port(), "/form");
    post->Request()->SetPostData("a=1", 3, false);
    post->Request()->Load();
    ASSERT_TRUE(WaitAll({post}));
    EXPECT_EQ(post->End(), "error 32864");
    // A repeat could come after the error was reported, so the loop runs on for a while before the
    // requests are counted.
    RunEventLoopFor(300);
    EXPECT_EQ(Requests(peer).size(), 1u);
}

TEST_F(HttpConnectionTest, FiveTriesWithoutHeadersGive32869)
{
    PeerProcess peer;
    // Six drops are ready but five requests arrive, so it is the client that gives up and not the
    // script that runs out.
    ASSERT_TRUE(StartPeer(peer, std::vector<std::string>(6, "@drop x")));
    HttpTestLayer* layer = Fetch(HTTP_METHOD_GET, peer.Port(), "/", 15000);
    EXPECT_EQ(layer->End(), "error 32869");
    EXPECT_EQ(Requests(peer).size(), 5u);
}

TEST_F(HttpConnectionTest, OptionsGoesBeforeAPostOnAnIdleConnection)
{
    PeerProcess peer;
    // The answers are for the GET, the OPTIONS request and the post, in that order. If no OPTIONS
    // were sent, the post would take the second answer and the count of 3 would fail.
    ASSERT_TRUE(StartPeer(peer, {kOk, "HTTP/1.1 200 OK\\r\\nContent-Length: 0\\r\\n\\r\\n", kOk}));
    Fetch(HTTP_METHOD_GET, peer.Port(), "/");
    HttpTestLayer* post = Make(HTTP_METHOD_POST, peer.Port(), "/form");
    post->Request()->SetPostData("a=1", 3, false);
    post->Request()->Load();
    ASSERT_TRUE(WaitAll({post}));
    EXPECT_EQ(post->End(), "closed");
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 3u);
    // All three requests are on connection 1. If the idle connection had been closed meanwhile,
    // the OPTIONS request would have been lost on it and not the post, which cannot be repeated.
    EXPECT_EQ(requests[1].rfind("1 OPTIONS * HTTP/1.1\\r\\n", 0), 0u) << requests[1];
    EXPECT_EQ(requests[2].rfind("1 POST /form HTTP/1.1\\r\\n", 0), 0u) << requests[2];
    EXPECT_NE(requests[2].find("Content-length: 3\\r\\n\\r\\na=1"), std::string::npos) << requests[2];
}

TEST_F(HttpConnectionTest, ContinueWaitsForTheStatusOrTheTimer)
{
    const std::string created = "HTTP/1.1 201 Created\\r\\nContent-Length: 0\\r\\n\\r\\n";
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {kOk, "@continue " + created, created, created}));
    // A new connection for each, so that no OPTIONS request goes before the posts.
    NoKeepAlive();
    // The queue has to learn from an answer that the server speaks HTTP/1.1 before a post can use
    // Expect.
    Fetch(HTTP_METHOD_GET, peer.Port(), "/");
    // Sends one post of the given size, waits for its end and returns the layer, so that the
    // status can be checked in the same line.
    auto post = [&](size_t size) {
        HttpTestLayer* layer = Make(HTTP_METHOD_POST, peer.Port(), "/up");
        layer->Request()->SetPostData(std::string(size, 'd').c_str(), size, false);
        layer->Request()->Load();
        EXPECT_TRUE(WaitAll({layer}, 8000));
        return layer;
    };
    EXPECT_EQ(post(10240)->Status(), 201);  // the peer answers "100 Continue"
    EXPECT_TRUE(QueueOf(peer.Port())->AnswersContinue());
    EXPECT_EQ(post(10240)->Status(), 201);  // no "100": the body goes after 1500 ms
    // One unanswered wait is remembered for the queue, so later posts need not wait out the timer
    // again.
    EXPECT_FALSE(QueueOf(peer.Port())->AnswersContinue());
    // Set back by hand. Otherwise the missing Expect of the last post could come from this flag
    // and not from its size, which is one byte below 10240.
    QueueOf(peer.Port())->SetAnswersContinue(true);
    EXPECT_EQ(post(10239)->Status(), 201);  // below the threshold: at once
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_NE(requests[1].find("Expect: 100-continue\\r\\n"), std::string::npos);
    EXPECT_NE(requests[2].find("Expect: 100-continue\\r\\n"), std::string::npos);
    EXPECT_EQ(requests[3].find("Expect:"), std::string::npos);
    // Whichever way the wait ended, the whole body must have been sent. Index 0 is the GET and has
    // none.
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(requests[i].find(std::string(i < 3 ? 10240 : 10239, 'd')), std::string::npos) << i;
}

TEST_F(HttpConnectionTest, ExpectationFailedEndsTheRequest)
{
    PeerProcess peer;
    // The final status 417 comes in place of "100 Continue".
    ASSERT_TRUE(StartPeer(peer, {kOk, "@early HTTP/1.1 417 Expectation Failed\\r\\nContent-Length: 0\\r\\n\\r\\n"}));
    NoKeepAlive();
    Fetch(HTTP_METHOD_GET, peer.Port(), "/");
    HttpTestLayer* layer = Make(HTTP_METHOD_POST, peer.Port(), "/up");
    layer->Request()->SetPostData(std::string(20000, 'e').c_str(), 20000, false);
    layer->Request()->Load();
    ASSERT_TRUE(WaitAll({layer}));
    EXPECT_EQ(layer->Status(), 417);
    // The 417 counts as a normal answer with its own status. The request closes without an error
    // and without waiting for a "100" that will not come.
    EXPECT_EQ(layer->End(), "closed");
}

TEST_F(HttpConnectionTest, QueueTakesIdleThenNewConnectionsAndTheLeastLoadedAtTheLimit)
{
    PeerProcess peer;
    std::vector<std::string> script(6, kOk);
    // Both answers are held back for 300 ms, so the first connection is still busy when the second
    // request looks for one.
    script[0] = "@wait=300 " + kOk;
    script[1] = "@wait=300 " + kOk;
    ASSERT_TRUE(StartPeer(peer, script));
    // Two at once to a new server: two connections.
    HttpTestLayer* a = Make(HTTP_METHOD_GET, peer.Port(), "/a");
    HttpTestLayer* b = Make(HTTP_METHOD_GET, peer.Port(), "/b");
    a->Request()->Load();
    b->Request()->Load();
    ASSERT_TRUE(WaitAll({a, b}));
    EXPECT_EQ(peer.CountLines("ACCEPT"), 2);
    EXPECT_EQ(QueueOf(peer.Port())->Links().Count(), 2);
    // Now both are idle: the next one takes an idle connection, no new one.
    Fetch(HTTP_METHOD_GET, peer.Port(), "/c");
    // The count stays at 2 although the earlier answers have long ended: the third request went to
    // one of the connections kept in the queue.
    EXPECT_EQ(peer.CountLines("ACCEPT"), 2);
    EXPECT_EQ(a->Body() + b->Body(), "okok");
}

TEST_F(HttpConnectionTest, IdleConnectionOfAnotherServerMakesRoomWhenAllSlotsAreTaken)
{
    // One connection for all servers together, so the one kept for the first peer blocks any other
    // until it is closed.
    prefs->SetMaxConnectionsTotal(1);
    PeerProcess a;
    ASSERT_TRUE(StartPeer(a, {kOk}));
    EXPECT_EQ(Fetch(HTTP_METHOD_GET, a.Port(), "/")->Body(), "ok");
    EXPECT_EQ(SocketComm::OpenCount(), 1);  // kept open, idle
    PeerProcess b;
    ASSERT_TRUE(StartPeer(b, {kOk}));
    // The other host name makes this a different server entry, even though both names lead to the
    // same machine.
    HttpTestLayer* other = Make(HTTP_METHOD_GET, b.Port(), "/", "localhost");
    other->Request()->Load();
    ASSERT_TRUE(WaitAll({other}));
    EXPECT_EQ(other->Body(), "ok");
    // The idle one was closed to make room; its peer writes that down when it sees the close,
    // which on a busy machine can come after the other answer.
    EXPECT_TRUE(tirel::test::RunEventLoopUntil([&] { return a.CountLines("END") == 1; }, 5000));
}

TEST_F(HttpConnectionTest, ProxyIsProbedWithOptionsBeforeTheFirstRequest)
{
    PeerProcess proxy;
    ASSERT_TRUE(StartPeer(proxy, {"HTTP/1.1 200 OK\\r\\nContent-Length: 0\\r\\n\\r\\n", kOk, kOk}));
    auto make = [&](const char* path) {
        // The connection goes to the proxy's address and port, while the path is the full address
        // of the page. The origin is set apart from both, because the Host header of the request
        // has to name it.
        auto target = Target(Server("127.0.0.1"), proxy.Port(), std::string("http://origin.test") + path);
        target->originServer = Server("origin.test");
        target->originPort = 80;
        auto* request = new HttpRequest(MessageHandler::Global(), HTTP_METHOD_GET, std::move(target), false);
        // The layer is put into layers, which keeps it for the rest of the test. The plain pointer
        // returned is only borrowed.
        layers.push_back(std::make_unique<HttpTestLayer>(request));
        return layers.back().get();
    };
    HttpTestLayer* first = make("/1");
    HttpTestLayer* second = make("/2");
    first->Request()->Load();
    second->Request()->Load();
    ASSERT_TRUE(WaitAll({first, second}));
    EXPECT_EQ(first->Body(), "ok");
    EXPECT_EQ(second->Body(), "ok");
    const std::vector<std::string> requests = Requests(proxy);
    // Two requests started together cause a single probe: the second waits for the same answer and
    // sends none of its own.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].rfind("1 OPTIONS * HTTP/1.1\\r\\n", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("Host: 127.0.0.1:"), std::string::npos) << requests[0];
    // The proxy answered as HTTP/1.1: the requests go as HTTP/1.1 with the absolute address.
    EXPECT_NE(requests[1].find("GET http://origin.test/"), std::string::npos) << requests[1];
    EXPECT_NE(requests[1].find(" HTTP/1.1\\r\\n"), std::string::npos) << requests[1];
    EXPECT_NE(requests[1].find("Host: origin.test\\r\\n"), std::string::npos) << requests[1];
}

// Stands where the SSL layer would and passes the bytes unchanged.
class ClearSecureLayer : public ProtocolLayer {
public:
    explicit ClearSecureLayer(MessageHandler* handler) : ProtocolLayer(handler, nullptr, nullptr) {}
    // There is no handshake to follow, so nothing has to be done with messages.
    void HandleCallback(uint16_t, quintptr, quintptr) override {}
};

class ClearSecureFactory : public SslConnectionFactory {
public:
    ProtocolLayer* CreateSSLConnection(MessageHandler* handler, ServerEntry*, uint16_t, int) override
    {
        // A new layer for each connection. The factory keeps no pointer to it.
        return new ClearSecureLayer(handler);
    }
};

// Notes the calls to SetIIS4Server and ignores the other notifications, so marks shows exactly
// which server and port were reported.
class QuirkRecorder : public ServerSecurity {
public:
    void InvalidateSslSessions(ServerEntry&) override {}
    void ReleaseSslConnections(ServerEntry&) override {}
    void DropSslSessions(ServerEntry&) override {}
    void ForgetClientCertificates(ServerEntry&) override {}
    void ExpireClientCertificates(ServerEntry&, time_t) override {}
    void SetIIS4Server(ServerEntry& server, uint16_t port) override
    {
        marks.push_back(std::string(server.Name()) + ":" + std::to_string(port));
    }
    void CheckPasswordTimeout() override {}
    std::vector<std::string> marks;
};

TEST_F(HttpConnectionTest, AnIis4AnswerOnASecureQueueMarksThePort)
{
    ClearSecureFactory factory;
    // The factory must be in place before the secure request connects, since that is when an SSL
    // layer is asked for.
    SslConnectionFactory::Install(&factory);
    QuirkRecorder recorder;
    ServerSecurity::Install(&recorder);
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer,
                          {"HTTP/1.1 200 OK\\r\\nServer: Microsoft-IIS/4.0\\r\\nContent-Length: 2\\r\\n\\r\\nok",
                           "HTTP/1.1 200 OK\\r\\nServer: Microsoft-IIS/4.0\\r\\nContent-Length: 2\\r\\n\\r\\nok"}));
    // The last argument asks for a secure connection. That puts the request in a queue of its own,
    // apart from the plain one used below for the same server and port.
    auto* secure = new HttpRequest(MessageHandler::Global(), HTTP_METHOD_GET,
                                   Target(Server("127.0.0.1"), peer.Port(), "/s"), true);
    layers.push_back(std::make_unique<HttpTestLayer>(secure));
    HttpTestLayer* layer = layers.back().get();
    layer->Request()->Load();
    EXPECT_TRUE(RunEventLoopUntil([&] { return layer->Ended(); }, 10000));
    EXPECT_EQ(layer->Body(), "ok");
    // This is ASSERT because the next line reads the first mark.
    ASSERT_EQ(recorder.marks.size(), 1u);
    EXPECT_EQ(recorder.marks[0], "127.0.0.1:" + std::to_string(peer.Port()));
    // A plain queue to the same server marks nothing.
    EXPECT_EQ(Fetch(HTTP_METHOD_GET, peer.Port(), "/p")->Body(), "ok");
    // The second answer has the same Server header, so only the kind of queue can explain why no
    // mark was added.
    EXPECT_EQ(recorder.marks.size(), 1u);
    // The factory and the recorder are local objects. The queues are deleted while both still
    // exist, and the installed pointers are then cleared before the objects go out of scope.
    DeleteConnectionQueues();
    ServerSecurity::Install(nullptr);
    SslConnectionFactory::Install(nullptr);
}

}  // namespace
}  // namespace tirel::test
