// tests/core/tst_StringRoutines.cpp
// The 8-bit text routines: copies and duplicates, case, trimming, searching, escaping,
// replacing, splitting, numbers and the CRC, with their bounds and null inputs.
#include "core/text/StringRoutines.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using tirel::test::JoinName;
using tirel::test::NameFromText;

// Owns a new[] text returned by a routine.
struct Owned {
    // Takes the pointer over without copying, null included. The text must come from new[].
    explicit Owned(char* t) : text(t) {}
    // delete[] does nothing for null, so a failed result may be held too. An Owned must not be
    // copied, or both would delete the same text.
    ~Owned() { delete[] text; }
    char* text;
};

// A buffer whose bytes after `size` are a guard that must stay untouched.
struct Guarded {
    // Fills the usable part as well, so a routine that forgets the NUL shows up in the text
    // comparison. The size may be at most 64.
    explicit Guarded(int size) : size(size) { memset(bytes, 'Z', sizeof bytes); }
    // Looks at the bytes from size to the end of the array. A stray 'Z' would go unnoticed, so the
    // texts used with it should avoid that letter.
    bool GuardIntact() const
    {
        for (size_t i = size; i < sizeof bytes; ++i) {
            if (bytes[i] != 'Z')
                return false;
        }
        return true;
    }
    char bytes[64];
    int size;
};

TEST(StringRoutines, DuplicatesGiveNoneForEmptyText)
{
    // Empty text gives null just as null does, so a caller cannot tell the two apart afterwards.
    // StrDupAlways below is for callers that need a text in every case.
    EXPECT_EQ(StrDup(""), nullptr);
    EXPECT_EQ(StrDup(nullptr), nullptr);
    Owned copy(StrDup("abc"));
    EXPECT_STREQ(copy.text, "abc");

    Owned always(StrDupAlways(nullptr));
    ASSERT_NE(always.text, nullptr);
    EXPECT_STREQ(always.text, "");
    Owned alwaysEmpty(StrDupAlways(""));
    EXPECT_STREQ(alwaysEmpty.text, "");

    const struct {
        const char* in;
        const char* out;
    } trims[] = {{"  a b \t\n", "a b"}, {"   ", ""}, {"", ""}, {"x", "x"}, {"\tx", "x"}};
    for (const auto& c : trims) {
        Owned t(StrDupTrim(c.in));
        // Unlike StrDup, trimming gives an allocated empty text for blank or empty input; only
        // null input gives null.
        ASSERT_NE(t.text, nullptr) << c.in;
        EXPECT_STREQ(t.text, c.out) << c.in;
    }
    EXPECT_EQ(StrDupTrim(nullptr), nullptr);
}

TEST(StringRoutines, SetStrFamilies)
{
    // The member is released with delete[] at the end, so each routine has to leave either new[]
    // text or null in it.
    char* member = StrDupAlways("old");
    SetStr(&member, "");
    EXPECT_EQ(member, nullptr);
    SetStr(&member, "new");
    EXPECT_STREQ(member, "new");
    // The source is the very text being replaced. It has to be copied before the old one is
    // released.
    SetStr(&member, member);  // its own text
    EXPECT_STREQ(member, "new");
    SetStr(&member, nullptr);
    EXPECT_EQ(member, nullptr);

    const struct {
        const char* text;
        int n;
        const char* stored;
    } nCases[] = {{"abcdef", 3, "abc"}, {"ab", 5, "ab"},       {"abc", 0, nullptr},
                  {"", 4, nullptr},     {nullptr, 4, nullptr}, {"abc", 3, "abc"}};
    // The member is not reset between rows, so the cases also cover storing over a text and over
    // null. A count beyond the end stops at the NUL: "ab" with 5 stays "ab".
    for (const auto& c : nCases) {
        SetStrN(&member, c.text, c.n);
        if (c.stored)
            EXPECT_STREQ(member, c.stored);
        else
            EXPECT_EQ(member, nullptr);
    }

    // This family never stores null, and it returns the length of what it stored.
    EXPECT_EQ(SetStrAlways(&member, nullptr), 0);
    EXPECT_STREQ(member, "");
    EXPECT_EQ(SetStrAlways(&member, "four"), 4);
    EXPECT_STREQ(member, "four");
    EXPECT_EQ(SetStrAlways(&member, member), 4);
    EXPECT_STREQ(member, "four");
    delete[] member;
}

TEST(StringRoutines, SafeStrCopyIsBounded)
{
    const struct {
        int size;
        const char* source;
        const char* result;
    } cases[] = {{10, "hello", "hello"}, {6, "hello", "hello"}, {5, "hello", "hell"},
                 {1, "hello", ""},       {4, nullptr, ""},      {4, "", ""}};
    // The size includes the NUL: "hello" fits in 6, becomes "hell" in 5, and with 1 only the NUL
    // is left.
    for (const auto& c : cases) {
        Guarded g(c.size);
        EXPECT_EQ(SafeStrCopy(g.bytes, c.size, c.source), g.bytes);
        EXPECT_STREQ(g.bytes, c.result) << c.size;
        EXPECT_TRUE(g.GuardIntact()) << c.size;
    }
    // With size 0 all 64 bytes are guard, so not even a NUL may be written.
    Guarded g(0);
    SafeStrCopy(g.bytes, 0, "abc");
    EXPECT_TRUE(g.GuardIntact());
    EXPECT_EQ(SafeStrCopy(nullptr, 10, "abc"), nullptr);
}

TEST(StringRoutines, InPlaceEdits)
{
    char removed[] = "a-b_c-d";
    // The second text is a set, not a sequence: each '-' and '_' goes, wherever it stands, and the
    // rest closes up.
    StrRemoveChars(removed, "-_");
    EXPECT_STREQ(removed, "abcd");
    StrRemoveChars(nullptr, "x");

    char upper[] = "Mixed Case 1\xe9";
    EXPECT_EQ(StrUpr(upper), upper);
    EXPECT_STREQ(upper, "MIXED CASE 1\xe9");  // C locale: Latin-1 letters unchanged
    StrToLower(upper);
    EXPECT_STREQ(upper, "mixed case 1\xe9");
    StrToUpper(upper);
    EXPECT_STREQ(upper, "MIXED CASE 1\xe9");

    const struct {
        const char* in;
        const char* out;
    } reversals[] = {{"abc", "cba"}, {"ab", "ba"}, {"a", "a"}, {"", ""}};
    for (const auto& c : reversals) {
        std::string s = c.in;
        StrReverse(s.data());
        // Comparing the whole std::string also checks that the length is unchanged and that no NUL
        // has moved inside.
        EXPECT_EQ(s, c.out);
    }

    char chars[] = "a.b.c";
    EXPECT_STREQ(StrReplaceChar(chars, '.', '/'), "a/b/c");

    // Modes 1, 2 and 3 trim both ends, while 0 and 4 leave the text alone. The dash inside "ab-c"
    // stays, and a text made only of trimmed characters becomes empty.
    const struct {
        const char* in;
        const char* set;
        int mode;
        const char* out;
    } trims[] = {{"--ab-c--", "-", 1, "ab-c"}, {"--ab--", "-", 2, "ab"},     {"xyabyx", "xy", 3, "ab"},
                 {"--ab--", "-", 0, "--ab--"}, {"--ab--", "-", 4, "--ab--"}, {"--ab--", "", 1, "--ab--"},
                 {"----", "-", 1, ""}};
    for (const auto& c : trims) {
        std::string s = c.in;
        StrTrimChars(s.data(), c.set, c.mode);
        // Compared as a C string, because s keeps its old size after the routine has written an
        // earlier NUL.
        EXPECT_STREQ(s.c_str(), c.out) << c.in << " mode " << c.mode;
    }
}

TEST(StringRoutines, FileExtension)
{
    const struct {
        const char* name;
        const char* extension;  // null for none
    } cases[] = {{"archive.tar.gz", "gz"}, {".profile", nullptr}, {"a..b", nullptr}, {"name.", ""},
                 {"noext", nullptr},       {"x.html", "html"},    {"", nullptr}};
    for (const auto& c : cases) {
        // Null and empty mean different things: "name." has an empty extension, while "noext",
        // ".profile" and "a..b" have none.
        const char* got = FileExtension(c.name);
        if (c.extension)
            EXPECT_STREQ(got, c.extension) << c.name;
        else
            EXPECT_EQ(got, nullptr) << c.name;
    }
    EXPECT_EQ(FileExtension(nullptr), nullptr);
}

TEST(StringRoutines, IntersectRect)
{
    const struct {
        // The result takes the larger of the first two numbers and the smaller of the last two.
        // {-5, -5, 5, 5} and {-10, 0, 0, 10} give {-5, 0, 0, 5}.
        IntRect a, b;
        int result;
        IntRect expected;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, 1, {5, 5, 10, 10}}, {{0, 0, 10, 10}, {2, 3, 4, 5}, 1, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, 0, {0, 0, 0, 0}},  // shared edge
        {{0, 0, 10, 10}, {0, 10, 10, 20}, 0, {0, 0, 0, 0}},  {{0, 0, 10, 10}, {20, 20, 30, 30}, 0, {0, 0, 0, 0}},
        {{-5, -5, 5, 5}, {-10, 0, 0, 10}, 1, {-5, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        // The sevens show that the routine really writes the zeros when the rectangles do not
        // meet.
        IntRect r {7, 7, 7, 7};
        EXPECT_EQ(IntersectRect(&r, &c.a, &c.b), c.result);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    IntRect r {7, 7, 7, 7}, a {0, 0, 1, 1};
    // A null argument also returns 0 but leaves the output as it was, unlike two rectangles that
    // do not overlap.
    EXPECT_EQ(IntersectRect(&r, &a, nullptr), 0);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(IntersectRect(nullptr, &a, &a), 0);
}

struct EscapeCase {
    const char* source;
    bool nbsp;
    // The expected text also sets the buffer sizes that the test tries, so a new row needs no
    // numbers. It must stay well under the 64 bytes of Guarded.
    const char* escaped;
};

TEST(StringRoutines, HtmlEscapeText)
{
    // The numbers are the byte values in decimal: & is 38, the double quote 34, the apostrophe 39.
    // A space is 32 but stays as it is unless nbsp is set. 9F is 159 and is kept, A0 is 160 and is
    // escaped.
    const EscapeCase cases[] = {
        {"a b", true, "a&nbsp;b"},
        {"a b", false, "a b"},
        {"\xe9", false, "&#233;"},
        {"<p>", false, "<p>"},  // only bytes below 40 and above 159 are escaped
        {"a&b\"c'", false, "a&#38;b&#34;c&#39;"},
        {"tab\there", false, "tab&#9;here"},
        {"\x9f\xa0", false, "\x9f&#160;"},
        {"", false, ""},
    };
    for (const EscapeCase& c : cases) {
        int length = static_cast<int>(strlen(c.escaped));
        // Without a destination the routine only measures and returns the length without the NUL.
        EXPECT_EQ(HtmlEscapeText(nullptr, c.source, 0, c.nbsp), length) << c.escaped;

        // The smallest size that works: the text and its NUL.
        Guarded roomy(length + 1);
        EXPECT_EQ(HtmlEscapeText(roomy.bytes, c.source, length + 1, c.nbsp), length);
        EXPECT_STREQ(roomy.bytes, c.escaped);
        EXPECT_TRUE(roomy.GuardIntact());

        Guarded tight(length);  // no room for the NUL
        // One byte less is refused with -1 instead of returning the length of a shortened text.
        EXPECT_EQ(HtmlEscapeText(tight.bytes, c.source, length, c.nbsp), -1) << c.escaped;
        EXPECT_TRUE(tight.GuardIntact());
    }
    EXPECT_EQ(HtmlEscapeText(nullptr, nullptr, 10, false), -1);

    char inPlace[32] = "x y\xe9";
    // The result is longer than the source it overwrites: 1 + 6 + 1 + 6 characters make 14, so
    // source bytes must not be lost before they are read.
    EXPECT_EQ(HtmlEscapeText(inPlace, inPlace, sizeof inPlace, true), 14);
    EXPECT_STREQ(inPlace, "x&nbsp;y&#233;");
    char shortInPlace[8] = "a b";
    // "a&nbsp;b" has 8 characters and needs 9 bytes, one more than the array has.
    EXPECT_EQ(HtmlEscapeText(shortInPlace, shortInPlace, sizeof shortInPlace, true), -1);
}

TEST(StringRoutines, ConcatenationsAreBounded)
{
    // A null part is skipped and does not end the list: "bc" and "d" still follow.
    Owned joined(StrConcat4("a", nullptr, "bc", "d"));
    EXPECT_STREQ(joined.text, "abcd");
    Owned none(StrConcat4(nullptr));
    // With nothing to join the result is an allocated empty text, not null.
    ASSERT_NE(none.text, nullptr);
    EXPECT_STREQ(none.text, "");
    Owned seven(StrConcat7("1", "2", "3", "4", "5", "6", "7"));
    EXPECT_STREQ(seven.text, "1234567");

    // The size is that of the whole buffer, counting what it already holds. In 8 bytes "pre-"
    // leaves room for "abc" and the NUL; in 5 bytes nothing can be added.
    const struct {
        int size;
        const char* result;
    } cats[] = {{32, "pre-abcdef"}, {8, "pre-abc"}, {5, "pre-"}, {4, "pre"}};
    for (const auto& c : cats) {
        Guarded g(c.size);
        // Size 4 has no room for "pre-" with its NUL, so that row starts from "pre".
        strcpy(g.bytes, c.size > 4 ? "pre-" : "pre");
        StrCat3(g.bytes, c.size, "ab", nullptr, "cdef");
        EXPECT_STREQ(g.bytes, c.result) << c.size;
        EXPECT_TRUE(g.GuardIntact()) << c.size;
    }
    char seven7[16] = "";
    StrCat7(seven7, sizeof seven7, "a", "b", nullptr, "c", "d", "e", "f");
    EXPECT_STREQ(seven7, "abcdef");
    EXPECT_EQ(StrCat3(nullptr, 10, "a"), nullptr);

    char formatted[12] = "n=";
    // Returns the number of characters added, 4 for "42/x", not the new total of 6.
    EXPECT_EQ(StrAppendF(formatted, sizeof formatted, "%d/%s", 42, "x"), 4);
    EXPECT_STREQ(formatted, "n=42/x");
    // Six characters are in place, so 5 of "toolong" fit before the NUL. The cut is reported by
    // -1, though the part that fits stays.
    EXPECT_EQ(StrAppendF(formatted, sizeof formatted, "%s", "toolong"), -1);
    EXPECT_STREQ(formatted, "n=42/xtoolo");  // cut at the buffer's end, terminated
}

TEST(StringRoutines, Searching)
{
    const char* text = "Hello World";
    // Results are compared as addresses, so the position is checked and not just the text found.
    EXPECT_EQ(StrStrNoCase(text, "WORLD"), text + 6);
    EXPECT_EQ(StrStrNoCase(text, "o w"), text + 4);
    EXPECT_EQ(StrStrNoCase(text, "xyz"), nullptr);
    EXPECT_EQ(StrStrNoCase(text, ""), text);
    // A null text to find counts as an empty one and matches at the start, while a null text to
    // search gives null.
    EXPECT_EQ(StrStrNoCase(text, nullptr), text);
    EXPECT_EQ(StrStrNoCase(nullptr, "a"), nullptr);

    const struct {
        const char* text;
        const char* prefix;
        bool noCase;
        int result;
    } begins[] = {{"http://x", "http:", false, 5},
                  {"HTTP://x", "http:", false, 0},
                  {"HTTP://x", "http:", true, 5},
                  {"xhttp:", "http:", true, 0},
                  {"", "a", false, 0},
                  {"abc", "", false, 0},
                  {nullptr, "a", false, 0},
                  {"ab", "abc", false, 0}};
    // The result is the length of the prefix, 5 for "http:", so a caller can step over it. An
    // empty prefix therefore gives 0, the same as no match.
    for (const auto& c : begins)
        EXPECT_EQ(StrBeginsWith(c.text, c.prefix, c.noCase), c.result) << c.prefix;

    const char data[] = "abcabd";
    EXPECT_EQ(StrNStr(data, 6, "abd"), data + 3);
    EXPECT_EQ(StrNStr(data, 5, "abd"), nullptr);  // would run past the length
    EXPECT_EQ(StrNStr(data, 6, "bc"), data + 1);
    EXPECT_EQ(StrNStr(data, 6, ""), data);
    EXPECT_EQ(StrNStr(nullptr, 6, "a"), nullptr);
    // Null is not treated as empty here, unlike in StrStrNoCase: the empty text matches at the
    // start, null gives nothing.
    EXPECT_EQ(StrNStr(data, 6, nullptr), nullptr);

    const struct {
        const char* first;
        const char* second;
        int n;
        int result;
    } upper[] = {{"TABLE", "table", 5, 1}, {"TABLE", "TAB", 5, 1}, {"table", "table", 5, 0},
                 {"TAB", "table", 5, 0},   {"[X", "{x", 2, 1},     {"{X", "{x", 2, 0},
                 {"TD", "tr", 1, 1},       {"TD", "tr", 2, 0},     {"A-B", "a-b", 3, 1}};
    // The first text must be the upper-case form of the second. Letters and '{' are matched by the
    // character 32 lower, so '[' (91) stands for '{' (123), while '-' matches itself. The end of
    // the second text is enough, so "TABLE" matches "TAB", but "TAB" does not match "table".
    for (const auto& c : upper)
        EXPECT_EQ(MatchUpperCasePrefix(c.first, c.second, c.n), c.result) << c.first << " / " << c.second;
}

struct WildcardCase {
    const char* subject;
    const char* pattern;
    bool full;
    bool matches;
};

class WildcardTest : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardTest, Matches)
{
    const WildcardCase& c = GetParam();
    // A copy in writable memory, compared with the original after the call.
    std::string pattern = c.pattern;
    EXPECT_EQ(WildcardMatch(c.subject, pattern.c_str(), c.full), c.matches)
        << c.subject << " ~ " << c.pattern << (c.full ? " (full)" : "");
    EXPECT_EQ(pattern, c.pattern);  // the pattern is left as it was
}

// Several rows need a star to try again further on. In "a.gif.gif" the first ".gif" is not at the
// end, so "*.gif" must go on to the second. "a*c*b" fails on "a.b.c.d" because its only b comes
// before the c.
INSTANTIATE_TEST_SUITE_P(
    Strings, WildcardTest,
    ::testing::Values(WildcardCase {"a.gif.gif", "*.gif", true, true}, WildcardCase {"a.gif.jpg", "*.gif", true, false},
                      WildcardCase {"PIC.GIF", "*.gif", true, true}, WildcardCase {"ABC", "a*c", true, true},
                      WildcardCase {"abc", "abc*", true, true}, WildcardCase {"abcdef", "abc*", true, true},
                      WildcardCase {"abd", "abc*", true, false}, WildcardCase {"www.host.org", "www", false, true},
                      WildcardCase {"www.host.org", "www", true, false}, WildcardCase {"wwx.host", "www", false, false},
                      WildcardCase {"anything", "", false, true}, WildcardCase {"anything", "", true, false},
                      WildcardCase {"", "", true, true}, WildcardCase {"", "*", true, true},
                      WildcardCase {"a.b.c.d", "a*b*d", true, true}, WildcardCase {"a.b.c.d", "a*c*b", true, false},
                      WildcardCase {"xaybxazb", "*a*b", true, true}, WildcardCase {"xaybxaz", "*a*b", true, false},
                      WildcardCase {"abcabc", "*abc*abc", true, true}, WildcardCase {"abc", "**c", true, true},
                      WildcardCase {"ab", "a**b*", true, true},
                      WildcardCase {"host.example.com", "*.example.*", false, true},
                      WildcardCase {"ab", "abc", false, false}),
    [](const auto& info) {
        return JoinName({NameFromText(info.param.subject), "by", NameFromText(info.param.pattern),
                         info.param.full ? "full" : "prefix"});
    });

TEST(StringRoutines, WildcardNulls)
{
    // Null is not an empty subject: "*" matches "" but never null.
    EXPECT_FALSE(WildcardMatch(nullptr, "*", false));
    EXPECT_FALSE(WildcardMatch("a", nullptr, false));
}

struct ReplaceCase {
    const char* source;
    const char* find;
    const char* replacement;
    // Counts characters without the NUL, unlike the sizes of the copying routines: "a--b--c" has 7
    // and fits in 7, while 6 fails.
    int size;
    int result;
    const char* text;  // on success
    int length;
    // Tells whether the text to find occurred, even if the result did not fit: the row with size 6
    // has result 0 and found 1.
    int found;
};

class ReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTest, ReplacesWithinTheSize)
{
    const ReplaceCase& c = GetParam();
    // One byte more than the size passed on, as the NUL comes on top of it.
    Guarded g(c.size + 1);
    // Neither value can come from the routine, so an output that was not set is noticed.
    int length = -1, found = -1;
    EXPECT_EQ(StrReplaceAll(g.bytes, c.size, c.source, c.find, c.replacement, &length, &found), c.result);
    EXPECT_TRUE(g.GuardIntact());
    EXPECT_EQ(found, c.found);
    if (c.result) {
        EXPECT_STREQ(g.bytes, c.text);
        EXPECT_EQ(length, c.length);
        int counted = -1;
        // A null destination with size 0 only measures. The length must agree with that of the
        // real replacement.
        EXPECT_EQ(StrReplaceAll(nullptr, 0, c.source, c.find, c.replacement, &counted, nullptr), 1);
        EXPECT_EQ(counted, c.length);
    }
}

// The search goes from left to right and continues after each match: "aaa" with "aa" to "b" gives
// "ba". An empty replacement removes the match, but an empty text to find is refused.
INSTANTIATE_TEST_SUITE_P(
    Strings, ReplaceTest,
    ::testing::Values(
        ReplaceCase {"a-b-c", "-", "+", 20, 1, "a+b+c", 5, 1}, ReplaceCase {"a-b-c", "-", "--", 7, 1, "a--b--c", 7, 1},
        ReplaceCase {"a-b-c", "-", "--", 6, 0, nullptr, 0, 1}, ReplaceCase {"abc", "x", "y", 3, 1, "abc", 3, 0},
        ReplaceCase {"abc", "x", "y", 2, 0, nullptr, 0, 0}, ReplaceCase {"%20%20", "%20", " ", 10, 1, "  ", 2, 1},
        ReplaceCase {"aaa", "aa", "b", 10, 1, "ba", 2, 1}, ReplaceCase {"abc", "b", "", 10, 1, "ac", 2, 1},
        ReplaceCase {"abc", "", "x", 10, 0, nullptr, 0, 0}, ReplaceCase {"", "a", "x", 1, 1, "", 0, 0}),
    [](const auto& info) {
        // The size is part of the name because "a-b-c" with "-" to "--" is tried with both 7 and
        // 6.
        return JoinName({NameFromText(info.param.source), NameFromText(info.param.find), "to",
                         NameFromText(info.param.replacement), "size", std::to_string(info.param.size)});
    });

TEST(StringRoutines, ReplaceAllInPlaceAndUnusableArguments)
{
    char text[32] = "one two two";
    int length = 0;
    // The size leaves out the NUL, hence the - 1. Two matches grow by 2 each, so 11 characters
    // become 15.
    EXPECT_EQ(StrReplaceAll(text, sizeof text - 1, text, "two", "three", &length, nullptr), 1);
    EXPECT_STREQ(text, "one three three");
    EXPECT_EQ(length, 15);

    char tight[8] = "a b";
    // One space becomes six, so 8 characters would be needed where 7 are allowed. This must be
    // known before the first byte is overwritten.
    EXPECT_EQ(StrReplaceAll(tight, sizeof tight - 1, tight, " ", "      ", nullptr, nullptr), 0);
    EXPECT_STREQ(tight, "a b");  // a failed in-place replacement keeps the text

    int found = 5;
    // Measuring needs somewhere to put the length. With neither destination nor length the call
    // fails and clears found, although "b" does occur.
    EXPECT_EQ(StrReplaceAll(nullptr, 0, "abc", "b", "x", nullptr, &found), 0);
    EXPECT_EQ(found, 0);
    // A null replacement is refused; to remove matches the caller passes an empty text.
    EXPECT_EQ(StrReplaceAll(text, 10, "abc", "b", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(StrReplaceAll(text, 10, "abc", nullptr, "x", nullptr, nullptr), 0);
}

TEST(StringRoutines, RangesOverlap)
{
    // All ranges lie in one array, since comparing the order of pointers is only defined within
    // the same array.
    char buffer[20];
    const struct {
        int a, la, b, lb, result;
    } cases[] = {{0, 5, 5, 5, 1},  // touching counts
                 {0, 5, 6, 5, 0},
                 {6, 5, 0, 5, 0},
                 {5, 5, 0, 5, 1},
                 {2, 10, 4, 1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(RangesOverlap(buffer + c.a, c.la, buffer + c.b, c.lb), c.result)
            << c.a << "+" << c.la << " / " << c.b << "+" << c.lb;
    EXPECT_EQ(RangesOverlap(nullptr, 5, buffer, 5), 0);
    EXPECT_EQ(RangesOverlap(buffer, 5, nullptr, 5), 0);
}

TEST(StringRoutines, StripPrefixes)
{
    // Null and empty entries are passed over, and the count of 4 includes them.
    const char* prefixes[] = {"www.", nullptr, "", "ftp."};
    const struct {
        const char* in;
        bool caseSensitive;
        const char* out;
    } cases[] = {{"www.ftp.host", true, "host"}, {"WWW.host", true, "WWW.host"},
                 {"WWW.host", false, "host"},    {"ftp.www.host", true, "www.host"},
                 {"www.", true, "www."},  // never the whole remaining text
                 {"www.ftp.", true, "ftp."},     {"", true, ""}};
    for (const auto& c : cases) {
        std::string s = c.in;
        StrStripPrefixes(s.data(), prefixes, 4, c.caseSensitive);
        EXPECT_STREQ(s.c_str(), c.out) << c.in;
    }
    char text[] = "www.x";
    StrStripPrefixes(text, prefixes, 0, true);
    EXPECT_STREQ(text, "www.x");
    StrStripPrefixes(text, nullptr, 4, true);
    EXPECT_STREQ(text, "www.x");
}

TEST(StringRoutines, ClearBufferAndDeleteAndNull)
{
    // Holds no NUL at all, so it is checked byte by byte and never as a text.
    char buffer[4] = {'a', 'b', 'c', 'd'};
    // With false only the first byte is cleared, enough to make an empty text. With true all bytes
    // of the given size are.
    EXPECT_TRUE(ClearBuffer(buffer, 4, false));
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'b');
    EXPECT_TRUE(ClearBuffer(buffer, 3, true));
    EXPECT_EQ(buffer[2], '\0');
    EXPECT_EQ(buffer[3], 'd');
    EXPECT_FALSE(ClearBuffer(buffer, 0, true));
    EXPECT_FALSE(ClearBuffer(nullptr, 4, true));

    // Deletion runs the derived destructor through the virtual one.
    struct Base {
        virtual ~Base() = default;
    };
    struct Derived : Base {
        // The flag belongs to the test and outlives the object, so it can be read after the
        // deletion.
        explicit Derived(bool* flag) : flag(flag) {}
        ~Derived() override { *flag = true; }
        bool* flag;
    };
    bool destroyed = false;
    Base* object = new Derived(&destroyed);
    // The caller's own pointer is set to null, so a second call finds nothing to delete and
    // returns 0.
    EXPECT_NE(DeleteAndNull(object), 0);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(DeleteAndNull(object), 0);
}

struct SplitCase {
    const char* text;
    const char* separators;
    // Characters taken off both ends of each field; empty for none.
    const char* trim;
    int maximum;
    int count;
    // Only the first count entries are compared. A row's maximum may not exceed the five places.
    const char* fields[5];
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, Splits)
{
    const SplitCase& c = GetParam();
    // A writable copy, as the routine takes a char*. No field is freed here, and the copy has to
    // live until they have been compared.
    std::string text = c.text;
    char* fields[5] = {};
    // The routine may fill as many places as the maximum allows, so a row that is too large must
    // stop the test before the call.
    ASSERT_LE(c.maximum, 5);
    EXPECT_EQ(SplitFields(text.data(), c.separators, c.trim, fields, c.maximum), c.count);
    for (int i = 0; i < c.count; ++i)
        EXPECT_STREQ(fields[i], c.fields[i]) << c.text << " field " << i;
}

// An empty field between separators counts, one after the last separator does not: "a,,b" gives 3
// fields and "a,b," gives 2. At the maximum the rest is dropped, so "a,b,c,d" with 2 ends in "b"
// and not "b,c,d". Blank text gives no field if blanks are trimmed, otherwise one.
INSTANTIATE_TEST_SUITE_P(Strings, SplitTest,
                         ::testing::Values(SplitCase {"a,b,c", ",", "", 5, 3, {"a", "b", "c"}},
                                           SplitCase {" a , b ", ",", " ", 5, 2, {"a", "b"}},
                                           SplitCase {"a,,b", ",", "", 5, 3, {"a", "", "b"}},
                                           SplitCase {"a,b,", ",", "", 5, 2, {"a", "b"}},  // a final separator ends it
                                           SplitCase {"a,b,c,d", ",", "", 2, 2, {"a", "b"}},
                                           SplitCase {"k=v;x", "=;", "", 5, 3, {"k", "v", "x"}},
                                           SplitCase {"", ",", "", 5, 0, {}}, SplitCase {"   ", ",", " ", 5, 0, {}},
                                           SplitCase {"one", ",", "", 5, 1, {"one"}},
                                           SplitCase {"  ", ",", "", 5, 1, {"  "}}),
                         [](const auto& info) {
                             const SplitCase& c = info.param;
                             return JoinName({NameFromText(c.text), "by", NameFromText(c.separators),
                                              *c.trim ? "trim_" + NameFromText(c.trim) : "",
                                              "max_" + std::to_string(c.maximum)});
                         });

TEST(StringRoutines, SplitFieldsNulls)
{
    char* fields[2];
    EXPECT_EQ(SplitFields(nullptr, ",", "", fields, 2), 0);
    char text[] = "a,b";
    EXPECT_EQ(SplitFields(text, ",", "", fields, 0), 0);
}

TEST(StringRoutines, Crc16)
{
    // Empty data returns the initial value unchanged, which is what lets one result be passed on
    // as the start of the next.
    const struct {
        const char* data;
        uint16_t initial;
        uint16_t crc;
    } cases[] = {
        {"123456789", 0, 0xBB3D}, {"", 0, 0}, {"", 0x1234, 0x1234}, {"A", 0, 0x30C0}, {"123456789", 0xFFFF, 0x4B37}};
    for (const auto& c : cases)
        EXPECT_EQ(Crc16(c.data, strlen(c.data), c.initial), c.crc) << c.data;
    // Null data gives 0, not the initial value, so it breaks a chain instead of passing it on.
    EXPECT_EQ(Crc16(nullptr, 4, 0x1234), 0);
    // Chained over two halves it equals the CRC of the whole.
    EXPECT_EQ(Crc16("6789", 4, Crc16("12345", 5, 0)), 0xBB3D);
}

TEST(StringRoutines, IntToStringIsBounded)
{
    // The size includes the NUL, and a number that is too long loses its last digits: 1234567890
    // in 10 bytes keeps nine of them. The sign takes a place too, so -1000000000 keeps eight
    // digits. LONG_MIN has no positive counterpart in a long, so its digits cannot come from
    // simply negating it; the expected text assumes 64 bits.
    const struct {
        long value;
        int size;
        const char* text;
    } cases[] = {{-42, 10, "-42"},
                 {0, 10, "0"},
                 {1234567890, 10, "123456789"},
                 {1000, 10, "1000"},
                 {10, 10, "10"},
                 {-1000000000, 10, "-10000000"},
                 {7, 1, ""},
                 {LONG_MIN, 32, "-9223372036854775808"},
                 {99, 2, "9"}};
    for (const auto& c : cases) {
        Guarded g(c.size);
        EXPECT_EQ(IntToString(c.value, g.bytes, 10, c.size), g.bytes);
        EXPECT_STREQ(g.bytes, c.text) << c.value;
        EXPECT_TRUE(g.GuardIntact()) << c.value;
    }
    // With size 0 the whole array is guard, so no digit and no NUL may be written.
    Guarded none(0);
    IntToString(5, none.bytes, 10, 0);
    EXPECT_TRUE(none.GuardIntact());

    Guarded g(6);
    // Six bytes hold the sign, four digits and the NUL.
    EXPECT_STREQ(LongToString(-12345678, g.bytes, 10, 6), "-1234");
    EXPECT_TRUE(g.GuardIntact());
    char roomy[24];
    // This value does not fit in 32 bits, so a detour through an int would show.
    EXPECT_STREQ(LongToString(1234567890123L, roomy, 10, sizeof roomy), "1234567890123");
}

}  // namespace
