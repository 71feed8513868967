// tests/ssl/tst_SslV2Messages.cpp
// SSL 2.0 handshake messages read whole and in pieces, written back, refused when their lengths lie; the error codes.
#include "ssl/handshake/SSLv2HandshakeMessage.h"
#include "tests/ssl/SslPeers.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

namespace {

using ssltest::Bytes;

// Feeds SSL 2.0 handshake messages to the decoder in pieces of several sizes, then checks type,
// validity, fields and the bytes written back. Each row gives the message as hex; DecodeIn pushes
// it in, Valid gives the verdict or the alert, Fields turns the result into text and
// EncodeToVector closes the circle. Two smaller tables at the end check the mapping between SSL
// 2.0 error codes and alerts, one for each direction.
struct MessageCase {
    const char* name;
    std::string hex;
    uint32_t type;
    SSLAlertValue alert;  // {0, 511}: valid
    bool roundTrip;
    const char* fields;  // what Fields prints; null: not compared
};

// Sixteen bytes, which is why the hellos that end with it carry the length 0010.
const std::string kChallenge = "000102030405060708090a0b0c0d0e0f";

std::string Hex(const SSLByteVector& v)
{
    return ssltest::Hex(v.Bytes(), v.Length());
}

std::string KindText(const SSLv2CipherKind& kind)
{
    // Six digits and the closing zero take seven of the eight bytes.
    char k[8];
    std::snprintf(k, sizeof k, "%02x%02x%02x", kind.Byte(0), kind.Byte(1), kind.Byte(2));
    return k;
}

std::string KindsText(const SSLv2CipherKindList& kinds)
{
    std::string text;
    // The comma goes in front of each kind but the first.
    for (uint32_t i = 0; i < kinds.Count(); ++i)
        text += (i ? "," : "") + KindText(kinds.Item(i));
    return text.empty() ? "-" : text;
}

// The fields of the message's own type.
std::string Fields(const SSLv2HandshakeMessage& m)
{
    const std::string version = std::to_string(m.version.Major()) + "." + std::to_string(m.version.Minor());
    // Only the fields that belong to the type are printed, so a value left in some other field
    // does not show up in the comparison.
    switch (m.GetType()) {
    case SSLv2HandshakeMessage::ErrorMessage:
        return "code=" + std::to_string(m.errorCode);
    case SSLv2HandshakeMessage::ClientHello:
        return "version=" + version + " kinds=" + KindsText(m.kinds) + " session=" + Hex(m.sessionId) +
            " challenge=" + Hex(m.challenge);
    case SSLv2HandshakeMessage::ClientMasterKey:
        return "kind=" + KindText(m.kind) + " clear=" + Hex(m.clearKey) + " encrypted=" + Hex(m.encryptedKey) +
            " arg=" + Hex(m.keyArg);
    case SSLv2HandshakeMessage::ServerHello:
        return "hit=" + std::to_string(m.sessionIdHit) + " type=" + std::to_string(m.certificateType) +
            " version=" + version + " certificate=" + Hex(m.certificate) + " kinds=" + KindsText(m.kinds) +
            " connection=" + Hex(m.connectionId);
    case SSLv2HandshakeMessage::RequestCertificate:
        // The challenge of this message is kept in opaque, not in the challenge field of the
        // client hello.
        return "auth=" + std::to_string(m.authenticationType) + " challenge=" + Hex(m.opaque);
    case SSLv2HandshakeMessage::ClientCertificate:
        return "type=" + std::to_string(m.certificateType) + " certificate=" + Hex(m.certificate) +
            " response=" + Hex(m.response);
    default:
        // Client finished, server verify and server finished land here: their body is one run of
        // bytes without lengths.
        return "opaque=" + Hex(m.opaque);
    }
}

class V2Messages : public ::testing::TestWithParam<MessageCase> {
protected:
    static void DecodeIn(SSLv2HandshakeMessage& m, const Bytes& bytes, uint32_t piece)
    {
        // The total has to be known before the first byte, because bodies such as that of the
        // finished messages carry no length of their own.
        m.ExpectLength(static_cast<uint32_t>(bytes.size()));
        size_t at = 0;
        // The body runs once even for no bytes, so the decoder is called in that case too.
        do {
            // The last piece may be shorter: 25 bytes in sevens go in as 7, 7, 7 and 4.
            uint32_t count = static_cast<uint32_t>(std::min<size_t>(piece, bytes.size() - at));
            uint32_t remaining = count;
            m.Decode(bytes.data() + at, remaining);
            // Decode lowers the count to what it left over. It must take every byte, also of a
            // message that is refused later.
            EXPECT_EQ(remaining, 0u);
            at += count;
        } while (at < bytes.size());
    }
};

TEST_P(V2Messages, WholeAndInPieces)
{
    const MessageCase& c = GetParam();
    const Bytes bytes = ssltest::FromHex(c.hex);
    // One byte at a time cuts every longer field, seven cuts at uneven places, and the last size
    // passes the message whole. A new message object each time keeps the runs apart.
    for (uint32_t piece : {1u, 7u, 100000u}) {
        SSLv2HandshakeMessage m;
        DecodeIn(m, bytes, piece);
        // Finished means only that all bytes have arrived; whether they make sense is for Valid to
        // say.
        EXPECT_TRUE(m.Finished()) << piece;
        EXPECT_EQ(m.GetType(), c.type) << piece;
        SSLAlertValue alert;
        const bool valid = m.Valid(&alert);
        EXPECT_EQ(valid, c.alert.description == 511) << piece;
        if (!valid) {
            EXPECT_EQ(alert, c.alert) << piece;
            // A refused message has no fields worth comparing and is not written back.
            continue;
        }
        if (c.fields) {
            EXPECT_EQ(Fields(m), c.fields);
        }
        SSLByteVector written;
        m.EncodeToVector(written);
        // Messages with a value replaced on reading cannot give back the same bytes: certificate
        // type 9 becomes 1 and error code 5 becomes 7.
        if (c.roundTrip) {
            EXPECT_EQ(Hex(written), c.hex);
        }
    }
}

const SSLAlertValue kValid {0, 511};
// Level 2, description 47: the one alert that every refused message in the table gives.
const SSLAlertValue kBad {2, 47};

// The first hello has lengths 6, 0 and 16: two three-byte kinds, no session, the challenge. In the
// refused rows the numbers do not add up: kinds of 4 bytes are no multiple of three, a certificate
// of 256 bytes has four behind it, and key lengths summing to 1 meet a body of two. An error
// message must have exactly two bytes after its type. Type byte 0a is reported as 9.
INSTANTIATE_TEST_SUITE_P(
    V2, V2Messages,
    ::testing::Values(
        MessageCase {"client hello of version 3.1", "010301000600000010000004010080" + kChallenge, 1, kValid, true,
                     "version=3.1 kinds=000004,010080 session=- challenge=000102030405060708090a0b0c0d0e0f"},
        MessageCase {"client hello of version 2", "010002000300020010060040abcd" + kChallenge, 1, kValid, true,
                     "version=2.0 kinds=060040 session=abcd challenge=000102030405060708090a0b0c0d0e0f"},
        MessageCase {"server hello", "040001000200030003000461626301008001020304", 4, kValid, true,
                     "hit=0 type=1 version=2.0 certificate=616263 kinds=010080 connection=01020304"},
        MessageCase {"server hello with a session hit", "0401010002000000000002aaaa", 4, kValid, true,
                     "hit=1 type=1 version=2.0 certificate=- kinds=- connection=aaaa"},
        MessageCase {"server certificate type 9 reads as 1", "0400090002000000000000", 4, kValid, false,
                     "hit=0 type=1 version=2.0 certificate=- kinds=- connection=-"},
        MessageCase {"client master key", "02010080000000040008aabbccdd0001020304050607", 2, kValid, true,
                     "kind=010080 clear=- encrypted=aabbccdd arg=0001020304050607"},
        MessageCase {"server verify", "05" + kChallenge, 5, kValid, true, "opaque=000102030405060708090a0b0c0d0e0f"},
        MessageCase {"server finished", "06" + kChallenge, 6, kValid, true, nullptr},
        MessageCase {"client finished", "0301020304", 3, kValid, true, "opaque=01020304"},
        MessageCase {"request certificate", "0701" + kChallenge, 7, kValid, true,
                     "auth=1 challenge=000102030405060708090a0b0c0d0e0f"},
        MessageCase {"client certificate", "080100020001616263", 8, kValid, true,
                     "type=1 certificate=6162 response=63"},
        MessageCase {"no cipher error", "000001", 0, kValid, true, "code=1"},
        MessageCase {"error code 0 is a code", "000000", 0, kValid, true, "code=0"},
        MessageCase {"error code 5 reads as 7", "000005", 0, kValid, false, "code=7"},
        MessageCase {"error cut short", "0000", 0, kBad, false, nullptr},
        MessageCase {"error with a byte too many", "00000100", 0, kBad, false, nullptr},
        MessageCase {"kinds not whole", "010301000400000010" + std::string("00000401") + kChallenge, 1, kBad, false,
                     nullptr},
        MessageCase {"certificate longer than the body", "040001000201000000000000616263", 4, kBad, false, nullptr},
        MessageCase {"master key lengths short of the body", "020100800000000100000102", 2, kBad, false, nullptr},
        MessageCase {"unknown type", "0a0000", 9, kBad, false, nullptr}),
    tirel::test::NameField());

TEST(V2Messages, AnEmptyRecordIsNoMessage)
{
    SSLv2HandshakeMessage m;
    m.ExpectLength(0);
    uint32_t remaining = 0;
    // A null pointer goes with a count of zero, so there is nothing to read. Without a type byte
    // the message is refused like a malformed one.
    m.Decode(nullptr, remaining);
    SSLAlertValue alert;
    EXPECT_FALSE(m.Valid(&alert));
    EXPECT_EQ(alert, kBad);
}

struct CodeCase {
    const char* name;
    uint16_t code;
    SSLAlertValue alert;
};

class V2ErrorCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(V2ErrorCodes, ReceivedCodeRaises)
{
    EXPECT_EQ(SSLv2AlertForErrorCode(GetParam().code), GetParam().alert);
}

// A missing cipher is fatal, level 2, while the three certificate codes only warn, level 1. Codes
// outside these four, here 0 and 7, raise the general alert 2, 47.
INSTANTIATE_TEST_SUITE_P(V2, V2ErrorCodes,
                         ::testing::Values(CodeCase {"no cipher", 1, {2, 296}}, CodeCase {"no certificate", 2, {1, 41}},
                                           CodeCase {"bad certificate", 4, {1, 42}},
                                           CodeCase {"unsupported certificate", 6, {1, 43}},
                                           CodeCase {"zero", 0, {2, 47}}, CodeCase {"seven", 7, {2, 47}}),
                         tirel::test::NameField());

struct SentCase {
    const char* name;
    uint32_t description;
    uint16_t code;
};

class V2SentCodes : public ::testing::TestWithParam<SentCase> {};

TEST_P(V2SentCodes, AlertGoesOutAsCode)
{
    EXPECT_EQ(SSLv2ErrorCodeForAlert(GetParam().description), GetParam().code);
}

// Several alerts share a code, so the way back is not exact: 44 goes out as 6, which the other
// side reads as 43, and 40 goes out as 1, which is read as 296. Only 41, 42, 43 and 296 return as
// themselves.
INSTANTIATE_TEST_SUITE_P(V2, V2SentCodes,
                         ::testing::Values(SentCase {"no certificate", 41, 2}, SentCase {"bad certificate", 42, 4},
                                           SentCase {"unsupported", 43, 6}, SentCase {"revoked", 44, 6},
                                           SentCase {"expired", 45, 6}, SentCase {"unknown", 46, 6},
                                           SentCase {"own warning", 317, 6}, SentCase {"no cipher", 296, 1},
                                           SentCase {"handshake failure", 40, 1}),
                         tirel::test::NameField());

}  // namespace
