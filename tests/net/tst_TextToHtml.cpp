// tests/net/tst_TextToHtml.cpp
// Outside text escaped for generated pages, with links made only for known schemes.
#include "NetDataCases.h"
#include "url/names/TextToHtml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tirel::test::NetDataCase;

// Cases of links.dat convert with links, those of plain.dat without.
class TextToHtmlFiles : public ::testing::TestWithParam<NetDataCase> {};

TEST_P(TextToHtmlFiles, EscapesAndLinks)
{
    const NetDataCase& c = GetParam();
    const bool links = c.name.rfind("links_", 0) == 0;
    EXPECT_EQ(TextToHtml(c.input, !links) + "\n", c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextToHtmlFiles,
                         ::testing::ValuesIn(tirel::test::ReadNetDataFolder(TIREL_TEST_DATA "/text-to-html")),
                         [](const ::testing::TestParamInfo<NetDataCase>& info) { return info.param.name; });

TEST(TextToHtml, ControlsAndHighBytesPassUnchanged)
{
    EXPECT_EQ(TextToHtml("\tx\x01\xe9\xff", true), "\tx\x01\xe9\xff");
}

TEST(TextToHtml, EmptyTextGivesEmptyPage)
{
    EXPECT_EQ(TextToHtml("", false), "");
    EXPECT_EQ(TextToHtml(std::string_view(), true), "");
}

TEST(EscapeHtmlTest, NeverLinks)
{
    EXPECT_EQ(EscapeHtml("http://h/?a=1&b=\"2\""), "http://h/?a=1&amp;b=&quot;2&quot;");
    EXPECT_EQ(EscapeHtmlText("<x>"), "&lt;x&gt;");
}

}  // namespace
