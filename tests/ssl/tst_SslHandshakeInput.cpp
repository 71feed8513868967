// tests/ssl/tst_SslHandshakeInput.cpp
// Bad server input in each handshake state over a fake sink: the connection sends its alert and fails with 33366.
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "ssl/connection/SSLConnection.h"
#include "ssl/connection/SSLDialogCounter.h"
#include "ssl/seams/CertificateQuestion.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "tests/ssl/TlsServerPeer.h"
#include "tests/ssl/FakeSslSink.h"
#include "tests/ssl/StoreFixture.h"
#include "tests/ssl/UpperMessages.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ssltest;
using tirel::test::RunEventLoopFor;
using tirel::test::RunEventLoopUntil;

namespace {

// A TLS 1.0 server hello of the suite, with extension bytes after the compression method.
std::string ServerHello(const std::string& suite, const std::string& extensions = "")
{
    // The server random is 32 bytes of 0x11, a fixed value that the key exchange test repeats in
    // the data it signs. The zero bytes around the suite are an empty session id and the null
    // compression method.
    const std::string body = "0301" + std::string(64, '1') + "00" + suite + "00" + extensions;
    char header[32];
    // Two hex digits make one byte, so the 24-bit length is half the string's size. Without
    // extensions the body is 2 + 32 + 1 + 2 + 1 = 38 bytes and the header reads 02000026.
    std::snprintf(header, sizeof header, "02%06zx", body.size() / 2);
    return header + body;
}

// Wraps a hex fragment in a record header of type, version 3.1 and 16-bit byte length;
// Record("15", "0228") gives 15030100020228. The fragment may hold several handshake messages back
// to back, and its length is not checked against the 16-bit field.
std::string Record(const std::string& type, const std::string& fragment)
{
    char header[32];
    std::snprintf(header, sizeof header, "%s0301%04zx", type.c_str(), fragment.size() / 2);
    return header + fragment;
}

// One row of the table below. A trailing "close" may also follow real bytes, in which case those
// bytes are processed first and the close comes after them.
struct InputCase {
    const char* name;
    // The server's bytes after the client hello (hex); "close" closes the socket instead.
    std::string input;
    // The alert the client sends (its two bytes, hex), or "" for none.
    const char* alert;
};

// The alerts are a fatal level 02 followed by 0a unexpected_message, 28 handshake_failure or 2f
// illegal_parameter. Most of the malformed rows keep the record length right, so that the fault
// lies in the message: the hello cut short really has its 5 bytes, and CertificateNotDer nests the
// lengths 9, 6 and 3 correctly around three bytes that are no certificate. The newer version row
// is spelled out by hand because ServerHello writes 0301 in every hello. A fatal alert from the
// server and a closed socket are answered without an alert.
const InputCase kCases[] = {
    {"GarbageRecordType", "ffffffffff0000", "022f"},
    {"FatalAlertFromServer", Record("15", "0228"), ""},
    {"ApplicationDataBeforeHello", Record("17", "616263"), "020a"},
    {"ChangeCipherSpecBeforeHello", Record("14", "01"), "020a"},
    {"ServerHelloCutShort", Record("16", "020000050301000000"), "022f"},
    {"ServerHelloSuiteNotOffered", Record("16", ServerHello("fefe")), "0228"},
    {"ServerHelloNewerVersion", Record("16", "020000260302" + std::string(64, '1') + "00000500"), "0228"},
    {"ServerHelloUnknownExtension",
     Record("16",
            ServerHello("0005",
                        "00040000"
                        "0000")),
     "022f"},
    {"ServerHelloRenegotiationInfoNotEmpty", Record("16", ServerHello("0005", "0006ff01000201aa")), "022f"},
    {"HandshakeLengthHuge", Record("16", "0bffffff"), "022f"},
    {"HelloDoneWithoutCertificate", Record("16", ServerHello("0005") + "0e000000"), "020a"},
    {"EmptyCertificateList", Record("16", ServerHello("0005") + "0b000003000000"), "022f"},
    {"CertificateNotDer", Record("16", ServerHello("0005") + "0b000009000006000003616263"), "022f"},
    {"FinishedInsteadOfCertificate", Record("16", ServerHello("0005") + "14000000"), "020a"},
    {"CloseAfterHello", "close", ""},
    {"CloseAfterServerHello", Record("16", ServerHello("0005")) + "close", ""},
};

// Gives each test its own message handler, installed as the global one, and a slot for the
// connection under test. The connection is built from MessageHandler::Global(), so the handler has
// to be in place before a test body starts.
class HandshakeInput : public StoreFixture, public ::testing::WithParamInterface<InputCase> {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        handler = std::make_unique<MessageHandler>();
        MessageHandler::SetGlobal(handler.get());
    }
    void TearDown() override
    {
        // The connection was built with the handler's pointer and so goes first. The global
        // pointer is cleared before the handler is destroyed, which keeps it from dangling, and
        // the base fixture is taken down last.
        connection.reset();
        MessageHandler::SetGlobal(nullptr);
        handler.reset();
        StoreFixture::TearDown();
    }

    std::unique_ptr<MessageHandler> handler;
    std::unique_ptr<SSLConnection> connection;
};

// Brings the connection to the point where its client hello is out, feeds the row's bytes, and
// then compares the message to the upper layer, the failed state and the bytes sent.
TEST_P(HandshakeInput, FailsWithItsAlert)
{
    const InputCase& c = GetParam();
    connection = std::make_unique<SSLConnection>(MessageHandler::Global(), nullptr, 443);
    // The raw pointer stays with the test for feeding input and reading what was sent; the test
    // never deletes the sink itself.
    auto* sink = new FakeSink();
    connection->SetSink(sink);
    UpperMessages upper(connection->GetId());
    ASSERT_EQ(connection->Connected(), 1);
    // The hello does not have to be out when Connected returns, so the loop runs until the sink
    // has received something. The assertion after it protects the access to sent[0].
    RunEventLoopUntil([&] { return !sink->sent.empty(); });
    ASSERT_FALSE(sink->sent.empty());
    EXPECT_EQ(Hex(sink->sent[0]).substr(0, 6), "160301");
    std::string input = c.input;
    // The size check comes first because size() - 5 would wrap around for shorter strings. For the
    // plain "close" row nothing is left after the cut, so the connection processes empty input
    // before it hears of the close.
    const bool close = input.size() >= 5 && input.substr(input.size() - 5) == "close";
    if (close)
        input.resize(input.size() - 5);
    sink->input = FromHex(input);
    // Drops the client hello, so that the comparison at the end sees only what the connection
    // sends in answer to the input.
    sink->sent.clear();
    connection->ProcessReceivedData();
    if (close) {
        // The sink has to report itself closed before the callback arrives, as the connection may
        // ask it while handling the message.
        sink->closed = true;
        connection->HandleCallback(MSG_COMM_CLOSED, sink->GetId(), 0);
    }
    RunEventLoopUntil([&] { return !upper.got.empty(); });
    // The whole list is compared, so a second failure message that had already arrived would fail
    // the test as well.
    ASSERT_EQ(upper.got, std::vector<std::string>({"33328 33366"}));
    EXPECT_TRUE(connection->HasFailed());
    std::string sent;
    for (const Bytes& bytes : sink->sent)
        sent += Hex(bytes);
    // Equality rather than a search: the alert record must be the only thing sent, for example
    // 1503010002022f. Rows without an alert may send other bytes, but no two-byte alert record.
    if (*c.alert)
        EXPECT_EQ(sent, "1503010002" + std::string(c.alert));
    else
        EXPECT_EQ(sent.find("1503010002"), std::string::npos) << sent;
    // A stop after the failure changes nothing.
    connection->Stop();
    // Gives a message posted by the stop the time to arrive; without this the count below would
    // prove nothing.
    RunEventLoopFor(20);
    EXPECT_EQ(upper.got.size(), 1u);
}

// Warnings from the server go on in the state they found (certificate_unknown shows its box,
// no_renegotiation nothing); a fatal alert behind them still ends the connection.
TEST_F(HandshakeInput, WarningsGoOn)
{
    connection = std::make_unique<SSLConnection>(MessageHandler::Global(), nullptr, 443);
    auto* sink = new FakeSink();
    connection->SetSink(sink);
    UpperMessages upper(connection->GetId());
    ASSERT_EQ(connection->Connected(), 1);
    RunEventLoopUntil([&] { return !sink->sent.empty(); });
    // One record carries two alerts, 012e (warning 46) and 0164 (warning 100), so the second is
    // reached only if the connection goes on after the first.
    sink->input = FromHex(Record("15", "012e0164"));
    connection->ProcessReceivedData();
    // Nothing is expected to happen, so there is no condition to wait for and the loop runs for a
    // fixed time.
    RunEventLoopFor(50);
    EXPECT_TRUE(upper.got.empty());
    EXPECT_FALSE(connection->HasFailed());
    EXPECT_EQ(connection->GetState(), SSLConnection::HelloSent);
    sink->input = FromHex(Record("15", "0228"));
    connection->ProcessReceivedData();
    RunEventLoopUntil([&] { return !upper.got.empty(); });
    EXPECT_EQ(upper.got, std::vector<std::string>({"33328 33366"}));
}

// The user stops the load while the certificate question is open: once the question
// returns, the connection sends nothing more and touches nothing of the stopped handshake.
class StoppingQuestion : public CertificateQuestion {
public:
    bool Ask(const CertificateQuestionInfo& info) override
    {
        modes.push_back(info.mode);
        if (connection)
            connection->Stop();
        // The answer accepts the certificate although the connection was just stopped. Only the
        // stop can therefore keep the handshake from going on.
        return true;
    }
    // Not owned, and null until the test sets it; with null the question is merely recorded and
    // accepted.
    SSLConnection* connection = nullptr;
    std::vector<int> modes;
};

TEST_F(HandshakeInput, StopUnderTheCertificateQuestion)
{
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    const std::string der = Openssl({"x509", "-in", certificate.certificate, "-outform", "DER"});
    ASSERT_FALSE(der.empty());
    const std::string derHex = Hex(reinterpret_cast<const uint8_t*>(der.data()), der.size());
    char lengths[32];
    // The three lengths nest: the message holds a 3-byte list length, a 3-byte certificate length
    // and the certificate. For 600 bytes of DER they are 606, 603 and 600, written
    // 0b00025e00025b000258.
    std::snprintf(lengths, sizeof lengths, "0b%06zx%06zx%06zx", der.size() + 6, der.size() + 3, der.size());
    connection = std::make_unique<SSLConnection>(MessageHandler::Global(), nullptr, 443);
    auto* sink = new FakeSink();
    connection->SetSink(sink);
    StoppingQuestion question;
    question.connection = connection.get();
    CertificateQuestion::Install(&question);
    ASSERT_EQ(connection->Connected(), 1);
    RunEventLoopUntil([&] { return !sink->sent.empty(); });
    sink->sent.clear();
    // The hello, the certificate and the hello done arrive in one record, so the rest of the
    // server's flight is already there when the question returns and a handshake that was still
    // alive could answer it.
    sink->input = FromHex(Record("16", ServerHello("0005") + lengths + derHex + "0e000000"));
    connection->ProcessReceivedData();
    RunEventLoopFor(100);
    // The question is a local of this test, so it is uninstalled before it goes out of scope.
    CertificateQuestion::Install(nullptr);
    // The list has one element, which shows both the mode and that the question was asked just
    // once.
    EXPECT_EQ(question.modes, std::vector<int>({7}));
    EXPECT_EQ(connection->GetState(), SSLConnection::Idle);
    EXPECT_TRUE(sink->sent.empty());
}

INSTANTIATE_TEST_SUITE_P(States, HandshakeInput, ::testing::ValuesIn(kCases), tirel::test::NameField());

// Export suites: a ServerKeyExchange only when the certificate key is above the export limit,
// with a temporary modulus within it, signed by the certificate key over both randoms.
class AcceptingQuestion : public CertificateQuestion {
public:
    // Accepting the certificate lets the handshake reach the key exchange, which is what these
    // tests are about.
    bool Ask(const CertificateQuestionInfo&) override { return true; }
};

struct KeyExchangeCase {
    const char* name;
    const char* suite;
    int temporaryBits;
    bool badSignature;
    // The alert the client sends (hex), or "" when it goes on with a ClientKeyExchange.
    const char* alert;
    // The ClientKeyExchange body length it then sends (2 + the temporary modulus' bytes).
    size_t keyExchangeLength;
};

// Suite 0003 is an RSA export suite with a limit of 512 bits, while 0005 is not an export suite
// and must not bring a ServerKeyExchange at all. The 1024-bit certificate key used by the test is
// above the limit. In the first row the 512-bit modulus has 64 bytes, and its 2-byte length makes
// the body 66; the failing rows leave the length at 0 because it is not read for them.
const KeyExchangeCase kKeyExchanges[] = {
    {"ExportSuiteTemporaryKeyUsed", "0003", 512, false, "", 66},
    {"NotAnExportSuite", "0005", 512, false, "020a", 0},
    {"TemporaryKeyAboveTheLimit", "0003", 768, false, "022f", 0},
    {"BadSignature", "0003", 512, true, "022f", 0},
};

class KeyExchangeInput : public StoreFixture, public ::testing::WithParamInterface<KeyExchangeCase> {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        handler = std::make_unique<MessageHandler>();
        MessageHandler::SetGlobal(handler.get());
        CertificateQuestion::Install(&question);
    }
    void TearDown() override
    {
        // Same order as in the fixture above, with the question uninstalled only once the
        // connection that might ask it is gone.
        connection.reset();
        CertificateQuestion::Install(nullptr);
        MessageHandler::SetGlobal(nullptr);
        handler.reset();
        StoreFixture::TearDown();
    }

    AcceptingQuestion question;
    std::unique_ptr<MessageHandler> handler;
    std::unique_ptr<SSLConnection> connection;
};

// Returns void because ASSERT_NE needs that. A failed open ends only this helper, and the calling
// test runs on with a recorded failure.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Puts the 16-bit byte length before a hex string: "010001" becomes 0003010001.
std::string Vector16(const std::string& hex)
{
    char length[24];
    std::snprintf(length, sizeof length, "%04zx", hex.size() / 2);
    return length + hex;
}

TEST_P(KeyExchangeInput, TakesOnlyAnAllowedTemporaryKey)
{
    const KeyExchangeCase& c = GetParam();
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    const std::string der = Openssl({"x509", "-in", certificate.certificate, "-outform", "DER"});
    const std::string derHex = Hex(reinterpret_cast<const uint8_t*>(der.data()), der.size());
    char lengths[32];
    std::snprintf(lengths, sizeof lengths, "0b%06zx%06zx%06zx", der.size() + 6, der.size() + 3, der.size());
    const std::string temporaryKey = folder.Path("temporary.pem");
    Openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:" + std::to_string(c.temporaryBits), "-out",
             temporaryKey});
    std::string modulus = Openssl({"rsa", "-in", temporaryKey, "-noout", "-modulus"});
    // openssl prints "Modulus=" followed by upper-case digits and a line end; what remains after
    // these steps is bare lower-case hex like the rest of the test's strings.
    modulus = modulus.substr(modulus.find('=') + 1);
    modulus.erase(modulus.find_last_not_of("\r\n") + 1);
    for (char& ch : modulus)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string params = Vector16(modulus) + Vector16("010001");

    connection = std::make_unique<SSLConnection>(MessageHandler::Global(), nullptr, 443);
    auto* sink = new FakeSink();
    connection->SetSink(sink);
    UpperMessages upper(connection->GetId());
    ASSERT_EQ(connection->Connected(), 1);
    RunEventLoopUntil([&] { return !sink->sent.empty(); });
    ASSERT_FALSE(sink->sent.empty());
    // The client random stands after the record and message headers and the version.
    const std::string clientRandom = Hex(sink->sent[0]).substr(22, 64);
    const std::string hashed = folder.Path("hashed");
    // The signed data is client random, server random and parameters, in this order. The client
    // random starts at digit 22, after 5 bytes of record header, 4 of message header and 2 of
    // version, and the 64 ones are the random that ServerHello writes.
    WriteFile(hashed, FromHex(clientRandom + std::string(64, '1') + params));
    const std::string md5 = Openssl({"dgst", "-md5", "-binary", hashed});
    const std::string sha = Openssl({"dgst", "-sha1", "-binary", hashed});
    const std::string digests = folder.Path("digests");
    WriteFile(digests, FromHex(Hex(reinterpret_cast<const uint8_t*>((md5 + sha).data()), md5.size() + sha.size())));
    // The input is the 16-byte MD5 followed by the 20-byte SHA-1. No digest is named to pkeyutl,
    // so it signs these 36 bytes as they are, without an algorithm identifier, as TLS 1.0 wants
    // for RSA.
    std::string signature = OpensslBytes({"pkeyutl", "-sign", "-inkey", certificate.key, "-in", digests}, folder);
    // Changes one hex digit whatever its value was and keeps the length, so only the signature
    // check can reject the message.
    if (c.badSignature)
        signature[10] = signature[10] == '0' ? '1' : '0';
    const std::string keyExchange = params + Vector16(signature);
    char header[24];
    // With a 512-bit temporary key and a 128-byte signature the body is 66 + 5 + 130 = 201 bytes,
    // which gives 0c0000c9.
    std::snprintf(header, sizeof header, "0c%06zx", keyExchange.size() / 2);
    sink->sent.clear();
    sink->input = FromHex(Record("16", ServerHello(c.suite) + lengths + derHex + header + keyExchange + "0e000000"));
    connection->ProcessReceivedData();
    RunEventLoopFor(100);
    std::string sent;
    for (const Bytes& bytes : sink->sent)
        sent += Hex(bytes);
    if (*c.alert) {
        EXPECT_NE(sent.find("1503010002" + std::string(c.alert)), std::string::npos) << sent;
        EXPECT_TRUE(connection->HasFailed());
    } else {
        char expected[32];
        // For a body length of 66 this is 100000420040: message type 16, length 66, then the
        // 64-byte length of the encrypted secret. It shows that the temporary key was used, since
        // the 1024-bit certificate key would give 128 bytes.
        std::snprintf(expected, sizeof expected, "10%06zx%04zx", c.keyExchangeLength, c.keyExchangeLength - 2);
        EXPECT_EQ(sent.find("160301"), 0u) << sent;
        EXPECT_NE(sent.find(expected), std::string::npos) << sent;
        EXPECT_FALSE(connection->HasFailed());
        EXPECT_EQ(connection->GetState(), SSLConnection::FinishedSent);
    }
}

// The user stops the load while the security password prompt for the client certificate's
// key is open: the prompt holds the connection (no deletion, no state change under it), and
// once it returns the stopped handshake sends nothing and stays ended.
class StoppingPassword : public PasswordPrompt {
public:
    bool AskPassword(int textId, const char*, SSLByteVector& out) override
    {
        asked.push_back(textId);
        if (connection) {
            // Read before the stop, while the prompt is still open, because the hold is expected
            // to be gone once the prompt has returned.
            heldWhileOpen = SSLDialogCounter::Holding() && !connection->SafeToDelete();
            connection->Stop();
        }
        // This is the password the key was stored under, so a wrong password cannot be the reason
        // that the handshake ends.
        out.AssignString("pw");
        return true;
    }
    SSLConnection* connection = nullptr;
    bool heldWhileOpen = false;
    std::vector<int> asked;
};

TEST_F(KeyExchangeInput, StopUnderThePasswordPromptOfTheClientCertificate)
{
    ScratchFolder folder;
    ServerCertificate server(folder, "localhost", 1024, "DNS:localhost");
    ServerCertificate client(folder, "Test Client", 1024);
    const std::string serverDer = Openssl({"x509", "-in", server.certificate, "-outform", "DER"});
    const std::string clientDer = Openssl({"x509", "-in", client.certificate, "-outform", "DER"});
    // The traditional form is the bare RSA key structure without the PKCS #8 wrapping.
    const std::string keyDer = Openssl({"rsa", "-in", client.key, "-traditional", "-outform", "DER"});
    ASSERT_FALSE(serverDer.empty());
    ASSERT_FALSE(clientDer.empty());
    ASSERT_FALSE(keyDer.empty());
    // The personal entry: the key under the password, then its certificate; the password is
    // asked again at every use.
    SecurityManager* manager = SecurityManager::LiveOrCreate();
    ASSERT_NE(manager, nullptr);
    manager->SetPasswordMode(1);
    passwords.answers = {"pw", "pw", "pw"};
    SSLSecretVector privateKey;
    privateKey.AssignBytes(reinterpret_cast<const uint8_t*>(keyDer.data()), static_cast<uint32_t>(keyDer.size()));
    SSLByteVector keyId;
    keyId.Resize(20);
    keyId.Wipe(7);
    ASSERT_TRUE(manager->StorePersonalKey(privateKey, keyId, "client"));
    SSLCertificateEntry* entry = manager->FindEntry(true, 0);
    ASSERT_NE(entry, nullptr);
    entry->certificate.AssignBytes(reinterpret_cast<const uint8_t*>(clientDer.data()),
                                   static_cast<uint32_t>(clientDer.size()));
    entry->ResetCertificate();
    // The test needs the prompt to open during the handshake, so no unlocked key may be left over
    // from storing it.
    ASSERT_FALSE(manager->HasCachedKey());

    connection = std::make_unique<SSLConnection>(MessageHandler::Global(), nullptr, 443);
    auto* sink = new FakeSink();
    connection->SetSink(sink);
    StoppingPassword prompt;
    prompt.connection = connection.get();
    // Takes the place of the fixture's prompt only now, after the key was stored with the
    // fixture's answers.
    PasswordPrompt::Install(&prompt);
    UpperMessages upper(connection->GetId());
    ASSERT_EQ(connection->Connected(), 1);
    RunEventLoopUntil([&] { return !sink->sent.empty(); });
    sink->sent.clear();
    char lengths[32];
    std::snprintf(lengths, sizeof lengths, "0b%06zx%06zx%06zx", serverDer.size() + 6, serverDer.size() + 3,
                  serverDer.size());
    const std::string derHex = Hex(reinterpret_cast<const uint8_t*>(serverDer.data()), serverDer.size());
    // Certificate request: one type (RSA signing), no authority names; then the hello done.
    sink->input = FromHex(Record("16",
                                 ServerHello("0005") + lengths + derHex +
                                     "0d0000040101"
                                     "0000"
                                     "0e000000"));
    connection->ProcessReceivedData();
    RunEventLoopFor(100);
    // Puts the fixture's prompt back before the local one is destroyed.
    PasswordPrompt::Install(&passwords);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_TRUE(prompt.heldWhileOpen);
    // The hold must end with the prompt; if it stayed, the connection could not be deleted
    // afterwards.
    EXPECT_FALSE(SSLDialogCounter::Holding());
    EXPECT_EQ(connection->GetState(), SSLConnection::Idle);
    EXPECT_TRUE(sink->sent.empty());
    EXPECT_GE(sink->stops, 1);
    EXPECT_TRUE(connection->SafeToDelete());
    // Nothing later revives it.
    RunEventLoopFor(50);
    EXPECT_EQ(connection->GetState(), SSLConnection::Idle);
    EXPECT_TRUE(sink->sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Export, KeyExchangeInput, ::testing::ValuesIn(kKeyExchanges), tirel::test::NameField());

}  // namespace
