// tests/core/tst_MemoryManager.cpp
// The memory manager: limits and purges, inactive documents, pooled copies and recycling.
#include "core/prefs/CoreSettings.h"
#include "core/containers/ListElement.h"
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "core/memory/MemoryPurgeHooks.h"

#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

struct CacheFlags : CoreSettings {
    bool autoRam = false, docs = true, figs = true;
    bool automaticRamCache() const override { return autoRam; }
    bool cacheDocs() const override { return docs; }
    bool cacheFigs() const override { return figs; }
};

// A document holding some document memory, which it gives back unless it is in use.
class FakeDocument : public PurgeableDocument {
public:
    FakeDocument(MemoryManager& m, uint64_t bytes, bool inUse, std::vector<FakeDocument*>* log)
        : manager_(m),
          bytes_(bytes),
          inUse_(inUse),
          log_(log)
    {
    }
    // The call is logged before the decision, so documents that decline also show up in the log.
    // Returning 0 keeps the document listed; returning 1 follows the subtraction, so the manager
    // already sees the lower usage when it decides whether to go on.
    int FreeMemory() override
    {
        log_->push_back(this);
        if (inUse_)
            return 0;
        manager_.SubDocumentMemory(bytes_);
        // A later call then subtracts nothing, so the same bytes are not given back twice.
        bytes_ = 0;
        return 1;
    }

private:
    MemoryManager& manager_;
    uint64_t bytes_;
    bool inUse_;
    // Shared by the documents of one test and not owned; the order of entries is the order in
    // which the manager asked.
    std::vector<FakeDocument*>* log_;
};

// The hooks only count. Usage does not fall when the image cache is "purged", so a manager above
// its limit stays above it.
struct CountingHooks : MemoryPurgeHooks {
    int imagePurges = 0;
    int registryTrims = 0;
    void PurgeImageCache() override { ++imagePurges; }
    void FreeUnusedRegistryResources() override { ++registryTrims; }
};

// The clock is a function without arguments, so the time it reports has to live outside the
// fixture.
time_t g_now = 1000;
time_t FakeClock()
{
    return g_now;
}

class MemoryManagerTest : public ::testing::Test {
protected:
    // The settings are installed by address. TearDown has to clear them again, because flags dies
    // with the fixture.
    void SetUp() override { CoreSettings::Install(&flags); }
    void TearDown() override { CoreSettings::Install(nullptr); }
    CacheFlags flags;
};

struct ImageCase {
    bool autoRam, figs;
    uint64_t usage;
    // Purges expected from the first check alone; the later limit change is judged separately.
    int purges;
};

TEST_F(MemoryManagerTest, ImageCacheIsPurgedAboveTheLimitOrWhenImagesAreNotKept)
{
    // With a limit of 100, a usage of 100 stays and 101 is purged. Either flag is enough to keep
    // images within the limit; with both off even a single byte is purged.
    constexpr ImageCase cases[] = {
        {false, true, 100, 0}, {false, true, 101, 1}, {true, false, 100, 0},
        {true, false, 101, 1}, {false, false, 1, 1},  {true, true, 50, 0},
    };
    for (const ImageCase& c : cases) {
        flags.autoRam = c.autoRam;
        flags.figs = c.figs;
        MemoryManager manager(100, 100);
        EXPECT_EQ(manager.imageUsage(), 0u);
        manager.AddImageMemory(c.usage);  // no image cache yet: nothing happens
        CountingHooks hooks;
        MemoryPurgeHooks::Install(&hooks);
        manager.CheckImageMemory();
        EXPECT_EQ(hooks.imagePurges, c.purges) << c.autoRam << c.figs << " " << c.usage;
        // Setting the limit checks usage at once. A limit equal to the usage removes the size
        // reason, so only the row with both flags off purges again and ends at 2, while the rows
        // with 101 stay at 1.
        manager.SetImageMemoryLimit(c.usage);  // within the limit again
        EXPECT_EQ(hooks.imagePurges, c.purges + (c.autoRam || c.figs ? 0 : 1));
    }
}

TEST_F(MemoryManagerTest, DocumentsAreFreedOldestFirstDownToTheLimit)
{
    MemoryManager manager(0, 1000);
    std::vector<FakeDocument*> asked;
    // Only b is in use. The four times 300 bytes match the 1200 reported below, so usage and
    // documents agree.
    FakeDocument a(manager, 300, false, &asked), b(manager, 300, true, &asked), c(manager, 300, false, &asked),
        d(manager, 300, false, &asked);
    for (FakeDocument* doc : {&a, &b, &c, &d})
        manager.AddInactiveDocument(doc);
    manager.AddDocumentMemory(1200);  // 200 above the limit: the target is 1000
    // Freeing a brings usage below the target, so the walk stops there.
    EXPECT_EQ(manager.documentUsage(), 900u);
    EXPECT_EQ(asked, (std::vector<FakeDocument*> {&a}));
    // The declined document stays listed; freed ones are gone.
    EXPECT_FALSE(manager.FindInactiveDocument(&a));
    EXPECT_EQ(manager.inactiveDocumentCount(), 3);

    asked.clear();
    manager.AddDocumentMemory(400);  // 1300, target 1000: b declines, c reaches only 1000
    EXPECT_EQ(asked, (std::vector<FakeDocument*> {&b, &c, &d}));
    // Usage equal to the target does not end the walk: c takes 1300 to 1000, so d is asked as well
    // and leaves 700.
    EXPECT_EQ(manager.documentUsage(), 700u);
    EXPECT_TRUE(manager.FindInactiveDocument(&b));
    EXPECT_EQ(manager.inactiveDocumentCount(), 1);
}

TEST_F(MemoryManagerTest, WithoutDocumentCachingEveryAgreeingDocumentIsFreed)
{
    flags.docs = false;
    // The limit is far out of reach, so the walk can only come from the caching flag.
    MemoryManager manager(0, 1u << 30);
    std::vector<FakeDocument*> asked;
    FakeDocument a(manager, 10, false, &asked), b(manager, 10, true, &asked), c(manager, 10, false, &asked);
    for (FakeDocument* doc : {&a, &b, &c})
        manager.AddInactiveDocument(doc);
    // Adding memory is what starts the purge. The documents give back more than the one byte
    // counted here, which relies on usage stopping at zero.
    manager.AddDocumentMemory(1);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(manager.inactiveDocumentCount(), 1);
    EXPECT_TRUE(manager.FindInactiveDocument(&b));

    flags.autoRam = true;  // keeps documents within the limit again
    asked.clear();
    // The purge took a off the list, so it has to be added again; b is still listed, and neither
    // may be asked now.
    manager.AddInactiveDocument(&a);
    manager.AddDocumentMemory(1);
    EXPECT_TRUE(asked.empty());
}

TEST_F(MemoryManagerTest, AddingAListedDocumentMovesItToTheNewestEnd)
{
    MemoryManager manager(0, 0);
    std::vector<FakeDocument*> asked;
    // Both decline and hold no bytes, so a purge passes the whole list and the log shows its
    // order.
    FakeDocument a(manager, 0, true, &asked), b(manager, 0, true, &asked);
    manager.AddInactiveDocument(&a);
    manager.AddInactiveDocument(&b);
    manager.AddInactiveDocument(&a);
    EXPECT_EQ(manager.inactiveDocumentCount(), 2);
    manager.FreeDocuments(1);
    EXPECT_EQ(asked, (std::vector<FakeDocument*> {&b, &a}));
    manager.RemoveInactiveDocument(&a);
    // Removing a document that is no longer listed must do nothing.
    manager.RemoveInactiveDocument(&a);
    EXPECT_FALSE(manager.FindInactiveDocument(&a));
    EXPECT_EQ(manager.inactiveDocumentCount(), 1);
}

TEST_F(MemoryManagerTest, FruitlessPurgesTrimTheRegistryAtMostEveryTwentySeconds)
{
    MemoryManager manager(0, 0);
    CountingHooks hooks;
    MemoryPurgeHooks::Install(&hooks);
    g_now = 1000;
    manager.SetClock(FakeClock);
    // Moving the clock on by 4000 seconds keeps the time rule from holding back the first trim, so
    // only the purge count matters here.
    g_now = 5000;
    // With no documents listed, each call frees nothing and raises the count by one. The trim
    // needs a count above 20 before the call, which the 22nd call is the first to find.
    for (int i = 0; i < 21; ++i)
        manager.FreeDocuments(1);
    EXPECT_EQ(hooks.registryTrims, 0);  // the count before the 21st purge was 20
    manager.FreeDocuments(1);
    EXPECT_EQ(hooks.registryTrims, 1);
    EXPECT_EQ(manager.purgeCount(), 0);
    // Thirty purges exceed the count again, but the clock has not moved since the last trim.
    for (int i = 0; i < 30; ++i)
        manager.FreeDocuments(1);
    EXPECT_EQ(hooks.registryTrims, 1);  // not 20 seconds yet
    g_now += 21;
    // One purge is enough, because the count was kept while the time rule held the trim back.
    manager.FreeDocuments(1);
    EXPECT_EQ(hooks.registryTrims, 2);
}

TEST_F(MemoryManagerTest, CopiesComeFromTheCurrentPoolOrTheHeap)
{
    MemoryManager manager(0, 0);
    EXPECT_EQ(manager.StrDup(nullptr), nullptr);
    EXPECT_EQ(manager.StrDup(""), nullptr);  // heap: an empty text gives none
    char* heap = manager.StrDup("abc");
    EXPECT_STREQ(heap, "abc");
    // Copies made without a pool belong to the caller. Those made below belong to the pool and
    // must not be deleted.
    delete[] heap;
    char* cut = manager.StrNDup("abcdef", 3);
    EXPECT_STREQ(cut, "abc");
    delete[] cut;
    EXPECT_EQ(manager.Alloc(0), nullptr);

    MemoryPool pool;
    MemoryPool* previous = manager.SetCurrentPool(&pool);
    EXPECT_EQ(previous, nullptr);
    char* empty = manager.StrDup("");
    ASSERT_NE(empty, nullptr);  // a pool gives an empty copy
    EXPECT_STREQ(empty, "");
    EXPECT_STREQ(manager.StrDup("pooled"), "pooled");
    // The length is an upper bound; the copy ends at the terminator when the text is shorter.
    EXPECT_STREQ(manager.StrNDup("ab", 5), "ab");
    EXPECT_EQ(pool.chunkCount(), 1);
    // UsePool takes no manager, yet it changes the current pool of this one: false clears it and
    // true sets it.
    UsePool(&pool, false);
    EXPECT_EQ(manager.currentPool(), nullptr);
    UsePool(&pool, true);
    EXPECT_EQ(manager.currentPool(), &pool);
    // The pool is destroyed before the manager, so it must not remain the current one.
    manager.SetCurrentPool(previous);
}

TEST_F(MemoryManagerTest, CountedStringsCountTheirBytes)
{
    MemoryManager manager(0, 0);
    char* text = nullptr;
    manager.SetCountedString(&text, "hello");
    EXPECT_STREQ(text, "hello");
    // The terminator counts too: five letters make 6, and the empty text makes 1. A new text
    // replaces the bytes of the old one, so the count goes from 6 to 1 and not to 7.
    EXPECT_EQ(manager.countedStringBytes(), 6u);
    manager.SetCountedString(&text, "");
    EXPECT_EQ(manager.countedStringBytes(), 1u);
    manager.SetCountedString(&text, nullptr);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(manager.countedStringBytes(), 0u);
}

TEST_F(MemoryManagerTest, RecycledObjectsComeBack)
{
    MemoryManager manager(0, 0);
    std::vector<PainterWorkItem*> items;
    for (int i = 0; i < 45; ++i) {  // more than were made at construction
        items.push_back(manager.NewWorkItem());
        ASSERT_NE(items.back(), nullptr);
    }
    for (PainterWorkItem* item : items)
        manager.ReleaseWorkItem(item);
    // The object released last is handed out first.
    EXPECT_EQ(manager.NewWorkItem(), items.back());
    manager.ReleaseWorkItem(items.back());

    CssMatchEntry* entry = manager.NewCssMatchEntry();
    EXPECT_EQ(entry->pointer, nullptr);
    EXPECT_EQ(entry->word, 0u);
    // Leaves a value behind, to show that a recycled entry comes back cleared.
    entry->pointer = &manager;
    manager.ReleaseCssMatchEntry(entry);
    CssMatchEntry* again = manager.NewCssMatchEntry();
    EXPECT_EQ(again, entry);
    EXPECT_EQ(again->pointer, nullptr);
    manager.ReleaseCssMatchEntry(again);

    for (int i = 0; i < MemoryManager::kScratchBufferCount; ++i)
        ASSERT_NE(manager.ScratchBuffer(i), nullptr);
    EXPECT_EQ(manager.ScratchBuffer(3), nullptr);
    std::memset(manager.ScratchBuffer(2), 'x', MemoryManager::kScratchBufferSize);
}

TEST_F(MemoryManagerTest, UsageNeverDropsBelowZero)
{
    MemoryManager manager(1u << 30, 1u << 30);
    EXPECT_EQ(MemoryManager::Instance(), &manager);
    manager.AddOtherMemory(10);
    // The counters are unsigned, so 10 less 20 would wrap to a huge value if it were not held at
    // zero.
    manager.SubOtherMemory(20);
    manager.SubImageMemory(1);
    manager.SubDocumentMemory(1);
    EXPECT_EQ(manager.otherUsage() + manager.imageUsage() + manager.documentUsage(), 0u);
}

}  // namespace

namespace {

// Layout records as the layout engine would make them: each knows whether it was reset.
struct FakeRecord : ListElement {
    explicit FakeRecord(int* alive) : alive_(alive) { ++*alive_; }
    ~FakeRecord() override { --*alive_; }
    // Points into the factory, which therefore has to outlive every record.
    int* alive_;
    bool dirty = false;
    bool properties = false;
};

// Resetting clears only dirty. The properties flag has to survive, since it tells the two kinds of
// record apart.
struct FakeFactory : LayoutRecordFactory {
    int alive = 0;
    int resets = 0;
    ListElement* CreateLayoutElement() override { return new FakeRecord(&alive); }
    void ResetLayoutElement(ListElement* r) override
    {
        static_cast<FakeRecord*>(r)->dirty = false;
        ++resets;
    }
    ListElement* CreateLayoutProperties() override
    {
        auto* r = new FakeRecord(&alive);
        r->properties = true;
        return r;
    }
    void ResetLayoutProperties(ListElement* r) override
    {
        static_cast<FakeRecord*>(r)->dirty = false;
        ++resets;
    }
};

TEST(MemoryManagerLayout, RecordsAreResetAndRecycled)
{
    // Declared outside the block, so that it is still there when the manager deletes its records.
    FakeFactory factory;
    {
        MemoryManager manager(0, 0);
        EXPECT_EQ(manager.NewLayoutElement(), nullptr);  // no factory yet
        manager.SetLayoutRecordFactory(&factory);
        // Setting the factory fills both stocks at once: 100 elements and 100 properties.
        EXPECT_EQ(factory.alive, 200);
        EXPECT_EQ(manager.recycledLayoutElements(), 100);

        std::vector<FakeRecord*> taken;
        for (int i = 0; i < 101; ++i)  // one more than was made
            taken.push_back(static_cast<FakeRecord*>(manager.NewLayoutElement()));
        EXPECT_EQ(manager.recycledLayoutElements(), 0);
        EXPECT_EQ(factory.alive, 201);
        for (FakeRecord* r : taken) {
            EXPECT_FALSE(r->properties);
            // A record handed out must be unlinked from the stock, or the caller could not put it
            // in a list of its own.
            EXPECT_FALSE(r->InList());
            r->dirty = true;
            manager.ReleaseLayoutElement(r);
        }
        EXPECT_EQ(manager.recycledLayoutElements(), 101);  // kept until the manager goes
        auto* again = static_cast<FakeRecord*>(manager.NewLayoutElement());
        EXPECT_FALSE(again->dirty);
        manager.ReleaseLayoutElement(again);

        auto* props = static_cast<FakeRecord*>(manager.NewLayoutProperties());
        EXPECT_TRUE(props->properties);
        props->dirty = true;
        manager.ReleaseLayoutProperties(props);
        // One reset for each round trip: 101 elements, the one taken again, and one properties
        // record.
        EXPECT_EQ(factory.resets, 103);
        EXPECT_EQ(manager.recycledLayoutProperties(), 100);
    }
    EXPECT_EQ(factory.alive, 0);  // the manager deleted every record
}

}  // namespace
