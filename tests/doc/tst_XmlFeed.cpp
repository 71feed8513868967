// tests/doc/tst_XmlFeed.cpp
// The XML feed: fixture documents fed whole and in pieces, handles and the document's limits.
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "doc/dumps/TreeDump.h"
#include "tests/doc/DataCases.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Feeds XML text to a LogicalDocument and compares dumps of the result, for fixture files and for
// short texts written in the tests. A fixture's name prefix chooses the content type, which is put
// on the URL record before the first data arrives. Load then hands over the pieces, ends the input
// and dumps tree, lines and extras as one string. The same fixture must give the same dump however
// it is cut. The remaining tests cover shared handles, the count of users on the record, stopped
// loads and the limits on depth and attributes.
int KindOf(const std::string& name)
{
    if (name.rfind("wml_", 0) == 0)
        return LogicalDocument::kWml;
    if (name.rfind("tlf_", 0) == 0)
        return LogicalDocument::kTlf;
    return LogicalDocument::kXml;
}

class XmlFeed : public testing::Test {
protected:
    Url Address(int kind, const char* address = "http://h/dir/doc.xml")
    {
        Url url = m_registry.GetUrl(address);
        // LoadData takes no kind of its own, so the type has to be on the record before the feed
        // starts.
        url.GetRep()->SetContentType(kind);
        return url;
    }

    // Feeds the pieces (empty: whole), the last with more data clear, and dumps everything.
    std::string Load(LogicalDocument& document, const Url& url, const std::string& text,
                     const std::vector<size_t>& pieces)
    {
        size_t at = 0;
        for (size_t piece : pieces) {
            // Stops before a piece that would reach the end, so the last bytes go through the
            // closing call below. With 5 bytes and pieces of 2, 2 and 2, the loop feeds 2 and 2,
            // and the closing call gets 1.
            if (at + piece >= text.size())
                break;
            EXPECT_EQ(document.LoadData(url, text.data() + at, piece, true, false), 0u);
            at += piece;
        }
        // Runs even when nothing is left to feed, because the clear more-data flag is what ends
        // the document.
        document.LoadData(url, text.data() + at, text.size() - at, false, false);
        return DumpTree(document.GetRoot()) + DumpDocumentLines(*document.GetData()) + DumpDocumentExtras(document);
    }

    std::string Load(const Url& url, const std::string& text, const std::vector<size_t>& pieces)
    {
        // A new document for each run keeps one way of cutting from affecting the next. The dump
        // is a string of its own and outlives the document.
        LogicalDocument document;
        return Load(document, url, text, pieces);
    }

    UrlRegistry m_registry;
};

std::vector<std::string> XmlCases()
{
    std::vector<std::string> names;
    // Runs while the parameterized tests are being registered, so a missing folder throws before
    // any test starts.
    for (const auto& entry : fs::directory_iterator(TIREL_TEST_DATA "/xml")) {
        if (entry.path().extension() == ".xml")
            names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadAll(const fs::path& path)
{
    // Binary mode leaves line ends as they are. A file that can't be opened reads as empty, so a
    // missing expected file shows up as a failed comparison with the dump.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Adds the file name parameter to the fixture, while XmlFeed itself stays usable for the plain
// tests below.
class XmlFixture : public XmlFeed, public testing::WithParamInterface<std::string> {};

TEST_P(XmlFixture, BuildsTheExpectedTreeWholeAndInPieces)
{
    const fs::path folder = TIREL_TEST_DATA "/xml";
    const std::string input = ReadAll(folder / (GetParam() + ".xml"));
    const fs::path expectedPath = folder / (GetParam() + ".txt");
    const Url url = Address(KindOf(GetParam()));
    // The dump of the uncut text is also the reference for the runs in pieces, so a difference
    // there points at the cutting and not at the expected file.
    const std::string whole = Load(url, input, {});
    const char* update = std::getenv("TIREL_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the expected file. The write comes before the comparison,
    // which then reads back what was just written, while the runs in pieces are still checked
    // against the dump.
    if (update && std::string(update) == "1")
        std::ofstream(expectedPath, std::ios::binary) << whole;
    EXPECT_EQ(whole, ReadAll(expectedPath)) << "whole";
    // One-byte pieces put a cut at every position, inside tags, names and entities alike.
    EXPECT_EQ(Load(url, input, tirel::test::EvenPieces(input.size(), 1)), whole) << "1-byte pieces";
    for (unsigned seed = 1; seed <= 3; ++seed)
        EXPECT_EQ(Load(url, input, tirel::test::RandomPieces(input.size(), seed, 16)), whole) << "seed " << seed;
}

// The file stem becomes the test name, so it must be unique and keep to the letters, digits and
// underscores that gtest accepts.
INSTANTIATE_TEST_SUITE_P(Fixtures, XmlFixture, testing::ValuesIn(XmlCases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_F(XmlFeed, ReleasingOneOfTwoHandlesKeepsTheTree)
{
    const Url url = Address(LogicalDocument::kXml);
    // False makes a handle with a document in it, true an empty one, as the checks further down
    // show.
    LogicalDocumentRef first(false);
    Load(*first.Get(), url, "<doc><p>kept</p></doc>", {});
    {
        // The inner scope ends the second handle's life, which takes the count from 2 back to 1
        // without touching the tree.
        LogicalDocumentRef second = first.Copy();
        EXPECT_EQ(first->RefCount(), 2);
    }
    EXPECT_EQ(first->RefCount(), 1);
    ASSERT_NE(first->GetRoot(), nullptr);
    EXPECT_STREQ(first->GetRoot()->FindFirstOfType(HE_TEXT)->GetText(), "kept");
    LogicalDocumentRef empty(true);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(first.IsEmpty());
    // Assigning shares the document instead of copying it: the count seen through the first handle
    // rises to 2.
    empty.Assign(first);
    EXPECT_EQ(first->RefCount(), 2);
    EXPECT_FALSE(empty.IsEmpty());
}

TEST_F(XmlFeed, CountsTheLoadOnTheRecordUntilItEnds)
{
    const Url url = Address(LogicalDocument::kXml);
    // The record may already have users, so the checks below compare with this starting count.
    const int users = url.GetRep()->GetUsers();
    LogicalDocument document;
    document.LoadData(url, "<doc>", 5, true, false);
    EXPECT_TRUE(document.IsLoading());
    EXPECT_EQ(url.GetRep()->GetUsers(), users + 1);
    document.LoadData(url, "</doc>", 6, false, false);
    EXPECT_FALSE(document.IsLoading());
    EXPECT_EQ(url.GetRep()->GetUsers(), users);
    EXPECT_TRUE(document.IsParsed());
    // Data after the end is ignored.
    document.LoadData(url, "<more/>", 7, false, false);
    // The root element must have no sibling, which shows that the late "<more/>" built nothing.
    EXPECT_EQ(document.GetRoot()->FindFirstOfType(HE_ANY)->NextSiblingElement(), nullptr);
}

TEST_F(XmlFeed, AStoppedLoadEndsWithTheHeading)
{
    const Url url = Address(LogicalDocument::kXml);
    LogicalDocument document;
    document.LoadData(url, "<doc><p>part", 12, true, false);
    // The last argument marks the load as stopped; no data comes with it, and the open doc and p
    // elements are never closed by the text.
    document.LoadData(url, nullptr, 0, false, true);
    EXPECT_TRUE(document.IsParsed());
    const std::string dump = DumpTree(document.GetRoot());
    // The rule and the heading stand at the same depth, one level in, with the message as the
    // heading's child.
    EXPECT_NE(dump.find("  HR\n  H2\n    #text \"  Transmission stopped!\"\n"), std::string::npos) << dump;
}

TEST_F(XmlFeed, DeepNestingAndLongValuesParseWhole)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<e>";
    deep += "text";
    for (int i = 0; i < 100000; ++i)
        deep += "</e>";
    LogicalDocument document;
    // The text is 300000 + 4 + 400000 = 700004 bytes. Since 65536 is not a multiple of 3, the
    // first cut already falls inside a tag, just after its "<".
    Load(document, Address(LogicalDocument::kXml), deep, tirel::test::EvenPieces(deep.size(), 65536));
    // The end tags of elements past the depth limit must still be matched, or the limit itself
    // would cause an error.
    EXPECT_FALSE(document.HasXmlError());
    HtmlElement* text = document.GetRoot()->FindFirstOfType(HE_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "text");
    // The depth is bounded by the limit on open elements, not by the 100000 tags in the text.
    EXPECT_LE(text->Depth(), HtmlElement::kMaxOpenElements + 2);

    std::string attributes = "<doc";
    for (int i = 0; i < 150; ++i)
        attributes += " a" + std::to_string(i) + "=\"v\"";
    // One value of 1048576 characters comes after the 150 short attributes, 151 in all.
    attributes += " big=\"" + std::string(1 << 20, 'x') + "\"/>";
    LogicalDocument wide;
    Load(wide, Address(LogicalDocument::kXml), attributes, {});
    HtmlElement* doc = wide.GetRoot()->FirstChildElement();
    ASSERT_NE(doc, nullptr);
    // With the name taking one of the 99 entries, 98 of the 151 attributes can have one.
    EXPECT_EQ(doc->AttrCount(), 99) << "at most 99 entries, the name among them";
}

}  // namespace
