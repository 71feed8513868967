// tests/ssl/tst_SslVectors.cpp
// Byte vectors and item lists: encoding, resizing, copying, and the file blocks of the store.
#include "ssl/vectors/SSLByteVectorKinds.h"
#include "ssl/vectors/SSLCipherIdList.h"
#include "tests/ssl/SslPeers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using ssltest::Bytes;
using ssltest::Hex;

// Checks the byte vectors and the cipher id list by their encoded bytes, their contents in memory
// and the blocks they write to files. Encoded turns an item into hex text, so a test can spell out
// the expected format, and it frees the array that EncodeToBuffer hands over. The file tests share
// a fixture with a scratch folder; the round trips close the written file before reopening it, so
// that buffered bytes are there to read.
std::string Encoded(const SSLDataItem& item)
{
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> buffer(item.EncodeToBuffer(size));
    return Hex(buffer.get(), size);
}

TEST(ByteVector, EncodesWithAndWithoutPrefix)
{
    SSLByteVector16 vector;
    const uint8_t bytes[] = {0xAA, 0xBB};
    vector.AssignBytes(bytes, 2);
    EXPECT_EQ(vector.Size(), 4u);
    // The two-byte prefix counts the data alone: 2 bytes give 0002, while Size() adds the prefix
    // and gives 4.
    EXPECT_EQ(Encoded(vector), "0002aabb");
    vector.SetNoPrefix(true);
    EXPECT_EQ(vector.Size(), 2u);
    EXPECT_EQ(Encoded(vector), "aabb");
}

TEST(ByteVector, RefusesALengthAboveItsMaximum)
{
    SSLByteVector8 vector;
    vector.AssignString("abc");
    // One byte of prefix can express at most 255, so 256 is the first length refused; the old
    // three bytes must survive.
    vector.Resize(256);
    EXPECT_EQ(vector.Alert(), (SSLAlertValue {511, 47}));
    EXPECT_EQ(vector.Length(), 3u);
    EXPECT_EQ(std::memcmp(vector.Bytes(), "abc", 3), 0);
}

TEST(ByteVector, DecodeFinishesOnlyWithTheLastByte)
{
    SSLByteVector16 vector;
    const uint8_t bytes[] = {0x00, 0x03, 0x41, 0x42, 0x43};
    for (int i = 0; i < 5; ++i) {
        // Offering one byte per call forces the vector to keep a half-read prefix and partial data
        // between calls. The prefix 0003 makes i == 4 the last byte.
        uint32_t remaining = 1;
        vector.Decode(bytes + i, remaining);
        EXPECT_EQ(remaining, 0u);
        EXPECT_EQ(vector.Finished(), i == 4) << i;
    }
    EXPECT_EQ(Hex(vector.Bytes(), vector.Length()), "414243");
}

TEST(ByteVector, ReadAtFillsWithZeros)
{
    SSLByteVector vector;
    const uint8_t bytes[] = {1, 2, 3};
    vector.AssignBytes(bytes, 3);
    uint8_t out[4] = {9, 9, 9, 9};
    // The result points just past the last byte written. Offset 2 holds only the 3, so three zeros
    // replace the 9s; offset 4 lies beyond the end and writes nothing.
    EXPECT_EQ(vector.ReadAt(2, out, 4), out + 4);
    EXPECT_EQ(Hex(out, 4), "03000000");
    EXPECT_EQ(vector.ReadAt(4, out, 4), out);
}

TEST(ByteVector, CopyRangeCutsAndFills)
{
    SSLByteVector target, source;
    target.AssignString("abcdef");
    source.AssignString("XY");
    // From offset 2 the target has room for 4 of the 10 bytes: X, Y, then two zeros. The target
    // never grows.
    EXPECT_EQ(target.CopyRange(2, source, 0, 10), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(target.Bytes()), 6), std::string("abXY\0\0", 6));
    EXPECT_EQ(target.CopyRange(7, source, 0, 1), 0u);
}

TEST(ByteVector, SecretCopiesStaySecret)
{
    SSLSecretVector secret;
    secret.AssignString("key");
    SSLByteVector plain;
    plain.Assign(secret);
    EXPECT_TRUE(plain.IsSecret());
    SSLByteVector copy(secret);
    EXPECT_TRUE(copy.IsSecret());
    EXPECT_TRUE(copy.Equal(secret));
}

TEST(ByteVector, AppendFormatWritesWithinItsBuffer)
{
    SSLByteVector vector;
    vector.AssignString("n=");
    // "42-" and 300 x's make 303 characters, added to the 2 already there.
    EXPECT_EQ(vector.AppendFormat("%d-%s", 42, std::string(300, 'x').c_str()), 303);
    EXPECT_EQ(vector.Length(), 305u);
    EXPECT_EQ(std::memcmp(vector.Bytes(), "n=42-x", 6), 0);
    EXPECT_EQ(vector.AppendFormat("%s", ""), 0);
    EXPECT_EQ(vector.Length(), 305u);
}

TEST(ByteVector, ExternalStorageIsNotFreed)
{
    uint8_t storage[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    {
        // The inner scope destroys the vector before the storage is checked.
        SSLByteVector vector;
        vector.AssignString("old");
        vector.SetExternalBuffer(storage);
        vector.Resize(8);
        EXPECT_EQ(vector.Bytes(), storage);
    }
    EXPECT_EQ(storage[7], 8);
}

class FileBlock : public ::testing::Test {
protected:
    // Call this once per test, since TearDown closes only the last file opened.
    std::FILE* Open(const Bytes& bytes)
    {
        m_path = m_folder.Write("block", bytes);
        m_file = std::fopen(m_path.c_str(), "rb");
        return m_file;
    }
    void TearDown() override
    {
        if (m_file)
            std::fclose(m_file);
    }
    ssltest::ScratchFolder m_folder;
    std::string m_path;
    std::FILE* m_file = nullptr;
};

TEST_F(FileBlock, CipherIdListBlockMatchesTheFormat)
{
    SSLCipherIdList list;
    list.Resize(2);
    list.Item(0) = SSLCipherId(0x00, 0x04);
    list.Item(1) = SSLCipherId(0x00, 0x0A);
    const std::string path = m_folder.Path("ids");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    list.SaveToFile(out);
    std::fclose(out);
    // 00000006 counts the rest of the block: the list's own length 0004 and two ids of two bytes.
    EXPECT_EQ(Hex(ssltest::ReadAll(path)),
              "00000006000400040"
              "00a");
    SSLCipherIdList back;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    EXPECT_TRUE(back.LoadFromFile(in));
    std::fclose(in);
    ASSERT_EQ(back.Count(), 2u);
    EXPECT_EQ(back.Item(1), SSLCipherId(0x00, 0x0A));
}

TEST_F(FileBlock, TruncatedBlockFailsWithoutWaiting)
{
    SSLByteVector vector;
    SSLAlertValue out;
    // The block announces 5 bytes but holds 2.
    EXPECT_FALSE(vector.ReadBlock(Open({0, 0, 0, 5, 1, 2}), &out));
    EXPECT_EQ(out, (SSLAlertValue {511, 80}));
    EXPECT_EQ(vector.Alert(), (SSLAlertValue {511, 80}));
}

TEST_F(FileBlock, HugeLengthIsRefusedBeforeAllocating)
{
    SSLByteVector vector;
    EXPECT_FALSE(vector.ReadBlock(Open({0xFF, 0xFF, 0xFF, 0xF0, 1})));
    EXPECT_EQ(vector.Capacity(), 0u);
}

TEST_F(FileBlock, BadListBlockLeavesTheListUnchanged)
{
    SSLCipherIdList list;
    list.Resize(1);
    EXPECT_FALSE(list.LoadFromFile(Open({0, 0, 0, 9, 0})));
    EXPECT_EQ(list.Count(), 1u);
}

TEST_F(FileBlock, RoundTripOfAVector24)
{
    SSLByteVector24 vector;
    // 120000 bytes exceed the 65535 that a two-byte length can express.
    const Bytes data = ssltest::Pattern(120000, 3);
    vector.AssignBytes(data.data(), static_cast<uint32_t>(data.size()));
    const std::string path = m_folder.Path("v24");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    vector.WriteBlock(out);
    std::fclose(out);
    SSLByteVector24 back;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    EXPECT_TRUE(back.ReadBlock(in));
    std::fclose(in);
    EXPECT_TRUE(back.Equal(vector));
}

}  // namespace
