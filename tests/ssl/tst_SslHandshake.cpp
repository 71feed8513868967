// tests/ssl/tst_SslHandshake.cpp
// HTTPS loads through tirel-fetch against openssl s_server on 127.0.0.1: the handshake, the certificate questions and the failures.
#include "tests/ssl/TlsServerPeer.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ssltest;

struct HandshakeCase {
    const char* name;
    // Names of the certificate ("" none in subjectAltName) and the server's options.
    const char* altNames;
    int keyBits;
    std::vector<std::string> serverOptions;
    const char* answer;
    int exitStatus;
    // Lines the output holds, in order.
    std::vector<std::string> lines;
};

const HandshakeCase kCases[] = {
    {"TlsNullShaAccepted",
     "DNS:localhost",
     1024,
     {"-tls1", "-cipher", "NULL-SHA:@SECLEVEL=0", "-www"},
     "yes",
     0,
     {"question 7 accept", "result 1 load=loaded http=200",
      "security 1 1 \"TLS v1.0 0 bit No encryption (1024 bit RSA/SHA)\""}},
    {"TlsNullShaRefused",
     "DNS:localhost",
     1024,
     {"-tls1", "-cipher", "NULL-SHA:@SECLEVEL=0", "-www"},
     "no",
     1,
     {"question 7 refuse", "result 1 load=failed"}},
    {"WrongNameAskedAfterTheSigner",
     "DNS:elsewhere.example",
     1024,
     {"-tls1", "-cipher", "NULL-SHA:@SECLEVEL=0", "-www"},
     "yes",
     0,
     {"question 7 accept", "question 5 accept", "result 1 load=loaded http=200"}},
    {"ModernServerFailsWithoutHanging", "DNS:localhost", 2048, {"-www"}, "yes", 1, {"result 1 load=failed"}},
};

class HandshakeWithServer : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(HandshakeWithServer, LoadsOrFailsAsExpected)
{
    const HandshakeCase& c = GetParam();
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", c.keyBits, c.altNames);
    TlsServerPeer server;
    ASSERT_TRUE(server.Start(certificate, c.serverOptions));
    int status = -1;
    const std::string output =
        ssltest::Run({TIREL_FETCH_TOOL, "--home", folder.Path(""), "--timeout", "20", "--answer", c.answer, "--suites",
                      "0002", "https://localhost:" + std::to_string(server.Port()) + "/"},
                     &status);
    EXPECT_EQ(status, c.exitStatus) << output;
    size_t at = 0;
    for (const std::string& line : c.lines) {
        const size_t found = output.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing \"" << line << "\" in\n" << output;
        if (found != std::string::npos)
            at = found + line.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, HandshakeWithServer, ::testing::ValuesIn(kCases), tirel::test::NameField());

// A server that refuses TLS 1.0 hellos: with SSL 3.0 on, the connection reopens once and
// offers SSL 3.0 with the fall back mark; that failing too ends the load with 33366, and the
// mark does not stay (the next load starts with TLS 1.0 again).
struct FallBackCase {
    const char* name;
    const char* answer;  // what the server does with a hello: alert or close
    bool ssl3;
    const char* hellos;
};

const FallBackCase kFallBacks[] = {
    {"AlertWithSsl3On", "alert", true,
     "hello 3.1 last=00ff\nhello 3.0 last=5600\nhello 3.1 last=00ff\nhello 3.0 last=5600\n"},
    {"CloseWithSsl3On", "close", true,
     "hello 3.1 last=00ff\nhello 3.0 last=5600\nhello 3.1 last=00ff\nhello 3.0 last=5600\n"},
    {"AlertWithSsl3Off", "alert", false, "hello 3.1 last=00ff\nhello 3.1 last=00ff\n"},
};

class FallBack : public ::testing::TestWithParam<FallBackCase> {};

TEST_P(FallBack, ReopensOnceWithSsl3AndForgetsTheMarkAfterFailing)
{
    const FallBackCase& c = GetParam();
    ScratchFolder folder;
    const std::string portFile = folder.Path("port");
    const std::string log = folder.Path("log");
    const pid_t peer = fork();
    if (peer == 0) {
        execl(TIREL_PYTHON3, TIREL_PYTHON3, (std::string(TIREL_TEST_DATA) + "/intolerant_peer.py").c_str(),
              portFile.c_str(), log.c_str(), c.answer, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string port;
    for (int i = 0; i < 100 && port.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const Bytes bytes = ReadAll(portFile);
        port.assign(bytes.begin(), bytes.end());
    }
    ASSERT_FALSE(port.empty());
    const std::string address = "https://localhost:" + port + "/";
    int status = -1;
    const std::string output =
        ssltest::Run({TIREL_FETCH_TOOL, "--home", folder.Path(""), "--timeout", "20", "--suites", "0002", "--set",
                      std::string("Security Prefs|Enable SSL v3=") + (c.ssl3 ? "1" : "0"), address, address},
                     &status);
    ::kill(peer, SIGTERM);
    waitpid(peer, nullptr, 0);
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("result 1 load=failed http=0 id=33366"), std::string::npos) << output;
    EXPECT_NE(output.find("result 2 load=failed http=0 id=33366"), std::string::npos) << output;
    const Bytes seen = ReadAll(log);
    EXPECT_EQ(std::string(seen.begin(), seen.end()), c.hellos);
}

INSTANTIATE_TEST_SUITE_P(Peers, FallBack, ::testing::ValuesIn(kFallBacks), tirel::test::NameField());

}  // namespace

namespace {

// Two loads in one run: the second offers the first one's session and the server takes it up
// (s_server's page says New, then Reused); the certificate is asked about once.
TEST(SessionReuse, SecondLoadResumesTheFirstSession)
{
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    TlsServerPeer server;
    ASSERT_TRUE(server.Start(certificate, {"-tls1", "-cipher", "NULL-SHA:@SECLEVEL=0", "-www"}));
    const std::string base = "https://localhost:" + std::to_string(server.Port());
    int status = -1;
    const std::string output =
        ssltest::Run({TIREL_FETCH_TOOL, "--home", folder.Path(""), "--timeout", "20", "--answer", "yes", "--suites",
                      "0002", "-o", folder.Path("first"), "-o", folder.Path("second"), base + "/", base + "/again"},
                     &status);
    EXPECT_EQ(status, 0) << output;
    const std::string question = "question 7 accept";
    EXPECT_EQ(output.find(question), output.rfind(question)) << output;
    const Bytes first = ReadAll(folder.Path("first"));
    const Bytes second = ReadAll(folder.Path("second"));
    EXPECT_NE(std::string(first.begin(), first.end()).find("New, "), std::string::npos);
    EXPECT_NE(std::string(second.begin(), second.end()).find("Reused, "), std::string::npos);
}

}  // namespace

namespace {

// Each suite's text and level from gnutls-serv: the suite's level, lowered by a short server
// key (645 bits or less: level 1; up to 837 bits: one lower).
struct SuiteCase {
    const char* name;
    const char* suite;
    int keyBits;
    const char* security;
};

const SuiteCase kSuites[] = {
    {"Rc4With1024BitKey", "0005", 1024, "security 1 3 \"TLS v1.0 128 bit C4 (1024 bit RSA/SHA)\""},
    {"TripleDesWith1024BitKey", "000a", 1024, "security 1 3 \"TLS v1.0 192 bit 3DES_EDE_CBC (1024 bit RSA/SHA)\""},
    {"Rc4With645BitKey", "0005", 645, "security 1 1 \"TLS v1.0 128 bit C4 (645 bit RSA/SHA)\""},
    {"Rc4With700BitKey", "0005", 700, "security 1 2 \"TLS v1.0 128 bit C4 (700 bit RSA/SHA)\""},
    {"Rc4With838BitKey", "0005", 838, "security 1 3 \"TLS v1.0 128 bit C4 (838 bit RSA/SHA)\""},
};

class SuiteText : public ::testing::TestWithParam<SuiteCase> {};

TEST_P(SuiteText, ShowsTheSuitesTextAndLevel)
{
    const SuiteCase& c = GetParam();
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", c.keyBits, "DNS:localhost");
    TlsServerPeer server;
    ASSERT_TRUE(server.StartGnutls(certificate));
    int status = -1;
    const std::string output =
        ssltest::Run({TIREL_FETCH_TOOL, "--home", folder.Path(""), "--timeout", "20", "--answer", "yes", "--suites",
                      c.suite, "https://localhost:" + std::to_string(server.Port()) + "/"},
                     &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find(c.security), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Gnutls, SuiteText, ::testing::ValuesIn(kSuites), tirel::test::NameField());

// A body with a Content-Length that the server sends and closes at once: the socket is closed
// while its last records are still being opened, and the body still arrives whole.
class BodyBeforeTheClose : public ::testing::TestWithParam<SuiteCase> {};

TEST_P(BodyBeforeTheClose, ArrivesWhole)
{
    const SuiteCase& c = GetParam();
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", c.keyBits, "DNS:localhost");
    Bytes body(300 * 1000);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>((i * 7919) >> 3);
    const std::string bodyFile = folder.Write("body.bin", body);
    TlsServerPeer server;
    ASSERT_TRUE(server.StartGnutls(certificate, bodyFile));
    int status = -1;
    const std::string output = ssltest::Run(
        {TIREL_FETCH_TOOL, "--home", folder.Path(""), "--timeout", "20", "--authority", certificate.certificate,
         "--suites", c.suite, "-o", folder.Path("out.bin"), "https://localhost:" + std::to_string(server.Port()) + "/"},
        &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("load=loaded http=200 id=0 bytes=300000"), std::string::npos) << output;
    EXPECT_EQ(ReadAll(folder.Path("out.bin")), body);
}

INSTANTIATE_TEST_SUITE_P(Gnutls, BodyBeforeTheClose,
                         ::testing::Values(SuiteCase {"Rc4", "0005", 1024, ""},
                                           SuiteCase {"TripleDes", "000a", 1024, ""}),
                         tirel::test::NameField());

}  // namespace
