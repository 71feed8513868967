// tests/net/tst_CacheIndex.cpp
// The cache index and the visited-link file: their bytes, restoring copies across a restart,
// which entries are kept, the cache files claimed and deleted, and damaged files.
#include "CacheFixture.h"

#include "url/loading/UrlDataReader.h"
#include "url/recordfiles/RecordField.h"
#include "url/registry/CacheIndexTags.h"
#include "url/registry/UrlAnchor.h"
#include "url/stores/CacheStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

namespace {

using tirel::test::CacheFixture;

class CacheIndexTest : public CacheFixture {
protected:
    std::string IndexPath() { return CacheDir() + "dcache4.url"; }
    std::string VisitedPath() { return UserDir() + "/vlink4.dat"; }
    // What a new reader of the record's stored copy reads.
    static std::string Stored(UrlRecord* record)
    {
        UrlLoadState* state = record ? record->GetLoadState() : nullptr;
        if (!state || !state->GetCurrentStore())
            return "<none>";
        UrlDataReader reader(record, nullptr, false);
        state->AttachReader(&reader);
        std::string out;
        for (int i = 0; i < 1000; ++i) {
            bool more = false;
            const size_t fill = reader.ReadData(more);
            out.append(reader.GetBuffer(), fill);
            reader.ConsumeData(fill);
            if (!more)
                break;
        }
        return out;
    }
};

TEST_F(CacheIndexTest, TheIndexHoldsTheFieldsOfEachEntryAndTheNextFileName)
{
    const time_t visited = 1700000000;
    UrlRecord* record = StoreDocument("http://127.0.0.1/", "hello", visited);
    const std::string file = record->GetLoadState()->GetCurrentStore()->GetFileName();
    ASSERT_EQ(file.substr(0, 8), "tlr00000");
    ASSERT_TRUE(registry->HoldsCacheLock());
    ASSERT_TRUE(registry->WriteCacheIndex());

    const std::string info =
        Tlv(37, U32(2)) + Tlv(38, U32(1)) + Tlv(24, "text/html") + Tlv(27, "OK") + Tlv(28, U32(200));
    const std::string entry = Tlv(3, "http://127.0.0.1/") + Tlv(4, U32(visited)) + Tlv(5, U32(visited)) +
        Tlv(7, U32(2)) + Tlv(8, U32(0)) + Tlv(9, "text/html") + Tlv(16, info) + Tlv(13, file);
    EXPECT_EQ(FileBytes(IndexPath()), Header() + Tlv(1, entry) + Tlv(64, "00001"));
    // The file is kept for the next run.
    EXPECT_TRUE(Exists(CacheDir() + file));
}

TEST_F(CacheIndexTest, APageSurvivesARestartWithItsFieldsAndVisitedFragments)
{
    UrlRecord* record = StoreDocument("http://user:secret@127.0.0.1:8080/page", "<p>kept</p>", std::time(nullptr));
    UrlLoadState* state = record->GetLoadState();
    state->SetMimeType("text/html; charset=utf-8");
    state->SetMustRevalidate(true);
    HttpInformation* info = state->GetHttpInfo();
    info->etag = "\"v1\"";
    info->lastModified = "Sat, 01 Jan 2022 00:00:00 GMT";
    info->expiry = 1900000000;
    info->refreshUrl = "next";
    info->refreshSeconds = -5;
    info->suggestedFileName = "page.html";
    record->SetFlag(URL_FLAG_KEPT, true);
    held.emplace_back(record, "top");
    held.back().GetAnchor()->SetVisited(true);
    held.emplace_back(record, "unseen");
    const std::string file = state->GetCurrentStore()->GetFileName();

    Restart();
    // The address is written without its password, so it comes back as another record.
    EXPECT_EQ(Find("http://user:secret@127.0.0.1:8080/page"), nullptr);
    UrlRecord* back = Find("http://user@127.0.0.1:8080/page");
    ASSERT_NE(back, nullptr);
    EXPECT_NE(FileBytes(IndexPath()).find("user@127"), std::string::npos);
    EXPECT_EQ(FileBytes(IndexPath()).find("secret"), std::string::npos);
    ASSERT_NE(back->GetLoadState(), nullptr);
    UrlLoadState* restored = back->GetLoadState();
    EXPECT_EQ(back->GetLoadStatus(false), URL_LOADED);
    EXPECT_TRUE(back->GetFlag(URL_FLAG_KEPT));
    EXPECT_STREQ(restored->GetMimeType(), "text/html");
    EXPECT_STREQ(restored->GetCharset(), "utf-8");
    EXPECT_TRUE(restored->GetMustRevalidate());
    EXPECT_EQ(back->GetContentType(), 0);
    HttpInformation* again = restored->FindHttpInfo();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->etag.value_or(""), "\"v1\"");
    EXPECT_EQ(again->lastModified.value_or(""), "Sat, 01 Jan 2022 00:00:00 GMT");
    EXPECT_EQ(again->expiry, 1900000000);
    EXPECT_EQ(again->refreshUrl.value_or(""), "next");
    EXPECT_EQ(again->refreshSeconds, -5);
    EXPECT_EQ(again->suggestedFileName.value_or(""), "page.html");
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(again->method, 0);
    EXPECT_EQ(restored->GetSecurityLevel(), 0);
    EXPECT_STREQ(restored->GetCurrentStore()->GetFileName(), file.c_str());
    EXPECT_EQ(Stored(back), "<p>kept</p>");
    EXPECT_EQ(registry->GetDiskUsage(), 11);
    // Only the visited fragment is written.
    std::vector<std::string> anchors;
    for (UrlAnchor* anchor : back->Anchors())
        anchors.push_back(anchor->Name());
    EXPECT_EQ(anchors, std::vector<std::string> {"top"});
    EXPECT_EQ(registry->SegmentOf(restored), UrlRegistry::kSegmentDisk);
}

TEST_F(CacheIndexTest, VisitedFragmentsAreWrittenInNameOrder)
{
    UrlRecord* record = StoreDocument("http://127.0.0.1/sorted", "<p>s</p>", std::time(nullptr));
    for (const char* name : {"fragment-c", "fragment-a", "fragment-b"}) {
        held.emplace_back(record, name);
        held.back().GetAnchor()->SetVisited(true);
    }
    registry->WriteCacheIndex();
    const std::string bytes = FileBytes(IndexPath());
    const size_t a = bytes.find("fragment-a");
    const size_t b = bytes.find("fragment-b");
    const size_t c = bytes.find("fragment-c");
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

TEST_F(CacheIndexTest, StartDeletesTheCacheFilesNoEntryClaimsAndKeepsEveryOtherFile)
{
    UrlRecord* record = StoreDocument("http://127.0.0.1/a", "aaa", 1700000000);
    const std::string kept = record->GetLoadState()->GetCurrentStore()->GetFileName();
    registry->WriteCacheIndex();
    held.clear();
    registry.reset();
    const std::string dir = prefs->GetCacheDirectory() + std::string("/");
    for (const char* name : {"tlr0000Q.tmp", "tlr00001.gif", "notes.txt", "tlrfoo.bar", "tlr00002.toolongext"})
        WriteBytes(dir + name, "x");
    registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    registry->ReadCacheIndex();
    EXPECT_TRUE(Exists(dir + kept));
    EXPECT_FALSE(Exists(dir + "tlr0000Q.tmp"));
    EXPECT_FALSE(Exists(dir + "tlr00001.gif"));
    for (const char* name : {"notes.txt", "tlrfoo.bar", "tlr00002.toolongext", "cache.lock", "dcache4.url"})
        EXPECT_TRUE(Exists(dir + name)) << name;
}

TEST_F(CacheIndexTest, EntriesWithoutAUsableFileKeepTheirVisitsOnly)
{
    // An entry whose file is gone, one naming a file outside the cache, and names the cache
    // never makes: each restores without data, and no such file is ever removed.
    const std::string outside = HomePath("outside.html");
    WriteBytes(outside, "secret local file");
    registry.reset();
    const std::string dir = prefs->GetCacheDirectory() + std::string("/");
    WriteBytes(dir + "..tlr", "x");
    auto entry = [](const char* address, const std::string& fields) {
        return Tlv(1,
                   Tlv(3, address) + Tlv(4, U32(static_cast<uint32_t>(std::time(nullptr)))) + Tlv(7, U32(2)) +
                       Tlv(9, "text/html") + fields);
    };
    WriteBytes(dir + "dcache4.url",
               Header() + entry("http://127.0.0.1/gone", Tlv(13, "tlr00007.tmp")) +
                   entry("http://127.0.0.1/outside", Flag(12) + Tlv(13, outside)) +
                   entry("http://127.0.0.1/up", Tlv(13, "../outside.html")) +
                   entry("http://127.0.0.1/dots", Tlv(13, "..tlr")));
    registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    registry->ReadCacheIndex();
    for (const char* address :
         {"http://127.0.0.1/gone", "http://127.0.0.1/outside", "http://127.0.0.1/up", "http://127.0.0.1/dots"}) {
        UrlRecord* record = registry->GetUrlTable().FindRecord(address);
        ASSERT_NE(record, nullptr) << address;
        EXPECT_EQ(record->GetLoadState(), nullptr) << address;
        EXPECT_TRUE(record->IsVisited()) << address;
    }
    EXPECT_EQ(registry->GetLoadedTable().Count(), 0);
    EXPECT_EQ(FileBytes(outside), "secret local file");
    EXPECT_TRUE(Exists(dir + "..tlr"));
}

TEST_F(CacheIndexTest, DamagedIndexesKeepTheEntriesBeforeTheDamage)
{
    std::vector<std::string> files;
    for (UrlRecord* record : {StoreDocument("http://127.0.0.1/1", "one", 1700000001),
                              StoreDocument("http://127.0.0.1/2", "two", 1700000002)})
        files.push_back(CacheDir() + record->GetLoadState()->GetCurrentStore()->GetFileName());
    registry->WriteCacheIndex();
    const std::string whole = FileBytes(IndexPath());
    held.clear();
    registry.reset();
    struct Case {
        const char* name;
        std::string bytes;
        int loaded;
    };
    // Entries are written most recently visited first: 2, then 1.
    const size_t second =
        whole.find(std::string(1, '\x01'), 12 + 3 + whole[13] * 256 + static_cast<uint8_t>(whole[14]));
    const Case cases[] = {
        {"whole", whole, 2},
        {"cut_in_second_entry", whole.substr(0, second + 10), 1},
        {"cut_in_header", whole.substr(0, 7), 0},
        {"bad_version", std::string("\x00\x00\x20\x00", 4) + whole.substr(4), 0},
        {"empty", "", 0},
        {"other_top_level_tags", Header() + Tlv(9, "skip") + Flag(5) + whole.substr(12), 2},
    };
    for (const Case& c : cases) {
        // The cache files of both entries are there again for every case.
        for (const std::string& file : files)
            WriteBytes(file, "data");
        WriteBytes(prefs->GetCacheDirectory() + std::string("/dcache4.url"), c.bytes);
        registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
        registry->ReadCacheIndex();
        EXPECT_EQ(registry->GetLoadedTable().Count(), c.loaded) << c.name;
        registry->SetDiskCacheSize(0);  // nothing kept: the next case starts afresh
        registry.reset();
    }
    registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
}

TEST_F(CacheIndexTest, TheIndexKeepsTheNewestEntriesThatFitTheDiskLimit)
{
    registry->SetDiskCacheSize(100000);
    StoreDocument("http://127.0.0.1/60k", std::string(60000, 'a'), 1700000300);
    StoreDocument("http://127.0.0.1/50k", std::string(50000, 'b'), 1700000200);
    StoreDocument("http://127.0.0.1/30k", std::string(30000, 'c'), 1700000100);
    std::vector<UrlRecord*> chosen;
    registry->SelectCacheEntries(chosen);
    std::vector<std::string> names;
    for (UrlRecord* record : chosen) {
        names.push_back(record->GetPath());
        UrlRegistry::ReleaseRecord(record);
    }
    EXPECT_EQ(names, (std::vector<std::string> {"/60k", "/30k"}));
    EXPECT_EQ(registry->GetUrlTable().FindRecord("http://127.0.0.1/50k")->GetLoadState(), nullptr);
}

TEST_F(CacheIndexTest, SecureAndPrivateRecordsAndFailedLoadsAreNeverIndexed)
{
    const time_t now = std::time(nullptr);
    UrlRecord* secure = StoreDocument("https://127.0.0.1/s", "s", now);
    UrlRecord* privateA = StoreDocument("http://127.0.0.1/p", "p", now);
    privateA->SetFlag(URL_FLAG_PRIVATE_A, true);
    UrlRecord* failed = StoreDocument("http://127.0.0.1/f", "f", now);
    failed->SetLoadStatus(URL_LOAD_FAILED);
    UrlRecord* shortBody = StoreDocument("http://127.0.0.1/short", "half", now);
    shortBody->GetLoadState()->SetExpectedLength(8);
    std::vector<std::string> files;
    for (UrlRecord* record : {secure, privateA, failed, shortBody})
        files.push_back(CacheDir() + record->GetLoadState()->GetCurrentStore()->GetFileName());
    Restart();
    EXPECT_EQ(registry->GetLoadedTable().Count(), 0);
    for (const std::string& file : files)
        EXPECT_FALSE(Exists(file)) << file;
    const std::string index = FileBytes(IndexPath());
    EXPECT_EQ(index.find("127.0.0.1/"), std::string::npos);
    // The private record is not in the visited links either; the others are.
    EXPECT_EQ(Find("http://127.0.0.1/p"), nullptr);
    EXPECT_NE(Find("http://127.0.0.1/f"), nullptr);
}

TEST_F(CacheIndexTest, EmptyOnExitLeavesAnEmptyIndexAndTheNextStartDeletesTheFiles)
{
    prefs->SetEmptyCacheOnExit(1);
    UrlRecord* record = StoreDocument("http://127.0.0.1/", "x", std::time(nullptr));
    const std::string file = CacheDir() + record->GetLoadState()->GetCurrentStore()->GetFileName();
    held.clear();
    registry.reset();
    EXPECT_TRUE(Exists(prefs->GetCacheDirectory() + std::string("/dcache4.url")));
    EXPECT_EQ(FileBytes(prefs->GetCacheDirectory() + std::string("/dcache4.url")), "");
    EXPECT_FALSE(Exists(file));
    WriteBytes(file, "left over");
    registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    registry->ReadCacheIndex();
    EXPECT_FALSE(Exists(file));
}

TEST_F(CacheIndexTest, WithoutADiskCacheTheVisitedLinkFileHoldsTheAddress)
{
    prefs->SetDiskCacheSize(0);
    registry->SetDiskCacheSize(0);
    const time_t now = std::time(nullptr);
    StoreDocument("http://127.0.0.1/", "x", now);
    held.clear();
    registry.reset();
    EXPECT_EQ(FileBytes(prefs->GetUserDirectory() + std::string("/vlink4.dat")),
              Header() + Tlv(2, Tlv(3, "http://127.0.0.1/") + Tlv(4, U32(static_cast<uint32_t>(now)))));
    registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    registry->ReadVisitedLinks();
    UrlRecord* back = Find("http://127.0.0.1/");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->VisitedTime(), now);
}

TEST_F(CacheIndexTest, VisitedLinksLeaveOutExpiredVisitsAndSkipOtherTags)
{
    const time_t now = std::time(nullptr);
    held.push_back(registry->GetUrl("http://127.0.0.1/new"));
    held.back().GetRep()->SetVisitedAt(now);
    held.push_back(registry->GetUrl("http://127.0.0.1/old"));
    held.back().GetRep()->SetVisitedAt(now - registry->LinkExpirySeconds() - 10);
    ASSERT_TRUE(registry->WriteVisitedLinks());
    const std::string bytes = FileBytes(VisitedPath());
    EXPECT_NE(bytes.find("/new"), std::string::npos);
    EXPECT_EQ(bytes.find("/old"), std::string::npos);
    held.clear();
    registry.reset();
    // A damaged tail and other tags: the records before stay.
    WriteBytes(prefs->GetUserDirectory() + std::string("/vlink4.dat"),
               bytes + Tlv(7, "ignored") + Tlv(2, Tlv(3, "http://127.0.0.1/third")).substr(0, 9));
    registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    registry->ReadVisitedLinks();
    EXPECT_NE(Find("http://127.0.0.1/new"), nullptr);
    EXPECT_EQ(Find("http://127.0.0.1/third"), nullptr);
}

TEST_F(CacheIndexTest, TheStoredCounterContinuesTheFileNames)
{
    struct Case {
        const char* name;
        std::string counter;
        const char* next;
    };
    const Case cases[] = {
        {"four_characters", "0000", "tlr00000.tmp"}, {"six_characters", "000000", "tlr00000.tmp"},
        {"letter_carry", "0000Z", "tlr00010.tmp"},   {"stored_underscore", "0001_", "tlr00010.tmp"},
        {"not_a_counter", "00/00", "tlr00000.tmp"},
    };
    for (const Case& c : cases) {
        registry.reset();
        WriteBytes(prefs->GetCacheDirectory() + std::string("/dcache4.url"), Header() + Tlv(64, c.counter));
        registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
        registry->ReadCacheIndex();
        EXPECT_STREQ(registry->GetNextFileName(), c.next) << c.name;
    }
}

TEST_F(CacheIndexTest, ASecondUserOfTheFolderReadsAndDeletesNothingThere)
{
    const std::string dir = CacheDir();
    WriteBytes(dir + "tlr00009.tmp", "another program's file");
    UrlRegistry second(prefs.get(), &viewers);
    EXPECT_FALSE(second.HoldsCacheLock());
    EXPECT_NE(std::string(second.GetCacheDirectory()), dir);
    second.ReadCacheIndex();
    second.EmptyDiskCache();
    EXPECT_TRUE(Exists(dir + "tlr00009.tmp"));
    const int fd = ::open((dir + "cache.lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

TEST_F(CacheIndexTest, AnchorRecordsRoundTrip)
{
    RecordFormat format;
    RecordField parent(kTagVisitedEntry);
    parent.SetFormat(&format);
    UrlAnchor anchor("part");
    anchor.SetVisitedTime(1234);
    ASSERT_TRUE(anchor.WriteRecord(parent));
    parent.ParseChildren(&format);
    RecordField* child = parent.FindChild(kTagAnchor);
    ASSERT_NE(child, nullptr);
    child->ParseChildren(&format);
    UrlAnchor back(*child);
    EXPECT_STREQ(back.Name(), "part");
    EXPECT_EQ(back.VisitedTime(), 1234);
}

}  // namespace
