// tests/core/tst_ByteBuffer.cpp
// The owned byte buffer: construction, allocation, freeing and resizing.
#include "core/text/ByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Size counts the terminating NUL of a text, so "hello" gives 6 and "" gives 1. A null pointer
// gives 0 and no storage, which keeps it distinct from the empty text.
TEST(ByteBuffer, Construction)
{
    ByteBuffer two;
    EXPECT_EQ(two.Size(), 2);
    ASSERT_NE(two.Data(), nullptr);
    EXPECT_EQ(two.Data()[0], '\0');

    ByteBuffer sized(100);
    EXPECT_EQ(sized.Size(), 100);
    EXPECT_EQ(sized.Data()[0], '\0');

    ByteBuffer text("hello");
    EXPECT_EQ(text.Size(), 6);
    EXPECT_STREQ(text.Data(), "hello");

    // The cast makes the argument a const char*, so the text constructor is the one tested with
    // null.
    ByteBuffer none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.Size(), 0);
    EXPECT_EQ(none.Data(), nullptr);

    ByteBuffer empty("");
    EXPECT_EQ(empty.Size(), 1);
    EXPECT_STREQ(empty.Data(), "");
}

TEST(ByteBuffer, AllocateAndFree)
{
    const struct {
        int size;
        bool hasData;
    } cases[] = {{10, true}, {1, true}, {0, false}, {-3, false}};
    for (const auto& c : cases) {
        // Each round starts from a filled buffer, so a size of 0 or -3 must also drop the old
        // content and leave null data with size 0.
        ByteBuffer b("previous");
        char* data = b.Allocate(c.size);
        EXPECT_EQ(data, b.Data()) << c.size;
        EXPECT_EQ(data != nullptr, c.hasData) << c.size;
        EXPECT_EQ(b.Size(), c.hasData ? c.size : 0) << c.size;
        if (data) {
            EXPECT_EQ(data[0], '\0');
        }
    }
    ByteBuffer b(8);
    b.Free();
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(b.Size(), 0);
    b.Free();  // twice is harmless
    char* initialised = b.Init(4);
    EXPECT_EQ(initialised, b.Data());
    EXPECT_EQ(b.Size(), 4);
}

TEST(ByteBuffer, ResizeKeepsTheCommonPart)
{
    ByteBuffer b("abcdef");  // 7 bytes with the NUL
    ASSERT_TRUE(b.Resize(20));
    EXPECT_EQ(b.Size(), 20);
    EXPECT_STREQ(b.Data(), "abcdef");

    // Three bytes hold "abc" without the NUL, so the check compares raw bytes; a string comparison
    // would read past the end.
    ASSERT_TRUE(b.Resize(3));
    EXPECT_EQ(b.Size(), 3);
    EXPECT_EQ(memcmp(b.Data(), "abc", 3), 0);

    ByteBuffer fromEmpty(0);
    ASSERT_TRUE(fromEmpty.Resize(5));
    EXPECT_EQ(fromEmpty.Size(), 5);
    EXPECT_EQ(fromEmpty.Data()[0], '\0');

    // Resizing to 0 succeeds and releases the storage, unlike a failure, which would return false.
    ASSERT_TRUE(b.Resize(0));
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(b.Size(), 0);
}

}  // namespace
