// tests/layout/tst_TableRecord.cpp
// The table record on its own: border resolution, the width shared out over columns phase by phase, and the grid that rows, cells and spans make.
#include "layout/engine/tables/TableRecord.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tirel::test::NameFromText;

// Values for TableBorder::style. A style of 0 with width -1 is an edge that nobody has set, which
// the cases keep apart from kNone, an edge set to draw nothing.
constexpr uint16_t kNone = 1;
constexpr uint16_t kHidden = 148;
constexpr uint16_t kDotted = 149;
constexpr uint16_t kSolid = 150;
constexpr uint16_t kDouble = 151;
constexpr uint16_t kInset = 155;
constexpr uint16_t kOutset = 156;

// The colour defaults to the same value for both sides, so a case that leaves it out cannot tell
// which edge the colour came from. Cases that care name two different colours. The width is
// narrowed to 16 bits, so it has to stay small.
TableBorder Border(int width, uint16_t style, int32_t colour = 1)
{
    TableBorder b;
    b.width = static_cast<int16_t>(width);
    b.style = style;
    b.colour = colour;
    return b;
}

// Two edges that meet, and the edge that a must hold after the call. With write-back, b must hold
// it too.
struct ResolveCase {
    const char* name;
    TableBorder a;
    TableBorder b;
    bool preferB;
    TableBorder expected;
};

// Where widths and styles tie, the colours 2 and 4 show which edge survived. Traced: a is 4 wide
// with style none and so counts as 0, so b with its width of 1 wins and passes on its inset style
// and colour 5. Hidden works the other way: at width 1 it beats a width of 9, and the result has
// width 0.
const ResolveCase kResolveCases[] = {
    {"both unset give none of width 0", Border(-1, 0, -1), Border(-1, 0, -1), false, Border(0, kNone, -1)},
    {"unset a takes b", Border(-1, 0), Border(2, kSolid, 7), false, Border(2, kSolid, 7)},
    {"unset b leaves a", Border(2, kDotted, 3), Border(-1, 0), true, Border(2, kDotted, 3)},
    {"hidden wins over a wider border", Border(9, kSolid), Border(1, kHidden), false, Border(0, kHidden)},
    {"hidden a wins too", Border(1, kHidden), Border(9, kDouble), true, Border(0, kHidden)},
    {"none and none give none", Border(3, kNone), Border(5, kNone), true, Border(0, kNone)},
    {"none counts as width 0", Border(4, kNone), Border(1, kInset, 5), false, Border(1, kInset, 5)},
    {"the wider border wins", Border(1, kDouble), Border(3, kDotted, 4), false, Border(3, kDotted, 4)},
    {"a wider a stays", Border(3, kInset, 2), Border(2, kDouble, 4), true, Border(3, kInset, 2)},
    {"equal widths: double over solid", Border(3, kSolid, 2), Border(3, kDouble, 4), false, Border(3, kDouble, 4)},
    {"equal widths: outset over inset", Border(2, kOutset, 2), Border(2, kInset, 4), true, Border(2, kOutset, 2)},
    {"equal everything keeps a", Border(2, kSolid, 2), Border(2, kSolid, 4), false, Border(2, kSolid, 2)},
    {"equal everything takes b when preferred", Border(2, kSolid, 2), Border(2, kSolid, 4), true, Border(2, kSolid, 4)},
};

class ResolveBorderCase : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveBorderCase, GivesTheWinningEdgeAndWritesItBackWhenAsked)
{
    const ResolveCase& c = GetParam();
    // ResolveBorder writes its result into its arguments, so both passes start from fresh copies
    // of the case.
    for (const bool writeBack : {false, true}) {
        TableBorder a = c.a;
        TableBorder b = c.b;
        ResolveBorder(a, b, c.preferB, writeBack);
        EXPECT_EQ(a.width, c.expected.width) << writeBack;
        EXPECT_EQ(a.style, c.expected.style) << writeBack;
        EXPECT_EQ(a.colour, c.expected.colour) << writeBack;
        // Without write-back b must come out exactly as it went in. Both arms are const lvalues of
        // one type, so the reference binds to the case itself and not to a temporary.
        const TableBorder& bAfter = writeBack ? c.expected : c.b;
        EXPECT_EQ(b.width, bAfter.width) << writeBack;
        EXPECT_EQ(b.style, bAfter.style) << writeBack;
        EXPECT_EQ(b.colour, bAfter.colour) << writeBack;
    }
}

// gtest accepts only letters, digits and underscores in a parameter name, hence the conversion of
// the sentence. Names in one table must also stay distinct after it, as duplicates are refused.
INSTANTIATE_TEST_SUITE_P(Table, ResolveBorderCase, testing::ValuesIn(kResolveCases),
                         [](const testing::TestParamInfo<ResolveCase>& info) { return NameFromText(info.param.name); });

// A column as measured: minimum, maximum, percentage, fixed width.
struct Column {
    int min;
    int max;
    // 0 stands for a column without a percentage.
    int percent;
    // 0 stands for a column without a fixed width.
    int fixed;
};

// The spacing is a gap before, between and after the columns, so it counts once more than there
// are columns. The expected list has one assigned width per column, in order.
struct DistributeCase {
    const char* name;
    std::vector<Column> columns;
    int spacing;
    int width;
    std::vector<int> expected;
};

// First phase, traced: minima of 10 and 10 leave 280 of 300, split 100 to 300 as 70 and 210, which
// gives 80 and 220. With spacing 2, three gaps leave 594 of 600, and 1 to 2 gives 198 and 396.
// Three empty columns in 100 get 33 each, and the pixel lost to rounding goes to the last one.
const DistributeCase kDistributeCases[] = {
    // 50% of 400: the percentage step gives the column 200, the rest goes to the other.
    {"a percentage takes its share first", {{12, 12, 50, 0}, {12, 12, 0, 0}}, 0, 400, {200, 200}},
    // Given widths 100 and 200 (2 of padding each) in 600 with spacing 2.
    {"fixed widths keep their proportions", {{2, 102, 0, 102}, {2, 202, 0, 202}}, 2, 600, {198, 396}},
    {"first phase: by maximum less minimum", {{10, 110, 0, 0}, {10, 310, 0, 0}}, 0, 300, {80, 220}},
    {"first phase past the maxima", {{10, 110, 0, 0}, {10, 310, 0, 0}}, 0, 500, {130, 370}},
    {"second phase: percentage columns too", {{10, 110, 10, 0}, {10, 110, 0, 0}}, 0, 400, {99, 301}},
    {"third phase: automatic beside fixed", {{10, 10, 0, 50}, {10, 10, 0, 0}}, 0, 200, {50, 150}},
    {"fixed widths that do not fit share alike", {{10, 10, 0, 300}, {10, 10, 0, 300}}, 0, 200, {100, 100}},
    {"zero totals go in equal parts", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 0, 100, {33, 33, 34}},
    {"only percentage columns share the rest", {{10, 10, 20, 0}, {10, 10, 20, 0}}, 0, 100, {50, 50}},
    {"percentages past 100 are scaled", {{0, 0, 80, 0}, {0, 0, 80, 0}}, 0, 100, {50, 50}},
    // 25% of 400 beside a fixed 100: exactly 100, the rest to the column without either.
    {"a percentage beside a fixed width",
     {{12, 100, 0, 100}, {12, 12, 25, 0}, {12, 12, 0, 0}},
     0,
     400,
     {100, 100, 200}},
    {"narrower than the minima keeps the minima", {{100, 200, 0, 0}, {100, 200, 0, 0}}, 0, 150, {100, 100}},
};

class DistributeWidthCase : public testing::TestWithParam<DistributeCase> {};

// The record has no rows here. The column values are filled in by hand as measuring would leave
// them, then combined, then distributed, in that order.
TEST_P(DistributeWidthCase, SharesTheWidthOverTheColumns)
{
    const DistributeCase& c = GetParam();
    TableRecord t;
    t.hSpacing = static_cast<int16_t>(c.spacing);
    // The count and the vector are separate: the vector may be longer than the count, so setting
    // one does not set the other.
    t.columnCount = static_cast<int>(c.columns.size());
    t.columns.resize(c.columns.size());
    for (size_t i = 0; i < c.columns.size(); ++i) {
        t.columns[i].minWidth = c.columns[i].min;
        t.columns[i].maxWidth = c.columns[i].max;
        t.columns[i].percent = c.columns[i].percent;
        t.columns[i].fixedWidth = c.columns[i].fixed;
    }
    t.CombineColumnWidths();
    t.DistributeWidth(c.width);
    std::vector<int> assigned;
    // The gaps are part of the table's width. For two columns with spacing 2 that is 6, and 6 +
    // 198 + 396 is the full 600.
    int64_t sum = int64_t(c.spacing) * (t.columnCount + 1);
    for (const TableColumn& column : t.columns) {
        assigned.push_back(column.assigned);
        sum += column.assigned;
    }
    EXPECT_EQ(assigned, c.expected);
    // Whatever the phases, the columns fill the width unless their minima are wider.
    int64_t minima = int64_t(c.spacing) * (t.columnCount + 1);
    for (const Column& column : c.columns)
        minima += column.min;
    // An exact match, so a pixel lost or gained in rounding fails here even if the split looks
    // right. In the last case the minima of 200 exceed the width of 150, and 200 is the sum to
    // expect.
    EXPECT_EQ(sum, std::max<int64_t>(c.width, minima));
}

INSTANTIATE_TEST_SUITE_P(Table, DistributeWidthCase, testing::ValuesIn(kDistributeCases),
                         [](const testing::TestParamInfo<DistributeCase>& info) {
                             return NameFromText(info.param.name);
                         });

// The grid as text: rows split by '/', each slot "CxR" for a cell starting there (colspan x
// rowspan), '<' covered from the left, '^' covered from above; then "@" and the cursor column.
std::string Describe(const TableRecord& t)
{
    std::ostringstream out;
    for (int r = 0; r < t.RowCount(); ++r) {
        if (r > 0)
            out << '/';
        // A row stores only the slots it has reached, so rows of one table may differ in length
        // and a short row prints fewer slots.
        const std::vector<TableCell>& cells = t.rows[static_cast<size_t>(r)].cells;
        for (size_t c = 0; c < cells.size(); ++c) {
            const TableCell& s = cells[c];
            if (c > 0)
                out << ' ';
            // The row is tested before the colspan, so a slot covered both from the left and from
            // above prints as '^'. The second row under a 2x2 cell therefore reads "^ ^" and not
            // "^ <".
            if (s.startRow != r)
                out << '^';
            else if (s.colspan == 0)
                out << '<';
            else
                out << s.colspan << 'x' << s.rowspan;
        }
    }
    // The blank is written even when there are no rows, which is why a table without any is
    // expected as " @0".
    out << " @" << t.column;
    return out.str();
}

// Runs a script: "R" a new row, "C" a cell of colspan and rowspan 1, "C3" colspan 3, "C2x4"
// colspan 2 and rowspan 4, "F" the table has fixed layout from here. A cell's end moves the
// cursor past it and past covered slots, as the cell end step does.
std::string RunScript(const std::string& script, TableRecord& t)
{
    std::istringstream words(script);
    for (std::string w; words >> w;) {
        if (w == "R") {
            t.NewRow();
        } else if (w == "F") {
            t.automatic = false;
        } else if (w[0] == 'C') {
            // sscanf leaves alone what it does not find: "C3" sets the colspan and keeps the
            // rowspan of 1. It also reads signs, so "C-5x-2" hands negative spans to AddCell.
            int colspan = 1, rowspan = 1;
            if (w.size() > 1)
                std::sscanf(w.c_str() + 1, "%dx%d", &colspan, &rowspan);
            // AddCell answers the column the cell landed in, or a negative number when the cell
            // was dropped. A dropped cell has no slot to read and must leave the cursor where it
            // is.
            const int at = t.AddCell(colspan, rowspan, TableBorderSet(), 80);
            if (at < 0)
                continue;
            // As the cell's measuring marks its column.
            t.columns[static_cast<size_t>(at)].hasCells = true;
            // The span is read back from the grid because AddCell may have cut it: a colspan of 5
            // in a fixed table of two columns is stored as 2, and the cursor goes to 2, not 5. The
            // minimum of 1 keeps the cursor moving.
            t.column = at + std::max<int>(t.Slot(t.row, at).colspan, 1);
            // After the first cell of a row under "C C1x3 C", the cursor at 1 stands on a slot
            // covered from above, so it moves on to 2 and the next cell lands there.
            t.SkipSpannedColumns(&t.column);
        }
    }
    return Describe(t);
}

struct GridCase {
    const char* name;
    const char* script;
    // An empty string means that the grid is not compared and only the column count is.
    const char* expected;
    int columns;
};

// In "R C1x2 C R C" the first cell takes column 0 of both rows, so the cell of the second row
// lands in column 1. The colspan of 5000 has no expected grid, as its text would run to 1000
// slots.
const GridCase kGridCases[] = {
    {"one row of three cells", "R C C C", "1x1 1x1 1x1 @3", 3},
    {"a colspan covers the slots to its right", "R C3 C", "3x1 < < 1x1 @4", 4},
    {"a rowspan covers the slot below", "R C1x2 C R C", "1x2 1x1/^ 1x1 @2", 2},
    {"the cursor skips slots covered from above", "R C C1x3 C R C C R C", "1x1 1x3 1x1/1x1 ^ 1x1/1x1 ^ @2", 3},
    {"a wide rowspan covers its whole span below", "R C2x2 C R C", "2x2 < 1x1/^ ^ 1x1 @3", 3},
    {"a row may have fewer cells than columns", "R C C C R C", "1x1 1x1 1x1/1x1 @1", 3},
    {"a new cell ends a span it lands in", "R C3 R C C", "3x1 < </1x1 1x1 @2", 3},
    {"zero and negative spans count as 1", "R C0x0 C-5x-2", "1x1 1x1 @2", 2},
    {"colspans stop at 1000", "R C5000", "", 1000},
    {"rowspans stop at 65534", "R C1x70000 R", "1x65534/^ @1", 1},
    {"fixed layout cuts a later span at the first row's columns", "R C C F R C5", "1x1 1x1/2x1 < @2", 2},
    {"fixed layout drops cells past the first row's columns", "R C F R C C C", "1x1/1x1 @1", 1},
    {"a cell with no row is dropped", "C C", " @0", 0},
};

class TableGridCase : public testing::TestWithParam<GridCase> {};

TEST_P(TableGridCase, RowsAndCellsMakeTheirSlots)
{
    const GridCase& c = GetParam();
    TableRecord t;
    const std::string grid = RunScript(c.script, t);
    if (*c.expected) {
        EXPECT_EQ(grid, c.expected);
    }
    EXPECT_EQ(t.columnCount, c.columns);
    // The vector may hold more entries than there are columns in use, but never fewer, or a column
    // index below the count could reach past its end.
    EXPECT_GE(t.columns.size(), static_cast<size_t>(t.columnCount));
    for (const TableRow& row : t.rows)
        EXPECT_LE(row.cells.size(), static_cast<size_t>(t.columnCount));
}

INSTANTIATE_TEST_SUITE_P(Table, TableGridCase, testing::ValuesIn(kGridCases),
                         [](const testing::TestParamInfo<GridCase>& info) { return NameFromText(info.param.name); });

// Same form as the grid cases, except that the expected text has no cursor.
struct RemovalCase {
    const char* name;
    const char* script;
    const char* expected;
    int columns;
};

// A column stays if a cell starts in it in some row. In "R C C2 C R C C2 C" cells start in columns
// 0, 1 and 3, so column 2 goes and both spans of 2 become 1. Were a cell of the second row to
// start in column 2, as in the case before the last two, it would stay.
const RemovalCase kRemovalCases[] = {
    {"a span over columns no cell starts in shrinks to 1", "R C3 R C", "1x1/1x1", 1},
    {"columns where a later row starts a cell stay", "R C C2 C R C C C C", "1x1 2x1 < 1x1/1x1 1x1 1x1 1x1", 4},
    {"a rowspan loses the span in each of its rows", "R C C2x2 R C", "1x1 1x2/1x1 ^", 2},
    {"a middle column goes", "R C C2 C R C C2 C", "1x1 1x1 1x1/1x1 1x1 1x1", 3},
};

class RemoveColumnsCase : public testing::TestWithParam<RemovalCase> {};

TEST_P(RemoveColumnsCase, DropsColumnsNoCellStartsIn)
{
    const RemovalCase& c = GetParam();
    TableRecord t;
    // The script also sets hasCells on the columns where cells start, in place of the measuring
    // that does so in a real layout.
    RunScript(c.script, t);
    t.RemoveColumnsWithoutCells();
    std::string grid = Describe(t);
    // The cursor is cut off because these cases say nothing about where it stands after a removal.
    grid = grid.substr(0, grid.rfind(" @"));
    EXPECT_EQ(grid, c.expected);
    EXPECT_EQ(t.columnCount, c.columns);
    // The vector has to shrink with the count here, unlike in the grid cases, where it may be
    // longer.
    EXPECT_EQ(t.columns.size(), static_cast<size_t>(c.columns));
}

INSTANTIATE_TEST_SUITE_P(Table, RemoveColumnsCase, testing::ValuesIn(kRemovalCases),
                         [](const testing::TestParamInfo<RemovalCase>& info) { return NameFromText(info.param.name); });

// The cell at row and column gets one edge of the given width, and kept is the part of it that the
// cell itself must make room for. On a shared edge the upper or left cell takes the larger half: 5
// splits into 3 and 2, and 1 into 1 and 0, so the two parts add up to the whole edge.
struct KeptCase {
    const char* name;
    const char* script;
    int row;
    int column;
    int side;
    int width;
    int kept;
};

// A 2x2 grid (3x3 for inner edges) with one edge of the given width on every cell side.
const KeptCase kKeptCases[] = {
    {"a 3 pixel edge keeps 2 above", "R C C C R C C C R C C C", 0, 1, TableBorderSet::kBottom, 3, 2},
    {"and 1 below", "R C C C R C C C R C C C", 1, 1, TableBorderSet::kTop, 3, 1},
    {"the left cell keeps the larger half", "R C C C R C C C R C C C", 1, 0, TableBorderSet::kRight, 5, 3},
    {"the right cell the smaller", "R C C C R C C C R C C C", 1, 1, TableBorderSet::kLeft, 5, 2},
    {"a 1 pixel edge stays on the upper cell", "R C C C R C C C R C C C", 1, 1, TableBorderSet::kBottom, 1, 1},
    {"and not on the lower", "R C C C R C C C R C C C", 1, 1, TableBorderSet::kTop, 1, 0},
    {"the first row keeps its top whole", "R C C R C C", 0, 1, TableBorderSet::kTop, 3, 3},
    {"the first column keeps its left whole", "R C C R C C", 1, 0, TableBorderSet::kLeft, 3, 3},
    {"the last column keeps its right whole", "R C C R C C", 0, 1, TableBorderSet::kRight, 3, 3},
    {"the last row keeps its bottom whole", "R C C R C C", 1, 0, TableBorderSet::kBottom, 3, 3},
    {"a rowspan to the last row is in the last row", "R C1x2 C R C", 0, 0, TableBorderSet::kBottom, 5, 5},
};

class KeptBorderCase : public testing::TestWithParam<KeptCase> {};

// An edge counts as outer by where the cell ends, not where it starts: the cell from row 0 with
// rowspan 2 ends in the last row, so its bottom edge of 5 is kept whole.
TEST_P(KeptBorderCase, SplitsSharedEdgesAndKeepsOuterOnes)
{
    const KeptCase& c = GetParam();
    TableRecord t;
    t.collapse = true;
    RunScript(c.script, t);
    TableCell& cell = t.SlotForWrite(c.row, c.column);
    // No neighbour gets an edge, so the share has to follow from this edge and the cell's place in
    // the grid.
    cell.borders.side[c.side] = Border(c.width, kSolid);
    EXPECT_EQ(t.KeptBorder(c.row, c.column, c.side), c.kept);
    // A hidden edge takes no room at all, whatever its stored width and whether it is shared or
    // outer.
    cell.borders.side[c.side] = Border(c.width, kHidden);
    EXPECT_EQ(t.KeptBorder(c.row, c.column, c.side), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, KeptBorderCase, testing::ValuesIn(kKeptCases),
                         [](const testing::TestParamInfo<KeptCase>& info) { return NameFromText(info.param.name); });

}  // namespace

namespace {

// Paged layout: a cell's boxes by page. Boxes are only compared here, never touched.
TEST(TableCellPages, ACellAnswersItsBoxOnEachPageAndMovesWithItsRowOnlyWhileOnOnePage)
{
    TableRecord t;
    // The two columns are made before the row, so both cells find theirs in place.
    t.NewColumn(nullptr, 0);
    t.NewColumn(nullptr, 0);
    t.NewRow();
    TableBorderSet none;
    t.AddCell(1, 1, none, 80);
    t.AddCell(1, 1, none, 80);
    // Invented addresses, distinct so that a wrong box shows up. Nothing may dereference them.
    auto* first = reinterpret_cast<LayoutBox*>(0x1000);
    auto* second = reinterpret_cast<LayoutBox*>(0x2000);
    auto* third = reinterpret_cast<LayoutBox*>(0x3000);
    t.SlotForWrite(0, 0).box = first;
    t.SlotForWrite(0, 0).page = 2;
    t.SlotForWrite(0, 1).box = third;
    t.SlotForWrite(0, 1).page = 2;
    // This cell was cut over pages: pagesIndex 0 leads to the first list in cellPages. The slot's
    // own box and page would answer third for page 2 while the list says second, so the checks
    // below tell which of the two was consulted.
    t.SlotForWrite(0, 1).pagesIndex = 0;
    t.cellPages.push_back({{2, second}, {3, third}});
    const TableCell& oneBox = t.Slot(0, 0);
    const TableCell& cut = t.Slot(0, 1);

    EXPECT_EQ(t.CellBoxOnPage(oneBox, 2), first);
    // A page that the cell has no box on gives null.
    EXPECT_EQ(t.CellBoxOnPage(oneBox, 3), nullptr);
    EXPECT_EQ(t.CellBoxOnPage(cut, 2), second);
    EXPECT_EQ(t.CellBoxOnPage(cut, 3), third);
    ASSERT_EQ(t.CellParts(cut).size(), 2u);

    // The row moved whole to page 4: the cell of one box goes with it, the cut one keeps its pages.
    t.MoveRowCells(0, 4);
    EXPECT_EQ(t.CellBoxOnPage(t.Slot(0, 0), 4), first);
    EXPECT_EQ(t.CellBoxOnPage(t.Slot(0, 1), 2), second);
    // The slot's own page must stay as well, not just the list, since the cut cell's parts did not
    // move with the row.
    EXPECT_EQ(t.Slot(0, 1).page, 2);
}

}  // namespace
