// tests/ssl/tst_Ssl2Handshake.cpp
// SSL 2.0 loads through tirel-fetch against the python SSL 2.0 server, and the v2-form hello opening TLS 1.0 on openssl s_server and gnutls-serv.
#include "tests/ssl/TlsServerPeer.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ssltest;

// The form is section, bar, key, equals sign, value, as the tools take it after --set.
const std::string kSsl2On = "Security Prefs|Enable SSL v2=1";

// tests/ssl/fixtures/ssl2_server.py on a free port of 127.0.0.1 with a 1024-bit certificate
// for localhost; its log lines are read back with Log().
class Ssl2Server {
public:
    // Makes the certificate, starts the server and waits for its port. A server that does not come
    // up raises no failure here, so each test asserts Running() before it uses the address.
    Ssl2Server(const ScratchFolder& folder, const std::string& mode, const std::string& kinds = "")
        : m_folder(folder),
          m_certificate(folder, "localhost", 1024, "DNS:localhost")
    {
        const std::string der = folder.Path("localhost.der");
        // The server is handed the certificate in DER form, while the key stays in the file that
        // openssl req wrote.
        Openssl({"x509", "-in", m_certificate.certificate, "-outform", "DER", "-out", der});
        const std::string portFile = folder.Path("ssl2.port");
        std::vector<std::string> argv = {TIREL_PYTHON3, std::string(TIREL_TEST_DATA) + "/../fixtures/ssl2_server.py",
                                         "--cert",      der,
                                         "--key",       m_certificate.key,
                                         "--mode",      mode,
                                         "--log",       folder.Path("ssl2.log")};
        // Without kinds the option is left out, and the server script's own choice applies.
        if (!kinds.empty()) {
            argv.push_back("--kinds");
            argv.push_back(kinds);
        }
        m_child = fork();
        if (m_child == 0) {
            // Standard output is turned into the port file before execv, so the script inherits it
            // and the parent can read the port from there.
            if (std::freopen(portFile.c_str(), "w", stdout) == nullptr)
                _exit(126);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        // Looks every 50 ms, up to 100 times, so a server that never reports costs about five
        // seconds and leaves m_port empty.
        for (int i = 0; i < 100 && m_port.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const Bytes bytes = ReadAll(portFile);
            const std::string text(bytes.begin(), bytes.end());
            // The newline has to be there before the number is taken, or a half-written "port 40"
            // could pass for the port. For "port 40123\n" the newline is at 10, so five characters
            // from position 5 give "40123".
            if (text.rfind("port ", 0) == 0 && text.find('\n') != std::string::npos)
                m_port = text.substr(5, text.find('\n') - 5);
        }
    }
    ~Ssl2Server()
    {
        // A failed fork leaves -1 here, and kill with -1 would signal every process the user may
        // signal.
        if (m_child > 0) {
            ::kill(m_child, SIGTERM);
            // Waiting reaps the child and makes sure it has ended before the test's folder is
            // removed.
            waitpid(m_child, nullptr, 0);
        }
    }
    bool Running() const { return !m_port.empty(); }
    std::string Address(const std::string& path = "/") const { return "https://localhost:" + m_port + path; }
    std::string HostPort() const { return "localhost:" + m_port; }
    // The file is read again on each call, so the text holds what the server has logged up to that
    // moment.
    std::string Log() const
    {
        const Bytes bytes = ReadAll(m_folder.Path("ssl2.log"));
        return std::string(bytes.begin(), bytes.end());
    }

private:
    // Held by reference, so the folder must outlive the server. The tests declare the folder
    // first, and destruction runs in reverse.
    const ScratchFolder& m_folder;
    ServerCertificate m_certificate;
    pid_t m_child = -1;
    std::string m_port;
};

// Every server of these tests shows the self-signed "localhost" certificate made in the
// folder. Before the first load it is installed into the home's store as an authority, as a
// user installs one (tirel-ssl install, both questions answered yes), so no load asks a
// question; a load that would ask fails.
void InstallAuthority(const ScratchFolder& folder)
{
    // The marker makes this happen once for each folder. It is written only after the install
    // succeeded, so a later Fetch in the same folder goes straight to its load.
    const std::string marker = folder.Path("authority.installed");
    if (!ReadAll(marker).empty())
        return;
    int status = -1;
    const std::string output =
        Run({TIREL_SSL_TOOL, "--home", folder.Path(""), "--password", "pw", "--password", "pw", "install",
             folder.Path("localhost.pem"), "--mode", "ca", "--answer", "yes", "--answer", "yes"},
            &status);
    // A failed assertion leaves only this function. Fetch still runs its load, but the test
    // already counts as failed.
    ASSERT_NE(output.find("committed 1"), std::string::npos) << output;
    std::FILE* file = std::fopen(marker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("1\n", file);
    std::fclose(file);
}

// The folder doubles as the tool's home, so the load sees the store that InstallAuthority filled.
// localhost.pem must exist by then, which is why the tests make their server or certificate before
// they call this.
std::string Fetch(const ScratchFolder& folder, std::vector<std::string> options, int* status)
{
    InstallAuthority(folder);
    std::vector<std::string> argv = {TIREL_FETCH_TOOL, "--home", folder.Path(""), "--timeout", "20"};
    argv.insert(argv.end(), options.begin(), options.end());
    return Run(argv, status);
}

// Each line must be found, in order.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    // The search for each line starts behind the match before it, so the right lines in the wrong
    // order fail. Lines match as substrings, and a line may therefore be given by its beginning.
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing \"" << line << "\" in\n" << text;
        // After a miss the position stays where it was, so the remaining lines are still checked
        // and reported.
        if (found != std::string::npos)
            at = found + line.size();
    }
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    // The search moves on by one character, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// A page over each of the six kinds, the server offering only that kind.
struct KindCase {
    const char* name;
    // Three bytes in hex, used both to limit the server to this kind and to recognise it in the
    // server's master-key line.
    const char* kind;
    // The number behind "security" is that of the load, 1 here; the resumption test expects 2 for
    // its second load.
    const char* security;
};

// The last two bytes of a kind are its key length in bits: 0080 is 128, 0040 is 64 and 00c0 is
// 192. The two export kinds carry 0080 as well, yet the expected text says 40 bit, as only 40 bits
// of their key are secret.
const KindCase kKinds[] = {
    {"Rc4", "010080", "security 1 3 \"SSL v2.0 128 bit C4 (1024 bit RSA/MD5)\""},
    {"Rc4Export", "020080", "security 1 1 \"SSL v2.0 40 bit C4 (1024 bit RSA_EXPORT/MD5) Exportable\""},
    {"Rc2", "030080", "security 1 3 \"SSL v2.0 128 bit C2_CBC (1024 bit RSA/MD5)\""},
    {"Rc2Export", "040080", "security 1 1 \"SSL v2.0 40 bit C2_CBC (1024 bit RSA_EXPORT/MD5) Exportable\""},
    {"Des", "060040", "security 1 1 \"SSL v2.0 64 bit DES_CBC (1024 bit RSA/MD5)\""},
    {"TripleDes", "0700c0", "security 1 3 \"SSL v2.0 192 bit DES_EDE3_CBC (1024 bit RSA/MD5)\""},
};

class Ssl2Kind : public ::testing::TestWithParam<KindCase> {};

TEST_P(Ssl2Kind, LoadsThePageOverTheKind)
{
    const KindCase& c = GetParam();
    ScratchFolder folder;
    // With a single kind on offer the client cannot settle on another, so a loaded page proves
    // that this one works in both directions.
    Ssl2Server server(folder, "normal", c.kind);
    ASSERT_TRUE(server.Running());
    int status = -1;
    const std::string output = Fetch(folder, {"--set", kSsl2On, "-o", folder.Path("page"), server.Address()}, &status);
    EXPECT_EQ(status, 0) << output << server.Log();
    ExpectLinesInOrder(output, {"result 1 load=loaded http=200", c.security});
    EXPECT_EQ(Count(output, "question "), 0u) << output;
    // The server's side of the same load: the master key arrives under the expected kind, the
    // client's finished message checks out, and only then comes the request.
    ExpectLinesInOrder(server.Log(), {std::string("master-key ") + c.kind, "client-finished ok", "request "});
    const Bytes page = ReadAll(folder.Path("page"));
    EXPECT_NE(std::string(page.begin(), page.end()).find("SSL 2.0 page, 0 bytes posted"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Fixture, Ssl2Kind, ::testing::ValuesIn(kKinds), tirel::test::NameField());

// The first hello to the server: its bytes, and the rollback tail of the master key's
// padding, which only an SSL 3.0/TLS-capable client puts there.
struct HelloCase {
    const char* name;
    std::vector<std::string> settings;
    const char* start;    // the record's first bytes, hex
    const char* version;  // the hello-version line
    const char* kinds;    // the hello-kinds line
    // Steers two checks: whether the padding tail must be present or absent, and whether the TLS
    // suites are expected in front of the SSL 2.0 kinds.
    bool rollbackTail;
};

// In a v2-form hello a two-byte suite gets a leading zero byte, so suite 0005 appears as 000005.
// The trailing comma lets kDefaultKinds be appended directly.
const char* const kDefaultSuites = "000005,000004,00000a,000009,000064,000062,000008,000003,000006,";
const char* const kDefaultKinds = "010080,0700c0,030080,060040,020080,040080";

// The start reads as a two-byte record header, message type 01, the version, then the lengths of
// kinds, session and challenge. With TLS there are nine suites and six kinds, 15 times 3 bytes or
// 45 (002d), and 9 + 45 + 16 makes the record length 70 (46). SSL 2.0 alone has 6 times 3 bytes or
// 18 (0012), and 9 + 18 + 16 makes 43 (2b). A change to the default suites changes these numbers.
const HelloCase kHellos[] = {
    {"WithTls", {kSsl2On}, "8046010301002d00000010", "hello-version 3.1", "", true},
    {"Ssl2Alone",
     {kSsl2On, "Security Prefs|Enable SSL v3=0", "Security Prefs|Enable TLS v1.0=0"},
     "802b010002001200000010",
     "hello-version 2.0",
     "",
     false},
};

class Ssl2Hello : public ::testing::TestWithParam<HelloCase> {};

TEST_P(Ssl2Hello, SendsTheV2FormAndMarksTheMasterKey)
{
    const HelloCase& c = GetParam();
    ScratchFolder folder;
    Ssl2Server server(folder, "normal");
    ASSERT_TRUE(server.Running());
    std::vector<std::string> options;
    // Every setting needs a --set of its own in front of it.
    for (const std::string& s : c.settings)
        options.insert(options.end(), {"--set", s});
    options.push_back(server.Address());
    int status = -1;
    const std::string output = Fetch(folder, options, &status);
    EXPECT_EQ(status, 0) << output;
    const std::string log = server.Log();
    EXPECT_NE(log.find(std::string("hello-v2 ") + c.start), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(c.version) + "\n"), std::string::npos) << log;
    // The newline at the end makes this the whole list, so an additional suite or kind fails the
    // test.
    const std::string kinds =
        std::string("hello-kinds ") + (c.rollbackTail ? kDefaultSuites : "") + kDefaultKinds + "\n";
    EXPECT_NE(log.find(kinds), std::string::npos) << log;
    EXPECT_NE(log.find("hello-challenge 16\n"), std::string::npos) << log;
    // The home is new, so there is no earlier session to offer and the server logs "-" for it.
    EXPECT_NE(log.find("hello-session -\n"), std::string::npos) << log;
    // Comparing with the flag checks both directions: the tail must be there when TLS is on, and
    // must not be there when SSL 2.0 is the only version left.
    EXPECT_EQ(log.find("master-padding-tail 0303030303030303") != std::string::npos, c.rollbackTail) << log;
    // Both cases end on SSL 2.0, also the one whose hello offers version 3.1, because this server
    // takes the v2 handshake.
    ExpectLinesInOrder(output,
                       {"result 1 load=loaded http=200", "security 1 3 \"SSL v2.0 128 bit C4 (1024 bit RSA/MD5)\""});
}

INSTANTIATE_TEST_SUITE_P(Fixture, Ssl2Hello, ::testing::ValuesIn(kHellos), tirel::test::NameField());

// Two loads in one run: the second offers the first one's session, the server takes it up,
// and no master key is sent again.
TEST(Ssl2Session, SecondLoadResumes)
{
    ScratchFolder folder;
    Ssl2Server server(folder, "normal", "0700c0");
    ASSERT_TRUE(server.Running());
    int status = -1;
    const std::string output =
        Fetch(folder, {"--set", kSsl2On, server.Address("/first"), server.Address("/second")}, &status);
    EXPECT_EQ(status, 0) << output;
    const std::string security = "\"SSL v2.0 192 bit DES_EDE3_CBC (1024 bit RSA/MD5)\"";
    ExpectLinesInOrder(output,
                       {"result 1 load=loaded http=200", "result 2 load=loaded http=200", "security 2 3 " + security});
    const std::string log = server.Log();
    // Two loads share one key exchange: one master key and one resumption, but a finished message
    // for each connection. The empty session shows up once, as only the first hello has none to
    // offer.
    EXPECT_EQ(Count(log, "master-key "), 1u) << log;
    EXPECT_EQ(Count(log, "resumed"), 1u) << log;
    EXPECT_EQ(Count(log, "client-finished ok"), 2u) << log;
    EXPECT_EQ(Count(log, "hello-session -"), 1u) << log;
    EXPECT_EQ(Count(output, "question "), 0u) << output;
}

// What the server does in its handshake, and how the load ends.
struct ModeCase {
    const char* name;
    const char* mode;
    bool loads;
    // For the failing modes this shows how far the handshake came before it broke.
    // "hello-challenge 16" means that the hello was read, and "client-finished ok" that the keys
    // already agreed when the server's verify message went wrong.
    const char* logLine;
};

const ModeCase kModes[] = {
    {"CertificateRequestAnsweredWithNoCertificate", "request-certificate", true, "no-certificate-error"},
    {"NoCipherErrorFails", "no-cipher", false, "hello-challenge 16"},
    {"ErrorCodeZeroFails", "error-zero", false, "hello-challenge 16"},
    {"WrongServerVerifyFails", "bad-verify", false, "client-finished ok"},
};

class Ssl2Mode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(Ssl2Mode, EndsTheLoadAsTheServerDecides)
{
    const ModeCase& c = GetParam();
    ScratchFolder folder;
    Ssl2Server server(folder, c.mode);
    ASSERT_TRUE(server.Running());
    int status = -1;
    const std::string output = Fetch(folder, {"--set", kSsl2On, server.Address()}, &status);
    EXPECT_EQ(status, c.loads ? 0 : 1) << output;
    // The three failures look alike from outside, with the same id and no HTTP status, so the
    // server's log line below is what tells them apart.
    EXPECT_NE(output.find(c.loads ? "result 1 load=loaded http=200" : "result 1 load=failed http=0 id=33366"),
              std::string::npos)
        << output;
    const std::string log = server.Log();
    EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
    if (!c.loads) {
        // Once the handshake has failed, the client must not send its request, not even in
        // bad-verify, where its own finished message was already accepted.
        EXPECT_EQ(log.find("request "), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixture, Ssl2Mode, ::testing::ValuesIn(kModes), tirel::test::NameField());

// REQUEST-CERTIFICATE with a personal certificate in the store: its key is unlocked with the
// security password and CLIENT-CERTIFICATE carries the certificate and a response the server
// verifies under its key (MD5 of the key material, the challenge and the server certificate).
TEST(Ssl2ClientCertificate, PersonalCertificateAnswersTheRequest)
{
    ScratchFolder folder;
    Ssl2Server server(folder, "request-certificate");
    ASSERT_TRUE(server.Running());
    // This authority signs only the client's certificate. The server keeps showing its own
    // self-signed localhost one.
    const std::string ca = folder.Path("ca.pem"), caKey = folder.Path("ca.key");
    Openssl({"req", "-x509", "-newkey", "rsa:1024", "-nodes", "-subj", "/CN=Test Authority", "-days", "2", "-keyout",
             caKey, "-out", ca, "-addext", "basicConstraints=critical,CA:TRUE"});
    const std::string clientKey = folder.Path("client.key"), request = folder.Path("client.csr");
    const std::string client = folder.Path("client.pem");
    Openssl(
        {"req", "-newkey", "rsa:1024", "-nodes", "-subj", "/CN=Test Client", "-keyout", clientKey, "-out", request});
    // The new authority has no serial number file yet, so -CAcreateserial makes one.
    Openssl(
        {"x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-days", "2", "-out", client});
    // The steps below call Run directly and not Fetch, so InstallAuthority does not run in this
    // home. The server's certificate is passed to the connect command with --authority instead.
    const std::string home = folder.Path("");
    int status = -1;
    // The private key and the certificate enter the store in two separate runs, so the connect run
    // further down has to find both in the files under home.
    EXPECT_NE(ssltest::Run({TIREL_SSL_TOOL, "--home", home, "--password", "pw", "--password", "pw", "store",
                            "import-key", clientKey},
                           &status)
                  .find("import-key ok"),
              std::string::npos);
    EXPECT_NE(ssltest::Run({TIREL_SSL_TOOL, "--home", home, "--password", "pw", "install", client, "--mode", "user",
                            "--answer", "yes", "--answer", "yes"},
                           &status)
                  .find("committed 1"),
              std::string::npos);
    const std::string output =
        ssltest::Run({TIREL_SSL_TOOL, "--home", home, "--set", kSsl2On, "--password", "pw", "connect", "--timeout",
                      "20", "--authority", folder.Path("localhost.pem"), "--request", "/", server.HostPort()},
                     &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("1 connected 2.0"), std::string::npos) << output;
    EXPECT_NE(output.find("prompt 21280"), std::string::npos) << output;
    const std::string log = server.Log();
    EXPECT_NE(log.find("client-certificate ok"), std::string::npos) << log;
    // A client that has no certificate answers the same request with this error, as the
    // request-certificate case in kModes expects, so its absence shows that the certificate was
    // really sent.
    EXPECT_EQ(log.find("no-certificate-error"), std::string::npos) << log;
    EXPECT_NE(log.find("request "), std::string::npos) << log;
}

// A 48 KB form body over DES with 32 KB network buffers: it leaves in several SSL 2.0
// records and arrives whole.
TEST(Ssl2Post, LargeBodyArrivesWhole)
{
    ScratchFolder folder;
    Ssl2Server server(folder, "normal", "060040");
    ASSERT_TRUE(server.Running());
    // 48 * 1024 is 49152, the count the page must report. An SSL 2.0 record holds at most 32767
    // bytes, so the body cannot leave in one.
    const std::string body = folder.Write("body", Bytes(48 * 1024, 'x'));
    int status = -1;
    const std::string output =
        Fetch(folder,
              {"--set", kSsl2On, "--set", "Performance|Network Buffer Size=32", "--method", "POST", "--data-file", body,
               "--content-type", "application/x-www-form-urlencoded", "-o", folder.Path("page"), server.Address()},
              &status);
    EXPECT_EQ(status, 0) << output;
    ExpectLinesInOrder(
        output, {"result 1 load=loaded http=200", "security 1 1 \"SSL v2.0 64 bit DES_CBC (1024 bit RSA/MD5)\""});
    const Bytes page = ReadAll(folder.Path("page"));
    EXPECT_NE(std::string(page.begin(), page.end()).find("49152 bytes posted"), std::string::npos)
        << std::string(page.begin(), page.end()) << server.Log();
}

// With SSL 2.0 off (the default) the SSL 2.0 server meets an SSL 3.0/TLS hello.
TEST(Ssl2Off, SendsNoV2Hello)
{
    ScratchFolder folder;
    Ssl2Server server(folder, "normal");
    ASSERT_TRUE(server.Running());
    int status = -1;
    const std::string output = Fetch(folder, {server.Address()}, &status);
    // The load has to fail, since this server does not complete the newer handshake. What matters
    // is which hello it saw.
    EXPECT_EQ(status, 1) << output;
    const std::string log = server.Log();
    // 16 is the handshake record type and 03 the major version. The last digit is left open, so
    // SSL 3.0 (1603 00) and TLS 1.0 (1603 01) both match.
    EXPECT_NE(log.find("tls-hello 16030"), std::string::npos) << log;
    EXPECT_EQ(log.find("hello-v2"), std::string::npos) << log;
}

// SSL 2.0 on, a TLS 1.0 server: the v2-form hello opens the TLS handshake, whose Finished
// messages cover the v2 hello's bytes.
TEST(Ssl2HelloOpensTls, OpensslServer)
{
    ScratchFolder folder;
    // The name must be localhost, because InstallAuthority installs localhost.pem from this
    // folder.
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    TlsServerPeer server;
    const std::string messages = folder.Path("messages");
    // NULL-SHA is suite 0002, the one the client is told to offer below. OpenSSL accepts a cipher
    // without encryption only at security level 0. With -www the server answers the request with a
    // page of its own, so the load can finish.
    ASSERT_TRUE(
        server.Start(certificate, {"-tls1", "-cipher", "NULL-SHA:@SECLEVEL=0", "-www", "-msg", "-msgfile", messages}));
    int status = -1;
    const std::string output = Fetch(
        folder, {"--set", kSsl2On, "--suites", "0002", "https://localhost:" + std::to_string(server.Port()) + "/"},
        &status);
    EXPECT_EQ(status, 0) << output;
    ExpectLinesInOrder(
        output, {"result 1 load=loaded http=200", "security 1 1 \"TLS v1.0 0 bit No encryption (1024 bit RSA/SHA)\""});
    // s_server logs the v2-form record as one it cannot name, then its bytes: CLIENT-HELLO,
    // version 3.1, seven kinds (the suite as 00 00 02 first), no session, 16 challenge bytes.
    const Bytes seen = ReadAll(messages);
    const std::string log(seen.begin(), seen.end());
    // One suite and six SSL 2.0 kinds make 7 times 3 bytes or 21 (0015), and 9 + 21 + 16 gives the
    // record length 46 (002e).
    EXPECT_NE(log.find("(version=2, content_type=0) [length 002e]\n    01 03 01 00 15 00 00 00 10 00 00 02 01 00 80"),
              std::string::npos)
        << log;
}

TEST(Ssl2HelloOpensTls, GnutlsServer)
{
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    TlsServerPeer server;
    ASSERT_TRUE(server.StartGnutls(certificate));
    int status = -1;
    const std::string output = Fetch(
        folder, {"--set", kSsl2On, "--suites", "0005", "https://localhost:" + std::to_string(server.Port()) + "/"},
        &status);
    EXPECT_EQ(status, 0) << output;
    // No hello is logged here, so the proof is the finished load: had the two sides hashed
    // different bytes for the v2 hello, the Finished messages would not match and no page would
    // arrive.
    ExpectLinesInOrder(output,
                       {"result 1 load=loaded http=200", "security 1 3 \"TLS v1.0 128 bit C4 (1024 bit RSA/SHA)\""});
}

}  // namespace
