// tests/net/tst_SocketsTool.cpp
// The tirel-sockets developer tool run as a program against python3 peers: its lines, limits and usage errors.
#include "tests/net/PeerProcess.h"
#include "tests/net/ToolProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace tirel::test {
namespace {

// QStringLiteral builds the string at compile time, so TIREL_BUILD_DIR must be a string literal
// that joins with the path after it.
const QString Tool = QStringLiteral(TIREL_BUILD_DIR "/tools/tirel-sockets/tirel-sockets");

class SocketsToolTest : public ::testing::Test {
protected:
    // Runs the tool with this test's own home folder. A caller that also wants the error text
    // passes a string to receive it.
    std::string Run(const QStringList& arguments, int expectedExit, std::string* errors = nullptr)
    {
        return RunTool(Tool, home, arguments, expectedExit, errors);
    }

    QString Target(const PeerProcess& peer, const char* host = "127.0.0.1")
    {
        return QString("%1:%2").arg(host).arg(peer.Port());
    }

    // GoogleTest builds a new fixture for each test, so no test finds files that another left
    // here.
    QTemporaryDir home;
};

TEST_F(SocketsToolTest, ReportsTheRoadOfOneConnectionAndSavesWhatArrives)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"sink", "7", "0"}));
    QTemporaryDir save;
    // C++ unescaping leaves the tool's own escapes in the text, and the tool decodes them: a, tab,
    // b, CR, LF, A and one backslash make 7 bytes. The answer "OK 7" is itself 4 bytes long, hence
    // "closed 4".
    EXPECT_EQ(Run({"--send", "a\\tb\\r\\n\\x41\\\\", "--save", save.path(), Target(peer)}, 0),
              "1 connecting\n1 connected\n1 closed 4\ndone open-max=1 waited=0\n");
    QFile saved(save.filePath("1"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The peer answered with the count of bytes it got: the decoded text is 7 bytes.
    EXPECT_EQ(saved.readAll().toStdString(), "OK 7");
}

TEST_F(SocketsToolTest, SendsTheTextThenTheFile)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"sink", "1003", "0"}));
    QFile file(home.filePath("payload"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, 'f'));
    // Closing writes out what QFile still buffers; the tool is another process and could otherwise
    // read a short file.
    file.close();
    QTemporaryDir save;
    Run({"--send", "abc", "--send-file", file.fileName(), "--save", save.path(), Target(peer)}, 0);
    QFile saved(save.filePath("1"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // 3 bytes of text and 1000 of the file make 1003, so losing either part changes the answer.
    EXPECT_EQ(saved.readAll().toStdString(), "OK 1003");
}

TEST_F(SocketsToolTest, LimitsFromPreferencesShowInOpenMaxAndWaited)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"send", "10", "300"}));
    QStringList arguments {"--set", "Performance|Max Connections Server=3"};
    for (int i = 0; i < 5; ++i)
        arguments << Target(peer);
    const std::string out = Run(arguments, 0);
    // With five targets and a limit of 3, three connections open at once and the other 5 - 3 = 2
    // have to wait.
    EXPECT_NE(out.find("done open-max=3 waited=2\n"), std::string::npos) << out;
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(out.find(std::to_string(i) + " closed 10\n"), std::string::npos) << out;
}

TEST_F(SocketsToolTest, NamesAreLookedUpAndFailuresAreErrors)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"send", "1"}));
    // The empty label in "x..y" makes its lookup fail. One failed connection is enough for exit
    // code 1, although the other one succeeds.
    const std::string out = Run({Target(peer, "localhost"), "x..y:80"}, 1);
    EXPECT_NE(out.find("1 lookup localhost\n"), std::string::npos) << out;
    EXPECT_NE(out.find("1 closed 1\n"), std::string::npos) << out;
    // The two connections run at once, so their lines may interleave.
    EXPECT_NE(out.find("2 lookup x..y\n"), std::string::npos) << out;
    EXPECT_NE(out.find("2 error 32868\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("2 connecting"), std::string::npos) << out;
}

TEST_F(SocketsToolTest, ATimeoutEndsWhatIsStillOpen)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.StartFixture("tcp_peer.py", {"hold"}));
    // The peer keeps the connection open, so only the timeout can end the run, and that counts as
    // a failure.
    EXPECT_EQ(Run({"--timeout", "0.5", Target(peer)}, 1),
              "1 connecting\n1 connected\n1 timeout\ndone open-max=1 waited=0\n");
}

TEST_F(SocketsToolTest, BadUsageExitsWithTwo)
{
    // Ports 0 and 65536 lie just outside the range 1 to 65535, and 99999999999 does not even fit
    // in 32 bits. The empty list runs the tool with no arguments.
    const QStringList cases[] = {
        {"127.0.0.1"},
        {"127.0.0.1:"},
        {"127.0.0.1:0"},
        {"127.0.0.1:65536"},
        {"127.0.0.1:99999999999"},
        {":80"},
        {"--bogus", "127.0.0.1:80"},
        {},
        {"--send", "\\q", "127.0.0.1:80"},
        {"--timeout", "x", "127.0.0.1:80"},
    };
    for (const QStringList& arguments : cases) {
        std::string errors;
        EXPECT_EQ(Run(arguments, 2, &errors), "") << arguments.join(' ').toStdString();
        EXPECT_NE(errors.find("tirel-sockets: "), std::string::npos) << arguments.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace tirel::test
