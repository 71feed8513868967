// tests/net/tst_HttpNginx.cpp
// HTTP connections and requests against a real nginx on 127.0.0.1: reuse, chunked gzip, HEAD, 304, ranges.
#include "comm/http/HttpResponseInfo.h"
#include "tests/net/HttpFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace tirel::test {
namespace {

class NginxTest : public HttpFixture {
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        if (HasFatalFailure())
            return;
        Write("page.bin", std::string(100000, 'p'));
        Write("notes.txt", std::string(20000, 'n'));
        ASSERT_TRUE(nginx.StartFixture("nginx_peer.py", {root.path()}));
    }

    void Write(const char* name, const std::string& bytes)
    {
        QFile file(QDir(root.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // nginx's "LOG <connection> <request number on it> <request line>" lines.
    std::vector<std::string> Log()
    {
        RunEventLoopFor(100);
        std::vector<std::string> out;
        for (const QString& line : nginx.Lines())
            if (line.startsWith("LOG "))
                out.push_back(line.mid(4).toStdString());
        return out;
    }

    QTemporaryDir root;
    PeerProcess nginx;
};

TEST_F(NginxTest, KeptConnectionServesOneRequestAfterTheOther)
{
    for (int i = 0; i < 3; ++i) {
        HttpTestLayer* layer = Fetch(HTTP_METHOD_GET, nginx.Port(), "/page.bin");
        EXPECT_EQ(layer->End(), "closed");
        EXPECT_EQ(layer->Body(), std::string(100000, 'p'));
    }
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 3u);
    const std::string connection = log[0].substr(0, log[0].find(' '));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(log[i], connection + " " + std::to_string(i + 1) + " \"GET /page.bin HTTP/1.1\"");
}

TEST_F(NginxTest, GzippedTextComesChunked)
{
    HttpTestLayer* layer = Fetch(HTTP_METHOD_GET, nginx.Port(), "/notes.txt");
    EXPECT_EQ(layer->End(), "closed");
    const HttpResponseInfo* info = layer->Request()->GetResponseInfo();
    EXPECT_STREQ(info->headers.FindValue("Content-Encoding"), "gzip");
    EXPECT_FALSE(info->lengthKnown);
    // The content coding stays for the document to decode: the bytes are a whole gzip stream.
    ASSERT_GT(layer->Body().size(), 10u);
    EXPECT_EQ(layer->Body().substr(0, 2), "\x1f\x8b");
    // The chunked body ended cleanly, so the connection is kept for the next request.
    EXPECT_EQ(Fetch(HTTP_METHOD_GET, nginx.Port(), "/page.bin")->Body().size(), 100000u);
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, log[0].find(' ')), log[1].substr(0, log[1].find(' ')));
}

TEST_F(NginxTest, HeadAndNotModifiedEndWithoutBody)
{
    HttpTestLayer* head = Fetch(HTTP_METHOD_HEAD, nginx.Port(), "/page.bin");
    EXPECT_EQ(head->End(), "closed");
    EXPECT_EQ(head->Body(), "");
    EXPECT_STREQ(head->Request()->GetResponseInfo()->headers.FindValue("Content-Length"), "100000");
    const std::string modified = head->Request()->GetResponseInfo()->headers.FindValue("Last-Modified");

    HttpTestLayer* again = Make(HTTP_METHOD_GET, nginx.Port(), "/page.bin");
    again->Request()->SetIfModifiedSince(modified.c_str());
    again->Request()->Load();
    ASSERT_TRUE(WaitAll({again}));
    EXPECT_EQ(again->Status(), 304);
    EXPECT_EQ(again->Body(), "");
    EXPECT_EQ(Fetch(HTTP_METHOD_GET, nginx.Port(), "/page.bin")->Body().size(), 100000u);
    EXPECT_EQ(Log().size(), 3u);
}

TEST_F(NginxTest, RangesGivePartialContent)
{
    HttpTestLayer* range = Make(HTTP_METHOD_GET, nginx.Port(), "/page.bin");
    range->Request()->SetRangeStart(99990);
    range->Request()->Load();
    ASSERT_TRUE(WaitAll({range}));
    EXPECT_EQ(range->Status(), 206);
    EXPECT_EQ(range->Body(), std::string(10, 'p'));
    // The total of "Content-Range" becomes the content length.
    EXPECT_EQ(range->Request()->GetResponseInfo()->contentLength, 100000u);

    HttpTestLayer* last = Make(HTTP_METHOD_GET, nginx.Port(), "/page.bin");
    last->Request()->SetRangeEnd(5);
    last->Request()->Load();
    ASSERT_TRUE(WaitAll({last}));
    EXPECT_EQ(last->Status(), 206);
    EXPECT_EQ(last->Body(), std::string(5, 'p'));
}

TEST_F(NginxTest, MissingDocumentKeepsItsErrorPage)
{
    HttpTestLayer* layer = Fetch(HTTP_METHOD_GET, nginx.Port(), "/none.bin");
    EXPECT_EQ(layer->Status(), 404);
    EXPECT_EQ(layer->End(), "closed");
    // The page itself comes gzipped (text/html always is with gzip on): it is only carried here.
    EXPECT_FALSE(layer->Body().empty());
}

}  // namespace
}  // namespace tirel::test
