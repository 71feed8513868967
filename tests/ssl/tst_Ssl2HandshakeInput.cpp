// tests/ssl/tst_Ssl2HandshakeInput.cpp
// Bad SSL 2.0 server input after the v2-form hello over a fake sink, and the CLIENT-MASTER-KEY a good server hello brings.
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "ssl/connection/SSLConnection.h"
#include "ssl/seams/CertificateQuestion.h"
#include "tests/ssl/FakeSslSink.h"
#include "tests/ssl/StoreFixture.h"
#include "tests/ssl/TlsServerPeer.h"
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

// An SSL 2.0 record with a two-byte header around the hex bytes.
std::string Record(const std::string& message)
{
    char header[24];
    std::snprintf(header, sizeof header, "%04zx", 0x8000 | (message.size() / 2));
    return header + message;
}

std::string Length16(size_t bytes)
{
    char text[24];
    std::snprintf(text, sizeof text, "%04zx", bytes);
    return text;
}

// A SERVER-HELLO: no session hit, certificate type 1, version 2.0.
std::string ServerHello(const std::string& certificate, const std::string& kinds, const std::string& version = "0002",
                        const std::string& hit = "00")
{
    const std::string connectionId(32, 'c');
    return "04" + hit + "01" + version + Length16(certificate.size() / 2) + Length16(kinds.size() / 2) +
        Length16(connectionId.size() / 2) + certificate + kinds + connectionId;
}

class AcceptingQuestion : public CertificateQuestion {
public:
    bool Ask(const CertificateQuestionInfo& info) override
    {
        modes.push_back(info.mode);
        return true;
    }
    std::vector<int> modes;
};

class Ssl2Input : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        WriteStoreFile("tirel.ini", Bytes(kPrefs, kPrefs + sizeof kPrefs - 1));
        MakePrefs();
        handler = std::make_unique<MessageHandler>();
        MessageHandler::SetGlobal(handler.get());
        CertificateQuestion::Install(&question);
    }
    void TearDown() override
    {
        CertificateQuestion::Install(nullptr);
        upper.reset();
        connection.reset();
        MessageHandler::SetGlobal(nullptr);
        handler.reset();
        StoreFixture::TearDown();
    }
    // Connects and checks that the first bytes out are a v2-form CLIENT-HELLO offering TLS 1.0.
    void Start()
    {
        connection = std::make_unique<SSLConnection>(MessageHandler::Global(), nullptr, 443);
        sink = new FakeSink();
        connection->SetSink(sink);
        upper = std::make_unique<UpperMessages>(connection->GetId());
        ASSERT_EQ(connection->Connected(), 1);
        RunEventLoopUntil([&] { return !sink->sent.empty(); });
        ASSERT_FALSE(sink->sent.empty());
        EXPECT_EQ(Hex(sink->sent[0]).substr(0, 10), "8046010301");
        sink->sent.clear();
    }
    void Feed(const std::string& hex)
    {
        sink->input = FromHex(hex);
        connection->ProcessReceivedData();
    }

    static constexpr char kPrefs[] = "[Security Prefs]\nEnable SSL v2=1\n";
    std::unique_ptr<MessageHandler> handler;
    std::unique_ptr<SSLConnection> connection;
    FakeSink* sink = nullptr;
    std::unique_ptr<UpperMessages> upper;
    AcceptingQuestion question;
};

struct InputCase {
    const char* name;
    std::string input;
};

const InputCase kCases[] = {
    {"EmptyRecord", "8000"},
    {"UnknownMessageType", Record("09")},
    {"ServerVerifyBeforeServerHello", Record("05" + std::string(32, '0'))},
    {"ServerFinishedBeforeServerHello", Record("06" + std::string(32, '0'))},
    {"ServerHelloCutShort", Record("0400010002")},
    {"ServerHelloLengthsLie", Record(ServerHello("616263", "010080") + "00")},
    {"ServerHelloVersionThree", Record(ServerHello("616263", "010080", "0300"))},
    {"ServerHelloNoCommonKind", Record(ServerHello("616263", "080080"))},
    {"ServerHelloKindsNotInThrees", Record(ServerHello("616263", "0100"))},
    {"ServerHelloHitWithoutSession", Record(ServerHello("", "", "0002", "01"))},
    {"ServerHelloCertificateNotDer", Record(ServerHello("616263", "010080"))},
    {"NoCipherError", Record("000001")},
    {"ErrorCodeZero", Record("000000")},
    {"UnknownErrorCode", Record("000063")},
    {"BareErrorWithoutHeader", "000001"},
};

class Ssl2BadInput : public Ssl2Input, public ::testing::WithParamInterface<InputCase> {};

TEST_P(Ssl2BadInput, FailsAndSendsNothing)
{
    Start();
    Feed(GetParam().input);
    RunEventLoopUntil([&] { return !upper->got.empty(); });
    EXPECT_EQ(upper->got, std::vector<std::string>({"33328 33366"}));
    EXPECT_TRUE(connection->HasFailed());
    // The SSL 2.0 key manager sends none of these failures as an error message.
    EXPECT_TRUE(sink->sent.empty()) << Hex(sink->sent.empty() ? Bytes() : sink->sent[0]);
    connection->Stop();
    RunEventLoopFor(20);
    EXPECT_EQ(upper->got.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(HelloSent, Ssl2BadInput, ::testing::ValuesIn(kCases), tirel::test::NameField());

// Certificate errors from the server are warnings: the handshake waits on.
TEST_F(Ssl2Input, CertificateErrorsAreWarnings)
{
    Start();
    Feed(Record("000002") + Record("000004") + Record("000006"));
    RunEventLoopFor(50);
    EXPECT_TRUE(upper->got.empty());
    EXPECT_FALSE(connection->HasFailed());
    EXPECT_EQ(connection->GetState(), SSLConnection::HelloSent);
}

// A good server hello: the certificate is asked about, the master key goes out in the clear
// (kind, no clear part for a 128-bit kind, the key encrypted to 128 bytes, no key argument)
// and the client's finished message behind it already encrypted; a clear record after that
// fails the MAC check.
TEST_F(Ssl2Input, MasterKeyThenEncryption)
{
    ScratchFolder folder;
    ServerCertificate certificate(folder, "localhost", 1024, "DNS:localhost");
    const std::string der = Openssl({"x509", "-in", certificate.certificate, "-outform", "DER"});
    ASSERT_FALSE(der.empty());
    Start();
    Feed(Record(ServerHello(Hex(reinterpret_cast<const uint8_t*>(der.data()), der.size()), "0700c0010080")));
    RunEventLoopUntil([&] { return sink->sent.size() >= 2; });
    // No host name to match here: the signer question, then the name question.
    EXPECT_EQ(question.modes, std::vector<int>({7, 5}));
    ASSERT_EQ(sink->sent.size(), 2u);
    const std::string masterKey = Hex(sink->sent[0]);
    EXPECT_EQ(masterKey.substr(0, 24), "808a02010080000000800000");
    EXPECT_EQ(masterKey.size(), 2u * (2 + 1 + 3 + 6 + 128));
    // MAC (16), type byte and connection id (16) under RC4: a two-byte header announcing 33 bytes.
    EXPECT_EQ(Hex(sink->sent[1]).substr(0, 4), "8021");
    EXPECT_EQ(connection->GetState(), SSLConnection::ServerHelloSeen);
    Feed(Record("05" + std::string(32, '0')));
    RunEventLoopUntil([&] { return !upper->got.empty(); });
    EXPECT_EQ(upper->got, std::vector<std::string>({"33328 33366"}));
}

}  // namespace
