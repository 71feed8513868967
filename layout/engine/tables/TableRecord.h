// layout/engine/tables/TableRecord.h
// The record a table shares with its parts: its grid of cell records, its columns, and the widths, rows and borders worked out from them.
#pragma once

#include <cstdint>
#include <vector>

class HtmlElement;
class LayoutBox;
struct HTMLayoutInfo;

// One border side: width (-1 unset), style keyword (0 unset; none 1, hidden 148, dotted 149
// to outset 156), colour (-1 unset).
struct TableBorder {
    int16_t width = -1;
    uint16_t style = 0;
    int32_t colour = -1;
};

// Top, left, right, bottom.
struct TableBorderSet {
    enum Side {
        kTop = 0,
        kLeft = 1,
        kRight = 2,
        kBottom = 3
    };
    TableBorder side[4];
};

// The collapsing model's rules for the border two parts share: a stays unless b wins (wider,
// then by style priority; at equal priority b only with preferB). With writeBack b becomes the
// result too.
void ResolveBorder(TableBorder& a, TableBorder& b, bool preferB, bool writeBack);
// double 8, solid 7, dashed 6, dotted 5, ridge 4, outset 3, groove 2, inset 1, any other 0.
int BorderStylePriority(int style);

// One box of a cell on one page of a paged layout.
struct TableCellPart {
    int page = 0;
    LayoutBox* box = nullptr;
};

// One slot of a row: the cell that starts there, or one covered by a cell to its left
// (colspan 0) or from a row above (start row before this row).
struct TableCell {
    int16_t percent = 0;
    int16_t fixedWidth = 0;
    int16_t minWidth = 0;
    int16_t maxWidth = 0;
    uint16_t rowspan = 1;
    uint16_t colspan = 1;
    uint16_t verticalAlign = 80;
    int16_t baseline = -1;
    int32_t startRow = 0;
    int32_t height = INT32_MIN;
    LayoutBox* box = nullptr;
    TableBorderSet borders;
    // Paged layout: the page the cell's first box stands on, and its boxes by page (an index
    // into the record's cellPages, -1 while the cell has one page only).
    int32_t page = 0;
    int32_t pagesIndex = -1;
    // A cell spanning rows: what it grew at the rows before the one it ends in, which its
    // content has not moved by yet (middle and bottom alignment).
    int32_t grownUnaligned = 0;
};

struct TableColumn {
    int32_t percent = 0;
    int32_t assigned = 0;
    int32_t fixedWidth = 0;
    int32_t minWidth = 0;
    int32_t maxWidth = 0;
    bool hasCells = false;
    // A COL element's width: pixels (0 none) or a percentage (0 none).
    int32_t givenWidth = 0;
    int32_t givenPercent = 0;
    uint16_t verticalAlign = 0;
    TableBorderSet borders;
};

struct TableRow {
    std::vector<TableCell> cells;
    // Collapsing borders only: the row's own left and right borders and its top border.
    TableBorderSet borders;
    // The row's box in the layout pass.
    LayoutBox* box = nullptr;
};

class TableRecord {
public:
    // The cursor: the column and row the walk is at.
    int column = 0;
    int row = 0;
    int columnCount = 0;
    int32_t minWidth = 0;
    int32_t maxWidth = 0;
    int32_t percentSum = 0;
    // The smallest column span above 1 still to be distributed (0 when none).
    int pendingSpan = 0;
    int16_t hSpacing = 0;
    int16_t vSpacing = 0;
    std::vector<TableColumn> columns;
    std::vector<TableRow> rows;
    bool automatic = true;
    bool collapse = false;
    // The TABLE has a BORDER attribute: empty cells shown get a border.
    bool bordered = false;
    TableBorderSet tableBorder;
    // Fixed layout's walk: whether the first row set the widths, the element measured last.
    bool secondPass = false;
    const HtmlElement* lastMeasured = nullptr;
    // Fixed layout with separate borders in a table that hands no widths to a measuring
    // parent: the measuring ends with the first row, and the rows after it are entered into
    // the grid as they are laid out (from measuredRows on), so they show as they arrive.
    bool interleaved = false;
    int measuredRows = 0;
    // The first footer group, laid out after the other rows, and whether it is being laid out.
    const HtmlElement* deferredFooter = nullptr;
    bool footerTaken = false;
    // 0 until set; 68 top, 69 bottom, 65 left, 66 right; the caption deferred to the end.
    int captionSide = 0;
    int captionVerticalAlign = 0;
    const HtmlElement* deferredCaption = nullptr;
    bool captionTaken = false;
    // A caption beside the table (left or right side), placed when the table's box closes.
    LayoutBox* sideCaptionBox = nullptr;
    // The empty box under the table that keeps what follows below a caption taller than it.
    LayoutBox* captionRoomBox = nullptr;
    // The used width of the table's box (borders and paddings included), once known.
    int boxWidth = 0;

    // Paged layout: the boxes of the cells that went on over pages, first page first.
    std::vector<std::vector<TableCellPart>> cellPages;

    int RowCount() const { return static_cast<int>(rows.size()); }
    // Paged layout: the cell's boxes by page, first page first (its one box when it has one page).
    std::vector<TableCellPart> CellParts(const TableCell& cell) const;
    // Paged layout: the cells that start in row r stand on the page now (their row moved whole).
    void MoveRowCells(int r, int page);
    // The cell's box on the page, or none.
    LayoutBox* CellBoxOnPage(const TableCell& cell, int page) const;
    // The slot (row r, column c); slots past a row's array read as a free cell starting there.
    const TableCell& Slot(int r, int c) const;
    TableCell& SlotForWrite(int r, int c);
    // The record of the cell that covers the slot (r, c): the cell to its left or above.
    TableCell& CoveringCell(int r, int c);
    int CoveringColumn(int r, int c) const;

    // A new row: slots below cells that span further rows are covered from above; the cursor
    // goes to its first free column.
    void NewRow();
    // The cell at the cursor with its spans (clamped to 1..1000 and 1..65534) and values; its
    // slots to the right are covered. Answers the column it went to.
    int AddCell(int colspan, int rowspan, const TableBorderSet& borders, int verticalAlign);
    // A column of a COL element (or none).
    void NewColumn(const TableBorderSet* borders, int verticalAlign);
    // Moves *column past the slots of the cursor's row that are covered.
    void SkipSpannedColumns(int* column) const;
    // The table's content width over the columns: assigned widths from the minima, maxima,
    // percentages and fixed widths.
    void DistributeWidth(int width);
    // The cell at the cursor: the left margin (the spacing, or the columns covered from above
    // to its left) and its outer width over its spanned columns.
    void CellGeometry(int column, int* leftMargin, int* outerWidth) const;
    // Grows the row and its cells to one another and aligns the cells' content vertically;
    // lastRow fits cells that span further rows too.
    void RowHeights(LayoutBox* rowBox, int rowIndex, bool lastRow);
    // A box for a slot that holds no cell, with a 1-pixel grey border when asked.
    LayoutBox* MakeEmptyCellBox(HTMLayoutInfo& info, LayoutBox* rowBox, int column, bool withBorder);
    // The spans of every row of the table are distributed over their columns, and the table's
    // minimum and maximum summed.
    void CombineColumnWidths();
    // Collapsing borders: every cell edge against its neighbours, the rows', the columns' and
    // the table's borders.
    void ResolveCollapsedBorders();
    // Collapsing borders: the width of side (TableBorderSet::Side) the cell at (r, c) keeps of
    // its resolved edge. Shared edges are split, the upper and left cell keeping the larger
    // half (a 3-pixel edge: 2 above, 1 below); outer edges stay whole on the cell; none and
    // hidden keep 0.
    int KeptBorder(int r, int c, int side) const;
    // Collapsing borders: each cell's minimum, maximum and fixed width grow by the left and
    // right widths it keeps, and the columns are merged again from the cells.
    void AddCollapsedBorderWidths();
    // A colspan-1 cell's widths into its column: minimum, maximum, percentage and fixed width
    // at least the cell's, the assigned width at least the minimum, the maximum at least the
    // fixed width.
    void MergeIntoColumn(const TableCell& cell, int c);
    // Fixed layout: the first row alone gives the columns' widths, a spanning cell an equal
    // part of its widths to each of its columns (the first also the remainders).
    void MergeFirstRowFixed();
    // Automatic layout with spanning cells: the columns no cell starts in go; a cell that
    // spanned one loses that span, and one left with colspan 1 is merged into its column.
    void RemoveColumnsWithoutCells();

private:
    void DistributeSpan(const TableCell& cell, int first);
};
