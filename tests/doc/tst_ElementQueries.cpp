// tests/doc/tst_ElementQueries.cpp
// Element queries on parsed documents: alignment, lists, framesets, forms, collections and image-map areas.
#include "doc/attr/NumberList.h"
#include "doc/tree/AreaGeometry.h"
#include "doc/dumps/ElementsDump.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "tests/doc/DataCases.h"
#include "tests/doc/TreeBuilder.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A document parsed from text at a fixed address.
class ParsedPage {
public:
    // Each test declares its registry before the page, so the registry is destroyed after the
    // document that took its address from it. An empty list of pieces still parses the text to its
    // end.
    ParsedPage(UrlRegistry& registry, const std::string& text, const std::vector<size_t>& pieces = {})
    {
        m_document.SetAddress(registry.GetUrl("http://h/dir/page.html"));
        tirel::test::FeedPieces(m_document, text, pieces);
    }
    LogicalDocument& Document() { return m_document; }
    HtmlElement* Root() { return m_document.GetRoot(); }
    // Gives null when no element has the ID, so a test that uses the result at once relies on its
    // own markup holding that ID.
    HtmlElement* ById(const char* id) { return Root()->FindById(id); }
    HtmlElement* First(int type) { return Root()->FindFirstOfType(type); }

private:
    LogicalDocument m_document;
};

// One list and the entries expected from it, in list order. In the cases below kind 0 is a star, 1
// a percentage and 2 a plain number.
struct FramesetCase {
    const char* name;
    const char* list;
    std::vector<std::pair<int, int>> entries;  // value, kind
};

class FramesetLengths : public testing::TestWithParam<FramesetCase> {};

// Asks for entries 0, 1, 2 and so on until the parser refuses one, then compares all that came
// before. The refusal is the only thing that ends the loop, so the parser must also return false
// past the last entry.
TEST_P(FramesetLengths, ParseEachEntryUntilOneFails)
{
    const FramesetCase& c = GetParam();
    std::vector<std::pair<int, int>> got;
    // Both are out parameters that each successful call overwrites, which is why they are copied
    // into the result inside the loop.
    int value = 0, kind = 0;
    for (int i = 0; ParseFramesetLength(c.list, i, value, kind); ++i)
        got.emplace_back(value, kind);
    EXPECT_EQ(got, c.entries);
}

// A bare star has the value 1 and "2*" the value 2, both of kind 0. The fraction of 12.5% is
// dropped, blanks before the star or percent sign are skipped, and a number above the int range
// becomes 2147483647. In "10,,20" the empty second entry ends the list, so 20 is never reached.
INSTANTIATE_TEST_SUITE_P(Lists, FramesetLengths,
                         testing::Values(FramesetCase {"mixed", "30%, *, 2*, 100", {{30, 1}, {1, 0}, {2, 0}, {100, 2}}},
                                         FramesetCase {"two_stars", "*,*", {{1, 0}, {1, 0}}},
                                         FramesetCase {"fraction_percent", "12.5%", {{12, 1}}},
                                         FramesetCase {"empty", "", {}}, FramesetCase {"letters", "abc", {}},
                                         FramesetCase {"empty_entry_ends", "10,,20", {{10, 2}}},
                                         FramesetCase {"spaces_before_kind", " 40 * , 7 %", {{40, 0}, {7, 1}}},
                                         FramesetCase {"huge_number_saturates", "99999999999", {{2147483647, 2}}}),
                         [](const testing::TestParamInfo<FramesetCase>& info) { return std::string(info.param.name); });

// The counts stop at the first entry that does not parse, just as the loop above does: "10,abc"
// has one column, not two.
TEST(FramesetQueries, CountAndReadRowsAndColsOfAFramesetOnly)
{
    UrlRegistry registry;
    ParsedPage page(registry, "<frameset id=f rows=\"*,*\" cols=\"10,abc\"></frameset>");
    HtmlElement* frameset = page.ById("f");
    ASSERT_NE(frameset, nullptr);
    EXPECT_EQ(frameset->CountFramesetRows(), 2);
    EXPECT_EQ(frameset->CountFramesetCols(), 1);
    int value = 0, kind = 0;
    // Entries count from 0, so this is the second star of ROWS, read as value 1 of kind 0.
    ASSERT_TRUE(frameset->GetFramesetRow(1, value, kind));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(kind, 0);
    // Entry 1 of COLS is "abc", which is refused by the getter as well as left out of the count.
    // The root is refused because it is no FRAMESET.
    EXPECT_FALSE(frameset->GetFramesetCol(1, value, kind));
    EXPECT_FALSE(page.Root()->GetFramesetRow(0, value, kind));
}

// The expected numbers fall in two groups: 65, 66 and 67 answer an explicit left, right and
// center, while 3, 4 and 6 are the defaults given when nothing explicit applies.
struct AlignCase {
    const char* name;
    const char* html;
    int expected;  // GetAlign with defaults of the element with ID x
};

class AlignQueries : public testing::TestWithParam<AlignCase> {};

// Passing true asks for the element's default where no alignment is set, so the result is not 0 in
// any of these cases.
TEST_P(AlignQueries, GiveExplicitKeywordsOrTheNotSetDefaults)
{
    UrlRegistry registry;
    ParsedPage page(registry, GetParam().html);
    HtmlElement* e = page.ById("x");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetAlign(true), GetParam().expected);
}

// A cell looks at its own ALIGN first and then at its row's. Under a right-aligned row both TD and
// TH give 66, but a TD with align=center gives 67. In a plain row TD falls back to 4 and TH to 6.
// SPAN takes no alignment, so its align=right is ignored and it answers 4 like an unaligned
// paragraph.
INSTANTIATE_TEST_SUITE_P(
    Elements, AlignQueries,
    testing::Values(AlignCase {"td_in_plain_row", "<table><tr><td id=x>a</table>", 4},
                    AlignCase {"th_in_plain_row", "<table><tr><th id=x>a</table>", 6},
                    AlignCase {"td_under_right_row", "<table><tr align=right><td id=x>a</table>", 66},
                    AlignCase {"th_under_right_row", "<table><tr align=right><th id=x>a</table>", 66},
                    AlignCase {"td_own_center_wins", "<table><tr align=right><td id=x align=center>a</table>", 67},
                    AlignCase {"caption_default", "<table><caption id=x>c</caption><tr><td>a</table>", 3},
                    AlignCase {"paragraph_default", "<p id=x>a", 4},
                    AlignCase {"heading_left", "<h2 id=x align=left>a</h2>", 65},
                    AlignCase {"span_not_aligned", "<span id=x align=right>a</span>", 4}),
    [](const testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

// With false an unset alignment stays 0, which lets a caller tell it from a default such as the 4
// of a plain TD. This plain test can share the suite name with the parameterized ones because
// those run under the prefixed name Elements/AlignQueries.
TEST(AlignQueries, WithoutDefaultsUnsetIsZero)
{
    UrlRegistry registry;
    ParsedPage page(registry, "<table><tr id=r><td id=d>a</table><span id=s>b</span>");
    EXPECT_EQ(page.ById("r")->GetAlign(false), 0);
    EXPECT_EQ(page.ById("d")->GetAlign(false), 0);
    EXPECT_EQ(page.ById("s")->GetAlign(false), 0);
}

// An item without a TYPE takes the type of the list around it: 96 inside UL and MENU, 99 inside
// OL. Nesting matters too, since ol1 sits in an OL within a UL item and still answers 99, from the
// nearest list.
TEST(ListQueries, ListTypesFollowParentsAndKinds)
{
    UrlRegistry registry;
    ParsedPage page(registry,
                    "<li id=top>t<ul id=u><li id=ul1>a<ol id=o><li id=ol1>b<li id=typed type=a>c</ol></ul>"
                    "<menu id=m type=square><li id=mi>d</menu><ol id=start start=3 value=9></ol>");
    // Outside any list the answer is 1, both for a stray LI and for the root, which is no list
    // element at all.
    EXPECT_EQ(page.ById("top")->GetListType(), 1);
    EXPECT_EQ(page.ById("u")->GetListType(), 96);
    EXPECT_EQ(page.ById("ul1")->GetListType(), 96);
    EXPECT_EQ(page.ById("o")->GetListType(), 99);
    EXPECT_EQ(page.ById("ol1")->GetListType(), 99);
    // The item's own TYPE overrides the 99 of its OL. Only the difference is checked, not the
    // number that type=a gives.
    EXPECT_NE(page.ById("typed")->GetListType(), 99);
    EXPECT_EQ(page.ById("m")->GetListType(), 96);
    EXPECT_EQ(page.ById("mi")->GetListType(), 96);
    // On an OL the number comes from START, here 3, and not from the VALUE of 9 beside it.
    EXPECT_EQ(page.ById("start")->GetListItemValue(), 3);
    EXPECT_EQ(page.Root()->GetListType(), 1);
}

// Holds strings rather than pointers because the markup and the value of the longest case are
// built at run time.
struct SelectCase {
    const char* name;
    std::string html;
    std::string value;
};

class SelectValues : public testing::TestWithParam<SelectCase> {};

// The value of a SELECT is the list of its selected options' positions, counted from 0 and joined
// with commas, not the text of the options.
TEST_P(SelectValues, ListSelectedOptionIndices)
{
    UrlRegistry registry;
    ParsedPage page(registry, GetParam().html);
    HtmlElement* select = page.First(HE_SELECT);
    ASSERT_NE(select, nullptr);
    // A list with nothing selected gives an empty text and not null. The check must stop the test
    // on null, since building a std::string from a null pointer is undefined.
    ASSERT_NE(select->GetValue(), nullptr);
    EXPECT_EQ(std::string(select->GetValue()), GetParam().value);
}

// The options are left unclosed, as each new OPTION ends the one before it. MULTIPLE is needed,
// because a single SELECT reports just one of them.
std::string ManySelected(int n)
{
    std::string html = "<select multiple>";
    for (int i = 0; i < n; ++i)
        html += "<option selected>x";
    return html + "</select>";
}

// The indices 0..n-1 joined with commas as far as they fit whole in 4087 bytes.
std::string IndicesThatFit(int n)
{
    // For n = 1200 the one-digit indices with their commas take 19 bytes, the two-digit ones 270
    // and the three-digit ones 3600, together 3889. Another 39 indices of four digits at 5 bytes
    // each bring it to 4084, so the last one is 1038.
    std::string value;
    for (int i = 0; i < n; ++i) {
        const std::string number = std::to_string(i);
        // The comma counts towards the limit except before the first number. Index 1039 would make
        // 4084 + 1 + 4 = 4089 bytes, so the loop stops there and leaves 3 bytes unused instead of
        // adding part of a number.
        if (value.size() + (value.empty() ? 0 : 1) + number.size() > 4087)
            break;
        value += (value.empty() ? "" : ",") + number;
    }
    return value;
}

// A single SELECT reports its first selected option when several are marked, and option 0 when
// none is. A multiple one reports all marked options and gives an empty text when there are none,
// as does a SELECT without options.
INSTANTIATE_TEST_SUITE_P(
    Selects, SelectValues,
    testing::Values(SelectCase {"single_second_selected", "<select><option>A<option selected>B<option>C</select>", "1"},
                    SelectCase {"single_first_of_two_selected",
                                "<select><option>A<option selected>B<option selected>C</select>", "1"},
                    SelectCase {"single_none_selected_shows_first", "<select><option>A<option>B</select>", "0"},
                    SelectCase {"multiple_first_and_third",
                                "<select multiple><option selected>A<option>B"
                                "<option selected>C</select>",
                                "0,2"},
                    SelectCase {"multiple_none_selected", "<select multiple><option>A<option>B</select>", ""},
                    SelectCase {"no_options", "<select></select>", ""},
                    SelectCase {"long_list_stops_before_an_index_that_does_not_fit", ManySelected(1200),
                                IndicesThatFit(1200)}),
    [](const testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

// Checks the helper that supplies the expected value of the long case, without parsing anything.
// Otherwise a mistake in the helper could hide the same mistake in the element's code.
TEST(SelectValues, LongListNeverEndsInACutNumber)
{
    const std::string value = IndicesThatFit(1200);
    EXPECT_LE(value.size(), 4087u);
    // The length of the last number stands in for that of the next one, which holds here because
    // 1038 and 1039 both have four digits.
    EXPECT_GT(value.size() + 1 + value.substr(value.rfind(',') + 1).size(), 4087u) << "the next index would not fit";
}

// Covers what the getters answer when an attribute is missing or does not fit the element. A text
// or password field without SIZE has 20, a checkbox 0, and a TEXTAREA without ROWS and COLS has 1
// of each.
TEST(FormQueries, SizesRowsAndColumns)
{
    UrlRegistry registry;
    ParsedPage page(registry,
                    "<form><input id=t><input id=p type=password><input id=c type=checkbox><input id=s size=7>"
                    "<textarea id=ta></textarea><textarea id=tb rows=4 cols=30></textarea>"
                    "<input id=rc size=\"3,12\"><input id=nc size=\"3,\"></form>");
    EXPECT_EQ(page.ById("t")->GetInputSize(), 20);
    EXPECT_EQ(page.ById("p")->GetInputSize(), 20);
    EXPECT_EQ(page.ById("c")->GetInputSize(), 0);
    EXPECT_EQ(page.ById("s")->GetInputSize(), 7);
    EXPECT_EQ(page.ById("ta")->GetRows(), 1);
    EXPECT_EQ(page.ById("ta")->GetCols(), 1);
    EXPECT_EQ(page.ById("tb")->GetRows(), 4);
    EXPECT_EQ(page.ById("tb")->GetCols(), 30);
    // An INPUT has no rows, so the answer is 0 and not the 1 of a bare TEXTAREA.
    EXPECT_EQ(page.ById("t")->GetRows(), 0);
    EXPECT_EQ(page.ById("t")->GetInputType(), 1);
    EXPECT_EQ(page.ById("c")->GetInputType(), 2);
    // Without MAXLENGTH the limit is 32767, so a caller gets a usable number and needs no test for
    // a missing attribute.
    EXPECT_EQ(page.ById("t")->GetMaxLength(), 32767);
}

// Two forms stand side by side so that a walk from a control of the first can show whether it
// strays into the second.
TEST(FormQueries, ControlsWalkToTheirFormAndToTheNextControl)
{
    UrlRegistry registry;
    ParsedPage page(registry,
                    "<form id=f1><input id=a><img id=im><select id=s><option id=o>x</select></form>"
                    "<form id=f2><textarea id=t></textarea></form>");
    HtmlElement* a = page.ById("a");
    HtmlElement* f1 = page.ById("f1");
    HtmlElement* f2 = page.ById("f2");
    ASSERT_TRUE(a && f1 && f2);
    EXPECT_NE(f1->GetFormNr(), f2->GetFormNr());
    EXPECT_EQ(a->GetFormNr(), f1->GetFormNr());
    EXPECT_EQ(a->GetFormElement(), f1);
    EXPECT_EQ(page.ById("t")->GetFormElement(), f2);
    // The form's number sits in the bits above the low 16 of the ID, so shifting right by 16 gets
    // it back.
    EXPECT_EQ(a->GetFormElementId() >> 16, f1->GetFormNr());
    // The walk skips the IMG between the two controls unless the last argument is true. It also
    // passes over the OPTION inside the SELECT, as the search from s further down finds nothing
    // more in this form.
    EXPECT_EQ(a->NextFormElement(f1->GetFormNr(), false, false), page.ById("s"));
    EXPECT_EQ(a->NextFormElement(f1->GetFormNr(), false, true), page.ById("im")) << "images when asked";
    EXPECT_EQ(page.ById("s")->NextFormElement(f1->GetFormNr(), false, false), nullptr) << "the other form's";
}

// Numbering starts at the root with 1 and goes down in document order. GetElementByNumber turns a
// number back into its element, with a counter the caller must start at 0.
TEST(TreeQueries, NumbersElementsInDocumentOrder)
{
    UrlRegistry registry;
    ParsedPage page(registry, "<p id=a>x</p><p id=b>y</p>");
    bool found = false;
    HtmlElement* b = page.ById("b");
    const int number = page.Root()->GetElementNumber(b, found);
    EXPECT_TRUE(found);
    int counter = 0;
    EXPECT_EQ(page.Root()->GetElementByNumber(number, counter), b);
    EXPECT_EQ(page.Root()->GetElementNumber(page.Root(), found), 1);
    // B is not below A, so the search fails and the result is the count of elements walked instead
    // of a position. The flag has to be looked at before the result is used as a number.
    const int size = page.ById("a")->GetElementNumber(b, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(size, 2) << "P and its text";
}

// Checks that counting and indexing agree for each kind: every index below the count gives an
// element and the count itself gives null.
TEST(CollectionQueries, CountAndIndexOneMemberSetWithoutTheRoot)
{
    UrlRegistry registry;
    ParsedPage page(registry,
                    "<form name=f><input name=q><select name=s><option name=q>o</select><button>b</button></form>"
                    "<img name=i><a name=n>x</a><a href=h name=q>y</a><area href=z><iframe name=fr></iframe>");
    HtmlElement* root = page.Root();
    // A null name means no filter. This total serves as the upper bound for the other kinds
    // further down.
    const int all = root->CountCollection(0, nullptr, false);
    int index = 0;
    // Item 0 of kind 0 is the root's first child, which shows that the root itself is not a
    // member.
    EXPECT_EQ(root->GetCollectionItem(0, index, nullptr), root->FirstChildElement());
    for (int kind = 0; kind <= 8; ++kind) {
        const int count = root->CountCollection(kind, nullptr, false);
        // The index goes in as a separate variable here and in the inner loop, so the count and
        // the loop variable stay as they are whatever the call does to its argument.
        int past = count;
        EXPECT_EQ(root->GetCollectionItem(kind, past, nullptr), nullptr) << "kind " << kind;
        for (int i = 0; i < count; ++i) {
            int at = i;
            HtmlElement* item = root->GetCollectionItem(kind, at, nullptr);
            ASSERT_NE(item, nullptr) << "kind " << kind << " item " << i;
            EXPECT_FALSE(item->IsText());
        }
        EXPECT_LE(count, all);
    }
    EXPECT_EQ(root->CountCollection(3, nullptr, false), 4) << "INPUT, SELECT, OPTION, BUTTON";
    // Both the INPUT and the OPTION are named q. The A with the same name is not counted, because
    // the name only narrows the chosen kind.
    EXPECT_EQ(root->CountCollection(3, "q", false), 2);
    EXPECT_EQ(root->CountCollection(5, nullptr, false), 2);
    EXPECT_EQ(root->CountCollection(7, nullptr, false), 2) << "A with NAME";
    EXPECT_EQ(root->CountCollection(8, nullptr, false), 3);
    EXPECT_EQ(root->CountCollection(0, "nothing", false), all) << "kind 0 ignores the name";
    // The counter says how many matches to pass over: 1 skips the INPUT named q and lands on the
    // OPTION. It is set afresh before each search.
    int counter = 1;
    HtmlElement* second = root->FindInCollection(3, "q", counter);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Type(), HE_OPTION);
    counter = 0;
    EXPECT_EQ(root->FindInCollection(7, "q", counter)->Type(), HE_A);
    counter = 0;
    EXPECT_EQ(root->FindInCollection(2, nullptr, counter), nullptr);
    EXPECT_EQ(root->CountElementsOfType(HE_A, nullptr, false), 2);
    index = 1;
    // The std::string on the right makes this a comparison of text; two plain char pointers would
    // be compared by address.
    EXPECT_EQ(root->GetNthElementOfType(HE_A, index, nullptr)->GetName(), std::string("q"));
}

// Each getter has its own answer for an attribute that is missing, of another type or on the wrong
// element, so callers can read it without checking the element first.
TEST(AttributeGetters, WrongValueTypesAndWrongElementsGiveDefaults)
{
    UrlRegistry registry;
    ParsedPage page(registry, "<a id=a href=\"#f\" target=t>x</a><p id=p target=u>y</p><font id=f size=5>z</font>");
    HtmlElement* a = page.ById("a");
    HtmlElement* p = page.ById("p");
    EXPECT_STREQ(a->GetAnchorTarget(), "t");
    // The P does have a TARGET, as GetTarget shows below, but the anchor getter reads it on an A
    // only.
    EXPECT_EQ(p->GetAnchorTarget(), nullptr);
    EXPECT_STREQ(p->GetTarget(), "u");
    // The fragment comes without its number sign, so it can be compared directly with a name.
    EXPECT_STREQ(a->GetAnchorFragment(), "f");
    EXPECT_EQ(p->GetAnchorURLName(), nullptr);
    EXPECT_NE(a->GetAnchorURLName(), nullptr);
    EXPECT_EQ(a->GetNumberAttr(ATTR_HREF, -7), -7) << "a URL is not a number";
    EXPECT_EQ(a->GetColor(), -1);
    EXPECT_EQ(page.ById("f")->GetFontSize(), 5);
    EXPECT_EQ(p->GetFontNumber(), -1);
    // P has none of these attributes. The numbers are the getters' fallbacks: 1 for padding, 5 for
    // the margin and 2 for scrolling.
    EXPECT_EQ(p->GetCellPadding(), 1);
    EXPECT_EQ(p->GetMarginWidth(), 5);
    EXPECT_EQ(p->GetScrolling(), 2);
}

struct CircleCase {
    const char* name;
    int x, y;
    bool hit;
};

class CircleAreas : public testing::TestWithParam<CircleCase> {};

// The array holds the centre's x and y and then the radius. A point hits when its squared distance
// from the centre is at most the squared radius, here 100.
TEST_P(CircleAreas, HitWithinTheRadiusEdgeIncluded)
{
    const int32_t circle[] = {50, 50, 10};
    EXPECT_EQ(InAreaCircle(circle, GetParam().x, GetParam().y), GetParam().hit);
}

// On the diagonal (57,57) gives 49 + 49 = 98 and hits, while (58,58) gives 64 + 64 = 128 and
// misses. Both lie in the square around the circle, so a test of the bounds alone would fail the
// second.
INSTANTIATE_TEST_SUITE_P(Points, CircleAreas,
                         testing::Values(CircleCase {"centre", 50, 50, true}, CircleCase {"edge", 60, 50, true},
                                         CircleCase {"just_outside", 61, 50, false},
                                         CircleCase {"diagonal_inside", 57, 57, true},
                                         CircleCase {"diagonal_outside", 58, 58, false}),
                         [](const testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

// Points are stored as x,y pairs and the second argument counts points, not numbers. A point is
// inside when a ray from it crosses the outline an odd number of times.
TEST(PolygonAreas, EvenOddRule)
{
    const int32_t triangle[] = {0, 0, 20, 0, 10, 20};
    EXPECT_TRUE(InAreaPolygon(triangle, 3, 10, 5));
    EXPECT_FALSE(InAreaPolygon(triangle, 3, 1, 18));
    EXPECT_FALSE(InAreaPolygon(triangle, 2, 10, 5)) << "two points are no area";
    // The outline forms a left and a right lobe that meet at (10,10). A ray to the right from
    // (3,10) crosses three edges in all, two of them at the centre, so the point is inside. From
    // (10,3) it crosses at x = 17 and x = 20, an even number, so it is outside.
    const int32_t bow[] = {0, 0, 20, 20, 20, 0, 0, 20};  // crossing edges
    EXPECT_TRUE(InAreaPolygon(bow, 4, 3, 10));
    EXPECT_FALSE(InAreaPolygon(bow, 4, 10, 3)) << "between the crossing edges";
    // The corners lie 4000000000 apart, more than an int32_t can hold, so the differences and
    // products need a wider type.
    const int32_t big[] = {-2000000000, -2000000000, 2000000000, -2000000000, 0, 2000000000};
    EXPECT_TRUE(InAreaPolygon(big, 3, 0, 0)) << "no overflow";
}

// Rectangles are tried in document order, and a default area counts only when none of them hits,
// even though the area d stands first in the map.
TEST(MapAreas, FirstHitThenTheDefaultAreaAndOnlyForThisDocument)
{
    UrlRegistry registry;
    ParsedPage page(registry,
                    "<img id=i usemap=\"#m\"><img id=far usemap=\"other.html#m\"><img id=none usemap=\"#missing\">"
                    "<map name=m><area id=d shape=default><area id=r coords=\"0,0,10,10\" href=r.html>"
                    "<area id=n coords=\"5,5,20,20\" href=n.html nohref><area id=short coords=\"0,0,100\">"
                    "<area id=d2 shape=default></map>");
    HtmlElement* image = page.ById("i");
    // The point (10,10) lies in both r and n, as n starts at 5,5. The earlier area wins, and the
    // far edge belongs to the rectangle.
    EXPECT_EQ(image->GetAreaAtPos(page.Document(), 10, 10), page.ById("r")) << "edge included";
    EXPECT_EQ(image->GetAreaAtPos(page.Document(), 15, 15), page.ById("n"));
    EXPECT_EQ(image->GetAreaAtPos(page.Document(), 50, 50), page.ById("d2")) << "the last default area";
    // USEMAP names a map in another document, so the map m of this page must not be used although
    // the name matches.
    EXPECT_EQ(page.ById("far")->GetAreaAtPos(page.Document(), 1, 1), nullptr);
    EXPECT_EQ(page.ById("none")->GetAreaAtPos(page.Document(), 1, 1), nullptr);
    EXPECT_EQ(page.ById("r")->GetAreaAtPos(page.Document(), 1, 1), nullptr) << "not an IMG";
    const Url* url = nullptr;
    // Whether the point hits and which address it leads to are separate answers: an area with
    // NOHREF returns true and a null address.
    EXPECT_TRUE(page.ById("n")->AreaContains(6, 6, &url));
    EXPECT_EQ(url, nullptr) << "NOHREF gives no address";
    EXPECT_TRUE(page.ById("r")->AreaContains(1, 1, &url));
    ASSERT_NE(url, nullptr);
    EXPECT_NE(std::string(url->Name(0)).find("r.html"), std::string::npos);
    EXPECT_FALSE(page.ById("short")->AreaContains(1, 1, nullptr)) << "three numbers make no rectangle";
    HtmlElement* map = page.First(HE_MAP);
    // An element passed in is returned as the event parent of the map; only without one does the
    // map answer with its parent in the tree.
    EXPECT_EQ(map->GetEventParent(image), image);
    EXPECT_EQ(map->GetEventParent(nullptr), map->ParentElement());
}

// Golden dumps: the first line of each page is "<!-- areas: ID:X:Y ... -->".
std::vector<std::string> ElementCases()
{
    std::vector<std::string> names;
    // Runs when the tests are registered, before any of them starts. A missing folder makes the
    // iterator throw.
    for (const auto& entry : fs::directory_iterator(TIREL_TEST_DATA "/elements")) {
        if (entry.path().extension() == ".html")
            names.push_back(entry.path().stem().string());
    }
    // The directory is read in no fixed order, so sorting keeps the order of the tests the same on
    // each machine.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadAll(const fs::path& path)
{
    // Binary mode keeps line ends as they are in the file. A file that cannot be opened reads as
    // empty text, so a missing expected dump shows up as a failed comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<AreaQuery> AreasOf(const std::string& input)
{
    std::vector<AreaQuery> areas;
    const std::string marker = "<!-- areas:";
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix. A page without it gets no area queries.
    if (input.rfind(marker, 0) != 0)
        return areas;
    std::istringstream words(input.substr(marker.size(), input.find("-->") - marker.size()));
    std::string word;
    while (words >> word) {
        // Splitting from the right lets an ID contain colons: "a:b:5:7" gives the ID "a:b", x 5
        // and y 7.
        const size_t second = word.rfind(':');
        const size_t first = word.rfind(':', second - 1);
        // The text handed over for x still has ":7" behind it; atoi stops at the colon.
        areas.push_back({word.substr(0, first), std::atoi(word.substr(first + 1).c_str()),
                         std::atoi(word.substr(second + 1).c_str())});
    }
    return areas;
}

class ElementDumps : public testing::TestWithParam<std::string> {};

// The dump of the page parsed in one go is the reference. It is compared with the stored file, and
// then each parse in random pieces is compared with it, since the result must not depend on where
// the input is cut.
TEST_P(ElementDumps, MatchTheExpectedDumpWholeAndInPieces)
{
    const fs::path folder = TIREL_TEST_DATA "/elements";
    const std::string input = ReadAll(folder / (GetParam() + ".html"));
    const fs::path expectedPath = folder / (GetParam() + ".txt");
    const std::vector<AreaQuery> areas = AreasOf(input);
    UrlRegistry registry;
    std::string whole;
    {
        ParsedPage page(registry, input);
        whole = DumpElements(page.Document(), areas);
    }
    const char* update = std::getenv("TIREL_UPDATE_GOLDEN");
    // With the variable set to 1 the expected file is written anew from this run. The temporary
    // stream closes at the end of the statement, so the comparison below reads the finished file
    // and then passes.
    if (update && std::string(update) == "1")
        std::ofstream(expectedPath, std::ios::binary) << whole;
    EXPECT_EQ(whole, ReadAll(expectedPath));
    for (unsigned seed = 1; seed <= 3; ++seed) {
        ParsedPage page(registry, input, tirel::test::RandomPieces(input.size(), seed, 16));
        EXPECT_EQ(DumpElements(page.Document(), areas), whole) << "random pieces, seed " << seed;
    }
}

// The file stem becomes the test's name, so fixture names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, ElementDumps, testing::ValuesIn(ElementCases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

namespace {

struct ControlTextCase {
    const char* name;
    std::string html;  // the control has ID c
    std::string text;
};

class ControlTexts : public testing::TestWithParam<ControlTextCase> {};

// One test serves both kinds of control; the type of the element with ID c decides which getter is
// asked.
TEST_P(ControlTexts, OptionLabelsAndTextAreaContents)
{
    UrlRegistry registry;
    ParsedPage page(registry, GetParam().html);
    HtmlElement* control = page.ById("c");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Type() == HE_OPTION ? control->GetOptionText() : control->GetTextAreaText(), GetParam().text);
}

// In an option leading white space goes and each later run becomes one space, even at the end. A
// TEXTAREA keeps its text as written except for one trailing space, so two become one. The cut at
// 4095 bytes applies to options only, as 70000 bytes in a TEXTAREA come back whole.
INSTANTIATE_TEST_SUITE_P(
    Controls, ControlTexts,
    testing::Values(
        ControlTextCase {"option_collapses_white_space", "<select><option id=c>  one \n\t two  </select>", "one two "},
        ControlTextCase {"option_joins_descendants", "<select><option id=c>a<b>b</b>c</select>", "abc"},
        ControlTextCase {"option_only_spaces_is_empty", "<select><option id=c>   <option>x</select>", ""},
        ControlTextCase {"option_text_stops_at_4095_bytes",
                         "<select><option id=c>" + std::string(5000, 'o') + "</select>", std::string(4095, 'o')},
        ControlTextCase {"textarea_one_trailing_space_removed", "<textarea id=c>ab  </textarea>", "ab "},
        ControlTextCase {"textarea_keeps_inner_lines", "<textarea id=c>a\nb</textarea>", "a\nb"},
        ControlTextCase {"textarea_of_70000_bytes_is_kept_whole",
                         "<textarea id=c>" + std::string(70000, 't') + "</textarea>", std::string(70000, 't')}),
    [](const testing::TestParamInfo<ControlTextCase>& info) { return std::string(info.param.name); });

}  // namespace
