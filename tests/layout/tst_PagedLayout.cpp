// tests/layout/tst_PagedLayout.cpp
// Paged layout of fixture pages on a small page device against their box dumps, whole and with small budgets.
#include "core/containers/LinkedList.h"
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "doc/document/LogicalDocument.h"
#include "layout/boxes/block/PageBox.h"
#include "layout/boxes/block/PageSetBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/output/BoxDump.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "tests/layout/StyleTestDocument.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/GoldenFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tirel::test::StyleTestDocument;

const fs::path kFolder = TIREL_TEST_DATA "/pages";

// Sheets of 300 x 260 with a printable area of 280 x 220 at (10, 20): a few lines fill a page.
constexpr int kSheetWidth = 300;
constexpr int kSheetHeight = 260;

class PagedRun {
public:
    explicit PagedRun(bool header = false) : m_memory(0, 0)
    {
        m_memory.SetLayoutRecordFactory(&m_maker);
        m_previousPool = m_memory.SetCurrentPool(&m_pool);
        m_page.Start();
        m_page.Device().setPageGeometry(280, 220, 10, 20);
        m_header = header;
    }
    ~PagedRun()
    {
        ReleaseLayoutStack(m_stack);
        if (LayoutBox* root = Info().rootBox) {
            LayoutBox::ReleaseSubtreeProperties(root);
            delete root;
        }
        m_memory.SetCurrentPool(m_previousPool);
        m_memory.SetLayoutRecordFactory(nullptr);
    }
    HTMLayoutInfo& Info()
    {
        HTMLayoutInfo& info = m_page.Info();
        info.viewWidth = kSheetWidth;
        info.viewHeight = kSheetHeight;
        info.paged = 1;
        info.pageHeader = m_header ? 1 : 0;
        info.pageTitle = "Title";
        info.pageUrl = "http://h/dir/page.html";
        return info;
    }
    // The page fed whole, then runs of the budget until the layout is done.
    int LayOut(const std::string& html, int budget)
    {
        m_page.Feed(html, false);
        int status = LAYOUT_BUDGET_USED;
        for (int guard = 0; status == LAYOUT_BUDGET_USED && guard < 100000; ++guard) {
            // Each run starts from the pages made so far, as a document's runs do.
            Info().pageBox = nullptr;
            Info().pageIndex = 0;
            status = LayOutElements(m_page.Document(), m_stack, Info(), nullptr, budget);
        }
        return status;
    }
    std::string Dump() { return DumpBoxes(Info().rootBox, Info().pseudo); }
    PageSetBox* Pages() { return static_cast<PageSetBox*>(Info().rootBox); }

private:
    LayoutRecordMaker m_maker;
    MemoryManager m_memory;
    MemoryPool m_pool;
    MemoryPool* m_previousPool = nullptr;
    StyleTestDocument m_page;
    LinkedList m_stack;
    bool m_header = false;
};

class PagedFixture : public testing::TestWithParam<std::string> {};

TEST_P(PagedFixture, GivesTheExpectedPages)
{
    const std::string name = GetParam();
    const std::string html = tirel::test::ReadWholeFile(kFolder / (name + ".html"));
    const fs::path expectedPath = kFolder / (name + ".txt");
    std::string whole;
    {
        PagedRun run;
        ASSERT_EQ(run.LayOut(html, 0), LAYOUT_COMPLETE);
        whole = run.Dump();
    }
    if (tirel::test::UpdateGoldenFiles())
        std::ofstream(expectedPath, std::ios::binary) << whole;
    EXPECT_EQ(whole, tirel::test::ReadWholeFile(expectedPath));
    // Runs stopped by a budget of one element go on where they stopped.
    PagedRun small;
    ASSERT_EQ(small.LayOut(html, 1), LAYOUT_COMPLETE);
    EXPECT_EQ(small.Dump(), whole);
}

INSTANTIATE_TEST_SUITE_P(PageCases, PagedFixture, testing::ValuesIn(tirel::test::FixtureCaseNames(kFolder, ".html")),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The texts of a line's boxes, in order.
std::vector<std::string> TextsOf(const LayoutBox* line)
{
    std::vector<std::string> texts;
    for (const LayoutBox* c = line ? line->GetFirstChildBox() : nullptr; c; c = c->GetNextBox())
        texts.emplace_back(c->GetTextPointer() ? std::string(c->GetTextPointer(), c->GetTextLength()) : "");
    return texts;
}

TEST(PagedHeader, EachPageShowsTitlePageNumberAddressAndDate)
{
    PagedRun run(true);
    ASSERT_EQ(run.LayOut("<p>One</p><p style='page-break-before: always'>Two</p>", 0), LAYOUT_COMPLETE);
    PageSetBox* pages = run.Pages();
    ASSERT_EQ(pages->CountPages(), 2);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const LayoutBox* content = pages->GetPage(n)->GetContentBox();
        const LayoutBox* header = content->GetFirstChildBox();
        const LayoutBox* footer = content->GetLastChildBox();
        ASSERT_EQ(header->GetType(), LayoutBox::KindLine);
        ASSERT_EQ(footer->GetType(), LayoutBox::KindLine);
        EXPECT_EQ(TextsOf(header), (std::vector<std::string> {"Title", "Page" + std::to_string(n)}));
        const std::vector<std::string> bottom = TextsOf(footer);
        ASSERT_EQ(bottom.size(), 2u);
        EXPECT_EQ(bottom[0], "http://h/dir/page.html");
        // hh:mm:ss dd/mm/yy
        EXPECT_TRUE(
            testing::Matches(testing::MatchesRegex("[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{2}/[0-9]{2}/[0-9]{2}"))(bottom[1]))
            << bottom[1];
        // The footer stands at the bottom of the printable area, the page number at the right.
        EXPECT_EQ(footer->GetY() + footer->GetHeight(), content->GetHeight());
        const LayoutBox* number = header->GetLastChildBox();
        EXPECT_EQ(number->GetX() + number->GetWidth(), header->GetWidth());
    }
}

TEST(PagedHeader, NoHeaderWithoutThePreference)
{
    PagedRun run(false);
    ASSERT_EQ(run.LayOut("<p>One</p>", 0), LAYOUT_COMPLETE);
    const LayoutBox* content = run.Pages()->GetPage(1)->GetContentBox();
    EXPECT_EQ(content->GetFirstChildBox()->GetType(), LayoutBox::KindBlock);
    EXPECT_EQ(content->GetFirstChildBox(), content->GetLastChildBox());
}

TEST(PagedLayout, ABlockTallerThanAPageStillEnds)
{
    // One line taller than the printable area goes on one page and the layout ends.
    PagedRun run;
    ASSERT_EQ(run.LayOut("<p style='line-height: 400px'>tall</p><p style='line-height: 400px'>taller</p>", 1),
              LAYOUT_COMPLETE);
    EXPECT_LE(run.Pages()->CountPages(), 3);
}

TEST(PagedLayout, ATableOfThreeHundredRowsGoesOnOverPagesWithEveryRowOnce)
{
    std::string html = "<table border=1>";
    for (int i = 0; i < 300; ++i)
        html += "<tr><td>row " + std::to_string(i) + "</td><td>b</td></tr>";
    html += "</table><p>after</p>";
    for (const int budget : {0, 1}) {
        SCOPED_TRACE(budget);
        PagedRun run;
        ASSERT_EQ(run.LayOut(html, budget), LAYOUT_COMPLETE);
        // Rows of some 25 pixels on 220-pixel pages: far more than one page.
        EXPECT_GE(run.Pages()->CountPages(), 30);
        const std::string dump = run.Dump();
        size_t last = 0;
        for (int i = 0; i < 300; ++i) {
            const std::string text = "\"row " + std::to_string(i) + "\"";
            const size_t at = dump.find(text);
            ASSERT_NE(at, std::string::npos) << i;
            EXPECT_EQ(dump.find(text, at + 1), std::string::npos) << i;
            EXPECT_GT(at, last) << i;
            last = at;
        }
        EXPECT_GT(dump.find("\"after\""), last);
    }
}

TEST(PagedLayout, ACellTallerThanAPageStillEnds)
{
    PagedRun run;
    ASSERT_EQ(run.LayOut("<table border=1><tr><td><p style='line-height: 100px'>one<br>two<br>three<br>four</p>"
                         "</td><td>beside</td></tr><tr><td>next</td></tr></table><p>after</p>",
                         1),
              LAYOUT_COMPLETE);
    EXPECT_GE(run.Pages()->CountPages(), 2);
    const std::string dump = run.Dump();
    for (const char* text : {"\"one\"", "\"four\"", "\"beside\"", "\"next\"", "\"after\""})
        EXPECT_NE(dump.find(text), std::string::npos) << text;
}

}  // namespace
