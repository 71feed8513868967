// tests/doc/tst_HtmlTokenizer.cpp
// The HTML tokenizer: data-file cases fed whole and in pieces, waits, limits and raw text.
#include "doc/html/HtmlNames.h"
#include "doc/html/HtmlTokenDump.h"
#include "doc/html/HtmlTokenizer.h"
#include "doc/html/PendingToken.h"
#include "doc/html/TokenAttribute.h"
#include "tests/doc/DataCases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tirel::test::DataCase;

// The text in a heap block of exactly its size, so that a read past the span is caught.
class Span {
public:
    // Asks for at least one byte, so an empty text still has its own block with begin() equal to
    // end(). No terminating null is copied, so code that relies on one instead of on end() reads
    // outside the block.
    explicit Span(const std::string& text) : m_size(text.size()), m_bytes(new char[text.size() ? text.size() : 1])
    {
        text.copy(m_bytes.get(), text.size());
    }
    const char* begin() const { return m_bytes.get(); }
    const char* end() const { return m_bytes.get() + m_size; }

private:
    size_t m_size;
    std::unique_ptr<char[]> m_bytes;
};

// One token as copies, because the bytes it was read from are gone once NextToken returns.
struct Token {
    int code = kTokenNone;
    std::string text;
    // How far the position moved from the start of the text, in bytes; 0 when the tokenizer waits
    // for more.
    size_t consumed = 0;
    std::vector<std::string> names;  // of the attributes kept
};

// Reads a single token from the start of the text with a fresh PendingToken, so no state passes
// from one call to the next. A caller that wants to look at the attribute entries afterwards
// passes its own array and its size; otherwise a local one of 100 entries is used.
Token NextToken(const std::string& text, bool moreData, bool preformatted = false, TokenAttribute* attributes = nullptr,
                int maxAttributes = 0)
{
    Span span(text);
    PendingToken pending;
    TokenAttribute local[100];
    if (!attributes) {
        attributes = local;
        maxAttributes = 100;
    }
    const char* position = span.begin();
    const char* start = nullptr;
    int32_t length = 0;
    Token token;
    token.code =
        GetNextToken(pending, position, start, length, attributes, maxAttributes, span.end(), moreData, preformatted);
    // With no start the text stays empty, and the length is not used.
    if (start)
        token.text.assign(start, static_cast<size_t>(length));
    token.consumed = static_cast<size_t>(position - span.begin());
    // The attribute entries are read only for codes other than none and text. The list ends at the
    // first entry with code 0, or at the end of the array.
    if (token.code != kTokenNone && token.code != kTokenText) {
        for (int i = 0; i < maxAttributes && attributes[i].code != 0; ++i)
            token.names.emplace_back(attributes[i].name, static_cast<size_t>(attributes[i].nameLength));
    }
    return token;
}

// Puts back the newline that ends a dump. An empty block stays empty, so a case that expects no
// tokens is not compared with a lone newline.
std::string Expected(const DataCase& c)
{
    const std::string expected = c.Block("expected");
    return expected.empty() ? expected : expected + "\n";
}

class TokenFile : public testing::TestWithParam<DataCase> {};

// Each way of cutting the input is compared with the same expected dump, so where a piece ends
// must not show in the tokens. One-byte pieces put a boundary at each possible place, while the
// seeded random ones give mixed lengths that can be repeated from the seed in the failure message.
TEST_P(TokenFile, GivesTheSameTokensWholeAndInPieces)
{
    const DataCase& c = GetParam();
    const bool pre = c.Block("mode") == "pre";
    const std::string expected = Expected(c);
    EXPECT_EQ(DumpHtmlTokens(c.input, pre, {}), expected) << "whole";
    EXPECT_EQ(DumpHtmlTokens(c.input, pre, tirel::test::EvenPieces(c.input.size(), 1)), expected) << "1-byte";
    for (unsigned seed = 1; seed <= 4; ++seed) {
        EXPECT_EQ(DumpHtmlTokens(c.input, pre, tirel::test::RandomPieces(c.input.size(), seed, 7)), expected)
            << "random pieces, seed " << seed;
    }
}

// The cases come from the data folder when the tests are registered, so a file added there becomes
// a test without a change here.
INSTANTIATE_TEST_SUITE_P(Data, TokenFile, testing::ValuesIn(tirel::test::ReadDataFolder(TIREL_TEST_DATA "/tokens")),
                         [](const testing::TestParamInfo<DataCase>& info) {
                             return tirel::test::DataCaseName(info.param);
                         });

struct WaitCase {
    const char* name;
    const char* text;
};

class WaitsForMoreData : public testing::TestWithParam<WaitCase> {};

// An unchanged position lets the caller offer the same bytes again with more added behind them; a
// partial advance here would lose the start of the token.
TEST_P(WaitsForMoreData, ReturnsNoTokenAndKeepsThePosition)
{
    const Token token = NextToken(GetParam().text, true);
    EXPECT_EQ(token.code, kTokenNone);
    EXPECT_EQ(token.consumed, 0u);
}

// Some of these look complete: "<p>" waits because nothing follows its closing bracket yet, and
// "<p>\r" waits as well, whereas "<i>x" in the next test is taken at once. In the open quoted
// value, the bracket inside the quotes does not end the tag.
const WaitCase kWaits[] = {
    {"run_ending_in_lt", "a<"},   {"short_run_at_end", "some text"},
    {"tag_name_cut", "<bod"},     {"quoted_value_open", "<a href=\"x>y"},
    {"comment_open", "<!-- a -"}, {"comment_dashes_at_end", "<!-- a --"},
    {"gt_last_byte", "<p>"},      {"cr_after_gt", "<p>\r"},
    {"end_tag_gt_last", "</p>"},  {"partial_comment_opener", "<!-"},
};

INSTANTIATE_TEST_SUITE_P(Cut, WaitsForMoreData, testing::ValuesIn(kWaits),
                         [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// The counterpart of the waiting cases: more data may come, but the bytes at hand already settle
// the token. Only the three bytes of "<i>" are consumed; the x stays for the next call.
TEST(HtmlTokenizer, TakesARunThatEndsBeforeMarkupAndEndTagsWithoutWaiting)
{
    Token token = NextToken("ab<i>", true);
    EXPECT_EQ(token.code, kTokenText);
    EXPECT_EQ(token.text, "ab");
    token = NextToken("<i>x", true);
    EXPECT_EQ(token.code, HE_I);
    EXPECT_EQ(token.consumed, 3u);
}

// A run of 1500 bytes is returned although more data may come, unlike the short "some text" above.
// The cut is put before a reference that may be unfinished: for the run followed by "&am" the text
// ends at byte 1500, and in the second input only "&amp" is held back.
TEST(HtmlTokenizer, CutsALongRunBeforeAPartialReference)
{
    const std::string run(1500, 'x');
    Token token = NextToken(run + "&am", true);
    EXPECT_EQ(token.code, kTokenText);
    EXPECT_EQ(token.text, run);
    token = NextToken(run + "; &amp", true);
    EXPECT_EQ(token.text, run + "; ");
    // A reference far from the cut does not move it.
    token = NextToken("&" + run, true);
    EXPECT_EQ(token.text, "&" + run);
}

// At 33010 bytes the unclosed comment is given up and ends at its first closing bracket, at offset
// 7, so 8 bytes are consumed. The first 32000 bytes of the same text still wait, which places the
// limit between the two lengths.
TEST(HtmlTokenizer, ResolvesAnOverlongCommentAtItsFirstGt)
{
    const std::string comment = "<!-- a > b" + std::string(33000, 'c');
    const Token token = NextToken(comment, true);
    EXPECT_EQ(token.code, kTokenOther);
    EXPECT_EQ(token.consumed, 8u);
    EXPECT_EQ(NextToken(comment.substr(0, 32000), true).code, kTokenNone);
}

// The last entry is kept for the end mark with code 0, so an array of three holds a and b. The
// token text still spans all four attributes, as scanning goes on to the end of the tag after the
// array is full.
TEST(HtmlTokenizer, KeepsAtMostAllButOneAttributeEntry)
{
    TokenAttribute attributes[3];
    const Token token = NextToken("<p a=1 b=2 c=3 d=4>x", false, false, attributes, 3);
    EXPECT_EQ(token.code, HE_P);
    EXPECT_EQ(token.names, (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(attributes[2].code, 0);
    EXPECT_EQ(token.text, " a=1 b=2 c=3 d=4");
}

// Attributes beyond the array are scanned but not stored, so the whole tag is consumed. Names that
// are not recognised take up entries too: 98 holds one with ATTR_UNKNOWN and 99 is the end mark.
TEST(HtmlTokenizer, ScansATagOfAHundredThousandAttributes)
{
    std::string tag = "<div";
    for (int i = 0; i < 100000; ++i)
        tag += " a" + std::to_string(i) + "=v";
    tag += ">";
    TokenAttribute attributes[100];
    const Token token = NextToken(tag, false, false, attributes, 100);
    EXPECT_EQ(token.code, HE_DIV);
    EXPECT_EQ(token.consumed, tag.size());
    EXPECT_EQ(attributes[99].code, 0);
    EXPECT_EQ(attributes[98].code, ATTR_UNKNOWN);
}

// A pushed-back token comes out before any scanning: the position does not move, and the start is
// the very pointer that was saved, which lies outside the span. The second call finds nothing
// pending and reads the tag.
TEST(HtmlTokenizer, HandsAPushedBackTokenOutOnce)
{
    Span span("<b>");
    PendingToken pending;
    TokenAttribute attributes[4];
    attributes[0].code = ATTR_HREF;
    const char* saved = "x";
    PushBackToken(pending, HE_A, saved, 1);
    const char* position = span.begin();
    const char* start = nullptr;
    int32_t length = 0;
    EXPECT_EQ(GetNextToken(pending, position, start, length, attributes, 4, span.end(), false, false), HE_A);
    EXPECT_EQ(start, saved);
    EXPECT_EQ(attributes[0].code, ATTR_HREF) << "the attributes stay the caller's";
    EXPECT_EQ(position, span.begin());
    EXPECT_EQ(GetNextToken(pending, position, start, length, attributes, 4, span.end(), false, false), HE_B);
}

// The code says "no token", yet start and length already give the ten bytes of script. The
// position stops at offset 10, before the cut "</scr", so that the rest of the end tag can be
// joined to it.
TEST(HtmlTokenizer, SkipToEndTagStopsBeforeACutEndTag)
{
    Span span("var a = 1;</scr");
    PendingToken pending;
    const char* position = span.begin();
    const char* start = nullptr;
    int32_t length = 0;
    EXPECT_EQ(SkipToEndTag(pending, HE_SCRIPT + kEndTagOffset, position, start, length, span.end(), true), kTokenNone);
    EXPECT_EQ(std::string(start, static_cast<size_t>(length)), "var a = 1;");
    EXPECT_EQ(position, span.begin() + 10);
}

// The end tag inside the comment must not count. That the comment is open is remembered in
// pending, so the same object has to be passed to both calls.
TEST(HtmlTokenizer, SkipToEndTagResumesInsideAComment)
{
    const std::string text = "a<!-- </style> ";
    Span first(text);
    PendingToken pending;
    const char* position = first.begin();
    const char* start = nullptr;
    int32_t length = 0;
    const int endTag = HE_STYLE + kEndTagOffset;
    EXPECT_EQ(SkipToEndTag(pending, endTag, position, start, length, first.end(), true), kTokenNone);
    EXPECT_EQ(pending.inComment, 1);
    // Built the way a caller would go on: the bytes not yet consumed, followed by the new ones.
    const std::string rest = text.substr(static_cast<size_t>(position - first.begin())) + "--></style>b";
    Span second(rest);
    position = second.begin();
    EXPECT_EQ(SkipToEndTag(pending, endTag, position, start, length, second.end(), false), endTag);
    EXPECT_EQ(pending.inComment, 0);
    EXPECT_EQ(std::string(position, second.end()), "b");
}

// A pending token with another code than the awaited end tag is discarded, not returned, and the
// scan then starts at the unchanged position.
TEST(HtmlTokenizer, SkipToEndTagDropsAPendingTokenOfAnotherCode)
{
    Span span("x</title>");
    PendingToken pending;
    PushBackToken(pending, HE_B, nullptr, 0);
    const char* position = span.begin();
    const char* start = nullptr;
    int32_t length = 0;
    EXPECT_EQ(SkipToEndTag(pending, HE_TITLE + kEndTagOffset, position, start, length, span.end(), false),
              HE_TITLE + kEndTagOffset);
    EXPECT_EQ(pending.valid, 0);
    EXPECT_EQ(std::string(start, static_cast<size_t>(length)), "x");
}

// The limit is exact: 1000 bytes wait while more may come, 1001 are returned. At the end of the
// data the 1000 bytes are returned too, and the length of 1000 shows that the waiting call had not
// moved the position.
TEST(HtmlTokenizer, PlainTextWaitsForMoreThanAThousandBytes)
{
    PendingToken pending;
    const char* start = nullptr;
    int32_t length = 0;
    Span small(std::string(1000, 'p'));
    const char* position = small.begin();
    EXPECT_EQ(ScanPlainText(pending, position, start, length, small.end(), true), kTokenNone);
    EXPECT_EQ(ScanPlainText(pending, position, start, length, small.end(), false), kTokenText);
    EXPECT_EQ(length, 1000);
    Span large(std::string(1001, 'p'));
    position = large.begin();
    EXPECT_EQ(ScanPlainText(pending, position, start, length, large.end(), true), kTokenText);
    EXPECT_EQ(position, large.end());
}

struct BackUpCase {
    const char* name;
    const char* run;
    // 1 when the cut was moved back, 0 when it stayed at the end of the run.
    int expectedResult;
    int expectedCut;  // offset of the cut afterwards
};

class BackUpBeforeEntityCases : public testing::TestWithParam<BackUpCase> {};

// The function takes the cut by reference and moves it. The local string keeps one buffer alive,
// so that the cut can be measured from its start afterwards.
TEST_P(BackUpBeforeEntityCases, MovesTheCutToThePartialReference)
{
    const BackUpCase& c = GetParam();
    const std::string run = c.run;
    const char* cut = run.data() + run.size();
    EXPECT_EQ(BackUpBeforeEntity(run.data(), cut), c.expectedResult);
    EXPECT_EQ(cut - run.data(), c.expectedCut);
}

// The search goes back from the end of the run. An ampersand up to six bytes back moves the cut
// onto it; at seven bytes the cut stays. A semicolon or blank met first ends the search, since no
// reference is open there. For "abc" the search reaches the start of the run and the result is 1
// with the cut at 0, even without an ampersand.
const BackUpCase kBackUps[] = {
    {"partial_reference", "xxxxxxxxxx&am", 1, 10}, {"ampersand_six_back", "xxxxxxxxxx&abcde", 1, 10},
    {"too_far_back", "xxxxxxxxxx&abcdef", 0, 17},  {"semicolon_first", "xxxxxxxxxx&amp;x", 0, 16},
    {"space_first", "xxxxxxxxxx& x", 0, 13},       {"reaches_run_start", "abc", 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Runs, BackUpBeforeEntityCases, testing::ValuesIn(kBackUps),
                         [](const testing::TestParamInfo<BackUpCase>& info) { return std::string(info.param.name); });

}  // namespace
