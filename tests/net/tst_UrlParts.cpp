// tests/net/tst_UrlParts.cpp
// Parsed address names: their parts, their printed forms in every mode, file names and extensions.
#include "url/registry/ServerEntry.h"
#include "url/registry/Url.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlScheme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Str(const char* text)
{
    return text ? text : "(null)";
}

std::string Owned(char* text)
{
    std::unique_ptr<char[]> owner(text);
    return Str(text);
}

class UrlPartsTest : public testing::Test {
protected:
    UrlRegistry registry;
};

struct ParseCase {
    const char* text;
    int type;
    const char* host;  // null: no server entry
    int port;
    const char* path;
    const char* user;
    const char* password;
};

TEST_F(UrlPartsTest, ParsesEveryPart)
{
    const ParseCase cases[] = {
        {"http://u:p@AbC:8080/a/b?x=1", URL_HTTP, "abc", 8080, "/a/b?x=1", "u", "p"},
        {"http://h", URL_HTTP, "h", 0, "", nullptr, nullptr},
        {"http://h:80/", URL_HTTP, "h", 80, "/", nullptr, nullptr},
        {"http://h:99999/", URL_HTTP, "h", 0, "/", nullptr, nullptr},  // out of range: no port to use
        {"http://[::1]:8080/x", URL_HTTP, "[::1]", 8080, "/x", nullptr, nullptr},
        {"http://u@[FE80::1]/", URL_HTTP, "[fe80::1]", 0, "/", "u", nullptr},
        {"http://h:x/", URL_HTTP, "h", 0, "/", nullptr, nullptr},
        {"https://only@h/", URL_HTTPS, "h", 0, "/", "only", nullptr},
        {"ftp://:pw@h/", URL_FTP, "h", 0, "/", nullptr, "pw"},
        {"ftp://a%40b:c@h/f", URL_FTP, "h", 0, "/f", "a%40b", "c"},
        {"file:///etc/x", URL_FILE, "", 0, "/etc/x", nullptr, nullptr},
        {"file:/etc/x", URL_FILE, "", 0, "/etc/x", nullptr, nullptr},
        {"mailto:joe@x.org", URL_MAILTO, nullptr, 0, "joe@x.org", nullptr, nullptr},
        {"mailto://joe@x.org", URL_MAILTO, nullptr, 0, "joe@x.org", nullptr, nullptr},
        {"javascript:go(1)", URL_JAVASCRIPT, nullptr, 0, "go(1)", nullptr, nullptr},
        {"tirel:cache", URL_INTERNAL, nullptr, 0, "cache", nullptr, nullptr},
        {"news:comp.lang", URL_NEWS, "", 0, "comp.lang", nullptr, nullptr},
        {"foo:bar/baz", URL_UNKNOWN, nullptr, 0, "foo:bar/baz", nullptr, nullptr},
        {"page.html", URL_UNKNOWN, nullptr, 0, "page.html", nullptr, nullptr},
        {"", URL_NONE, nullptr, 0, "", nullptr, nullptr},
    };
    for (const ParseCase& c : cases) {
        UrlParts parts;
        parts.Parse(c.text);
        EXPECT_EQ(parts.GetType(), c.type) << c.text;
        if (c.host) {
            ASSERT_NE(parts.GetServerName(), nullptr) << c.text;
            EXPECT_STREQ(parts.GetServerName()->Name(), c.host) << c.text;
        } else {
            EXPECT_EQ(parts.GetServerName(), nullptr) << c.text;
        }
        EXPECT_EQ(parts.GetPort(), c.port) << c.text;
        EXPECT_STREQ(parts.GetPath(), c.path) << c.text;
        EXPECT_EQ(Str(parts.GetUserName()), Str(c.user)) << c.text;
        EXPECT_EQ(Str(parts.GetPassword()), Str(c.password)) << c.text;
    }
}

TEST_F(UrlPartsTest, PortsOutOfRangeAndIpv6LiteralsAreBadAddressesThatPrintAsRead)
{
    struct Case {
        const char* text;
        bool bad;
        const char* printed;
    };
    const Case cases[] = {
        {"http://h:65535/", false, "http://h:65535/"},
        {"http://h:65536/", true, "http://h:65536/"},
        {"http://h:65616/", true, "http://h:65616/"},  // once cut to 16 bits: port 80
        {"http://h:4294967377/x", true, nullptr},      // once cut to 16 bits: port 39329
        {"http://[::1]:8080/x", true, "http://[::1]:8080/x"},
        {"http://h/", false, "http://h/"},
    };
    for (const Case& c : cases) {
        UrlParts parts;
        parts.Parse(c.text);
        EXPECT_EQ(parts.HasBadAddress(), c.bad) << c.text;
        if (c.bad && !std::string(c.text).starts_with("http://[")) {
            EXPECT_EQ(parts.GetPort(), 0) << c.text;
        }
        if (c.printed) {
            EXPECT_STREQ(parts.GetName(URL_NAME_FULL, nullptr), c.printed) << c.text;
        }
    }
    const Url url = registry.GetUrl("http://h:65616/");
    EXPECT_EQ(url.GetRep()->GetAddressError(), 32871);
    EXPECT_EQ(registry.GetUrl("http://h:8080/").GetRep()->GetAddressError(), 0);
}

TEST_F(UrlPartsTest, ServersAreSharedPerHostWhateverTheCase)
{
    UrlParts a, b, c;
    a.Parse("http://Example.COM/x");
    b.Parse("ftp://example.com:21/");
    c.Parse("http://other.com/");
    EXPECT_EQ(a.GetServerName(), b.GetServerName());
    EXPECT_NE(a.GetServerName(), c.GetServerName());
    EXPECT_EQ(registry.FindServer("EXAMPLE.com", false), a.GetServerName());
}

struct NameCase {
    const char* text;
    const char* mode[5];
};

TEST_F(UrlPartsTest, PrintsEveryMode)
{
    const NameCase cases[] = {
        {"http://u:p@AbC:8080/a/b?x=1",
         {"http://u:p@abc:8080/a/b?x=1", "http://u:*****@abc:8080/a/b?x=1", "http://u@abc:8080/a/b?x=1",
          "http://abc:8080/a/b?x=1", "http://u:*****@abc:8080/a/b?x=1"}},
        {"http://u@h/", {"http://u@h/", "http://u@h/", "http://u@h/", "http://h/", "http://u@h/"}},
        {"ftp://:pw@h/", {"ftp://:pw@h/", "ftp://:*****@h/", "ftp://@h/", "ftp://h/", "ftp://:*****@h/"}},
        {"http://h:80/%7Ea%20b",
         {"http://h:80/%7Ea%20b", "http://h:80/%7Ea%20b", "http://h:80/%7Ea%20b", "http://h:80/%7Ea%20b",
          "http://h:80/~a b"}},
        {"file:///etc/x", {"file:///etc/x", "file:///etc/x", "file:///etc/x", "file:///etc/x", "file:///etc/x"}},
        {"mailto:joe@x.org",
         {"mailto:joe@x.org", "mailto:joe@x.org", "mailto:joe@x.org", "mailto:joe@x.org", "mailto:joe@x.org"}},
        {"news:comp.lang", {"news:comp.lang", "news:comp.lang", "news:comp.lang", "news:comp.lang", "news:comp.lang"}},
        {"foo:Bar%20", {"foo:Bar%20", "foo:Bar%20", "foo:Bar%20", "foo:Bar%20", "foo:Bar%20"}},
    };
    for (const NameCase& c : cases) {
        UrlParts parts;
        parts.Parse(c.text);
        for (int mode = 0; mode < 5; ++mode)
            EXPECT_STREQ(parts.GetName(mode, nullptr), c.mode[mode]) << c.text << " mode " << mode;
    }
}

TEST_F(UrlPartsTest, OnlyTheFullNameCarriesThePassword)
{
    UrlParts parts;
    parts.Parse("http://u:secret@h/");
    for (int mode : {-1, 5, 9, 1000})
        EXPECT_STREQ(parts.GetName(mode, nullptr), "http://u:*****@h/") << "mode " << mode;
    EXPECT_STREQ(parts.GetName(URL_NAME_FULL, nullptr), "http://u:secret@h/");
}

TEST_F(UrlPartsTest, AnchorIsAppendedOnEveryCallButNeverCached)
{
    UrlParts parts;
    parts.Parse("http://h/p%41");
    const std::string first = parts.GetName(URL_NAME_FULL, "top");
    const std::string second = parts.GetName(URL_NAME_FULL, "top");
    EXPECT_EQ(first, "http://h/p%41#top");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(parts.GetName(URL_NAME_FULL, nullptr), "http://h/p%41");
    EXPECT_STREQ(parts.GetName(URL_NAME_FULL, ""), "http://h/p%41");
    EXPECT_STREQ(parts.GetName(URL_NAME_DECODED, "x%20y"), "http://h/pA#x y");
    // The decoded form did not leak into the cached name of mode 0.
    EXPECT_STREQ(parts.GetName(URL_NAME_FULL, nullptr), "http://h/p%41");

    // Interleaved parts each print their own name.
    UrlParts other;
    other.Parse("http://o/");
    EXPECT_STREQ(other.GetName(URL_NAME_FULL, nullptr), "http://o/");
    EXPECT_STREQ(parts.GetName(URL_NAME_FULL, nullptr), "http://h/p%41");
}

TEST_F(UrlPartsTest, ReparsingReplacesTheName)
{
    UrlParts parts;
    parts.Parse("http://a/");
    EXPECT_STREQ(parts.GetName(0, nullptr), "http://a/");
    parts.Parse("http://b/x");
    EXPECT_STREQ(parts.GetName(0, nullptr), "http://b/x");
    parts.Parse(nullptr);  // leaves the parts as they are
    EXPECT_STREQ(parts.GetName(0, nullptr), "http://b/x");
}

TEST_F(UrlPartsTest, FileNameAndExtension)
{
    struct Case {
        const char* path;
        const char* fileName;
        const char* extension;
    };
    const Case cases[] = {
        {"/a/b.html?x", "b.html", "html"},
        {"/a/b", "b", "b"},
        {"/a/b.tar.gz", "b.tar.gz", "gz"},
        {"/a/", nullptr, nullptr},
        {"/", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"/dir.d/file", "file", "file"},
        {"/x.cgi;jsessionid=1", "x.cgi", "cgi"},
        {"/q&a.txt", "q", "q"},
        {"/a.", "a.", nullptr},
    };
    for (const Case& c : cases) {
        UrlParts parts;
        parts.Parse((std::string("http://h") + c.path).c_str());
        EXPECT_EQ(Owned(parts.GetFileName()), Str(c.fileName)) << c.path;
        EXPECT_EQ(Owned(parts.GetExtension()), Str(c.extension)) << c.path;
    }
    UrlParts bare;
    bare.Parse("foo:abc");
    EXPECT_EQ(Owned(bare.GetFileName()), "foo:abc");
    EXPECT_EQ(Owned(bare.GetExtension()), "foo:abc");
}

TEST_F(UrlPartsTest, FlagBitsAreKeptApart)
{
    UrlParts parts;
    parts.Parse("http://h/");
    parts.SetFlag(0, true);
    parts.SetFlag(3, true);
    EXPECT_EQ(parts.GetFlags(), 0x09);
    parts.SetFlag(0, false);
    EXPECT_EQ(parts.GetFlags(), 0x08);
    parts.Parse("http://h/2");  // parsing starts the flags afresh
    EXPECT_EQ(parts.GetFlags(), 0);
}

}  // namespace
