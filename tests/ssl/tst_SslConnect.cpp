// tests/ssl/tst_SslConnect.cpp
// tirel-ssl connect against s_server and gnutls-serv on 127.0.0.1: the printed handshake, authorities, resumption and close.
#include "tests/ssl/TlsServerPeer.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using namespace ssltest;

const std::vector<std::string> kNullSha = {"-tls1", "-cipher", "NULL-SHA:@SECLEVEL=0", "-www"};

// Each pattern (a regular expression over one whole line) must match a line, in order.
void ExpectLines(const std::string& output, const std::vector<std::string>& patterns)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = output.find('\n', start);
        lines.push_back(output.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? output.size() : end + 1;
    }
    size_t at = 0;
    for (const std::string& pattern : patterns) {
        const std::regex re(pattern);
        while (at < lines.size() && !std::regex_match(lines[at], re))
            ++at;
        EXPECT_LT(at, lines.size()) << "no line \"" << pattern << "\" (in order) in\n" << output;
        if (at < lines.size())
            ++at;
    }
}

// "--set-ssl3" first in args turns SSL 3.0 on (a preference option before the command).
std::string Connect(const ScratchFolder& folder, std::vector<std::string> args, int* status)
{
    std::vector<std::string> argv = {TIREL_SSL_TOOL, "--home", folder.Path("")};
    if (!args.empty() && args.front() == "--set-ssl3") {
        argv.insert(argv.end(), {"--set", "Security Prefs|Enable SSL v3=1"});
        args.erase(args.begin());
    }
    argv.insert(argv.end(), {"connect", "--timeout", "20"});
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv, status);
}

struct ConnectCase {
    const char* name;
    // Extra arguments; "CERT" stands for the server certificate's PEM file.
    std::vector<std::string> args;
    int exitStatus;
    std::vector<std::string> lines;
    // Server options beyond TLS 1.0 NULL-SHA with -www.
    std::vector<std::string> serverExtra = {};
};

const ConnectCase kCases[] = {
    {"SelfSignedAcceptedWithRequest",
     {"--suites", "0002", "--answer", "accept", "--request", "/"},
     0,
     {"1 hello 3\\.1 0002,00ff -", "1 server-hello 3\\.1 0002 [0-9a-f]{64}", "1 question 7 accept",
      "1 connected 3\\.1 0002 resumed=0 level=1 \"TLS v1\\.0 0 bit No encryption \\(1024 bit RSA/SHA\\)\"",
      "1 received [1-9][0-9]*", "1 closed"}},
    {"SelfSignedRefused",
     {"--suites", "0002"},
     1,
     {"1 hello 3\\.1 0002,00ff -", "1 question 7 refuse", "1 alert sent 2 46", "1 failed 33366"}},
    {"AuthorityTrustedAsksNothing",
     {"--suites", "0002", "--authority", "CERT"},
     0,
     {"1 server-hello 3\\.1 0002 .*", "1 connected 3\\.1 0002 resumed=0 level=1 .*", "1 received 0", "1 closed"}},
    {"AuthorityMarkedToWarnAsks",
     {"--suites", "0002", "--authority", "CERT:warn", "--answer", "accept"},
     0,
     {"1 question 4 accept", "1 connected .*", "1 closed"}},
    {"AuthorityDeniedRefuses",
     {"--suites", "0002", "--authority", "CERT:deny", "--answer", "accept"},
     1,
     {"1 alert sent 2 49", "1 failed 33366"}},
    // A server that asks for a certificate takes the empty TLS Certificate.
    {"EmptyCertificateTaken",
     {"--suites", "0002", "--authority", "CERT", "--request", "/"},
     0,
     {"1 connected 3\\.1 0002 .*", "1 received [1-9][0-9]*", "1 closed"},
     {"-verify", "1"}},
    // One that insists fails the handshake: the connection reopens once and answers the
    // request with the warning, and the port keeps that answer for the next connection.
    {"EmptyCertificateRefusedRetriesOnce",
     {"--suites", "0002", "--authority", "CERT", "localhost:PORT"},
     1,
     {"1 alert received 2 40", "1 retry 3\\.1", "1 hello 3\\.1 0002,00ff -", "1 alert sent 1 41", "1 failed 33366",
      "2 hello 3\\.1 0002,00ff -", "2 alert sent 1 41", "2 failed 33366"},
     {"-Verify", "1"}},
};

class ConnectToServer : public ::testing::TestWithParam<ConnectCase> {};

TEST_P(ConnectToServer, PrintsTheHandshake)
{
    const ConnectCase& c = GetParam();
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    TlsServerPeer server;
    std::vector<std::string> options = kNullSha;
    options.insert(options.end(), c.serverExtra.begin(), c.serverExtra.end());
    ASSERT_TRUE(server.Start(certificate, options));
    std::vector<std::string> args;
    for (std::string arg : c.args) {
        if (arg.rfind("CERT", 0) == 0)
            arg = certificate.certificate + arg.substr(4);
        if (arg == "localhost:PORT")
            arg = "localhost:" + std::to_string(server.Port());
        args.push_back(arg);
    }
    args.push_back("localhost:" + std::to_string(server.Port()));
    int status = -1;
    const std::string output = Connect(folder, args, &status);
    EXPECT_EQ(status, c.exitStatus) << output;
    ExpectLines(output, c.lines);
}

INSTANTIATE_TEST_SUITE_P(SServer, ConnectToServer, ::testing::ValuesIn(kCases), tirel::test::NameField());

// Two connections in one run: the second offers the first one's session and resumes it.
TEST(ConnectSessions, SecondConnectionResumes)
{
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    TlsServerPeer server;
    ASSERT_TRUE(server.Start(certificate, kNullSha));
    const std::string target = "localhost:" + std::to_string(server.Port());
    int status = -1;
    const std::string output =
        Connect(folder, {"--suites", "0002", "--answer", "accept", "--request", "/", target, target}, &status);
    EXPECT_EQ(status, 0) << output;
    std::smatch id;
    ASSERT_TRUE(std::regex_search(output, id, std::regex("1 server-hello 3\\.1 0002 ([0-9a-f]{64})"))) << output;
    ExpectLines(output,
                {"1 connected .* resumed=0 .*", "1 closed", "2 hello 3\\.1 0002,00ff " + id[1].str(),
                 "2 server-hello 3\\.1 0002 " + id[1].str(), "2 connected 3\\.1 0002 resumed=1 .*", "2 closed"});
    // The certificate was accepted once: the resumed connection asks nothing.
    EXPECT_EQ(output.find("2 question"), std::string::npos) << output;
}

// --save keeps what the server sent; --resolve points a made-up name at the loopback.
TEST(ConnectSave, ResolvedNameSavesThePage)
{
    ScratchFolder folder;
    ServerCertificate certificate(folder, "server.test", 1024, "DNS:server.test");
    TlsServerPeer server;
    ASSERT_TRUE(server.Start(certificate, kNullSha));
    int status = -1;
    const std::string output =
        Connect(folder,
                {"--suites", "0002", "--answer", "accept", "--resolve", "server.test=127.0.0.1", "--request", "/",
                 "--save", folder.Path(""), "server.test:" + std::to_string(server.Port())},
                &status);
    EXPECT_EQ(status, 0) << output;
    const Bytes saved = ReadAll(folder.Path("1"));
    const std::string page(saved.begin(), saved.end());
    EXPECT_EQ(page.rfind("HTTP/1.0 200", 0), 0u) << page.substr(0, 200);
    ExpectLines(output, {"1 received " + std::to_string(saved.size()), "1 closed"});
}

TEST(ConnectUsage, ResolveOutsideTheLoopbackIsRefused)
{
    ScratchFolder folder;
    int status = -1;
    const std::string output = Connect(folder, {"--resolve", "a.test=10.0.0.1", "a.test:443"}, &status);
    EXPECT_EQ(status, 2) << output;
}

// gnutls-serv with RC4, triple DES and small keys: each suite's text, and the level the key
// size lowers (up to 645 bits level 1, up to 837 one lower).
struct SuiteCase {
    const char* name;
    const char* suite;
    int keyBits;
    const char* connected;
};

const SuiteCase kSuites[] = {
    {"Rc4Sha1024", "0005", 1024, "level=3 \"TLS v1\\.0 128 bit C4 \\(1024 bit RSA/SHA\\)\""},
    {"Rc4Md5", "0004", 1024, "level=3 \"TLS v1\\.0 128 bit C4 \\(1024 bit RSA/MD5\\)\""},
    {"TripleDesAs192Bits", "000a", 1024, "level=3 \"TLS v1\\.0 192 bit 3DES_EDE_CBC \\(1024 bit RSA/SHA\\)\""},
    {"Key645BitsLevel1", "0005", 645, "level=1 \"TLS v1\\.0 128 bit C4 \\(645 bit RSA/SHA\\)\""},
    {"Key700BitsOneLower", "0005", 700, "level=2 \"TLS v1\\.0 128 bit C4 \\(700 bit RSA/SHA\\)\""},
    {"Key838BitsFull", "0005", 838, "level=3 \"TLS v1\\.0 128 bit C4 \\(838 bit RSA/SHA\\)\""},
};

class ConnectGnutls : public ::testing::TestWithParam<SuiteCase> {};

TEST_P(ConnectGnutls, SuiteTextAndLevel)
{
    const SuiteCase& c = GetParam();
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", c.keyBits, "DNS:localhost");
    TlsServerPeer server;
    ASSERT_TRUE(server.StartGnutls(certificate));
    int status = -1;
    const std::string output = Connect(
        folder,
        {"--suites", c.suite, "--answer", "accept", "--request", "/", "127.0.0.1:" + std::to_string(server.Port())},
        &status);
    EXPECT_EQ(status, 0) << output;
    ExpectLines(output,
                {std::string("1 hello 3\\.1 ") + c.suite + ",00ff -",
                 std::string("1 server-hello 3\\.1 ") + c.suite + " [0-9a-f]+", "1 question 7 accept",
                 std::string("1 connected 3\\.1 ") + c.suite + " resumed=0 " + c.connected, "1 received [1-9][0-9]*",
                 "1 closed"});
}

INSTANTIATE_TEST_SUITE_P(Suites, ConnectGnutls, ::testing::ValuesIn(kSuites), tirel::test::NameField());

// The default s_server speaks nothing this side offers: the connection fails, without hanging.
TEST(ConnectModernServer, FailsWith33366)
{
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 2048, "DNS:localhost");
    TlsServerPeer server;
    ASSERT_TRUE(server.Start(certificate, {"-www"}));
    int status = -1;
    const std::string output =
        Connect(folder, {"--answer", "accept", "localhost:" + std::to_string(server.Port())}, &status);
    EXPECT_EQ(status, 1) << output;
    ExpectLines(output, {"1 hello 3\\.1 .*", "1 alert received 2 [0-9]+", "1 failed 33366"});
}

}  // namespace

namespace {

// s_server reading commands from a pipe: "r" makes it send a hello request.
class CommandedServer {
public:
    ~CommandedServer()
    {
        if (m_input >= 0)
            ::close(m_input);
        if (m_child > 0) {
            ::kill(m_child, SIGTERM);
            waitpid(m_child, nullptr, 0);
        }
    }

    bool Start(const ServerCertificate& certificate, const std::string& log)
    {
        m_port = FreeLocalPort();
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        m_child = fork();
        if (m_child == 0) {
            dup2(fds[0], 0);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(out, 2);
            ::close(fds[1]);
            execl(TIREL_OPENSSL, TIREL_OPENSSL, "s_server", "-accept", ("127.0.0.1:" + std::to_string(m_port)).c_str(),
                  "-cert", certificate.certificate.c_str(), "-key", certificate.key.c_str(), "-tls1", "-cipher",
                  "NULL-SHA:@SECLEVEL=0", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(fds[0]);
        m_input = fds[1];
        for (int i = 0; i < 100; ++i) {
            if (PortAnswers(m_port))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    void Command(const std::string& text)
    {
        EXPECT_EQ(::write(m_input, text.data(), text.size()), ssize_t(text.size()));
    }
    int Port() const { return m_port; }

private:
    pid_t m_child = -1;
    int m_input = -1;
    int m_port = 0;
};

// A hello request while the connection is open: the server sent renegotiation_info, so the
// client renegotiates (a hello without the mark, the certificate already accepted) and the
// connection then closes in order.
TEST(ConnectRenegotiation, HelloRequestRenegotiatesWithRenegotiationInfo)
{
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    const std::string serverLog = folder.Path("server.log");
    CommandedServer server;
    ASSERT_TRUE(server.Start(certificate, serverLog));
    const std::string ping = folder.Path("ping");
    {
        std::FILE* f = std::fopen(ping.c_str(), "w");
        std::fputs("ping-from-client\n", f);
        std::fclose(f);
    }
    const std::string toolLog = folder.Path("tool.log");
    const pid_t tool = fork();
    if (tool == 0) {
        const int out = ::open(toolLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        execl(TIREL_SSL_TOOL, TIREL_SSL_TOOL, "--home", folder.Path("").c_str(), "connect", "--timeout", "20",
              "--suites", "0002", "--answer", "accept", "--send", ping.c_str(),
              ("localhost:" + std::to_string(server.Port())).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The request goes out as soon as the server has the client's bytes: within the 500 ms
    // the tool keeps the connection open after sending.
    bool seen = false;
    for (int i = 0; i < 400 && !seen; ++i) {
        const Bytes log = ReadAll(serverLog);
        seen = std::string(log.begin(), log.end()).find("ping-from-client") != std::string::npos;
        if (!seen)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(seen);
    server.Command("r\n");
    int status = -1;
    waitpid(tool, &status, 0);
    const Bytes bytes = ReadAll(toolLog);
    const std::string output(bytes.begin(), bytes.end());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    ExpectLines(output,
                {"1 hello 3\\.1 0002,00ff -", "1 question 7 accept", "1 connected .*", "1 hello 3\\.1 0002 -",
                 "1 server-hello 3\\.1 0002 [0-9a-f]{64}", "1 alert sent 1 0", "1 closed"});
    EXPECT_EQ(output.find("question", output.find("1 connected")), std::string::npos) << output;
    const Bytes log = ReadAll(serverLog);
    EXPECT_NE(std::string(log.begin(), log.end()).find("SSL_do_handshake -> 1"), std::string::npos);
}

}  // namespace

namespace {

// A server that insists on a client certificate from its authority: the store's personal
// certificate goes out with its CertificateVerify, its key unlocked with the password.
TEST(ConnectClientCertificate, PersonalCertificateAnswersTheRequest)
{
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    const std::string ca = folder.Path("ca.pem"), caKey = folder.Path("ca.key");
    Openssl({"req", "-x509", "-newkey", "rsa:1024", "-nodes", "-subj", "/CN=Test Authority", "-days", "2", "-keyout",
             caKey, "-out", ca, "-addext", "basicConstraints=critical,CA:TRUE"});
    const std::string clientKey = folder.Path("client.key"), request = folder.Path("client.csr");
    const std::string client = folder.Path("client.pem");
    Openssl(
        {"req", "-newkey", "rsa:1024", "-nodes", "-subj", "/CN=Test Client", "-keyout", clientKey, "-out", request});
    Openssl(
        {"x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-days", "2", "-out", client});
    const std::string home = folder.Path("");
    EXPECT_NE(Tool({"--home", home, "--password", "pw", "--password", "pw", "store", "import-key", clientKey})
                  .find("import-key ok"),
              std::string::npos);
    EXPECT_NE(Tool({"--home", home, "--password", "pw", "install", client, "--mode", "user", "--answer", "yes",
                    "--answer", "yes"})
                  .find("committed 1"),
              std::string::npos);
    TlsServerPeer server;
    std::vector<std::string> options = kNullSha;
    options.insert(options.end(), {"-Verify", "1", "-CAfile", ca});
    ASSERT_TRUE(server.Start(certificate, options));
    int status = -1;
    const std::string output =
        ssltest::Run({TIREL_SSL_TOOL, "--home", home, "--password", "pw", "connect", "--timeout", "20", "--suites",
                      "0002", "--authority", certificate.certificate, "--request", "/", "--save", home,
                      "localhost:" + std::to_string(server.Port())},
                     &status);
    EXPECT_EQ(status, 0) << output;
    ExpectLines(output, {"prompt 21280 .*", "1 connected 3\\.1 0002 .*", "1 closed"});
    const Bytes page = ReadAll(folder.Path("1"));
    EXPECT_NE(std::string(page.begin(), page.end()).find("Subject: CN=Test Client"), std::string::npos);
}

}  // namespace

namespace {

// tirel-window loads https pages: the question is a Yes/No box answered by --answer, and an
// --authority for the run asks nothing.
struct WindowCase {
    const char* name;
    std::vector<std::string> options;
    bool boxShown;
};

const WindowCase kWindowCases[] = {
    {"QuestionAnsweredYes", {"--suites", "0002", "--answer", "yes"}, true},
    {"AuthorityAsksNothing", {"--suites", "0002", "--authority", "CERT"}, false},
};

class WindowHttps : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowHttps, PageLoads)
{
    const WindowCase& c = GetParam();
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    TlsServerPeer server;
    ASSERT_TRUE(server.Start(certificate, kNullSha));
    std::vector<std::string> argv = {TIREL_WINDOW_TOOL, "--home", folder.Path("")};
    for (const std::string& option : c.options)
        argv.push_back(option == "CERT" ? certificate.certificate : option);
    argv.insert(argv.end(), {"open", "https://localhost:" + std::to_string(server.Port()) + "/", "wait", "tree"});
    int status = -1;
    const std::string output = ssltest::Run(argv, &status);
    EXPECT_EQ(status, 0) << output;
    ExpectLines(output, {"1 opened", "1 done .*"});
    // s_server's -www page names the session it served.
    EXPECT_NE(output.find("Cipher is NULL-SHA"), std::string::npos) << output;
    EXPECT_EQ(output.find("1 box 21321 yes") != std::string::npos, c.boxShown) << output;
}

INSTANTIATE_TEST_SUITE_P(Window, WindowHttps, ::testing::ValuesIn(kWindowCases), tirel::test::NameField());

}  // namespace

namespace {

// Bytes a relay puts before the server's own: warnings go on in their state (one with a text
// of its own asks in a box, answered No here, and the page still loads), empty handshake
// records are nothing; a fatal alert ends the load with 33366.
struct InjectCase {
    const char* name;
    const char* inject;
    int exitStatus;
    std::vector<std::string> lines;
};

const InjectCase kInjections[] = {
    {"CertificateUnknownWarningAnsweredNo",
     "150301000201"
     "2e",
     0,
     {"box 21262 no", "result 1 load=loaded http=200 .*"}},
    {"NoRenegotiationWarningSilent",
     "150301000201"
     "64",
     0,
     {"result 1 load=loaded http=200 .*"}},
    {"EmptyHandshakeRecords",
     "1603010000"
     "1603010000",
     0,
     {"result 1 load=loaded http=200 .*"}},
    {"FatalAlert",
     "150301000202"
     "28",
     1,
     {"result 1 load=failed .* id=33366 .*"}},
};

class InjectedBytes : public ::testing::TestWithParam<InjectCase> {};

TEST_P(InjectedBytes, BeforeTheServerHello)
{
    const InjectCase& c = GetParam();
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    TlsServerPeer server;
    ASSERT_TRUE(server.Start(certificate, kNullSha));
    const std::string portFile = folder.Path("port");
    const pid_t relay = fork();
    if (relay == 0) {
        execl(TIREL_PYTHON3, TIREL_PYTHON3, (std::string(TIREL_TEST_DATA) + "/injecting_proxy.py").c_str(),
              portFile.c_str(), std::to_string(server.Port()).c_str(), c.inject, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string port;
    for (int i = 0; i < 100 && port.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const Bytes bytes = ReadAll(portFile);
        port.assign(bytes.begin(), bytes.end());
    }
    int status = -1;
    const std::string output = port.empty()
        ? std::string()
        : ssltest::Run({TIREL_FETCH_TOOL, "--home", folder.Path(""), "--timeout", "20", "--answer", "no", "--suites",
                        "0002", "--authority", certificate.certificate, "https://localhost:" + port + "/"},
                       &status);
    ::kill(relay, SIGTERM);
    waitpid(relay, nullptr, 0);
    ASSERT_FALSE(port.empty());
    EXPECT_EQ(status, c.exitStatus) << output;
    ExpectLines(output, c.lines);
    // Only the warning with a text of its own shows a box.
    if (c.lines.front().rfind("box", 0) != 0) {
        EXPECT_EQ(output.find("box "), std::string::npos) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Relay, InjectedBytes, ::testing::ValuesIn(kInjections), tirel::test::NameField());

}  // namespace

namespace {

// NSS selfserv speaking SSL 3.0 only: with SSL 3.0 on, the TLS 1.0 hello is answered in 3.0
// and the session's text says so.
TEST(ConnectSelfserv, Ssl3Server)
{
    for (const char* tool : {"/usr/bin/selfserv", "/usr/bin/certutil", "/usr/bin/pk12util"})
        ASSERT_EQ(::access(tool, X_OK), 0) << tool << " is missing (scripts/setup.sh installs libnss3-tools)";
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    const std::string db = folder.Path("nss");
    const std::string p12 = folder.Path("server.p12");
    ASSERT_EQ(std::system(("mkdir '" + db + "'").c_str()), 0);
    int status = -1;
    ssltest::Run({"/usr/bin/certutil", "-N", "-d", db, "--empty-password"}, &status);
    ASSERT_EQ(status, 0);
    Openssl({"pkcs12", "-export", "-in", certificate.certificate, "-inkey", certificate.key, "-out", p12, "-passout",
             "pass:", "-name", "server", "-certpbe", "PBE-SHA1-3DES", "-keypbe", "PBE-SHA1-3DES", "-macalg", "sha1"});
    ssltest::Run({"/usr/bin/pk12util", "-i", p12, "-d", db, "-W", ""}, &status);
    ASSERT_EQ(status, 0);
    TlsServerPeer server;
    const int port = FreeLocalPort();
    // selfserv listens on every interface; the client connects to 127.0.0.1 only.
    ASSERT_TRUE(server.Launch(
        {"/usr/bin/selfserv", "-d", db, "-n", "server", "-p", std::to_string(port), "-V", "ssl3:ssl3", "-H", "1"},
        port));
    const std::string output = Connect(folder,
                                       {"--set-ssl3", "--suites", "0005", "--answer", "accept", "--resolve",
                                        "localhost=127.0.0.1", "--request", "/", "localhost:" + std::to_string(port)},
                                       &status);
    EXPECT_EQ(status, 0) << output;
    ExpectLines(output,
                {"1 hello 3\\.1 0005,00ff -", "1 server-hello 3\\.0 0005 [0-9a-f]+", "1 question 7 accept",
                 "1 connected 3\\.0 0005 resumed=0 level=3 \"SSL v3\\.0 128 bit C4 \\(1024 bit RSA/SHA\\)\"",
                 "1 received [1-9][0-9]*", "1 closed"});
}

}  // namespace

namespace {

// A TLS-intolerant server with SSL 3.0 on: the connection reopens once with an SSL 3.0 hello
// that carries the fall back mark, and fails when that is refused too (the peer's alert
// record says 3.1, above the offered 3.0: illegal_parameter).
TEST(ConnectFallBack, RetryLineAndMarkedHello)
{
    ScratchFolder folder;
    const std::string portFile = folder.Path("port");
    const pid_t peer = fork();
    if (peer == 0) {
        execl(TIREL_PYTHON3, TIREL_PYTHON3, (std::string(TIREL_TEST_DATA) + "/intolerant_peer.py").c_str(),
              portFile.c_str(), folder.Path("log").c_str(), "alert", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string port;
    for (int i = 0; i < 100 && port.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const Bytes bytes = ReadAll(portFile);
        port.assign(bytes.begin(), bytes.end());
    }
    int status = -1;
    const std::string output = port.empty()
        ? std::string()
        : Connect(folder, {"--set-ssl3", "--suites", "0005", "localhost:" + port}, &status);
    ::kill(peer, SIGTERM);
    waitpid(peer, nullptr, 0);
    ASSERT_FALSE(port.empty());
    EXPECT_EQ(status, 1) << output;
    ExpectLines(output,
                {"1 hello 3\\.1 0005,00ff -", "1 alert received 2 40", "1 retry 3\\.0",
                 "1 hello 3\\.0 0005,00ff,5600 -", "1 alert sent 2 47", "1 failed 33366"});
}

}  // namespace
