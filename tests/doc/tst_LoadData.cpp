// tests/doc/tst_LoadData.cpp
// Feeding loaded data: plain text and style sheets, the stopped heading, data after the end and long TEXTAREAs through a bounded buffer.
#include "core/viewers/ContentType.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "doc/dumps/TreeDump.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/loading/UrlDataReader.h"
#include "url/registry/UrlRegistry.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class LoadData : public testing::Test {
protected:
    Url Address(int kind)
    {
        Url url = m_registry.GetUrl("http://h/dir/doc");
        url.GetRep()->SetContentType(kind);
        return url;
    }

    UrlRegistry m_registry;
};

TEST_F(LoadData, PlainTextIsOneTextElementPerChunkWithReferencesKept)
{
    for (int kind : {ContentText, ContentCss}) {
        const Url url = Address(kind);
        LogicalDocument document;
        EXPECT_EQ(document.LoadData(url, "a &amp; <b>", 11, true, false), 0u);
        EXPECT_EQ(document.LoadData(url, "second", 6, true, false), 0u);
        EXPECT_EQ(document.LoadData(url, nullptr, 0, false, false), 0u);
        EXPECT_TRUE(document.IsParsed());
        EXPECT_EQ(DumpTree(document.GetRoot()),
                  "#root\n"
                  "  BODY\n"
                  "    PRE\n"
                  "      #text \"a &amp; <b>\"\n"
                  "      #text \"second\"\n")
            << kind;
        EXPECT_EQ(document.GetParseState(), 1);
        // Data after the end is ignored.
        EXPECT_EQ(document.LoadData(url, "late", 4, false, false), 0u);
        EXPECT_EQ(DumpTree(document.GetRoot()).find("late"), std::string::npos);
    }
}

TEST_F(LoadData, AStoppedLoadEndsWithTheHeadingInItsBody)
{
    for (int kind : {ContentText, ContentHtml}) {
        const Url url = Address(kind);
        LogicalDocument document;
        document.LoadData(url, "<p>part", 7, true, false);
        document.LoadData(url, nullptr, 0, false, true);
        EXPECT_TRUE(document.IsParsed());
        const std::string dump = DumpTree(document.GetRoot());
        EXPECT_NE(dump.find("    HR\n    H2\n      #text \"  Transmission stopped!\"\n"), std::string::npos) << dump;
    }
}

TEST_F(LoadData, EmptyAndOneByteDocumentsComplete)
{
    for (int kind : {ContentText, ContentHtml}) {
        for (const char* text : {"", "x"}) {
            const Url url = Address(kind);
            LogicalDocument document;
            document.LoadData(url, text, std::char_traits<char>::length(text), false, false);
            EXPECT_TRUE(document.IsParsed()) << kind << " '" << text << "'";
            EXPECT_FALSE(document.IsLoading());
        }
    }
}

// A page fed the way a window's reader feeds it: the buffer holds at most a reader's worth of
// bytes, the unused ones stay at its front and new data fills the rest. False when the
// parser used nothing of a full buffer, which would stall the load for good.
bool FeedThroughReaderBuffer(LogicalDocument& document, const Url& url, const std::string& page, size_t arrival)
{
    std::string buffer;
    size_t at = 0;
    for (;;) {
        const size_t take = std::min({arrival, page.size() - at, UrlDataReader::kBufferSize - buffer.size()});
        buffer.append(page, at, take);
        at += take;
        const bool more = at < page.size();
        const size_t unused = document.LoadData(url, buffer.data(), buffer.size(), more, false);
        const size_t used = buffer.size() - std::min(unused, buffer.size());
        if (!more)
            return true;
        if (used == 0 && buffer.size() == UrlDataReader::kBufferSize)
            return false;
        buffer.erase(0, used);
    }
}

struct LongTextAreaCase {
    const char* name;
    size_t bytes;    // of the TEXTAREA's content as written
    size_t arrival;  // bytes per network read
    bool inComment;  // the content opens a comment that spans most of it
};

const LongTextAreaCase kLongTextAreaCases[] = {
    {"100 KB in 1460 byte reads", 100 * 1024, 1460, false},
    {"100 KB arriving whole", 100 * 1024, 1u << 30, false},
    {"1 MB in 16 KB reads", 1024 * 1024, 16384, false},
    {"100 KB inside a comment", 100 * 1024, 4096, true},
};

class LongTextArea : public testing::TestWithParam<LongTextAreaCase> {
protected:
    UrlRegistry m_registry;
};

// The content holds references that the reads cut at every offset, CR LF line ends and
// '<' signs; every byte reaches the control and the elements after it are all there.
TEST_P(LongTextArea, KeepsItsWholeTextAndTheElementsAfterIt)
{
    const LongTextAreaCase& c = GetParam();
    std::string written;
    std::string expected;
    if (c.inComment) {
        written = "<!--";
        expected = "<!--";
    }
    for (int line = 0; written.size() < c.bytes; ++line) {
        const std::string number = std::to_string(line);
        written += "line " + number + " a&amp;b &lt;i&gt; 1<2 &#233;\r\n";
        expected += "line " + number + " a&b <i> 1<2 \xe9\r\n";
    }
    if (c.inComment) {
        written += "-->";
        expected += "-->";
    }
    const std::string page = "<form action=/s><textarea name=t rows=2 cols=10>" + written +
        "</textarea><input name=after value=a></form><p>end";
    Url url = m_registry.GetUrl("http://h/dir/doc");
    url.GetRep()->SetContentType(ContentHtml);
    LogicalDocument document;
    ASSERT_TRUE(FeedThroughReaderBuffer(document, url, page, c.arrival)) << "the load stalls with a full buffer";
    ASSERT_TRUE(document.IsParsed());
    HtmlElement* textArea = document.GetRoot()->FindFirstOfType(HE_TEXTAREA);
    ASSERT_NE(textArea, nullptr);
    const std::string text = textArea->GetTextAreaText();
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected) << "first difference at byte "
                                  << std::mismatch(text.begin(), text.end(), expected.begin(), expected.end()).first -
            text.begin();
    HtmlElement* after = document.GetRoot()->FindFirstOfType(HE_INPUT);
    ASSERT_NE(after, nullptr) << "the INPUT after the TEXTAREA was dropped";
    EXPECT_STREQ(after->GetStringAttr(ATTR_NAME), "after");
    EXPECT_EQ(after->GetFormElement(), textArea->GetFormElement());
    EXPECT_NE(DumpTree(document.GetRoot()).find("#text \"end\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongTextArea, testing::ValuesIn(kLongTextAreaCases), tirel::test::NameField());

}  // namespace
