// tests/net/tst_UrlTool.cpp
// The tirel-url developer tool run as a program: resolution, printing, completion and parts.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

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

}  // namespace
