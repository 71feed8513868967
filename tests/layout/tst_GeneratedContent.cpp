// tests/layout/tst_GeneratedContent.cpp
// Generated content of :before and :after levels: content items, quotes by depth, counters and their texts.
#include "core/containers/LinkedList.h"
#include "doc/css/CssDecl.h"
#include "doc/css/CssNames.h"
#include "doc/css/CssTokenizer.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/engine/CounterList.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/engine/SharedLayoutElements.h"
#include "tests/layout/StyleTestDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tirel::test::StyleTestDocument;

CssValueEntry Text(const char* text)
{
    return {CSS_TOKEN_STRING, reinterpret_cast<uintptr_t>(text)};
}
CssValueEntry Keyword(int keyword)
{
    return {CSS_TOKEN_IDENT, static_cast<uintptr_t>(keyword)};
}
CssValueEntry Function(int code, const char* argument)
{
    return {static_cast<uint16_t>(code), reinterpret_cast<uintptr_t>(argument)};
}
CssValueEntry Integer(int value)
{
    return {CSS_NUMBER_INTEGER, static_cast<uintptr_t>(static_cast<intptr_t>(value))};
}

// A stack of levels over a small page: the root level first, each new level below the last.
class GeneratedContent : public testing::Test {
protected:
    void SetUp() override
    {
        m_page.Parse("<div id=x title=T></div>");
        for (const HtmlElement* e = m_page.Document().GetRoot(); e && !m_div; e = e->NextInTree())
            m_div = e->Type() == HE_DIV ? e : nullptr;
        ASSERT_NE(m_div, nullptr);
        m_info = &m_page.Info();
        m_info->pseudo = SharedPseudoElements();
        m_root = Push(m_page.Document().GetRoot());
    }
    void TearDown() override
    {
        ReleaseLayoutStack(m_stack);
        delete[] m_info->generatedText;
        m_info->generatedText = nullptr;
        m_info->generatedTextCapacity = 0;
    }

    HTMLayoutElm* Push(const HtmlElement* element)
    {
        HTMLayoutElm* level = HTMLayoutElm::New();
        level->element = element;
        level->AppendTo(&m_stack);
        return level;
    }
    void Pop()
    {
        auto* last = static_cast<HTMLayoutElm*>(m_stack.Last());
        last->Unlink();
        HTMLayoutElm::Release(last);
    }
    const CssDecl* Decl(int property, std::vector<CssValueEntry> entries)
    {
        m_entries.push_back(std::move(entries));
        m_decls.emplace_back(std::make_unique<CssGenArrayDecl>(property, m_entries.back().data(),
                                                               static_cast<int>(m_entries.back().size()), false));
        return m_decls.back().get();
    }
    // A :before level below the last level with the content (and counter values) given.
    std::string Before(std::vector<CssValueEntry> content, const CssDecl* increment = nullptr)
    {
        HTMLayoutElm* level = Push(m_info->pseudo.before);
        level->style.content = Decl(CSS_PROPERTY_CONTENT, std::move(content));
        level->style.counterIncrement = increment;
        level->LayOutGeneratedContent(*m_info);
        EXPECT_EQ(level->childCursor, m_info->pseudo.generatedText);
        Pop();
        return m_info->generatedText ? m_info->generatedText : "(no buffer)";
    }

    StyleTestDocument m_page;
    HTMLayoutInfo* m_info = nullptr;
    const HtmlElement* m_div = nullptr;
    LinkedList m_stack;
    HTMLayoutElm* m_root = nullptr;
    std::vector<std::vector<CssValueEntry>> m_entries;
    std::vector<std::unique_ptr<CssGenArrayDecl>> m_decls;
};

TEST_F(GeneratedContent, ItemsAppendInOrderAndQuotesFollowTheDocumentsDepth)
{
    HTMLayoutElm* div = Push(m_div);
    div->style.quotes = Decl(CSS_PROPERTY_QUOTES, {Text("<<"), Text(">>"), Text("<"), Text(">")});
    // Two opens, three closes (the last without an open: a double quote that leaves the depth
    // at 0), and a no-open-quote that only counts.
    EXPECT_EQ(
        Before({Text("a"), Function(CSS_TOKEN_ATTR, "title"), Function(CSS_TOKEN_ATTR, "missing"),
                Keyword(CSS_VALUE_OPEN_QUOTE), Keyword(CSS_VALUE_OPEN_QUOTE), Keyword(CSS_VALUE_CLOSE_QUOTE),
                Keyword(CSS_VALUE_CLOSE_QUOTE), Keyword(CSS_VALUE_CLOSE_QUOTE), Keyword(CSS_VALUE_NO_OPEN_QUOTE)}),
        "aT<<<>>>\"");
    EXPECT_EQ(m_page.Document().GetData()->quoteDepth, 1);
    // The depth lives in the document: a later pseudo element goes on from it.
    EXPECT_EQ(Before({Keyword(CSS_VALUE_CLOSE_QUOTE), Keyword(CSS_VALUE_NO_OPEN_QUOTE), Keyword(CSS_VALUE_OPEN_QUOTE)}),
              ">><");
    EXPECT_EQ(m_page.Document().GetData()->quoteDepth, 2);
    // Each pseudo element starts from an empty text.
    EXPECT_EQ(Before({}), "");
}

TEST_F(GeneratedContent, StrayCloseQuotesNeverShiftTheQuotesAfterThem)
{
    HTMLayoutElm* div = Push(m_div);
    div->style.quotes = Decl(CSS_PROPERTY_QUOTES, {Text("<<"), Text(">>"), Text("<"), Text(">")});
    // Ten thousand pseudo elements of a close quote without an open one, then a pair: each
    // close is a double quote, and the pair is still the outer one.
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(Before({Keyword(CSS_VALUE_CLOSE_QUOTE)}), "\"") << i;
    EXPECT_EQ(m_page.Document().GetData()->quoteDepth, 0);
    EXPECT_EQ(Before({Keyword(CSS_VALUE_OPEN_QUOTE), Keyword(CSS_VALUE_CLOSE_QUOTE)}), "<<>>");
    // Ten thousand opens nest past the pairs given: the last pair, and the depth counts them all.
    for (int i = 0; i < 10000; ++i)
        Before({Keyword(CSS_VALUE_NO_OPEN_QUOTE)});
    EXPECT_EQ(Before({Keyword(CSS_VALUE_OPEN_QUOTE)}), "<");
    EXPECT_EQ(m_page.Document().GetData()->quoteDepth, 10001);
}

TEST_F(GeneratedContent, ALevelWithBeforeRulesGoesIntoTheBeforeElementFirst)
{
    HTMLayoutElm* div = Push(m_div);
    div->stateFlags |= HTMLayoutElm::kHasBeforeRules;
    div->LayOutGeneratedContent(*m_info);
    EXPECT_EQ(div->childCursor, m_info->pseudo.before);
    HTMLayoutElm* plain = Push(m_div);
    plain->LayOutGeneratedContent(*m_info);
    EXPECT_EQ(plain->childCursor, nullptr);
}

struct QuoteCase {
    const char* name;
    int quotes;  // 0 none given, 1 two pairs, 2 the keyword none
    int depth;
    bool open;
    const char* text;
};

const QuoteCase kQuoteCases[] = {
    {"outer_open", 1, 0, true, "<<"},
    {"outer_close", 1, 0, false, ">>"},
    {"inner_open", 1, 1, true, "<"},
    {"beyond_the_pairs_uses_the_last", 1, 5, false, ">"},
    {"below_zero_is_a_double_quote", 1, -1, true, "\""},
    {"no_quotes_anywhere", 0, 0, true, "\""},
    {"quotes_none_is_empty", 2, 0, true, ""},
};

class QuoteText : public GeneratedContent, public testing::WithParamInterface<QuoteCase> {};

TEST_P(QuoteText, ComesFromTheNearestLevelWithQuotes)
{
    const QuoteCase& c = GetParam();
    const CssTypeDecl none(CSS_PROPERTY_QUOTES, CSS_VALUE_NONE);
    HTMLayoutElm* div = Push(m_div);
    if (c.quotes == 1)
        div->style.quotes = Decl(CSS_PROPERTY_QUOTES, {Text("<<"), Text(">>"), Text("<"), Text(">")});
    else if (c.quotes == 2)
        div->style.quotes = &none;
    // The question passes a level without quotes on to its parent.
    const HTMLayoutElm* inner = Push(m_div);
    EXPECT_EQ(inner->GetQuoteText(c.depth, c.open), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuoteText, testing::ValuesIn(kQuoteCases),
                         [](const testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

TEST_F(GeneratedContent, CountersIncrementedInBeforeElementsNumberTheSiblings)
{
    HTMLayoutElm* body = Push(m_div);
    // The reset lands on the body's parent, so that the body's following siblings see it too.
    const CssDecl* reset = Decl(CSS_PROPERTY_COUNTER_RESET, {Text("chapter")});
    body->style.counterReset = reset;
    body->LayOutGeneratedContent(*m_info);
    EXPECT_EQ(m_root->GetCounterValue("chapter"), 0);
    const CssDecl* increment = Decl(CSS_PROPERTY_COUNTER_INCREMENT, {Text("chapter")});
    for (const char* expected : {"1.", "2.", "3."}) {
        Push(m_div);  // a heading
        EXPECT_EQ(Before({Function(CSS_TOKEN_COUNTER, "chapter"), Text(".")}, increment), expected);
        Pop();
    }
    EXPECT_EQ(m_root->GetCounterValue("chapter"), 3);
}

TEST_F(GeneratedContent, CountersJoinsTheNestedValuesAndAResetStartsItsOwnCounter)
{
    m_root->ResetCounters(Decl(CSS_PROPERTY_COUNTER_RESET, {Text("item"), Integer(1), Text("other"), Integer(5)}));
    HTMLayoutElm* outer = Push(m_div);
    outer->ResetCounters(Decl(CSS_PROPERTY_COUNTER_RESET, {Text("item"), Integer(2)}));
    // A second reset on a level that holds a list adds the new name there; the root's
    // counter of that name stays.
    outer->ResetCounters(Decl(CSS_PROPERTY_COUNTER_RESET, {Text("other")}));
    EXPECT_EQ(outer->GetCounterValue("other"), 0);
    EXPECT_EQ(m_root->GetCounterValue("other"), 5);
    HTMLayoutElm* inner = Push(m_div);
    inner->ResetCounters(Decl(CSS_PROPERTY_COUNTER_RESET, {Text("item"), Integer(3)}));
    Push(m_div);
    EXPECT_EQ(Before({Function(CSS_TOKEN_COUNTERS, "item, \".\"")}), "1.2.3");
    EXPECT_EQ(Before({Function(CSS_TOKEN_COUNTERS, " item , '-' , upper-roman ")}), "I-II-III");
    EXPECT_EQ(Before({Function(CSS_TOKEN_COUNTER, "item")}), "3");
    // Increments go to the nearest level that holds the name.
    EXPECT_EQ(Before({Function(CSS_TOKEN_COUNTER, "item")},
                     Decl(CSS_PROPERTY_COUNTER_INCREMENT, {Text("item"), Integer(-5)})),
              "-2");
    EXPECT_EQ(inner->GetCounterValue("item"), -2);
    EXPECT_EQ(outer->GetCounterValue("item"), 2);
}

struct CounterTextCase {
    const char* name;
    int kind;
    const char* argument;
    const char* text;
};

// The root level holds n = 4.
const CounterTextCase kCounterTextCases[] = {
    {"decimal_by_default", CSS_TOKEN_COUNTER, "n", "4"},
    {"lower_alpha", CSS_TOKEN_COUNTER, "n, lower-alpha", "d"},
    {"unknown_style_is_decimal", CSS_TOKEN_COUNTER, "n, wobbly", "4"},
    {"style_none_is_empty", CSS_TOKEN_COUNTER, "n, none", ""},
    {"disc_has_no_number", CSS_TOKEN_COUNTER, "n, disc", ""},
    {"unknown_counter_is_zero", CSS_TOKEN_COUNTER, "m", "0"},
    {"counters_of_one_level", CSS_TOKEN_COUNTERS, "n, '.'", "4"},
    {"separator_with_an_escaped_quote", CSS_TOKEN_COUNTERS, "m, 'a\\'b'", "0"},
    {"empty_argument_appends_nothing", CSS_TOKEN_COUNTER, "", ""},
    {"style_after_a_blank", CSS_TOKEN_COUNTER, "n decimal", "4"},
    {"trailing_text_appends_nothing", CSS_TOKEN_COUNTER, "n, decimal, more", ""},
    {"counters_without_separator_appends_nothing", CSS_TOKEN_COUNTERS, "n", ""},
    {"unterminated_separator_appends_nothing", CSS_TOKEN_COUNTERS, "n, '.", ""},
};

class CounterText : public GeneratedContent, public testing::WithParamInterface<CounterTextCase> {};

TEST_P(CounterText, ReadsTheArgument)
{
    const CounterTextCase& c = GetParam();
    m_root->SetCounter("n", 4, false);
    m_info->ClearGeneratedText();
    m_info->AppendGeneratedText("", 0);
    m_info->AppendCounterText(m_root, c.kind, c.argument);
    EXPECT_EQ(std::string(m_info->generatedText), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, CounterText, testing::ValuesIn(kCounterTextCases),
                         [](const testing::TestParamInfo<CounterTextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GeneratedContent, TheBufferGrowsPastItsFirstSizeKeepingItsText)
{
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        const std::string piece = std::to_string(i) + ",";
        m_info->AppendGeneratedText(piece.data(), piece.size());
        expected += piece;
    }
    EXPECT_EQ(std::string(m_info->generatedText), expected);
    EXPECT_GT(m_info->generatedTextCapacity, expected.size());
}

}  // namespace
