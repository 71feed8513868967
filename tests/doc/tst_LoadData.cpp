// tests/doc/tst_LoadData.cpp
// Feeding loaded data: plain text and style sheets, the stopped heading and data after the end.
#include "core/viewers/ContentType.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "doc/dumps/TreeDump.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <gtest/gtest.h>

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

}  // namespace
