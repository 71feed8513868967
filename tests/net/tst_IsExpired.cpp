// tests/net/tst_IsExpired.cpp
// Whether a stored copy must be fetched again: every rule in turn, the three modes and the
// redirect checks, under more than one time zone.
#include "NetFixture.h"
#include "tests/support/TimeZoneGuard.h"

#include "url/registry/HttpInformation.h"
#include "url/stores/LocalFileStore.h"
#include "url/stores/MemoryCacheStore.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace {

// What a case changes on a fresh, fully stored http load of an HTML page.
struct Load {
    UrlLoadState* state;
    HttpInformation* http;
    Prefs* prefs;
    UrlRegistry* registry;
    time_t now;
};

struct ExpiryCase {
    const char* name;
    const char* address;
    std::function<void(Load&)> change;
    bool inlineLoad;
    bool expired;
};

const ExpiryCase kCases[] = {
    {"fresh_page", "http://h/page", nullptr, false, false},
    {"must_revalidate", "http://h/page", [](Load& l) { l.state->SetMustRevalidate(true); }, false, true},
    {"post_is_never_expired", "http://h/page",
     [](Load& l) {
         l.http->method = 1;
         l.http->status = 500;
         l.state->SetCurrentStore(nullptr);
         l.state->SetCurrentStore(nullptr);
     },
     false, false},
    {"post_with_must_revalidate", "http://h/page",
     [](Load& l) {
         l.http->method = 1;
         l.state->SetMustRevalidate(true);
     },
     false, true},
    {"no_store_and_no_redirect", "http://h/page",
     [](Load& l) {
         l.state->SetCurrentStore(nullptr);
         l.state->SetCurrentStore(nullptr);
     },
     false, true},
    {"redirected_without_store", "http://h/page",
     [](Load& l) {
         l.state->SetCurrentStore(nullptr);
         l.state->SetCurrentStore(nullptr);
         l.http->movedTo = l.registry->GetUrl("http://h/other");
         l.prefs->SetAlwaysCheckRedirect(0);
     },
     false, true},
    {"status_304", "http://h/page", [](Load& l) { l.http->status = 304; }, false, false},
    {"status_307", "http://h/page", [](Load& l) { l.http->status = 307; }, false, false},
    {"status_206", "http://h/page", [](Load& l) { l.http->status = 206; }, false, true},
    {"status_404", "http://h/page", [](Load& l) { l.http->status = 404; }, false, true},
    {"redirect_checked", "http://h/page", [](Load& l) { l.http->movedTo = l.registry->GetUrl("http://h/x"); }, false,
     true},
    {"redirect_not_checked", "http://h/page",
     [](Load& l) {
         l.http->movedTo = l.registry->GetUrl("http://h/x");
         l.prefs->SetAlwaysCheckRedirect(0);
     },
     false, false},
    {"image_redirect_checked", "http://h/pic.gif",
     [](Load& l) {
         l.state->SetContentType(6);
         l.http->movedTo = l.registry->GetUrl("http://h/x.gif");
         l.prefs->SetAlwaysCheckRedirect(0);
     },
     true, true},
    {"image_redirect_not_checked", "http://h/pic.gif",
     [](Load& l) {
         l.state->SetContentType(6);
         l.http->movedTo = l.registry->GetUrl("http://h/x.gif");
         l.prefs->SetAlwaysCheckRedirectImages(0);
     },
     true, false},
    {"local_file_store", "http://h/page",
     [](Load& l) { l.state->SetCurrentStore(std::make_unique<LocalFileStore>(l.state->GetRecord(), "/dev/null")); },
     false, true},
    {"expiry_passed", "http://h/page", [](Load& l) { l.http->expiry = l.now - 10; }, false, true},
    {"expiry_to_come", "http://h/page", [](Load& l) { l.http->expiry = l.now + 3600; }, false, false},
    {"age_within_five_hours", "http://h/page", [](Load& l) { l.state->SetLoadTime(l.now - 5 * 3600 + 60); }, false,
     false},
    {"age_beyond_five_hours", "http://h/page", [](Load& l) { l.state->SetLoadTime(l.now - 5 * 3600 - 60); }, false,
     true},
    {"age_header_counts", "http://h/page",
     [](Load& l) {
         l.state->SetLoadTime(l.now - 5 * 3600 + 60);
         l.http->age = 400;
     },
     false, true},
    {"docs_mode_always", "http://h/page", [](Load& l) { l.prefs->SetDiskCacheModification(1, 2, 2); }, false, true},
    {"docs_mode_never", "http://h/page",
     [](Load& l) {
         l.prefs->SetDiskCacheModification(0, 2, 2);
         l.state->SetLoadTime(l.now - 30 * 86400);
     },
     false, false},
    {"docs_expiry_of_one_minute", "http://h/page",
     [](Load& l) {
         l.prefs->SetDocsExpiry(0, 0, 1);
         l.state->SetLoadTime(l.now - 120);
     },
     false, true},
    {"figs_mode_for_gif", "http://h/p.gif",
     [](Load& l) {
         l.state->SetContentType(6);
         l.prefs->SetDiskCacheModification(2, 1, 2);
     },
     true, true},
    {"figs_mode_for_png", "http://h/p.png",
     [](Load& l) {
         l.state->SetContentType(27);
         l.prefs->SetDiskCacheModification(2, 1, 2);
     },
     true, true},
    {"figs_mode_spares_html", "http://h/page", [](Load& l) { l.prefs->SetDiskCacheModification(2, 1, 1); }, false,
     false},
    {"other_mode_for_text", "http://h/t.txt",
     [](Load& l) {
         l.state->SetContentType(5);
         l.prefs->SetDiskCacheModification(2, 2, 1);
     },
     false, true},
    {"other_expiry_for_css", "http://h/s.css",
     [](Load& l) {
         l.state->SetContentType(29);
         l.prefs->SetOtherExpiry(1, 0, 0);
         l.state->SetLoadTime(l.now - 86400 + 60);
     },
     false, false},
    {"https_like_http", "https://h/page", [](Load& l) { l.http->status = 500; }, false, true},
    {"http_without_load_time", "http://h/page",
     [](Load& l) {
         l.state->SetLoadTime(0);
         l.state->SetMustRevalidate(true);
     },
     false, false},
    {"file_is_never_expired", "file:///tmp/x.html", nullptr, false, false},
    {"file_without_store", "file:///tmp/x.html",
     [](Load& l) {
         l.state->SetCurrentStore(nullptr);
         l.state->SetCurrentStore(nullptr);
     },
     false, true},
    {"ftp_memory_store", "ftp://h/f.txt", nullptr, false, false},
    {"ftp_local_file_store", "ftp://h/f.txt",
     [](Load& l) { l.state->SetCurrentStore(std::make_unique<LocalFileStore>(l.state->GetRecord(), "/dev/null")); },
     false, true},
};

struct ZoneCase {
    const ExpiryCase* expiry;
    const char* zone;
};

class IsExpiredTest : public tirel::test::NetFixture, public ::testing::WithParamInterface<ZoneCase> {
protected:
    void SetUp() override
    {
        zone.emplace(GetParam().zone);
        NetFixture::SetUp();
    }
    void TearDown() override
    {
        NetFixture::TearDown();
        zone.reset();
    }
    std::optional<tirel::test::TimeZoneGuard> zone;
};

TEST_P(IsExpiredTest, FollowsTheRules)
{
    const ExpiryCase& c = *GetParam().expiry;
    Url url = registry->GetUrl(c.address);
    UrlRecord* record = url.GetRep();
    EXPECT_TRUE(record->IsExpired(c.inlineLoad));  // never loaded
    ASSERT_TRUE(record->EnsureLoadState());
    UrlLoadState* state = record->GetLoadState();
    const time_t now = std::time(nullptr);
    auto store = std::make_unique<MemoryCacheStore>(record);
    store->AddData("<p>stored", 9);
    store->SetFinished();
    state->SetCurrentStore(std::move(store));
    state->SetLoadTime(now - 60);
    state->SetContentType(0);
    record->SetLoadStatus(URL_LOADED);
    HttpInformation* http = state->GetHttpInfo();
    http->status = 200;
    Load load {state, http, prefs.get(), registry.get(), now};
    if (c.change)
        c.change(load);
    EXPECT_EQ(record->IsExpired(c.inlineLoad), c.expired);
    http->movedTo = Url();
    record->DeleteLoadState();
}

std::vector<ZoneCase> AllZoneCases()
{
    std::vector<ZoneCase> all;
    for (const char* zone : {"UTC", "America/New_York"}) {
        for (const ExpiryCase& c : kCases)
            all.push_back({&c, zone});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Rules, IsExpiredTest, ::testing::ValuesIn(AllZoneCases()),
                         [](const ::testing::TestParamInfo<ZoneCase>& info) {
                             std::string zone = info.param.zone;
                             for (char& ch : zone) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return std::string(info.param.expiry->name) + "_" + zone;
                         });

TEST(IsExpiredUnique, AUniqueRecordIsExpired)
{
    UrlRegistry registry;
    Url url = registry.MakeUrl(nullptr, "http://h/unique", nullptr, true);
    UrlRecord* record = url.GetRep();
    ASSERT_TRUE(record->EnsureLoadState());
    UrlLoadState* state = record->GetLoadState();
    auto store = std::make_unique<MemoryCacheStore>(record);
    store->AddData("x", 1);
    state->SetCurrentStore(std::move(store));
    state->SetLoadTime(std::time(nullptr));
    state->GetHttpInfo()->status = 200;
    EXPECT_TRUE(record->IsExpired(false));
    // The same without the unique mark.
    record->SetFlag(URL_FLAG_UNIQUE, false);
    EXPECT_FALSE(record->IsExpired(false));
    record->SetFlag(URL_FLAG_UNIQUE, true);
}

}  // namespace
