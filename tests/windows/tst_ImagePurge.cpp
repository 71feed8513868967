// tests/windows/tst_ImagePurge.cpp
// The memory manager's image check purges the image cache through the installed hooks: unused decoded images go, used ones stay.
#include "core/memory/MemoryManager.h"
#include "core/prefs/CoreSettings.h"
#include "layout/images/ImageRep.h"
#include "layout/images/UrlImage.h"
#include "layout/images/UrlImageCache.h"
#include "layout/images/decoders/ImageFormats.h"
#include "tests/layout/ImageTestData.h"
#include "tests/net/NetFixture.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "windows/documents/ImageCacheHooks.h"

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

// The field automatic starts false and can be changed after the object is installed, so one test
// runs with the preference off and the other switches it on first.
class MemorySettings : public CoreSettings {
public:
    bool automaticRamCache() const override { return automatic; }
    bool cacheFigs() const override { return false; }
    bool automatic = false;
};

class ImagePurge : public NetFixture {
protected:
    void SetUp() override
    {
        // The base goes first because StoredPng needs its registry. TearDown undoes the steps in
        // reverse, so hooks and settings are uninstalled while the members behind them still
        // exist.
        NetFixture::SetUp();
        CoreSettings::Install(&settings);
        hooks.InstallAll(true);
    }
    void TearDown() override
    {
        hooks.InstallAll(false);
        CoreSettings::Install(nullptr);
        NetFixture::TearDown();
    }
    // A loaded PNG address whose data a document holds.
    Url StoredPng(const char* name)
    {
        Url url = registry->GetUrl(name);
        UrlRecord* record = url.GetRep();
        record->IncUsed(1);
        record->EnsureLoadState();
        record->SetContentType(27);
        // The last two numbers are the size, 5 x 4, which the tests read back as width 5 and
        // height 4.
        const std::string png = TestPng(2, 8, false, 5, 4).Bytes();
        record->GetLoadState()->WriteDocumentData(png.data(), png.size());
        record->WriteDocumentDataFinished();
        return url;
    }

    MemorySettings settings;
    const ImageFormats formats;
    UrlImageCache cache;
    // Built from cache, so it must stay declared after it: members are constructed in this order
    // and destroyed in reverse.
    ImageCacheHooks hooks {cache};
    MemoryManager memory {0, 0};
};

TEST_F(ImagePurge, TheImageCheckDropsEveryUnusedDecodedImage)
{
    const Url used = StoredPng("http://127.0.0.1:9/used.png");
    // Only this address gets a user. The four made in the loop get none, and that is what decides
    // which entries survive the check.
    cache.AddUser(used);
    EXPECT_TRUE(cache.GetImage(used).Rep()->IsDecoded());
    for (int i = 0; i < 4; ++i) {
        const Image image = cache.GetImage(StoredPng(("http://127.0.0.1:9/u" + std::to_string(i) + ".png").c_str()));
        EXPECT_EQ(image.Rep()->GetWidth(), 5);
    }
    // One used image and four unused ones. Without this count the later drop to 1 would not prove
    // that anything was purged.
    EXPECT_EQ(cache.GetEntryCount(), 5);
    memory.CheckImageMemory();
    EXPECT_EQ(cache.GetEntryCount(), 1);
    UrlImage* kept = cache.Find(used.GetRep());
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->GetImage().Rep()->IsDecoded());
    EXPECT_EQ(kept->GetImage().Rep()->GetHeight(), 4);
}

TEST_F(ImagePurge, WithinTheLimitTheMemoryPreferenceKeepsThem)
{
    settings.automatic = true;
    // 1 << 20 is 1048576, far more than one 5 x 4 image takes, so the entry stays although nobody
    // was added as its user.
    memory.SetImageMemoryLimit(1 << 20);
    cache.GetImage(StoredPng("http://127.0.0.1:9/a.png"));
    memory.CheckImageMemory();
    EXPECT_EQ(cache.GetEntryCount(), 1);
}

}  // namespace
}  // namespace tirel::test
