// tests/net/tst_UrlNames.cpp
// Address texts: scheme tables, escaping, resolution against a base, completion and status messages.
#include "url/names/UrlEscape.h"
#include "url/names/UrlNames.h"
#include "url/names/UrlScheme.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using tirel::test::JoinName;
using tirel::test::NameFromText;

TEST(UrlScheme, TableLookupIgnoresCaseAndKnowsAliases)
{
    struct Case {
        const char* name;
        int type;
    };
    constexpr Case cases[] = {
        {"about", URL_INTERNAL},
        {"attachment", URL_ATTACHMENT},
        {"cid", URL_CID},
        {"file", URL_FILE},
        {"ftp", URL_FTP},
        {"gopher", URL_GOPHER},
        {"http", URL_HTTP},
        {"https", URL_HTTPS},
        {"javascript", URL_JAVASCRIPT},
        {"mailto", URL_MAILTO},
        {"news", URL_NEWS},
        {"NeWs", URL_NEWS},
        {"newspost", URL_NEWSPOST},
        {"nntp", URL_NEWS},
        {"telnet", URL_TELNET},
        {"tirel", URL_INTERNAL},
        {"TN3270", URL_TN3270},
        {"wais", URL_WAIS},
        {"HTTPS", URL_HTTPS},
        {"snews", URL_UNKNOWN},
        {"gopher2", URL_UNKNOWN},
        {"", URL_UNKNOWN},
        {"zzz", URL_UNKNOWN},
        {"aaa", URL_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookupUrlScheme(c.name), c.type) << c.name;
    EXPECT_EQ(LookupUrlScheme(nullptr), URL_UNKNOWN);
}

TEST(UrlScheme, NamesOfTypes)
{
    struct Case {
        int type;
        const char* schemeName;  // GetUrlSchemeName
        const char* printName;   // UrlTypePrintName
    };
    constexpr Case cases[] = {
        {URL_HTTP, "http", "http"},       {URL_NEWS, "nntp", "news"},     {URL_INTERNAL, "tirel", "tirel"},
        {URL_HTTPS, "https", "https"},    {URL_SNEWS, nullptr, "snews"},  {URL_EMAIL, nullptr, "tirelemail"},
        {URL_TN3270, "tn3270", "tn3270"}, {URL_TYPE_9, nullptr, nullptr}, {URL_TYPE_21, nullptr, nullptr},
        {URL_UNKNOWN, nullptr, nullptr},  {URL_NONE, nullptr, nullptr},   {-1, nullptr, nullptr},
        {64, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const char* scheme = GetUrlSchemeName(c.type);
        const char* print = UrlTypePrintName(c.type);
        EXPECT_EQ(std::string(scheme ? scheme : "(null)"), std::string(c.schemeName ? c.schemeName : "(null)"))
            << c.type;
        EXPECT_EQ(std::string(print ? print : "(null)"), std::string(c.printName ? c.printName : "(null)")) << c.type;
    }
}

TEST(UrlEscape, EscapesTheUnsafeBytes)
{
    struct Case {
        const char* text;
        int count;
        const char* escaped;
    };
    const Case cases[] = {
        {"http://h/a b", 1, "http://h/a%20b"},
        {"x\t\r\n\"<>[\\]^`{}\xb4y", 14, "x%09%0D%0A%22%3C%3E%5B%5C%5D%5E%60%7B%7D%B4y"},
        {"plain/%41?q=1&r", 0, "plain/%41?q=1&r"},
        {"file:/a b", 0, "file:/a b"},    // local names keep their blanks
        {"File:/a b", 1, "File:/a%20b"},  // only the exact lower-case prefix
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountUrlEscapes(c.text), c.count) << c.text;
        if (c.count) {
            std::string out(std::string(c.text).size() + 2 * c.count + 1, '?');
            EscapeUrlText(out.data(), c.text);
            EXPECT_STREQ(out.c_str(), c.escaped);
        }
    }
    EXPECT_EQ(CountUrlEscapes(nullptr), 0);
}

TEST(UrlEscape, DecodesInPlaceAndKeepsBrokenEscapes)
{
    const char* cases[][2] = {
        {"a%20b%2Fc%2f", "a b/c/"}, {"100%", "100%"}, {"%4", "%4"}, {"%zz%41", "%zzA"}, {"x%00y", "x%00y"},
    };
    for (const auto& c : cases) {
        std::string text = c[0];
        DecodeUrlEscapes(text.data());
        EXPECT_STREQ(text.c_str(), c[1]) << c[0];
    }
}

TEST(UrlNames, SchemeOfText)
{
    struct Case {
        const char* text;
        int type;
        const char* after;  // the text afterwards: the scheme lower-cased
    };
    const Case cases[] = {
        {"HTTP://h/x", URL_HTTP, "http://h/x"},
        {"http:page.html", URL_NONE, "http:page.html"},
        {"http://", URL_NONE, "http://"},
        {"http:///x", URL_NONE, "http:///x"},
        {"  ftp://h", URL_FTP, "  ftp://h"},
        {"news:comp.lang", URL_NEWS, "news:comp.lang"},
        {"news://srv/g", URL_NEWS, "news://srv/g"},
        {"news:///g", URL_NONE, "news:///g"},
        {"mailto:a@b", URL_MAILTO, "mailto:a@b"},
        {"JavaScript:go()", URL_JAVASCRIPT, "javascript:go()"},
        {"foo:bar", URL_UNKNOWN, "foo:bar"},
        {"about:blank", URL_INTERNAL, "about:blank"},
        {"page.html", URL_NONE, "page.html"},
        {":x", URL_NONE, ":x"},
        {"", URL_NONE, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(UrlSchemeOfText(text.data()), c.type) << c.text;
        EXPECT_EQ(text, c.after);
    }
    EXPECT_EQ(UrlSchemeOfText(nullptr), URL_NONE);
}

struct ResolveCase {
    const char* base;  // printable name of the base, null for none
    int baseType;
    const char* text;
    const char* expected;
    int type;
};

class UrlResolve : public testing::TestWithParam<ResolveCase> {};

TEST_P(UrlResolve, AgainstBase)
{
    const ResolveCase& c = GetParam();
    int type = -1;
    EXPECT_EQ(ResolveUrlName(c.base, c.baseType, c.text, &type, true), c.expected)
        << (c.base ? c.base : "(no base)") << " + " << c.text;
    EXPECT_EQ(type, c.type);
}

constexpr const char* kDir = "http://h/dir/index.html";

// The reference, then the base unless it is the usual one.
std::string ResolveCaseName(const testing::TestParamInfo<ResolveCase>& info)
{
    const ResolveCase& c = info.param;
    if (!c.base)
        return JoinName({NameFromText(c.text), "without_base"});
    if (std::string_view(c.base) == kDir)
        return NameFromText(c.text);
    return JoinName({NameFromText(c.text), "against", NameFromText(c.base)});
}

INSTANTIATE_TEST_SUITE_P(
    Relative, UrlResolve,
    testing::Values(
        ResolveCase {"http://h/dir/index.html?x", URL_HTTP, "page.html", "http://h/dir/page.html", URL_HTTP},
        ResolveCase {"http://h/dir/index.html;p", URL_HTTP, "page.html", "http://h/dir/page.html", URL_HTTP},
        ResolveCase {kDir, URL_HTTP, "sub/p.html", "http://h/dir/sub/p.html", URL_HTTP},
        ResolveCase {kDir, URL_HTTP, "./p.html", "http://h/dir/p.html", URL_HTTP},
        ResolveCase {kDir, URL_HTTP, ".", "http://h/dir/", URL_HTTP},
        ResolveCase {kDir, URL_HTTP, "..", "http://h/", URL_HTTP},
        ResolveCase {kDir, URL_HTTP, "a/./b/../c", "http://h/dir/a/c", URL_HTTP},
        ResolveCase {"http://h/a/c", URL_HTTP, "../b", "http://h/b", URL_HTTP},
        ResolveCase {"http://h/a/c", URL_HTTP, "../../b", "http://h/b", URL_HTTP},
        ResolveCase {"http://h/a/b/c", URL_HTTP, "../../x/./y", "http://h/x/y", URL_HTTP},
        // A reference of only a query keeps the whole base path.
        ResolveCase {kDir, URL_HTTP, "?y", "http://h/dir/index.html?y", URL_HTTP},
        ResolveCase {"http://h/dir/index.html?old", URL_HTTP, "?page=2", "http://h/dir/index.html?page=2", URL_HTTP},
        ResolveCase {"http://h", URL_HTTP, "?y", "http://h/?y", URL_HTTP},
        // The empty reference names the base document.
        ResolveCase {"http://h/d/i.html?x", URL_HTTP, "", "http://h/d/i.html?x", URL_HTTP},
        // Absolute paths and network paths.
        ResolveCase {kDir, URL_HTTP, "/x/y", "http://h/x/y", URL_HTTP},
        ResolveCase {"http://h", URL_HTTP, "/x", "http://h/x", URL_HTTP},
        ResolveCase {kDir, URL_HTTP, "/a/b/../c", "http://h/a/c", URL_HTTP},
        ResolveCase {"https://h/dir/p", URL_HTTPS, "//other/x", "https://other/x", URL_HTTPS},
        ResolveCase {"https://h/dir/p", URL_HTTPS, "//other", "https://other/", URL_HTTPS},
        // The scheme name of the base written without slashes.
        ResolveCase {kDir, URL_HTTP, "http:page.html", "http://h/dir/page.html", URL_HTTP},
        ResolveCase {"ftp://h/pub/f", URL_FTP, "http:page.html", "ftp://h/pub/http:page.html", URL_FTP},
        ResolveCase {"ftp://h/pub/f", URL_FTP, "FTP:g", "ftp://h/pub/g", URL_FTP},
        // Escapes are kept in the path, unsafe bytes are escaped.
        ResolveCase {kDir, URL_HTTP, "a%2Fb%41 c", "http://h/dir/a%2Fb%41%20c", URL_HTTP},
        ResolveCase {"file:///home/u/doc.html", URL_FILE, "img.png", "file:///home/u/img.png", URL_FILE},
        ResolveCase {"file:///home/u/doc.html", URL_FILE, "../../../x", "file:///x", URL_FILE},
        ResolveCase {"news:comp.lang", URL_NEWS, "1234@host", "news:1234@host", URL_NEWS},
        // No usable base: the text stays as it is.
        ResolveCase {nullptr, URL_NONE, "page.html", "page.html", URL_UNKNOWN},
        ResolveCase {nullptr, URL_NONE, "", "", URL_NONE},
        ResolveCase {"tirel:cache", URL_INTERNAL, "x.html", "x.html", URL_UNKNOWN},
        ResolveCase {"javascript:f()", URL_JAVASCRIPT, "x.html", "x.html", URL_UNKNOWN}),
    ResolveCaseName);

INSTANTIATE_TEST_SUITE_P(
    Absolute, UrlResolve,
    testing::Values(
        ResolveCase {kDir, URL_HTTP, "HTTP://WWW.Ex%41mple.COM:80/A%41/B", "http://www.ex%61mple.com:80/A%41/B",
                     URL_HTTP},
        ResolveCase {nullptr, URL_NONE, "http://U:P@HOST/P", "http://U:P@host/P", URL_HTTP},
        ResolveCase {nullptr, URL_NONE, "http://h", "http://h/", URL_HTTP},
        ResolveCase {nullptr, URL_NONE, "http://h?q=1", "http://h/?q=1", URL_HTTP},
        ResolveCase {nullptr, URL_NONE, "http://h;p", "http://h/;p", URL_HTTP},
        ResolveCase {nullptr, URL_NONE, "http://h/a/b/../c", "http://h/a/c", URL_HTTP},
        ResolveCase {nullptr, URL_NONE, "http://h/a/b/..", "http://h/a", URL_HTTP},
        ResolveCase {nullptr, URL_NONE, "http://h/a/./b/.", "http://h/a/b", URL_HTTP},
        ResolveCase {nullptr, URL_NONE, "http://h/a/..", "http://h/", URL_HTTP},
        ResolveCase {nullptr, URL_NONE, "http://h/a/b/?x=/../y", "http://h/a/b/?x=/../y", URL_HTTP},
        ResolveCase {nullptr, URL_NONE, "http://h/.hidden/./x", "http://h/.hidden/x", URL_HTTP},
        ResolveCase {nullptr, URL_NONE, "ftp://h/../../etc", "ftp://h/../../etc", URL_FTP},
        ResolveCase {nullptr, URL_NONE, "ftp://h/a/../b", "ftp://h/b", URL_FTP},
        ResolveCase {nullptr, URL_NONE, "mailto:Someone@Example.com", "mailto:Someone@Example.com", URL_MAILTO},
        ResolveCase {nullptr, URL_NONE, "javascript:go('http://A/../B')", "javascript:go('http://A/../B')",
                     URL_JAVASCRIPT},
        // Script text after "//" is not a host: its case is kept.
        ResolveCase {nullptr, URL_NONE, "javascript://%0Aalert('Hi')", "javascript://%0Aalert('Hi')", URL_JAVASCRIPT},
        ResolveCase {kDir, URL_HTTP, "JavaScript://X;Y", "javascript://X;Y", URL_JAVASCRIPT},
        ResolveCase {nullptr, URL_NONE, "news:a b", "news:a b", URL_NEWS},
        ResolveCase {"http://h/x", URL_HTTP, "Foo:Bar", "foo:Bar", URL_UNKNOWN}),
    ResolveCaseName);

TEST(UrlResolveFtp, AbsoluteFtpPathRemovesEveryDotDot)
{
    int type = 0;
    EXPECT_EQ(ResolveUrlName(nullptr, URL_NONE, "ftp://h/a/../../b", &type, false), "ftp://h/b");
    EXPECT_EQ(ResolveUrlName(nullptr, URL_NONE, "ftp://h/x/../../b", &type, true), "ftp://h/../b");
}

TEST(UrlComplete, TypedAddresses)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    constexpr Case cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"www", "http://www"},
        {"wwwx.com", "http://wwwx.com"},  // no colon at all
        {"ftp.gnu.org/pub", "ftp://ftp.gnu.org/pub"},
        {"gopher.h", "gopher://gopher.h"},
        {"wais.h", "wais://wais.h"},
        {"/etc/motd", "file://localhost/etc/motd"},
        {"\\etc\\motd", "file://localhost/etc/motd"},
        {"//srv/x", "file://localhost//srv/x"},
        {"file:notes.txt", "file://localhost/notes.txt"},
        {"file:///c|/x", "file://localhost/c:/x"},
        {"file:///home/u", "file://localhost/home/u"},
        {"file:////srv/share", "file:////srv/share"},
        {"example.com", "http://example.com"},
        {"localhost:8080/x", "http://localhost:8080/x"},
        {"JavaScript:alert(1)", "JavaScript:alert(1)"},
        {"mailto:a@b.c", "mailto:a@b.c"},
        {"http://h/a\\b", "http://h/a/b"},
        {"news:comp", "news:comp"},
        {"abc:", "abc:"},  // nothing after the colon
        {"h:8", "http://h:8"},
    };
    for (const Case& c : cases) {
        char out[256];
        ASSERT_EQ(CompleteUrlAddress(c.text, out, sizeof out, nullptr), 1) << c.text;
        EXPECT_STREQ(out, c.expected) << c.text;
        char scratch[256];
        ASSERT_EQ(CompleteUrlAddress(c.text, out, sizeof out, scratch), 1);
        EXPECT_STREQ(out, c.expected) << c.text;
    }
}

TEST(UrlComplete, RefusesWhatDoesNotFit)
{
    char out[70];
    EXPECT_EQ(CompleteUrlAddress("abcdef", out, 70, nullptr), 1);  // 6 + 64 <= 70
    EXPECT_EQ(CompleteUrlAddress("abcdefg", out, 70, nullptr), 0);
    EXPECT_EQ(CompleteUrlAddress(nullptr, out, 70, nullptr), 0);
    EXPECT_EQ(CompleteUrlAddress("x", nullptr, 70, nullptr), 0);
}

TEST(HttpStatus, MessageIds)
{
    constexpr int cases[][2] = {
        {204, 33044}, {205, 33049}, {400, 32832}, {401, 32901}, {403, 33040}, {404, 33041}, {405, 33424}, {406, 33425},
        {407, 32902}, {408, 33426}, {409, 33427}, {410, 33428}, {411, 33429}, {412, 33430}, {413, 33431}, {414, 33432},
        {415, 33433}, {416, 33434}, {417, 33435}, {500, 33042}, {501, 33043}, {502, 33436}, {503, 33437}, {504, 33438},
        {505, 33439}, {402, 32832}, {499, 32832}, {418, 32832}, {599, 33042}, {600, 33042}, {506, 33042}, {302, 0},
        {200, 0},     {399, 0},     {0, 0},       {-1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpStatusMessage(c[0]), c[1]) << c[0];
        // Every id has its text.
        if (c[1]) {
            EXPECT_NE(HttpStatusMessageText(c[1]), nullptr) << c[1];
        }
    }
    EXPECT_EQ(HttpStatusMessageText(0), nullptr);
    EXPECT_EQ(HttpStatusMessageText(20005), nullptr);
    EXPECT_NE(std::string(HttpStatusMessageText(33041)).find("404"), std::string::npos);
}

}  // namespace
