// layout/engine/tables/TableRecord.cpp
// The table grid: rows and cells entered, spans distributed over columns, the used width shared out, rows fitted to their cells, collapsing borders.
#include "layout/engine/tables/TableRecord.h"

#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/properties/LayoutProperties.h"
#include "core/memory/NewInCurrentPool.h"
#include "doc/style/BoxStyle.h"

#include <algorithm>
#include <climits>

namespace {

// AddCell clamps spans to these bounds before narrowing them to uint16_t, so an oversized span is
// cut down rather than wrapping round.
constexpr int kMaxColspan = 1000;
constexpr int kMaxRowspan = 65534;
// Style 0, which has no constant here, means that no border was set; ResolveBorder treats it
// differently from kStyleNone, which takes part in the comparison with width 0.
constexpr int kStyleNone = 1;
constexpr int kStyleHidden = 148;
constexpr int kAlignMiddle = 84;
constexpr int kAlignBottom = 69;

// One shared object stands for every slot outside the grid. CellGeometry and SkipSpannedColumns
// recognise it by its address, so it has to be passed on by reference; a copy would look like a
// real slot.
const TableCell& FreeSlot()
{
    static const TableCell free;
    return free;
}

// Half the 32-bit range is the limit, so two clamped values can still be added in 32 bits without
// overflow.
int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}

// Saturates instead of wrapping: 40000 becomes 32767, not a negative width.
int16_t Clamp16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// Shares `amount` out over `n` parts by their weights; equal parts when the weights sum to 0;
// the last part takes what integer division leaves.
template <typename Weight, typename Give>
void ShareOut(int64_t amount, int n, Weight weight, Give give)
{
    // With nothing to share, give is not called at all, so the parts keep their values. A negative
    // amount is shared out like a positive one.
    if (n <= 0 || amount == 0)
        return;
    int64_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum += std::max<int64_t>(weight(i), 0);
    int64_t given = 0;
    for (int i = 0; i < n; ++i) {
        // 10 over three equal weights gives 3, 3 and then 10 - 6 = 4, so the parts add up to the
        // amount exactly. The weight is read again here, after earlier parts were given: give(i)
        // may change what weight(i) reads, but not the weight of a later part, or the parts no
        // longer match the sum.
        const int64_t part = i == n - 1 ? amount - given
            : sum > 0                   ? amount * std::max<int64_t>(weight(i), 0) / sum
                                        : amount / n;
        given += part;
        give(i, part);
    }
}

void MoveContent(LayoutBox* box, int dy)
{
    if (dy == 0)
        return;
    for (LayoutBox* c = box->GetFirstChildBox(); c; c = c->GetNextBox())
        c->SetY(c->GetY() + dy);
}

}  // namespace

// Ranks styles for ResolveBorder when two borders are equally wide; the higher number wins. The
// order is the one CSS sets for collapsing borders, and a style not listed ranks below all of
// these.
int BorderStylePriority(int style)
{
    switch (style) {
    case 151:  // double
        return 8;
    case 150:  // solid
        return 7;
    case 152:  // dashed
        return 6;
    case 149:  // dotted
        return 5;
    case 154:  // ridge
        return 4;
    case 156:  // outset
        return 3;
    case 153:  // groove
        return 2;
    case 155:  // inset
        return 1;
    default:
        return 0;
    }
}

// Settles which of two borders meeting at an edge is drawn and leaves it in a, and in b too with
// writeBack, so that both neighbours hold the same border. An unset border loses to the other one,
// hidden beats the rest, then the greater width wins, then the style's rank, and preferB decides a
// full tie. A 3-pixel dotted border beats a 2-pixel solid one; at 2 pixels each, solid wins with 7
// against 5.
void ResolveBorder(TableBorder& a, TableBorder& b, bool preferB, bool writeBack)
{
    TableBorder result = a;
    if (a.style == 0) {
        if (b.style == 0) {
            result.style = kStyleNone;
            result.width = 0;
        } else {
            result = b;
        }
    } else if (b.style == 0) {
        // a stays.
    } else if (a.style == kStyleHidden || b.style == kStyleHidden) {
        result.style = kStyleHidden;
        result.width = 0;
    } else if (a.style == kStyleNone && b.style == kStyleNone) {
        result.style = kStyleNone;
        result.width = 0;
    } else {
        // A border of style none counts as width 0 whatever width it carries, so a stored width
        // can't make it win over a visible border.
        const int wa = a.style == kStyleNone ? 0 : a.width;
        const int wb = b.style == kStyleNone ? 0 : b.width;
        if (wb > wa) {
            result = b;
        } else if (wb == wa) {
            const int pa = BorderStylePriority(a.style);
            const int pb = BorderStylePriority(b.style);
            if (pb > pa || (pb == pa && preferB))
                result = b;
        }
    }
    a = result;
    if (writeBack)
        b = result;
}

// A cell split over pages has its list of parts in cellPages, found through pagesIndex. With a
// negative or out-of-range index the cell's own page and box make up the single part, and a cell
// without a box has no parts.
std::vector<TableCellPart> TableRecord::CellParts(const TableCell& cell) const
{
    if (cell.pagesIndex >= 0 && static_cast<size_t>(cell.pagesIndex) < cellPages.size())
        return cellPages[static_cast<size_t>(cell.pagesIndex)];
    if (!cell.box)
        return {};
    return {TableCellPart {cell.page, cell.box}};
}

// Touches just the cells that start in this row: slots held from above or from the left are
// skipped, and so are cells with a part list, whose pages are recorded per part.
void TableRecord::MoveRowCells(int r, int page)
{
    if (r < 0 || r >= RowCount())
        return;
    for (TableCell& cell : rows[static_cast<size_t>(r)].cells) {
        if (cell.startRow == r && cell.colspan && cell.pagesIndex < 0)
            cell.page = page;
    }
}

LayoutBox* TableRecord::CellBoxOnPage(const TableCell& cell, int page) const
{
    for (const TableCellPart& part : CellParts(cell)) {
        if (part.page == page)
            return part.box;
    }
    return nullptr;
}

// Reading outside the grid is allowed and yields FreeSlot, so callers may probe any row and column
// without checking bounds first and without growing a row.
const TableCell& TableRecord::Slot(int r, int c) const
{
    if (r < 0 || r >= RowCount() || c < 0)
        return FreeSlot();
    const std::vector<TableCell>& cells = rows[static_cast<size_t>(r)].cells;
    if (static_cast<size_t>(c) >= cells.size())
        return FreeSlot();
    return cells[static_cast<size_t>(c)];
}

// The row must exist, as r is not checked; only the columns grow. Growing can move the row's
// slots, so a reference from an earlier call into the same row is valid only while later calls
// stay within its length.
TableCell& TableRecord::SlotForWrite(int r, int c)
{
    std::vector<TableCell>& cells = rows[static_cast<size_t>(r)].cells;
    if (static_cast<size_t>(c) >= cells.size()) {
        const size_t from = cells.size();
        cells.resize(static_cast<size_t>(c) + 1);
        // New slots are marked as starting in this row, since a smaller startRow would make them
        // look held by a cell from above.
        for (size_t i = from; i < cells.size(); ++i)
            cells[i].startRow = r;
    }
    return cells[static_cast<size_t>(c)];
}

// A colspan of 0 marks a slot covered from the left, so the walk goes left until a slot with a
// span of its own, or column 0.
int TableRecord::CoveringColumn(int r, int c) const
{
    while (c > 0 && Slot(r, c).colspan == 0)
        --c;
    return c;
}

// Goes left to the cell's first column, then up to the row it starts in. For a 2 by 2 cell
// starting at row 1, column 2, asking for row 2, column 3 gives column 2 and then row 1. Changes
// have to land there, because the slots further down are partial copies without the box.
TableCell& TableRecord::CoveringCell(int r, int c)
{
    const int column = CoveringColumn(r, c);
    const int start = Slot(r, column).startRow;
    return SlotForWrite(start >= 0 && start <= r ? start : r, column);
}

// Opens a row and carries down the slots of cells that reach into it. A slot's rowspan counts the
// rows left including its own, so a cell spanning 3 rows reads 3, 2 and 1 on the way down;
// RowHeights relies on the 1 to recognise the cell's last row.
void TableRecord::NewRow()
{
    column = 0;
    const int index = RowCount();
    // References into rows are taken after this call, since adding a row can move the existing
    // ones.
    rows.emplace_back();
    TableRow& added = rows.back();
    if (index > 0) {
        // Slots below cells that span further rows are covered from above.
        const std::vector<TableCell>& above = rows[static_cast<size_t>(index - 1)].cells;
        // The new row is made just long enough for the last slot held from above; AddCell extends
        // it as cells arrive.
        size_t last = 0;
        for (size_t c = 0; c < above.size(); ++c) {
            if (above[c].rowspan >= 2)
                last = c + 1;
        }
        added.cells.resize(last);
        for (size_t c = 0; c < last; ++c) {
            TableCell& slot = added.cells[c];
            slot.startRow = index;
            if (above[c].rowspan >= 2) {
                // Only the spans, the starting row and the borders are carried down. The box and
                // the widths stay in the starting slot, which startRow leads back to.
                slot.rowspan = static_cast<uint16_t>(above[c].rowspan - 1);
                slot.colspan = above[c].colspan;
                slot.startRow = above[c].startRow;
                slot.borders = above[c].borders;
            }
        }
    }
    // SkipSpannedColumns reads the member row, so it has to be set before the call.
    row = index;
    SkipSpannedColumns(&column);
}

// Places a cell at the current column of the current row and returns that column, or -1 when there
// is no current row or when a fixed layout has no column left. The column position is not moved on
// here.
int TableRecord::AddCell(int colspan, int rowspan, const TableBorderSet& borders, int verticalAlign)
{
    colspan = std::clamp(colspan, 1, kMaxColspan);
    rowspan = std::clamp(rowspan, 1, kMaxRowspan);
    if (row < 0 || row >= RowCount())
        return -1;
    // Fixed layout: the first row makes the columns; a later row's span stops at them.
    if (!automatic && row > 0) {
        if (column >= columnCount)
            return -1;
        // With 4 columns and the position at column 3, a colspan of 3 is cut to 1.
        colspan = std::min(colspan, columnCount - column);
    }
    const int end = column + colspan;
    if (end > columnCount) {
        columnCount = end;
        if (columns.size() < static_cast<size_t>(end))
            columns.resize(static_cast<size_t>(end));
    }
    // Growing the row to its final length first keeps the reference to the cell valid while the
    // covered slots are written.
    SlotForWrite(row, end - 1);
    TableCell& cell = SlotForWrite(row, column);
    cell = TableCell();
    cell.colspan = static_cast<uint16_t>(colspan);
    cell.rowspan = static_cast<uint16_t>(rowspan);
    cell.borders = borders;
    cell.verticalAlign = static_cast<uint16_t>(verticalAlign);
    cell.startRow = row;
    for (int c = column + 1; c < end; ++c) {
        TableCell& covered = SlotForWrite(row, c);
        // A slot still held by a cell from a row above keeps its contents where the new cell's
        // span runs over it.
        if (covered.startRow != row)
            continue;
        covered = TableCell();
        covered.colspan = 0;
        // NewRow carries slots down one by one, so a covered slot needs the cell's rowspan as
        // well, or the lower rows would have a gap beneath it.
        covered.rowspan = static_cast<uint16_t>(rowspan);
        covered.startRow = row;
        if (collapse)
            covered.borders = borders;
    }
    // When the new cell is narrower than what stood here before, the slot after it may still be
    // marked as covered. CoveringColumn would then walk left into the new cell, so the slot gets a
    // span of its own.
    if (end < static_cast<int>(rows[static_cast<size_t>(row)].cells.size())) {
        TableCell& after = SlotForWrite(row, end);
        if (after.colspan == 0 && after.startRow == row)
            after.colspan = 1;
    }
    return column;
}

// Appends a column at columnCount. The vector may already be longer than that, so the entry is
// reset before use and the vector is not shortened.
void TableRecord::NewColumn(const TableBorderSet* borders, int verticalAlign)
{
    columns.resize(std::max(columns.size(), static_cast<size_t>(columnCount) + 1));
    TableColumn& added = columns[static_cast<size_t>(columnCount)];
    added = TableColumn();
    if (borders)
        added.borders = *borders;
    added.verticalAlign = static_cast<uint16_t>(verticalAlign);
    ++columnCount;
}

// Moves the position to the next column where the current row can take a cell: past the end of its
// slots, or at a slot that starts in this row. If columns 0 and 1 are held from above, 0 becomes
// 2.
void TableRecord::SkipSpannedColumns(int* c) const
{
    // Slots of cells from rows above, and slots covered from the left, are passed.
    while (true) {
        const TableCell& slot = Slot(row, *c);
        if (&slot == &FreeSlot())
            return;
        if (slot.startRow == row && slot.colspan != 0)
            return;
        ++*c;
    }
}

// Raises the columns under a spanning cell until their sums cover what the cell asks for; a sum
// that is already large enough is left alone. The columns from first up to the cell's colspan must
// exist, which CombineColumnWidths checks before calling.
void TableRecord::DistributeSpan(const TableCell& cell, int first)
{
    const int s = cell.colspan;
    const int spacing = collapse ? 0 : hSpacing;
    auto col = [&](int i) -> TableColumn& { return columns[static_cast<size_t>(first + i)]; };
    int64_t sumPercent = 0, sumMax = 0, sumMin = 0, sumFixed = 0, sumRoom = 0;
    int withPercent = 0;
    for (int i = 0; i < s; ++i) {
        sumPercent += col(i).percent;
        sumMax += col(i).maxWidth;
        sumMin += col(i).minWidth;
        sumFixed += col(i).fixedWidth;
        sumRoom += col(i).maxWidth - col(i).minWidth;
        withPercent += col(i).percent > 0;
    }
    // The gaps inside the span belong to the cell's width. With a spacing of 2 and 3 columns, 4
    // pixels are covered before any column has to grow.
    const int64_t between = int64_t(spacing) * (s - 1);
    // Percentages.
    if (cell.percent > sumPercent) {
        const int64_t extra = cell.percent - sumPercent;
        // When all columns have a percentage, they grow roughly in proportion. The added ones make
        // up for rounding down, so the sum doesn't fall short: 10 and 30 under a cell of 60 become
        // 16 and 46.
        if (withPercent == s && sumPercent > 0) {
            for (int i = 0; i < s; ++i)
                col(i).percent = Clamp32(col(i).percent + extra * (col(i).percent + 1) / sumPercent + 1);
        } else if (withPercent < s) {
            // The columns are picked before any of them gets its part.
            std::vector<int> without;
            for (int i = 0; i < s; ++i) {
                if (col(i).percent == 0)
                    without.push_back(i);
            }
            // Columns that have a percentage keep it, and the others split the difference equally:
            // a cell of 50 over 20, 0 and 0 gives 20, 15 and 15.
            ShareOut(
                extra, static_cast<int>(without.size()), [](int) { return 0; },
                [&](int k, int64_t part) {
                    TableColumn& c = col(without[static_cast<size_t>(k)]);
                    c.percent = Clamp32(part);
                });
        }
    }
    // Maxima, in proportion to the columns' maxima.
    if (cell.maxWidth > sumMax + between) {
        ShareOut(
            cell.maxWidth - sumMax - between, s, [&](int i) { return col(i).maxWidth; },
            [&](int i, int64_t part) { col(i).maxWidth = Clamp32(col(i).maxWidth + part); });
    }
    // Minima: first where the maxima leave room, then in equal parts.
    if (cell.minWidth > sumMin + between) {
        // Take minima of 10 and 10 and maxima of 20 and 30 under a cell whose minimum is 35,
        // without spacing. 15 pixels are missing, the rooms are 10 and 20, and the columns get 5
        // and 10, ending at 15 and 20.
        const int64_t missing = cell.minWidth - sumMin - between;
        int64_t given = 0;
        if (sumRoom > 0) {
            for (int i = 0; i < s; ++i) {
                const int64_t room = col(i).maxWidth - col(i).minWidth;
                const int64_t part = sumRoom >= missing ? missing * room / sumRoom : room;
                col(i).minWidth = Clamp32(col(i).minWidth + part);
                given += part;
            }
        }
        ShareOut(
            missing - given, s, [](int) { return 0; },
            [&](int i, int64_t part) { col(i).minWidth = Clamp32(col(i).minWidth + part); });
        // Raised minima must not pass the assigned width or the maximum, since DistributeWidth
        // works with the difference of maximum and minimum as room to grow.
        for (int i = 0; i < s; ++i) {
            col(i).assigned = std::max(col(i).assigned, col(i).minWidth);
            col(i).maxWidth = std::max(col(i).maxWidth, col(i).minWidth);
        }
    }
    // Fixed widths.
    if (cell.fixedWidth > sumFixed + between) {
        ShareOut(
            cell.fixedWidth - sumFixed - between, s, [&](int i) { return col(i).maxWidth - col(i).minWidth; },
            [&](int i, int64_t part) { col(i).fixedWidth = Clamp32(col(i).fixedWidth + part); });
    }
}

// Brings COL widths and spanning cells into the columns, then adds the columns up into minWidth,
// maxWidth and percentSum. DistributeWidth starts from these sums, so this has to run before it,
// and after the widths of single-column cells have been merged.
void TableRecord::CombineColumnWidths()
{
    if (columns.size() < static_cast<size_t>(columnCount))
        columns.resize(static_cast<size_t>(columnCount));
    // A COL's width counts as a width of every cell of its column.
    for (int c = 0; c < columnCount; ++c) {
        TableColumn& column = columns[static_cast<size_t>(c)];
        column.fixedWidth = std::max(column.fixedWidth, column.givenWidth);
        column.percent = std::max(column.percent, column.givenPercent);
        column.maxWidth = std::max(column.maxWidth, column.fixedWidth);
    }
    // Spanning cells, by span size in increasing order.
    if (automatic && pendingSpan >= 2) {
        RemoveColumnsWithoutCells();
        // Read after the removal of columns, which can shorten spans and sets pendingSpan back to
        // 2. Starting from the earlier value could pass over spans that became smaller.
        int span = pendingSpan;
        while (span > 0) {
            int next = 0;
            for (int r = 0; r < RowCount(); ++r) {
                const std::vector<TableCell>& cells = rows[static_cast<size_t>(r)].cells;
                for (size_t c = 0; c < cells.size(); ++c) {
                    const TableCell& cell = cells[c];
                    if (cell.startRow != r || cell.colspan < 2)
                        continue;
                    // One pass handles one span size and also finds the next larger one in use.
                    // With spans of 2 and 5 the passes run for 2 and 5, then next stays 0 and the
                    // loop ends. Going from narrow to wide lets a wide cell count what narrower
                    // ones already added to its columns.
                    if (cell.colspan == span && static_cast<int>(c) + span <= columnCount)
                        DistributeSpan(cell, static_cast<int>(c));
                    else if (cell.colspan > span && (next == 0 || cell.colspan < next))
                        next = cell.colspan;
                }
            }
            span = next;
        }
        // The spans are now part of the column widths, so a further call doesn't go through them
        // again until pendingSpan is set anew.
        pendingSpan = 0;
    }
    // Separate borders leave a gap before each column and one after the last: 3 columns with a
    // spacing of 2 take 8 pixels.
    const int64_t spacing = collapse ? 0 : int64_t(hSpacing) * (columnCount + 1);
    int64_t tmin = spacing, tmax = spacing, fixed = spacing, percent = 0;
    for (int c = 0; c < columnCount; ++c) {
        const TableColumn& column = columns[static_cast<size_t>(c)];
        tmin += column.minWidth;
        tmax += column.maxWidth;
        fixed += column.fixedWidth;
        percent += column.percent;
    }
    minWidth = Clamp32(tmin);
    // Fixed widths can add up to more than the maxima after spans were distributed, so the larger
    // sum counts.
    maxWidth = Clamp32(std::max(tmax, fixed));
    percentSum = Clamp32(percent);
}

// Starts the columns at their minima and hands out what remains of the width in steps, with A as
// the running total including spacing. Columns don't go below their minima, so a table asked to be
// narrower than that stays wider than width. The steps also change the columns' minima, maxima,
// percentages and fixed widths, so a second call without rebuilding them starts from different
// figures.
void TableRecord::DistributeWidth(int width)
{
    const int n = columnCount;
    if (n <= 0)
        return;
    if (columns.size() < static_cast<size_t>(n))
        columns.resize(static_cast<size_t>(n));
    auto col = [&](int i) -> TableColumn& { return columns[static_cast<size_t>(i)]; };
    const int64_t W = width;
    const int64_t spacing = collapse ? 0 : int64_t(hSpacing) * (n + 1);
    int64_t tmin = minWidth;
    int64_t tmax = maxWidth;
    // The surplus over the minima. Percentages are handled only while it is positive, which also
    // protects the division by E below.
    const int64_t E = W - tmin;
    for (int i = 0; i < n; ++i)
        col(i).assigned = col(i).minWidth;
    // 1-2. Percentages take their share of the width first.
    if (percentSum > 0 && E > 0) {
        int64_t sum = 0;
        for (int i = 0; i < n; ++i)
            sum += col(i).percent;
        // What each column lacks of its share, kept exact: the percentage of E it becomes is
        // rounded down, and E times that again would lose a pixel or two.
        std::vector<int64_t> lacking(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            TableColumn& c = col(i);
            if (c.percent <= 0)
                continue;
            // Percentages adding up to more than 100 are scaled down: 80 and 80 count as 50 each.
            const int64_t p = sum > 100 ? int64_t(c.percent) * 100 / sum : c.percent;
            const int64_t share = W * p / 100;
            lacking[static_cast<size_t>(i)] = std::max<int64_t>(share - c.minWidth, 0);
            // From here on percent means a share of the surplus E. With a width of 400, a column
            // of 25 percent should get 100; its minimum is 40, so it lacks 60, and with a surplus
            // of 200 its percentage becomes 30. A column whose minimum already reaches its share
            // drops to 0 and is treated below like one without a percentage.
            c.percent = share > c.minWidth ? Clamp32((share - c.minWidth) * 100 / E) : 0;
        }
        sum = 0;
        for (int i = 0; i < n; ++i)
            sum += col(i).percent;
        for (int i = 0; i < n; ++i) {
            TableColumn& c = col(i);
            if (c.percent <= 0)
                continue;
            const int64_t p = sum > 100 ? int64_t(c.percent) * 100 / sum : c.percent;
            const int64_t part = sum > 100 ? E * p / 100 : lacking[static_cast<size_t>(i)];
            // Capped by what is left, so raising the minima for percentages can't push their sum
            // over the width.
            const int64_t add = std::min(part, W - tmin);
            if (add > 0) {
                c.assigned = Clamp32(c.assigned + add);
                c.minWidth = Clamp32(c.minWidth + add);
                tmin += add;
                // tmax has to follow the raised maxima as tmin follows the minima, because their
                // difference D is the divisor when room is shared out later.
                if (c.maxWidth < c.minWidth) {
                    tmax += c.minWidth - c.maxWidth;
                    c.maxWidth = c.minWidth;
                }
                if (c.fixedWidth > 0 && c.fixedWidth < c.minWidth)
                    c.fixedWidth = c.minWidth;
            }
        }
    }
    int64_t A = spacing;
    int automaticColumns = 0;
    for (int i = 0; i < n; ++i) {
        A += col(i).assigned;
        // Counted before step 3, which makes fixed widths into minima; afterwards those columns
        // would pass this test as well.
        automaticColumns += col(i).fixedWidth <= col(i).minWidth;
    }
    // What each column could grow by from its content before fixed widths raise minima: the
    // last phase shares by it.
    std::vector<int64_t> room(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        room[static_cast<size_t>(i)] = std::max<int64_t>(col(i).maxWidth - col(i).minWidth, 0);
    // 3. Fixed widths, when they all fit.
    if (A < W) {
        int64_t S = spacing;
        for (int i = 0; i < n; ++i)
            S += std::max(col(i).fixedWidth, col(i).minWidth);
        // Fixed widths are honoured together or not at all: they apply only if they fit along with
        // the minima of the other columns. With minima of 40 and 50, a fixed width of 100 on the
        // first and a width of 300, the sum is 150, and the first column goes from 40 to 100.
        if (S <= W) {
            for (int i = 0; i < n && S > tmin; ++i) {
                TableColumn& c = col(i);
                if (c.fixedWidth <= c.minWidth)
                    continue;
                A += c.fixedWidth - c.assigned;
                tmin += c.fixedWidth - c.minWidth;
                c.assigned = c.minWidth = c.fixedWidth;
                if (c.maxWidth < c.minWidth) {
                    tmax += c.minWidth - c.maxWidth;
                    c.maxWidth = c.minWidth;
                }
            }
        }
    }
    // Growth in the phases below goes through here, so that A stays equal to the spacing plus the
    // assigned widths.
    auto add = [&](int i, int64_t part) {
        col(i).assigned = Clamp32(col(i).assigned + part);
        A += part;
    };
    // 4. The rest, in up to four phases.
    const int64_t D = tmax - tmin;
    if (A < W && D > 0) {
        const int64_t R = W - A;
        for (int i = 0; i < n; ++i) {
            // D also counts the room of percentage columns, so their part stays undistributed for
            // the next phase. With a room of 10 here, 30 in a percentage column and 20 pixels to
            // give, this column gets 5; the next phase splits 15 into 3 and 11, and the last pixel
            // passes on to the phases after it.
            if (col(i).percent == 0)
                add(i, (col(i).maxWidth - col(i).minWidth) * R / D);
        }
    }
    if (A < W && D > 0) {
        const int64_t R = W - A;
        for (int i = 0; i < n; ++i)
            add(i, (col(i).maxWidth - col(i).minWidth) * R / D);
    }
    // Applies only to a mix of columns, where some have a fixed width beyond their minimum and
    // others don't.
    if (A < W && automaticColumns > 0 && automaticColumns < n) {
        const int64_t R = W - A;
        // Columns without a fixed width, those without a percentage first: a percentage
        // column has its share already.
        std::vector<int> open;
        int64_t sum = 0;
        // The second round runs only if the first found no column, so no column is listed twice.
        for (const bool takePercent : {false, true}) {
            for (int i = 0; i < n; ++i) {
                if (col(i).fixedWidth == 0 && (takePercent || col(i).percent == 0)) {
                    open.push_back(i);
                    sum += col(i).assigned;
                }
            }
            if (!open.empty())
                break;
        }
        if (sum > 0) {
            for (size_t k = 0; k < open.size(); ++k) {
                // The last column takes all that is missing instead of its own rounded share, so
                // the total meets the width exactly.
                if (k + 1 == open.size())
                    add(open[k], W - A);
                else
                    add(open[k], R * col(open[k]).assigned / sum);
            }
        }
    }
    if (A < W) {
        // Columns with a percentage have their share already: the rest goes to the others
        // while there are any, by what their content could still take (so given widths keep
        // their proportions), else by their widths, else in equal parts.
        std::vector<int> takers;
        for (int i = 0; i < n; ++i) {
            if (col(i).percent == 0)
                takers.push_back(i);
        }
        if (takers.empty()) {
            for (int i = 0; i < n; ++i)
                takers.push_back(i);
        }
        const int count = static_cast<int>(takers.size());
        int64_t roomSum = 0;
        int64_t widthSum = 0;
        for (const int i : takers) {
            roomSum += room[static_cast<size_t>(i)];
            widthSum += col(i).assigned;
        }
        // The amount is worked out before the first add changes A, and ShareOut gives the rounding
        // remainder to the last taker, so A ends at W. A remainder of 8 over rooms of 30 and 10 is
        // split into 6 and 2.
        ShareOut(
            W - A, count,
            [&](int k) -> int64_t {
                const int i = takers[static_cast<size_t>(k)];
                return roomSum > 0 ? room[static_cast<size_t>(i)] : widthSum > 0 ? col(i).assigned : 0;
            },
            [&](int k, int64_t part) { add(takers[static_cast<size_t>(k)], part); });
    }
    // 5. Too wide: columns above their minimum give width back.
    if (A > W) {
        int64_t excess = A - W;
        for (int i = 0; i < n && excess > 0; ++i) {
            TableColumn& c = col(i);
            const int64_t room = c.assigned - c.minWidth;
            // Columns give back from the left, each down to its minimum at most. Excess still left
            // at the end remains in the table's width.
            const int64_t take = std::min(room, excess);
            if (take > 0) {
                c.assigned = Clamp32(c.assigned - take);
                excess -= take;
            }
        }
    }
}

// Works out where a cell of the current row begins and how far it reaches; the outer width
// includes the margin. With a spacing of 2, a 50-pixel column held from above and a 30-pixel cell
// beside it, the margin is 2 + 50 + 2 = 54 and the outer width 84. The assigned widths are used as
// they stand, so they must be settled before this is called.
void TableRecord::CellGeometry(int c, int* leftMargin, int* outerWidth) const
{
    const int spacing = collapse ? 0 : hSpacing;
    int64_t margin = spacing;
    // Columns to the left held by cells of rows above: the cell starts past them.
    for (int k = c - 1; k >= 0; --k) {
        // The walk stops at the first slot belonging to this row, since the margin covers just the
        // held columns directly to the left.
        const TableCell& slot = Slot(row, k);
        if (&slot == &FreeSlot() || slot.startRow == row)
            break;
        margin +=
            int64_t(k < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(k)].assigned : 0) + spacing;
    }
    const TableCell& cell = Slot(row, c);
    const int span = std::max<int>(cell.colspan, 1);
    int64_t width = 0;
    for (int k = c; k < c + span && k < static_cast<int>(columns.size()); ++k)
        width += columns[static_cast<size_t>(k)].assigned;
    width += int64_t(spacing) * (span - 1);
    *leftMargin = Clamp16(margin);
    *outerWidth = Clamp16(margin + width);
}

// Makes the row tall enough for given heights and for spanning cells that end here, then stretches
// the cells to the row's bottom edge and aligns their content. lastRow ends spans that would run
// on past the final row.
void TableRecord::RowHeights(LayoutBox* rowBox, int r, bool lastRow)
{
    if (!rowBox || r < 0 || r >= RowCount())
        return;
    const int32_t rowY = rowBox->GetAbsY();
    const int count = static_cast<int>(rows[static_cast<size_t>(r)].cells.size());
    // Each growth of the row starts the cells over, so every cell sees the final height. A row
    // grows at most once per cell, so the passes are bounded.
    for (int pass = 0; pass <= count; ++pass) {
        bool grew = false;
        for (int c = 0; c < count && !grew;) {
            const TableCell slot = Slot(r, c);
            if (slot.colspan == 0) {
                ++c;
                continue;
            }
            const int start = slot.startRow;
            // The slot in this row tells how many rows remain, while the box, the given height and
            // the alignment are kept at the row where the cell starts.
            TableCell& cell = SlotForWrite(start >= 0 && start <= r ? start : r, c);
            LayoutBox* box = cell.box;
            c += slot.colspan;
            if (!box)
                continue;
            const int32_t top = box->GetAbsY() - rowY;
            const int32_t bottom = top + box->GetHeight();
            const int32_t rowHeight = rowBox->GetHeight();
            if (cell.rowspan == 1 && cell.height != INT32_MIN && cell.height >= 0 && top + cell.height > rowHeight) {
                rowBox->SetHeight(top + cell.height);
                grew = true;
            } else if (bottom > rowHeight && ((slot.rowspan >= 2 && lastRow) || (slot.rowspan == 1 && start < r))) {
                rowBox->SetHeight(bottom);
                grew = true;
            } else if (bottom < rowHeight) {
                const int32_t d = rowHeight - bottom;
                box->SetHeight(box->GetHeight() + d);
                // A cell spanning further rows grows row by row; its content moves once, at
                // the row it ends in, by all it grew.
                if (slot.rowspan == 1 || lastRow) {
                    const int32_t grown = d + cell.grownUnaligned;
                    // Cleared so that another pass over this row moves the content only by height
                    // added since. A cell that grew 10 in an earlier row and 20 here has 30 to
                    // align by, and middle alignment moves its content by 15.
                    cell.grownUnaligned = 0;
                    if (cell.verticalAlign == kAlignMiddle)
                        MoveContent(box, grown / 2);
                    else if (cell.verticalAlign == kAlignBottom)
                        MoveContent(box, grown);
                } else {
                    cell.grownUnaligned += d;
                }
            }
        }
        if (!grew)
            return;
    }
}

// Builds a closed box for a cell without content and stores it in the slot of the current row, so
// later steps such as RowHeights find a box there. Its width comes from CellGeometry, and its font
// figures are copied from the row if the row has properties.
LayoutBox* TableRecord::MakeEmptyCellBox(HTMLayoutInfo& /*info*/, LayoutBox* rowBox, int c, bool withBorder)
{
    int margin = 0, outer = 0;
    CellGeometry(c, &margin, &outer);
    LayoutProperties* p = LayoutProperties::New();
    if (const LayoutProperties* rp = rowBox->GetLayoutProperties()) {
        p->lineHeight = rp->lineHeight;
        p->fontAscent = rp->fontAscent;
        p->fontDescentPlusOne = rp->fontDescentPlusOne;
    }
    p->marginLeft = static_cast<int16_t>(margin);
    if (withBorder) {
        // A 1-pixel solid grey border on every side, in the current pool as box styles are.
        auto* style = NewInCurrentPool<BoxStyle>();
        style->main = NewInCurrentPool<BoxStyleMain>();
        auto* border = NewInCurrentPool<BoxBorder>();
        for (BoxBorder::Edge& edge : border->sides) {
            // The width sits in the low bits and the low four bits of the style code above bit 11:
            // 150 & 0xF is 6, which gives 24576, and with the width 24577.
            edge.word = static_cast<uint16_t>(1 | (150 & 0xF) << 12);
            edge.colour = (200 << 16) | (200 << 8) | 200 | 0x2000000;
        }
        style->main->border = border;
        p->style = style;
    }
    BoxGeometry geometry;
    geometry.width = outer;
    // The box has no content, so its height is just the top and bottom border of one pixel each.
    geometry.height = withBorder ? 2 : 0;
    geometry.fixedWidth = 1;
    auto* box = new BlockBox(nullptr, rowBox, true, &geometry, p, false, true);
    LayoutProperties::Release(p);
    box->SetFlag(LayoutBox::FlagFixedWidth, true);
    box->SetFlag(LayoutBox::FlagClosed, true);
    TableCell& slot = SlotForWrite(row, c);
    slot.box = box;
    return box;
}

// Goes through the cells row by row and settles a shared edge from the cell below or to the right
// of it, writing the result into both cells. That is why right and bottom are compared here only
// with the table's own border; inner ones are settled when the later neighbour is reached. On a
// full tie the cell above or to the left wins, and a cell wins over the table.
void TableRecord::ResolveCollapsedBorders()
{
    const int n = RowCount();
    for (int r = 0; r < n; ++r) {
        std::vector<TableCell>& cells = rows[static_cast<size_t>(r)].cells;
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            TableCell& cell = cells[static_cast<size_t>(c)];
            if (cell.startRow != r || cell.colspan == 0)
                continue;
            TableBorderSet& b = cell.borders;
            const int end = c + cell.colspan;
            // This can lie beyond the last row when the rowspan is larger than the rows that
            // follow, so the test below uses >= and the cell still meets the table's bottom
            // border.
            const int lastRowOfCell = r + cell.rowspan - 1;
            // Top: the cell above (its bottom edge), or the table's top.
            if (r == 0) {
                ResolveBorder(b.side[TableBorderSet::kTop], tableBorder.side[TableBorderSet::kTop], false, false);
            } else {
                TableCell& above = CoveringCell(r - 1, c);
                ResolveBorder(b.side[TableBorderSet::kTop], above.borders.side[TableBorderSet::kBottom], true, true);
            }
            // Left: the cell to the left (its right edge), or the table's left.
            if (c == 0) {
                ResolveBorder(b.side[TableBorderSet::kLeft], tableBorder.side[TableBorderSet::kLeft], false, false);
            } else {
                TableCell& left = CoveringCell(r, c - 1);
                ResolveBorder(b.side[TableBorderSet::kLeft], left.borders.side[TableBorderSet::kRight], true, true);
            }
            if (end >= columnCount)
                ResolveBorder(b.side[TableBorderSet::kRight], tableBorder.side[TableBorderSet::kRight], false, false);
            if (lastRowOfCell >= n - 1)
                ResolveBorder(b.side[TableBorderSet::kBottom], tableBorder.side[TableBorderSet::kBottom], false, false);
        }
    }
}

// Tells how much of a collapsed border a cell carries itself. A shared border is split with the
// odd pixel going to the cell above or to the left: of 3 pixels, its right side keeps 2 and the
// neighbour's left side 1. At the table's edge the cell carries the whole width. The halves add up
// only if both cells hold the same border, so ResolveCollapsedBorders has to run first.
int TableRecord::KeptBorder(int r, int c, int side) const
{
    const TableCell& cell = Slot(r, c);
    const TableBorder& b = cell.borders.side[side];
    if (b.style == 0 || b.style == kStyleNone || b.style == kStyleHidden)
        return 0;
    const int w = std::max<int>(b.width, 0);
    switch (side) {
    case TableBorderSet::kTop:
        return r == 0 ? w : w / 2;
    case TableBorderSet::kLeft:
        return c == 0 ? w : w / 2;
    case TableBorderSet::kRight:
        return c + std::max<int>(cell.colspan, 1) >= columnCount || w <= 1 ? w : (w + 1) / 2;
    default:
        return r + std::max<int>(cell.rowspan, 1) >= RowCount() || w <= 1 ? w : (w + 1) / 2;
    }
}

// Only raises the column's figures, so cells can be merged in any order. A column that doesn't
// exist is ignored.
void TableRecord::MergeIntoColumn(const TableCell& cell, int c)
{
    if (c < 0 || static_cast<size_t>(c) >= columns.size())
        return;
    TableColumn& column = columns[static_cast<size_t>(c)];
    column.minWidth = std::max<int32_t>(column.minWidth, cell.minWidth);
    column.maxWidth = std::max<int32_t>(column.maxWidth, cell.maxWidth);
    column.percent = std::max<int32_t>(column.percent, cell.percent);
    column.fixedWidth = std::max<int32_t>(column.fixedWidth, cell.fixedWidth);
    column.assigned = std::max(column.assigned, column.minWidth);
    column.maxWidth = std::max(column.maxWidth, column.fixedWidth);
}

// Rebuilds the column figures from cells widened by their kept borders; the old figures are
// cleared because they were made without them. The cells are changed in place, so a second run
// would add the borders twice. In automatic layout, spanning cells are widened here but reach the
// columns through CombineColumnWidths, which has to follow.
void TableRecord::AddCollapsedBorderWidths()
{
    for (TableColumn& column : columns) {
        column.minWidth = column.maxWidth = column.percent = column.fixedWidth = column.assigned = 0;
    }
    for (int r = 0; r < RowCount(); ++r) {
        std::vector<TableCell>& cells = rows[static_cast<size_t>(r)].cells;
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            TableCell& cell = cells[static_cast<size_t>(c)];
            if (cell.startRow != r || cell.colspan == 0)
                continue;
            const int add = KeptBorder(r, c, TableBorderSet::kLeft) + KeptBorder(r, c, TableBorderSet::kRight);
            cell.minWidth = Clamp16(int64_t(cell.minWidth) + add);
            cell.maxWidth = Clamp16(int64_t(cell.maxWidth) + add);
            // A fixed width of 0 means none is given, and adding the border would turn it into a
            // real one.
            if (cell.fixedWidth > 0)
                cell.fixedWidth = Clamp16(int64_t(cell.fixedWidth) + add);
            if (cell.colspan == 1 && automatic)
                MergeIntoColumn(cell, c);
        }
    }
    if (!automatic)
        MergeFirstRowFixed();
}

// In fixed layout the first row alone sets the column widths. A spanning cell is cut into one
// piece per column, which MergeIntoColumn takes like a single cell.
void TableRecord::MergeFirstRowFixed()
{
    if (rows.empty())
        return;
    const std::vector<TableCell>& cells = rows.front().cells;
    for (size_t c = 0; c < cells.size() && c < columns.size(); ++c) {
        const TableCell& cell = cells[c];
        if (cell.colspan == 0 || cell.startRow != 0)
            continue;
        const int span = std::min<int>(cell.colspan, static_cast<int>(columns.size() - c));
        auto part = [span](int value, int k) {
            // The remainder goes to the first piece, so nothing is lost: 100 over 3 columns
            // becomes 34, 33 and 33.
            return static_cast<int16_t>(value / span + (k == 0 ? value % span : 0));
        };
        for (int k = 0; k < span; ++k) {
            TableCell piece = cell;
            piece.colspan = 1;
            piece.minWidth = part(cell.minWidth, k);
            piece.maxWidth = part(cell.maxWidth, k);
            piece.percent = part(cell.percent, k);
            piece.fixedWidth = part(cell.fixedWidth, k);
            MergeIntoColumn(piece, static_cast<int>(c) + k);
            columns[c + static_cast<size_t>(k)].hasCells = true;
        }
    }
}

// Takes out columns marked as having no cells, so that spans over them don't give them width.
// Spans are shortened first, while the old column numbers still hold, then the slots and columns
// are dropped. It does nothing when all columns stay or when none would.
void TableRecord::RemoveColumnsWithoutCells()
{
    const int n = std::min<int>(columnCount, static_cast<int>(columns.size()));
    std::vector<bool> keep(static_cast<size_t>(n));
    int kept = 0;
    for (int c = 0; c < n; ++c) {
        keep[static_cast<size_t>(c)] = columns[static_cast<size_t>(c)].hasCells;
        kept += keep[static_cast<size_t>(c)];
    }
    if (kept == n || kept == 0)
        return;
    std::vector<std::pair<int, int>> reduced;
    for (int r = 0; r < RowCount(); ++r) {
        std::vector<TableCell>& cells = rows[static_cast<size_t>(r)].cells;
        const int length = std::min<int>(static_cast<int>(cells.size()), n);
        // Every slot of a removed column is covered: the cell over it (its copy in each row
        // it spans) loses one span.
        for (int c = 0; c < length; ++c) {
            if (keep[static_cast<size_t>(c)] || cells[static_cast<size_t>(c)].colspan != 0)
                continue;
            int cc = c;
            while (cc > 0 && cells[static_cast<size_t>(cc)].colspan == 0)
                --cc;
            TableCell& over = cells[static_cast<size_t>(cc)];
            // The span stops at 1, because 0 would mark the cell itself as covered. A cell of 3
            // columns with one of them removed ends with a colspan of 2.
            if (over.colspan > 1) {
                --over.colspan;
                // A cell reduced to one column is no longer found by the span passes, so its
                // widths have to be merged directly. It is noted at its starting row only, as the
                // copies below don't carry the widths.
                if (over.colspan == 1 && over.startRow == r)
                    reduced.emplace_back(r, cc);
            }
        }
        std::vector<TableCell> left;
        left.reserve(static_cast<size_t>(kept));
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            if (c >= n || keep[static_cast<size_t>(c)])
                left.push_back(cells[static_cast<size_t>(c)]);
        }
        cells.swap(left);
    }
    std::vector<int> newIndex(static_cast<size_t>(n), -1);
    std::vector<TableColumn> remaining;
    for (int c = 0; c < n; ++c) {
        if (keep[static_cast<size_t>(c)]) {
            newIndex[static_cast<size_t>(c)] = static_cast<int>(remaining.size());
            remaining.push_back(columns[static_cast<size_t>(c)]);
        }
    }
    columns.swap(remaining);
    columnCount = kept;
    // This waits until the new columns are in place, since MergeIntoColumn works with the new
    // numbering.
    for (const auto& [r, c] : reduced) {
        const int at = newIndex[static_cast<size_t>(c)];
        if (at >= 0)
            MergeIntoColumn(rows[static_cast<size_t>(r)].cells[static_cast<size_t>(at)], at);
    }
    // Spans may have shrunk to any size from 2 up, so the distribution starts again from the
    // smallest.
    pendingSpan = 2;
}
