// tests/net/tst_DiskCache.cpp
// The disk cache's list and trimming passes on a fake clock: when a pass is scheduled, put off
// and run, what it drops or moves to disk, and emptying the cache while a page is in use.
#include "CacheFixture.h"

#include "url/stores/CacheStore.h"
#include "url/stores/MemoryCacheStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::CacheFixture;
using tirel::test::FakeTrimTimer;

// A fake timer stands between the registry and its trimming: it records each delay posted and
// holds a clock that the tests move by hand, and CheckCacheSize is called where the timer's
// message would arrive. Tests fill the cache with copies on disk or in memory, then read usage,
// files and list order after a pass. Both passes work from the oldest copy on. The disk pass
// deletes a copy's load state together with its file, while the memory pass keeps the state and
// moves the body to a file.
class DiskCacheTest : public CacheFixture {
protected:
    void SetUp() override
    {
        CacheFixture::SetUp();
        // A failed assertion in the base SetUp only leaves that function, so without this test the
        // code would go on with a fixture that is half built.
        if (HasFatalFailure())
            return;
        registry->SetTrimTimer(&timer);
    }
    void TearDown() override
    {
        // Detached first, so that the registry does not hold the timer's address while the base
        // tears down.
        registry->SetTrimTimer(nullptr);
        CacheFixture::TearDown();
    }

    // The paths of the stored copies in cache-list order, with their segments.
    std::vector<std::string> ListOrder()
    {
        // Each entry reads path:segment, such as "/1:3". The host is left out, so a test needs
        // distinct paths.
        std::vector<std::string> order;
        for (ListElement* e = registry->GetCacheList().First(); e; e = e->NextElement()) {
            auto* state = static_cast<UrlLoadState*>(e);
            order.push_back(std::string(state->GetRecord()->GetPath()) + ":" +
                            std::to_string(registry->SegmentOf(state)));
        }
        return order;
    }

    // A finished copy that stays in memory.
    UrlRecord* MemoryDocument(const char* address, const std::string& body)
    {
        // The Url kept in held outlives this call; the returned record pointer is borrowed from
        // it.
        held.push_back(registry->GetUrl(address));
        UrlRecord* record = held.back().GetRep();
        record->EnsureLoadState();
        record->GetLoadState()->SetMimeType("text/html");
        record->GetLoadState()->SetCurrentStore(std::make_unique<DocumentCacheFileStore>(record));
        CacheStore* store = record->GetLoadState()->GetCurrentStore();
        store->AddData(body.data(), body.size());
        store->SetFinished();
        record->SetLoadStatus(URL_LOADED);
        // Touching the record gives the finished copy its place in the list; a new one goes to the
        // end of segment 1.
        registry->TouchRecord(record);
        return record;
    }

    FakeTrimTimer timer;
};

TEST_F(DiskCacheTest, ADiskPassIsScheduledOnlyAboveTheLimitAndATwentieth)
{
    registry->SetDiskCacheSize(1000000);
    timer.posted.clear();
    const int64_t base = registry->GetDiskUsage();
    // Brings usage to exactly 1050000, the limit of 1000000 plus a twentieth, 50000. That is not
    // yet above the mark; the single byte added next is.
    registry->AddDiskUsage(1050000 - base);
    EXPECT_FALSE(registry->IsDiskTrimPending());
    EXPECT_TRUE(timer.posted.empty());
    registry->AddDiskUsage(1);
    EXPECT_TRUE(registry->IsDiskTrimPending());
    EXPECT_EQ(timer.posted, std::vector<int> {300});
    registry->AddDiskUsage(-1050001);
}

TEST_F(DiskCacheTest, StoresFinishingCloseTogetherPostOneTrimMessage)
{
    MemoryDocument("http://127.0.0.1/a", "first");
    timer.now += 0;  // the second finishes 100 ms later: the same second
    MemoryDocument("http://127.0.0.1/b", "second");
    // The first copy posts the message and sets the pending flag; while the flag is set the second
    // posts nothing.
    EXPECT_EQ(timer.posted, std::vector<int> {300});
    EXPECT_TRUE(registry->IsMemoryTrimPending());
    registry->CheckCacheSize();
    EXPECT_FALSE(registry->IsMemoryTrimPending());
}

TEST_F(DiskCacheTest, APassTooSoonAfterTheLastPutsItselfOffForTheRestOfItsInterval)
{
    registry->SetDiskCacheSize(100);  // the first pass runs now
    timer.posted.clear();
    timer.now += 20;
    // 1000 is above 105, the limit of 100 plus a twentieth, so a pass is scheduled. Its post is
    // cleared below to leave only the one that puts the pass off.
    registry->AddDiskUsage(1000);
    ASSERT_TRUE(registry->IsDiskTrimPending());
    timer.posted.clear();
    registry->CheckCacheSize();
    // Passes are at least 60 seconds apart and 20 have gone by, which leaves 40 seconds, posted in
    // milliseconds. The pass stays pending meanwhile.
    EXPECT_EQ(timer.posted, std::vector<int> {40000});
    EXPECT_TRUE(registry->IsDiskTrimPending());
    EXPECT_EQ(registry->TrimDiskCache(), 1);
    // Now 60 seconds have passed since the first pass, so the next check runs it and clears the
    // flag.
    timer.now += 40;
    registry->CheckCacheSize();
    EXPECT_FALSE(registry->IsDiskTrimPending());
    registry->AddDiskUsage(-1000);
}

TEST_F(DiskCacheTest, TheDiskPassDropsTheOldestUnusedCopiesUntilUnderTheLimit)
{
    UrlRecord* oldest = StoreDocument("http://127.0.0.1/1", std::string(4000, '1'), 1700000001);
    UrlRecord* used = StoreDocument("http://127.0.0.1/2", std::string(4000, '2'), 1700000002);
    used->IncUsed();
    UrlRecord* next = StoreDocument("http://127.0.0.1/3", std::string(4000, '3'), 1700000003);
    UrlRecord* newest = StoreDocument("http://127.0.0.1/4", std::string(4000, '4'), 1700000004);
    EXPECT_EQ(ListOrder(), (std::vector<std::string> {"/1:3", "/2:3", "/3:3", "/4:3"}));
    // The name has to be read now, because the pass deletes the load state that leads to it.
    const std::string oldestFile = CacheDir() + oldest->GetLoadState()->GetCurrentStore()->GetFileName();
    registry->SetDiskCacheSize(9000);
    // 16000 bytes: /1 goes (12000), /2 is in use, /3 goes (8000) and the pass stops.
    EXPECT_EQ(oldest->GetLoadState(), nullptr);
    // A copy in use is stepped over and does not end the walk, so the newer /3 can still go.
    EXPECT_NE(used->GetLoadState(), nullptr);
    EXPECT_EQ(next->GetLoadState(), nullptr);
    EXPECT_NE(newest->GetLoadState(), nullptr);
    EXPECT_EQ(registry->GetDiskUsage(), 8000);
    EXPECT_FALSE(Exists(oldestFile));
    EXPECT_EQ(ListOrder(), (std::vector<std::string> {"/2:3", "/4:3"}));
    used->DecUsed(1, false);
}

TEST_F(DiskCacheTest, ThePassDropsNothingWhenEveryCopyIsInUseOrLoading)
{
    UrlRecord* used = StoreDocument("http://127.0.0.1/used", std::string(3000, 'u'), 1700000001);
    used->IncUsed();
    UrlRecord* loading = StoreDocument("http://127.0.0.1/loading", std::string(3000, 'l'), 1700000002);
    loading->SetLoadStatus(URL_LOADING);
    EXPECT_EQ(registry->TrimDiskCache(), 0);
    // The limit is far below the 6000 bytes stored, yet usage stays above it: a pass would rather
    // miss its target than drop a copy that is in use or loading.
    registry->SetDiskCacheSize(100);
    EXPECT_NE(used->GetLoadState(), nullptr);
    EXPECT_NE(loading->GetLoadState(), nullptr);
    EXPECT_EQ(registry->GetDiskUsage(), 6000);
    used->DecUsed(1, false);
    loading->SetLoadStatus(URL_LOADED);
}

TEST_F(DiskCacheTest, TheMemoryPassMovesUnusedCopiesToDiskOldestFirst)
{
    registry->SetMemoryLimit(5000);
    UrlRecord* a = MemoryDocument("http://127.0.0.1/a", std::string(3000, 'a'));
    UrlRecord* b = MemoryDocument("http://127.0.0.1/b", std::string(3000, 'b'));
    UrlRecord* c = MemoryDocument("http://127.0.0.1/c", std::string(3000, 'c'));
    EXPECT_EQ(ListOrder(), (std::vector<std::string> {"/a:1", "/b:1", "/c:1"}));
    ASSERT_EQ(registry->GetMemoryUsage(), 9000);
    // 9000 is over the limit of 5000, and so is the 6000 left after /a, so /b has to go as well.
    registry->CheckCacheSize();
    // /a and /b go to their files; 3000 bytes are under the limit, so /c stays in memory.
    EXPECT_EQ(registry->GetMemoryUsage(), 3000);
    EXPECT_FALSE(a->GetLoadState()->GetCurrentStore()->IsInMemory());
    EXPECT_FALSE(b->GetLoadState()->GetCurrentStore()->IsInMemory());
    EXPECT_TRUE(c->GetLoadState()->GetCurrentStore()->IsInMemory());
    // The moved copies leave segment 1 and join the end of segment 3 in the order they were moved.
    EXPECT_EQ(ListOrder(), (std::vector<std::string> {"/c:1", "/a:3", "/b:3"}));
}

TEST_F(DiskCacheTest, SegmentsKeepMemoryCopiesFirstAndOtherSchemesFilesInTheMiddle)
{
    StoreDocument("http://127.0.0.1/disk", "d", 1700000001);
    MemoryDocument("http://127.0.0.1/memory", "m");
    held.push_back(registry->GetUrl("ftp://127.0.0.1/other"));
    UrlRecord* other = held.back().GetRep();
    other->EnsureLoadState();
    other->GetLoadState()->SetCurrentStore(std::make_unique<MemoryCacheStore>(other));
    registry->TouchRecord(other);
    // The disk copy was made first but comes last: the segment decides before age does.
    EXPECT_EQ(ListOrder(), (std::vector<std::string> {"/memory:1", "/other:1", "/disk:3"}));
    // A copy used again moves to the end of its segment.
    registry->TouchRecord(registry->GetLoadedTable().FindRecord("http://127.0.0.1/memory"));
    EXPECT_EQ(ListOrder(), (std::vector<std::string> {"/other:1", "/memory:1", "/disk:3"}));
    // The list is made of the load states themselves, so deleting one must also unlink it.
    other->DeleteLoadState();
    EXPECT_EQ(ListOrder(), (std::vector<std::string> {"/memory:1", "/disk:3"}));
}

TEST_F(DiskCacheTest, EmptyingTheCacheKeepsTheFileOfTheShownPage)
{
    UrlRecord* shown = StoreDocument("http://127.0.0.1/shown", "on screen", 1700000001);
    shown->IncUsed();
    UrlRecord* unused = StoreDocument("http://127.0.0.1/unused", "gone", 1700000002);
    const std::string shownFile = CacheDir() + shown->GetLoadState()->GetCurrentStore()->GetFileName();
    const std::string unusedFile = CacheDir() + unused->GetLoadState()->GetCurrentStore()->GetFileName();
    // No record knows either of these files. The first goes and the second stays, so emptying also
    // clears leftovers in the directory but picks them by name.
    WriteBytes(CacheDir() + "tlr0000X.tmp", "stray");
    WriteBytes(CacheDir() + "keep.txt", "not ours");
    registry->EmptyDiskCache();
    EXPECT_TRUE(Exists(shownFile));
    EXPECT_FALSE(Exists(unusedFile));
    EXPECT_FALSE(Exists(CacheDir() + "tlr0000X.tmp"));
    EXPECT_TRUE(Exists(CacheDir() + "keep.txt"));
    EXPECT_EQ(unused->GetLoadState(), nullptr);
    // The shown copy is checked before reuse and is not kept for the next run.
    EXPECT_TRUE(shown->GetLoadState()->GetMustRevalidate());
    EXPECT_EQ(shown->GetLoadState()->GetCurrentStore()->GetKind(), kStoreOtherCacheFile);
    std::vector<UrlRecord*> chosen;
    // The shown copy is still loaded, but with its store changed to the other kind it is not
    // selected.
    registry->SelectCacheEntries(chosen);
    EXPECT_TRUE(chosen.empty());
    shown->DecUsed(1, false);
}

TEST_F(DiskCacheTest, GeneratedAddressesCount)
{
    // The count starts at 0 for the test's registry and rises with each call. The temporary Url
    // lives to the end of the statement, long enough for its key to be compared.
    EXPECT_STREQ(registry->MakeGeneratedUrl().GetRep()->GetKey(), "tirel:0");
    EXPECT_STREQ(registry->MakeGeneratedUrl().GetRep()->GetKey(), "tirel:1");
}

}  // namespace
