// tests/ssl/tst_SslDecoders.cpp
// Every decoder fed whole and byte by byte: the same items, rest and verdict either way.
#include "ssl/vectors/DecoderDump.h"
#include "tests/ssl/SslPeers.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

namespace {

// The kind picks the decoder and the hex is its input. The expected text is the whole dump: the
// items, then whether decoding finished and how many bytes were left over, then the verdict.
struct DecodeCase {
    const char* name;
    const char* kind;
    const char* hex;
    const char* expected;
};

// A length that promises more than arrives leaves the decoder unfinished, with alert 511 80. A
// list whose bytes are all there but end inside an item is finished and gets alert 2 50, and the
// items before the break are still listed: five bytes 0004 000a 00 give two ids and a stray byte.
// For vector32, fffffffb merely waits for more data, while fffffffc is refused at once with 47.
constexpr DecodeCase kCases[] = {
    {"vector8 abc", "vector8", "03616263", "bytes 616263\ndecoded finished=1 rest=0\nvalid\n"},
    {"vector16 with rest", "vector16", "0003414243ff", "bytes 414243\ndecoded finished=1 rest=1\nvalid\n"},
    {"vector16 empty", "vector16", "0000", "bytes -\ndecoded finished=1 rest=0\nvalid\n"},
    {"vector24 short", "vector24", "00000541", "decoded finished=0 rest=0\nalert 511 80\n"},
    {"vector32 above maximum", "vector32", "fffffffc00", "decoded finished=1 rest=1\nalert 511 47\n"},
    {"vector32 huge length", "vector32", "fffffffb0102", "decoded finished=0 rest=0\nalert 511 80\n"},
    {"ids ending inside an item", "ids", "00050004000a00",
     "item 0 0004\nitem 1 000a\ndecoded finished=1 rest=0\nalert 2 50\n"},
    {"ids good", "ids", "00040004000a", "item 0 0004\nitem 1 000a\ndecoded finished=1 rest=0\nvalid\n"},
    {"ids empty list", "ids", "0000", "decoded finished=1 rest=0\nvalid\n"},
    {"ids announced but missing", "ids", "0004000a", "decoded finished=0 rest=0\nalert 511 80\n"},
    {"kinds two", "kinds",
     "0006010080070"
     "0c0",
     "item 0 010080\nitem 1 0700c0\ndecoded finished=1 rest=0\nvalid\n"},
    {"kinds partial", "kinds", "000401008007", "item 0 010080\ndecoded finished=1 rest=0\nalert 2 50\n"},
    {"chain of two", "chain", "00000a0000024142000002434400",
     "item 0 4142\nitem 1 4344\ndecoded finished=1 rest=1\nvalid\n"},
    {"chain with empty certificate", "chain", "000007000000000001aa",
     "item 0 -\nitem 1 aa\ndecoded finished=1 rest=0\nalert 2 47\n"},
    {"vectors16 empty item last", "vectors16",
     "000600024142"
     "0000",
     "item 0 4142\nitem 1 -\ndecoded finished=1 rest=0\nvalid\n"},
    {"vectors24 overrunning item", "vectors24", "000004000009aa", "decoded finished=1 rest=0\nalert 2 50\n"},
};

class DecoderTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecoderTable, WholeAndByteByByte)
{
    const DecodeCase& c = GetParam();
    const ssltest::Bytes input = ssltest::FromHex(c.hex);
    const uint32_t length = static_cast<uint32_t>(input.size());
    // The last argument is the size of the pieces, and 0 hands over the input in one go.
    EXPECT_EQ(DecoderDump::Run(c.kind, input.data(), length, 0), c.expected) << "whole";
    EXPECT_EQ(DecoderDump::Run(c.kind, input.data(), length, 1), c.expected) << "byte by byte";
    // Pieces of three split two-byte fields: 00050004000a00 arrives as 000500, 04000a and 00,
    // which cuts the first id in half.
    EXPECT_EQ(DecoderDump::Run(c.kind, input.data(), length, 3), c.expected) << "three at a time";
}

INSTANTIATE_TEST_SUITE_P(Decoders, DecoderTable, ::testing::ValuesIn(kCases), tirel::test::NameField());

TEST(Decoders, ListPayloadOfFiveBytesLeavesTwoIds)
{
    // Two length bytes and a payload of five, seven bytes in all, which is the length passed
    // below.
    const ssltest::Bytes input = ssltest::FromHex("00050004000a00");
    EXPECT_NE(DecoderDump::Run("ids", input.data(), 7, 0).find("alert 2 50"), std::string::npos);
}

}  // namespace
