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
#include <map>
#include <sstream>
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

// One line of a box dump: "kind NAME x y width height abs=X,Y [\"text\"]", nested by indent.
struct DumpLine {
    int depth = 0;
    std::string kind;
    std::string name;
    int y = 0;
    int height = 0;
    int absY = 0;
    std::string text;
};

std::vector<DumpLine> ParseDump(const std::string& dump)
{
    std::vector<DumpLine> lines;
    std::istringstream in(dump);
    for (std::string row; std::getline(in, row);) {
        DumpLine line;
        const size_t start = row.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        line.depth = static_cast<int>(start / 2);
        std::istringstream words(row.substr(start));
        int x = 0, width = 0;
        words >> line.kind >> line.name >> x >> line.y >> width >> line.height;
        const size_t abs = row.find("abs=");
        if (abs != std::string::npos)
            line.absY = std::stoi(row.substr(row.find(',', abs) + 1));
        const size_t quote = row.find('"');
        if (quote != std::string::npos)
            line.text = row.substr(quote + 1, row.rfind('"') - quote - 1);
        lines.push_back(line);
    }
    return lines;
}

// The printable area of the page a dump line stands on: from the content box's top padding to
// its bottom padding (the page's top plus 40 and plus 220 here).
struct PageArea {
    int top = 0;
    int bottom = 0;
};

// Each table row box with the area of its page.
std::vector<std::pair<DumpLine, PageArea>> RowBoxes(const std::vector<DumpLine>& lines)
{
    std::vector<std::pair<DumpLine, PageArea>> rows;
    PageArea area;
    for (const DumpLine& line : lines) {
        if (line.kind == "page")
            area = {line.absY + 40, line.absY + 220};
        else if (line.name == "TR")
            rows.emplace_back(line, area);
    }
    return rows;
}

TEST(PagedLayout, ATableOfThreeHundredRowsGoesOnOverPagesWithEveryRowOnceAndNoneCut)
{
    std::string html = "<table border=1>";
    for (int i = 0; i < 300; ++i)
        html += "<tr><td>row " + std::to_string(i) + "</td><td>b</td><td>c</td></tr>";
    html += "</table><p>after</p>";
    for (const int budget : {0, 1}) {
        SCOPED_TRACE(budget);
        PagedRun run;
        ASSERT_EQ(run.LayOut(html, budget), LAYOUT_COMPLETE);
        // Rows of some 25 pixels on 180-pixel pages: far more than one page.
        EXPECT_GE(run.Pages()->CountPages(), 40);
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
        // A row that does not fit moves to the next page: each stands whole inside its page.
        const auto rows = RowBoxes(ParseDump(dump));
        ASSERT_EQ(rows.size(), 300u);
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& [row, area] = rows[i];
            EXPECT_GE(row.absY, area.top) << i;
            EXPECT_LE(row.absY + row.height, area.bottom) << i;
            EXPECT_GT(row.height, 20) << i;
        }
    }
}

TEST(PagedLayout, ACellTallerThanAPageGoesOnOverPagesWithItsRowAndEnds)
{
    // 22 lines of 19 pixels in the first cell, 11 in the second: three pages of 180 pixels.
    std::string tall, half;
    for (int i = 1; i <= 22; ++i)
        tall += (i > 1 ? "<br>" : "") + std::string("t") + std::to_string(i);
    for (int i = 1; i <= 11; ++i)
        half += (i > 1 ? "<br>" : "") + std::string("h") + std::to_string(i);
    const std::string html = "<p>before</p><table border=1><tr><td>" + tall + "</td><td>" + half +
        "</td><td valign=top>x</td></tr><tr><td>next</td><td>n</td><td>m</td></tr></table><p>after</p>";
    for (const int budget : {0, 1}) {
        SCOPED_TRACE(budget);
        PagedRun run;
        ASSERT_EQ(run.LayOut(html, budget), LAYOUT_COMPLETE);
        const std::vector<DumpLine> lines = ParseDump(run.Dump());
        std::map<std::string, const DumpLine*> texts;
        for (const DumpLine& line : lines) {
            if (!line.text.empty())
                texts[line.text] = &line;
        }
        for (const char* text : {"t1", "t22", "h1", "h11", "x", "next", "m", "after"})
            ASSERT_TRUE(texts.count(text)) << text;
        // Every cell of the row starts at the row's top on its first page, each line once.
        EXPECT_EQ(texts["h1"]->absY, texts["t1"]->absY);
        EXPECT_EQ(texts["x"]->absY, texts["t1"]->absY);
        EXPECT_LT(texts["t1"]->absY, texts["t22"]->absY);
        const auto rows = RowBoxes(lines);
        // The tall row on three pages, then the next row.
        ASSERT_EQ(rows.size(), 4u);
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& [row, area] = rows[i];
            EXPECT_GE(row.absY, area.top) << i;
            EXPECT_LE(row.absY + row.height, area.bottom) << i;
            // The parts before the last reach their page's bottom.
            if (i < 2) {
                EXPECT_EQ(row.absY + row.height, area.bottom) << i;
            }
        }
        EXPECT_LT(rows[0].second.top, rows[1].second.top);
        EXPECT_LT(rows[1].second.top, rows[2].second.top);
        // The next row follows the tall one's last part on the same page.
        EXPECT_EQ(rows[3].second.top, rows[2].second.top);
        EXPECT_GE(rows[3].first.absY, rows[2].first.absY + rows[2].first.height);
        // Each part of the row holds a box for every cell, as tall as the part: the cells that
        // ended on an earlier page have empty ones.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].name != "TR")
                continue;
            int cells = 0;
            for (size_t j = i + 1; j < lines.size() && lines[j].depth > lines[i].depth; ++j) {
                if (lines[j].depth != lines[i].depth + 1)
                    continue;
                ++cells;
                EXPECT_EQ(lines[j].y + lines[j].height, lines[i].height) << i;
            }
            EXPECT_EQ(cells, 3) << i;
        }
    }
}

TEST(PagedLayout, ARowThatDoesNotFitUnderTheContentBeforeItMovesWhole)
{
    // The second row's second line would pass the first page's bottom; with orphans 1 the
    // cell alone would rather be cut there.
    PagedRun run;
    ASSERT_EQ(
        run.LayOut("<body style='orphans: 1'><p style='line-height: 100px'>top</p><table border=1><tr><td>one</td></tr>"
                   "<tr><td>two<br>two<br>two<br>two</td><td>b</td></tr></table>",
                   0),
        LAYOUT_COMPLETE);
    const auto rows = RowBoxes(ParseDump(run.Dump()));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_LT(rows[0].second.top, rows[1].second.top);
    EXPECT_EQ(rows[1].first.absY, rows[1].second.top + 2);
    EXPECT_EQ(rows[1].first.height, 80);
}

}  // namespace
