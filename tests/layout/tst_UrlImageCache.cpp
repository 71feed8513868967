// tests/layout/tst_UrlImageCache.cpp
// The per-address image cache: entries, users, decoding while data arrives, moved addresses, resets and purging.
#include "core/memory/MemoryManager.h"
#include "core/prefs/CoreSettings.h"
#include "layout/images/UrlImage.h"
#include "layout/images/UrlImageCache.h"
#include "tests/layout/DecodingImageRep.h"
#include "tests/net/NetFixture.h"
#include "url/registry/HttpInformation.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

constexpr int kPng = 27;
constexpr int kHtml = 1;

// The memory preferences as a test sets them.
class MemorySettings : public CoreSettings {
public:
    // Both preferences start out false, so a test that sets neither purges without a memory limit.
    bool automaticRamCache() const override { return automatic; }
    bool cacheFigs() const override { return figs; }
    bool automatic = false;
    bool figs = false;
};

class UrlImageCacheTest : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        // The installed pointer refers to a member of this fixture, so TearDown must take it out
        // again before the fixture is destroyed.
        CoreSettings::Install(&settings);
    }
    void TearDown() override
    {
        CoreSettings::Install(nullptr);
        NetFixture::TearDown();
    }

    // An address whose data is the text, typed as the content type; loaded, or still loading.
    Url Stored(const char* name, const std::string& data, bool loading = false, int type = kPng)
    {
        Url url = registry->GetUrl(name);
        UrlRecord* record = url.GetRep();
        // A document uses it, as one does that shows the image: its stored data stays.
        record->IncUsed(1);
        // The load state must exist before data is written, because the calls below use it without
        // a null check.
        record->EnsureLoadState();
        record->SetContentType(type);
        if (!data.empty())
            record->GetLoadState()->WriteDocumentData(data.data(), data.size());
        // An address left loading keeps its data open for more; Finish adds the rest and ends it.
        if (loading)
            record->SetLoadStatus(URL_LOADING);
        else
            record->WriteDocumentDataFinished();
        return url;
    }
    void Finish(const Url& url, const std::string& more)
    {
        if (!more.empty())
            url.GetRep()->GetLoadState()->WriteDocumentData(more.data(), more.size());
        url.GetRep()->WriteDocumentDataFinished();
    }
    // The result is null for an image of another class or none, so the tests check that the image
    // is not empty before using it.
    static DecodingImageRep* Rep(const Image& image) { return dynamic_cast<DecodingImageRep*>(image.Rep()); }

    MemorySettings settings;
    DecodingImages decoding;
    // Members are destroyed in reverse order, so the cache, declared last, goes before the
    // decoding hook and the settings.
    UrlImageCache cache;
};

TEST_F(UrlImageCacheTest, TheFirstCacheIsTheProcesssUntilItGoes)
{
    EXPECT_EQ(UrlImageCache::Current(), &cache);
    {
        // A later cache neither takes over as the current one nor clears it when it is destroyed.
        UrlImageCache second;
        EXPECT_EQ(UrlImageCache::Current(), &cache);
    }
    EXPECT_EQ(UrlImageCache::Current(), &cache);
}

TEST_F(UrlImageCacheTest, ALoadingAddressWithoutEntryGivesTheEmptyImageAndMakesNoEntry)
{
    // Asking for the image is not enough to make an entry while data is still arriving; AddUser
    // makes one at once and counts its caller as the first user.
    const Url url = Stored("http://h/a.png", "IMG 3", true);
    EXPECT_TRUE(cache.GetImage(url).IsEmpty());
    EXPECT_EQ(cache.GetEntryCount(), 0);
    cache.AddUser(url);
    ASSERT_NE(cache.Find(url.GetRep()), nullptr);
    EXPECT_EQ(cache.Find(url.GetRep())->GetUsers(), 1);
    EXPECT_TRUE(cache.GetImage(Url()).IsEmpty());
}

TEST_F(UrlImageCacheTest, ALoadedAddressDecodesInOneCallAndIsSharedAfterwards)
{
    const Url url = Stored("http://h/a.png", "IMG 3x4 ok");
    const Image first = cache.GetImage(url);
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_TRUE(first.Rep()->IsDecoded());
    EXPECT_EQ(first.Rep()->GetWidth(), 3);
    EXPECT_EQ(first.Rep()->GetHeight(), 4);
    ASSERT_NE(first.Rep()->GetUrl(), nullptr);
    EXPECT_EQ(first.Rep()->GetUrl()->GetRep(), url.GetRep());
    // The number of decoder calls is noted so that the second request can be shown to add none.
    const int calls = Rep(first)->calls;
    const Image second = cache.GetImage(url);
    EXPECT_EQ(second.Rep(), first.Rep());
    EXPECT_EQ(Rep(second)->calls, calls);
    EXPECT_EQ(cache.GetEntryCount(), 1);
    EXPECT_TRUE(cache.Find(url.GetRep())->HeaderSeen());
}

TEST_F(UrlImageCacheTest, WhileLoadingEachCallDecodesWhatArrivedAndTheEndCompletesIt)
{
    // The data stops in the middle of the size: a width has arrived but no height, so the image
    // exists without a size.
    const Url url = Stored("http://h/a.png", "IMG 5x", true);
    cache.AddUser(url);
    // DecodeUrl answers true while more data may come, and false once the decode is over.
    EXPECT_TRUE(cache.DecodeUrl(url.GetRep()));
    const Image image = cache.GetImage(url);
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_FALSE(image.Rep()->IsDecoded());
    EXPECT_FALSE(image.Rep()->HasSize());
    Finish(url, "6 ok");
    EXPECT_FALSE(cache.DecodeUrl(url.GetRep()));
    EXPECT_TRUE(image.Rep()->IsDecoded());
    EXPECT_EQ(image.Rep()->GetWidth(), 5);
    // The 6 bytes that came first and the 4 that Finish adds make 10. A larger count would mean
    // that the decoder had been fed from the start again.
    EXPECT_EQ(Rep(image)->bytes, std::string("IMG 5x6 ok").size());
    EXPECT_FALSE(cache.Find(url.GetRep())->HasReader());
}

TEST_F(UrlImageCacheTest, DataThatEndsEarlyKeepsWhatDecodedAndIsNotRestarted)
{
    const Url url = Stored("http://h/cut.png", "IMG 7x8 cut", true);
    cache.AddUser(url);
    cache.DecodeUrl(url.GetRep());
    // The load fails without the data being marked finished, and the next GetImage must still
    // bring the decode to its end.
    url.GetRep()->SetLoadStatus(URL_LOAD_FAILED);
    const Image image = cache.GetImage(url);
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_TRUE(image.Rep()->IsDecoded());
    EXPECT_EQ(image.Rep()->GetWidth(), 7);
    const size_t bytes = Rep(image)->bytes;
    // Repeated requests for a failed address return the same image and feed it no more bytes, so
    // painting it again costs no new decode.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cache.GetImage(url).Rep(), image.Rep());
    EXPECT_EQ(Rep(image)->bytes, bytes);
}

TEST_F(UrlImageCacheTest, AnAddressThatIsNotAnImageKeepsTheEmptyImage)
{
    const Url url = Stored("http://h/page.png", "<html>not found</html>", false, kHtml);
    cache.AddUser(url);
    EXPECT_TRUE(cache.GetImage(url).IsEmpty());
    EXPECT_FALSE(cache.DecodeUrl(url.GetRep()));
    // The content type alone rules the address out: the decoder is not called even once, although
    // there is data and a user.
    EXPECT_EQ(DecodingImageRep::s_calls, 0);
}

TEST_F(UrlImageCacheTest, GarbageUnderAnImageTypeDecodesWithoutASize)
{
    // The hex escape ends at 'P', which is not a hex digit, so the first byte is 0x89 followed by
    // plain text.
    const Url url = Stored("http://h/bad.png", "\x89PNG garbage");
    const Image image = cache.GetImage(url);
    ASSERT_FALSE(image.IsEmpty());
    // Decoded just means that no more will come, so code that needs dimensions must ask HasSize as
    // well.
    EXPECT_TRUE(image.Rep()->IsDecoded());
    EXPECT_FALSE(image.Rep()->HasSize());
}

TEST_F(UrlImageCacheTest, AMovedImageDecodesUnderItsTargetOnly)
{
    const Url target = Stored("http://h/b.png", "IMG 2x2 ok");
    const Url moved = Stored("http://h/a.png", "moved", false, kHtml);
    // The move is set directly in the HTTP information, with no request made; the check below
    // makes sure the record resolves to its target before the cache is tested.
    moved.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = target;
    ASSERT_EQ(moved.GetRep()->GetRep(true), target.GetRep());
    cache.AddUser(moved);
    const Image image = cache.GetImage(moved);
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(image.Rep()->GetUrl()->GetRep(), target.GetRep());
    EXPECT_EQ(cache.GetImage(target).Rep(), image.Rep());
    // The moved address's own entry holds its users and decodes nothing.
    ASSERT_NE(cache.Find(moved.GetRep()), nullptr);
    EXPECT_TRUE(cache.Find(moved.GetRep())->GetImage().IsEmpty());
    EXPECT_EQ(cache.Find(moved.GetRep())->GetUsers(), 1);
    // Requests under both addresses led to one decoder call, so the image is shared and not
    // decoded for each address.
    EXPECT_EQ(DecodingImageRep::s_calls, 1);
}

TEST_F(UrlImageCacheTest, ChangeUsersNeverGoesBelowZeroAndAnswersFalseWithoutEntry)
{
    const Url url = Stored("http://h/a.png", "IMG 1x1 ok");
    EXPECT_FALSE(cache.ChangeUsers(url, 1));
    cache.AddUser(url);
    cache.AddUser(url);
    // Two users less a million would be far below zero; the count stops at 0.
    EXPECT_TRUE(cache.ChangeUsers(url, -1000000));
    EXPECT_EQ(cache.Find(url.GetRep())->GetUsers(), 0);
    // INT32_MIN has no positive counterpart in 32 bits, so code that negates the change to compare
    // it would overflow.
    EXPECT_TRUE(cache.ChangeUsers(url, INT32_MIN));
    EXPECT_EQ(cache.Find(url.GetRep())->GetUsers(), 0);
    // The first call brings the count from 0 to INT32_MAX, and the second would overflow; the
    // count stays at the maximum.
    EXPECT_TRUE(cache.ChangeUsers(url, INT32_MAX));
    EXPECT_TRUE(cache.ChangeUsers(url, INT32_MAX));
    EXPECT_EQ(cache.Find(url.GetRep())->GetUsers(), INT32_MAX);
}

TEST_F(UrlImageCacheTest, ResetMakesTheNextDecodeStartAnew)
{
    const Url url = Stored("http://h/a.png", "IMG 1x1 ok");
    // This handle stays alive to the end of the test, so the new image cannot get the old one's
    // memory and the pointer comparison below means something.
    const Image old = cache.GetImage(url);
    cache.ResetImage(url.GetRep(), false);
    EXPECT_TRUE(cache.Find(url.GetRep())->GetImage().IsEmpty());
    const Image fresh = cache.GetImage(url);
    ASSERT_FALSE(fresh.IsEmpty());
    EXPECT_NE(fresh.Rep(), old.Rep());
    EXPECT_TRUE(fresh.Rep()->IsDecoded());
}

TEST_F(UrlImageCacheTest, ResetKeepsARunningDecodeUnlessItsReaderIsDropped)
{
    const Url url = Stored("http://h/a.png", "IMG 4x", true);
    cache.AddUser(url);
    cache.DecodeUrl(url.GetRep());
    const Image running = cache.GetImage(url);
    // Without the second argument set, a reset leaves a decode in progress alone; with it, both
    // the reader and the partly decoded image go.
    cache.ResetImage(url.GetRep(), false);
    EXPECT_EQ(cache.Find(url.GetRep())->GetImage().Rep(), running.Rep());
    cache.ResetImage(url.GetRep(), true);
    EXPECT_TRUE(cache.Find(url.GetRep())->GetImage().IsEmpty());
    EXPECT_FALSE(cache.Find(url.GetRep())->HasReader());
}

// The addresses of the entries, least recently used first.
std::string Order(const UrlImageCache& cache)
{
    std::string text;
    for (ListElement* e = cache.GetEntries().First(); e; e = e->NextElement())
        text += std::string(static_cast<UrlImage*>(e)->GetUrl().Name(0)).substr(9) + " ";
    return text;
}

TEST_F(UrlImageCacheTest, MoveToEndMakesAnImageTheMostRecentlyUsed)
{
    const Image a = cache.GetImage(Stored("http://h/a.png", "IMG 1x1 ok"));
    const Image b = cache.GetImage(Stored("http://h/b.png", "IMG 1x1 ok"));
    EXPECT_EQ(Order(cache), "a.png b.png ");
    cache.MoveToEnd(a);
    EXPECT_EQ(Order(cache), "b.png a.png ");
    // An empty image belongs to no entry, and moving it must leave the order as it is.
    cache.MoveToEnd(Image());
    EXPECT_EQ(Order(cache), "b.png a.png ");
}

TEST_F(UrlImageCacheTest, APurgeWithoutTheMemoryPreferencesDropsEveryUnusedImage)
{
    const Url used = Stored("http://h/used.png", "IMG 1x1 ok");
    const Url shown = Stored("http://h/shown.png", "IMG 1x1 ok");
    const Url held = Stored("http://h/held.png", "IMG 1x1 ok");
    cache.AddUser(used);
    cache.GetImage(used);
    // The returned image is a temporary that is gone after this statement, so the shown count
    // alone protects this entry, as the user count does for the one before.
    cache.GetImage(shown).Rep()->IncShown(nullptr);
    // This entry has no user and is not shown; the local handle is what keeps it through both
    // purges.
    const Image holding = cache.GetImage(held);
    for (int i = 0; i < 5; ++i)
        cache.GetImage(Stored(("http://h/unused" + std::to_string(i) + ".png").c_str(), "IMG 1x1 ok"));
    cache.AddUser(Stored("http://h/empty.png", "", true));
    // Three images with a reason to stay, five without and the one still loading, which has a user
    // but no data.
    EXPECT_EQ(cache.GetEntryCount(), 9);
    cache.Purge();
    // In use, shown or held elsewhere: kept.
    EXPECT_EQ(Order(cache), "used.png shown.png held.png empty.png ");
    cache.Find(shown.GetRep())->GetImage().Rep()->DecShown(nullptr);
    cache.Purge();
    EXPECT_EQ(Order(cache), "used.png held.png empty.png ");
}

TEST_F(UrlImageCacheTest, WithTheMemoryPreferencesAPurgeStopsWithinTheLimit)
{
    for (int i = 0; i < 3; ++i)
        cache.GetImage(Stored(("http://h/i" + std::to_string(i) + ".png").c_str(), "IMG 1x1 ok"));
    settings.figs = true;
    // With no image memory counted yet, usage is within the limit and the purge keeps all three
    // images, though none has a user. Adding 150 takes it past 100, the first of the two numbers,
    // while it stays below the second.
    MemoryManager memory(100, 1000);
    cache.Purge();
    EXPECT_EQ(cache.GetEntryCount(), 3);
    memory.AddImageMemory(150);
    cache.Purge();
    // Usage stays above the limit (the images here count nothing), so every unused one goes.
    EXPECT_EQ(cache.GetEntryCount(), 0);
}

}  // namespace
}  // namespace tirel::test
