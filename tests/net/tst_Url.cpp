// tests/net/tst_Url.cpp
// Url handles and records: reference counting, the shared empty parts, fragments and their
// visits, the registry's two tables and the life of records with and without load state.
#include "NetFixture.h"

#include "core/messages/MessageHandler.h"
#include "url/stores/CacheStore.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/Url.h"
#include "url/registry/UrlAnchor.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlScheme.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

class UrlTest : public tirel::test::NetFixture {
protected:
    // The two counts are read together: a record moves from the URL table to the loaded table when
    // it gets a load state, so a test can tell a move from a removal.
    uint32_t Filed() { return registry->GetUrlTable().Count(); }
    uint32_t Loaded() { return registry->GetLoadedTable().Count(); }
    // A time just beyond the link expiry.
    time_t Expired() { return std::time(nullptr) - registry->LinkExpirySeconds() - 60; }
};

TEST_F(UrlTest, EmptyUrlsShareTheEmptyPartsAndNeverDeleteThem)
{
    UrlRecord* empty = nullptr;
    UrlAnchor* anchor = nullptr;
    {
        Url a;
        empty = a.GetRep();
        anchor = a.GetAnchor();
        EXPECT_TRUE(a.IsEmpty());
        EXPECT_TRUE(UrlRecord::IsEmptyRecord(empty));
        EXPECT_TRUE(UrlAnchor::IsEmpty(anchor));
        EXPECT_EQ(a.GetAnchorName(), nullptr);
        // The vector holds ten more references to the same empty record. With a and b that makes
        // the 12 expected below; the assignments and the Release and AddRef pair leave the sum
        // unchanged.
        std::vector<Url> copies(10, a);
        Url b = copies[3];
        b = a;
        b = b;
        a.Release();
        a.AddRef();
        EXPECT_EQ(empty->RefCount(), 12);
        // The cast picks the constructor that takes a record; a bare nullptr could match others. A
        // null record gives an empty Url.
        Url fromNull(static_cast<UrlRecord*>(nullptr));
        EXPECT_TRUE(fromNull.IsEmpty());
    }
    // No Url is left; the shared parts are still the same objects.
    EXPECT_EQ(empty->RefCount(), 0);
    EXPECT_EQ(anchor->RefCount(), 0);
    // A new empty Url must get the very same objects, which shows that a count of 0 did not delete
    // them.
    Url again;
    EXPECT_EQ(again.GetRep(), empty);
    EXPECT_EQ(again.GetAnchor(), anchor);
    EXPECT_STREQ(again.Name(URL_NAME_FULL), "");
    EXPECT_FALSE(again.IsVisited());
}

TEST_F(UrlTest, EqualAddressesShareOneRecord)
{
    // Scheme and host compare without regard to case, and %41 is the escape for A, so this text
    // and the next name one address. The record keeps the path as first written, which is why the
    // full name below still shows a%41.
    const Url a = registry->GetUrl("http://Example.COM/a%41");
    const Url b = registry->GetUrl("HTTP://example.com/aA");
    const Url c = registry->GetUrl("http://example.com/other");
    EXPECT_EQ(a.GetRep(), b.GetRep());
    EXPECT_NE(a.GetRep(), c.GetRep());
    EXPECT_EQ(a.GetRep()->RefCount(), 3);  // two Urls and the table
    // One record serves a and b, the other serves c.
    EXPECT_EQ(Filed(), 2u);
    EXPECT_STREQ(a.Name(URL_NAME_FULL), "http://example.com/a%41");
    // An empty password prints like none: both texts name one record.
    const Url d = registry->GetUrl("http://u:@h/");
    const Url e = registry->GetUrl("http://u@h/");
    EXPECT_EQ(d.GetRep(), e.GetRep());
}

TEST_F(UrlTest, TextsThatPrintAlikeFindTheLoadingRecord)
{
    // Each pair names one address written two ways; the first has a load state (it is in
    // the loaded table) when the second is asked for.
    const char* pairs[][2] = {
        {"file:///etc/x", "file:/etc/x"},
        {"http://u@h/", "http://u:@h/"},
        {"http://h/p", "http://h:/p"},
    };
    for (const auto& pair : pairs) {
        const Url loading = registry->GetUrl(pair[0]);
        // The load state takes the record out of the URL table. The lookup that follows must
        // therefore search the loaded table too, and with the same idea of equality.
        ASSERT_TRUE(loading.GetRep()->EnsureLoadState()) << pair[0];
        const Url other = registry->GetUrl(pair[1]);
        EXPECT_EQ(other.GetRep(), loading.GetRep()) << pair[1];
        // A count of 0 shows that the second spelling did not file a new record beside the loading
        // one.
        EXPECT_EQ(Filed(), 0u) << pair[1];
        // Without its load state the record is plain again and goes with the Urls at the end of
        // the round, so the next pair starts with empty tables.
        loading.GetRep()->DeleteLoadState();
    }
}

TEST_F(UrlTest, RecordWithNothingWorthKeepingGoesWithItsLastUrl)
{
    {
        // The table holds a reference of its own, yet that does not keep a plain record: when the
        // last Url goes, the record leaves the table and ends.
        Url a = registry->GetUrl("http://h/plain");
        Url b = a;
        EXPECT_EQ(Filed(), 1u);
    }
    EXPECT_EQ(Filed(), 0u);

    UrlRecord* visited = nullptr;
    {
        Url a = registry->GetUrl("http://h/visited");
        // The bare pointer holds no reference. It stays valid after the block only because a
        // visited record is worth keeping, and it then proves that the later lookup finds the old
        // record and not a new one.
        visited = a.GetRep();
        a.GetRep()->SetVisited(true);
    }
    EXPECT_EQ(Filed(), 1u);
    const Url again = registry->GetUrl("http://h/visited");
    EXPECT_EQ(again.GetRep(), visited);
    EXPECT_TRUE(again.IsVisited());
}

TEST_F(UrlTest, RecordOutsideTheTablesLivesWithItsUrls)
{
    {
        // A Url built directly from text bypasses the registry, so its record has no table
        // reference and its count starts at 1. The last argument true also resolves the dots:
        // /x/../y becomes /y.
        Url own("HTTP://H/x/../y", nullptr, true);
        EXPECT_STREQ(own.Name(URL_NAME_FULL), "http://h/y");
        EXPECT_FALSE(own.GetRep()->IsFiled());
        EXPECT_EQ(own.GetRep()->RefCount(), 1);
        Url copy = own;
        EXPECT_EQ(own.GetRep()->RefCount(), 2);
        EXPECT_TRUE(own.GetRep()->EnsureLoadState());  // stays out of the tables
        EXPECT_FALSE(own.GetRep()->IsFiled());
        // With false the path keeps its dots, while scheme and host are still put in lower case.
        // The second argument becomes the fragment.
        Url raw("HTTP://H/x/../y", "f", false);
        EXPECT_STREQ(raw.GetNameWithAnchor(URL_NAME_FULL), "http://h/x/../y#f");
    }
    EXPECT_EQ(Filed(), 0u);
    EXPECT_EQ(Loaded(), 0u);
}

TEST_F(UrlTest, FragmentsAreSharedCountedAndOrdered)
{
    const Url page = registry->GetUrl("http://h/p");
    UrlRecord* record = page.GetRep();
    {
        // The same fragment reached by a full address and by resolving "#top" against the page
        // must give one anchor, counted once for each Url that names it.
        const Url top = registry->GetUrl("http://h/p#top");
        const Url top2 = registry->GetResolvedUrl(&page, "#top", false);
        const Url b(page, "b");
        // An empty fragment is a real one: its name is "" and it takes a place in the list,
        // whereas a Url without a fragment has a null name.
        const Url empty(page, "");
        EXPECT_EQ(top.GetRep(), record);
        EXPECT_EQ(top.GetAnchor(), top2.GetAnchor());
        EXPECT_EQ(top.GetAnchor()->RefCount(), 2);
        EXPECT_STREQ(top.GetNameWithAnchor(URL_NAME_FULL), "http://h/p#top");
        EXPECT_STREQ(empty.GetAnchorName(), "");
        std::vector<std::string> names;
        for (UrlAnchor* a : record->Anchors())
            names.push_back(a->Name());
        // The anchors were made in the order top, b, empty, so this list shows that they are kept
        // sorted by name.
        EXPECT_EQ(names, (std::vector<std::string> {"", "b", "top"}));
        EXPECT_TRUE(record->HasHistory());
    }
    // Unvisited fragments go with their last Url. The record itself stays, since page still holds
    // it, but it no longer has a history.
    EXPECT_EQ(record->AnchorCount(), 0);
    EXPECT_FALSE(record->HasHistory());
}

TEST_F(UrlTest, FragmentsKeepTheirOwnNamesWhenTheCallersTextChanges)
{
    const Url page = registry->GetUrl("http://h/p");
    UrlRecord* record = page.GetRep();
    // One buffer is reused for two names. An anchor that only kept the caller's pointer would
    // change its name with each strcpy, and the lookup of "one" below would fail.
    char text[8] = "one";
    const Url one(page, text);
    std::strcpy(text, "two");
    const Url two(page, text);
    std::strcpy(text, "xyz");
    const Url again(page, "one");
    EXPECT_EQ(again.GetAnchor(), one.GetAnchor());
    EXPECT_NE(two.GetAnchor(), one.GetAnchor());
    // The temporary Url lives until the end of the statement, so its anchor can be compared here.
    // It must find the existing fragment and add none.
    EXPECT_EQ(Url(page, "two").GetAnchor(), two.GetAnchor());
    std::vector<std::string> names;
    for (UrlAnchor* a : record->Anchors())
        names.push_back(a->Name());
    // Two entries after four requests: the repeated names were found, not added again.
    EXPECT_EQ(names, (std::vector<std::string> {"one", "two"}));
}

TEST_F(UrlTest, VisitedFragmentsOutliveTheirUrlsUntilTheyExpire)
{
    const Url page = registry->GetUrl("http://h/p");
    UrlRecord* record = page.GetRep();
    {
        Url fresh(page, "fresh");
        Url old(page, "old");
        fresh.GetAnchor()->SetVisited(true);
        // The old fragment gets a visit time that is already past the expiry, so it counts as
        // unvisited and goes with its Url, while the fresh one stays without any Url.
        old.GetAnchor()->SetVisitedTime(Expired());
        EXPECT_TRUE(fresh.IsVisited());
        EXPECT_FALSE(page.IsVisited());  // the record itself was not visited
    }
    ASSERT_EQ(record->AnchorCount(), 1);
    EXPECT_STREQ(record->Anchors()[0]->Name(), "fresh");
    // Once expired, the next release removes it.
    {
        // This finds the anchor that outlived its Url. Setting the expired time removes nothing at
        // once; the anchor is checked when the Url lets go of it at the end of the block.
        Url fresh(page, "fresh");
        fresh.GetAnchor()->SetVisitedTime(Expired());
        EXPECT_FALSE(fresh.IsVisited());
    }
    EXPECT_EQ(record->AnchorCount(), 0);
}

TEST_F(UrlTest, AssignmentCountsBothSides)
{
    // The record starts with 2 references, from a and its table. Anchors have no table reference,
    // so x starts with 1.
    Url a = registry->GetUrl("http://h/a#x");
    Url b = registry->GetUrl("http://h/b");
    UrlRecord* ra = a.GetRep();
    UrlAnchor* x = a.GetAnchor();
    // Self-assignment must not drop the last reference to the anchor before taking the new one;
    // both counts stay as they were.
    a = a;
    EXPECT_EQ(ra->RefCount(), 2);
    EXPECT_EQ(x->RefCount(), 1);
    b = a;
    EXPECT_EQ(ra->RefCount(), 3);
    EXPECT_EQ(x->RefCount(), 2);
    EXPECT_EQ(Filed(), 1u);  // b's old record had nothing worth keeping
    // The old value of a is released and 3 falls to 2: b and the table remain.
    a = Url();
    EXPECT_EQ(ra->RefCount(), 2);
    EXPECT_TRUE(a.IsEmpty());
    // Assigning away the last Url of a plain record ends it like destroying the Url.
    b = Url();
    EXPECT_EQ(Filed(), 0u);
}

TEST_F(UrlTest, LoadStateMovesTheRecordBetweenTables)
{
    const Url url = registry->GetUrl("http://h/doc");
    UrlRecord* record = url.GetRep();
    // Getting a load state moves the record from the URL table to the loaded table, so it is
    // always counted in exactly one of them here.
    ASSERT_TRUE(record->EnsureLoadState());
    EXPECT_EQ(Filed(), 0u);
    EXPECT_EQ(Loaded(), 1u);
    EXPECT_EQ(record->GetContentType(), kContentTypeUnknown);
    EXPECT_EQ(record->GetLoadStatus(false), URL_NOT_LOADED);
    // A record with a load state is found in the loaded table.
    EXPECT_EQ(registry->GetUrl("http://h/doc").GetRep(), record);
    record->SetLoadStatus(URL_LOADED);
    // The result tells whether the record itself ended. It is false because url still holds it;
    // the record only moves back to the URL table.
    EXPECT_FALSE(record->DeleteLoadState());
    EXPECT_EQ(Filed(), 1u);
    EXPECT_EQ(Loaded(), 0u);
    // The status lived in the load state and went with it, so the default answers again.
    EXPECT_EQ(record->GetLoadStatus(false), URL_NOT_LOADED);
}

TEST_F(UrlTest, UniqueRecordsAreNotFiledAgain)
{
    const Url base = registry->GetUrl("http://h/dir/");
    // The last argument asks for a unique record, so the same address gives two separate ones.
    Url one = registry->GetResolvedUrl(&base, "form", true);
    Url two = registry->GetResolvedUrl(&base, "form", true);
    EXPECT_NE(one.GetRep(), two.GetRep());
    EXPECT_TRUE(one.GetRep()->IsUnique());
    // The base and both unique records are in the URL table.
    EXPECT_EQ(Filed(), 3u);
    ASSERT_TRUE(one.GetRep()->EnsureLoadState());
    EXPECT_FALSE(one.GetRep()->DeleteLoadState());  // the Url still holds it
    // An ordinary record would return to the URL table at this point. A unique one leaves the
    // loaded table for good, so only its Url's reference is left, and the URL table holds just the
    // base and the second record.
    EXPECT_FALSE(one.GetRep()->IsFiled());
    EXPECT_EQ(one.GetRep()->RefCount(), 1);
    EXPECT_EQ(Filed(), 2u);
    one = Url();  // the last reference: the record goes
    EXPECT_EQ(Filed(), 2u);
}

// A unique record (the target of a POST) is filed, but no lookup by name answers it: not
// while it waits in the URL table, and not while its load state files it in the loaded table.
TEST_F(UrlTest, ALookupByNameNeverAnswersAUniqueRecord)
{
    const Url post = registry->MakeUrl(nullptr, "http://h/form", nullptr, true);
    // The unique record is already filed under this address. The lookup has to pass over it and
    // make an ordinary record beside it.
    const Url named = registry->GetUrl("http://h/form");
    EXPECT_NE(named.GetRep(), post.GetRep());
    EXPECT_FALSE(named.GetRep()->IsUnique());

    const Url loading = registry->MakeUrl(nullptr, "http://h/sent", nullptr, true);
    // The same check with the unique record in the loaded table, which lookups search as well.
    ASSERT_TRUE(loading.GetRep()->EnsureLoadState());
    const Url later = registry->GetUrl("http://h/sent");
    EXPECT_NE(later.GetRep(), loading.GetRep());
    EXPECT_FALSE(later.GetRep()->IsUnique());
    // The ordinary record is the one the address names from now on.
    EXPECT_EQ(registry->GetUrl("http://h/sent").GetRep(), later.GetRep());
    // A fragment and the other lookup call change nothing: the answer is still the ordinary
    // record, not the unique one.
    EXPECT_EQ(registry->GetResolvedUrl(nullptr, "http://h/form#top", false).GetRep(), named.GetRep());
}

TEST_F(UrlTest, NewsRecordsNeverGetALoadState)
{
    for (const char* text : {"news:comp.lang", "newspost:comp.lang"}) {
        const Url news = registry->GetUrl(text);
        // Refusing the state is a normal result for both news schemes, so a caller has to test it
        // before using GetLoadState, which stays null.
        EXPECT_FALSE(news.GetRep()->EnsureLoadState()) << text;
        EXPECT_EQ(news.GetRep()->GetLoadState(), nullptr);
        // The error text lives in a state made only for it.
        news.GetRep()->SetErrorText("no news");
        EXPECT_STREQ(news.GetRep()->GetErrorText(), "no news");
        // Clearing the text also removes the state that was made to hold it.
        news.GetRep()->SetErrorText(nullptr);
        EXPECT_EQ(news.GetRep()->GetLoadState(), nullptr);
    }
    Url empty;
    // All empty Urls share this record, so a load state on it would show up in every one of them.
    EXPECT_FALSE(empty.GetRep()->EnsureLoadState());
}

TEST_F(UrlTest, GettersWithoutLoadStateAnswerTheirDefaults)
{
    const Url url = registry->GetUrl("http://h/a/page.html?q");
    // No call has made a load state yet. Each getter has to cope with that and answer a default,
    // and none may create a state just to answer.
    UrlRecord* r = url.GetRep();
    EXPECT_EQ(r->GetMimeType(), nullptr);
    EXPECT_EQ(r->GetCharset(), nullptr);
    EXPECT_EQ(r->GetContentLength(), 0u);
    EXPECT_EQ(r->GetLoadTime(), 0);
    EXPECT_EQ(r->GetLastModified(), 0);
    EXPECT_EQ(r->GetSecurityLevel(), 10);
    EXPECT_EQ(r->GetSecurityText(), nullptr);
    EXPECT_EQ(r->GetErrorText(), nullptr);
    EXPECT_TRUE(r->UserAgentUnchanged());
    EXPECT_EQ(r->GetHttpStatus(), 0);
    EXPECT_FALSE(r->IsRedirect());
    EXPECT_EQ(r->GetRefreshUrlName(), nullptr);
    EXPECT_EQ(r->GetRefreshInterval(), -1);
    EXPECT_EQ(r->GetStatusText(), nullptr);
    EXPECT_EQ(r->GetMovedToUrl(true), nullptr);
    EXPECT_EQ(r->GetStoreKind(), 0);
    EXPECT_FALSE(r->UseDiskCache());
    EXPECT_EQ(r->DataPresent(true), 0u);
    EXPECT_EQ(r->GetFileName(), nullptr);
    EXPECT_EQ(r->GetFilePathName(true), nullptr);
    EXPECT_FALSE(r->HasFinishedStore(false));
    EXPECT_EQ(r->GetMailTo(), nullptr);
    EXPECT_EQ(r->GetLoadState(), nullptr);  // none of these made one
    r->HandleCallback(0x8001, 0, 0);        // nothing to pass it to
    char* name = r->GetSuggestedFileName(true);
    EXPECT_STREQ(name, "page.html");
    delete[] name;
    char* extension = r->GetFileExtension(true);
    EXPECT_STREQ(extension, "html");
    delete[] extension;
}

TEST_F(UrlTest, UserCountNeverBelowZeroAndLoadsKeepTheirState)
{
    const Url url = registry->GetUrl("http://h/doc");
    UrlRecord* r = url.GetRep();
    ASSERT_TRUE(r->EnsureLoadState());
    // One user is added and three are taken away; the count stops at 0 instead of going to -2.
    r->IncUsed(1);
    r->SetLoadStatus(URL_LOADING);
    // False means that the record was not deleted, which holds here because url still refers to
    // it. Having no users is not enough to drop the state while the status says loading.
    EXPECT_FALSE(r->DecUsed(3, true));
    EXPECT_EQ(r->GetUsers(), 0);
    EXPECT_NE(r->GetLoadState(), nullptr);  // loading: kept
    r->SetLoadStatus(URL_LOADED);
    // The count is already 0, but the status is now loaded, so this call drops the state.
    EXPECT_FALSE(r->DecUsed(1, false));
    EXPECT_EQ(r->GetLoadState(), nullptr);
}

TEST_F(UrlTest, ServerPortNames)
{
    struct Case {
        const char* address;
        int size;
        bool withPort;
        bool ok;
        const char* text;
    };
    constexpr Case cases[] = {
        {"http://www.example.com:8080/", 64, true, true, "www.example.com:8080"},
        {"http://www.example.com:8080/", 64, false, true, "www.example.com"},
        {"http://www.example.com/", 64, true, true, "www.example.com"},
        {"http://www.example.com:8080/", 8, true, true, "www.exa"},  // cut to the buffer
        {"mailto:joe@example.com", 64, true, false, ""},
        {"ftp://h/", 64, true, false, ""},
        {"file:///x", 64, true, false, ""},
    };
    for (const Case& c : cases) {
        const Url url = registry->GetUrl(c.address);
        // The buffer starts empty in each round, so the cases that fail can show that no text was
        // left in it.
        char buffer[64] = "";
        EXPECT_EQ(url.GetRep()->GetServerPortName(buffer, c.size, c.withPort), c.ok) << c.address;
        EXPECT_STREQ(buffer, c.text) << c.address;
    }
}

TEST_F(UrlTest, MimeTypeCharsetAndExtensionFromTheViewers)
{
    const Url url = registry->GetUrl("http://h/cgi");
    UrlRecord* r = url.GetRep();
    // The header value is split: the type loses its parameters and the charset loses its quotes.
    r->SetMimeType("text/html; charset=\"ISO-8859-1\"");
    EXPECT_STREQ(r->GetMimeType(), "text/html");
    EXPECT_STREQ(r->GetCharset(), "ISO-8859-1");
    EXPECT_EQ(r->GetContentType(), 0);  // HTML
    // Passing false limits the extension to three characters; the caller frees it with delete[].
    char* extension = r->GetFileExtension(false);
    ASSERT_NE(extension, nullptr);
    EXPECT_LE(std::string(extension).size(), 3u);
    delete[] extension;

    // The suffix list starts with a blank and a dot on purpose. The first entry is used without
    // them, and longext is then cut to lon.
    viewers.AddViewer(ActionSave, "application/x-tirel-test", nullptr, " .longext, x", nullptr, nullptr, nullptr);
    r->SetMimeType("application/x-tirel-test; charset=x");
    EXPECT_EQ(r->GetCharset(), nullptr);  // only text types have one
    extension = r->GetFileExtension(false);
    EXPECT_STREQ(extension, "lon");
    delete[] extension;

    r->SetMimeType("application/x-nobody-knows");
    EXPECT_EQ(r->GetContentType(), ContentNoViewer);
    // A null type takes the content type back to unknown, which differs from a type that no viewer
    // handles.
    r->SetMimeType(nullptr);
    EXPECT_EQ(r->GetContentType(), kContentTypeUnknown);
}

TEST_F(UrlTest, ContentTypeIsGuessedFromTheExtension)
{
    struct Case {
        const char* address;
        int type;
    };
    constexpr Case cases[] = {
        {"http://h/pic.gif", ContentGif},
        {"http://h/a/b.png?x=1", ContentPng},
        {"http://h/page.html", ContentHtml},
        {"http://h/noext", kContentTypeUnknown},
    };
    for (const Case& c : cases) {
        const Url url = registry->GetUrl(c.address);
        // Only the path's extension counts: the query in b.png?x=1 is ignored, and a path without
        // an extension stays unknown.
        EXPECT_EQ(url.GetRep()->GuessContentType(), c.type) << c.address;
    }
    const Url gif = registry->GetUrl("http://h/pic.gif");
    gif.GetRep()->SetContentType(ContentGif);
    EXPECT_TRUE(gif.GetRep()->IsImage());
}

TEST_F(UrlTest, AccessorsFollowTheMovedToChain)
{
    const Url first = registry->GetUrl("http://h/old");
    const Url second = registry->GetUrl("http://h/new");
    const Url third = registry->GetUrl("http://h/newest");
    ASSERT_TRUE(first.GetRep()->EnsureLoadState());
    ASSERT_TRUE(second.GetRep()->EnsureLoadState());
    // movedTo is a Url and so holds a reference to the next record. The chain runs from first to
    // second to third.
    first.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = second;
    second.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = third;
    third.GetRep()->SetContentType(ContentPng);
    third.GetRep()->SetLoadStatus(URL_LOADED);
    // True walks to the end of the chain; false stays at the record that was asked.
    EXPECT_EQ(first.GetRep()->FollowMovedTo(true), third.GetRep());
    EXPECT_EQ(first.GetRep()->FollowMovedTo(false), first.GetRep());
    EXPECT_EQ(first.GetRep()->GetContentType(), ContentPng);
    EXPECT_EQ(first.GetRep()->GetLoadStatus(true), URL_LOADED);
    // The status of first itself was never set, so only the call that follows the chain sees
    // third's value.
    EXPECT_EQ(first.GetRep()->GetLoadStatus(false), URL_NOT_LOADED);
    EXPECT_STREQ(first.GetRep()->GetName(true, URL_NAME_FULL), "http://h/newest");
    // A loop ends where it started.
    third.GetRep()->EnsureLoadState();
    third.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = first;
    EXPECT_NE(first.GetRep()->FollowMovedTo(true), nullptr);
    // Opens the loop again. As long as it is closed, the load states hold each other's records and
    // no count can fall to 0 by itself.
    third.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = Url();
}

TEST_F(UrlTest, StateThatHoldsTheLastUrlOfItsOwnRecordGoesSafely)
{
    // A redirect to the same address: the record's own load state holds the last Url that
    // names it, besides its table.
    for (bool unique : {false, true}) {
        UrlRecord* record = nullptr;
        {
            const Url base = registry->GetUrl("http://h/");
            const Url self = registry->GetResolvedUrl(&base, "self", unique);
            // The bare pointer is used after self is gone; the reference in the record's own load
            // state keeps it valid until that state is deleted.
            record = self.GetRep();
            ASSERT_TRUE(record->EnsureLoadState());
            record->GetLoadState()->GetHttpInfo()->movedTo = self;
        }
        // The two references are the table's and the one in movedTo. Deleting the state releases
        // the second while the record is still at work on itself.
        ASSERT_EQ(record->RefCount(), 2) << unique;
        // A unique record loses its table's reference with the state and so ends.
        EXPECT_EQ(record->DeleteLoadState(), unique);
        // When DeleteLoadState returned true the record no longer exists, so the pointer may be
        // read only in the other case.
        if (!unique) {
            EXPECT_EQ(record->GetLoadState(), nullptr);
            EXPECT_EQ(record->RefCount(), 1);  // only its table
            EXPECT_TRUE(record->IsFiled());
        }
        EXPECT_EQ(Loaded(), 0u);
    }
}

TEST_F(UrlTest, RecordVisitsExpire)
{
    const Url url = registry->GetUrl("http://h/v");
    UrlRecord* r = url.GetRep();
    EXPECT_FALSE(r->IsVisited());
    // True stamps the present time and false clears it; SetVisitedAt takes a time of its own.
    r->SetVisitedTime(true);
    EXPECT_TRUE(r->IsVisited());
    r->SetVisitedAt(Expired());
    // Asking has a side effect: an expired time is set to 0, which the next line sees. The order
    // of the two checks therefore matters.
    EXPECT_FALSE(r->IsVisited());
    EXPECT_EQ(r->VisitedTime(), 0);  // the old time was cleared
    r->SetVisitedTime(true);
    r->SetVisitedTime(false);
    EXPECT_FALSE(r->IsVisited());
}

TEST_F(UrlTest, MailTextsOnlyForMailAddresses)
{
    const Url mail = registry->GetUrl("mailto:joe@example.com");
    mail.GetRep()->SetMailSubject("hello");
    mail.GetRep()->SetMailBody("text");
    EXPECT_STREQ(mail.GetRep()->GetMailSubject(), "hello");
    EXPECT_STREQ(mail.GetRep()->GetMailBody(), "text");
    const Url web = registry->GetUrl("http://h/");
    // The call is ignored for a web address: no subject is kept and no load state is made for it.
    web.GetRep()->SetMailSubject("hello");
    EXPECT_EQ(web.GetRep()->GetMailSubject(), nullptr);
    EXPECT_EQ(web.GetRep()->GetLoadState(), nullptr);
}

TEST_F(UrlTest, HttpAttributesSetThroughTheRecord)
{
    const Url url = registry->GetUrl("http://h/form");
    UrlRecord* r = url.GetRep();
    // No EnsureLoadState comes first: for an http record these setters make the load state and its
    // HTTP part themselves.
    r->SetHttpMethod(9);
    r->SetHttpData("a=1", true, false);
    r->SetRequestContentType("application/x-www-form-urlencoded");
    r->SetRangeStart(100);
    const HttpInformation* info = r->GetLoadState()->FindHttpInfo();
    ASSERT_NE(info, nullptr);
    // The method reads 1 after these calls, not the 9 that was passed in.
    EXPECT_EQ(info->method, 1);
    EXPECT_EQ(*info->body, "a=1");
    EXPECT_TRUE(info->bodyToSend);
    EXPECT_EQ(info->rangeStart, 100u);
    // The status is kept in the same HTTP part, and IsRedirect reads it from there.
    r->GetLoadState()->GetHttpInfo()->status = 302;
    EXPECT_TRUE(r->IsRedirect());
    const Url ftp = registry->GetUrl("ftp://h/f");
    ftp.GetRep()->SetRangeStart(5);  // only for http and https
    EXPECT_EQ(ftp.GetRep()->GetLoadState(), nullptr);
}

TEST_F(UrlTest, RangeStartFollowsTheMovedToChainAndEndsAtALoop)
{
    const Url a = registry->GetUrl("http://h/a");
    const Url b = registry->GetUrl("https://h/b");
    const Url c = registry->GetUrl("http://h/c");
    // Only a and b need a state here, to hold their movedTo. The record c gets none, so the call
    // below has to make one when the chain reaches it.
    for (const Url* url : {&a, &b})
        ASSERT_TRUE(url->GetRep()->EnsureLoadState());
    a.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = b;
    b.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = c;
    a.GetRep()->SetRangeStart(100);
    for (const Url* url : {&a, &b, &c})
        EXPECT_EQ(url->GetRep()->GetLoadState()->FindHttpInfo()->rangeStart, 100u) << url->Name(URL_NAME_FULL);
    // A redirect loop: every record of it gets the value once, and the call ends.
    ASSERT_TRUE(c.GetRep()->EnsureLoadState());
    c.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = a;
    // The call starts in the middle of the loop: 7 goes to b, then c, then a, and stops when b
    // comes round again.
    b.GetRep()->SetRangeStart(7);
    for (const Url* url : {&a, &b, &c})
        EXPECT_EQ(url->GetRep()->GetLoadState()->FindHttpInfo()->rangeStart, 7u) << url->Name(URL_NAME_FULL);
    // Breaks the loop so that the records can end with their Urls.
    c.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = Url();
}

// A store of the stored-data layer, reduced to what the record asks of it.
class TestStore : public CacheStore {
public:
    TestStore(int kind, bool diskCache, uint64_t size) : CacheStore(nullptr), kind(kind), disk(diskCache), size(size) {}
    int GetKind() const override { return kind; }
    bool UseDiskCache() const override { return disk; }
    uint64_t GetSize() const override { return size; }
    bool IsFinished() const override { return finished; }
    void SetFinished() override { finished = true; }
    // The name is there from the start, so it is the record that must hold it back until the store
    // is finished.
    const char* GetFileName() const override { return "tlr00001.tmp"; }
    int kind;
    bool disk;
    uint64_t size;
    bool finished = false;
};

TEST_F(UrlTest, StoreAttributesAndWhenTheStateMayGo)
{
    struct Case {
        int kind;
        bool diskCache;
        // The two flags differ because DecUsed and FreeUnusedResources apply different rules: a
        // store in the disk cache survives the first but not the second, and kind 2 the other way
        // round.
        bool stateKeptByDecUsed;
        bool stateKeptByFreeUnused;
    };
    constexpr Case cases[] = {
        {1, false, false, false},
        {3, true, true, false},   // may stay in the disk cache
        {2, false, false, true},  // kind 2 keeps its place in the cache order
    };
    for (const Case& c : cases) {
        // Each call may delete the state, so each one gets a round of its own with a new state and
        // store.
        for (bool viaDecUsed : {true, false}) {
            const Url url = registry->GetUrl("http://h/stored");
            UrlRecord* r = url.GetRep();
            ASSERT_TRUE(r->EnsureLoadState());
            // The load state takes ownership of the store, which is deleted along with it.
            r->GetLoadState()->SetCurrentStore(std::make_unique<TestStore>(c.kind, c.diskCache, 42));
            EXPECT_EQ(r->GetStoreKind(), c.kind);
            EXPECT_EQ(r->UseDiskCache(), c.diskCache);
            EXPECT_EQ(r->DataPresent(false), 42u);
            EXPECT_EQ(url.DataPresent(), 42u);
            EXPECT_FALSE(r->HasFinishedStore(false));
            EXPECT_EQ(r->GetFileName(), nullptr);  // not before the store is finished
            // One call marks the store as finished and sets the status to loaded; from then on the
            // record gives out the file name.
            r->WriteDocumentDataFinished();
            EXPECT_TRUE(r->HasFinishedStore(false));
            EXPECT_EQ(r->GetLoadStatus(false), URL_LOADED);
            EXPECT_STREQ(r->GetFileName(), "tlr00001.tmp");
            const bool deleted = viaDecUsed ? r->DecUsed(1, false) : r->FreeUnusedResources();
            // The record survives in each case because url holds it; only its state may go.
            EXPECT_FALSE(deleted);
            const bool kept = viaDecUsed ? c.stateKeptByDecUsed : c.stateKeptByFreeUnused;
            EXPECT_EQ(r->GetLoadState() != nullptr, kept) << c.kind << (viaDecUsed ? " DecUsed" : " FreeUnused");
            // Removes a state that was kept. The next round asks for the same address and would
            // otherwise start with the old store.
            r->DeleteLoadState();
        }
    }
}

// A store that tells when it is deleted.
class WatchedStore : public TestStore {
public:
    // The flag is only pointed to, so it must outlive the store.
    explicit WatchedStore(bool* gone) : TestStore(1, false, 1), gone(gone) {}
    ~WatchedStore() override { *gone = true; }
    bool* gone;
};

TEST_F(UrlTest, RegistryEndsRecordsThatRedirectToEachOther)
{
    // Each record's load state holds a Url of the other: neither count can reach 0 by
    // itself, and the registry still ends both, with their stores, when it goes.
    bool firstGone = false;
    // Both flags stand outside the block because the stores outlive the Urls and write to them
    // only when the registry goes.
    bool secondGone = false;
    {
        const Url first = registry->GetUrl("http://h/one");
        const Url second = registry->GetUrl("http://h/two");
        ASSERT_TRUE(first.GetRep()->EnsureLoadState());
        ASSERT_TRUE(second.GetRep()->EnsureLoadState());
        first.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = second;
        second.GetRep()->GetLoadState()->GetHttpInfo()->movedTo = first;
        first.GetRep()->GetLoadState()->SetCurrentStore(std::make_unique<WatchedStore>(&firstGone));
        second.GetRep()->GetLoadState()->SetCurrentStore(std::make_unique<WatchedStore>(&secondGone));
    }
    // Both Urls are gone by now, so just the tables and the two load states still refer to the
    // records. The registry has to break that ring itself.
    registry.reset();
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondGone);
}

TEST_F(UrlTest, ReceiversOfTheLoad)
{
    MessageHandler window;
    MessageHandler other;
    const Url url = registry->GetUrl("http://h/page");
    // Without a load state there is no list of receivers, so the answers are null and false.
    EXPECT_EQ(url.GetLoadHandlerCount(), nullptr);
    EXPECT_FALSE(url.GetRep()->HasMessageHandler(&window));
    ASSERT_TRUE(url.GetRep()->EnsureLoadState());
    url.GetRep()->GetLoadState()->GetReceivers().Add(&window, 0, 0, 0, false, false);
    // Despite its name this call returns a receiver, not a number: the handler that was just
    // added.
    EXPECT_EQ(url.GetLoadHandlerCount(), &window);
    EXPECT_TRUE(url.GetRep()->HasMessageHandler(&window));
    EXPECT_FALSE(url.GetRep()->HasMessageHandler(&other));
}

}  // namespace
