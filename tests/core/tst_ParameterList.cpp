// tests/core/tst_ParameterList.cpp
// Header parameter lists for each flag combination in use, keyword tables and Find.
#include "core/text/ParameterList.h"
#include "tests/support/TestNames.h"

#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

using tirel::test::NameFromText;

// A parameter as text: name, then "=value" when it has one ("=" alone for an empty value).
std::vector<std::string> Items(const ParameterList& list)
{
    std::vector<std::string> items;
    for (Parameter* p = list.FirstParameter(); p; p = p->Next()) {
        std::string item = p->name ? p->name : "<null>";
        if (p->hasValue) {
            item += '=';
            item += p->value ? p->value : "<null>";
        }
        items.push_back(item);
    }
    return items;
}

struct ParseCase {
    const char* what;
    const char* text;
    unsigned flags;
    std::vector<std::string> items;
};

const ParseCase kCases[] = {
    // Plain header values and the response-header scan.
    {"row 0", "a = b", 0, {"a", "=", "b"}},
    {"row 0 quoted value ends the list", "a=\"x y\" b c", 0, {"a=\"x y\""}},
    // Content types with their charset.
    {"content type", "text/html; charset=ISO-8859-1", 2, {"text/html", "charset=ISO-8859-1"}},
    {"content type quoted", "text/plain;charset=\"utf-8\"", 2, {"text/plain", "charset=\"utf-8\""}},
    // A value ended by white space that is not a separator: the rest up to the next ';' goes.
    {"content type blank value", "text/html; charset= x; a=b", 2, {"text/html", "charset=", "a=b"}},
    // Window features with commas.
    {"comma list", "width=300,height=200,location", 1, {"width=300", "height=200", "location"}},
    {"quoted value with comma", "a=\"x, y\", b=2", 1, {"a=\"x, y\"", "b=2"}},
    {"unclosed quote ends the list", "a=1, b=\"open, c=3", 1, {"a=1"}},
    {"quote closing at the end", "a=\"x\"", 1, {"a=\"x\""}},
    {"quote closing at the end and dropped", "a=\"x\"", 0x9, {"a=x"}},
    {"both separators", "a=1;b=2,c", 3, {"a=1", "b=2", "c"}},
    // Digest challenges: the qop list, and the challenge with its scheme word first.
    {"qop list", "auth,auth-int", 0x11, {"auth=auth", "auth-int=auth-int"}},
    {"digest challenge", "Digest realm=\"r@h\", nonce=\"abc\"", 0x41, {"Digest", "realm=\"r@h\"", "nonce=\"abc\""}},
    {"challenge without quotes",
     "Digest realm=\"r@h\", nonce=\"abc\", qop=\"auth,auth-int\"",
     0x49,
     {"Digest", "realm=r@h", "nonce=abc", "qop=auth,auth-int"}},
    // Cookies: the blank after ';' is not skipped in separator mode.
    {"cookie", "a=b; path=/", 0x22, {"a=b", "", "path=/"}},
    {"cookie quoted separator", "id=\"x;y\";Path=/p ", 0x22, {"id=\"x;y\"", "Path=/p"}},
    {"cookie unclosed quote", "id=\"x;y", 0x22, {}},
    {"cookie trailing blanks cut", "v=abc   ;x=1", 0x22, {"v=abc", "x=1"}},
    // Content codings and other comma lists.
    // Leading blanks stay (the caller takes the first word), trailing ones are cut.
    {"codings", "gzip, deflate ,x-gzip", 0x31, {"gzip=gzip", " deflate= deflate", "x-gzip=x-gzip"}},
    // An authentication value split at white space.
    {"bare values", "Basic  dXNlcjpwYXNz", 0x34, {"Basic=Basic", "dXNlcjpwYXNz=dXNlcjpwYXNz"}},
    // A comma list whose quotes are all removed first.
    {"quotes removed", "a=\"1\",\"b\"=2", 0x81, {"a=1", "b=2"}},
    {"white space ends an unquoted value", "a=1 x, b=2", 1, {"a=1", "b=2"}},
    {"empty", "", 2, {}},
    {"only separators", ";;  ;", 2, {}},
};

class ParseFlags : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFlags, GivesTheParameters)
{
    const ParseCase& c = GetParam();
    ParameterList list;
    list.Parse(c.text, c.flags);
    EXPECT_EQ(Items(list), c.items) << c.what << ": " << c.text;
}

INSTANTIATE_TEST_SUITE_P(ParameterList, ParseFlags, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return NameFromText(info.param.what); });

TEST(ParameterList, HasValueTellsEmptyFromMissing)
{
    ParameterList list;
    list.Parse("a=, b", 1);
    Parameter* a = list.FirstParameter();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->hasValue, 1);
    EXPECT_STREQ(a->value, "");
    Parameter* b = a->Next();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->hasValue, 0);
    EXPECT_EQ(b->value, nullptr);
}

TEST(ParameterList, TextIsCopiedTakenOrBorrowed)
{
    {
        char text[] = "a=1;b=2";
        ParameterList list;
        list.Parse(text, 2);  // copied: the caller's text is untouched
        EXPECT_STREQ(text, "a=1;b=2");
        EXPECT_NE(list.text(), text);
        EXPECT_EQ(Items(list), (std::vector<std::string> {"a=1", "b=2"}));
    }
    {
        char text[] = "a=1;b=2";
        ParameterList list;
        list.Parse(text, 2 | ParameterList::BorrowText);  // cut in the caller's text
        EXPECT_EQ(list.text(), text);
        EXPECT_EQ(list.FirstParameter()->name, text);
        EXPECT_EQ(std::memcmp(text,
                              "a\0"
                              "1\0"
                              "b\0"
                              "2",
                              8),
                  0);
    }
    {
        char* text = new char[8];
        std::memcpy(text, "a=\"1\";b", 8);
        ParameterList list;
        list.Parse(text, 2 | ParameterList::TakeText | ParameterList::RemoveAllQuotes);
        EXPECT_EQ(list.text(), text);  // freed by the list
        EXPECT_EQ(Items(list), (std::vector<std::string> {"a=1", "b"}));
        list.Parse("x", 2);  // parsing again releases the old text
        EXPECT_EQ(Items(list), std::vector<std::string> {"x"});
    }
    {
        char text[] = "a=\"1\"";
        ParameterList list;  // quotes to remove from a borrowed text: it is copied instead
        list.Parse(text, 2 | ParameterList::BorrowText | ParameterList::RemoveAllQuotes);
        EXPECT_STREQ(text, "a=\"1\"");
        EXPECT_EQ(Items(list), std::vector<std::string> {"a=1"});
    }
    ParameterList list;
    list.Parse(static_cast<const char*>(nullptr), 2);
    EXPECT_EQ(list.FirstParameter(), nullptr);
}

// Sorted as qstricmp orders them.
const char* const kCookieKeywords[] = {"Comment", "Domain", "Expires", "Max-Age", "Path", "Secure", "Version"};

TEST(ParameterList, KeywordTableReplacesNamesForIdentityFind)
{
    ParameterList list(kCookieKeywords, 7);
    list.Parse("id=5; PATH=/a; expires=never; path=/b; other=1", 0x22);
    Parameter* path = list.Find(kCookieKeywords[4], nullptr, 0);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->name, kCookieKeywords[4]);  // the table's pointer, not the text
    EXPECT_STREQ(path->value, "/a");
    Parameter* second = list.Find(nullptr, path, 0);  // the next one of the same name
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->value, "/b");
    EXPECT_EQ(list.Find(nullptr, second, 0), nullptr);

    // Mode 1 looks the text up in the table first.
    Parameter* expires = list.Find("EXPIRES", nullptr, 1);
    ASSERT_NE(expires, nullptr);
    EXPECT_STREQ(expires->value, "never");
    // A name that is not in the table is still found ignoring case.
    Parameter* other = list.Find("OTHER", nullptr, 1);
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->value, "1");
    // Mode 2 compares texts.
    EXPECT_EQ(list.Find("path", nullptr, 2), path);
    // An empty name gives the next parameter.
    EXPECT_EQ(list.Find("", nullptr, 1), list.FirstParameter());
    EXPECT_EQ(list.Find("", path, 1), path->Next());
    EXPECT_EQ(list.Find("missing", nullptr, 1), nullptr);
}

TEST(ParameterList, FindWithoutKeywordsComparesIgnoringCase)
{
    ParameterList list;
    list.Parse("text/html; Charset=latin1", 2);
    Parameter* charset = list.Find("charset", nullptr, 0);
    ASSERT_NE(charset, nullptr);
    EXPECT_STREQ(charset->value, "latin1");
    EXPECT_EQ(list.Find("charset", charset, 0), nullptr);
}

TEST(ParameterList, StripQuotes)
{
    ParameterList list;
    list.Parse("a=\"x\"\"y\"", 0x20);
    Parameter* a = list.FirstParameter();
    ASSERT_NE(a, nullptr);
    a->StripQuotes();
    EXPECT_STREQ(a->value, "xy");
    Parameter bare;
    bare.StripQuotes();
    EXPECT_EQ(bare.value, nullptr);
}

}  // namespace
