// tests/net/tst_SecureBuffer.cpp
// The secure byte buffer: growth keeps the bytes, at least 16 KB, consuming moves the rest down.
#include "comm/sockets/SecureBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const SecureBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Length());
}

TEST(SecureBuffer, GrowsToAtLeastSixteenKilobytesAndKeepsItsBytes)
{
    SecureBuffer buffer;
    ASSERT_TRUE(buffer.Reserve(10));
    EXPECT_EQ(buffer.Capacity(), 16384u);
    ASSERT_TRUE(buffer.Append("hello", 5));
    ASSERT_TRUE(buffer.Reserve(40000));
    EXPECT_EQ(buffer.Capacity(), 40000u);
    EXPECT_EQ(Text(buffer), "hello");
    EXPECT_TRUE(buffer.Reserve(100));  // never shrinks
    EXPECT_EQ(buffer.Capacity(), 40000u);
    const std::string big(50000, 'b');
    ASSERT_TRUE(buffer.Append(big.data(), big.size()));
    EXPECT_EQ(Text(buffer), "hello" + big);
}

TEST(SecureBuffer, ConsumingTakesFromTheFrontAndClearsWhatIsLeftBehind)
{
    SecureBuffer buffer;
    ASSERT_TRUE(buffer.Append("abcdefgh", 8));
    buffer.Consume(3);
    EXPECT_EQ(Text(buffer), "defgh");
    // The bytes past the new end are zero, not the old tail.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()) + 5, 3), std::string(3, '\0'));
    buffer.Consume(100);
    EXPECT_EQ(buffer.Length(), 0u);
    EXPECT_EQ(buffer.Data()[0], 0);
    buffer.SetOwner(7);
    EXPECT_EQ(buffer.Owner(), 7u);
}

}  // namespace
