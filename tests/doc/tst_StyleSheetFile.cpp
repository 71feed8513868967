// tests/doc/tst_StyleSheetFile.cpp
// Local style-sheet files: reading in blocks, parsing into a STYLE element, and the preference sheets.
#include "core/memory/MemoryPool.h"
#include "doc/css/CssSheetDump.h"
#include "doc/css/CssStyleSheet.h"
#include "doc/style/StyleManager.h"
#include "doc/document/FileDataSource.h"
#include "doc/attr/AttrValue.h"
#include "doc/tree/HtmlAttr.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "doc/document/PreferenceStyleSheets.h"
#include "doc/dumps/StyleSheetDump.h"
#include "doc/document/StyleSheetFile.h"
#include "doc/document/StyleTextBuffer.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Writes small sheets into a temporary folder and checks three layers that read them: the
// block-wise data source, the loader that fills a STYLE element, and the preference sheets kept by
// kind. Each test gets its own fixture, so no file or registry entry passes from one test to the
// next. Loaded sheets are compared through their text dumps. The failure tests check both the
// returned false and the state left behind.
class StyleSheetFile : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the byte count equal to the text on each platform, which the block
        // lengths depend on. The unnamed stream closes at the end of its statement, so the file is
        // complete before its path is returned.
        const std::string path = m_folder.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Rules enough to cross two 12000-byte blocks, with a declaration cut at each boundary.
    static std::string LongSheet()
    {
        std::string text;
        // Whole rules are added until the size reaches the bound, so the text may run a little
        // past it. A rule takes 42 bytes for a one-digit i, 43 for two digits and 44 for three.
        // With 12000-byte blocks, rule 275 starts at byte 11990 and the first block ends after the
        // "c" of its "color".
        for (int i = 0; text.size() < 2 * FileDataSource::kBlockSize + 500; ++i)
            text += "p.c" + std::to_string(i) + " { color: #" + std::to_string(100000 + i) + "; margin-left: 3px }\n";
        return text;
    }

    // The folder and its files are removed when the fixture is destroyed.
    QTemporaryDir m_folder;
    StyleManager m_fonts;
    UrlRegistry m_registry;
};

TEST_F(StyleSheetFile, DataSourceReadsBlocksUntilTheEnd)
{
    // The 17 bytes past two full blocks make the last read a short one.
    const std::string text(2 * FileDataSource::kBlockSize + 17, 'x');
    std::unique_ptr<FileDataSource> source = OpenFileDataSource(Write("blocks.css", text).c_str());
    ASSERT_TRUE(source->IsOK());
    std::string read;
    std::vector<size_t> lengths;
    // HasMoreData must turn false right after the short block: one more empty read would add a
    // fourth length and fail the comparison below.
    while (source->HasMoreData()) {
        size_t length = 0;
        const char* block = source->GetData(length);
        read.append(block, length);
        lengths.push_back(length);
    }
    EXPECT_TRUE(source->IsOK());
    EXPECT_EQ(read, text);
    EXPECT_EQ(lengths, (std::vector<size_t> {FileDataSource::kBlockSize, FileDataSource::kBlockSize, 17}));
}

TEST_F(StyleSheetFile, MissingFileHasNoDataAndIsNotOk)
{
    // A path that does not exist, an empty path and a null path must act alike. The cast gives the
    // null the same type as the literals, without which the list has no common element type.
    for (const char* path : {"/nonexistent/dir/x.css", "", static_cast<const char*>(nullptr)}) {
        FileDataSource source(path);
        EXPECT_FALSE(source.IsOK());
        EXPECT_FALSE(source.HasMoreData());
        // Starts at a value other than zero, so the 0 checked below can only have been written by
        // GetData.
        size_t length = 99;
        source.GetData(length);
        EXPECT_EQ(length, 0u);
    }
}

TEST_F(StyleSheetFile, FileParsesAsTheSameTextInOneStyleElement)
{
    const std::string text = LongSheet();
    const Url address = m_registry.GetUrl("http://h/dir/page.html");
    LogicalDocument document;
    document.SetAddress(address);
    // An empty feed comes first, because the document's data and root are dereferenced right after
    // it.
    document.FeedHtml("", 0, false);
    LogicalDocumentData& d = *document.GetData();
    HtmlElement* style = HtmlElement::ConstructFromToken(d, HE_STYLE, nullptr, false);
    document.GetRoot()->AppendChild(style);
    MemoryPool pool;
    ASSERT_TRUE(LoadStyleSheetFile(Write("long.css", text).c_str(), &d, style, &pool, false));
    ASSERT_NE(style->GetStyleSheet(), nullptr);
    // The expected dump is made from the text in memory under the same address, so a rule lost or
    // split at a block boundary shows up as a difference.
    EXPECT_EQ(DumpCssStyleSheet(*style->GetStyleSheet()), DumpStyleElementSheet(address, text, "", false, {}));
    // The text spans three blocks but must be recorded as one sheet.
    ASSERT_EQ(d.sheets.size(), 1u);
}

TEST_F(StyleSheetFile, UnreadableFileOrMissingArgumentLeavesTheElementWithoutText)
{
    LogicalDocument document;
    document.FeedHtml("", 0, false);
    LogicalDocumentData& d = *document.GetData();
    HtmlElement* style = HtmlElement::ConstructFromToken(d, HE_STYLE, nullptr, false);
    document.GetRoot()->AppendChild(style);
    // This file is readable, so the two calls that use it can fail only because of the null
    // element or the null document.
    const std::string good = Write("good.css", "p { color: red }");
    EXPECT_FALSE(LoadStyleSheetFile("/nonexistent/dir/x.css", &d, style, nullptr, false));
    EXPECT_FALSE(LoadStyleSheetFile("", &d, style, nullptr, false));
    EXPECT_FALSE(LoadStyleSheetFile(nullptr, &d, style, nullptr, false));
    EXPECT_FALSE(LoadStyleSheetFile(good.c_str(), &d, nullptr, nullptr, false));
    EXPECT_FALSE(LoadStyleSheetFile(good.c_str(), nullptr, style, nullptr, false));
    EXPECT_EQ(style->GetStyleSheet(), nullptr);
    const auto* text =
        reinterpret_cast<const StyleTextBuffer*>(style->GetAttr(ATTR_COLLECTED_TEXT, ATTR_TYPE_TEXT_BUFFER, 0));
    // Two states count as having no text: no buffer attribute at all, or a buffer without a first
    // piece.
    EXPECT_TRUE(!text || !text->first);
}

TEST_F(StyleSheetFile, PreferenceSheetsAreReplacedAndDroppedByKind)
{
    PreferenceStyleSheets sheets;
    const std::string first = Write("first.css", "p { color: red }");
    const std::string second = Write("second.css", "em { color: blue } b { color: green }");
    EXPECT_TRUE(sheets.Load(PrefsServices::LocalStyleSheet, first.c_str()));
    EXPECT_TRUE(sheets.Load(PrefsServices::WmlStyleSheet, second.c_str()));
    // This kind was not loaded, so a sheet here would mean that the kinds share a slot.
    EXPECT_EQ(sheets.Get(PrefsServices::TlfStyleSheet), nullptr);
    ASSERT_NE(sheets.Get(PrefsServices::LocalStyleSheet), nullptr);
    ASSERT_NE(sheets.Get(PrefsServices::WmlStyleSheet), nullptr);
    const std::string local = DumpCssStyleSheet(*sheets.Get(PrefsServices::LocalStyleSheet));
    EXPECT_NE(local.find("rule p "), std::string::npos) << local;

    // A new file replaces the sheet; a missing file or no path drops it.
    EXPECT_TRUE(sheets.Load(PrefsServices::LocalStyleSheet, second.c_str()));
    // The second file has rules for em and b only; a remaining p rule would mean the new sheet was
    // added to the old one.
    EXPECT_EQ(DumpCssStyleSheet(*sheets.Get(PrefsServices::LocalStyleSheet)).find("rule p "), std::string::npos);
    EXPECT_FALSE(sheets.Load(PrefsServices::LocalStyleSheet, "/nonexistent/dir/x.css"));
    EXPECT_EQ(sheets.Get(PrefsServices::LocalStyleSheet), nullptr);
    EXPECT_FALSE(sheets.Load(PrefsServices::WmlStyleSheet, nullptr));
    // This kind still held the sheet loaded at the start, so the null pointer shows that the
    // failed load dropped it.
    EXPECT_EQ(sheets.Get(PrefsServices::WmlStyleSheet), nullptr);
}

}  // namespace
