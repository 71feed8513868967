// tests/net/tst_CrossSite.cpp
// The cross-site and refuse-cookies marks a load gets from the address that led to it.
#include "tests/net/NetFixture.h"

#include "core/prefs/Prefs.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRecord.h"

#include <gtest/gtest.h>

namespace {

// Each row of the table sets a cookie mode, a load address and a referrer, and gives the two marks
// that CheckCrossSite must leave on the load's state. The parameterised test creates both
// addresses in the fixture's registry, makes the load state, runs the check and reads the marks
// back. The two inheritance tests drive the same call from other inputs: marks already on the
// referring page's own load state, and a cookie mode set on the server entry. The modes have to be
// in place before the check runs.
struct CrossSiteCase {
    const char* name;
    int mode;              // "Enable Cookies"
    const char* address;   // the load
    const char* referrer;  // the page it came from, or "" for none
    bool crossSite;
    bool refuse;
};

const CrossSiteCase kCases[] = {
    {"same_domain_other_host", 1, "http://img.b.c/x", "http://www.b.c/", false, false},
    {"parent_domain_is_shorter", 1, "http://b.c/x", "http://www.b.c/", true, true},
    {"other_domain_refuses", 1, "http://x.d/x", "http://www.b.c/", true, true},
    {"same_host", 1, "http://www.b.c/x", "http://www.b.c/", false, false},
    {"case_is_ignored", 1, "http://IMG.B.C/x", "http://www.b.c/", false, false},
    {"deeper_host_of_same_domain", 1, "http://a.img.b.c/x", "http://www.b.c/", false, false},
    {"longer_unrelated_host", 1, "http://www.example.org/x", "http://www.b.c/", true, true},
    {"dotless_referrer_dotted_host", 1, "http://a.b/x", "http://intranet/", true, true},
    {"dotless_both_differ", 1, "http://other/x", "http://intranet/", true, true},
    {"one_dot_referrer_subhost", 1, "http://www.b.c/x", "http://b.c/", false, false},
    {"one_dot_referrer_suffix_not_a_label", 1, "http://xb.c/x", "http://b.c/", true, true},
    {"no_referrer", 1, "http://x.d/x", "", false, false},
    {"file_referrer_refuses", 3, "http://x.d/x", "file:///tmp/page.html", true, true},
    {"mode_3_compares_nothing", 3, "http://x.d/x", "http://www.b.c/", false, false},
    {"mode_7_refuses_only_for_host_modes", 7, "http://x.d/x", "http://www.b.c/", true, false},
    {"mode_2_refuses", 2, "http://x.d/x", "http://www.b.c/", true, true},
};

class CrossSiteTest : public tirel::test::NetFixture, public ::testing::WithParamInterface<CrossSiteCase> {};

TEST_P(CrossSiteTest, MarksFollowTheSites)
{
    const CrossSiteCase& c = GetParam();
    prefs->SetCookieMode(c.mode, 0);
    Url load = registry->GetUrl(c.address);
    // An empty referrer becomes a default Url, and then neither mark is expected even for a
    // foreign host.
    Url from = *c.referrer ? registry->GetUrl(c.referrer) : Url();
    ASSERT_TRUE(load.GetRep()->EnsureLoadState());
    UrlLoadState* state = load.GetRep()->GetLoadState();
    state->CheckCrossSite(from);
    EXPECT_EQ(state->GetCrossSite(), c.crossSite);
    EXPECT_EQ(state->GetRefuseCookies(), c.refuse);
}

INSTANTIATE_TEST_SUITE_P(Sites, CrossSiteTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CrossSiteCase>& info) { return info.param.name; });

class CrossSiteInheritTest : public tirel::test::NetFixture {};

TEST_F(CrossSiteInheritTest, ALoadFromACrossSitePageInheritsItsMarks)
{
    // Mode 3 compares no hosts, and both addresses share one anyway, so the marks can only come
    // from the page.
    prefs->SetCookieMode(3, 0);
    Url page = registry->GetUrl("http://www.b.c/");
    ASSERT_TRUE(page.GetRep()->EnsureLoadState());
    page.GetRep()->GetLoadState()->SetRefuseCookies(true);
    Url image = registry->GetUrl("http://www.b.c/i.gif");
    ASSERT_TRUE(image.GetRep()->EnsureLoadState());
    image.GetRep()->GetLoadState()->CheckCrossSite(page);
    EXPECT_TRUE(image.GetRep()->GetLoadState()->GetCrossSite());
    EXPECT_TRUE(image.GetRep()->GetLoadState()->GetRefuseCookies());

    // The image keeps its state from the first check, refusal included. Expecting false afterwards
    // shows that a new check overwrites the old mark instead of adding to it.
    page.GetRep()->GetLoadState()->SetRefuseCookies(false);
    page.GetRep()->GetLoadState()->SetCrossSite(true);
    image.GetRep()->GetLoadState()->CheckCrossSite(page);
    EXPECT_TRUE(image.GetRep()->GetLoadState()->GetCrossSite());
    EXPECT_FALSE(image.GetRep()->GetLoadState()->GetRefuseCookies());
}

TEST_F(CrossSiteInheritTest, ModeSevenRefusesWhereTheHostRefuses)
{
    prefs->SetCookieMode(7, 0);
    Url load = registry->GetUrl("http://x.d/x");
    // Mode 7 alone marks this pair cross-site without refusing, as the table shows; the server's
    // own mode 1 adds the refusal.
    load.GetRep()->GetServer()->SetCookieMode(1);
    ASSERT_TRUE(load.GetRep()->EnsureLoadState());
    load.GetRep()->GetLoadState()->CheckCrossSite(registry->GetUrl("http://www.b.c/"));
    EXPECT_TRUE(load.GetRep()->GetLoadState()->GetRefuseCookies());
}

}  // namespace
