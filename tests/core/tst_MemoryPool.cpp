// tests/core/tst_MemoryPool.cpp
// Pool chunks: sizes at and above a chunk, alignment, reuse of freed blocks, and usage accounting.
#include "core/memory/MemoryChunk.h"
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr size_t kChunk = MemoryChunk::kChunkSize;

struct SizeCase {
    size_t size;
    bool served;
};

TEST(MemoryPool, AllocationAtAndAboveTheChunkSize)
{
    constexpr SizeCase cases[] = {
        {1, true}, {kChunk - 1, true}, {kChunk, true}, {kChunk + 1, false}, {1u << 20, false},
    };
    for (const SizeCase& c : cases) {
        for (bool aligned : {true, false}) {
            MemoryPool pool;
            void* p = aligned ? pool.Allocate(c.size) : pool.AllocateUnaligned(c.size);
            EXPECT_EQ(p != nullptr, c.served) << c.size << (aligned ? " aligned" : " unaligned");
            EXPECT_EQ(pool.chunkCount(), c.served ? 1 : 0) << c.size;
            if (p)
                std::memset(p, 0xA5, c.size);  // the whole block is usable
        }
    }
}

TEST(MemoryPool, OversizedRequestKeepsTheOpenChunk)
{
    MemoryPool pool;
    char* a = static_cast<char*>(pool.Allocate(100));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool.Allocate(kChunk + 1), nullptr);
    char* b = static_cast<char*>(pool.Allocate(100));
    EXPECT_EQ(pool.chunkCount(), 1);
    EXPECT_EQ(b - a, 112);  // 100 rounded up to the alignment, same chunk
}

TEST(MemoryPool, FullChunkIsFollowedByANewOne)
{
    MemoryPool pool;
    void* first = pool.Allocate(kChunk - 10);
    void* second = pool.Allocate(64);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(pool.chunkCount(), 2);
    // The first block is still where it was and intact after its chunk closed.
    std::memset(first, 1, kChunk - 10);
}

TEST(MemoryPool, AlignedBlocksStartAtTheStrictestAlignment)
{
    MemoryPool pool;
    const size_t sizes[] = {1, 3, 7, 8, 13, 16, 17, 100, 4095};
    for (size_t size : sizes) {
        pool.AllocateUnaligned(size % 5 + 1);  // put the bump pointer off alignment
        void* p = pool.Allocate(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
    }
    struct alignas(std::max_align_t) Wide {
        long double value;
    };
    Wide* w = new (pool) Wide {1.5L};
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->value, 1.5L);
    EXPECT_EQ(new (pool) char[kChunk + 1], nullptr);  // out of pool memory gives null
}

TEST(MemoryPool, FreedBlocksOfEqualSizeAreReused)
{
    MemoryPool pool;
    void* a16 = pool.AllocateUnaligned(16);
    void* b24 = pool.AllocateUnaligned(24);
    void* c16 = pool.AllocateUnaligned(16);
    pool.Free(a16, 16);
    pool.Free(b24, 24);
    pool.Free(c16, 16);
    EXPECT_EQ(pool.AllocateUnaligned(16), c16);  // the newest block of that size
    EXPECT_EQ(pool.AllocateUnaligned(16), a16);
    EXPECT_EQ(pool.AllocateUnaligned(24), b24);  // found although not the newest entry
    void* fresh = pool.AllocateUnaligned(16);
    EXPECT_NE(fresh, a16);
    EXPECT_NE(fresh, c16);
    // The aligned path never looks at the free list.
    pool.Free(fresh, 16);
    EXPECT_NE(pool.Allocate(16), fresh);
}

TEST(MemoryPool, BlocksThatAreNotTheChunksAreIgnored)
{
    MemoryPool pool;
    char* a = static_cast<char*>(pool.AllocateUnaligned(32));
    char outside[32];
    pool.Free(outside, 32);
    pool.Free(a + 16, 64);  // runs past what was handed out: never listed
    EXPECT_NE(pool.AllocateUnaligned(64), a + 16);
    MemoryChunk chunk;
    EXPECT_EQ(chunk.Free(outside, 8), 0);
    void* p = chunk.Allocate(8);
    EXPECT_EQ(chunk.Free(static_cast<char*>(p) + 8, 8), 0);  // not handed out yet
    EXPECT_EQ(chunk.Free(p, 8), 1);
}

TEST(MemoryPool, FreedBlocksFindTheirChunkInAnyOrder)
{
    MemoryPool pool;
    void* old = pool.AllocateUnaligned(16);
    ASSERT_NE(pool.AllocateUnaligned(kChunk - 16), nullptr);  // fills the first chunk
    void* a = pool.AllocateUnaligned(16);
    void* b = pool.AllocateUnaligned(16);
    ASSERT_EQ(pool.chunkCount(), 2);
    char outside[16];
    // Between the chunks and back: each block goes to the chunk that handed it out.
    EXPECT_TRUE(pool.Free(a, 16));
    EXPECT_TRUE(pool.Free(old, 16));
    EXPECT_FALSE(pool.Free(outside, 16));
    EXPECT_TRUE(pool.Free(b, 16));
    EXPECT_EQ(pool.AllocateUnaligned(16), b);
    EXPECT_EQ(pool.AllocateUnaligned(16), a);
    EXPECT_NE(pool.AllocateUnaligned(16), old);  // the closed chunk lends nothing out again
    pool.Clear();
    EXPECT_FALSE(pool.Free(a, 16));
}

TEST(MemoryPool, NoEntryIsRecordedWithoutRoomForIt)
{
    MemoryChunk chunk;
    void* small = chunk.Allocate(16);
    ASSERT_NE(chunk.Allocate(kChunk - 16 - 8), nullptr);  // 8 bytes left
    EXPECT_EQ(chunk.available(), 8u);
    EXPECT_EQ(chunk.Free(small, 16), 1);
    EXPECT_EQ(chunk.freeListBytes(), 0u);
    EXPECT_EQ(chunk.FindFreedBlock(16), nullptr);

    MemoryChunk roomy;
    void* block = roomy.Allocate(16);
    ASSERT_NE(roomy.Allocate(kChunk - 16 - 9), nullptr);  // 9 bytes left
    EXPECT_EQ(roomy.Free(block, 16), 1);
    EXPECT_EQ(roomy.freeListBytes(), 8u);
    EXPECT_EQ(roomy.Allocate(16), block);
}

TEST(MemoryPool, ClosedChunkServesNothingAndKeepsItsBlocks)
{
    MemoryChunk chunk;
    char* p = static_cast<char*>(chunk.Allocate(40));
    std::memcpy(p, "kept", 5);
    chunk.Free(p, 40);
    chunk.Close();
    EXPECT_FALSE(chunk.IsOpen());
    EXPECT_EQ(chunk.capacity(), 40u);
    EXPECT_EQ(chunk.freeListBytes(), 0u);
    EXPECT_EQ(chunk.Allocate(1), nullptr);
    EXPECT_EQ(chunk.AllocateAligned(1), nullptr);
    EXPECT_STREQ(p, "kept");
}

struct AccountingCase {
    MemoryPool::Kind kind;
    uint64_t (MemoryManager::*usage)() const;
};

TEST(MemoryPool, ClosedChunksAreChargedOnceAndGivenBackOnClear)
{
    const AccountingCase cases[] = {
        {MemoryPool::ImageMemory, &MemoryManager::imageUsage},
        {MemoryPool::DocumentMemory, &MemoryManager::documentUsage},
        {MemoryPool::OtherMemory, &MemoryManager::otherUsage},
    };
    for (const AccountingCase& c : cases) {
        MemoryManager manager(1u << 30, 1u << 30);
        manager.AddOtherMemory(5);  // usage from elsewhere stays
        manager.AddImageMemory(5);
        manager.AddDocumentMemory(5);
        const uint64_t before = (manager.*c.usage)();
        {
            MemoryPool pool(c.kind);
            pool.Allocate(1000);
            EXPECT_EQ((manager.*c.usage)(), before);  // the open chunk is not counted
            pool.Close();
            EXPECT_EQ((manager.*c.usage)(), before + 1000);
            pool.Close();
            pool.Allocate(10);
            EXPECT_EQ((manager.*c.usage)(), before + 1000);
            pool.Allocate(kChunk);  // closes the second chunk by filling it
            // The failed aligned request rounded the used size up to the alignment.
            EXPECT_EQ((manager.*c.usage)(), before + 1000 + alignof(std::max_align_t));
            pool.Clear();
            EXPECT_EQ((manager.*c.usage)(), before);
            pool.Allocate(10);
            pool.Close();
        }  // the destructor clears as well
        EXPECT_EQ((manager.*c.usage)(), before);
    }
    MemoryManager manager(0, 0);
    MemoryPool unaccounted;
    unaccounted.Allocate(100);
    unaccounted.Close();
    EXPECT_EQ(manager.imageUsage() + manager.documentUsage() + manager.otherUsage(), 0u);
}

TEST(MemoryPool, ChargesBeyondFourGibibytesAreKeptWhole)
{
    const AccountingCase cases[] = {
        {MemoryPool::ImageMemory, &MemoryManager::imageUsage},
        {MemoryPool::DocumentMemory, &MemoryManager::documentUsage},
        {MemoryPool::OtherMemory, &MemoryManager::otherUsage},
    };
    constexpr int64_t kLarge = (int64_t(1) << 32) + 1000;
    for (const AccountingCase& c : cases) {
        MemoryManager manager(uint64_t(1) << 40, uint64_t(1) << 40);
        MemoryPool pool(c.kind);
        pool.AccountUsage(kLarge);
        EXPECT_EQ((manager.*c.usage)(), uint64_t(kLarge));
        pool.AccountUsage(-1000);
        EXPECT_EQ((manager.*c.usage)(), uint64_t(1) << 32);
        pool.AccountUsage(-(int64_t(1) << 32));
        EXPECT_EQ((manager.*c.usage)(), 0u);
    }
}

}  // namespace
