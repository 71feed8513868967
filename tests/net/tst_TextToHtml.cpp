// tests/net/tst_TextToHtml.cpp
// Outside text escaped for generated pages, with links made only for known schemes.
#include "url/names/TextToHtml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    const char* name;
    const char* text;
    bool links;
    const char* html;
};

constexpr TextCase kTexts[] = {
    {"escapes_signs", "a < b & c > \"d\"", false, "a &lt; b &amp; c &gt; &quot;d&quot;"},
    {"link_with_query", "see ftp:a/b?c=1&d=2 now", true,
     "see <A href=\"ftp:a/b?c=1&amp;d=2\">ftp:a/b?c=1&amp;d=2</A> now"},
    {"link_stops_at_parenthesis", "(ftp:p)", true, "(<A href=\"ftp:p\">ftp:p</A>)"},
    {"link_stops_at_quote", "\"http://h/x\"", true, "&quot;<A href=\"http://h/x\">http://h/x</A>&quot;"},
    {"link_stops_at_gt", "<http://h/x>", true, "&lt;<A href=\"http://h/x\">http://h/x</A>&gt;"},
    {"unknown_scheme_is_text", "foo:bar", true, "foo:bar"},
    {"mailto_and_news_link", "mailto:x news:y", true,
     "<A href=\"mailto:x\">mailto:x</A> <A href=\"news:y\">news:y</A>"},
    {"dotted_word_is_no_scheme", "x.ftp:p", true, "x.ftp:p"},
    {"no_links_when_off", "http://h/", false, "http://h/"},
    {"link_keeps_lt_escaped", "http://h/a<b", true, "<A href=\"http://h/a&lt;b\">http://h/a&lt;b</A>"},
    {"empty", "", true, ""},
};

class TextToHtmlTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToHtmlTest, EscapesAndLinks)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(TextToHtml(c.text, !c.links), c.html);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextToHtmlTest, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(EscapeHtmlTest, NeverLinks)
{
    EXPECT_EQ(EscapeHtml("http://h/?a=1&b=\"2\""), "http://h/?a=1&amp;b=&quot;2&quot;");
    EXPECT_EQ(EscapeHtmlText("<x>"), "&lt;x&gt;");
}

}  // namespace
