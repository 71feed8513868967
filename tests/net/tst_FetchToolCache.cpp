// tests/net/tst_FetchToolCache.cpp
// tirel-fetch with the cache index and visited links, multipart parts and javascript: addresses,
// run as a program against python3 peers on 127.0.0.1.
#include "tests/net/PeerProcess.h"
#include "tests/net/NetDataCases.h"
#include "tests/net/ToolProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <ctime>
#include <string>
#include <vector>

namespace tirel::test {
namespace {

const QString Tool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-fetch/tirel-fetch");

const std::string kPage = "<html><body>" + std::string(600, 'x') + "</body></html>";  // 626 bytes

std::string Page(const std::string& extra)
{
    return "HTTP/1.1 200 OK\\r\\nContent-Type: text/html\\r\\n" + extra + "Content-Length: 626\\r\\n\\r\\n" + kPage;
}

class FetchToolCacheTest : public ::testing::Test {
protected:
    std::string Run(const QStringList& arguments, int expectedExit)
    {
        return RunTool(Tool, home, arguments, expectedExit);
    }
    bool StartPeer(PeerProcess& peer, const std::vector<std::string>& script)
    {
        return peer.StartHttpPeer(home.filePath(QString("script%1").arg(++scripts)), script);
    }
    static QString Address(const PeerProcess& peer, const std::string& path)
    {
        return QString::fromStdString("http://127.0.0.1:" + std::to_string(peer.Port()) + path);
    }
    std::string FileText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    static std::vector<std::string> Requests(PeerProcess& peer)
    {
        std::vector<std::string> out;
        for (const QString& line : peer.Lines())
            if (line.startsWith("REQUEST "))
                out.push_back(line.mid(8).toStdString());
        return out;
    }

    QTemporaryDir home;
    int scripts = 0;
};

TEST_F(FetchToolCacheTest, APageSurvivesARestartWithThePeerStopped)
{
    QString address;
    {
        PeerProcess peer;
        ASSERT_TRUE(StartPeer(peer, {Page("Cache-Control: max-age=3600\\r\\n")}));
        address = Address(peer, "/kept");
        EXPECT_EQ(Run({"--cache", address}, 0),
                  "result 1 load=loaded http=200 id=0 bytes=626 type=text/html url=" + address.toStdString() + "\n");
    }
    EXPECT_TRUE(QFile::exists(home.filePath(".tirel/cache4/dcache4.url")));
    EXPECT_TRUE(QFile::exists(home.filePath(".tirel/vlink4.dat")));
    const QString saved = home.filePath("again.html");
    EXPECT_EQ(Run({"--cache", "-o", saved, address}, 0),
              "from-cache " + address.toStdString() +
                  "\nresult 1 load=loaded http=200 id=0 bytes=626 type=text/html url=" + address.toStdString() + "\n");
    EXPECT_EQ(FileText(saved), kPage);
    // Without --cache nothing is read: the peer is gone, so the load fails.
    const std::string out = Run({address}, 1);
    EXPECT_EQ(out.find("from-cache"), std::string::npos);
}

TEST_F(FetchToolCacheTest, AnExpiredCopyIsAskedForWithItsValidators)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer,
                          {Page("Cache-Control: max-age=0\\r\\nETag: \\\"v1\\\"\\r\\n"),
                           "HTTP/1.1 304 Not Modified\\r\\nETag: \\\"v1\\\"\\r\\n\\r\\n"}));
    const QString address = Address(peer, "/old");
    Run({"--cache", address}, 0);
    const std::string out = Run({"--cache", address}, 0);
    EXPECT_EQ(out.find("from-cache"), std::string::npos);
    const std::vector<std::string> requests = Requests(peer);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].find("If-None-Match: \"v1\""), std::string::npos) << requests[1];
}

TEST_F(FetchToolCacheTest, EmptyOnExitAndADiskCacheOfSizeZero)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {Page(""), Page("")}));
    Run({"--cache", "--set", "Disk Cache|Empty On Exit=1", Address(peer, "/a")}, 0);
    EXPECT_EQ(FileText(home.filePath(".tirel/cache4/dcache4.url")), "");
    // The first run's visited link would be read into the second and written again.
    ASSERT_TRUE(QFile::remove(home.filePath(".tirel/vlink4.dat")));
    const time_t before = std::time(nullptr);
    Run({"--cache", "--set", "Disk Cache|Size=0", Address(peer, "/")}, 0);
    const time_t after = std::time(nullptr);
    const std::string name = Address(peer, "/").toStdString();
    const std::string bytes = FileText(home.filePath(".tirel/vlink4.dat"));
    const std::string head = std::string("\x00\x00\x10\x00\x00\x02\x00\x00\x00\x01\x00\x02", 12);
    ASSERT_EQ(bytes.size(), head.size() + 3 + 3 + name.size() + 7) << bytes;
    EXPECT_EQ(bytes.substr(0, 12), head);
    const size_t record = 3 + name.size() + 7;
    EXPECT_EQ(bytes.substr(12, 3), std::string("\x02", 1) + char(record >> 8) + char(record & 0xFF));
    EXPECT_EQ(bytes.substr(15, 3 + name.size()), std::string("\x03\x00", 2) + char(name.size()) + name);
    EXPECT_EQ(bytes.substr(18 + name.size(), 3), std::string("\x04\x00\x04", 3));
    const std::string t = bytes.substr(21 + name.size());
    const time_t visited = (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) |
        (uint32_t(uint8_t(t[2])) << 8) | uint8_t(t[3]);
    EXPECT_GE(visited, before);
    EXPECT_LE(visited, after);
}

TEST_F(FetchToolCacheTest, EachPartOfAPushedBodyIsWrittenWhenItEnds)
{
    const std::string head = "HTTP/1.1 200 OK\\r\\nContent-Type: multipart/x-mixed-replace;boundary=next\\r\\n\\r\\n";
    const std::string first = "--next\\r\\nContent-Type: text/plain\\r\\n\\r\\nframe 1\\r\\n--ne";
    const std::string rest = "xt\\r\\nContent-Type: text/html\\r\\n\\r\\n<p>frame 2</p>\\r\\n--next--\\r\\n";
    const size_t split = UnescapeNetData(head + first).size();
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {"@close @split=" + std::to_string(split) + " " + head + first + rest}));
    const QString parts = home.filePath("parts");
    const std::string out = Run({"--parts", parts, Address(peer, "/push")}, 0);
    EXPECT_NE(out.find("part 1 text/plain 9\npart 2 text/html 16\nresult 1 load=loaded"), std::string::npos) << out;
    EXPECT_EQ(FileText(parts + "/1"), "frame 1\r\n");
    EXPECT_EQ(FileText(parts + "/2"), "<p>frame 2</p>\r\n");
}

struct ScriptCase {
    const char* name;
    const char* address;
    int exit;
    std::string result;  // the result line's start
    std::string page;    // what -o holds ("" when the load failed)
};

class FetchToolScriptTest : public FetchToolCacheTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(FetchToolScriptTest, JavascriptAddressesRunInTheToolDocument)
{
    const ScriptCase& c = GetParam();
    const QString saved = home.filePath("page.html");
    const std::string out = Run({"-o", saved, c.address}, c.exit);
    EXPECT_EQ(out.substr(0, c.result.size()), c.result) << out;
    EXPECT_EQ(FileText(saved), c.page.empty() ? "<missing>" : c.page);
}

const ScriptCase kScriptCases[] = {
    {"value", "javascript:'x'+(6*7)", 0, "result 1 load=loaded http=0 id=0 bytes=3 type=text/html", "x42"},
    {"no_value", "javascript:void(0)", 1, "result 1 load=failed http=0 id=33366 bytes=0", ""},
    {"thrown_error", "javascript:throw(1)", 1, "result 1 load=failed http=0 id=33366", ""},
    {"several_slices", "javascript:s=0;for(i=0;i!=30000;i++)s+=i;String(s)", 0,
     "result 1 load=loaded http=0 id=0 bytes=9", "449985000"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, FetchToolScriptTest, ::testing::ValuesIn(kScriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST_F(FetchToolCacheTest, AParseErrorShowsOneBoxWithTheDocumentsAddressMasked)
{
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, {Page("")}));
    const std::string document = "http://user:secret@127.0.0.1:" + std::to_string(peer.Port()) + "/doc";
    const std::string out = Run({QString::fromStdString(document), "javascript:(1"}, 1);
    const std::string box =
        "script-box http://user:*****@127.0.0.1:" + std::to_string(peer.Port()) + "/doc: parse error\n";
    EXPECT_NE(out.find(box), std::string::npos) << out;
    EXPECT_EQ(out.find(box), out.rfind(box));
    EXPECT_EQ(out.find("secret"), std::string::npos);
    EXPECT_NE(out.find("result 2 load=failed http=0 id=33366"), std::string::npos) << out;
}

TEST_F(FetchToolCacheTest, AScriptThatNeverEndsIsStoppedMidRun)
{
    const std::string out = Run({"--timeout", "0.5", "javascript:while(1)0"}, 1);
    EXPECT_EQ(out.substr(0, 29), "result 1 load=stopped http=0 ") << out;
}

}  // namespace
}  // namespace tirel::test
