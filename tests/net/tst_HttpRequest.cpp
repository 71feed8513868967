// tests/net/tst_HttpRequest.cpp
// Request texts as HttpRequest composes them: field order, Host, Connection and TE, reloads, ranges, proxies.
#include "comm/http/HttpServerQueue.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "tests/net/HttpFixture.h"
#include "url/registry/ServerEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

constexpr const char* kUserAgent = "User-Agent: Mozilla/4.73 (Linux; U) Tirel 4.01  [en]\r\n";
constexpr const char* kAccept = "Accept: text/html, image/png, image/jpeg, image/gif, image/x-xbitmap, */*\r\n";
constexpr const char* kEncoding = "Accept-Encoding: deflate, gzip, x-gzip, identity, *;q=0\r\n";

class HttpRequestTextTest : public HttpFixture {
protected:
    std::string Compose(HttpRequest* request)
    {
        size_t length = 0;
        char* text = request->ComposeRequest(&length);
        std::string out(text, length);
        delete[] text;
        return out;
    }

    HttpRequest* Request(int method, const char* host, uint16_t port, const std::string& path, bool secure = false)
    {
        auto* request = new HttpRequest(MessageHandler::Global(), method, Target(Server(host), port, path), secure);
        layers.push_back(std::make_unique<HttpTestLayer>(request));
        return request;
    }
};

TEST_F(HttpRequestTextTest, FirstGetToANewServerWithEmptyPreferences)
{
    HttpRequest* request = Request(HTTP_METHOD_GET, "127.0.0.1", 8080, "/x");
    EXPECT_EQ(Compose(request),
              std::string("GET /x HTTP/1.1\r\n") + kUserAgent + "Host: 127.0.0.1:8080\r\n" + kAccept + kEncoding +
                  "Connection: Keep-Alive\r\n\r\n");
    // Once the server's version is known, TE is offered too.
    request->Queue()->SetVersionKnown(true);
    EXPECT_EQ(Compose(request),
              std::string("GET /x HTTP/1.1\r\n") + kUserAgent + "Host: 127.0.0.1:8080\r\n" + kAccept + kEncoding +
                  "Connection: Keep-Alive, TE\r\n" + "TE: deflate, gzip, chunked, identity, trailers\r\n\r\n");
}

TEST_F(HttpRequestTextTest, FieldsFollowTheTableOrderWhateverTheSetters)
{
    prefs->SetHTTPAcceptLanguage("de, en");
    prefs->Store().WriteString("Adv User Prefs", "HTTP Accept", "text/plain");
    prefs->Store().WriteString("Adv User Prefs", "HTTP Accept Charset", "iso-8859-1");
    prefs->ReadAll();
    HttpRequest* request = Request(HTTP_METHOD_POST, "h.example", 80, "/form");
    // Set from the last field of the table to the first.
    request->SetRangeStart(10);
    request->SetReload(true);
    request->SetCookie("a=1", 0);
    request->SetIfRange("\"e\"");
    request->SetIfNoneMatch("\"e\"");
    request->SetIfModifiedSince("Sun, 06 Nov 1994 08:49:37 GMT");
    request->SetReferrer("http://ref.example");
    request->SetProxyAuthorization("Basic cHg6cHc=");
    request->SetAuthorization("Basic dTpw");
    request->SetContentType("text/plain");
    request->SetPostData("k=v", 3, false);
    EXPECT_EQ(Compose(request),
              std::string("POST /form HTTP/1.1\r\n") + kUserAgent +
                  "Host: h.example\r\n"
                  "Accept: text/plain\r\n"
                  "Accept-Language: de, en\r\n"
                  "Accept-Charset: iso-8859-1\r\n" +
                  kEncoding +
                  "Authorization: Basic dTpw\r\n"
                  "Proxy-Authorization: Basic cHg6cHc=\r\n"
                  "Referer: http://ref.example/\r\n"
                  "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
                  "If-None-Match: \"e\"\r\n"
                  "If-Range: \"e\"\r\n"
                  "Cookie: a=1\r\n"
                  "Cookie2: $Version=\"1\"\r\n"
                  "Pragma: no-cache\r\n"
                  "Cache-Control: no-cache\r\n"
                  "Connection: Keep-Alive\r\n"
                  "Range: bytes=10-\r\n"
                  "Content-type: text/plain\r\n"
                  "Content-length: 3\r\n"
                  "\r\n"
                  "k=v");
    prefs->Store().DropChanges();
}

TEST_F(HttpRequestTextTest, HostCarriesThePortUnlessItIsTheSchemesDefault)
{
    struct Case {
        uint16_t port;
        bool secure;
        const char* host;
    };
    const Case cases[] = {{80, false, "Host: h\r\n"},   {8080, false, "Host: h:8080\r\n"},
                          {443, true, "Host: h\r\n"},   {443, false, "Host: h:443\r\n"},
                          {80, true, "Host: h:80\r\n"}, {8443, true, "Host: h:8443\r\n"}};
    for (const Case& c : cases) {
        const std::string text = Compose(Request(HTTP_METHOD_GET, "h", c.port, "/", c.secure));
        EXPECT_NE(text.find(c.host), std::string::npos) << c.port << " " << c.secure << "\n" << text;
    }
}

TEST_F(HttpRequestTextTest, ReloadSendsPragmaOnlyWhileTheServerIsNotKnownAsHttp11)
{
    HttpRequest* request = Request(HTTP_METHOD_GET, "r", 80, "/");
    request->SetReload(true);
    std::string text = Compose(request);
    EXPECT_NE(text.find("Pragma: no-cache\r\nCache-Control: no-cache\r\n"), std::string::npos) << text;
    request->Queue()->SetVersionKnown(true);
    text = Compose(request);
    EXPECT_EQ(text.find("Pragma"), std::string::npos) << text;
    EXPECT_NE(text.find("Cache-Control: no-cache\r\n"), std::string::npos) << text;
}

TEST_F(HttpRequestTextTest, RangeForms)
{
    struct Case {
        const char* name;
        int64_t start;  // -1: none
        int64_t end;    // -1: none
        uint64_t resume;
        bool validated;
        uint64_t total;
        const char* range;  // null: no field
    };
    const Case cases[] = {
        {"start_and_end", 5, 9, 0, false, 0, "bytes=5-9"},
        {"start_only", 5, -1, 0, false, 0, "bytes=5-"},
        {"last_bytes", -1, 100, 0, false, 0, "bytes=-100"},
        {"resume_unchecked", -1, -1, 4096, false, 0, "bytes=0-4095"},
        {"resume_with_total", -1, -1, 4096, true, 10000, "bytes=4096-9999"},
        {"resume_without_total", -1, -1, 4096, true, 0, "bytes=4096-"},
        {"beyond_4_GiB", 5000000000, 6000000000, 0, false, 0, "bytes=5000000000-6000000000"},
        {"none", -1, -1, 0, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        HttpRequest* request = Request(HTTP_METHOD_GET, "g", 80, "/");
        if (c.start >= 0)
            request->SetRangeStart(static_cast<uint64_t>(c.start));
        if (c.end >= 0)
            request->SetRangeEnd(static_cast<uint64_t>(c.end));
        if (c.resume) {
            request->SetResumePosition(c.resume);
            request->resumeValidated = c.validated;
            request->SetTotalLength(c.total);
        }
        const std::string text = Compose(request);
        if (c.range)
            EXPECT_NE(text.find(std::string("Range: ") + c.range + "\r\n"), std::string::npos) << c.name << "\n"
                                                                                               << text;
        else
            EXPECT_EQ(text.find("Range:"), std::string::npos) << c.name;
    }
}

TEST_F(HttpRequestTextTest, ConnectText)
{
    auto target = Target(Server("proxy"), 3128, "");
    target->originServer = Server("secure.example");
    target->originPort = 443;
    HttpRequest outer(MessageHandler::Global(), HTTP_METHOD_GET, std::move(target), true);
    HttpRequest connect(MessageHandler::Global(), outer.Target(), true);
    connect.SetProxyAuthorization("Basic eDp5");
    EXPECT_EQ(Compose(&connect),
              std::string("CONNECT secure.example:443 HTTP/1.0\r\n") + kUserAgent +
                  "Proxy-Authorization: Basic eDp5\r\n"
                  "Host: secure.example\r\n"
                  "Connection: close\r\n\r\n");
}

TEST_F(HttpRequestTextTest, ProxyGetsTheAbsoluteAddressAndHttp10UntilKnown)
{
    auto target = Target(Server("proxy"), 3128, "http://origin.example/p?q");
    target->originServer = Server("origin.example");
    target->originPort = 80;
    auto* request = new HttpRequest(MessageHandler::Global(), HTTP_METHOD_POST, std::move(target), false);
    layers.push_back(std::make_unique<HttpTestLayer>(request));
    request->SetPostData(std::string(10240, 'b').c_str(), 10240, false);
    std::string text = Compose(request);
    // Not known to speak HTTP/1.1: HTTP/1.0, no Connection or TE, no Expect, the body at once.
    EXPECT_EQ(text.rfind("POST http://origin.example/p?q HTTP/1.0\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("Connection:"), std::string::npos);
    EXPECT_EQ(text.find("Expect:"), std::string::npos);
    EXPECT_EQ(text.size() - text.find("\r\n\r\n") - 4, 10240u);
    request->Queue()->SetVersionKnown(true);
    text = Compose(request);
    EXPECT_EQ(text.rfind("POST http://origin.example/p?q HTTP/1.1\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("Connection: Keep-Alive, TE\r\nTE: "), std::string::npos) << text;
    EXPECT_NE(text.find("Expect: 100-continue\r\n"), std::string::npos) << text;
}

TEST_F(HttpRequestTextTest, PostDataWithItsOwnHeaderPart)
{
    HttpRequest* request = Request(HTTP_METHOD_POST, "p", 80, "/");
    const std::string data = "Content-Type: text/plain\r\nContent-Length: 4\r\n\r\nbodyEXTRA";
    request->SetPostData(data.c_str(), data.size(), true);
    EXPECT_TRUE(request->ownHeaderPart);
    EXPECT_TRUE(request->WantsClose());
    const std::string text = Compose(request);
    EXPECT_EQ(text.find("Content-length"), std::string::npos);
    EXPECT_NE(text.find("Connection: close\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\nbody"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("EXTRA"), std::string::npos);

    // Without a fitting length only the part after the blank line is kept.
    const std::string other = "X: y\n\nrest";
    request->SetPostData(other.c_str(), other.size(), true);
    EXPECT_FALSE(request->ownHeaderPart);
    EXPECT_EQ(request->GetPostData(), "rest");
}

TEST_F(HttpRequestTextTest, CookieVersionsAndReferrers)
{
    HttpRequest* request = Request(HTTP_METHOD_GET, "c", 80, "/");
    request->SetCookie("a=1", 1);
    request->SetReferrer("http://host.example/page");
    std::string text = Compose(request);
    EXPECT_NE(text.find("Cookie: $Version=1; a=1\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cookie2"), std::string::npos);
    EXPECT_NE(text.find("Referer: http://host.example/page\r\n"), std::string::npos);
    prefs->Store().WriteString("User Prefs", "Enable Referrer", "0");
    prefs->ReadAll();
    EXPECT_EQ(Compose(request).find("Referer"), std::string::npos);
    prefs->Store().DropChanges();
}

}  // namespace
}  // namespace tirel::test
