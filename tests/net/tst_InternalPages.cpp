// tests/net/tst_InternalPages.cpp
// The program's own pages: the page table, built-in images, the cache, history and About pages.
#include "NetFixture.h"
#include "RecordData.h"

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/viewers/ContentType.h"
#include "tests/core/MessageFakes.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TimeZoneGuard.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/pages/AboutPage.h"
#include "url/pages/BuiltinImages.h"
#include "url/pages/FontFamilySource.h"
#include "url/pages/GlobalHistoryAccess.h"
#include "url/pages/InternalPageHandler.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

class FakeHistory : public GlobalHistoryAccess {
public:
    struct Entry {
        std::string address;
        std::string title;
        time_t time;
    };
    explicit FakeHistory(std::vector<Entry> entries) : m_entries(std::move(entries)) { Install(this); }
    ~FakeHistory() override { Install(nullptr); }
    const char* First() override
    {
        m_at = 0;
        return Current();
    }
    const char* Next() override
    {
        ++m_at;
        return Current();
    }
    // An empty title stands for an entry without one.
    const char* GetTitle() const override
    {
        return m_entries[m_at].title.empty() ? nullptr : m_entries[m_at].title.c_str();
    }
    time_t GetTime() const override { return m_entries[m_at].time; }

private:
    const char* Current() const { return m_at < m_entries.size() ? m_entries[m_at].address.c_str() : nullptr; }
    std::vector<Entry> m_entries;
    size_t m_at = 0;
};

class FakeFonts : public FontFamilySource {
public:
    explicit FakeFonts(std::vector<std::string> families) : m_families(std::move(families)) { Install(this); }
    ~FakeFonts() override { Install(nullptr); }
    std::vector<std::string> Families() const override { return m_families; }
    bool IsSmoothlyScalable(const std::string& family) const override { return family != "Fixed"; }

private:
    std::vector<std::string> m_families;
};

class InternalPagesTest : public tirel::test::NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        MessageHandler::SetGlobal(&global);
    }
    void TearDown() override
    {
        url = Url();
        NetFixture::TearDown();
        MessageHandler::SetGlobal(nullptr);
    }

    UrlRecord* Load(const char* address, const char* referrer = nullptr)
    {
        url = registry->GetUrl(address);
        UrlRecord* record = url.GetRep();
        const Url from = referrer ? registry->GetUrl(referrer) : Url();
        EXPECT_EQ(record->Load(&window.handler, from, false), 1);
        tirel::test::RunEventLoopFor(20);
        return record;
    }

    static std::string Data(UrlRecord* record) { return tirel::test::StoredData(record); }

    int FailedWith() const
    {
        for (const fakes::Message& m : window.offered)
            if (m.msg == MSG_URL_LOADING_FAILED)
                return static_cast<int>(m.par2);
        return 0;
    }

    // The history page's times and dates are local: fixed here.
    tirel::test::TimeZoneGuard zone {"UTC"};
    MessageHandler global;
    fakes::FakeWindow window;
    Url url;
};

struct LookupCase {
    const char* name;
    const char* page;
    InternalPageHandler::Page expected;
};

class PageLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(PageLookup, NamesIgnoreCase)
{
    EXPECT_EQ(InternalPageHandler::Lookup(GetParam().page), GetParam().expected);
}

const LookupCase kLookups[] = {
    {"cache_upper", "CACHE", InternalPageHandler::kCachePage},
    {"about", "about", InternalPageHandler::kAboutPage},
    {"history_mixed", "History", InternalPageHandler::kHistoryPage},
    {"dir_icon", "int_dir.gif", InternalPageHandler::kDirIcon},
    {"file_icon", "INT_FILE.GIF", InternalPageHandler::kFileIcon},
    {"logo", "logo", InternalPageHandler::kLogo},
    {"plugins", "plugins", InternalPageHandler::kPluginsPage},
    {"unknown", "nothing", InternalPageHandler::kNoPage},
    {"prefix_only", "cach", InternalPageHandler::kNoPage},
    {"empty", "", InternalPageHandler::kNoPage},
};

INSTANTIATE_TEST_SUITE_P(Names, PageLookup, ::testing::ValuesIn(kLookups),
                         [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

struct ImageCase {
    const char* name;
    const char* address;
    const char* mime;
    size_t bytes;
};

class BuiltinImagePages : public InternalPagesTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(BuiltinImagePages, AnswerTheirImage)
{
    UrlRecord* record = Load(GetParam().address);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
    EXPECT_STREQ(record->GetLoadState()->GetMimeType(), GetParam().mime);
    EXPECT_EQ(Data(record).size(), GetParam().bytes);
}

// The images stay open to network documents: listing pages show the icons.
TEST_P(BuiltinImagePages, AreOpenToNetworkDocuments)
{
    UrlRecord* record = Load(GetParam().address, "http://127.0.0.1/index.html");
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
}

const ImageCase kImages[] = {
    {"dir_icon", "tirel:int_dir.gif", "image/gif", 165},
    {"file_icon", "tirel:int_file.gif", "image/gif", 128},
    {"logo", "tirel:logo", "image/png", 312},
};

INSTANTIATE_TEST_SUITE_P(Images, BuiltinImagePages, ::testing::ValuesIn(kImages),
                         [](const ::testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

TEST_F(InternalPagesTest, AnUnknownPageFails)
{
    UrlRecord* record = Load("tirel:nothing");
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOAD_FAILED);
    EXPECT_EQ(FailedWith(), 32832);
}

TEST_F(InternalPagesTest, ThePluginsPageIsEmpty)
{
    UrlRecord* record = Load("tirel:plugins");
    EXPECT_EQ(Data(record), "");
    EXPECT_EQ(FailedWith(), 0);
    // Finished: a later load does not join a load that never ends.
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
}

TEST_F(InternalPagesTest, AnUnknownPageTypedHtmlFailsWithoutAFailureMessage)
{
    url = registry->GetUrl("tirel:nothing-here");
    url.GetRep()->EnsureLoadState();
    url.GetRep()->SetContentType(ContentHtml);
    EXPECT_EQ(url.GetRep()->Load(&window.handler, Url(), false), 1);
    tirel::test::RunEventLoopFor(20);
    EXPECT_EQ(url.GetRep()->GetLoadStatus(false), URL_LOAD_FAILED);
    EXPECT_EQ(FailedWith(), 0);
}

TEST_F(InternalPagesTest, AnInlineReceiverHearsThatTheImageHasLoaded)
{
    url = registry->GetUrl("tirel:int_dir.gif");
    EXPECT_EQ(url.GetRep()->Load(&window.handler, Url(), true), 1);
    tirel::test::RunEventLoopFor(20);
    bool told = false;
    for (const fakes::Message& m : window.offered)
        told = told || (m.msg == MSG_URL_DATA_LOADED && m.par2 == 1);
    EXPECT_TRUE(told);
    EXPECT_EQ(url.GetRep()->GetLoadStatus(false), URL_LOADED);
}

TEST_F(InternalPagesTest, PagesOtherThanImagesAreRefusedToNetworkDocuments)
{
    for (const char* referrer : {"http://127.0.0.1/", "https://127.0.0.1/", "ftp://127.0.0.1/pub/"}) {
        window.offered.clear();
        UrlRecord* record = Load("tirel:cache", referrer);
        EXPECT_EQ(record->GetLoadStatus(false), URL_LOAD_FAILED) << referrer;
        EXPECT_EQ(FailedWith(), 32832) << referrer;
    }
    UrlRecord* record = Load("about:about", "file:///tmp/page.html");
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
}

TEST_F(InternalPagesTest, HistoryRowsShareADateLinePerDayAndShowTitlesAsText)
{
    prefs->SetMaxGlobalHistoryLines(100);
    const time_t day = 1000000000;  // Sun Sep  9 01:46:40 UTC 2001
    FakeHistory history({{"http://127.0.0.1/a", "First <b>page</b>", day},
                         {"http://127.0.0.1/b?x=\"y\"", "Second", day + 60},
                         {"http://127.0.0.1/c", "Next day", day + 86400}});
    UrlRecord* record = Load("tirel:history");
    const std::string page = Data(record);
    EXPECT_STREQ(record->GetLoadState()->GetMimeType(), "text/html");
    EXPECT_EQ(page.rfind("<HTML>\r\n<HEAD>\r\n<TITLE>Global history</TITLE>\r\n</HEAD>\r\n<BODY>", 0), 0u);
    size_t dateLines = 0;
    for (size_t at = 0; (at = page.find("<TR><TD COLSPAN=2>", at)) != std::string::npos; ++at)
        ++dateLines;
    EXPECT_EQ(dateLines, 2u);
    EXPECT_NE(page.find("First &lt;b&gt;page&lt;/b&gt;</A>"), std::string::npos);
    EXPECT_NE(page.find("HREF=\"http://127.0.0.1/b?x=&quot;y&quot;\""), std::string::npos);
    EXPECT_NE(page.find("<B>Sunday 09/09/01</B>"), std::string::npos) << page;
    EXPECT_NE(page.find("01:46:40&nbsp;&nbsp;&nbsp;&nbsp;"), std::string::npos);
    EXPECT_TRUE(page.ends_with("</TABLE>\r\n</BODY>\r\n</HTML>\r\n"));
}

TEST_F(InternalPagesTest, AnEntryWithoutTitleGetsNoRowAndTheOlderOnesStillShow)
{
    prefs->SetMaxGlobalHistoryLines(100);
    FakeHistory history({{"http://127.0.0.1/new", "Newest", 1000000300},
                         {"http://127.0.0.1/untitled", "", 1000000200},
                         {"http://127.0.0.1/old", "Oldest", 1000000100}});
    UrlRecord* record = Load("tirel:history");
    const std::string page = Data(record);
    EXPECT_NE(page.find(">Newest</A>"), std::string::npos);
    EXPECT_EQ(page.find("/untitled"), std::string::npos);
    EXPECT_NE(page.find(">Oldest</A>"), std::string::npos) << page;
    // The page is typed as HTML, so that windows show it as a page and not as its source.
    EXPECT_NE(record->GetLoadState()->GetContentType(), kContentTypeUnknown);
}

TEST_F(InternalPagesTest, NoHistoryRowsWhenTheHistoryHasNoLines)
{
    prefs->SetMaxGlobalHistoryLines(0);
    FakeHistory history({{"http://127.0.0.1/a", "A", 1000000000}});
    const std::string page = Data(Load("tirel:history"));
    EXPECT_EQ(page.find("<TR"), std::string::npos);
}

// The generated pages are HTML documents, not text: a window parses them as pages.
class GeneratedPages : public InternalPagesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GeneratedPages, AreHtmlDocuments)
{
    UrlRecord* record = Load(GetParam());
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
    EXPECT_STREQ(record->GetLoadState()->GetMimeType(), "text/html");
    EXPECT_EQ(record->GetContentType(), ContentHtml);
}

INSTANTIATE_TEST_SUITE_P(Pages, GeneratedPages, ::testing::Values("tirel:about", "tirel:cache", "tirel:history"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(6);
                         });

TEST_F(InternalPagesTest, TheAboutPageListsEveryFamilyInTwoLines)
{
    FakeFonts fonts({"DejaVu Sans", "A&B <Mono>", "Fixed"});
    UrlRecord* record = Load("about:about");
    const std::string page = Data(record);
    EXPECT_EQ(page.rfind("<HTML>\r\n<HEAD>\r\n<TITLE>About Tirel</TITLE>", 0), 0u);
    EXPECT_NE(page.find("<FONT SIZE=4 COLOR=#FFFFFF>Tirel 4.0 for Linux - [4.0b1]</FONT>"), std::string::npos);
    EXPECT_NE(page.find("Version : 4.0b1<P>\r\n"), std::string::npos);
    EXPECT_NE(page.find("Plugin directory : /usr/lib/tirel/plugins<P>\r\n<B>Font Information</B>"), std::string::npos);
    EXPECT_NE(page.find("Domain : "), std::string::npos);
    EXPECT_NE(page.find("<P>\r\n<B>Configuration Information</B>"), std::string::npos);
    EXPECT_NE(page.find("Number of fonts available : 3<BR>\r\n"
                        "&nbsp;&nbsp;&nbsp;&nbsp;DejaVu Sans<BR>\r\n"
                        "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Smooth scalable : Yes<BR>\r\n"
                        "&nbsp;&nbsp;&nbsp;&nbsp;A&amp;B &lt;Mono&gt;<BR>\r\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("Fixed<BR>\r\n&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Smooth scalable : No<BR>\r\n"),
              std::string::npos);
    EXPECT_TRUE(page.ends_with("</TD>\r\n</TR>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n"));
}

TEST_F(InternalPagesTest, TheAboutPageWithoutFontsAndItsKeptText)
{
    AboutPage about(prefs.get());
    const char* first = about.GetText();
    EXPECT_NE(std::string(first).find("<B>Font Information</B><BR>\r\nNumber of fonts available : 0<BR>\r\n</TD>"),
              std::string::npos);
    EXPECT_EQ(about.GetLength(), std::strlen(first));
    FakeFonts fonts({"Later"});
    EXPECT_EQ(about.GetText(), first);
}

struct HostOrderCase {
    const char* name;
    const char* a;
    const char* b;
    int sign;
};

class HostOrder : public ::testing::TestWithParam<HostOrderCase> {};

int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

TEST_P(HostOrder, Compares)
{
    const HostOrderCase& c = GetParam();
    const bool numeric = std::strspn(c.a, "0123456789.") == std::strlen(c.a);
    EXPECT_EQ(Sign(numeric ? CompareNumericHosts(c.a, c.b) : CompareHostNames(c.a, c.b)), c.sign);
}

const HostOrderCase kHostOrder[] = {
    {"numeric_first_number", "9.1.1.1", "10.0.0.1", -1},
    {"numeric_octal_first_number", "010.0.0.1", "9.0.0.1", -1},
    {"numeric_rest_decides", "10.0.0.2", "10.0.0.10", 1},
    {"numeric_without_dot_first", "10", "1.0.0.1", -1},
    {"numeric_equal", "127.0.0.1", "127.0.0.1", 0},
    {"names_by_last_label", "a.org", "b.com", 1},
    {"names_then_leftward", "b.example.com", "a.example.com", 1},
    // A name without a dot compares with the other's last label, dot included.
    {"name_without_dot_against_label", "com", "x.com", 1},
    {"name_with_dot_against_plain", "x.com", "com", -1},
    {"equal_label_puts_plain_name_first", ".com", "x.com", -1},
    {"plain_names", "alpha", "beta", -1},
};

INSTANTIATE_TEST_SUITE_P(Hosts, HostOrder, ::testing::ValuesIn(kHostOrder),
                         [](const ::testing::TestParamInfo<HostOrderCase>& info) { return info.param.name; });

TEST_F(InternalPagesTest, CacheRecordsSortByServerPortAndPath)
{
    const char* addresses[] = {"http://www.b.com/x", "http://10.0.0.1/", "http://9.0.0.1:8080/z",
                               "http://9.0.0.1/y",   "http://9.0.0.1/a", "http://www.a.org/"};
    std::vector<Url> urls;
    std::vector<UrlRecord*> records;
    for (const char* a : addresses) {
        urls.push_back(registry->GetUrl(a));
        records.push_back(urls.back().GetRep());
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const UrlRecord* a, const UrlRecord* b) { return CompareCacheRecords(a, b) < 0; });
    std::vector<std::string> order;
    for (UrlRecord* r : records)
        order.push_back(r->Name(URL_NAME_FULL));
    EXPECT_EQ(order,
              (std::vector<std::string> {"http://9.0.0.1/a", "http://9.0.0.1/y", "http://9.0.0.1:8080/z",
                                         "http://10.0.0.1/", "http://www.b.com/x", "http://www.a.org/"}));
}

TEST_F(InternalPagesTest, TheCachePageListsHttpDocumentsAndMarksThoseHeldInMemory)
{
    Url page = registry->GetUrl("http://user:secret@127.0.0.1/page.html");
    ASSERT_TRUE(page.GetRep()->EnsureLoadState());
    page.GetRep()->GetLoadState()->GetHttpInfo();
    page.GetRep()->GetLoadState()->WriteText("<p>x</p>");
    page.GetRep()->WriteDocumentDataFinished();
    // Not an http document: never listed.
    Url other = registry->GetUrl("ftp://127.0.0.1/file.txt");
    ASSERT_TRUE(other.GetRep()->EnsureLoadState());
    other.GetRep()->GetLoadState()->WriteText("data");
    other.GetRep()->WriteDocumentDataFinished();
    const std::string text = Data(Load("tirel:cache"));
    EXPECT_EQ(text,
              "<HTML>\r\n<HEAD>\r\n<TITLE>Cache contents</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<TABLE border=1>\r\n"
              "<TR><TD>Filename</TD><TD>Location</TD><TD>Size</TD></TR>\n"
              "<TR><TD ALIGN=CENTER>RAM</TD><TD>http://user:*****@127.0.0.1/page.html<TD align=right>8</TD></TR>\r\n"
              "</TABLE>");
}

}  // namespace
