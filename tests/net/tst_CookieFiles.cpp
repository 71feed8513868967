// tests/net/tst_CookieFiles.cpp
// The cookie files: cookies4.dat golden bytes, round trips, damage, the older cookies.dat, safe writes.
#include "CookieFixture.h"

#include "url/recordfiles/RecordField.h"
#include "url/recordfiles/RecordFile.h"
#include "tests/support/GoldenFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

using namespace std::string_literals;
using tirel::test::CookieFixture;

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Does not create folders; tests that write before any save make the user directory first with
// mkpath.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Builds the older file's fields: big-endian numbers and 16-bit counted texts.
class OldFile {
public:
    OldFile& U8(int v)
    {
        m_bytes += static_cast<char>(v);
        return *this;
    }
    // High byte first: 1002 becomes 03 EA. U32 builds on this, so kExpiry2031 becomes 72 BD 0C 00.
    OldFile& U16(int v) { return U8(v >> 8 & 0xFF).U8(v & 0xFF); }
    OldFile& U32(uint32_t v) { return U16(static_cast<int>(v >> 16)).U16(static_cast<int>(v & 0xFFFF)); }
    OldFile& Text(const std::string& t)
    {
        // The length goes first in two bytes and no terminator follows, so www becomes 00 03 and
        // its three letters.
        U16(static_cast<int>(t.size()));
        m_bytes += t;
        return *this;
    }
    // One cookie of a node: the marker 1 and its fields (the longer form from version 1002).
    OldFile& Cookie(const std::string& name, const std::string& value, uint32_t expiry, bool longForm)
    {
        // The short form ends after the last U32; the long form adds 12 bytes, eight of them the
        // lengths of four empty texts. A reader that takes the wrong form for the version loses
        // its place in the tree.
        U8(1).Text(name).Text(value).U32(expiry).U8(0).U32(0);
        if (longForm)
            U16(0).U8(1).U8(0).Text("").Text("").Text("").Text("");
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class CookieFileTest : public CookieFixture {
protected:
    std::string Directory() const { return prefs->GetUserDirectory(); }
    std::string CookieFile() const { return Directory() + "/cookies4.dat"; }

    // A second store over the same directory, as after a restart.
    std::string ReloadedDump()
    {
        CookieStore again(prefs.get());
        again.SetClock(&Clock);
        again.LoadCookies();
        std::string out;
        again.ForEachCookie([&](const std::string& domain, const std::string& path, const StoredCookie& c) {
            out += domain + " " + path + " " + c.name + "=" + c.value + "\n";
        });
        return out;
    }

    // Seconds since 1970 for 1 January 2031, 00:00 GMT, the same moment as the expires texts used
    // in these tests.
    static constexpr uint32_t kExpiry2031 = 1924992000;
};

TEST_F(CookieFileTest, OneCookieOfWwwBCMatchesTheGoldenBytes)
{
    ASSERT_TRUE(Set("http://www.b.c/", "n=v; expires=Wed, 01 Jan 2031 00:00:00 GMT"));
    ASSERT_TRUE(Store().SaveCookies());
    const std::string bytes = ReadBytes(CookieFile());

    // The s suffix keeps the zero bytes; a plain literal would end at the first one. The last two
    // pairs are the 1 and 2 that a later test passes to WriteHeader: one byte for a tag, two for a
    // length.
    EXPECT_EQ(bytes.substr(0, 12), "\x00\x00\x10\x00\x00\x00\x20\x00\x00\x01\x00\x02"s);
    // The tree starts at the last label: record tag 1, length 4, then field tag 30, length 1 and
    // the letter c. The closing 85 is the one-byte form of the flag 0x80000005.
    EXPECT_EQ(bytes.substr(12, 8), "\x01\x00\x04\x1E\x00\x01\x63\x85"s);
    EXPECT_EQ(bytes.back(), '\x84');

    const std::string golden = TIREL_TEST_DATA "/cookies/www_b_c.cookies4.dat";
    // In update mode the golden file is rewritten first and then matches itself, so only the
    // checks above still judge the bytes.
    if (tirel::test::UpdateGoldenFiles())
        WriteBytes(golden, bytes);
    EXPECT_EQ(bytes, ReadBytes(golden));
}

TEST_F(CookieFileTest, GoldenBytesReadBack)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Directory())));
    WriteBytes(CookieFile(), ReadBytes(TIREL_TEST_DATA "/cookies/www_b_c.cookies4.dat"));
    EXPECT_EQ(Dump(), "");  // nothing read before the first use
    EXPECT_EQ(Header("http://www.b.c/"), "n=v");
    EXPECT_EQ(Dump(), "www.b.c / n=v host-only\n");
}

TEST_F(CookieFileTest, PersistentCookiesRoundTripWithTheirMarks)
{
    ASSERT_TRUE(Set("http://www.b.c/docs/x",
                    "a=1; Path=\"/docs\"; Domain=\".b.c\"; Port=\"80,8080\"; Max-Age=1000; "
                    "Comment=hi",
                    1));
    ASSERT_TRUE(Set("https://www.b.c/", "s=2; secure; expires=Wed, 01 Jan 2031 00:00:00 GMT"));
    ASSERT_TRUE(Set("http://www.b.c/a/b/c.html", "d=3; expires=Wed, 01 Jan 2031 00:00:00 GMT"));
    // No expiry here and Discard in the next one: both are sent now, but neither may appear after
    // the reload, although the second has a Max-Age.
    ASSERT_TRUE(Set("http://www.b.c/", "session=1"));
    ASSERT_TRUE(Set("http://www.b.c/", "gone=1; Discard; Max-Age=1000", 1));
    const std::string v1 = "a=1; $Domain=.b.c; $Path=\"/docs\"; $Port=\"80,8080\"";
    EXPECT_EQ(Header("http://www.b.c/docs/y"), "session=1; gone=1; " + v1);
    ASSERT_TRUE(Store().SaveCookies());

    struct stat info;
    ASSERT_EQ(::stat(CookieFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_EQ(ReloadedDump(),
              "b.c /docs a=1\n"
              "www.b.c / s=2\n"
              "www.b.c /a/b/ d=3\n");
    CookieStore again(prefs.get());
    again.SetClock(&Clock);
    const Url url = registry->GetUrl("http://www.b.c/docs/y");
    // No LoadCookies call came before: the first header request reads the file. The $ attributes
    // show that the port list and the given path and domain were saved too.
    EXPECT_EQ(again.GetCookieHeader(url.GetRep(), false, false).value_or("<none>"), v1);
    const Url deeper = registry->GetUrl("https://www.b.c/a/b/z");
    EXPECT_EQ(again.GetCookieHeader(deeper.GetRep(), false, false).value_or("<none>"), "d=3; s=2");
    // The default path of d=3 is /a/b/ with its slash, so /a/b is not below it and just s=2 goes
    // out.
    const Url parent = registry->GetUrl("https://www.b.c/a/b");
    EXPECT_EQ(again.GetCookieHeader(parent.GetRep(), false, false).value_or("<none>"), "s=2");
}

TEST_F(CookieFileTest, TheRegistryWritesAtExitAndReadsAtFirstUse)
{
    ASSERT_TRUE(Set("http://www.b.c/", "n=v; expires=Wed, 01 Jan 2031 00:00:00 GMT"));
    // Destroying the registry does the saving; no SaveCookies call is made. The next registry
    // finds the same directory through prefs.
    registry.reset();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(CookieFile())));
    registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    registry->GetCookieStore().SetClock(&Clock);
    EXPECT_EQ(Header("http://www.b.c/"), "n=v");
}

TEST_F(CookieFileTest, NothingIsWrittenWhenCookiesWereNeverLoaded)
{
    // No cookie call came before, so the store is still unread. Writing now would put an empty
    // list over a file whose cookies were not loaded.
    registry.reset();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(CookieFile())));
}

TEST_F(CookieFileTest, TruncatedFileKeepsTheCookiesBeforeTheDamage)
{
    ASSERT_TRUE(Set("http://www.b.c/", "a=1; expires=Wed, 01 Jan 2031 00:00:00 GMT"));
    ASSERT_TRUE(Set("http://www.b.c/", "b=2; expires=Wed, 01 Jan 2031 00:00:00 GMT"));
    ASSERT_TRUE(Store().SaveCookies());
    const std::string whole = ReadBytes(CookieFile());
    // Cut inside the second cookie record: the first stays, nothing crashes.
    const size_t second = whole.find("\x10\x00\x01"
                                     "b"s);
    ASSERT_NE(second, std::string::npos);
    // The cuts fall inside that name field, one byte after the 12-byte header, inside the header,
    // and before the last byte. The last one loses only a closing flag, so both cookies stay.
    for (size_t cut : {second + 2, size_t(13), size_t(5), whole.size() - 1}) {
        WriteBytes(CookieFile(), whole.substr(0, cut));
        const std::string dump = ReloadedDump();
        const char* expected =
            cut <= 13 ? "" : (cut == second + 2 ? "www.b.c / a=1\n" : "www.b.c / a=1\nwww.b.c / b=2\n");
        EXPECT_EQ(dump, expected) << cut;
        // A record cut short is damage: a private copy of the file as it was is kept.
        if (cut == second + 2) {
            EXPECT_EQ(ReadBytes(CookieFile() + ".bad"), whole.substr(0, cut));
        }
    }
}

TEST_F(CookieFileTest, CookiesOfATopLevelLabelAreSkippedButLocaldomainKept)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Directory())));
    std::FILE* stream = std::fopen(CookieFile().c_str(), "wb");
    RecordFile file;
    ASSERT_TRUE(file.WriteHeader(stream, 0x2000, 1, 2));
    auto label = [&](const char* text) {
        RecordField r(1);
        r.AddTextField(&file.GetFormat(), 30, text);
        file.WriteRecord(r);
    };
    auto cookie = [&](const char* name) {
        RecordField r(3);
        r.AddTextField(&file.GetFormat(), 16, name);
        r.AddTextField(&file.GetFormat(), 17, "v");
        r.AddU32Field(&file.GetFormat(), 18, kExpiry2031, false);
        r.AddU32Field(&file.GetFormat(), 19, 0, false);
        file.WriteRecord(r);
    };
    auto flag = [&](uint32_t tag) { file.WriteRecord(RecordField(tag)); };
    // Flag 0x80000005 ends a node's own cookies and 0x80000004 ends its nested labels; the last
    // 0x80000004 closes the whole tree.
    label("com");
    cookie("tld");
    flag(0x80000005);
    flag(0x80000004);
    label("localdomain");
    cookie("kept");
    flag(0x80000005);
    flag(0x80000004);
    RecordField unknown(9);  // a record this reader does not know is passed over
    unknown.AddText("?");
    file.WriteRecord(unknown);
    flag(0x80000004);
    // The stream has to be closed before the reload, or buffered bytes might not be in the file
    // yet.
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReloadedDump(), "localdomain / kept=v\n");
}

TEST_F(CookieFileTest, OlderCookieFileIsReadWhenTheNewOneIsMissing)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Directory())));
    OldFile old;
    old.U16(1002);
    old.U8(1).Text("c").U8(0);                   // c: no cookies, no paths
    old.U8(1).Text("b").U8(0);                   //   b
    old.U8(1).Text("www");                       //     www
    old.Cookie("root", "1", kExpiry2031, true);  //       a cookie at /
    old.U8(2).Text("docs");                      //       the path docs/
    old.Cookie("deep", "2", kExpiry2031, true);
    old.U8(0);              //       end of docs
    old.U8(0);              //     end of www's content
    old.U8(0).U8(0).U8(0);  // end of the levels of www, b and c
    old.U8(1).Text("net").Cookie("tld", "x", kExpiry2031, true).U8(0).U8(0);
    // Names under this label are read as hosts of local: host becomes host.local, and a request
    // for the dotless host finds its cookie.
    old.U8(1).Text("/LOCALDOMAIN/").U8(0);
    old.U8(1).Text("host").Cookie("local", "y", kExpiry2031, true).U8(0).U8(0);
    old.U8(0).U8(0);
    WriteBytes(Directory() + "/cookies.dat", old.Bytes());

    EXPECT_EQ(ReloadedDump(),
              "www.b.c / root=1\n"
              "www.b.c /docs deep=2\n"
              "host.local / local=y\n");
    EXPECT_EQ(Header("http://www.b.c/docs"), "deep=2; root=1");
    EXPECT_EQ(Header("http://host/"), "local=y");
}

TEST_F(CookieFileTest, OlderFileShortFormAndDamage)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Directory())));
    OldFile old;
    old.U16(1000);
    old.U8(1).Text("42").Cookie("digits", "1", kExpiry2031, false).U8(0).U8(0);  // dropped before 1001
    old.U8(1).Text("test").U8(0);
    old.U8(1).Text("a").Cookie("kept", "1", kExpiry2031, false);
    old.U8(1).U16(32767);  // a text above 32766 bytes stops reading
    // 40000 bytes follow so that the text of 32767 could be read in full; it is the limit that
    // stops reading, not the end of the file.
    WriteBytes(Directory() + "/cookies.dat", old.Bytes() + std::string(40000, 'z'));
    EXPECT_EQ(ReloadedDump(), "a.test / kept=1\n");

    OldFile newer;
    newer.U16(8193).U8(1).Text("c").U8(0);
    WriteBytes(Directory() + "/cookies.dat", newer.Bytes());
    EXPECT_EQ(ReloadedDump(), "");
}

TEST_F(CookieFileTest, FailedWriteKeepsTheOldFileAndIsReported)
{
    ASSERT_TRUE(Set("http://www.b.c/", "n=v; expires=Wed, 01 Jan 2031 00:00:00 GMT"));
    EXPECT_FALSE(Store().SaveCookiesTo(Directory() + "/missing/folder"));

    // A folder where the file should be cannot be replaced; it stays as it was.
    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir("cookies4.dat"));
    EXPECT_FALSE(Store().SaveCookiesTo(other.path().toStdString()));
    EXPECT_TRUE(QFileInfo(other.filePath("cookies4.dat")).isDir());
    // Hidden entries are counted too, so a leftover temporary file would fail the test.
    EXPECT_EQ(QDir(other.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).size(), 1);

    // A good write replaces an old file whole.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Directory())));
    WriteBytes(CookieFile(), "old");
    EXPECT_TRUE(Store().SaveCookies());
    EXPECT_EQ(ReadBytes(CookieFile()).substr(0, 4), "\x00\x00\x10\x00"s);
}

}  // namespace
