// tests/net/tst_UrlTool.cpp
// The tirel-url developer tool run as a program: resolution, printing, completion, parts and messages.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <fstream>
#include <sstream>
#include <string>

namespace {

const QString Tool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-url/tirel-url");

std::string RunTool(const QStringList& arguments, int expectedExit = 0)
{
    QProcess process;
    process.start(Tool, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), expectedExit) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

TEST(UrlTool, ResolvesEachReferenceAgainstTheBase)
{
    EXPECT_EQ(RunTool({"resolve", "http://h/dir/index.html?x", "page.html", "?y", "../../b", "//Other/x", "#top",
                       "/a/./b/../c", "HTTP://U:P@WWW.H.ORG"}),
              "http://h/dir/page.html\n"
              "http://h/dir/index.html?y\n"
              "http://h/b\n"
              "http://other/x\n"
              "http://h/dir/index.html?x#top\n"
              "http://h/a/c\n"
              "http://U:P@www.h.org/\n");
}

TEST(UrlTool, MakesTextSafeForHtmlAndLinksOnlyOnRequest)
{
    const std::string path = ::testing::TempDir() + "/text-to-html.txt";
    std::ofstream(path, std::ios::binary) << "a < b & see http://h/x?a=1&b=\"2\"\n";
    EXPECT_EQ(RunTool({"html", QString::fromStdString(path)}),
              "a &lt; b &amp; see http://h/x?a=1&amp;b=&quot;2&quot;\n");
    EXPECT_EQ(RunTool({"html", "--links", QString::fromStdString(path)}),
              "a &lt; b &amp; see <A href=\"http://h/x?a=1&amp;b=\">http://h/x?a=1&amp;b=</A>&quot;2&quot;\n");
    RunTool({"html"}, 2);
    RunTool({"html", "--bogus", QString::fromStdString(path)}, 2);
    RunTool({"html", "/nonexistent/file"}, 1);
}

TEST(UrlTool, PrintsEveryMode)
{
    const QString address = "http://u:secret@AbC:8080/a/b%20c?x=1#f";
    EXPECT_EQ(RunTool({"print", "0", address}), "http://u:secret@abc:8080/a/b%20c?x=1#f\n");
    EXPECT_EQ(RunTool({"print", "1", address}), "http://u:*****@abc:8080/a/b%20c?x=1#f\n");
    EXPECT_EQ(RunTool({"print", "2", address}), "http://u@abc:8080/a/b%20c?x=1#f\n");
    EXPECT_EQ(RunTool({"print", "3", address}), "http://abc:8080/a/b%20c?x=1#f\n");
    EXPECT_EQ(RunTool({"print", "4", address}), "http://u:*****@abc:8080/a/b c?x=1#f\n");
    RunTool({"print", "5", address}, 2);
    RunTool({"print", "x", address}, 2);
}

TEST(UrlTool, CompletesTypedAddresses)
{
    EXPECT_EQ(RunTool({"complete", "www.example.com"}), "http://www.example.com\n");
    EXPECT_EQ(RunTool({"complete", "localhost:8080/x"}), "http://localhost:8080/x\n");
    EXPECT_EQ(RunTool({"complete", "C:\\dir\\f.html"}), "C:/dir/f.html\n");
    EXPECT_EQ(RunTool({"complete", "/etc/motd"}), "file://localhost/etc/motd\n");
}

TEST(UrlTool, ShowsThePartsWithoutThePassword)
{
    EXPECT_EQ(RunTool({"parts", "http://u:secret@AbC:8080/a/b?x=1"}),
              "scheme=http\nuser=u\npassword=*****\nhost=abc\nport=8080\npath=/a/b?x=1\n");
    EXPECT_EQ(RunTool({"parts", "mailto:joe@example.com"}),
              "scheme=mailto\nuser=\npassword=\nhost=\nport=0\npath=joe@example.com\n");
    EXPECT_EQ(RunTool({"parts", "file:///etc/x#f"}),
              "scheme=file\nuser=\npassword=\nhost=\nport=0\npath=/etc/x\nfragment=f\n");
}

TEST(UrlTool, RefusesBadCommands)
{
    RunTool({}, 2);
    RunTool({"frobnicate", "x"}, 2);
    RunTool({"resolve", "http://h/"}, 2);
}

TEST(UrlTool, DecodesAMessageAndSavesWhatIsStoredForAPart)
{
    const QString message = QStringLiteral(TIREL_TEST_DATA "/mime-pages/mixed-pdf.mime");
    const std::string out = std::string(TIREL_BUILD_DIR) + "/url-tool-report.pdf";
    const std::string printed =
        RunTool({"mime", "--stored", QString::fromStdString("attachment:/2/report.pdf=" + out), message});
    EXPECT_NE(printed.find("  part kind=0 type=application/pdf"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\nstored attachment:/2/report.pdf 521\n"), std::string::npos) << printed;
    std::ifstream saved(out, std::ios::binary);
    std::ostringstream bytes;
    bytes << saved.rdbuf();
    EXPECT_EQ(bytes.str().substr(0, 9), "%PDF-1.4\n");
    EXPECT_EQ(bytes.str().size(), 521u);

    const std::string page = RunTool({"mime", "--page", message});
    EXPECT_EQ(page.rfind("<HTML>\r\n", 0), 0u);
    EXPECT_NE(page.find("<LI><A href=\"attachment:/2/report.pdf\">"), std::string::npos);
    RunTool({"mime", "--stored", "no-equals-sign", message}, 2);
    RunTool({"mime", "--stored", "attachment:/9/none=" + QString::fromStdString(out), message}, 1);
}

}  // namespace
