// tests/net/tst_Cookies.cpp
// The cookie rules: domains, paths, ports, expiry, bad bytes, modes, limits and the Cookie value.
#include "CookieFixture.h"

#include "comm/http/HttpHeaderList.h"
#include "core/prefs/Prefs.h"
#include "url/registry/ServerEntry.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::CookieFixture;

// One value handed to the store. The v1 rows pass version 1, most often to use Max-Age or Port;
// the default 0 lets the other rows leave it out.
struct SetStep {
    const char* address;
    std::string text;
    int version = 0;
};

// Steps run in order before the single request, so a later step can replace or remove what an
// earlier one stored. Mode 3 means the preference is not touched.
struct RuleCase {
    const char* name;
    std::vector<SetStep> steps;
    const char* request;
    std::string expected;  // the Cookie value, or "<none>"
    int mode = 3;
};

class CookieRules : public CookieFixture, public testing::WithParamInterface<RuleCase> {};

TEST_P(CookieRules, StoreThenSend)
{
    const RuleCase& c = GetParam();
    // The mode is set before any step, so it governs storing as well as sending.
    if (c.mode != 3)
        prefs->SetCookieMode(c.mode, 0);
    // Results of Set are ignored, as many rows expect a refusal; it is the Cookie value that
    // decides, and a failure prints what was stored.
    for (const SetStep& step : c.steps)
        Set(step.address, step.text, step.version);
    EXPECT_EQ(Header(c.request), c.expected) << Dump();
}

// With a= in front the text is 4092 bytes and is kept; five more make 4097, just above the limit
// of 4096. It must stay above the table, since objects in one file are initialised in order and
// two rows copy it.
const std::string kLong(4090, 'x');

const RuleCase kRuleCases[] = {
    {"host_only_sent_below_its_directory", {{"http://www.b.c/docs/x.html", "id=7"}}, "http://www.b.c/docs/y", "id=7"},
    {"host_only_not_sent_elsewhere", {{"http://www.b.c/a/b/c.html", "id=7"}}, "http://www.b.c/a/x", "<none>"},
    {"host_only_sent_deeper", {{"http://www.b.c/a/b/c.html", "id=7"}}, "http://www.b.c/a/b/d/e", "id=7"},
    {"host_only_not_sent_to_subdomain", {{"http://b.c/", "id=7"}}, "http://www.b.c/", "<none>"},
    {"index_page_gives_root_path", {{"http://www.b.c/index.html", "id=7"}}, "http://www.b.c/other", "id=7"},
    {"deeper_paths_first",
     {{"http://www.b.c/", "a=1"}, {"http://www.b.c/docs/x", "b=2"}, {"http://www.b.c/docs/x", "c=3; Path=/docs"}},
     "http://www.b.c/docs/y",
     "b=2; c=3; a=1"},
    {"given_path_serves_longer_names", {{"http://www.b.c/docs/x", "p=1; Path=/doc"}}, "http://www.b.c/docs/y", "p=1"},
    {"given_path_must_begin_the_record_path",
     {{"http://www.b.c/a/b.html", "p=1; Path=/x"}},
     "http://www.b.c/x/y",
     "<none>"},
    {"domain_host_tail_accepted", {{"http://www.b.c/", "a=1; Domain=b.c"}}, "http://other.b.c/", "a=1"},
    {"domain_leading_dot_skipped", {{"http://www.b.c/", "a=1; Domain=.b.c"}}, "http://x.b.c/", "a=1"},
    {"domain_equal_to_host", {{"http://www.b.c/", "a=1; Domain=WWW.b.c"}}, "http://x.www.b.c/", "a=1"},
    {"domain_not_at_label_boundary", {{"http://www.xb.c/", "a=1; Domain=b.c"}}, "http://www.b.c/", "<none>"},
    {"domain_not_of_the_host", {{"http://www.b.c/", "a=1; Domain=d.c"}}, "http://www.d.c/", "<none>"},
    {"domain_without_dot", {{"http://www.b.c/", "a=1; Domain=c"}}, "http://www.b.c/", "<none>"},
    {"domain_empty_after_dots", {{"http://www.b.c/", "a=1; Domain=.."}}, "http://www.b.c/", "<none>"},
    {"domain_public_suffix_refused",
     {{"http://www.example.co.uk/", "a=1; Domain=co.uk"}},
     "http://www.example.co.uk/",
     "<none>"},
    {"domain_registrable_under_public_suffix",
     {{"http://www.example.co.uk/", "a=1; Domain=example.co.uk"}},
     "http://shop.example.co.uk/",
     "a=1"},
    {"domain_two_labels_up_under_generic",
     {{"http://a.b.example.com/", "a=1; Domain=example.com"}},
     "http://www.example.com/",
     "a=1"},
    {"domain_two_labels_up_elsewhere",
     {{"http://a.b.example.test/", "a=1; Domain=example.test"}},
     "http://a.b.example.test/",
     "<none>"},
    {"domain_of_a_public_suffix_host_is_host_only",
     {{"http://co.uk/", "a=1; Domain=co.uk"}},
     "http://www.co.uk/",
     "<none>"},
    {"domain_of_a_public_suffix_host_sent_to_itself", {{"http://co.uk/", "a=1; Domain=co.uk"}}, "http://co.uk/", "a=1"},
    {"numeric_host_tail_refused", {{"http://10.0.0.1/", "a=1; Domain=0.0.1"}}, "http://10.0.0.1/", "<none>"},
    {"numeric_host_itself", {{"http://10.0.0.1/", "a=1"}}, "http://10.0.0.1/x", "a=1"},
    {"dotless_host", {{"http://intranet/", "a=1"}}, "http://intranet/x", "a=1"},
    {"dotless_host_names_itself", {{"http://intranet/", "a=1; Domain=intranet"}}, "http://intranet/", "a=1"},
    {"dotless_host_names_local", {{"http://intranet/", "a=1; Domain=intranet.local"}}, "http://intranet/", "a=1"},
    {"dotless_host_names_another", {{"http://intranet/", "a=1; Domain=other"}}, "http://other/", "<none>"},
    {"secure_not_over_http", {{"https://www.b.c/", "s=1; Secure"}}, "http://www.b.c/", "<none>"},
    {"secure_over_https", {{"https://www.b.c/", "s=1; secure"}}, "https://www.b.c/", "s=1"},
    {"control_byte_in_value",
     {{"http://www.b.c/",
       "a=b\x01"
       "c"}},
     "http://www.b.c/",
     "<none>"},
    {"line_feed_in_value", {{"http://www.b.c/", "a=b\nX-Evil: 1"}}, "http://www.b.c/", "<none>"},
    {"delete_byte_in_name", {{"http://www.b.c/", "a\x7f=b"}}, "http://www.b.c/", "<none>"},
    {"control_byte_in_path", {{"http://www.b.c/a\x02/x", "a=b; Path=/a\x02"}}, "http://www.b.c/a\x02/y", "<none>"},
    {"tab_in_value_kept", {{"http://www.b.c/", "a=b\tc"}}, "http://www.b.c/", "a=b\tc"},
    {"empty_name_refused", {{"http://www.b.c/", "=v"}}, "http://www.b.c/", "<none>"},
    {"no_parameter", {{"http://www.b.c/", " ; ; "}}, "http://www.b.c/", "<none>"},
    {"absent_value_is_empty", {{"http://www.b.c/", "flag"}}, "http://www.b.c/", "flag="},
    {"netscape_expires_keeps_comma",
     {{"http://www.b.c/", "a=1; expires=Wed, 01 Jan 2031 00:00:00 GMT"}},
     "http://www.b.c/",
     "a=1"},
    {"expired_date_not_stored",
     {{"http://www.b.c/", "a=1; expires=Wed, 01 Jan 2020 00:00:00 GMT"}},
     "http://www.b.c/",
     "<none>"},
    {"expired_date_removes_stored",
     {{"http://www.b.c/", "a=1"},
      {"http://www.b.c/", "b=2"},
      {"http://www.b.c/", "a=x; expires=Wed, 01 Jan 2020 00:00:00 GMT"}},
     "http://www.b.c/",
     "b=2"},
    {"unreadable_date_refused", {{"http://www.b.c/", "a=1; expires=someday"}}, "http://www.b.c/", "<none>"},
    {"same_name_replaces", {{"http://www.b.c/", "a=1"}, {"http://www.b.c/", "a=2"}}, "http://www.b.c/", "a=2"},
    {"value_of_4096_bytes_kept", {{"http://www.b.c/", "a=" + kLong}}, "http://www.b.c/", "a=" + kLong},
    {"text_above_4096_bytes_refused", {{"http://www.b.c/", "a=" + kLong + "xxxxx"}}, "http://www.b.c/", "<none>"},
    {"v1_max_age_zero_removes",
     {{"http://www.b.c/", "a=1", 1}, {"http://www.b.c/", "a=1; Max-Age=0", 1}},
     "http://www.b.c/",
     "<none>"},
    {"v1_max_age_without_value_refused", {{"http://www.b.c/", "a=1; Max-Age", 1}}, "http://www.b.c/", "<none>"},
    {"v1_sends_path_and_domain",
     {{"http://www.b.c/docs/x", "a=1; Path=\"/docs\"; Domain=\".b.c\"; Max-Age=100", 1}},
     "http://www.b.c/docs/y",
     "a=1; $Domain=.b.c; $Path=\"/docs\""},
    {"v1_port_listed",
     {{"http://www.b.c:8080/", "a=1; Port=\"8080,80\"", 1}},
     "http://www.b.c:8080/",
     "a=1; $Port=\"8080,80\""},
    {"v1_port_not_sent_elsewhere", {{"http://www.b.c:8080/", "a=1; Port=\"8080\"", 1}}, "http://www.b.c/", "<none>"},
    {"v1_port_must_list_the_record", {{"http://www.b.c/", "a=1; Port=\"8080\"", 1}}, "http://www.b.c:8080/", "<none>"},
    {"v1_port_without_list", {{"http://www.b.c/", "a=1; Port", 1}}, "http://www.b.c/", "a=1; $Port"},
    {"v1_empty_name_refused", {{"http://www.b.c/", "=1", 1}}, "http://www.b.c/", "<none>"},
    {"ftp_records_take_none", {{"ftp://www.b.c/", "a=1"}}, "http://www.b.c/", "<none>"},
    {"mode_0_sends_nothing", {{"http://www.b.c/", "a=1"}}, "http://www.b.c/", "<none>", 0},
    {"mode_2_refuses_other_domains", {{"http://www.b.c/", "a=1; Domain=b.c"}}, "http://www.b.c/", "<none>", 2},
    {"mode_2_keeps_the_host", {{"http://www.b.c/", "a=1; Domain=www.b.c"}}, "http://www.b.c/", "a=1", 2},
    {"mode_5_sends_exact_domain_only", {{"http://b.c/", "a=1; Domain=b.c"}}, "http://www.b.c/", "<none>", 5},
};

// The name ends the full test name, as in Rules/CookieRules.StoreThenSend/secure_over_https, so a
// filter can pick one row. Two rows with the same name would stop the tests from registering.
INSTANTIATE_TEST_SUITE_P(Rules, CookieRules, testing::ValuesIn(kRuleCases),
                         [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

class CookieStoreTest : public CookieFixture {};

TEST_F(CookieStoreTest, MaxAgeBeyondWhatTheFileHoldsKeepsTheLastStorableSecond)
{
    // A Max-Age near the largest number overflowed when added to the clock.
    ASSERT_TRUE(Set("http://www.b.c/", "a=1; Max-Age=9223372036854775807", 1));
    ASSERT_TRUE(Set("http://www.b.c/", "b=1; Max-Age=100", 1));
    std::vector<std::pair<std::string, time_t>> expiries;
    registry->GetCookieStore().ForEachCookie([&](const std::string&, const std::string&, const StoredCookie& c) {
        expiries.emplace_back(c.name, c.expiry);
    });
    ASSERT_EQ(expiries.size(), 2u);
    // 4294967295 is the largest unsigned 32-bit number, the width in which the file keeps an
    // expiry. b=1 keeps its plain sum of clock plus 100.
    for (const auto& [name, expiry] : expiries)
        EXPECT_EQ(expiry, name == "a" ? time_t {4294967295} : kNow + 100) << name;
}

TEST_F(CookieStoreTest, HostsWhoseModeForbidsCookiesGetNone)
{
    ASSERT_TRUE(Set("http://www.b.c/", "a=1"));
    // The host's own mode is looked at when sending: 10 holds the cookie back without removing it,
    // and 12 lets the same cookie out again.
    registry->FindServer("www.b.c", true)->SetCookieMode(10);
    EXPECT_EQ(Header("http://www.b.c/"), "<none>");
    registry->FindServer("www.b.c", true)->SetCookieMode(12);
    EXPECT_EQ(Header("http://www.b.c/"), "a=1");
}

TEST_F(CookieStoreTest, SetCookie2ValuesSplitAtCommasSetCookieValuesDoNot)
{
    const Url url = registry->GetUrl("http://www.b.c/");
    // Set-Cookie2 holds a list: the comma before b= starts a new cookie, while the one inside the
    // quotes stays in the value. In Set-Cookie the comma after Wed belongs to the date, so
    // splitting there would cut it in two. The other header and the empty value leave no cookie.
    Store().HandleSetCookieHeaders(url.GetRep(),
                                   {{"Set-Cookie2", "a=1; Max-Age=100, b=\"x,y\"; Max-Age=100"},
                                    {"Set-Cookie", "n=1; expires=Wed, 01 Jan 2031 00:00:00 GMT"},
                                    {"X-Other", "z=1"},
                                    {"Set-Cookie", ""}});
    EXPECT_EQ(Dump(),
              "www.b.c / a=1 host-only v1\n"
              "www.b.c / b=\"x,y\" host-only v1\n"
              "www.b.c / n=1 host-only\n");
}

TEST_F(CookieStoreTest, ResponseHeaderListsAreTakenWithFoldedLinesRefused)
{
    HttpHeaderList fields;
    fields.SetKeywordTable(HttpHeaderNames, HTTP_HEADER_NAME_COUNT);
    // A line break followed by a space continues the field before it, so the second and third
    // fields span two lines and X-Injected is no header of its own.
    std::string block = "Set-Cookie: id=7; Path=/docs\r\n"
                        "Set-Cookie: folded=1\r\n X-Injected: yes\r\n"
                        "Set-Cookie: attribute=1;\r\n Comment: yes\r\n"
                        "Set-Cookie: s=1; secure; expires=Wed, 01 Jan 2031 00:00:00 GMT\r\n"
                        "\r\n";
    fields.ParseCopy(block.data(), block.size());
    const Url url = registry->GetUrl("https://example.test/docs/x");
    Store().HandleSetCookieHeaders(url.GetRep(), fields);
    const std::vector<std::string> lines = Store().DescribeCookies();
    // The folded value carries a line break and is refused; a fold between attributes only
    // adds an attribute that is never sent.
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    // A given path is stored as written, /docs, while the two cookies below get the directory
    // /docs/. The word session is missing from the last line because that cookie has an expiry.
    EXPECT_EQ(lines[0], "cookie example.test /docs id=7 host-only session");
    EXPECT_EQ(lines[1], "cookie example.test /docs/ attribute=1 host-only session");
    EXPECT_EQ(lines[2], "cookie example.test /docs/ s=1 secure host-only");
}

TEST_F(CookieStoreTest, LastUseIsSetWhenSent)
{
    ASSERT_TRUE(Set("http://www.b.c/", "a=1"));
    // Points at the cookie inside the store, so its later change can be seen. Nothing may be
    // stored or removed while the pointer is in use.
    StoredCookie* cookie = nullptr;
    Store().ForEachCookie(
        [&](const std::string&, const std::string&, const StoredCookie& c) { cookie = const_cast<StoredCookie*>(&c); });
    ASSERT_NE(cookie, nullptr);
    EXPECT_EQ(cookie->lastUse, 0);
    // The clock moves so that the time of sending differs from the time of storing; the header is
    // requested just for its effect on lastUse.
    s_now += 5;
    Header("http://www.b.c/");
    EXPECT_EQ(cookie->lastUse, kNow + 5);
}

TEST_F(CookieStoreTest, ExpiredCookiesAreNotSentAndGo)
{
    ASSERT_TRUE(Set("http://www.b.c/", "a=1; Max-Age=10", 1));
    ASSERT_TRUE(Set("http://www.b.c/", "b=2"));
    EXPECT_EQ(Store().Count(), 2);
    // One second past the age of 10. After the request the cookie is missing from the value and
    // from the count as well.
    s_now += 11;
    EXPECT_EQ(Header("http://www.b.c/"), "b=2");
    EXPECT_EQ(Store().Count(), 1);
}

TEST_F(CookieStoreTest, DomainLimitEvictsWithinTheDomain)
{
    ASSERT_TRUE(Set("http://other.test/", "keep=1"));
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Set("http://www.b.c/", "c" + std::to_string(i) + "=v"));
        s_now += 1;
    }
    // Use every cookie but c3, so that c3 is the least recently used one.
    Store().ForEachCookie([&](const std::string&, const std::string&, const StoredCookie& c) {
        // c3 keeps the lastUse of 0 it has from not being sent. The cast writes straight into the
        // store, as a request would mark c3 as used too.
        if (c.name != "c3")
            const_cast<StoredCookie&>(c).lastUse = s_now;
    });
    ASSERT_TRUE(Set("http://www.b.c/", "c20=v"));
    EXPECT_EQ(Store().Count(), 21);
    const std::string dump = Dump();
    EXPECT_EQ(dump.find(" c3="), std::string::npos) << dump;
    EXPECT_NE(dump.find(" c20="), std::string::npos) << dump;
    EXPECT_NE(dump.find("other.test / keep=1"), std::string::npos) << dump;
}

TEST_F(CookieStoreTest, TotalLimitEvictsTheLeastRecentlyUsedFirstExpired)
{
    // 15 hosts of 20 cookies: 300 in all. One of them expires, then the 301st arrives.
    for (int h = 0; h < 15; ++h) {
        const std::string address = "http://h" + std::to_string(h) + ".test/";
        for (int i = 0; i < 20; ++i) {
            // The fifth cookie of h7 is the one that can expire: it alone gets an age, 5 seconds,
            // and is set as version 1.
            const std::string text = "c" + std::to_string(i) + "=v" + (h == 7 && i == 4 ? "; Max-Age=5" : "");
            ASSERT_TRUE(Set(address.c_str(), text, h == 7 && i == 4 ? 1 : 0));
        }
    }
    EXPECT_EQ(Store().Count(), 300);
    Header("http://h0.test/");  // every cookie of h0 is used now
    // The 301st cookie goes over the total of 300, so one without any use yet has to go; the h0
    // cookies were marked as used just before.
    ASSERT_TRUE(Set("http://new.test/", "n=1"));
    EXPECT_EQ(Store().Count(), 300);  // over the limit: nothing else went
    // Ten seconds pass the age of 5, so the next cookie takes the place of c4 of h7.
    s_now += 10;
    ASSERT_TRUE(Set("http://new.test/", "m=1"));
    // The expired cookie made room: nothing was evicted.
    EXPECT_EQ(Store().Count(), 301 - 1);
    std::string dump = Dump();
    EXPECT_EQ(dump.find("h7.test / c4="), std::string::npos);
    ASSERT_TRUE(Set("http://new.test/", "o=1"));
    EXPECT_EQ(Store().Count(), 300);
    dump = Dump();
    // The cookies never sent count as oldest; h0's were just used and stay.
    EXPECT_NE(dump.find("h0.test / c0="), std::string::npos);
    EXPECT_NE(dump.find("new.test / o=1"), std::string::npos);
}

TEST_F(CookieStoreTest, CookieValueDropsWhatDoesNotFitNotTheWhole)
{
    // A pair such as big0= with its value takes 1205 bytes, so four with their separators make
    // 4826. A fifth would make 6033 and pass the 4999 checked below, but small=1 adds just 9 and
    // fits at 4835. A pair that is too long is passed over and later ones are still tried.
    const std::string big(1200, 'b');
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Set("http://www.b.c/", "big" + std::to_string(i) + "=" + big));
    ASSERT_TRUE(Set("http://www.b.c/", "small=1"));
    const std::string value = Header("http://www.b.c/");
    EXPECT_LE(value.size(), 4999u);
    EXPECT_NE(value.find("big3="), std::string::npos);
    EXPECT_EQ(value.find("big4="), std::string::npos);
    EXPECT_NE(value.find("small=1"), std::string::npos);
}

TEST_F(CookieStoreTest, CrossSiteLoadsInModes7And8)
{
    prefs->SetCookieMode(7, 0);
    const Url url = registry->GetUrl("http://www.b.c/");
    UrlRecord* record = url.GetRep();
    // Stored before the record is marked cross-site and before the host has a mode of its own, so
    // it gets no mark for such loads.
    ASSERT_TRUE(Store().SetCookie(record, "first=1", 0));
    ASSERT_TRUE(record->EnsureLoadState());
    record->SetCrossSite(true);
    EXPECT_EQ(Store().GetCookieHeader(record, false, false), std::nullopt);  // none is marked
    registry->FindServer("www.b.c", true)->SetCookieMode(10);
    EXPECT_FALSE(Store().SetCookie(record, "refused=1", 0));
    registry->FindServer("www.b.c", true)->SetCookieMode(12);
    // Mode 12 marks the cookie as it is stored. That is why third=1 goes out in the cross-site
    // request while first=1, of the same host, stays back: a later change of mode does not reach
    // cookies already kept.
    ASSERT_TRUE(Store().SetCookie(record, "third=1", 0));
    EXPECT_EQ(Store().GetCookieHeader(record, false, false).value_or("<none>"), "third=1");
    record->SetCrossSite(false);
    EXPECT_EQ(Store().GetCookieHeader(record, false, false).value_or("<none>"), "first=1; third=1");
}

TEST_F(CookieStoreTest, Version1MarkIsReported)
{
    ASSERT_TRUE(Set("http://www.b.c/", "a=1", 1));
    CookieHeaderMarks marks;
    // No attributes were given, so the value looks like that of a version 0 cookie; version1Sent
    // is what shows the difference.
    EXPECT_EQ(Header("http://www.b.c/", &marks), "a=1");
    EXPECT_TRUE(marks.version1Sent);
}

}  // namespace
