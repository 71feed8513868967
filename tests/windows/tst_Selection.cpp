// tests/windows/tst_Selection.cpp
// The HTML document's text selection and find: the copied text's separators, drags both ways, pages without text, find's wrap, direction, case and whole words.
#include "tests/windows/PageEventsFixture.h"

#include "tests/support/TestNames.h"

#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/manager/DocumentManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tirel::test::PageEventsTest;

class SelectionTest : public PageEventsTest {
protected:
    // The selected text as the clipboard gets it ("none" without a selection), read as the
    // manager reads it: the length first, then the text into a buffer of that size.
    std::string Selected()
    {
        const int length = document->GetSelectedTextLength();
        if (length <= 0)
            return "none";
        std::string text(static_cast<size_t>(length) + 1, '\0');
        if (!document->GetSelectedText(text.data(), length + 1))
            return "none";
        text.resize(std::strlen(text.c_str()));
        return text.empty() ? "none" : text;
    }
    HtmlDocument* Show(const std::string& html) { return Load(html); }
};

struct TextCase {
    const char* name;
    const char* html;
    const char* text;
};

class SelectAllTextTest : public SelectionTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SelectAllTextTest, TheSelectedTextSeparatesBlocksAndBrokenLinesOnly)
{
    HtmlDocument* page = Show(GetParam().html);
    ASSERT_NE(page, nullptr);
    page->SelectAll();
    EXPECT_EQ(Selected(), GetParam().text);
}

const TextCase kTextCases[] = {
    {"two_paragraphs", "<p>Alpha beta</p><p>Gamma</p>", "Alpha beta\r\nGamma"},
    {"line_break", "<p>one<br>two</p>", "one\r\ntwo"},
    {"preformatted_lines", "<pre>a  b\nc d</pre>", "a  b\r\nc d"},
    {"wrapped_lines_joined_by_a_blank", "<p style=\"width:70px\">aaa bbb ccc ddd</p>", "aaa bbb ccc ddd"},
    {"inline_elements", "<p>One <b>two</b> <i>three</i></p>", "One two three"},
    {"white_space_as_drawn", "<p>a\n\t   b</p>", "a b"},
    {"table_cells", "<table><tr><td>left<td>right</table>", "left\r\nright"},
    {"list_items", "<ul><li>first<li>second</ul>", "first\r\nsecond"},
    {"hidden_text_left_out", "<p>shown</p><p style=\"visibility:hidden\">secret</p><p>end</p>", "shown\r\nend"},
    {"page_without_text", "<hr><p></p>", "none"},
};

INSTANTIATE_TEST_SUITE_P(Pages, SelectAllTextTest, ::testing::ValuesIn(kTextCases), tirel::test::NameField());

// The ends of a drag as character boundaries: a column and a line (of 40 pixels) of the page.
struct DragCase {
    const char* name;
    int column0, line0, column1, line1;
    const char* text;
};

// Three lines of 40 pixels in a fixed-width font: "aaaa bbbb", then "cccc", then "dddd eeee".
constexpr const char* kDragPage =
    "<body style=\"margin:0\"><p style=\"margin:0;font:20px Courier;line-height:40px\">aaaa bbbb</p>"
    "<p style=\"margin:0;font:20px Courier;line-height:40px\">cccc</p>"
    "<p style=\"margin:0;font:20px Courier;line-height:40px\">dddd eeee</p>";

class DragTest : public SelectionTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, ADragSelectsTheSameTextForwardsAndBackwards)
{
    const DragCase& c = GetParam();
    HtmlDocument* page = Show(kDragPage);
    ASSERT_NE(page, nullptr);
    // The font's character width, from where "bbbb" stands.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(page->FindText("bbbb", 4, true, false, false, false, &x0, &y0, &x1, &y1));
    const int width = (x1 - x0) / 4;
    ASSERT_GT(width, 0);
    const auto x = [&](int column) { return x0 + (column - 5) * width; };
    const auto y = [](int line) { return line * 40 + 20; };
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        const int ax = x(backwards ? c.column1 : c.column0), ay = y(backwards ? c.line1 : c.line0);
        const int bx = x(backwards ? c.column0 : c.column1), by = y(backwards ? c.line0 : c.line1);
        document->MouseDown(ax, ay, false, false);
        document->MouseMove((ax + bx) / 2, (ay + by) / 2, false, false);
        document->MouseUp(bx, by, false, false);
        EXPECT_EQ(Selected(), c.text);
    }
}

const DragCase kDragCases[] = {
    {"inside_one_word", 1, 0, 3, 0, "aa"},
    {"across_the_blank", 2, 0, 8, 0, "aa bbb"},
    {"over_two_paragraphs", 0, 0, 4, 1, "aaaa bbbb\r\ncccc"},
    {"past_the_line_end", 5, 0, 60, 1, "bbbb\r\ncccc"},
    {"from_the_left_margin_below_the_text", -2, 2, 60, 14, "dddd eeee"},
    {"a_click_selects_nothing", 2, 0, 2, 0, "none"},
};

INSTANTIATE_TEST_SUITE_P(Drags, DragTest, ::testing::ValuesIn(kDragCases), tirel::test::NameField());

TEST_F(SelectionTest, ClearingAndANewLayoutForgetTheSelection)
{
    HtmlDocument* page = Show(kDragPage);
    ASSERT_NE(page, nullptr);
    page->SelectAll();
    ASSERT_TRUE(page->HasSelection());
    page->ClearSelection();
    EXPECT_EQ(Selected(), "none");
    page->SelectAll();
    document->Format(0, 0, 0, 0);
    EXPECT_FALSE(page->HasSelection());
    EXPECT_EQ(Selected(), "none");
}

struct FindStep {
    const char* text;
    bool forward;
    bool matchCase;
    bool wholeWords;
};

struct FindCase {
    const char* name;
    std::vector<FindStep> steps;
    // Per step: the match's place among the page's matches of "alpha" ("-": not found).
    std::vector<std::string> expected;
};

// "Alpha" (1), "alpha" (2) and "alphabet" (3) in reading order.
constexpr const char* kFindPage = "<p>Alpha beta alpha</p><p>gamma alphabet</p>";

class FindTest : public SelectionTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTest, FindGoesOnFromTheLastMatchAndWrapsOnce)
{
    const FindCase& c = GetParam();
    HtmlDocument* page = Show(kFindPage);
    ASSERT_NE(page, nullptr);
    // The matches' places, numbered by their order on the page.
    std::map<std::tuple<int, int>, int> places;
    {
        int x0, y0, x1, y1;
        int number = 0;
        bool again = false;
        while (page->FindText("alpha", 5, true, false, false, again, &x0, &y0, &x1, &y1) && !places.count({y0, x0}) &&
               number < 10) {
            places[{y0, x0}] = ++number;
            again = true;
        }
        ASSERT_EQ(places.size(), 3u);
    }
    // The first find of the steps starts afresh, as a new text does.
    bool first = true;
    std::vector<std::string> got;
    for (const FindStep& step : c.steps) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const bool found = page->FindText(step.text, static_cast<int>(std::strlen(step.text)), step.forward,
                                          step.matchCase, step.wholeWords, !first, &x0, &y0, &x1, &y1);
        first = false;
        if (!found) {
            got.push_back("-");
            continue;
        }
        EXPECT_LT(x0, x1);
        EXPECT_LT(y0, y1);
        const auto place = places.find({y0, x0});
        got.push_back(place == places.end() ? "?" : std::to_string(place->second));
    }
    EXPECT_EQ(got, c.expected);
}

const FindCase kFindCases[] = {
    {"forward_wraps_once",
     {{"alpha", true, false, false},
      {"alpha", true, false, false},
      {"alpha", true, false, false},
      {"alpha", true, false, false}},
     {"1", "2", "3", "1"}},
    {"backward_from_the_end",
     {{"alpha", false, false, false},
      {"alpha", false, false, false},
      {"alpha", false, false, false},
      {"alpha", false, false, false}},
     {"3", "2", "1", "3"}},
    {"match_case", {{"Alpha", true, true, false}, {"Alpha", true, true, false}}, {"1", "1"}},
    {"whole_words",
     {{"alpha", true, false, true}, {"alpha", true, false, true}, {"alpha", true, false, true}},
     {"1", "2", "1"}},
    {"case_and_words", {{"alpha", true, true, true}, {"alpha", true, true, true}}, {"2", "2"}},
    {"nowhere", {{"delta", true, false, false}, {"delta", false, false, false}}, {"-", "-"}},
    {"another_word_between",
     {{"alpha", true, false, false}, {"gamma", true, false, false}, {"alpha", true, false, false}},
     {"1", "?", "3"}},
};

INSTANTIATE_TEST_SUITE_P(Searches, FindTest, ::testing::ValuesIn(kFindCases), tirel::test::NameField());

// Matches lie inside one text box: a text longer than any box is searched without harm and
// found nowhere; the page is whole afterwards.
TEST_F(SelectionTest, A64KTextIsSearchedWithoutHarmAndAnEmptyOneDoesNothing)
{
    const std::string word(65536, 'q');
    HtmlDocument* page = Show("<pre>" + word + "</pre>");
    ASSERT_NE(page, nullptr);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_FALSE(
        page->FindText(word.c_str(), static_cast<int>(word.size()), true, false, false, true, &x0, &y0, &x1, &y1));
    EXPECT_FALSE(page->FindText("", 0, true, false, false, true, &x0, &y0, &x1, &y1));
    EXPECT_TRUE(page->FindText("qqq", 3, false, false, false, true, &x0, &y0, &x1, &y1));
    page->SelectAll();
    EXPECT_EQ(Selected(), word);
}

}  // namespace
