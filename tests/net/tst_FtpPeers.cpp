// tests/net/tst_FtpPeers.cpp
// FTP loads against real servers started on 127.0.0.1: pyftpdlib and, run as root, vsftpd.
#include "FtpFixture.h"

#include "comm/ftp/FtpServerQueue.h"
#include "tests/net/ToolProcess.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using tirel::test::FtpReceiver;
using tirel::test::PeerProcess;

// The choice decides which peer script SetUp starts. FtpPeerTest runs once for each value, while
// FtpLoginTest runs with Pyftpdlib alone.
enum class Server {
    Pyftpdlib,
    Vsftpd
};

// Builds the same bytes on every call, so a test can compare a load with a fresh copy. Because 7
// is odd, i * 7 takes every byte value once in each 256 bytes, which puts NUL, CR and LF in the
// data. The i / 256 term shifts the pattern from block to block: byte 0 is 0 and byte 256 is 1, so
// a block that is lost or swapped shows up.
std::string BinaryBytes()
{
    std::string bytes;
    for (int i = 0; i < 70001; ++i)
        bytes += static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

class FtpPeerTest : public tirel::test::FtpFixture, public ::testing::WithParamInterface<Server> {
protected:
    // Fills the served directory before the peer starts, then starts the server that the parameter
    // names. A skip here ends SetUp and keeps the test body from running.
    void SetUp() override
    {
        tirel::test::FtpFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be looked for here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(tree.isValid() && work.isValid());
        // The servers read the tree as another user: it is world-readable.
        ::chmod(tree.path().toLocal8Bit().constData(), 0755);
        QDir root(tree.path());
        ASSERT_TRUE(root.mkpath("pub/sub"));
        WriteFile("pub/f.bin", BinaryBytes());
        WriteFile("pub/t.txt", "line one\nline two\n");
        // 1025 bytes divided by 1024 is just above 1, which the listing test expects to see as
        // "1.00 kB".
        WriteFile("pub/b.txt", std::string(1025, 'b'));
        WriteFile("pub/sub/inner.txt", "inner\n");
        // The mode mkpath gives depends on the umask, and chmod does not. A directory also needs
        // its execute bits before another user can reach the files below it.
        for (const char* dir : {"pub", "pub/sub"})
            ::chmod(root.filePath(dir).toLocal8Bit().constData(), 0755);
        if (GetParam() == Server::Vsftpd) {
            // With a list of directories given, findExecutable looks in those and not in PATH.
            const QString program = QStandardPaths::findExecutable("vsftpd", {"/usr/sbin", "/usr/bin"});
            if (program.isEmpty())
                GTEST_SKIP() << "vsftpd is not installed";
            if (::geteuid() != 0)
                GTEST_SKIP() << "vsftpd runs only as root";
            ASSERT_TRUE(peer.StartFixture("vsftpd_peer.py", {program, tree.path(), work.path()}));
        } else {
            // The script receives the login that FtpLoginTest uses later, user "tester" with
            // password "pw".
            ASSERT_TRUE(peer.StartFixture("pyftpd_peer.py", {tree.path(), "tester", "pw"}));
        }
    }

    // Writes one file below the served tree. The directory part of the name must exist already,
    // because QFile creates no directories. The bytes go out unchanged, with no line-end
    // conversion.
    void WriteFile(const char* name, const std::string& bytes)
    {
        QFile file(QDir(tree.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        ::chmod(file.fileName().toLocal8Bit().constData(), 0644);
    }

    std::string Address(const std::string& rest, const std::string& login = "")
    {
        return "ftp://" + login + "127.0.0.1:" + std::to_string(peer.Port()) + "/" + rest;
    }

    // Loads the address, which is to succeed, and gives the bytes stored.
    std::string Fetch(const std::string& rest)
    {
        FtpReceiver r;
        UrlRecord* record = Load(Address(rest), r);
        // This is EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
        // A failed load is reported with its address and the caller still gets the stored bytes.
        EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED) << rest;
        return Stored(record);
    }

    QTemporaryDir tree;
    QTemporaryDir work;
    // Declared after the two directories and so destroyed before them: the peer object goes first
    // and the directories it was given are removed afterwards.
    PeerProcess peer;
};

TEST_P(FtpPeerTest, FileBytesAreSavedExactlyInBinaryAndAsciiTypes)
{
    EXPECT_EQ(Fetch("pub/f.bin"), BinaryBytes());
    EXPECT_EQ(Fetch("pub/f.bin;type=i"), BinaryBytes());
    // Type a sends line ends as CR LF, and they are stored as they arrive: each "\n" of the file
    // on disk becomes "\r\n". The next check, without a type, gets the plain "\n" back.
    EXPECT_EQ(Fetch("pub/t.txt;type=a"), "line one\r\nline two\r\n");
    EXPECT_EQ(Fetch("pub/sub/inner.txt"), "inner\n");
}

TEST_P(FtpPeerTest, MissingFileFails)
{
    FtpReceiver r;
    UrlRecord* record = Load(Address("pub/none.bin"), r);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOAD_FAILED);
    EXPECT_EQ(r.FailedId(), 33062);
}

TEST_P(FtpPeerTest, DirectoryAddressesGiveTheListingPage)
{
    // Both a trailing slash and ";type=d" ask for a listing, the second without any slash. The two
    // pages must satisfy the same checks.
    for (const char* rest : {"pub/", "pub;type=d"}) {
        const std::string page = Fetch(rest);
        // rfind with position 0 can match only at the start, so this checks a prefix without
        // searching the whole page.
        EXPECT_EQ(page.rfind("<HTML>", 0), 0u) << rest << "\n" << page;
        EXPECT_NE(page.find("<A href=\"..\">Up to Parent Directory</A>\r\n"), std::string::npos) << rest;
        EXPECT_NE(page.find("<A HREF=\"b.txt\">b.txt</A>"), std::string::npos) << page;
        EXPECT_NE(page.find("1.00 kB"), std::string::npos) << page;
        EXPECT_NE(page.find("<A HREF=\"f.bin\">f.bin</A>"), std::string::npos) << page;
        // A directory differs from a file in its icon and in the slash after its name, which is in
        // the link as well as in the visible text.
        EXPECT_NE(page.find("<IMG SRC=\"internal-directory\">  <A HREF=\"sub/\">sub/</A>"), std::string::npos) << page;
        EXPECT_NE(page.find("</PRE>"), std::string::npos) << page;
    }
}

TEST_P(FtpPeerTest, IdleConnectionIsReusedBelowItsDirectory)
{
    // The listing comes first, so that its connection is left idle in pub. The file loaded next
    // lies below that directory and can be reached from there.
    Fetch("pub/");
    EXPECT_EQ(Fetch("pub/sub/inner.txt"), "inner\n");
    ServerEntry* server = registry->FindServer("127.0.0.1", false);
    FtpServerQueue* queue = FtpServerQueue::FindOrCreate(server, peer.Port(), false);
    ASSERT_NE(queue, nullptr);
    // Two loads and one connection: the second load took the idle connection instead of opening
    // another.
    EXPECT_EQ(queue->ConnectionCount(), 1);
    if (GetParam() == Server::Pyftpdlib) {
        EXPECT_EQ(peer.CountLines("ACCEPT"), 1);
        EXPECT_EQ(peer.CountLines("CMD USER"), 1);
        // No change to "/" shows that the second load went down from the current directory and did
        // not start again at the root. These log counts are checked for pyftpdlib only.
        EXPECT_EQ(peer.CountLines("CMD CWD /"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpPeerTest, ::testing::Values(Server::Pyftpdlib, Server::Vsftpd),
                         [](const ::testing::TestParamInfo<Server>& info) {
                             return info.param == Server::Pyftpdlib ? "pyftpdlib" : "vsftpd";
                         });

// A separate class so that these tests get their own instantiation below, with just the server
// that was given the "tester" login.
class FtpLoginTest : public FtpPeerTest {};

TEST_P(FtpLoginTest, RefusedLoginIsAskedForAndRetried)
{
    tirel::test::ScriptedPrompt prompt;
    // The answers are used in order, one for each prompt. The address names a user without a
    // password, so the first prompt gets the wrong password and the second the right one.
    prompt.answers = {"tester:wrong", "tester:pw"};
    FtpReceiver r;
    UrlRecord* record = Load(Address("pub/t.txt", "tester@"), r);
    // The recorded lines show the user of each answer and not the password. retry changes from 0
    // to 1 once an answer has been refused.
    EXPECT_EQ(prompt.lines,
              std::vector<std::string>({"auth-prompt proxy=0 retry=0 realm=\"\" answer=tester",
                                        "auth-prompt proxy=0 retry=1 realm=\"\" answer=tester"}));
    ASSERT_EQ(record->GetLoadStatus(false), URL_LOADED);
    EXPECT_EQ(Stored(record), "line one\nline two\n");
    // The user named again without a password: the stored credentials, no prompt. The
    // listing of a login's root shows the parent link.
    FtpReceiver again;
    UrlRecord* root = Load(Address("", "tester@"), again);
    ASSERT_EQ(root->GetLoadStatus(false), URL_LOADED);
    // Still the two prompts of the first load, so the second load asked for nothing.
    EXPECT_EQ(prompt.lines.size(), 2u);
    EXPECT_NE(Stored(root).find("<A href=\"..\">Up to Parent Directory</A>"), std::string::npos);
    EXPECT_TRUE(root->GetFlag(URL_FLAG_PRIVATE_B));
}

TEST_P(FtpLoginTest, FetchToolSavesFilesAndListingsAndAnswersTheLoginWithUser)
{
    const QString tool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-fetch/tirel-fetch");
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString file = home.filePath("f.bin");
    const QString page = home.filePath("pub.html");
    // The two -o options belong to the two addresses in order: the file is saved as f.bin and the
    // listing as pub.html.
    const std::string output = tirel::test::RunTool(
        tool, home, {"-o", file, "-o", page, Address("pub/f.bin").c_str(), Address("pub/").c_str()}, 0);
    EXPECT_NE(output.find("result 1 load=loaded"), std::string::npos) << output;
    EXPECT_NE(output.find("result 2 load=loaded"), std::string::npos) << output;
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), BinaryBytes());
    QFile listing(page);
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly));
    const std::string html = listing.readAll().toStdString();
    EXPECT_NE(html.find("<A href=\"..\">Up to Parent Directory</A>\r\n<IMG"), std::string::npos) << html;
    EXPECT_NE(html.find("<A HREF=\"sub/\">sub/</A>"), std::string::npos) << html;

    // A refused login is answered with --user once; the prompt line says so.
    const QString text = home.filePath("t.txt");
    // The address itself carries a wrong password. That login is refused first, and the --user
    // value then answers the first prompt, so the line has retry=0 and the load succeeds.
    const std::string login = tirel::test::RunTool(
        tool, home, {"--user", "tester:pw", "-o", text, Address("pub/t.txt", "tester:bad@").c_str()}, 0);
    EXPECT_NE(login.find("auth-prompt proxy=0 retry=0 realm=\"\" answer=tester\n"), std::string::npos) << login;
    EXPECT_NE(login.find("result 1 load=loaded"), std::string::npos) << login;
    QFile got(text);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll().toStdString(), "line one\nline two\n");

    // Without the right password the second prompt is cancelled and the load fails.
    const std::string refused =
        tirel::test::RunTool(tool, home, {"--user", "tester:wrong", Address("pub/t.txt", "tester@").c_str()}, 1);
    // The wrong --user value is spent on the first prompt. It is not offered again, so the prompt
    // with retry=1 is cancelled.
    EXPECT_NE(refused.find("auth-prompt proxy=0 retry=1 realm=\"\" answer=cancel\n"), std::string::npos) << refused;
    EXPECT_NE(refused.find("id=33059"), std::string::npos) << refused;
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpLoginTest, ::testing::Values(Server::Pyftpdlib),
                         [](const ::testing::TestParamInfo<Server>&) { return std::string("pyftpdlib"); });

}  // namespace
