// tests/net/tst_FetchTool.cpp
// The tirel-fetch developer tool run as a program against python3 peers and nginx: messages, results, files and usage.
#include "tests/net/PeerProcess.h"
#include "tests/net/ToolProcess.h"

#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace tirel::test {
namespace {

const QString Tool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-fetch/tirel-fetch");

const std::string kPage = "<html><body>" + std::string(600, 'x') + "</body></html>";  // 626 bytes

std::string Ok(const std::string& extra = "")
{
    return "HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\n" + extra + "Content-Length: 626\\r\\n\\r\\n" + kPage;
}

std::string Redirect(int status, const std::string& location)
{
    return "HTTP/1.1 " + std::to_string(status) + " Moved\\r\\nLocation: " + location +
        "\\r\\nContent-Type: text/html\\r\\nContent-Length: 4\\r\\n\\r\\nmove";
}

// The answer to the OPTIONS request that goes ahead of a POST on a kept connection, or that
// probes a proxy.
const std::string kOptionsOk = "HTTP/1.1 200 OK\\r\\nContent-Length: 0\\r\\n\\r\\n";

std::string Id(int status)
{
    return std::to_string(UrlRegistry::StatusCodeMessage(status));
}

class FetchToolTest : public ::testing::Test {
protected:
    std::string Run(const QStringList& arguments, int expectedExit, std::string* errors = nullptr)
    {
        return RunTool(Tool, home, arguments, expectedExit, errors);
    }

    bool StartPeer(PeerProcess& peer, const std::vector<std::string>& script)
    {
        return peer.StartHttpPeer(home.filePath(QString("script%1").arg(++scripts)), script);
    }

    static std::string Base(const PeerProcess& peer, const char* host = "127.0.0.1")
    {
        return std::string("http://") + host + ":" + std::to_string(peer.Port());
    }
    static QString Address(const PeerProcess& peer, const std::string& path) { return (Base(peer) + path).c_str(); }

    // The peer's requests, each "k text" with the bytes escaped.
    static std::vector<std::string> Requests(PeerProcess& peer)
    {
        std::vector<std::string> out;
        for (const QString& line : peer.Lines())
            if (line.startsWith("REQUEST "))
                out.push_back(line.mid(8).toStdString());
        return out;
    }

    // The lines of the output that begin with the prefix.
    static std::vector<std::string> LinesOf(const std::string& output, const std::string& prefix)
    {
        std::vector<std::string> out;
        size_t start = 0;
        while (start < output.size()) {
            size_t end = output.find('\n', start);
            if (end == std::string::npos)
                end = output.size();
            const std::string line = output.substr(start, end - start);
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
            start = end + 1;
        }
        return out;
    }

    QTemporaryDir home;
    int scripts = 0;
};

TEST_F(FetchToolTest, ARedirectHandsTheReceiverToTheTarget)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {Redirect(301, "/new"), Ok()}));
    const std::string base = Base(peer);
    EXPECT_EQ(Run({"--messages", Address(peer, "/old")}, 0),
              "msg 1 MSG_URL_MOVED " + base + "/old " + base + "/new\n" +  //
                  "msg 1 MSG_HEADER_LOADED " + base + "/new 0\n" +         //
                  "msg 1 MSG_URL_DATA_LOADED " + base + "/new 0\n" +       //
                  "result 1 load=loaded http=200 id=0 bytes=626 type=text/html url=" + base + "/new\n");
}

TEST_F(FetchToolTest, AChainOfRedirectsEndsAtItsLastRecordAndTheBodyIsSaved)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {Redirect(302, "/b"), Redirect(307, "http://localhost:@PORT@/c"), Ok()}));
    const QString saved = home.filePath("body.html");
    const std::string out = Run({"-o", saved, Address(peer, "/a")}, 0);
    EXPECT_EQ(out,
              "result 1 load=loaded http=200 id=0 bytes=626 type=text/html url=" + Base(peer, "localhost") + "/c\n");
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), kPage);
    EXPECT_EQ(Requests(peer).size(), 3u);
}

TEST_F(FetchToolTest, ClientPullOffShowsTheRedirectResponse)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {Redirect(302, "/b")}));
    EXPECT_EQ(Run({"--set", "User Prefs|Client Pull=0", Address(peer, "/a")}, 0),
              "result 1 load=loaded http=302 id=0 bytes=4 type=text/html url=" + Base(peer) + "/a\n");
}

TEST_F(FetchToolTest, ALoopOfRedirectsStopsAfterTwenty)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, std::vector<std::string>(25, Redirect(302, "/a"))));
    EXPECT_EQ(Run({Address(peer, "/a")}, 1),
              "result 1 load=failed http=302 id=21462 bytes=0 type=text/html url=" + Base(peer) + "/a\n");
    EXPECT_EQ(Requests(peer).size(), 21u);
}

struct PostCase {
    const char* name;
    std::vector<std::string> script;  // "@OTHER@" is the peer on the name localhost
    QStringList arguments;
    std::vector<std::string> requests;  // the request lines and bodies the peer read
    std::string boxes;                  // the box lines
    std::string result;                 // the result line after "result 1 "
};

class FetchPostTest : public FetchToolTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(FetchPostTest, TheBodyFollowsOnlyWhereItMay)
{
    const PostCase& c = GetParam();
    PeerProcess peer;
    std::vector<std::string> script;
    for (std::string line : c.script) {
        const size_t at = line.find("@OTHER@");
        if (at != std::string::npos)
            line.replace(at, 7, "http://localhost:@PORT@");
        script.push_back(line);
    }
    ASSERT_TRUE(StartPeer(peer, script));
    const std::string out =
        Run(QStringList {"--method", "POST", "--data", "a=1&b=2"} + c.arguments + QStringList {Address(peer, "/form")},
            c.result.rfind("load=loaded ", 0) == 0 && c.result.find(" id=0 ") != std::string::npos ? 0 : 1);
    std::string boxes;
    for (const std::string& line : LinesOf(out, "box "))
        boxes += line + "\n";
    EXPECT_EQ(boxes, c.boxes);
    const std::vector<std::string> results = LinesOf(out, "result 1 ");
    ASSERT_EQ(results.size(), 1u) << out;
    std::string expected = c.result;
    const size_t port = expected.find("@PORT@");
    if (port != std::string::npos)
        expected.replace(port, 6, std::to_string(peer.Port()));
    EXPECT_EQ(results[0].substr(9), expected);
    std::vector<std::string> seen;
    for (const std::string& request : Requests(peer)) {
        const std::string text = request.substr(request.find(' ') + 1);
        const std::string line = text.substr(0, text.find(" HTTP/1.1"));
        const size_t end = text.find("\\r\\n\\r\\n");
        seen.push_back(line + "|" + (end == std::string::npos ? "" : text.substr(end + 8)));
    }
    EXPECT_EQ(seen, c.requests);
}

const PostCase kPostCases[] = {
    {"found_loads_the_target_with_get",
     {Redirect(302, "/done"), Ok()},
     {},
     {"POST /form|a=1&b=2", "GET /done|"},
     "",
     "load=loaded http=200 id=0 bytes=626 type=text/html url=http://127.0.0.1:@PORT@/done"},
    {"temporary_on_the_same_server_sends_the_body_again",
     {Redirect(307, "/form2"), kOptionsOk, Ok()},
     {},
     {"POST /form|a=1&b=2", "OPTIONS *|", "POST /form2|a=1&b=2"},
     "",
     "load=loaded http=200 id=0 bytes=626 type=text/html url=http://127.0.0.1:@PORT@/form2"},
    {"moved_to_another_server_cancel_keeps_the_first_response",
     {Redirect(301, "@OTHER@/form")},
     {},
     {"POST /form|a=1&b=2"},
     "box 20119 cancel\n",
     "load=loaded http=301 id=0 bytes=4 type=text/html url=http://127.0.0.1:@PORT@/form"},
    {"moved_to_another_server_yes_sends_the_body",
     {Redirect(301, "@OTHER@/form"), Ok()},
     {"--answer", "yes"},
     {"POST /form|a=1&b=2", "POST /form|a=1&b=2"},
     "box 20119 yes\n",
     "load=loaded http=200 id=0 bytes=626 type=text/html url=http://localhost:@PORT@/form"},
    {"moved_to_another_server_no_asks_without_the_body",
     {Redirect(301, "@OTHER@/form"), Ok()},
     {"--answer", "no"},
     {"POST /form|a=1&b=2", "GET /form|"},
     "box 20119 no\n",
     "load=loaded http=200 id=0 bytes=626 type=text/html url=http://localhost:@PORT@/form"},
};

INSTANTIATE_TEST_SUITE_P(Posts, FetchPostTest, ::testing::ValuesIn(kPostCases),
                         [](const ::testing::TestParamInfo<PostCase>& info) { return info.param.name; });

struct ResponseCase {
    const char* name;
    std::vector<std::string> script;
    QStringList arguments;
    int exit;
    std::string result;                 // after "result 1 ", without " url=..."
    std::vector<std::string> messages;  // message names in order, when --messages is given
};

class FetchResponseTest : public FetchToolTest, public ::testing::WithParamInterface<ResponseCase> {};

TEST_P(FetchResponseTest, TheResultLineSaysHowTheLoadEnded)
{
    const ResponseCase& c = GetParam();
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, c.script));
    const QString saved = home.filePath("saved");
    const std::string out = Run(c.arguments + QStringList {"--messages", "-o", saved, Address(peer, "/page")}, c.exit);
    const std::vector<std::string> results = LinesOf(out, "result 1 ");
    ASSERT_EQ(results.size(), 1u) << out;
    EXPECT_EQ(results[0], "result 1 " + c.result + " url=" + Base(peer) + "/page");
    std::vector<std::string> names;
    for (const std::string& line : LinesOf(out, "msg 1 "))
        names.push_back(line.substr(6, line.find(' ', 6) - 6));
    EXPECT_EQ(names, c.messages);
    // The file stays only for a load that ended well.
    EXPECT_EQ(QFile::exists(saved), c.exit == 0);
}

const ResponseCase kResponseCases[] = {
    {"not_found_strategy_1_fails",
     {"HTTP/1.1 404 Not Found\\r\\nContent-Type: text/html\\r\\nContent-Length: 5\\r\\n\\r\\nnope!"},
     {"--set", "Performance|HTTP Error Strategy=1"},
     1,
     "load=failed http=404 id=" + Id(404) + " bytes=0 type=-",
     {"MSG_URL_LOAD_STATUS", "MSG_URL_LOADING_FAILED"}},
    {"not_found_strategy_0_shows_the_page",
     {"HTTP/1.1 404 Not Found\\r\\nContent-Type: text/html\\r\\nContent-Length: 5\\r\\n\\r\\nnope!"},
     {"--set", "Performance|HTTP Error Strategy=0"},
     0,
     "load=loaded http=404 id=0 bytes=5 type=text/html",
     {"MSG_HEADER_LOADED", "MSG_URL_DATA_LOADED"}},
    {"not_found_strategy_2_announces_at_the_end",
     {"@split=80 HTTP/1.1 404 Not Found\\r\\nContent-Type: text/html\\r\\nContent-Length: 626\\r\\n\\r\\n" + kPage},
     {},
     0,
     "load=loaded http=404 id=0 bytes=626 type=text/html",
     {"MSG_HEADER_LOADED", "MSG_URL_DATA_LOADED"}},
    {"no_content_is_loaded_but_told_as_failed",
     {"HTTP/1.1 204 No Content\\r\\n\\r\\n"},
     {},
     1,
     "load=loaded http=204 id=" + Id(204) + " bytes=0 type=-",
     {"MSG_URL_LOAD_STATUS", "MSG_URL_LOADING_FAILED"}},
    {"cut_body_fails_and_nothing_is_saved",
     {"@close HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\nContent-Length: 900\\r\\n\\r\\n" + kPage},
     {},
     1,
     "load=failed http=200 id=32864 bytes=0 type=text/html",
     {"MSG_HEADER_LOADED", "MSG_URL_DATA_LOADED", "MSG_URL_LOADING_FAILED"}},
    {"challenge_cancelled_shows_its_page",
     {"HTTP/1.1 401 Unauthorized\\r\\nWWW-Authenticate: Basic realm=\"r\"\\r\\nContent-Type: text/html\\r\\n"
      "Content-Length: 5\\r\\n\\r\\ndenied"},
     {},
     0,
     "load=loaded http=401 id=0 bytes=5 type=text/html",
     {"MSG_HEADER_LOADED", "MSG_URL_DATA_LOADED"}},
    {"challenge_without_page_fails",
     {"HTTP/1.1 401 Unauthorized\\r\\nWWW-Authenticate: Basic realm=\"r\"\\r\\nContent-Length: 0\\r\\n\\r\\n"},
     {},
     1,
     "load=failed http=401 id=33366 bytes=0 type=-",
     {"MSG_URL_LOADING_FAILED"}},
    {"offline_requests_nothing",
     {},
     {"--set", "User Prefs|Offline Mode=1"},
     1,
     "load=none http=0 id=32871 bytes=0 type=-",
     {"MSG_URL_LOADING_FAILED"}},
    {"a_load_running_too_long_is_stopped",
     {"@wait=3000 " + Ok()},
     {"--timeout", "0.5"},
     1,
     "load=stopped http=0 id=0 bytes=0 type=-",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Responses, FetchResponseTest, ::testing::ValuesIn(kResponseCases),
                         [](const ::testing::TestParamInfo<ResponseCase>& info) { return info.param.name; });

TEST_F(FetchToolTest, AProxyChallengeIsQueuedAndEndsAsCancelled)
{
    PeerProcess proxy;
    ASSERT_TRUE(StartPeer(proxy,
                          {kOptionsOk,
                           "HTTP/1.1 407 Proxy Authentication Required\\r\\nProxy-Authenticate: Basic "
                           "realm=\"p\"\\r\\nContent-Type: text/html\\r\\nContent-Length: 4\\r\\n\\r\\nauth"}));
    const std::string out =
        Run({"--set", "Proxy|Use HTTP=1", "--set",
             ("Proxy|HTTP server=127.0.0.1:" + std::to_string(proxy.Port())).c_str(), "http://127.0.0.2:1/behind"},
            0);
    // Without --user the prompt is printed and answered as cancelled.
    EXPECT_EQ(out,
              "auth-prompt proxy=1 retry=0 realm=\"p\" answer=cancel\n"
              "result 1 load=loaded http=407 id=0 bytes=4 type=text/html url=http://127.0.0.2:1/behind\n");
    // The proxy is probed first; the request line names the whole address.
    const std::vector<std::string> requests = Requests(proxy);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].find("OPTIONS * HTTP/1.1"), std::string::npos) << requests[0];
    EXPECT_NE(requests[1].find("GET http://127.0.0.2:1/behind HTTP/1.1"), std::string::npos) << requests[1];
}

TEST_F(FetchToolTest, ASecondReceiverJoinsTheRunningLoad)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {"@wait=400 " + Ok()}));
    const std::string out = Run({"--parallel", Address(peer, "/page"), Address(peer, "/page")}, 0);
    EXPECT_EQ(LinesOf(out, "result 1 ").size(), 1u);
    for (const std::string& line : LinesOf(out, "result "))
        EXPECT_NE(line.find("load=loaded http=200 id=0 bytes=626"), std::string::npos) << line;
    EXPECT_EQ(Requests(peer).size(), 1u);
}

struct CacheCase {
    const char* name;
    std::string first;  // the first response's extra headers
    const char* option;
    std::vector<std::string> asked;     // headers the second request must carry
    std::vector<std::string> notAsked;  // and must not
};

class FetchCacheTest : public FetchToolTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(FetchCacheTest, ALoadAgainAsksWithTheMarksOfTheFirst)
{
    const CacheCase& c = GetParam();
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {Ok(c.first), "HTTP/1.1 304 Not Modified\\r\\n\\r\\n"}));
    const std::string out = Run({c.option, Address(peer, "/page"), Address(peer, "/page")}, 0);
    EXPECT_EQ(LinesOf(out, "result 2 "),
              std::vector<std::string> {
                  "result 2 load=loaded http=304 id=0 bytes=626 type=text/html url=" + Base(peer) + "/page"});
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 2u);
    for (const std::string& header : c.asked)
        EXPECT_NE(requests[1].find(header), std::string::npos) << header << " in " << requests[1];
    for (const std::string& header : c.notAsked)
        EXPECT_EQ(requests[1].find(header), std::string::npos) << header << " in " << requests[1];
}

const CacheCase kCacheCases[] = {
    {"reload_sends_the_validators",
     "ETag: \"v1\"\\r\\nLast-Modified: Tue, 01 Dec 2026 10:00:00 GMT\\r\\n",
     "--reload",
     {"If-None-Match: \"v1\"", "If-Modified-Since: Tue, 01 Dec 2026 10:00:00 GMT"},
     {"no-cache"}},
    {"reload_without_validators_uses_the_date",
     "Date: Wed, 02 Dec 2026 10:00:00 GMT\\r\\n",
     "--reload",
     {"If-Modified-Since: Wed, 02 Dec 2026 10:00:00 GMT"},
     {"If-None-Match"}},
    {"no_cache_asks_the_caches_on_the_way", "ETag: \"v1\"\\r\\n", "--no-cache", {"no-cache"}, {"If-None-Match"}},
};

INSTANTIATE_TEST_SUITE_P(Marks, FetchCacheTest, ::testing::ValuesIn(kCacheCases),
                         [](const ::testing::TestParamInfo<CacheCase>& info) { return info.param.name; });

TEST_F(FetchToolTest, CredentialsInTheAddressGoAsBasicAndAreNeverPrinted)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {Ok()}));
    const QString address = ("http://us%65r:p%40ss@127.0.0.1:" + std::to_string(peer.Port()) + "/page").c_str();
    const std::string out = Run({"--messages", address}, 0);
    EXPECT_EQ(out.find("p%40ss"), std::string::npos) << out;
    EXPECT_NE(out.find("url=http://us%65r:*****@127.0.0.1:"), std::string::npos) << out;
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 1u);
    // "user:p@ss"
    EXPECT_NE(requests[0].find("Authorization: Basic dXNlcjpwQHNz\\r\\n"), std::string::npos) << requests[0];
}

TEST_F(FetchToolTest, BadUsageExitsWithTwo)
{
    std::string errors;
    Run({"--frobnicate", "http://127.0.0.1:1/"}, 2, &errors);
    EXPECT_NE(errors.find("frobnicate"), std::string::npos) << errors;
    Run({"relative/page.html"}, 2, &errors);
    EXPECT_NE(errors.find("not an absolute address"), std::string::npos) << errors;
    Run({"-o", home.path(), "http://127.0.0.1:1/"}, 2, &errors);
    EXPECT_NE(errors.find("not a regular file"), std::string::npos) << errors;
    Run({"--method", "PATCH", "http://127.0.0.1:1/"}, 2);
    Run({"--reload", "--no-cache", "http://127.0.0.1:1/"}, 2);
    Run({}, 2);
}

// nginx serves a folder: plain and gzip-coded bodies arrive decoded in the file.
TEST_F(FetchToolTest, NginxBodiesArriveAsTheDocumentReadsThem)
{
    QTemporaryDir root;
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "line " + std::to_string(i) + " of the plain text that nginx compresses\n";
    QFile plain(root.filePath("text.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(text.c_str());
    plain.close();
    QFile page(root.filePath("page.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(kPage.c_str());
    page.close();
    PeerProcess nginx;
    ASSERT_TRUE(nginx.StartFixture("nginx_peer.py", {root.path()}));
    const QString savedText = home.filePath("text.txt");
    const QString savedPage = home.filePath("page.html");
    const std::string out = Run({"-o", savedText, "-o", savedPage, Address(nginx, "/text.txt"),
                                 Address(nginx, "/page.html"), Address(nginx, "/missing.html")},
                                0);
    const std::vector<std::string> results = LinesOf(out, "result ");
    ASSERT_EQ(results.size(), 3u) << out;
    EXPECT_EQ(results[0],
              "result 1 load=loaded http=200 id=0 bytes=" + std::to_string(text.size()) +
                  " type=text/plain url=" + Base(nginx) + "/text.txt");
    EXPECT_EQ(results[1],
              "result 2 load=loaded http=200 id=0 bytes=626 type=text/html url=" + Base(nginx) + "/page.html");
    EXPECT_EQ(results[2].rfind("result 3 load=loaded http=404 id=0 ", 0), 0u) << results[2];
    QFile a(savedText);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll().toStdString(), text);
    QFile b(savedPage);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll().toStdString(), kPage);
}

// Cookies and credentials: hosts with names reach the python3 peer as a proxy, so nothing is
// resolved.
class FetchProxyTest : public FetchToolTest {
protected:
    QStringList Through(const PeerProcess& proxy) const
    {
        return {"--set", "Proxy|Use HTTP=1", "--set",
                ("Proxy|HTTP server=127.0.0.1:" + std::to_string(proxy.Port())).c_str()};
    }
    // The request of the peer that asked for the address (the OPTIONS probe is not one).
    static std::string RequestFor(PeerProcess& peer, const std::string& address)
    {
        for (const std::string& request : Requests(peer))
            if (request.find("GET " + address + " HTTP/1.1") != std::string::npos)
                return request;
        return "";
    }
};

std::string OkWith(const std::string& headers)
{
    return "HTTP/1.1 200 OK\\r\\n" + headers + "Content-Type: text/html\\r\\nContent-Length: 2\\r\\n\\r\\nok";
}

TEST_F(FetchProxyTest, ACookieIsKeptAndSentWhereItsPathAndDomainLead)
{
    PeerProcess proxy;
    ASSERT_TRUE(StartPeer(proxy,
                          {kOptionsOk,
                           OkWith("Set-Cookie: id=7; path=/docs/\\r\\nSet-Cookie: wide=1; domain=.b.c; path=/\\r\\n"
                                  "Set-Cookie: suffix=1; domain=.c\\r\\n"),
                           OkWith(""), OkWith(""), OkWith("")}));
    const std::string out = Run(Through(proxy) +
                                    QStringList {"--cookies", "http://www.b.c/docs/page", "http://www.b.c/docs/more",
                                                 "http://img.b.c/docs/x", "http://www.b.c/other"},
                                0);
    EXPECT_EQ(
        LinesOf(out, "cookie "),
        (std::vector<std::string> {"cookie b.c / wide=1 session", "cookie www.b.c /docs/ id=7 host-only session"}))
        << out;
    EXPECT_NE(RequestFor(proxy, "http://www.b.c/docs/more").find("Cookie: id=7; wide=1\\r\\n"), std::string::npos)
        << RequestFor(proxy, "http://www.b.c/docs/more");
    EXPECT_NE(RequestFor(proxy, "http://img.b.c/docs/x").find("Cookie: wide=1\\r\\n"), std::string::npos)
        << RequestFor(proxy, "http://img.b.c/docs/x");
    EXPECT_NE(RequestFor(proxy, "http://www.b.c/other").find("Cookie: wide=1\\r\\n"), std::string::npos)
        << RequestFor(proxy, "http://www.b.c/other");
}

TEST_F(FetchProxyTest, SavedCookiesComeBackInTheNextRun)
{
    {
        PeerProcess proxy;
        ASSERT_TRUE(StartPeer(proxy,
                              {kOptionsOk,
                               OkWith("Set-Cookie: keep=1; path=/; expires=Fri, 01 Jan 2100 00:00:00 GMT\\r\\n"
                                      "Set-Cookie: gone=1; path=/\\r\\n")}));
        Run(Through(proxy) + QStringList {"http://www.b.c/"}, 0);
    }
    EXPECT_TRUE(QFile::exists(home.filePath(".tirel/cookies4.dat")));
    EXPECT_EQ(QFile(home.filePath(".tirel/cookies4.dat")).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    PeerProcess proxy;
    ASSERT_TRUE(StartPeer(proxy, {kOptionsOk, OkWith("")}));
    const std::string out = Run(Through(proxy) + QStringList {"--cookies", "http://www.b.c/again"}, 0);
    EXPECT_EQ(LinesOf(out, "cookie "), std::vector<std::string> {"cookie www.b.c / keep=1 host-only"}) << out;
    const std::string request = RequestFor(proxy, "http://www.b.c/again");
    EXPECT_NE(request.find("Cookie: keep=1\\r\\n"), std::string::npos) << request;
    EXPECT_EQ(request.find("gone=1"), std::string::npos) << request;
}

std::string Challenge(const char* header, const char* realm, int status = 401)
{
    return "HTTP/1.1 " + std::to_string(status) + " Auth\\r\\n" + header + ": Basic realm=\"" + realm +
        "\"\\r\\nContent-Type: text/html\\r\\nContent-Length: 6\\r\\n\\r\\ndenied";
}

std::string Basic(const char* credentials)
{
    return "Basic " + QByteArray(credentials).toBase64().toStdString();
}

TEST_F(FetchToolTest, AHostWithoutADotIsCompletedThroughTheProxyOfTheEnvironment)
{
    PeerProcess proxy;
    ASSERT_TRUE(StartPeer(proxy,
                          {kOptionsOk, "HTTP/1.1 404 Not Found\\r\\nContent-Length: 0\\r\\n\\r\\n",
                           "HTTP/1.1 200 OK\\r\\nContent-Length: 0\\r\\n\\r\\n", Ok()}));
    const QString saved = home.filePath("page.html");
    qputenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.Port()) + "/").c_str());
    const std::string out =
        Run({"--set", "Proxy|Use Proxy On Local Names Check=1", "--messages", "-o", saved, "http://intra/p"}, 0);
    qunsetenv("http_proxy");
    EXPECT_EQ(LinesOf(out, "msg 1 MSG_URL_MOVED "),
              std::vector<std::string> {"msg 1 MSG_URL_MOVED http://intra/p http://www.intra.com/p"})
        << out;
    EXPECT_EQ(LinesOf(out, "result 1 "),
              std::vector<std::string> {
                  "result 1 load=loaded http=200 id=0 bytes=626 type=text/html url=http://www.intra.com/p"})
        << out;
    std::vector<std::string> lines;
    for (const std::string& request : Requests(proxy))
        if (request.find("OPTIONS") == std::string::npos)
            lines.push_back(request.substr(request.find(' ') + 1, request.find("\\r\\n") - request.find(' ') - 1));
    EXPECT_EQ(lines,
              (std::vector<std::string> {"HEAD http://intra/ HTTP/1.1", "HEAD http://www.intra.com/ HTTP/1.1",
                                         "GET http://www.intra.com/p HTTP/1.1"}));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), kPage);
}

TEST_F(FetchToolTest, AMailFileIsSavedAsItsPageAndItsPartsAsStored)
{
    const QString message = home.filePath("msg.mime");
    {
        QFile file(message);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("From: Ann <ann@example.test>\r\nSubject: Parts\r\nMIME-Version: 1.0\r\n"
                   "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                   "--b\r\nContent-Type: text/plain\r\n\r\nthe text\r\n"
                   "--b\r\nContent-Type: application/octet-stream; name=\"d.bin\"\r\n"
                   "Content-Transfer-Encoding: base64\r\n\r\nAAECAw==\r\n--b--\r\n");
    }
    const QString page = home.filePath("page.html");
    const QString text = home.filePath("a.txt");
    const QString missing = home.filePath("missing.txt");
    const std::string out = Run({"-o", page, "--stored", "attachment:/1/attachment.txt=" + text, "--stored",
                                 "attachment:/7/none.txt=" + missing, "file://" + message},
                                1);
    EXPECT_EQ(
        LinesOf(out, "stored "),
        (std::vector<std::string> {"stored attachment:/1/attachment.txt 8", "stored attachment:/7/none.txt none"}))
        << out;
    QFile saved(page);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const std::string html = saved.readAll().toStdString();
    EXPECT_NE(html.find("Subject: Parts"), std::string::npos) << html;
    EXPECT_NE(html.find("the text"), std::string::npos) << html;
    QFile part(text);
    ASSERT_TRUE(part.open(QIODevice::ReadOnly));
    EXPECT_EQ(part.readAll().toStdString(), "the text");
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(FetchToolTest, APromptAnswerIsSentAndThenSentAheadInsideItsSpace)
{
    PeerProcess peer;
    ASSERT_TRUE(
        StartPeer(peer, {Challenge("WWW-Authenticate", "docs"), Ok(), Ok(), Challenge("WWW-Authenticate", "root")}));
    const std::string out =
        Run({"--user", "u:s3cret", Address(peer, "/docs/a"), Address(peer, "/docs/b"), Address(peer, "/top")}, 0);
    EXPECT_EQ(LinesOf(out, "auth-prompt "),
              (std::vector<std::string> {"auth-prompt proxy=0 retry=0 realm=\"docs\" answer=u",
                                         "auth-prompt proxy=0 retry=0 realm=\"root\" answer=cancel"}))
        << out;
    EXPECT_EQ(out.find("s3cret"), std::string::npos);
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 4u);
    const std::string authorization = "Authorization: " + Basic("u:s3cret") + "\\r\\n";
    EXPECT_EQ(requests[0].find("Authorization"), std::string::npos) << requests[0];
    EXPECT_NE(requests[1].find(authorization), std::string::npos) << requests[1];
    // Sent ahead below the directory where it was accepted, not above it.
    EXPECT_NE(requests[2].find(authorization), std::string::npos) << requests[2];
    EXPECT_EQ(requests[3].find("Authorization"), std::string::npos) << requests[3];
    EXPECT_EQ(LinesOf(out, "result 3 "),
              std::vector<std::string> {"result 3 load=loaded http=401 id=0 bytes=6 type=text/html url=" + Base(peer) +
                                        "/top"});
}

TEST_F(FetchToolTest, ARefusedAnswerAsksAgainWithTheRetryMark)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {Challenge("WWW-Authenticate", "r"), Challenge("WWW-Authenticate", "r")}));
    const std::string out = Run({"--user", "u:still:wrong", Address(peer, "/page")}, 0);
    EXPECT_EQ(LinesOf(out, "auth-prompt "),
              (std::vector<std::string> {"auth-prompt proxy=0 retry=0 realm=\"r\" answer=u",
                                         "auth-prompt proxy=0 retry=1 realm=\"r\" answer=cancel"}))
        << out;
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 2u);
    // The password is split at the first colon only.
    EXPECT_NE(requests[1].find("Authorization: " + Basic("u:still:wrong")), std::string::npos) << requests[1];
    EXPECT_EQ(LinesOf(out, "result 1 "),
              std::vector<std::string> {"result 1 load=loaded http=401 id=0 bytes=6 type=text/html url=" + Base(peer) +
                                        "/page"});
}

TEST_F(FetchToolTest, AWrongFirstAnswerIsFollowedByARightSecondOne)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {Challenge("WWW-Authenticate", "r"), Challenge("WWW-Authenticate", "r"), Ok()}));
    const std::string out = Run({"--user", "u:wrong", "--user", "u:right", Address(peer, "/page")}, 0);
    EXPECT_EQ(LinesOf(out, "auth-prompt "),
              (std::vector<std::string> {"auth-prompt proxy=0 retry=0 realm=\"r\" answer=u",
                                         "auth-prompt proxy=0 retry=1 realm=\"r\" answer=u"}))
        << out;
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].find("Authorization"), std::string::npos) << requests[0];
    EXPECT_NE(requests[1].find("Authorization: " + Basic("u:wrong")), std::string::npos) << requests[1];
    EXPECT_NE(requests[2].find("Authorization: " + Basic("u:right")), std::string::npos) << requests[2];
    EXPECT_EQ(LinesOf(out, "result 1 "),
              std::vector<std::string> {
                  "result 1 load=loaded http=200 id=0 bytes=626 type=text/html url=" + Base(peer) + "/page"});
}

// A wrong answer, then the right one, against a real server: its connections closing after each
// answer or kept until a short idle time; the prompt answering at once or after running the
// event loop as the program's modal prompt does while the user types.
struct RetryCase {
    const char* name;
    const char* connections;  // the peer's mode: close or keep
    const char* promptWait;   // milliseconds each prompt runs the event loop
};

constexpr RetryCase kRetryCases[] = {
    {"ClosingAtOnce", "close", "0"},
    {"ClosingAfterTyping", "close", "600"},
    {"KeptAtOnce", "keep", "0"},
    {"KeptPastTheIdleTime", "keep", "600"},
};

class FetchRetryTest : public FetchToolTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(FetchRetryTest, TheRightSecondAnswerLoadsThePage)
{
    const RetryCase& c = GetParam();
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture(QStringLiteral("basic_auth_peer.py"), {QString::fromLatin1(c.connections)}));
    const std::string out = Run(
        {"--prompt-wait", c.promptWait, "--user", "alice:wrong", "--user", "alice:secret", Address(peer, "/a/page")},
        0);
    EXPECT_EQ(LinesOf(out, "auth-prompt "),
              (std::vector<std::string> {"auth-prompt proxy=0 retry=0 realm=\"R\" answer=alice",
                                         "auth-prompt proxy=0 retry=1 realm=\"R\" answer=alice"}))
        << out;
    EXPECT_EQ(LinesOf(out, "result 1 "),
              std::vector<std::string> {"result 1 load=loaded http=200 id=0 bytes=71 type=text/html url=" + Base(peer) +
                                        "/a/page"})
        << out;
    // The last request the server read carried the right answer.
    std::vector<std::string> requests;
    for (const QString& line : peer.Lines())
        if (line.startsWith("REQUEST "))
            requests.push_back(line.toStdString());
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "REQUEST /a/page " + Basic("alice:secret"));
}

INSTANTIATE_TEST_SUITE_P(Retries, FetchRetryTest, ::testing::ValuesIn(kRetryCases),
                         [](const ::testing::TestParamInfo<RetryCase>& info) { return info.param.name; });

TEST_F(FetchToolTest, WithoutUserEveryPromptIsPrintedAsCancelled)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {Challenge("WWW-Authenticate", "r")}));
    const std::string out = Run({Address(peer, "/page")}, 0);
    EXPECT_EQ(out,
              "auth-prompt proxy=0 retry=0 realm=\"r\" answer=cancel\nresult 1 load=loaded http=401 id=0 bytes=6 "
              "type=text/html url=" +
                  Base(peer) + "/page\n");
}

TEST_F(FetchProxyTest, AProxyChallengeIsAnsweredWithProxyCredentials)
{
    PeerProcess proxy;
    ASSERT_TRUE(StartPeer(proxy, {kOptionsOk, Challenge("Proxy-Authenticate", "gate", 407), Ok()}));
    const std::string out = Run(Through(proxy) + QStringList {"--user", "pu:pp", "http://www.b.c/page"}, 0);
    EXPECT_EQ(LinesOf(out, "auth-prompt "),
              std::vector<std::string> {"auth-prompt proxy=1 retry=0 realm=\"gate\" answer=pu"})
        << out;
    const std::vector<std::string> requests = Requests(proxy);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[2].find("Proxy-Authorization: " + Basic("pu:pp") + "\\r\\n"), std::string::npos) << requests[2];
    EXPECT_EQ(requests[2].find("\\r\\nAuthorization:"), std::string::npos) << requests[2];
    EXPECT_EQ(LinesOf(out, "result 1 "),
              std::vector<std::string> {
                  "result 1 load=loaded http=200 id=0 bytes=626 type=text/html url=http://www.b.c/page"});
}

struct SignatureCase {
    const char* name;
    std::string info;  // the Authentication-Info value of the answer
    int exit;
    std::string result;  // after "result 1 ", without " url=..."
};

class FetchSignatureTest : public FetchToolTest, public ::testing::WithParamInterface<SignatureCase> {};

TEST_P(FetchSignatureTest, ADigestAnswerMustBeSignedByTheServerAsked)
{
    const SignatureCase& c = GetParam();
    PeerProcess peer;
    ASSERT_TRUE(
        StartPeer(peer,
                  {"HTTP/1.1 401 Auth\\r\\nWWW-Authenticate: Digest realm=\"d\", nonce=\"n1\", qop=\"auth\"\\r\\n"
                   "Content-Length: 0\\r\\n\\r\\n",
                   OkWith("Authentication-Info: " + c.info + "\\r\\n")}));
    const std::string out = Run({"--user", "u:p", Address(peer, "/page")}, c.exit);
    EXPECT_EQ(LinesOf(out, "result 1 "),
              std::vector<std::string> {"result 1 " + c.result + " url=" + Base(peer) + "/page"})
        << out;
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].find("Authorization: Digest username=\"u\", realm=\"d\", uri=\"/page\""), std::string::npos)
        << requests[1];
}

const SignatureCase kSignatureCases[] = {
    {"no_signature_is_accepted", "nextnonce=\"n2\"", 0, "load=loaded http=200 id=0 bytes=2 type=text/html"},
    {"a_wrong_signature_fails", "rspauth=\"0123456789abcdef0123456789abcdef\", qop=auth, nc=00000001, cnonce=\"x\"", 1,
     // The answer is refused before its status is taken: the last one kept is the challenge's.
     "load=failed http=401 id=33047 bytes=0 type=-"},
};

INSTANTIATE_TEST_SUITE_P(Signatures, FetchSignatureTest, ::testing::ValuesIn(kSignatureCases),
                         [](const ::testing::TestParamInfo<SignatureCase>& info) { return info.param.name; });

// Local files, directory pages and the program's own pages are saved with -o like any load;
// a document from the network may not load the first two.
struct LocalCase {
    const char* name;
    const char* address;  // "@" stands for the test's folder
    const char* referrer;
    int exit;
    const char* result;  // the result line after "result 1 "
};

class FetchLocalTest : public FetchToolTest, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(FetchLocalTest, SavesOrRefuses)
{
    const LocalCase& c = GetParam();
    const std::string folder = QFile::encodeName(home.filePath("site")).toStdString();
    QDir().mkpath(home.filePath("site"));
    QFile file(home.filePath("site/a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
    file.close();
    std::string address = c.address;
    if (const size_t at = address.find('@'); at != std::string::npos)
        address.replace(at, 1, folder);
    const QString saved = home.filePath("saved");
    QStringList arguments = {"-o", saved, QString::fromStdString(address)};
    if (c.referrer)
        arguments = QStringList {"--referrer", c.referrer} + arguments;
    const std::string out = Run(arguments, c.exit);
    std::string expected = std::string("result 1 ") + c.result;
    if (const size_t at = expected.find('@'); at != std::string::npos)
        expected.replace(at, 1, folder);
    std::vector<std::string> lines = LinesOf(out, "result 1 ");
    if (expected.find("bytes=N ") != std::string::npos && lines.size() == 1) {
        const size_t from = lines[0].find("bytes=") + 6;
        lines[0].replace(from, lines[0].find(' ', from) - from, "N");
    }
    EXPECT_EQ(lines, std::vector<std::string> {expected}) << out;
    EXPECT_EQ(QFileInfo::exists(saved), c.exit == 0);
}

const LocalCase kLocalCases[] = {
    {"file", "file://@/a.txt", nullptr, 0, "load=loaded http=0 id=0 bytes=10 type=text/plain url=file://@/a.txt"},
    // The page's length depends on the folder's name: "bytes=N" matches any count.
    {"directory_page", "file://@/", nullptr, 0, "load=loaded http=0 id=0 bytes=N type=text/html url=file://@/"},
    {"logo", "tirel:logo", nullptr, 0, "load=loaded http=0 id=0 bytes=312 type=image/png url=tirel:logo"},
    {"icon_for_a_network_page", "tirel:int_dir.gif", "http://127.0.0.1/index.html", 0,
     "load=loaded http=0 id=0 bytes=165 type=image/gif url=tirel:int_dir.gif"},
    {"file_refused_to_a_network_page", "file://@/a.txt", "http://127.0.0.1/index.html", 1,
     "load=failed http=0 id=33067 bytes=0 type=- url=file://@/a.txt"},
    {"cache_page_refused_to_a_network_page", "tirel:cache", "ftp://127.0.0.1/pub/", 1,
     "load=failed http=0 id=32832 bytes=0 type=- url=tirel:cache"},
};

INSTANTIATE_TEST_SUITE_P(Local, FetchLocalTest, ::testing::ValuesIn(kLocalCases),
                         [](const ::testing::TestParamInfo<LocalCase>& info) { return info.param.name; });

// The cache page of a later run lists the copy the index kept, under its cache file's name.
TEST_F(FetchToolTest, TheCachePageListsWhatTheIndexKept)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {Ok("Last-Modified: Mon, 01 Jan 2024 00:00:00 GMT\\r\\n")}));
    Run({"--cache", Address(peer, "/page")}, 0);
    const QString saved = home.filePath("cache.html");
    Run({"--cache", "-o", saved, "tirel:cache"}, 0);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string page = file.readAll().toStdString();
    EXPECT_NE(page.find("<TR><TD>tlr00000.htm</TD><TD>" + Base(peer) + "/page<TD align=right>626</TD></TR>"),
              std::string::npos)
        << page;
}

// Every load tells its receiver that it ended; the tool ends on those messages alone and
// fails a load it finds over without one with a silent-end line.
TEST_F(FetchToolTest, EveryLoadTellsItsEnd)
{
    const std::string out = Run({"--timeout", "5", "tirel:plugins", "http:///no-server"}, 1);
    EXPECT_EQ(out,
              "result 1 load=loaded http=0 id=0 bytes=0 type=- url=tirel:plugins\n"
              "result 2 load=failed http=0 id=32871 bytes=0 type=- url=http:///no-server\n");
}

TEST_F(FetchToolTest, ARelativeReferrerIsBadUsage)
{
    Run({"--referrer", "page.html", "tirel:logo"}, 2);
}

}  // namespace
}  // namespace tirel::test
