// tests/layout/tst_StyleResolution.cpp
// Computed styles of fixture pages against their dumps, and tables of the style queries of a record.
#include "core/containers/LinkedList.h"
#include "doc/css/CssDecl.h"
#include "doc/css/CssNames.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/style/CssLength.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/output/StyleDump.h"
#include "tests/layout/StyleTestDocument.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/GoldenFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tirel::test::StyleTestDocument;

// Checks computed styles at two levels. Whole fixture pages are parsed, dumped through
// DumpComputedStyles and compared with a stored dump, while the later tables put one question to a
// single HTMLayoutElm record. A page test takes its .html, .args and .txt from this folder and
// counts the recycled records afterwards, so that one not given back shows up. The record tests
// set up just an element, a font, a float list or a view height by hand.
const fs::path kFolder = TIREL_TEST_DATA "/style";

std::string ReadAll(const fs::path& path)
{
    return tirel::test::ReadWholeFile(path);
}

// A page added to the folder becomes a test under its own name, with no change here.
std::vector<std::string> StyleCases()
{
    return tirel::test::FixtureCaseNames(kFolder, ".html");
}

// Each line of <case>.args: "set Section|Key=Value", or "fragment NAME" for the address.
struct CaseArgs {
    std::vector<std::string> changes;
    std::string address = "http://h/dir/page.html";
};

CaseArgs ReadArgs(const std::string& name)
{
    CaseArgs args;
    std::istringstream lines(ReadAll(kFolder / (name + ".args")));
    // Lines with neither prefix are passed over. "fragment top" adds #top to the address, and "set
    // " is cut off so that the rest of the line is one change.
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("set ", 0) == 0)
            args.changes.push_back(line.substr(4));
        else if (line.rfind("fragment ", 0) == 0)
            args.address += "#" + line.substr(9);
    }
    return args;
}

class StyleFixture : public testing::TestWithParam<std::string> {};

TEST_P(StyleFixture, GivesTheExpectedComputedStyles)
{
    const std::string html = ReadAll(kFolder / (GetParam() + ".html"));
    const CaseArgs args = ReadArgs(GetParam());
    StyleTestDocument document(args.changes);
    const LogicalDocument& parsed = document.Parse(html, args.address.c_str());
    HTMLayoutInfo& info = document.Info();
    // The host takes the name without the #: an address ending in #top gives top. With no # the
    // fragment is empty and the host is left as it was.
    const size_t hash = args.address.find('#');
    const std::string fragment = hash == std::string::npos ? "" : args.address.substr(hash + 1);
    if (!fragment.empty())
        document.Host().fragment = fragment.c_str();
    const std::string dump = DumpComputedStyles(parsed, info);
    const fs::path expectedPath = kFolder / (GetParam() + ".txt");
    // In update mode the dump is written first, and the comparison below reads it back. The stream
    // is a temporary that closes at the end of the statement, before that read, and binary mode
    // keeps the line ends unchanged.
    if (tirel::test::UpdateGoldenFiles())
        std::ofstream(expectedPath, std::ios::binary) << dump;
    EXPECT_EQ(dump, ReadAll(expectedPath));
    // Every record and property record went back to the recycle lists.
    EXPECT_EQ(document.Memory().recycledLayoutElements(), 100);
    EXPECT_EQ(document.Memory().recycledLayoutProperties(), 100);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, StyleFixture, testing::ValuesIn(StyleCases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(HTMLayoutElmRecord, ResetGivesTheResetStyleValues)
{
    HTMLayoutElm record;
    // The fields get values that differ from those expected after Reset, so one that Reset passed
    // over would show.
    record.style.position = 13;
    record.style.overflow = 148;
    record.style.tableLayout = 3;
    record.style.backgroundRepeat = 143;
    record.style.backgroundAttachment = 3;
    record.style.useLinkSource = 42;
    record.atLineStart = 0;
    record.styleComputed = 1;
    record.listCounter = 4;
    record.Reset();
    EXPECT_EQ(record.style.position, 31);
    EXPECT_EQ(record.style.overflow, 260);
    EXPECT_EQ(record.style.tableLayout, 12);
    EXPECT_EQ(record.style.backgroundRepeat, 140);
    EXPECT_EQ(record.style.backgroundAttachment, 2);
    EXPECT_EQ(record.style.useLinkSource, 1);
    EXPECT_EQ(record.atLineStart, 1);
    EXPECT_EQ(record.styleComputed, 0);
    EXPECT_EQ(record.listCounter, -1);
    EXPECT_EQ(record.floatClearance, -1);
}

// The heights a level keeps follow its font: taking the metrics of another font (a level
// whose font changed, or a recycled level) reads them again; the same font keeps them.
TEST(HTMLayoutElmRecord, FontHeightsFollowTheMetricsTaken)
{
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(40);
    const QFontMetrics smallMetrics(small);
    const QFontMetrics largeMetrics(large);
    // If both fonts had the same ascent, an ascent kept from the wrong font would go unnoticed
    // below.
    ASSERT_LT(smallMetrics.ascent(), largeMetrics.ascent());

    HTMLayoutElm record;
    // The order covers a change of font, the same font taken twice, and a return to the first. The
    // heights are read between assignments, so one kept from the font before would be compared
    // with the new font's.
    for (const QFontMetrics* metrics : {&smallMetrics, &largeMetrics, &largeMetrics, &smallMetrics}) {
        record.fontMetrics = *metrics;
        EXPECT_EQ(record.fontMetrics.ascent(), metrics->ascent());
        EXPECT_EQ(record.fontMetrics.descent(), metrics->descent());
        EXPECT_EQ(record.fontMetrics.height(), metrics->height());
        EXPECT_EQ(record.fontMetrics.maxWidth(), metrics->maxWidth());
    }
    // A font changed behind a copy of the metrics is another font.
    QFont grown = small;
    grown.setPixelSize(30);
    record.fontMetrics = QFontMetrics(grown);
    EXPECT_EQ(record.fontMetrics.ascent(), QFontMetrics(grown).ascent());
}

TEST(HTMLayoutElmRecord, ReleasingASharedFloatListLeavesItIntact)
{
    auto* list = new LinkedList;
    auto* entry = new ListElement;
    entry->AppendTo(list);
    HTMLayoutElm owner;
    owner.floatList = list;
    // Marks this record as the owner of the list; the sharer below holds the same pointer and
    // leaves its own flag at the default.
    owner.ownsFloatList = 1;
    {
        // In a scope of its own, so that both its Reset and its destruction are over when the list
        // is looked at again.
        HTMLayoutElm sharer;
        sharer.floatList = list;
        sharer.Reset();
        EXPECT_EQ(sharer.floatList, nullptr);
    }
    EXPECT_EQ(list->First(), entry);
    // The test itself deletes neither list nor entry; after the owner's Reset both pointers must
    // be left alone.
    owner.Reset();
    EXPECT_EQ(owner.floatList, nullptr);
}

struct DisplayCase {
    const char* name;
    const char* html;
    const char* tag;  // the element looked at, by its TITLE attribute "t"
    bool tables;
    bool frames;
    int display;
};

// With tables switched off, TABLE goes from 53 to 49 and TD from 60 to 49, the number a paragraph
// gets. The TITLE row has no title attribute and is found by its type instead.
const DisplayCase kDisplayCases[] = {
    {"paragraph", "<p title=t>x", "P", true, true, 49},
    {"span", "<span title=t>x</span>", "SPAN", true, true, 48},
    {"image_is_atomic", "<img title=t src=a.gif>", "IMG", true, true, 48},
    {"object_is_atomic", "<object title=t data=a></object>", "OBJECT", true, true, 48},
    {"table", "<table title=t><tr><td>x</table>", "TABLE", true, true, 53},
    {"table_without_tables", "<table title=t><tr><td>x</table>", "TABLE", false, true, 49},
    {"row", "<table><tr title=t><td>x</table>", "TR", true, true, 59},
    {"cell", "<table><tr><td title=t>x</table>", "TD", true, true, 60},
    {"cell_without_tables", "<table><tr><td title=t>x</table>", "TD", false, true, 49},
    {"body", "<body title=t>x", "BODY", true, true, 49},
    {"map", "<map title=t></map>", "MAP", true, true, 1},
    {"title", "<title>x</title>", "TITLE", true, true, 1},
    {"center", "<center title=t>x</center>", "CENTER", true, true, 49},
    {"font", "<font title=t>x</font>", "FONT", true, true, 48},
};

// Walks the tree from the root and returns the first element whose TITLE attribute is t, or null
// if nothing fits. tag matters for TITLE alone, which is matched by type; with other tags the
// attribute decides, whatever the element is.
const HtmlElement* Titled(const LogicalDocument& document, const char* tag)
{
    for (const HtmlElement* e = document.GetRoot(); e; e = e->NextInTree()) {
        if (e->IsText())
            continue;
        const char* title = e->GetStringAttr(ATTR_TITLE);
        if (title && std::string(title) == "t")
            return e;
        if (std::string(tag) == "TITLE" && e->Type() == HE_TITLE)
            return e;
    }
    return nullptr;
}

class DefaultDisplayTable : public testing::TestWithParam<DisplayCase> {};

TEST_P(DefaultDisplayTable, GivesTheDisplay)
{
    const DisplayCase& c = GetParam();
    StyleTestDocument document;
    const LogicalDocument& parsed = document.Parse(c.html);
    HTMLayoutInfo& info = document.Info();
    info.settings.tables = c.tables;
    info.settings.frames = c.frames;
    HTMLayoutElm record;
    record.element = Titled(parsed, c.tag);
    ASSERT_NE(record.element, nullptr);
    EXPECT_EQ(record.GetDefaultDisplay(info), c.display);
}

INSTANTIATE_TEST_SUITE_P(Elements, DefaultDisplayTable, testing::ValuesIn(kDisplayCases),
                         [](const testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.name); });

struct AcceptsCase {
    const char* name;
    const char* html;
    int type;
    bool accepts;
};

const AcceptsCase kAcceptsCases[] = {
    {"paragraph", "<p>x", HE_P, true},
    {"text", "<p>x", HE_TEXT, false},
    {"head", "<head><title>x</title></head>", HE_HEAD, false},
    {"style", "<style>p{}</style>", HE_STYLE, false},
    {"script", "<script>x=1</script>", HE_SCRIPT, false},
    {"meta", "<meta name=a content=b>", HE_META, false},
    {"link", "<link rel=x href=y>", HE_LINK, false},
    {"caption", "<table><caption>c</caption><tr><td>x</table>", HE_CAPTION, true},
    {"root", "<p>x", HE_DOC_ROOT, true},
};

class AcceptsCssTable : public testing::TestWithParam<AcceptsCase> {};

TEST_P(AcceptsCssTable, Answers)
{
    const AcceptsCase& c = GetParam();
    StyleTestDocument document;
    const LogicalDocument& parsed = document.Parse(c.html);
    HTMLayoutElm record;
    // Starts at the root itself, so the HE_DOC_ROOT row can match there, and stops at the first
    // element of the type because record.element is then set.
    for (const HtmlElement* e = parsed.GetRoot(); e && !record.element; e = e->NextInTree()) {
        if (e->Type() == c.type)
            record.element = e;
    }
    ASSERT_NE(record.element, nullptr);
    EXPECT_EQ(record.AcceptsCss(), c.accepts);
}

INSTANTIATE_TEST_SUITE_P(Elements, AcceptsCssTable, testing::ValuesIn(kAcceptsCases),
                         [](const testing::TestParamInfo<AcceptsCase>& info) { return std::string(info.param.name); });

struct HeightCase {
    const char* name;
    float number;
    int unit;
    // -32768 means no limit. Another negative minimum is a percentage: -25 with the view 400 high
    // is 100.
    int16_t minHeight;
    int16_t maxHeight;
    bool declared;
    // -1 is the answer when there is no height to use, either without a declaration or with a unit
    // that cannot be converted. A minimum does not replace it: no_declaration has 50 and still
    // gives -1.
    int height;
    // What the call leaves in props. A percentage minimum comes back resolved, so -25 turns into
    // 100, and the height of 10 is raised to it.
    int16_t resultMin;
    // A maximum below the minimum is lifted to it: with 80 and 60, a height of 300 gives 80 and
    // the maximum is stored as 80.
    int16_t resultMax;
};

// The view is 400 high; the records have no BODY or TABLE above them.
const HeightCase kHeightCases[] = {
    {"pixels", 120, CSS_LENGTH_PX, -32768, -32768, true, 120, -32768, -32768},
    {"percent_of_the_view", 50, CSS_LENGTH_PERCENT, -32768, -32768, true, 200, -32768, -32768},
    {"negative_is_zero", -10, CSS_LENGTH_PX, -32768, -32768, true, 0, -32768, -32768},
    {"above_maximum", 300, CSS_LENGTH_PX, -32768, 100, true, 100, -32768, 100},
    {"below_minimum", 30, CSS_LENGTH_PX, 50, -32768, true, 50, 50, -32768},
    {"maximum_below_minimum_takes_minimum", 300, CSS_LENGTH_PX, 80, 60, true, 80, 80, 80},
    {"percent_minimum_resolves", 10, CSS_LENGTH_PX, -25, -32768, true, 100, 100, -32768},
    {"no_declaration", 0, 0, 50, -32768, false, -1, 50, -32768},
    {"unconvertible", 1, CSS_LENGTH_OTHER, -32768, -32768, true, -1, -32768, -32768},
};

class ResolveHeightTable : public testing::TestWithParam<HeightCase> {};

TEST_P(ResolveHeightTable, Resolves)
{
    const HeightCase& c = GetParam();
    HTMLayoutInfo info;
    // The base for percentages here, as the record has nothing above it: 50 percent gives 200.
    info.viewHeight = 400;
    HTMLayoutElm record;
    HTMLayoutProps props;
    props.minHeight = c.minHeight;
    props.maxHeight = c.maxHeight;
    const CssNumberDecl decl(CSS_PROPERTY_HEIGHT, c.number, static_cast<uint32_t>(c.unit));
    // props goes in with the limits and comes back with the resolved ones, so the two checks after
    // it depend on this call. The limits act on the converted number: 300 with a maximum of 100
    // gives 100, and 30 with a minimum of 50 gives 50. A negative height such as -10 becomes 0.
    EXPECT_EQ(record.ResolveHeight(c.declared ? &decl : nullptr, info, props, 16), c.height);
    EXPECT_EQ(props.minHeight, c.resultMin);
    EXPECT_EQ(props.maxHeight, c.resultMax);
}

INSTANTIATE_TEST_SUITE_P(Heights, ResolveHeightTable, testing::ValuesIn(kHeightCases),
                         [](const testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

}  // namespace
