// tests/ssl/tst_SslHandshakeMessages.cpp
// Handshake messages decoded whole and in pieces through tirel-ssl message, and the bodies' own operations.
#include "ssl/handshake/SSLCertificateRequest.h"
#include "ssl/handshake/SSLHandshakeHash.h"
#include "ssl/handshake/SSLHandshakeMessage.h"
#include "ssl/handshake/SSLWireCodecs.h"
#include "tests/ssl/SslPeers.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

using namespace ssltest;

namespace {

// Each string in records is the hex of one record's content, passed to the tool as its own
// argument; expected is the tool's complete output.
struct MessageCase {
    const char* name;
    std::vector<std::string> records;
    const char* expected;
};

class MessageDecoding : public ::testing::TestWithParam<MessageCase> {};

// Runs every case whole and then in pieces of 1, 3 and 7 bytes, so that headers and length fields
// are cut at different places. The output must not depend on where the cuts fall.
TEST_P(MessageDecoding, SameInEveryPieceSize)
{
    const MessageCase& c = GetParam();
    for (const char* piece : {"", "1", "3", "7"}) {
        std::vector<std::string> args = {"message"};
        // The empty string stands for a run without the option, in which the tool gets the records
        // undivided.
        if (*piece)
            args.insert(args.end(), {"--piece", piece});
        args.insert(args.end(), c.records.begin(), c.records.end());
        // Starts at a value other than success, so a run that never sets the status cannot pass.
        // Input that leads to an alert is still a successful run with status 0.
        int status = -1;
        EXPECT_EQ(Tool(args, &status), c.expected) << "pieces of " << (*piece ? piece : "all");
        EXPECT_EQ(status, 0);
    }
}

// In the split certificate the message claims 13 bytes: a list length of 10, then certificates of
// 3 and 1 bytes with 3 length bytes each. The list that is too long claims 9 bytes where only 3
// follow in its 6-byte message. A request that claims 5 bytes but ends after 3 is refused too,
// since a body has to use up exactly its stated length. The number after "incomplete" counts the
// bytes taken so far, header included: 020000280301 gives 6.
INSTANTIATE_TEST_SUITE_P(
    Handshake, MessageDecoding,
    ::testing::Values(MessageCase {"server hello and hello done in one record",
                                   {"0200000603010a0b0c0d0e000000"},
                                   "message 2 6\nopaque 03010a0b0c0d\nmessage 14 0\n"},
                      MessageCase {"certificate split over three records",
                                   {"0b00000d00", "000a000003aabbcc00", "0001dd"},
                                   "message 11 13\ncertificates 2 3,1\n"},
                      MessageCase {
                          "certificate list longer than its message", {"0b000006000009aabbcc"}, "alert 2 47\n"},
                      MessageCase {"empty certificate in the chain", {"0b00000a00000700000100000000"}, "alert 2 47\n"},
                      MessageCase {"certificate request without types or names",
                                   {"0d000003000000"},
                                   "message 13 3\ncertificate-request - 0\n"},
                      MessageCase {"certificate request with types and names",
                                   {"0d00000b0201020006000161000162"},
                                   "message 13 11\ncertificate-request 1,2 2\n"},
                      MessageCase {"certificate request with type 7", {"0d0000040107000000"}, "alert 511 80\n"},
                      MessageCase {"header longer than the body decoded", {"0d0000050000000000"}, "alert 2 47\n"},
                      MessageCase {"hello done with a body", {"0e00000100"}, "alert 2 47\n"},
                      MessageCase {"unknown type", {"05000000"}, "alert 511 336\n"},
                      MessageCase {"certificate verify", {"0f0000050003616263"}, "message 15 5\nhash 616263\n"},
                      MessageCase {"client key exchange and finished",
                                   {"1000000400020102", "1400000c000102030405060708090a0b"},
                                   "message 16 4\nopaque 00020102\nmessage 20 12\nopaque 000102030405060708090a0b\n"},
                      MessageCase {"hello request", {"00000000"}, "message 0 0\n"},
                      MessageCase {"input ends inside a message", {"020000280301"}, "incomplete 6\n"},
                      MessageCase {"input ends inside a header", {"0b00"}, "incomplete 2\n"}),
    tirel::test::NameField());

// The header claims 0xffffff bytes, nearly 16 MB, but only 16 of the 20 input bytes follow it. The
// message has to stay open without an error, and its buffer must be sized by what arrived, so that
// a bare header cannot cause a huge allocation.
TEST(HandshakeMessage, BodyGrowsWithTheBytesNotTheClaim)
{
    SSLHandshakeMessage message;
    const Bytes input = FromHex("01ffffff000102030405060708090a0b0c0d0e0f");
    uint32_t left = static_cast<uint32_t>(input.size());
    message.Decode(input.data(), left);
    EXPECT_FALSE(message.Finished());
    EXPECT_FALSE(message.Error());
    EXPECT_EQ(message.ClientHello()->Bytes().Length(), 16u);
    EXPECT_LT(message.ClientHello()->Bytes().Capacity(), 1024u);
}

// The size counts the header as well: 4 bytes plus a body of 1 + 2 + 2 + 6 = 11 make the 15 bytes
// of the input.
TEST(HandshakeMessage, EncodesWhatItDecodes)
{
    const Bytes input = FromHex("0d00000b0201020006000161000162");
    SSLHandshakeMessage message;
    uint32_t left = static_cast<uint32_t>(input.size());
    message.Decode(input.data(), left);
    ASSERT_TRUE(message.Finished());
    ASSERT_TRUE(message.Valid());
    EXPECT_EQ(message.Size(), input.size());
    Bytes output(message.Size());
    message.Encode(output.data());
    EXPECT_EQ(Hex(output), Hex(input));
}

// An accessor returns the present body when the type already matches, and otherwise puts a fresh
// body of its own type in place. A pointer obtained earlier must not be used after such a change,
// and the test does not touch hello again once it has asked for a certificate request.
TEST(HandshakeMessage, TypedAccessorsKeepOrReplaceTheBody)
{
    SSLHandshakeMessage message;
    SSLOpaqueBody* hello = message.ClientHello();
    ASSERT_NE(hello, nullptr);
    hello->Bytes().AppendBytes(FromHex("0301").data(), 2);
    EXPECT_EQ(message.ClientHello(), hello);
    EXPECT_EQ(message.GetType(), 1u);
    EXPECT_NE(message.CertificateRequest(), nullptr);
    EXPECT_EQ(message.GetType(), 13u);
    // This value leaves the message without a body, so Body() can be null and callers have to
    // expect it.
    message.CreateBody(SSLHandshakeMessage::kNoMessage);
    EXPECT_EQ(message.Body(), nullptr);
    // No body exists for type 7. The call records the same alert pair that the tool prints for an
    // unknown type, and the message becomes invalid.
    message.CreateBody(7);
    EXPECT_EQ(message.Alert(), (SSLAlertValue {511, 336}));
    EXPECT_FALSE(message.Valid());
}

TEST(CertificateRequest, TypePastTheCountIs511)
{
    SSLCertificateRequest request;
    request.Resize(2, 0);
    request.SetType(0, 1);
    request.SetType(1, 2);
    EXPECT_EQ(request.Type(1), 2u);
    // Index 2 is one past the last of the two types. The read yields the marker 511 instead of
    // touching memory beyond the list, and as the next check shows, it does not make the request
    // invalid.
    EXPECT_EQ(request.Type(2), 511u);
    EXPECT_TRUE(request.Valid());
}

// Without a key the digests are encoded in the clear behind a 2-byte length, so the sizes can be
// checked by hand: RSA takes both, 2 + 16 + 20 = 38, and DSA only the SHA-1, 2 + 20 = 22.
TEST(HandshakeHash, WithoutKeyTheDigestsAreTheSignature)
{
    uint8_t md5[16], sha[20];
    for (int i = 0; i < 16; ++i)
        md5[i] = static_cast<uint8_t>(i);
    // Counting from 0x80 keeps the two digests distinct, so taking one for the other would show in
    // the bytes.
    for (int i = 0; i < 20; ++i)
        sha[i] = static_cast<uint8_t>(0x80 + i);
    SSLHandshakeHash rsa(SSLHandshakeHash::Rsa);
    rsa.SetDigests(md5, sha);
    EXPECT_EQ(rsa.Size(), 38u);
    Bytes encoded(rsa.Size());
    rsa.Encode(encoded.data());
    // 0024 is the length 36, and 0001 are the first two bytes of the MD5, which therefore comes
    // before the SHA-1.
    EXPECT_EQ(Hex(encoded).substr(0, 8), "00240001");
    SSLHandshakeHash dsa(SSLHandshakeHash::Dsa);
    dsa.SetDigests(md5, sha);
    EXPECT_EQ(dsa.Size(), 22u);
    SSLHandshakeHash same(SSLHandshakeHash::Rsa);
    same.SetDigests(md5, sha);
    // Equal digests verify with no status object given; one is passed below, where the mismatch
    // has to report its alert.
    EXPECT_TRUE(rsa.Verify(same, nullptr));
    SSLErrorStatus connection;
    // The SHA-1 parts are equal here, but the kinds differ, and that alone must fail and put the
    // fatal alert 47 into the status.
    EXPECT_FALSE(rsa.Verify(dsa, &connection));
    EXPECT_EQ(connection.Alert(), (SSLAlertValue {2, 47}));
}

// A row holds the reader itself as a function pointer, so one test body serves all the codecs.
struct CodecCase {
    const char* name;
    uint32_t (*read)(uint8_t);
    uint8_t byte;
    uint32_t value;
};

class WireCodec : public ::testing::TestWithParam<CodecCase> {};

TEST_P(WireCodec, ReadsKnownAndInvalidValues)
{
    EXPECT_EQ(GetParam().read(GetParam().byte), GetParam().value);
}

// The readers share no common value for an invalid byte: an unknown handshake type reads as 255, a
// level or content type as 511, a description as 80 and a compression method as 1. Several rows
// sit right at the edge of a range, such as content type 23, which is kept, and 24, which is not.
INSTANTIATE_TEST_SUITE_P(Handshake, WireCodec,
                         ::testing::Values(CodecCase {"handshake 20", SSLWireCodecs::ReadHandshakeType, 20, 20},
                                           CodecCase {"handshake 3", SSLWireCodecs::ReadHandshakeType, 3, 255},
                                           CodecCase {"level 2", SSLWireCodecs::ReadAlertLevel, 2, 2},
                                           CodecCase {"level 3", SSLWireCodecs::ReadAlertLevel, 3, 511},
                                           CodecCase {"description 51", SSLWireCodecs::ReadAlertDescription, 51, 51},
                                           CodecCase {"description 52", SSLWireCodecs::ReadAlertDescription, 52, 80},
                                           CodecCase {"content 23", SSLWireCodecs::ReadContentType, 23, 23},
                                           CodecCase {"content 24", SSLWireCodecs::ReadContentType, 24, 511},
                                           CodecCase {"compression 0", SSLWireCodecs::ReadCompressionMethod, 0, 0},
                                           CodecCase {"compression 9", SSLWireCodecs::ReadCompressionMethod, 9, 1}),
                         tirel::test::NameField());

}  // namespace
