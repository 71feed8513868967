// tests/doc/tst_Cascade.cpp
// Selector matching and the cascade: HTML fixtures with their expected cascade dumps, tables of
// selector steps against elements, and trees and selector chains built to be too large.
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsServices.h"
#include "doc/attr/AttrValue.h"
#include "doc/css/CssDecl.h"
#include "doc/css/CssMatchList.h"
#include "doc/css/CssMemory.h"
#include "doc/css/CssNames.h"
#include "doc/css/CssRule.h"
#include "doc/css/CssSelectorMatch.h"
#include "doc/css/CssStyleAttribute.h"
#include "doc/css/CssStyleSheet.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/style/StyleManager.h"
#include "doc/style/StylePrefsServices.h"
#include "doc/dumps/CascadeDump.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/CascadeRunScope.h"
#include "doc/document/LogicalDocument.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/GoldenFiles.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kFolder = TIREL_TEST_DATA "/cascade";

std::string ReadAll(const fs::path& path)
{
    return tirel::test::ReadWholeFile(path);
}

std::vector<std::string> CascadeCases()
{
    return tirel::test::FixtureCaseNames(kFolder, ".html");
}

// The preferences of a case, its user sheet and media: each line of <case>.args is
// "set Section|Key=Value", "user FILE" (beside the case) or "media print".
struct CaseArgs {
    std::vector<std::string> changes;
    int media = 2;
};

CaseArgs ReadArgs(const std::string& name)
{
    CaseArgs args;
    std::istringstream lines(ReadAll(kFolder / (name + ".args")));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("set ", 0) == 0)
            args.changes.push_back(line.substr(4));
        else if (line.rfind("user ", 0) == 0)
            args.changes.push_back("User Prefs|Local CSS File=" + (kFolder / line.substr(5)).string());
        else if (line == "media print")
            args.media = 1;
    }
    return args;
}

// A document parsed with preferences whose changes are applied, with the preference
// services (style manager, user sheet) installed for the cascade.
class CascadeDocument {
public:
    explicit CascadeDocument(const std::vector<std::string>& changes = {})
    {
        PrefsServices::Install(&m_services);
        m_prefs.ReadAll();
        for (const std::string& change : changes) {
            const size_t bar = change.find('|');
            const size_t equals = change.find('=', bar);
            m_prefs.Store().WriteString(change.substr(0, bar).c_str(), change.substr(bar + 1, equals - bar - 1).c_str(),
                                        change.substr(equals + 1).c_str());
        }
        m_prefs.ReadAll();
        m_prefs.LoadLocalStyleSheet();
    }
    ~CascadeDocument()
    {
        m_prefs.Store().DropChanges();
        PrefsServices::Install(nullptr);
    }

    LogicalDocument& Parse(const std::string& html, const std::vector<size_t>& pieces = {})
    {
        m_document.SetAddress(m_registry.GetUrl("http://h/dir/page.html"));
        m_document.GetData()->settings = ParseSettings::FromPrefs(&m_prefs);
        size_t at = 0;
        for (size_t piece : pieces) {
            if (at + piece >= html.size())
                break;
            m_document.FeedHtml(html.data() + at, piece, true);
            at += piece;
        }
        m_document.FeedHtml(html.data() + at, html.size() - at, false);
        return m_document;
    }

    LogicalDocument& Document() { return m_document; }

private:
    StyleManager m_fonts;
    StylePrefsServices m_services;
    Prefs m_prefs {"", "", ""};
    UrlRegistry m_registry;
    LogicalDocument m_document;
};

class CascadeFixture : public testing::TestWithParam<std::string> {};

TEST_P(CascadeFixture, GivesTheExpectedDeclarationsPerElement)
{
    const std::string html = ReadAll(kFolder / (GetParam() + ".html"));
    const CaseArgs args = ReadArgs(GetParam());
    std::string whole;
    {
        CascadeDocument document(args.changes);
        whole = DumpCascade(document.Parse(html), args.media);
    }
    const fs::path expectedPath = kFolder / (GetParam() + ".txt");
    if (tirel::test::UpdateGoldenFiles())
        std::ofstream(expectedPath, std::ios::binary) << whole;
    EXPECT_EQ(whole, ReadAll(expectedPath));
    // The cascade does not depend on how the page arrived.
    CascadeDocument pieces(args.changes);
    EXPECT_EQ(DumpCascade(pieces.Parse(html, std::vector<size_t>(html.size(), 1)), args.media), whole);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CascadeFixture, testing::ValuesIn(CascadeCases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The element of the parsed page that carries TITLE="t".
const HtmlElement* Target(LogicalDocument& document)
{
    for (const HtmlElement* e = document.GetRoot(); e; e = e->NextInTree()) {
        if (!e->IsText()) {
            const char* title = e->GetStringAttr(ATTR_TITLE);
            if (title && std::string(title) == "t")
                return e;
        }
    }
    return nullptr;
}

// The first rule of the page's first sheet, in any list.
const CssRule* FirstRule(LogicalDocument& document)
{
    const auto& sheets = document.GetData()->sheets;
    if (sheets.empty())
        return nullptr;
    for (int i = 0; i < CssStyleSheet::kRuleLists; ++i) {
        if (auto* rule = static_cast<const CssRule*>(sheets[0]->RuleList(i).First()))
            return rule;
    }
    return nullptr;
}

struct MatchCase {
    const char* name;
    const char* selector;
    const char* html;  // the element to test carries TITLE=t
    bool exactCase;
    bool matches;
};

const MatchCase kConditionCases[] = {
    {"id_equal", "#a", "<p id=a title=t>", false, true},
    {"id_case_differs", "#a", "<p id=A title=t>", false, false},
    {"id_starting_with_digit", "#1a", "<p id=1a title=t>", false, false},
    {"id_missing", "#a", "<p title=t>", false, false},
    {"class_word", ".foo", "<p class=\"bar foo\" title=t>", false, true},
    {"class_after_digit_word", ".foo", "<p class=\"2col foo\" title=t>", false, true},
    {"class_ignores_case_in_html", ".Foo", "<p class=foo title=t>", false, true},
    {"class_exact_in_xml", ".Foo", "<p class=foo title=t>", true, false},
    {"class_and_id", "#a.foo", "<p id=a class=foo title=t>", false, true},
    {"two_classes_in_any_order", ".a.b", "<p class=\"b x a\" title=t>", false, true},
    {"two_classes_one_missing", ".a.b", "<p class=\"b x\" title=t>", false, false},
    {"class_among_tabs_and_newlines", ".foo", "<p class=\"x\tFOO\ny\" title=t>", false, true},
    {"class_part_of_a_word", ".foo", "<p class=foobar title=t>", false, false},
    {"class_and_wrong_id", "#b.foo", "<p id=a class=foo title=t>", false, false},
    {"present", "p[lang]", "<p lang=x title=t>", false, true},
    {"present_missing", "p[lang]", "<p title=t>", false, false},
    {"equals_ignores_case", "p[class=Foo]", "<p class=foo title=t>", false, true},
    {"equals_whole_value", "p[lang=en]", "<p lang=en-US title=t>", false, false},
    {"includes_word", "p[lang~=fr]", "<p lang=\"de fr\" title=t>", false, true},
    {"includes_exact_case", "p[lang~=FR]", "<p lang=\"de fr\" title=t>", false, false},
    {"hyphen_first_part", "p[lang|=en]", "<p lang=en-US title=t>", false, true},
    {"hyphen_any_part", "p[lang|=en]", "<p lang=x-en title=t>", false, true},
    {"hyphen_no_part", "p[lang|=en]", "<p lang=english title=t>", false, false},
    {"pseudo_not_tested", "p:hover", "<p title=t>", false, true},
};

class ConditionTable : public testing::TestWithParam<MatchCase> {};

// Parses the case's selector and page, and hands the rule and the TITLE=t element to the check.
template <typename Check>
void RunMatchCase(const MatchCase& c, Check check)
{
    CascadeDocument page;
    LogicalDocument& document = page.Parse(std::string("<style>") + c.selector + " { color: red }</style>" + c.html);
    const CssRule* rule = FirstRule(document);
    const HtmlElement* target = Target(document);
    ASSERT_NE(rule, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(check(*rule, *target), c.matches);
}

TEST_P(ConditionTable, MatchSelectorConditions)
{
    const MatchCase& c = GetParam();
    RunMatchCase(c, [&](const CssRule& rule, const HtmlElement& target) {
        return MatchSelectorConditions(*rule.Subject(), target, c.exactCase);
    });
}

// The sheet passes over rules by their subject's ids and classes before testing them: that
// quick test must never drop a rule the step itself matches.
// Parses the case's selector and page and expects the sheet to give the case's one rule for
// the TITLE=t element exactly when the case matches.
void ExpectSheetAnswer(const MatchCase& c)
{
    CascadeDocument page;
    LogicalDocument& document = page.Parse(std::string("<style>") + c.selector + " { color: red }</style>" + c.html);
    const HtmlElement* target = Target(document);
    ASSERT_NE(target, nullptr);
    ASSERT_FALSE(document.GetData()->sheets.empty());
    CssMatchList list;
    document.GetData()->sheets[0]->GetMatchingRules(target, &list, 2);
    EXPECT_EQ(list.Count(), c.matches ? 1 : 0);
}

TEST_P(ConditionTable, SheetFindsTheRuleExactlyWhenTheStepMatches)
{
    const MatchCase& c = GetParam();
    if (c.exactCase)
        GTEST_SKIP() << "an HTML sheet compares class names without case";
    ExpectSheetAnswer(c);
}

INSTANTIATE_TEST_SUITE_P(Steps, ConditionTable, testing::ValuesIn(kConditionCases),
                         [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

const MatchCase kChainCases[] = {
    {"child_of_span_not_div", "div > b", "<div><span><b title=t>", false, false},
    {"descendant_of_div", "div b", "<div><span><b title=t>", false, true},
    {"adjacent_skips_text", "h1 + p", "<h1>h</h1> text <p title=t>", false, true},
    {"adjacent_needs_previous", "h1 + p", "<h1>h</h1><br><p title=t>", false, false},
    {"adjacent_inside_div", "div h1 + p", "<div><h1>h</h1><p title=t></div>", false, true},
    {"adjacent_outside_div", "div h1 + p", "<h1>h</h1><p title=t>", false, false},
    {"backtracks_to_farther_list", "div > ul span", "<div><ul><li><ul><li><span title=t>", false, true},
    {"child_chain_backtracks", "div > p > b i", "<div><p><b><p><b><i title=t>", false, true},
    {"descendant_chain_fails", "table div span", "<div><div><span title=t>", false, false},
    {"html_is_the_root", "html > body", "<body title=t>", false, true},
    {"html_ancestor", "html span", "<span title=t>", false, true},
    {"universal_step", "* > b", "<p><b title=t>", false, true},
    {"conditions_on_ancestor", "div.x p", "<div class=y><p title=t>", false, false},
    {"id_on_ancestor", "#top p", "<div id=top><p title=t>", false, true},
    {"id_case_on_ancestor", "#Top p", "<div id=top><p title=t>", false, false},
    {"class_case_on_ancestor", ".X > p", "<div class=\"w x\"><p title=t>", false, true},
    {"adjacent_step_is_no_ancestor", "div + p span", "<div></div><p><span title=t>", false, true},
    {"ancestor_of_adjacent", "ul li + li", "<ul><li>a</li><li title=t>", false, true},
    {"ancestor_of_adjacent_missing", "ol li + li", "<ul><li>a</li><li title=t>", false, false},
};

class ChainTable : public testing::TestWithParam<MatchCase> {};

TEST_P(ChainTable, MatchCssRule)
{
    RunMatchCase(GetParam(),
                 [](const CssRule& rule, const HtmlElement& target) { return MatchCssRule(rule, target, false); });
}

// The sheet passes over rules whose steps above the subject name what no ancestor holds:
// that filter must never drop a rule whose chain matches.
TEST_P(ChainTable, SheetFindsTheRuleExactlyWhenTheChainMatches)
{
    ExpectSheetAnswer(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Chains, ChainTable, testing::ValuesIn(kChainCases),
                         [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// Sheets file their rules by the subject's id or class and skip rules whose ancestors cannot
// be there; what they answer must be what testing every rule in list order answers: the
// element's type list from the last rule to the first, then the universal list so.
std::vector<const CssRule*> EveryRuleTested(const CssStyleSheet& sheet, const HtmlElement& e, int media)
{
    std::vector<const CssRule*> rules;
    int type = e.Type();
    if (type == HE_DOC_ROOT) {
        if (sheet.IsXml())
            return rules;
        type = HE_HTML;
    } else if (type < 256) {
        return rules;
    } else if (type > HE_ANY) {
        type = HE_ANY;
    }
    for (const LinkedList* list : {&sheet.Rules(type), &sheet.RuleList(0)}) {
        for (auto* r = static_cast<const CssRule*>(list->Last()); r;
             r = static_cast<const CssRule*>(r->PrevElement())) {
            if ((r->Media() & media) && MatchCssRule(*r, e, sheet.IsXml()))
                rules.push_back(r);
        }
    }
    return rules;
}

std::vector<const CssRule*> SheetAnswer(const CssStyleSheet& sheet, const HtmlElement& e, int media)
{
    CssMatchList list;
    sheet.GetMatchingRules(&e, &list, media);
    std::vector<const CssRule*> rules;
    for (int i = 0; i < list.Count(); ++i)
        rules.push_back(list.RuleAt(i));
    return rules;
}

// Selectors of every kind the index files apart (ids, classes in both cases, several
// classes, attributes, link and dynamic pseudo-classes, none), under every kind of step
// above the subject (descendant, child, adjacent, with ids and classes); some only for print.
std::string MixedSelectorSheet(bool xml)
{
    static const char* const kHtmlTypes[] = {"*", "p", "a", "li", "span", "div"};
    static const char* const kXmlTypes[] = {"*", "item", "doc", "note"};
    static const char* const kConditions[] = {"",     ".a",      ".b",    ".B",       ".a.b",   "#x",   "#X",
                                              "#x.a", "[title]", ":link", ":visited", ":hover", ".c39", ".c7"};
    static const char* const kAbove[] = {"",      "div ",   "ul > ", "p + ", ".a ",
                                         "#top ", "div.b ", "html ", ".z ",  "doc > "};
    std::string sheet;
    int n = 0;
    const auto types = xml ? std::vector<const char*>(std::begin(kXmlTypes), std::end(kXmlTypes))
                           : std::vector<const char*>(std::begin(kHtmlTypes), std::end(kHtmlTypes));
    for (const char* above : kAbove) {
        for (const char* type : types) {
            for (const char* condition : kConditions) {
                const bool print = ++n % 11 == 0;
                if (print)
                    sheet += "@media print { ";
                sheet += std::string(above) + type + condition + " { width: " + std::to_string(n) + "px }";
                sheet += print ? " }\n" : "\n";
            }
        }
    }
    return sheet;
}

std::string ManyClasses()
{
    std::string value;
    for (int i = 0; i < 40; ++i)
        value += (i ? " c" : "c") + std::to_string(i);
    return value;
}

const char kMixedPage[] =
    "<div id=top class=b><ul><li class=\"a b\">x<a href=h class=a>l</a></li><li class=B id=X><span class=a>s</span>"
    "</li><li class=\"c7 a A\">y</li></ul><p class=z>t<span class=\"b a\">u</span><a name=n>v</a></p>"
    "<p id=x class=\"a b c d e\" title=q>w</p></div><span>free</span><p class=\"";

struct SheetCase {
    const char* name;
    bool xml;
    size_t piece;  // 0: the sheet whole; else parsed in pieces of this size, checked after each
};

const SheetCase kSheetCases[] = {
    {"html_whole", false, 0},
    {"html_in_pieces", false, 97},
    {"xml_whole", true, 0},
    {"xml_in_pieces", true, 61},
};

class SheetMatching : public testing::TestWithParam<SheetCase> {};

TEST_P(SheetMatching, GivesWhatTestingEveryRuleGives)
{
    const SheetCase& c = GetParam();
    StyleManager fonts;
    UrlRegistry registry;
    LogicalDocument document;
    Url url = registry.GetUrl(c.xml ? "http://h/doc.xml" : "http://h/page.html");
    std::string page;
    if (c.xml) {
        url.GetRep()->SetContentType(LogicalDocument::kXml);
        page = "<?xml version=\"1.0\"?><doc id=\"top\" class=\"b\"><item class=\"a b\">x<note class=\"A\" "
               "id=\"x\">n</note></item><item class=\"c7 B\" title=\"q\"><doc class=\"z\"><item id=\"X\" class=\"" +
            ManyClasses() + "\"/></doc></item><note class=\"a\">m</note></doc>";
    } else {
        page = kMixedPage + ManyClasses() + "\">many</p>";
    }
    document.LoadData(url, page.data(), page.size(), false, false);
    LogicalDocumentData& data = *document.GetData();
    std::vector<const HtmlElement*> elements;
    for (const HtmlElement* e = document.GetRoot(); e; e = e->NextInTree()) {
        if (!e->IsText())
            elements.push_back(e);
    }
    ASSERT_GE(elements.size(), 8u);
    const CssMemoryScope scope(&data.memory);
    CssStyleSheet* sheet = CssStyleSheet::Make(nullptr, nullptr);
    if (c.xml)
        sheet->CreateNamespaceTable();
    const std::string text = MixedSelectorSheet(c.xml);
    const char* position = text.data();
    const char* end = text.data() + text.size();
    int matched = 0;
    const auto compare = [&](const char* stage) {
        for (const HtmlElement* e : elements) {
            for (int media : {1, 2}) {
                const std::vector<const CssRule*> expected = EveryRuleTested(*sheet, *e, media);
                matched += static_cast<int>(expected.size());
                ASSERT_EQ(SheetAnswer(*sheet, *e, media), expected)
                    << stage << ", element type " << e->Type() << ", media " << media;
            }
        }
    };
    if (c.piece) {
        // Elements already matched see the rules that arrive later.
        // Each piece ends further on; the parser leaves a cut token for the next call.
        for (const char* stop = position; stop < end;) {
            stop = std::min(end, stop + c.piece);
            sheet->Parse(&data, position, stop, stop < end, false, 0);
            ASSERT_NO_FATAL_FAILURE(compare("after a piece"));
        }
    } else {
        sheet->Parse(&data, position, end, false, false, 0);
    }
    ASSERT_NO_FATAL_FAILURE(compare("whole"));
    EXPECT_GT(matched, 100);
    sheet->~CssStyleSheet();
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetMatching, testing::ValuesIn(kSheetCases),
                         [](const testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

struct WinnerCase {
    const char* name;
    const char* sheet;
    const char* html;  // the element carries TITLE=t
    float width;
};

// At equal weight the declaration added first stays: the type list's rules come before the
// universal list's, and within a list the later rule comes first, whichever bucket holds it.
const WinnerCase kWinnerCases[] = {
    {"later_class_wins", ".a { width: 1px } .b { width: 2px }", "<p class=\"b a\" title=t>", 2},
    {"later_class_wins_in_any_word_order", ".b { width: 2px } .a { width: 1px }", "<p class=\"b a\" title=t>", 1},
    {"attribute_after_class", ".a { width: 1px } *[title] { width: 3px }", "<p class=a title=t>", 3},
    {"class_after_attribute", "*[title] { width: 3px } .a { width: 1px }", "<p class=a title=t>", 1},
    {"same_class_in_two_cases", ".a { width: 1px } .A { width: 4px }", "<p class=\"A a\" title=t>", 4},
    {"two_ids", "#i { width: 5px } #i { width: 6px }", "<p id=i title=t>", 6},
    {"type_list_before_universal", "p { width: 7px } * { width: 8px }", "<p title=t>", 7},
    {"link_rule_of_the_type_list_first", "a:link { width: 1px } :link { width: 9px }", "<a href=x title=t>", 1},
};

class CascadeWinner : public testing::TestWithParam<WinnerCase> {};

TEST_P(CascadeWinner, KeepsTheFirstAddedAmongEqualWeights)
{
    const WinnerCase& c = GetParam();
    CascadeDocument page;
    LogicalDocument& document = page.Parse(std::string("<style>") + c.sheet + "</style>" + c.html);
    const HtmlElement* target = Target(document);
    ASSERT_NE(target, nullptr);
    CssMatchList list;
    document.GetData()->GetElementProperties(target, &list, 2);
    const CssDecl* width = nullptr;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.DeclAt(i)->GetProperty() == CSS_PROPERTY_WIDTH && !width)
            width = list.DeclAt(i);
    }
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->GetNumberValue(), c.width);
}

INSTANTIATE_TEST_SUITE_P(Ties, CascadeWinner, testing::ValuesIn(kWinnerCases),
                         [](const testing::TestParamInfo<WinnerCase>& info) { return std::string(info.param.name); });

// The declarations the cascade gives an element, as (declaration, weight) pairs; into a list
// that already holds `before` when one is given.
std::vector<std::pair<const void*, uint32_t>> CascadeOf(const LogicalDocumentData& data, const HtmlElement* e,
                                                        int media, const CssDecl* before = nullptr)
{
    CssMatchList list;
    if (before)
        list.AddDeclarations(before, 3000);
    data.GetElementProperties(e, &list, media);
    std::vector<std::pair<const void*, uint32_t>> entries;
    for (int i = 0; i < list.Count(); ++i)
        entries.emplace_back(list.ItemAt(i), list.WeightAt(i));
    return entries;
}

// Layout opens a run of the cascade around its work: the ancestors' names kept between calls
// in a run must give what the cascade gives without one, in any order of the elements (each
// order jumps about the tree differently), asked once or several times in a row, and into a
// list that already holds declarations.
TEST(CascadeRun, GivesWhatTheCascadeGivesWithoutARun)
{
    CascadeDocument page;
    LogicalDocument& document = page.Parse("<style>" + MixedSelectorSheet(false) + "</style>" + kMixedPage +
                                           ManyClasses() + "\" style=\"width: 3px\">many</p>");
    const LogicalDocumentData& data = *document.GetData();
    std::vector<const HtmlElement*> elements;
    for (const HtmlElement* e = document.GetRoot(); e; e = e->NextInTree())
        elements.push_back(e);
    const size_t n = elements.size();
    const CssDecl* before = nullptr;
    std::vector<std::vector<std::pair<const void*, uint32_t>>> expected[3];
    for (const HtmlElement* e : elements) {
        expected[0].push_back(CascadeOf(data, e, 1));
        expected[1].push_back(CascadeOf(data, e, 2));
        if (!before && !expected[1].back().empty())
            before = static_cast<const CssDecl*>(expected[1].back().front().first);
    }
    ASSERT_NE(before, nullptr);
    for (const HtmlElement* e : elements)
        expected[2].push_back(CascadeOf(data, e, 2, before));
    std::vector<std::pair<const char*, std::vector<size_t>>> orders = {
        {"document order", {}}, {"backwards", {}}, {"by strides", {}}, {"each thrice", {}}};
    for (size_t i = 0; i < n; ++i) {
        orders[0].second.push_back(i);
        orders[1].second.push_back(n - 1 - i);
        orders[2].second.push_back(i * 7 % n);
        orders[3].second.insert(orders[3].second.end(), {i, i, i});
    }
    int asked = 0;
    for (const auto& [name, order] : orders) {
        const CascadeRunScope run(document.GetData());
        for (size_t i : order) {
            for (int media : {2, 1, 2}) {
                ASSERT_EQ(CascadeOf(data, elements[i], media), expected[media - 1][i])
                    << name << ", element " << i << ", media " << media;
                asked += !expected[media - 1][i].empty();
            }
            ASSERT_EQ(CascadeOf(data, elements[i], 2, before), expected[2][i]) << name << ", element " << i;
        }
    }
    EXPECT_GT(asked, 100);
}

// Nothing kept in a run outlives it: a later run sees the classes changed in between.
TEST(CascadeRun, KeepsNothingAfterTheRunEnds)
{
    CascadeDocument page;
    LogicalDocument& document =
        page.Parse("<style>div.x p { width: 1px } p.y { width: 2px }</style><div class=z><p title=t>t</p></div>");
    LogicalDocumentData& data = *document.GetData();
    HtmlElement* p = const_cast<HtmlElement*>(Target(document));
    ASSERT_NE(p, nullptr);
    const auto widths = [&] {
        CssMatchList list;
        data.GetElementProperties(p, &list, 2);
        std::vector<float> found;
        for (int i = 0; i < list.Count(); ++i) {
            if (list.DeclAt(i)->GetProperty() == CSS_PROPERTY_WIDTH)
                found.push_back(list.DeclAt(i)->GetNumberValue());
        }
        return found;
    };
    const auto setClass = [&](HtmlElement* e, const char* value) {
        char* copy = new char[std::strlen(value) + 1];
        std::strcpy(copy, value);
        e->SetAttr(data, ATTR_CLASS, ATTR_TYPE_STRING, reinterpret_cast<uintptr_t>(copy), true);
    };
    {
        const CascadeRunScope run(&data);
        EXPECT_EQ(widths(), std::vector<float>());
    }
    setClass(p->ParentElement(), "x");
    setClass(p, "y");
    {
        const CascadeRunScope run(&data);
        // The heavier div.x p wins over p.y.
        EXPECT_EQ(widths(), std::vector<float>({1}));
    }
}

TEST(CssMatchListOrder, SlotsKeepTheHeaviestFirst)
{
    MemoryPool pool;
    ValueMemory memory(&pool);
    const CssMemoryScope scope(&memory);
    const char text[] = "color: red; color: blue; width: 1px; font-size: 2px";
    LinkedList* list = ParseStyleAttribute(text, text + sizeof text - 1, nullptr);
    auto* red = static_cast<CssDecl*>(list->First());
    auto* blue = red->Next();
    auto* width = blue->Next();
    auto* size = width->Next();
    blue->AddPseudo(8);
    CssMatchList result;
    result.AddDeclarations(width, 1);
    result.AddDeclarations(red, 5);
    // The hover declaration lighter than the plain one is dropped; a heavier one goes first.
    result.AddDeclarations(blue, 3);
    ASSERT_EQ(result.Count(), 2);
    result.AddDeclarations(blue, 9);
    ASSERT_EQ(result.Count(), 3);
    EXPECT_EQ(result.DeclAt(1), blue);
    EXPECT_EQ(result.DeclAt(2), red);
    // A heavier plain declaration takes the plain slot and drops the hover one.
    result.AddDeclarations(red, 20);
    ASSERT_EQ(result.Count(), 2);
    EXPECT_EQ(result.DeclAt(1), red);
    EXPECT_EQ(result.WeightAt(1), 20u);
    // Font sizes stand at the front; the weight keeps its low 15 bits.
    result.AddDeclarations(size, 0x8001);
    EXPECT_EQ(result.DeclAt(0), size);
    EXPECT_EQ(result.WeightAt(0), 1u);
    result.Clear();
    EXPECT_TRUE(result.Empty());
}

TEST(CssMatchListOrder, ManyRulesStayRight)
{
    // 2,000 rules of one property: the last rule of the sheet wins at equal weight, one entry.
    std::string sheet;
    for (int i = 0; i < 2000; ++i)
        sheet += "p { width: " + std::to_string(i) + "px; color: #" + (i % 2 ? "f00" : "00f") + " }\n";
    sheet += "p.x { width: 5000px }";
    CascadeDocument page;
    LogicalDocument& document = page.Parse("<style>" + sheet + "</style><p class=x title=t>");
    CssMatchList list;
    document.GetData()->GetElementProperties(Target(document), &list, 2);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.DeclAt(0)->GetNumberValue(), 5000.0f);
    EXPECT_EQ(list.DeclAt(1)->GetLongValue(), 0x020000FF);
}

TEST(CascadePage, PageRulesOfTheNameWithFirstAhead)
{
    CascadeDocument page;
    LogicalDocument& document = page.Parse("<style>@page { margin-top: 1cm; margin-left: 1cm }"
                                           " @page :first { margin-top: 2cm; color: red }"
                                           " @page wide { margin-top: 3cm } @page { margin-left: 4cm }</style>");
    CssMatchList list;
    document.GetData()->GetPageProperties(&list, nullptr);
    // color is not allowed in a page rule; the last rule's margin-left wins over the first's.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.DeclAt(0)->GetPseudoMask() & 2049u, 2049u);
    EXPECT_EQ(list.DeclAt(0)->GetNumberValue(), 2.0f);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(list.DeclAt(i)->GetPseudoMask(), 0u);
    EXPECT_EQ(list.DeclAt(1)->GetNumberValue(), 4.0f);
    EXPECT_EQ(list.DeclAt(2)->GetNumberValue(), 1.0f);
    CssMatchList named;
    document.GetData()->GetPageProperties(&named, "wide");
    ASSERT_EQ(named.Count(), 1);
    EXPECT_EQ(named.DeclAt(0)->GetNumberValue(), 3.0f);
}

TEST(CascadeXml, XmlSheetsMatchByNameNamespaceAndExactClass)
{
    StyleManager fonts;
    UrlRegistry registry;
    LogicalDocument document;
    Url url = registry.GetUrl("http://h/doc.xml");
    url.GetRep()->SetContentType(LogicalDocument::kXml);
    const std::string xml = "<?xml version=\"1.0\"?><doc><item class=\"foo\">x</item><other/></doc>";
    document.LoadData(url, xml.data(), xml.size(), false, false);
    LogicalDocumentData& data = *document.GetData();
    const CssMemoryScope scope(&data.memory);
    CssStyleSheet* sheet = CssStyleSheet::Make(nullptr, nullptr);
    sheet->CreateNamespaceTable();
    const std::string text = "item { color: red } item.Foo { width: 1px } item.foo { height: 2px }"
                             " doc > item { margin-top: 3px } * > doc { margin-left: 4px } * { text-indent: 5px }";
    const char* position = text.data();
    sheet->Parse(&data, position, text.data() + text.size(), false, false, 0);
    const auto rulesOf = [&](const HtmlElement* e) {
        CssMatchList list;
        sheet->GetMatchingRules(e, &list, 2);
        std::vector<int> properties;
        for (int i = 0; i < list.Count(); ++i) {
            for (auto* d = static_cast<const CssDecl*>(list.RuleAt(i)->Declarations()->First()); d; d = d->Next())
                properties.push_back(d->GetProperty());
        }
        return properties;
    };
    const HtmlElement* root = document.GetRoot();
    const HtmlElement* doc = root->FirstChildElement();
    ASSERT_NE(doc, nullptr);
    const HtmlElement* item = doc->FirstChildElement();
    ASSERT_NE(item, nullptr);
    // The wrapper matches nothing and is no parent to match; class names keep their case.
    EXPECT_TRUE(rulesOf(root).empty());
    EXPECT_EQ(rulesOf(doc), std::vector<int>({CSS_PROPERTY_TEXT_INDENT}));
    EXPECT_EQ(
        rulesOf(item),
        std::vector<int>({CSS_PROPERTY_MARGIN_TOP, CSS_PROPERTY_HEIGHT, CSS_PROPERTY_COLOR, CSS_PROPERTY_TEXT_INDENT}));
    EXPECT_EQ(rulesOf(item->NextSiblingElement()), std::vector<int>({CSS_PROPERTY_TEXT_INDENT}));
    sheet->~CssStyleSheet();
}

// Trees and chains far beyond what pages hold: no recursion, no crash, right answers.
class CascadeBadInput : public testing::Test {
protected:
    HtmlElement* Element(int type, const char* cls = nullptr)
    {
        TokenAttribute attributes[2];
        if (cls) {
            attributes[0].code = ATTR_CLASS;
            attributes[0].name = "CLASS";
            attributes[0].nameLength = 5;
            attributes[0].value = cls;
            attributes[0].valueLength = static_cast<int32_t>(std::strlen(cls));
        }
        return HtmlElement::ConstructFromToken(*m_page.Document().GetData(), type, attributes, false);
    }

    // A chain of nested DIVs under the root with a P at the bottom; returns the P.
    HtmlElement* DeepTree(int depth)
    {
        HtmlElement* parent = m_page.Document().GetRoot();
        for (int i = 0; i < depth; ++i) {
            HtmlElement* div = Element(HE_DIV, i % 2 ? "odd" : nullptr);
            parent->AppendChild(div);
            parent = div;
        }
        HtmlElement* p = Element(HE_P);
        parent->AppendChild(p);
        return p;
    }

    CascadeDocument m_page;
};

TEST_F(CascadeBadInput, DeepTreesAndLongChains)
{
    std::string descendants, children;
    for (int i = 0; i < 10000; ++i) {
        descendants += "div ";
        children += "div > ";
    }
    const std::string sheet = "<style>" + descendants + "p { color: red } " + children + "p { width: 1px } table " +
        descendants + "p { height: 1px } div.odd > div > " + descendants + "p { margin-top: 1px }</style>";
    m_page.Parse(sheet);
    HtmlElement* p = DeepTree(100000);
    CssMatchList list;
    m_page.Document().GetData()->GetElementProperties(p, &list, 2);
    std::vector<int> properties;
    for (int i = 0; i < list.Count(); ++i)
        properties.push_back(list.DeclAt(i)->GetProperty());
    std::sort(properties.begin(), properties.end());
    // color, width and margin-top apply; the chain that needs a TABLE fails.
    std::vector<int> expected = {CSS_PROPERTY_COLOR, CSS_PROPERTY_MARGIN_TOP, CSS_PROPERTY_WIDTH};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(properties, expected);
}

}  // namespace
