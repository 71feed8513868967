// tests/core/tst_UrlComponents.cpp
// Splitting URL texts in place: each flag, escapes in the host part, texts without authority.
#include "core/text/UrlComponents.h"
#include "tests/support/TestNames.h"

#include <cstdio>
#include <string>
#include <gtest/gtest.h>

namespace {

using tirel::test::JoinName;
using tirel::test::NameFromText;

// A component as text: the pointed-to text cut to its length (-1: to its NUL); "<null>" for none.
std::string Part(const char* p, int length = -1)
{
    if (!p)
        return "<null>";
    return length < 0 ? std::string(p) : std::string(p, static_cast<size_t>(length));
}

struct SplitCase {
    const char* text;
    unsigned flags;
    const char* scheme;
    const char* user;
    const char* password;
    const char* host;
    int port;
    const char* path;
    const char* params;
    const char* query;
    const char* fragment;
    const char* textAfter;  // the text as the split left it (up to its first NUL)
};

constexpr unsigned kAll = 0x1FF;

constexpr SplitCase kCases[] = {
    {"http://us:pw@host.example:8080/dir/file.html;p=1?q=2#frag", kAll, "http", "us", "pw", "host.example", 8080,
     "/dir/file.html", "p=1", "q=2", "frag", "http://us:pw@host.example:8080/dir/file.html"},
    // Without the port flag the host length covers the colon and the port.
    {"http://us:pw@host.example:8080/dir", kAll & ~0x10u, "http", "us", "pw", "host.example:8080", 0, "/dir", "<null>",
     "<null>", "<null>", "http://us:pw@host.example:8080/dir"},
    // No port: the default port.
    {"http://host/", kAll, "http", "<null>", "<null>", "host", 80, "/", "<null>", "<null>", "<null>", "http://host/"},
    {"http://host:0/", kAll, "http", "<null>", "<null>", "host", 80, "/", "<null>", "<null>", "<null>",
     "http://host:0/"},
    // User without password; only the user flag.
    {"ftp://anon@ftp.example/pub", 0x2 | 0x8 | 0x20, "<null>", "anon", "<null>", "ftp.example", 0, "/pub", "<null>",
     "<null>", "<null>", "ftp://anon@ftp.example/pub"},
    // With user but no password flag, the user runs to the '@'.
    {"ftp://u:p@h/", 0x2 | 0x8, "<null>", "u:p", "<null>", "h", 0, "<null>", "<null>", "<null>", "<null>",
     "ftp://u:p@h/"},
    // Escaped '@' and ':' count like the plain characters.
    {"http://me%40home%3apass%40box.example:81/x", kAll, "http", "me%40home", "pass", "box.example", 81, "/x", "<null>",
     "<null>", "<null>", "http://me%40home%3apass%40box.example:81/x"},
    {"http://a%40b/x", kAll, "http", "a", "<null>", "b", 80, "/x", "<null>", "<null>", "<null>", "http://a%40b/x"},
    // The last '@' ends the user information; a colon before it is not the port.
    {"http://a@b@c:99/", kAll, "http", "a@b", "<null>", "c", 99, "/", "<null>", "<null>", "<null>", "http://a@b@c:99/"},
    // No path: the path is the position of the query character, put back.
    {"http://host?x=1", 0x1 | 0x8 | 0x20, "http", "<null>", "<null>", "host", 0, "?x=1", "<null>", "<null>", "<null>",
     "http://host?x=1"},
    {"http://host", kAll, "http", "<null>", "<null>", "host", 80, "<null>", "<null>", "<null>", "<null>",
     "http://host"},
    // No authority: a mailto: address is the path.
    {"mailto:someone@example.org", kAll, "mailto", "<null>", "<null>", "<null>", 0, "someone@example.org", "<null>",
     "<null>", "<null>", "mailto:someone@example.org"},
    // No ':' at all: only fragment, query and params, and the noted character is back.
    {"plain;a?b#c", kAll, "<null>", "<null>", "<null>", "<null>", 0, "<null>", "a", "b", "c", "plain"},
    {"plain?b", 0x20, "<null>", "<null>", "<null>", "<null>", 0, "<null>", "<null>", "<null>", "<null>", "plain?b"},
    // Host only.
    {"user@proxy.example:3128", 0x8000 | 0x2 | 0x8 | 0x10, "<null>", "user", "<null>", "proxy.example", 3128, "<null>",
     "<null>", "<null>", "<null>", "user@proxy.example:3128"},
    // A bracketed literal is one host: its colons mark no port, plain or escaped.
    {"http://[::1]:8080/x", kAll, "http", "<null>", "<null>", "[::1]", 8080, "/x", "<null>", "<null>", "<null>",
     "http://[::1]:8080/x"},
    {"http://u:p@%5bfe80::2%5d/x", kAll, "http", "u", "p", "%5bfe80::2%5d", 80, "/x", "<null>", "<null>", "<null>",
     "http://u:p@%5bfe80::2%5d/x"},
    // A cut-short escape at the end stays inside the text.
    {"http://host%4", kAll, "http", "<null>", "<null>", "host%4", 80, "<null>", "<null>", "<null>", "<null>",
     "http://host%4"},
};

class SplitUrl : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitUrl, GivesTheComponents)
{
    const SplitCase& c = GetParam();
    std::string text = c.text;
    UrlComponents u;
    SplitUrlComponents(text.data(), &u, c.flags, 80);
    EXPECT_EQ(Part(u.scheme, u.schemeLength), c.scheme);
    EXPECT_EQ(Part(u.user, u.userLength), c.user);
    EXPECT_EQ(Part(u.password, u.passwordLength), c.password);
    EXPECT_EQ(Part(u.host, u.hostLength), c.host);
    EXPECT_EQ(u.port, c.port);
    EXPECT_EQ(Part(u.path), c.path);
    EXPECT_EQ(Part(u.params), c.params);
    EXPECT_EQ(Part(u.query), c.query);
    EXPECT_EQ(Part(u.fragment), c.fragment);
    EXPECT_EQ(std::string(text.c_str()), c.textAfter);
}

INSTANTIATE_TEST_SUITE_P(UrlComponents, SplitUrl, ::testing::ValuesIn(kCases), [](const auto& info) {
    if (info.param.flags == kAll)
        return NameFromText(info.param.text);
    char flags[24];
    std::snprintf(flags, sizeof flags, "flags_%X", info.param.flags);
    return JoinName({NameFromText(info.param.text), flags});
});

TEST(UrlComponents, NullTextClearsTheComponents)
{
    UrlComponents u;
    u.port = 5;
    u.host = reinterpret_cast<char*>(&u);
    SplitUrlComponents(nullptr, &u, kAll, 80);
    EXPECT_EQ(u.port, 0);
    EXPECT_EQ(u.host, nullptr);
}

}  // namespace
