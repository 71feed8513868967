// tests/layout/tst_TextDevices.cpp
// The text grid and file devices: buffer geometry, placing text and rules, paging, every row written, failed writes.
#include "layout/devices/TextFileDevice.h"
#include "layout/devices/TextGridDevice.h"
#include "layout/style/OutputStyleDevice.h"
#include "layout/style/StyleDevice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A grid of `columns` columns over a box of `rows` rows, its first page open.
std::unique_ptr<TextGridDevice> OpenGrid(int columns, int rows, const unsigned char* table = nullptr)
{
    // The grid starts with the largest row count and Resize then cuts it to the box. This has to
    // happen before text is placed, since a grid with rows written ignores a new size.
    auto grid = std::make_unique<TextGridDevice>(nullptr, columns, 32767, table);
    grid->Resize(columns * grid->GetCellWidth(), rows * grid->GetRowHeight());
    PageRect page;
    // A gtest ASSERT macro returns without a value, which this function cannot do, so a page that
    // fails to open is recorded here and the caller carries on.
    EXPECT_TRUE(grid->NextPage(&page));
    return grid;
}

// What a stream received, read back from its start.
std::string Contents(std::FILE* file)
{
    // C requires a flush or a reposition between writing to a stream and reading from it.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    // The byte count from fread is what gets appended, so a NUL in the output would show up in the
    // comparison instead of cutting the text short.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

// One constructor call and the geometry expected from it. The name becomes part of the test's
// name, so it must be unique and hold just letters, digits and underscores.
struct GeometryCase {
    const char* name;
    int columns, rows;
    bool table;
    int rowsPerPage;
    size_t bufferSize;
};

// A row takes its columns plus two bytes, and the buffer one byte more, plus 256 with a table; the
// total stays within 32767. For 80 columns, 399 * 82 + 1 is 32719, while 400 rows would need
// 32801. With a table, 396 rows give 32729 and 397 would give 32811. One column takes 3 bytes a
// row, so 10922 rows fill exactly 32767.
const GeometryCase kGeometryCases[] = {
    {"eighty_columns_no_table", 80, 32767, false, 399, 399 * 82 + 1},
    {"eighty_columns_with_table", 80, 32767, true, 396, 396 * 82 + 1 + 256},
    {"few_rows_fit_whole", 80, 10, false, 10, 10 * 82 + 1},
    {"one_column", 1, 32767, false, 32766 / 3, 32766 / 3 * 3 + 1},
};

class TextGridGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(TextGridGeometry, RowsPerPageFitTheBuffer)
{
    const GeometryCase& c = GetParam();
    // The table's content plays no part here, as no text is placed; passing it or null is what
    // changes the buffer size.
    unsigned char table[256] = {};
    TextGridDevice grid(nullptr, c.columns, c.rows, c.table ? table : nullptr);
    EXPECT_TRUE(grid.HasGrid());
    EXPECT_EQ(grid.GetRowsPerPage(), c.rowsPerPage);
    EXPECT_EQ(grid.GetBufferSize(), c.bufferSize);
    // Both indexes are -1 until a page is opened and something is placed.
    EXPECT_EQ(grid.GetPageIndex(), -1);
    EXPECT_EQ(grid.GetLastRow(), -1);
    EXPECT_EQ(grid.GetRenderingViewWidth(), c.columns * grid.GetCellWidth());
    // The view height does not follow the row count: it is 32767 for the ten-row case as well.
    EXPECT_EQ(grid.GetRenderingViewHeight(), 32767);
}

INSTANTIATE_TEST_SUITE_P(Buffer, TextGridGeometry, testing::ValuesIn(kGeometryCases),
                         [](const testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

// One text put at (column, row) in cells, with an offset in pixels added to its y.
struct Put {
    int column;
    int row;
    int yOffset;  // in 1/8 of the row height, from the row's top
    std::string text;
};

// The puts run in order on one grid, so a later one writes over an earlier one.
struct PlacingCase {
    const char* name;
    std::vector<Put> puts;
    std::vector<std::string> rows;  // the first rows afterwards
};

// A y between two rows goes to the nearer one: 3/8 above row 1 is still row 1, 5/8 below row 0 is
// row 1, and 5/8 above row 0 is row -1, which is outside. Text at column 76 of 80 has room for 4
// of its 8 letters. The NUL case gives its length of 5 explicitly, because a string built from the
// bare literal would already end at the NUL.
const PlacingCase kPlacingCases[] = {
    {"column_ten_of_empty_row_gets_ten_blanks", {{10, 0, 0, "word"}}, {"          word"}},
    {"inside_longer_row_overwrites_without_shortening", {{0, 0, 0, "abcdefgh"}, {2, 0, 0, "XY"}}, {"abXYefgh"}},
    {"over_the_row_end_extends_it", {{0, 0, 0, "abc"}, {2, 0, 0, "XYZ"}}, {"abXYZ"}},
    {"after_the_row_end_fills_the_gap", {{0, 0, 0, "ab"}, {5, 0, 0, "c"}}, {"ab   c"}},
    {"cut_at_the_last_column", {{76, 0, 0, "abcdefgh"}}, {std::string(76, ' ') + "abcd"}},
    {"exactly_the_column_count", {{0, 0, 0, std::string(80, 'x')}}, {std::string(80, 'x')}},
    {"past_the_last_column_puts_nothing", {{80, 0, 0, "a"}}, {""}},
    {"negative_column_puts_nothing", {{-1, 0, 0, "a"}}, {""}},
    {"above_the_grid_puts_nothing", {{0, 0, -5, "a"}}, {""}},
    {"just_under_half_a_row_up_is_the_row", {{0, 1, -3, "a"}}, {"", "a"}},
    {"five_eighths_of_a_row_down_is_the_next_row", {{0, 0, 5, "a"}}, {"", "a"}},
    {"a_smaller_font_below_the_row_top_keeps_its_row", {{0, 0, 0, "above"}, {0, 1, 3, "below"}}, {"above", "below"}},
    {"nul_ends_the_text", {{0, 0, 0, std::string("ab\0cd", 5)}}, {"ab"}},
    {"control_bytes_become_blanks", {{0, 0, 0, "a\rb\nc\td"}}, {"a b c d"}},
    {"two_rows_independent", {{0, 0, 0, "one"}, {3, 2, 0, "three"}}, {"one", "", "   three"}},
};

class TextGridPlacing : public testing::TestWithParam<PlacingCase> {};

TEST_P(TextGridPlacing, RowsHoldTheText)
{
    const PlacingCase& c = GetParam();
    auto grid = OpenGrid(80, 10);
    // Positions are built from the device's own cell and row size, so the cases hold whatever
    // those sizes are in pixels.
    const int cell = grid->GetCellWidth();
    const int row = grid->GetRowHeight();
    for (const Put& put : c.puts)
        grid->PutText(put.column * cell, put.row * row + put.yOffset * row / 8, put.text.data(),
                      static_cast<int>(put.text.size()));
    // Rows past the end of the expected list are not looked at; an empty string in the list does
    // check that its row stayed empty.
    for (size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(grid->GetRowText(static_cast<int>(i)), c.rows[i]) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(PutText, TextGridPlacing, testing::ValuesIn(kPlacingCases),
                         [](const testing::TestParamInfo<PlacingCase>& info) { return std::string(info.param.name); });

TEST(TextGrid, NothingIsPlacedWhileNoPageIsOpen)
{
    // NextPage is deliberately not called, so PutText has no page to write to and must leave the
    // last row at -1.
    TextGridDevice grid(nullptr, 80, 10, nullptr);
    grid.PutText(0, 0, "a", 1);
    EXPECT_EQ(grid.GetLastRow(), -1);
    EXPECT_EQ(grid.GetRowText(0), "");
}

TEST(TextGrid, RulesLinesAndBulletsAreCharacters)
{
    auto grid = OpenGrid(20, 10);
    const int cell = grid->GetCellWidth();
    const int row = grid->GetRowHeight();
    // A width of about five and a half cells gives five dashes: the part of a cell left over draws
    // nothing.
    grid->DrawHorizontalRule(2 * cell, 0, 5 * cell + cell / 2, 2, true);
    // The line, unlike the rule, puts a dash in every second column: 0, 2, 4 and 6 of its seven
    // cells.
    grid->DrawHorizontalLine(0, row, 7 * cell);
    // The ellipse becomes a single star in the cell of its left edge, here column 1.
    grid->FillEllipse(cell, 2 * row, 5, 5);
    // The rule would reach column 45 but is cut at the grid's 20 columns, which leaves five dashes
    // from column 15.
    grid->DrawHorizontalRule(15 * cell, 3 * row, 30 * cell, 1, false);
    EXPECT_EQ(grid->GetRowText(0), "  -----");
    EXPECT_EQ(grid->GetRowText(1), "- - - -");
    EXPECT_EQ(grid->GetRowText(2), " *");
    EXPECT_EQ(grid->GetRowText(3), std::string(15, ' ') + "-----");
}

TEST(TextGrid, TextIsMeasuredInWholeCells)
{
    TextGridDevice grid(nullptr, 80, 10, nullptr);
    // The narrowest and the widest letters measure the same, since the width is the character
    // count times the cell width.
    EXPECT_EQ(grid.GetTextWidthRaw("iiii", 4), 4 * grid.GetCellWidth());
    EXPECT_EQ(grid.GetTextWidthRaw("WWWW", 4), 4 * grid.GetCellWidth());
    EXPECT_EQ(grid.GetFixedTextWidth("ab", 2), 2 * grid.GetCellWidth());
    EXPECT_EQ(grid.GetFontAscent(), 0);
    EXPECT_EQ(grid.GetFontDescent(), 0);
    EXPECT_TRUE(grid.IsTextDevice());
    EXPECT_TRUE(grid.IsPageDevice());
    EXPECT_EQ(grid.GetResolutionScale(true), 100);
}

// Word widths kept with a text serve only the kind of device that measured them: a text device
// measures afresh, and the font-only device keeps none while word spacing adds to its blanks.
TEST(TextGrid, KeepsNoWordWidthsWhereTheFontDeviceDoes)
{
    TextGridDevice grid(nullptr, 80, 10, nullptr);
    // Kind 0 means that no widths may be kept.
    EXPECT_EQ(OutputStyleDevice(grid).GetWordWidthKind(), 0);
    FontStyleDevice font;
    EXPECT_EQ(font.GetWordWidthKind(), 2);
    font.SetLetterSpacing(3);
    EXPECT_EQ(font.GetWordWidthKind(), 2);
    // Letter spacing leaves the widths keepable, but it is reported with them, because widths
    // measured under another spacing would be wrong.
    EXPECT_EQ(font.GetWordWidthSpacing(), 3);
    font.SetWordSpacing(2.5f);
    EXPECT_EQ(font.GetWordWidthKind(), 0);
    // Word spacing goes back to zero first, so that the negative letter spacing alone accounts for
    // the kind dropping to 0.
    font.SetWordSpacing(0);
    font.SetLetterSpacing(-1);
    EXPECT_EQ(font.GetWordWidthKind(), 0);
}

TEST(TextGrid, FontSettersChangeNothing)
{
    TextGridDevice grid(nullptr, 80, 10, nullptr);
    // Row height and cell width are read before the setters run, so the checks below compare
    // against untouched values.
    const int row = grid.GetRowHeight();
    const int cell = grid.GetCellWidth();
    grid.SetFontSize(60);
    grid.SetBold();
    grid.SetItalic();
    EXPECT_FALSE(grid.IsBold());
    EXPECT_FALSE(grid.IsItalic());
    EXPECT_EQ(grid.GetLineHeight(), row);
    EXPECT_EQ(grid.GetTextWidthRaw("a", 1), cell);
}

TEST(TextGrid, TranslationTableMapsEveryByte)
{
    unsigned char table[256];
    // Lower case letters move down by 32, such as 'a' from 97 to 65; other bytes map to
    // themselves, so the blank and the capital in the text come through unchanged.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 32 : i);
    auto grid = OpenGrid(80, 4, table);
    grid->PutText(0, 0, "mixed Case", 10);
    EXPECT_EQ(grid->GetRowText(0), "MIXED CASE");
    // The table survives a smaller grid.
    TextGridDevice other(nullptr, 80, 32767, table);
    // The table counts towards the buffer size, so shrinking from 396 rows a page to 2 must not
    // lose it. The translated text below shows that it is still in use.
    other.Resize(80 * other.GetCellWidth(), 2 * other.GetRowHeight());
    EXPECT_EQ(other.GetRows(), 2);
    PageRect page;
    ASSERT_TRUE(other.NextPage(&page));
    other.PutText(0, 0, "abc", 3);
    EXPECT_EQ(other.GetRowText(0), "ABC");
}

TEST(TextGrid, ResizeFitsTheGridOnlyBeforeAnythingIsWritten)
{
    TextGridDevice grid(nullptr, 80, 32767, nullptr);
    const int cell = grid.GetCellWidth();
    const int row = grid.GetRowHeight();
    // The width asked for is 200 cells, but the constructor's 80 columns are an upper bound; the
    // height does shrink the grid, and a page then holds all 5 rows.
    grid.Resize(200 * cell, 5 * row);
    EXPECT_EQ(grid.GetColumns(), 80) << "no line grows past the columns asked for";
    EXPECT_EQ(grid.GetRows(), 5);
    EXPECT_EQ(grid.GetRowsPerPage(), 5);
    PageRect page;
    ASSERT_TRUE(grid.NextPage(&page));
    grid.PutText(0, 0, "x", 1);
    grid.Resize(80 * cell, 2 * row);
    EXPECT_EQ(grid.GetRows(), 5) << "a grid with rows written is kept";
    EXPECT_EQ(grid.GetRowText(0), "x");
}

// Pages of a box of `rows` rows; every row holds its number.
std::string WriteNumberedRows(int rows, int* pages)
{
    // tmpfile opens in binary update mode, so the "\r\n" row ends are read back exactly as
    // written.
    std::FILE* file = std::tmpfile();
    std::string text;
    {
        // The device lives in its own block and is gone before the stream is read. It leaves the
        // stream open, so closing it is up to this function.
        TextFileDevice device(file, nullptr, 80, 32767, nullptr);
        const int row = device.GetRowHeight();
        device.Resize(80 * device.GetCellWidth(), rows * row);
        PageRect page;
        *pages = 0;
        // Asking for the next page writes out the one before. The last page is still open when the
        // loop ends, which is why EndPage has to follow.
        while (device.NextPage(&page)) {
            ++*pages;
            // Every row whose text lies inside the page's rectangle, as a painter would.
            for (int r = 0; r < rows; ++r) {
                // y counts from the top of the whole box, not of the page; the device finds the
                // row within the open page.
                const int y = r * row;
                // With 399 rows a page, row 399 starts exactly where the first page ends: it is
                // skipped there and drawn on the second, so no row is drawn twice.
                if (y + row <= page.y || y >= page.y + page.height)
                    continue;
                const std::string label = "row " + std::to_string(r);
                device.PutText(0, y, label.data(), static_cast<int>(label.size()));
            }
        }
        device.EndPage();
        EXPECT_EQ(device.GetOutputStatus(), 1);
    }
    text = Contents(file);
    std::fclose(file);
    return text;
}

TEST(TextFile, EveryRowOfALongPageIsWrittenOnce)
{
    int pages = 0;
    const std::string text = WriteNumberedRows(1000, &pages);
    // The pages hold 399, 399 and 202 rows.
    EXPECT_EQ(pages, 3);  // 399 rows a page
    std::string expected;
    for (int r = 0; r < 1000; ++r)
        expected += "row " + std::to_string(r) + "\r\n";
    EXPECT_EQ(text, expected);
}

TEST(TextFile, BlankRowsAtAPageEndAreWrittenOnlyBeforeText)
{
    std::FILE* file = std::tmpfile();
    {
        TextFileDevice device(file, nullptr, 80, 32767, nullptr);
        const int row = device.GetRowHeight();
        const int perPage = device.GetRowsPerPage();
        // Two full pages and ten rows more make 808 rows, hence three pages, the last without
        // text.
        device.Resize(80 * device.GetCellWidth(), (2 * perPage + 10) * row);
        PageRect page;
        int n = 0;
        while (device.NextPage(&page)) {
            // Text on the first row of the first page and the first row of the second.
            if (n < 2)
                device.PutText(0, n * perPage * row, "text", 4);
            ++n;
        }
        EXPECT_EQ(n, 3);
        device.EndPage();
    }
    // The 398 blank rows after the first text are owed once the second page has text. The blank
    // rows after the second text, on pages two and three, are followed by none and are left out.
    std::string expected = "text\r\n";
    for (int r = 1; r < 399; ++r)
        expected += "\r\n";
    expected += "text\r\n";
    EXPECT_EQ(Contents(file), expected);
    std::fclose(file);
}

TEST(TextFile, ABoxOfNoHeightIsOnePageAndTheLastPageNeedsEndPage)
{
    std::FILE* file = std::tmpfile();
    {
        TextFileDevice device(file, nullptr, 80, 32767, nullptr);
        // A size of zero still leaves a page with usable columns: the text at column 3 is written
        // in full.
        device.Resize(0, 0);
        PageRect page;
        ASSERT_TRUE(device.NextPage(&page));
        device.PutText(3 * device.GetCellWidth(), 0, "end", 3);
        EXPECT_FALSE(device.NextPage(&page));
        // ftell counts bytes still in the stream's buffer too, so 0 means that the device has
        // handed over nothing yet.
        EXPECT_EQ(std::ftell(file), 0) << "the open page is written by EndPage";
        EXPECT_TRUE(device.EndPage());
        EXPECT_EQ(device.GetPageIndex(), -1);
    }
    EXPECT_EQ(Contents(file), "   end\r\n");
    std::fclose(file);
}

TEST(TextFile, AFailedWriteIsReportedWithItsError)
{
    // On Linux, writes to this device fail with ENOSPC, as on a full disk.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // Without a buffer the failure comes back from the write itself; with one, it could stay
    // hidden until a later flush. setvbuf has to come before any other use of the stream.
    std::setvbuf(full, nullptr, _IONBF, 0);
    TextFileDevice device(full, nullptr, 80, 32767, nullptr);
    PageRect page;
    device.Resize(0, device.GetRowHeight());
    ASSERT_TRUE(device.NextPage(&page));
    device.PutText(0, 0, "lost", 4);
    device.EndPage();
    EXPECT_EQ(device.GetOutputStatus(), 2);
    EXPECT_EQ(device.GetOutputError(), ENOSPC);
    std::fclose(full);
}

TEST(TextFile, AStreamOpenedForReadingFails)
{
    // The stream is valid but not writable, so opening the page and placing text succeed and the
    // failure first shows in the output status. The error is only checked to be nonzero, not for a
    // particular value.
    std::FILE* file = std::fopen("/dev/null", "r");
    ASSERT_NE(file, nullptr);
    TextFileDevice device(file, nullptr, 80, 32767, nullptr);
    PageRect page;
    ASSERT_TRUE(device.NextPage(&page));
    device.PutText(0, 0, "x", 1);
    device.EndPage();
    EXPECT_EQ(device.GetOutputStatus(), 2);
    EXPECT_NE(device.GetOutputError(), 0);
    std::fclose(file);
}

}  // namespace
