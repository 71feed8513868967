// tests/net/tst_HttpHeaderList.cpp
// HTTP header lists: data-file blocks fed whole and in pieces, lookups by pointer and by case, copies.
#include "comm/http/HttpHeaderBlock.h"
#include "comm/http/HttpHeaderList.h"
#include "core/text/ParameterList.h"
#include "tests/net/NetDataCases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tirel::test {
namespace {

// "*" marks a table name; the value stands in brackets, escaped; no value, no "=".
std::string Dump(const HttpHeaderList& list, const std::string& rest)
{
    std::string out;
    for (const HttpHeader* h = list.FirstHeader(); h; h = h->Next()) {
        bool fromTable = false;
        // Compares addresses, not text: a name gets the star only when it is the table's own
        // pointer, so a name left in the parsed text prints without one.
        for (const char* name : HttpHeaderNames)
            fromTable = fromTable || h->Name() == name;
        out += fromTable ? "*" : "";
        out += EscapeNetData(h->Name() ? h->Name() : "");
        // A header without a value prints its bare name, while an empty but non-null value would
        // print "=[]", so the expected texts can tell the two apart.
        if (h->Value())
            out += "=[" + EscapeNetData(h->Value()) + "]";
        out += "\n";
    }
    if (!rest.empty())
        out += "rest=" + EscapeNetData(rest) + "\n";
    return out;
}

// Collects the pieces into a block as the connection does, then parses it.
std::string CollectAndParse(const std::vector<std::string>& pieces)
{
    HttpHeaderBlock block;
    std::string rest;
    for (const std::string& piece : pieces) {
        // Once the block is complete, Append is not called again: taken is 0 and the whole piece
        // goes to rest. From the piece that completes the block, only the bytes Append did not
        // take go there. This lets all cuttings share one expected text.
        const size_t taken = block.Complete() ? 0 : block.Append(piece.data(), piece.size());
        rest += piece.substr(taken);
    }
    HttpHeaderList list;
    list.SetKeywordTable(HttpHeaderNames, HTTP_HEADER_NAME_COUNT);
    list.ParseCopy(block.Text().data(), block.Text().size());
    return Dump(list, rest);
}

class HeaderBlockFiles : public ::testing::TestWithParam<NetDataCase> {};

TEST_P(HeaderBlockFiles, WholeAndInPieces)
{
    const NetDataCase& c = GetParam();
    EXPECT_EQ(CollectAndParse({c.input}), c.expected) << "whole";
    // The last argument runs from 1 to 5 with the seed: seed 4 gives 5, seed 5 gives 1.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        EXPECT_EQ(CollectAndParse(RandomNetPieces(c.input, seed, 1 + seed % 5)), c.expected) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderBlockFiles, ::testing::ValuesIn(ReadNetDataFolder(TIREL_TEST_DATA "/headers")),
                         [](const ::testing::TestParamInfo<NetDataCase>& info) { return info.param.name; });

class HttpHeaderListTest : public ::testing::Test {
protected:
    void Parse(const char* text)
    {
        list.SetKeywordTable(HttpHeaderNames, HTTP_HEADER_NAME_COUNT);
        list.ParseCopy(text, std::strlen(text));
    }
    HttpHeaderList list;
};

TEST_F(HttpHeaderListTest, KeywordNamesAreFoundByPointerAndByCase)
{
    Parse("content-LENGTH: 12\r\nX-Length: 1\r\n\r\n");
    const char* tableName = HttpHeaderNames[HTTP_CONTENT_LENGTH];
    HttpHeader* found = list.Find(tableName, nullptr, 1);
    ASSERT_NE(found, nullptr);
    // EXPECT_EQ on two char pointers compares addresses, so this shows that "content-LENGTH" was
    // replaced by the table's pointer; EXPECT_STREQ below compares characters.
    EXPECT_EQ(found->Name(), tableName);
    EXPECT_STREQ(found->Value(), "12");
    // A text that only spells the name differently finds it too: mode 1 looks it up first.
    const std::string spelled = "CONTENT-length";
    EXPECT_EQ(list.Find(spelled.c_str(), nullptr, 1), found);
    EXPECT_EQ(list.Lookup(spelled.c_str()), tableName);
    EXPECT_EQ(list.Lookup("X-Length"), nullptr);
    // Mode 1 with an unknown name compares without case; mode 2 always does.
    EXPECT_STREQ(list.Find("x-length", nullptr, 1)->Value(), "1");
    EXPECT_EQ(list.Find(spelled.c_str(), nullptr, 2), found);
    EXPECT_EQ(list.FindValue("Content-Type"), nullptr);
}

TEST_F(HttpHeaderListTest, DuplicatesAreFoundInTurn)
{
    Parse("Set-Cookie: a\r\nAge: 1\r\nset-cookie: b\r\nSet-Cookie: c\r\n\r\n");
    std::string values;
    // The first call names the header; later ones pass null and the last hit, which finds the next
    // entry of that same name. "Age: 1" lies between the first two cookies and is skipped, so the
    // values join to "abc" and not "a1bc".
    for (HttpHeader* h = list.Find(HttpHeaderNames[HTTP_SET_COOKIE], nullptr, 1); h; h = list.Find(nullptr, h, 1))
        values += h->Value();
    EXPECT_EQ(values, "abc");
    // A null name without a previous entry, or an empty name, gives the next entry.
    EXPECT_STREQ(list.Find(nullptr, nullptr, 0)->Value(), "a");
    EXPECT_STREQ(list.Find("", list.FirstHeader(), 0)->Value(), "1");
}

TEST_F(HttpHeaderListTest, TableSetLaterRenamesTheEntriesAndParsingInPlaceKeepsTheText)
{
    char text[] = "etag: \"v\"\r\nOther: o\r\n\r\n";
    list.Parse(text, HttpHeaderList::BorrowText);
    // The name starts at the first byte of the caller's array: nothing was copied.
    EXPECT_EQ(list.FirstHeader()->Name(), text);
    list.SetKeywordTable(HttpHeaderNames, HTTP_HEADER_NAME_COUNT);
    EXPECT_EQ(list.FirstHeader()->Name(), HttpHeaderNames[HTTP_ETAG]);
    EXPECT_STREQ(list.FirstHeader()->Next()->Name(), "Other");
    // The fixture's list outlives the local array, so the entries pointing into it are dropped
    // before the function ends.
    list.Clear();
    EXPECT_TRUE(list.Empty());

    // TakeText passes ownership to the list, so there is no delete here. The text needs 11 bytes
    // with its final zero and fits the 32.
    char* owned = new char[32];
    std::strcpy(owned, "Age: 2\r\n\r\n");
    list.Parse(owned, HttpHeaderList::TakeText);  // freed by the list (a leak fails the sanitizer run)
    EXPECT_STREQ(list.FindValue("Age"), "2");
}

TEST_F(HttpHeaderListTest, CopiesOwnTheirTextAndTakeTheOtherTable)
{
    HttpHeaderList target;
    target.SetKeywordTable(HttpHeaderNames, HTTP_HEADER_NAME_COUNT);
    {
        // The source has no keyword table and dies at the end of this scope, before the checks.
        // The target's entries must therefore hold their own text and take known names from the
        // target's table.
        HttpHeaderList source;
        const char* text = "expires: soon\r\nX-Mine: yes\r\nVia\r\n\r\n";
        source.ParseCopy(text, std::strlen(text));
        for (HttpHeader* h = source.FirstHeader(); h; h = h->Next())
            h->CopyTo(&target);
    }
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ(target.FirstHeader()->Name(), HttpHeaderNames[HTTP_EXPIRES]);
    EXPECT_STREQ(target.FindValue("expires"), "soon");
    EXPECT_STREQ(target.FindValue("x-mine"), "yes");
    // FindValue returns null both for a missing header and for one without a value; the Find below
    // shows that "Via" was copied and merely has no value.
    EXPECT_EQ(target.FindValue("Via"), nullptr);
    EXPECT_NE(target.Find("Via", nullptr, 1), nullptr);
}

TEST_F(HttpHeaderListTest, ParametersAreMadeFromACopyOfTheValue)
{
    Parse("Connection: Keep-Alive, close\r\nKeep-Alive: max=5, timeout=2\r\nPragma:\r\n\r\n");
    HttpHeader* keepAlive = list.Find(HttpHeaderNames[HTTP_KEEP_ALIVE], nullptr, 1);
    // BorrowText is passed with the mode, yet the header's value must still read as one string
    // afterwards, because the parameters are split from a copy.
    ParameterList* parameters = keepAlive->GetParameters(nullptr, 0, 5 | ParameterList::BorrowText);
    ASSERT_NE(parameters, nullptr);
    Parameter* max = parameters->Find("max", nullptr, 0);
    ASSERT_NE(max, nullptr);
    EXPECT_STREQ(max->value, "5");
    EXPECT_STREQ(keepAlive->Value(), "max=5, timeout=2");  // the value itself is untouched
    EXPECT_EQ(list.Find("Pragma", nullptr, 1)->GetParameters(nullptr, 0, 5), nullptr);
}

TEST_F(HttpHeaderListTest, LargeBlocksParseInOnePassWithoutReadingPastTheEnd)
{
    std::string block;
    for (int i = 0; i < 20000; ++i)
        block += "X-" + std::to_string(i) + ": value " + std::to_string(i) + "\r\n";
    block += "\r\n";
    // Exactly the bytes of the block, in a buffer of exactly that size plus the final zero.
    list.SetKeywordTable(HttpHeaderNames, HTTP_HEADER_NAME_COUNT);
    list.ParseCopy(block.data(), block.size());
    EXPECT_EQ(list.Count(), 20000);
    EXPECT_STREQ(list.Find("x-19999", nullptr, 1)->Value(), "value 19999");

    HttpHeaderBlock collector;
    // Append's return value can be ignored here: the empty line that ends the block is its last
    // two bytes, so no piece has anything left over.
    for (const std::string& piece : RandomNetPieces(block, 7, 6144))
        collector.Append(piece.data(), piece.size());
    EXPECT_TRUE(collector.Complete());
    EXPECT_EQ(collector.Size(), block.size());
}

TEST_F(HttpHeaderListTest, EmptyAndBreakOnlyTextsGiveNoEntries)
{
    // "Name-Only" has no line end and gives no entry, whereas "Via" followed by a break does in
    // the copy test.
    for (const char* text : {"", "\r\n", "\r\n\r\n", "   \r\n", "\n\n\n", "Name-Only"}) {
        Parse(text);
        EXPECT_TRUE(list.Empty()) << EscapeNetData(text);
    }
}

}  // namespace
}  // namespace tirel::test
