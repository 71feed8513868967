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
    std::vector<std::string> serverOptions;
    const char* answer;
    int exitStatus;
    // Lines the output holds, in order.
    std::vector<std::string> lines;
};

const HandshakeCase kCases[] = {
    {"TlsNullShaAccepted",
     "DNS:localhost",
     {"-tls1", "-cipher", "NULL-SHA:@SECLEVEL=0", "-www"},
     "yes",
     0,
     {"question 7 accept", "result 1 load=loaded http=200", "security 1 1 \"TLS v1.0 0 bit No encryption (1024 bit RSA/SHA)\""}},
    {"TlsNullShaRefused",
     "DNS:localhost",
     {"-tls1", "-cipher", "NULL-SHA:@SECLEVEL=0", "-www"},
     "no",
     1,
     {"question 7 refuse", "result 1 load=failed"}},
    {"WrongNameAskedAfterTheSigner",
     "DNS:elsewhere.example",
     {"-tls1", "-cipher", "NULL-SHA:@SECLEVEL=0", "-www"},
     "yes",
     0,
     {"question 7 accept", "question 5 accept", "result 1 load=loaded http=200"}},
    {"ModernServerFailsWithoutHanging", "DNS:localhost", {"-www"}, "yes", 1, {"result 1 load=failed"}},
};

class HandshakeWithServer : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(HandshakeWithServer, LoadsOrFailsAsExpected)
{
    const HandshakeCase& c = GetParam();
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, c.altNames);
    TlsServerPeer server;
    ASSERT_TRUE(server.Start(certificate, c.serverOptions));
    int status = -1;
    const std::string output =
        Run({TIREL_FETCH_TOOL, "--home", folder.Path(""), "--timeout", "20", "--answer", c.answer, "--suites", "0002",
             "https://localhost:" + std::to_string(server.Port()) + "/"},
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

}  // namespace
