// tests/net/tst_FileLoad.cpp
// Loads of file: addresses: local paths, files served in place, directory pages, refusals.
#include "NetFixture.h"
#include "RecordData.h"

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/PrefsKeyTable.h"
#include "core/viewers/ContentType.h"
#include "core/viewers/Viewer.h"
#include "tests/core/MessageFakes.h"
#include "tests/support/EventLoop.h"
#include "tests/support/GoldenFiles.h"
#include "tests/support/TimeZoneGuard.h"
#include "url/loading/FileLoadHandler.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/stores/CacheStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tirel::test::RunEventLoopUntil;

time_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
}

// The texts of the messages a receiver was offered, "NAME par2", the status's id shifted down.
std::vector<std::string> Lines(const fakes::FakeWindow& window)
{
    std::vector<std::string> lines;
    for (const fakes::Message& m : window.offered) {
        if (m.msg == MSG_HEADER_LOADED)
            lines.push_back("header " + std::to_string(m.par2));
        else if (m.msg == MSG_URL_DATA_LOADED && (lines.empty() || lines.back().rfind("data", 0) != 0))
            lines.push_back("data " + std::to_string(m.par2));
        else if (m.msg == MSG_URL_LOADING_FAILED)
            lines.push_back("failed " + std::to_string(m.par2));
        else if (m.msg == MSG_URL_LOAD_STATUS)
            lines.push_back("status " + std::to_string(m.par2 & 0xFFFF) + " " + std::to_string(m.par2 >> 16));
    }
    return lines;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FileLoadTest : public tirel::test::NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        MessageHandler::SetGlobal(&global);
        ASSERT_TRUE(files.isValid());
        root = QDir(files.path()).canonicalPath().toStdString();
    }

    void TearDown() override
    {
        url = Url();
        NetFixture::TearDown();
        MessageHandler::SetGlobal(nullptr);
    }

    // A file of the given bytes, dated (UTC).
    std::string MakeFile(const std::string& name, const std::string& bytes, time_t when = 0)
    {
        const std::string path = root + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        if (when) {
            struct utimbuf times = {when, when};
            ::utime(path.c_str(), &times);
        }
        return path;
    }

    std::string MakeDirectory(const std::string& name, time_t when = 0)
    {
        const std::string path = root + "/" + name;
        ::mkdir(path.c_str(), 0700);
        if (when) {
            struct utimbuf times = {when, when};
            ::utime(path.c_str(), &times);
        }
        return path;
    }

    // Loads the address with the receiver and waits for the end of the load.
    UrlRecord* Load(const std::string& address, const char* referrer = nullptr)
    {
        url = registry->GetUrl(address.c_str());
        UrlRecord* record = url.GetRep();
        const Url from = referrer ? registry->GetUrl(referrer) : Url();
        EXPECT_EQ(record->Load(&window.handler, from, false), 1);
        EXPECT_TRUE(RunEventLoopUntil([&] { return record->GetLoadStatus(false) != URL_LOADING; }, 5000));
        // The messages of the end are posted: let them arrive.
        tirel::test::RunEventLoopFor(50);
        return record;
    }

    static std::string Data(UrlRecord* record) { return tirel::test::StoredData(record); }

    MessageHandler global;
    QTemporaryDir files;
    std::string root;
    fakes::FakeWindow window;
    Url url;
};

struct PathCase {
    const char* name;
    const char* server;
    const char* path;
    const char* local;
};

class LocalPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(LocalPathTest, ServerAndEscapes)
{
    EXPECT_EQ(FileLoadHandler::LocalPath(GetParam().server, GetParam().path), GetParam().local);
}

const PathCase kPathCases[] = {
    {"no_server", nullptr, "/tmp/a.txt", "/tmp/a.txt"},
    {"localhost_any_case", "LocalHost", "/tmp/a.txt", "/tmp/a.txt"},
    {"dot_server", ".", "/tmp/a.txt", "/tmp/a.txt"},
    {"other_server_is_network_path", "fileserver", "/share/a.txt", "//fileserver//share/a.txt"},
    {"escapes_either_case", nullptr, "/a%2fb%2Fc%20d", "/a/b/c d"},
    {"quotes_dropped", nullptr, "/a\"b%22c", "/abc"},
    {"escaped_nul_refused", nullptr, "/a%00b", ""},
};

INSTANTIATE_TEST_SUITE_P(Paths, LocalPathTest, ::testing::ValuesIn(kPathCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

TEST(LocalPathLimits, PathsAbove4095BytesAreRefused)
{
    EXPECT_EQ(FileLoadHandler::LocalPath(nullptr, ("/" + std::string(4094, 'a')).c_str()).size(), 4095u);
    EXPECT_EQ(FileLoadHandler::LocalPath(nullptr, ("/" + std::string(4095, 'a')).c_str()), "");
}

TEST_F(FileLoadTest, AFileIsServedInPlaceAndCompletesAtOnce)
{
    const std::string path = MakeFile("page.html", "<p>hello</p>");
    UrlRecord* record = Load("file://" + path);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
    EXPECT_EQ(record->GetContentType(), ContentHtml);
    EXPECT_STREQ(record->GetLoadState()->GetMimeType(), "text/html");
    EXPECT_EQ(record->GetLoadState()->GetStoreKind(), kStoreOutsideFile);
    EXPECT_EQ(Data(record), "<p>hello</p>");
    EXPECT_EQ(Lines(window), (std::vector<std::string> {"header 0", "data 0"}));
    EXPECT_NE(record->VisitedTime(), 0);
}

TEST_F(FileLoadTest, AQueryAfterTheFileNameIsCutWhenThePathIsNoFile)
{
    const std::string path = MakeFile("notes.txt", "plain");
    UrlRecord* record = Load("file://localhost" + path + "?x=1");
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
    EXPECT_EQ(Data(record), "plain");
}

// A "*" makes a wildcard listing only when no file of that name exists.
TEST_F(FileLoadTest, AFileWithAStarInItsNameIsServedAsAFile)
{
    const std::string path = MakeFile("a*b.txt", "star");
    MakeFile("other.txt", "x");
    UrlRecord* record = Load("file://" + path);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
    EXPECT_EQ(Data(record), "star");
}

TEST_F(FileLoadTest, AWildcardListsTheMatchingFiles)
{
    MakeFile("one.txt", "1");
    MakeFile("two.html", "2");
    UrlRecord* record = Load("file://" + root + "/*.txt");
    EXPECT_EQ(record->GetContentType(), ContentHtml);
    const std::string page = Data(record);
    EXPECT_NE(page.find(">one.txt</A>"), std::string::npos) << page;
    EXPECT_EQ(page.find("two.html"), std::string::npos) << page;
}

TEST_F(FileLoadTest, AnUntypedFileIsSniffed)
{
    const std::string path = MakeFile("README", "<html><body>x</body></html>");
    UrlRecord* record = Load("file://" + path);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
    EXPECT_EQ(record->GetContentType(), ContentHtml);
}

TEST_F(FileLoadTest, AMailFileIsShownThroughTheMessageConversion)
{
    const int id = viewers.AddViewer(ActionShow, "message/rfc822", nullptr, "eml", nullptr, nullptr, nullptr);
    ASSERT_GT(id, 0);
    viewers.FindById(id)->SetContentType(ContentMime);
    const std::string path = MakeFile("letter.eml", "Subject: Hi\r\nContent-Type: text/plain\r\n\r\nBody text\r\n");
    UrlRecord* record = Load("file://" + path);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
    // The message became its page.
    EXPECT_EQ(record->GetContentType(), ContentHtml);
    EXPECT_NE(Data(record).find("Body text"), std::string::npos);
}

struct FailureCase {
    const char* name;
    const char* address;  // "@" stands for the temporary folder
    bool noLocalFiles;
    const char* referrer;
    int messageId;
};

class FileLoadFailures : public FileLoadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FileLoadFailures, FailWithTheirMessage)
{
    const FailureCase& c = GetParam();
    MakeFile("there.txt", "x");
    prefs->SetNumber(PrefKey::NoLocalFiles, c.noLocalFiles ? 1 : 0);
    std::string address = c.address;
    if (const size_t at = address.find('@'); at != std::string::npos)
        address.replace(at, 1, root);
    UrlRecord* record = Load(address, c.referrer);
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOAD_FAILED);
    const std::vector<std::string> lines = Lines(window);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "failed " + std::to_string(c.messageId)), lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("header", 0) == 0; }),
              0);
}

const FailureCase kFailureCases[] = {
    {"missing_file", "file://@/missing.txt", false, nullptr, 33120},
    {"missing_after_query_cut", "file://@/missing.txt?a", false, nullptr, 33120},
    {"no_local_files", "file://@/there.txt", true, nullptr, 33067},
    {"refused_to_http_document", "file://@/there.txt", false, "http://127.0.0.1/page.html", 33067},
    {"refused_to_ftp_document", "file://@/there.txt", false, "ftp://127.0.0.1/pub/", 33067},
    {"overlong_path",
     "file:///"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f..%2f.."
     "%00/etc/passwd",
     false, nullptr, 33120},
};

INSTANTIATE_TEST_SUITE_P(Failures, FileLoadFailures, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(FileLoadTest, AFileDocumentMayOpenAnotherFile)
{
    const std::string path = MakeFile("b.txt", "b");
    UrlRecord* record = Load("file://" + path, ("file://" + root + "/a.html").c_str());
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
}

// The listing of a fixed folder, with the folder's path written as "@DIR@".
std::string Listing(UrlRecord* record, const std::string& root)
{
    std::string page = tirel::test::StoredData(record);
    for (size_t at; (at = page.find(root)) != std::string::npos;)
        page.replace(at, root.size(), "@DIR@");
    return page;
}

class DirectoryPageGolden : public FileLoadTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DirectoryPageGolden, MatchesTheGoldenPage)
{
    const tirel::test::TimeZoneGuard zone(GetParam());
    const time_t when = Utc(2001, 2, 3, 4, 5, 6);
    // The listed folder's parent is the temporary folder, so that ".." has a fixed date too.
    MakeDirectory("listed");
    MakeFile("listed/a.txt", "0123456789", when);
    MakeFile("listed/B.html", std::string(1025, 'b'), when);
    MakeFile("listed/Makefile", std::string(1024, 'm'), when);
    MakeFile("listed/a name of thirty characters.x", "", when);
    MakeFile("listed/odd <&> \"name\"#%.txt", "x", when);
    MakeDirectory("listed/zdir", Utc(1999, 12, 31, 23, 59, 58));
    MakeDirectory("listed/Adir", when);
    const time_t parent = Utc(2000, 6, 15, 12, 0, 0);
    struct utimbuf times = {parent, parent};
    ASSERT_EQ(::utime(root.c_str(), &times), 0);
    UrlRecord* record = Load("file://" + root + "/listed/");
    ASSERT_EQ(record->GetLoadStatus(false), URL_LOADED);
    EXPECT_EQ(record->GetContentType(), ContentHtml);
    const std::string page = Listing(record, root);
    std::string zoneName = GetParam();
    std::replace(zoneName.begin(), zoneName.end(), '/', '_');
    const std::string golden = std::string(TIREL_TEST_DATA) + "/file-pages/listing-" + zoneName + ".html";
    if (tirel::test::UpdateGoldenFiles())
        std::ofstream(golden, std::ios::binary) << page;
    EXPECT_EQ(page, ReadFile(golden));
}

INSTANTIATE_TEST_SUITE_P(Zones, DirectoryPageGolden, ::testing::Values("UTC", "America/New_York"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

TEST_F(FileLoadTest, TheListingLineOfATenByteFile)
{
    const tirel::test::TimeZoneGuard zone("UTC");
    MakeFile("a.txt", "0123456789", Utc(2001, 2, 3, 4, 5, 6));
    UrlRecord* record = Load("file://" + root);
    const std::string page = Listing(record, root);
    EXPECT_NE(page.find("<IMG SRC=\"internal-unknown\">  <A HREF=\"a.txt\">a.txt</A>" + std::string(27, ' ') +
                        "10 bytes 03.02.2001  04:05:06\r\n"),
              std::string::npos)
        << page;
    // The record counts as visited from the start of the load on.
    EXPECT_EQ(Lines(window).front(), "header 0");
}

TEST(DirectoryReading, DotDotFirstThenDirectoriesThenFilesWithoutRegardToCase)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    for (const char* name : {"b.txt", "A.txt", "c"})
        std::ofstream(root + "/" + name) << "x";
    for (const char* name : {"Zeta", "alpha"})
        ::mkdir((root + "/" + name).c_str(), 0700);
    std::vector<std::string> names;
    for (const DirectoryEntry& e : FileLoadHandler::ReadDirectory(root))
        names.push_back(e.name);
    // ".." is listed wherever the walk returns it; "." never.
    std::vector<std::string> rest = names;
    ASSERT_FALSE(rest.empty());
    if (rest.front() == "..")
        rest.erase(rest.begin());
    EXPECT_EQ(std::count(names.begin(), names.end(), "."), 0);
    std::erase(rest, std::string(".."));
    EXPECT_EQ(rest, (std::vector<std::string> {"alpha", "Zeta", "A.txt", "b.txt", "c"}));
}

TEST(DirectoryReading, AWildcardListsTheMatchingNamesOfItsDirectory)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    for (const char* name : {"one.txt", "two.txt", "three.html", "Makefile"})
        std::ofstream(root + "/" + name) << "x";
    std::vector<std::string> names;
    for (const DirectoryEntry& e : FileLoadHandler::ReadDirectory(root + "/*.txt"))
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string> {"one.txt", "two.txt"}));
}

TEST(DirectoryReading, NamesWithoutADotAreListed)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    std::ofstream(root + "/Makefile") << "x";
    ::mkdir((root + "/src").c_str(), 0700);
    std::vector<std::string> names;
    for (const DirectoryEntry& e : FileLoadHandler::ReadDirectory(root))
        if (e.name != "..")
            names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string> {"src", "Makefile"}));
}

TEST(DirectoryReading, AtMost2046EntriesAreListed)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    for (int i = 0; i < 2050; ++i)
        std::ofstream(root + "/f" + std::to_string(i));
    EXPECT_EQ(FileLoadHandler::ReadDirectory(root).size(), FileLoadHandler::kMaxEntries);
}

TEST(DirectoryReading, EntryOrder)
{
    DirectoryEntry dir;
    dir.kind = DIRECTORY_ENTRY_DIRECTORY;
    dir.name = "zz";
    DirectoryEntry file;
    file.name = "AA";
    DirectoryEntry lower;
    lower.name = "ab";
    EXPECT_LT(FileLoadHandler::CompareDirectoryEntries(dir, file), 0);
    EXPECT_GT(FileLoadHandler::CompareDirectoryEntries(file, dir), 0);
    EXPECT_LT(FileLoadHandler::CompareDirectoryEntries(file, lower), 0);
}

}  // namespace
