// layout/engine/tables/HTMLayoutElmTables.cpp
// The table walk of the layout levels: the structure check's table rules, anonymous table parts, measuring, and the end steps of cells, rows and tables.
#include "doc/css/CssNames.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "core/containers/LinkedList.h"
#include "doc/style/BoxStyle.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/properties/CopyBoxStyle.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/PageListEntry.h"
#include "layout/engine/tables/TableRecord.h"
#include "layout/style/StyleDevice.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr uint16_t kDisplayInline = 48;
constexpr uint16_t kDisplayBlock = 49;
constexpr uint16_t kDisplayTable = 53;
constexpr uint16_t kDisplayInlineTable = 54;
constexpr uint16_t kDisplayRowGroup = 55;
constexpr uint16_t kDisplayColumnGroup = 56;
constexpr uint16_t kDisplayHeaderGroup = 57;
constexpr uint16_t kDisplayFooterGroup = 58;
constexpr uint16_t kDisplayRow = 59;
constexpr uint16_t kDisplayCell = 60;
constexpr uint16_t kDisplayCaption = 61;
constexpr uint16_t kDisplayColumn = 62;
constexpr int kCaptionTop = 68;
constexpr int kCaptionBottom = 69;
constexpr int kVerticalMiddle = 84;
constexpr int kVerticalBottom = 69;
constexpr int kAlignBaseline = 80;
constexpr int kEmptyCellsShow = 8;
constexpr int kBorderCollapse = 5;

bool IsTableDisplay(int d)
{
    return d == kDisplayTable || d == kDisplayInlineTable;
}

bool IsRowGroupDisplay(int d)
{
    return d == kDisplayRowGroup || d == kDisplayHeaderGroup || d == kDisplayFooterGroup;
}

bool IsTablePartDisplay(int d)
{
    return IsRowGroupDisplay(d) || d == kDisplayColumnGroup || d == kDisplayColumn || d == kDisplayRow ||
        d == kDisplayCaption;
}

int16_t Clamp16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

int NonNegative(int v)
{
    return v < 0 ? 0 : v;
}

int MarginValue(int16_t v)
{
    return v == HTMLayoutProps::kUnsetLength || v == HTMLayoutProps::kAuto ? 0 : v;
}

TableBorderSet BordersOf(const HTMLayoutProps& s)
{
    TableBorderSet set;
    for (int i = 0; i < 4; ++i) {
        set.side[i].width = s.border[i].width;
        set.side[i].style = s.border[i].style;
        set.side[i].colour = s.border[i].colour;
    }
    return set;
}

// The baseline of the first line in the box, from the box's top; -1 without a line.
int FirstBaseline(LayoutBox* cell)
{
    const int32_t top = cell->GetAbsY();
    for (LayoutBox* b = cell->GetFirstChildBox(); b;) {
        if (b->IsOutOfFlow()) {
            b = b->GetNextBox();
            continue;
        }
        if (b->GetType() == LayoutBox::KindLine) {
            const int64_t y = int64_t(b->GetAbsY()) + static_cast<LineBox*>(b)->GetBaseline() - top;
            return static_cast<int>(std::clamp<int64_t>(y, 0, INT16_MAX));
        }
        if (b->GetType() != LayoutBox::KindBlock || !b->GetFirstChildBox())
            return -1;
        b = b->GetFirstChildBox();
    }
    return -1;
}

// Collapsing borders: the cell at (r, c) takes its resolved edges with the part of each it
// keeps (TableRecord::KeptBorder).
void TakeCollapsedBorders(const TableRecord& t, int r, int c, HTMLayoutProps* s)
{
    const TableCell& cell = t.Slot(r, c);
    constexpr int kSides[4] = {HTMLayoutProps::kTop, HTMLayoutProps::kLeft, HTMLayoutProps::kRight,
                               HTMLayoutProps::kBottom};
    for (int i = 0; i < 4; ++i) {
        const TableBorder& b = cell.borders.side[i];
        const int kept = t.KeptBorder(r, c, i);
        auto& side = s->border[kSides[i]];
        side.width = static_cast<int16_t>(kept);
        side.style = static_cast<uint16_t>(kept > 0 ? b.style : 1);
        if (b.colour != -1)
            side.colour = b.colour;
    }
}

// The painter may stop at the first row below what it paints, and start a later page at the
// row it began the page before with, when the table box's children stand one below the
// other in order and none is out of the flow.
void MarkStackedRows(LayoutBox* tableBox)
{
    if (tableBox->GetType() != LayoutBox::KindBlock)
        return;
    int64_t top = INT64_MIN;
    int64_t bottom = INT64_MIN;
    for (LayoutBox* c = tableBox->GetFirstChildBox(); c; c = c->GetNextBox()) {
        const int64_t y = c->GetY();
        const int64_t end = y + c->GetHeight();
        if (c->IsOutOfFlow() || c->IsFixed() || y < top || end < bottom || y < bottom)
            return;
        top = y;
        bottom = end;
    }
    static_cast<BlockBox*>(tableBox)->SetChildrenStackDown(true);
}

// Columns of a COL's span, each with the COL's width: pixels from 0, a percentage from -1
// to -100, anything else none.
void AddColumns(TableRecord& t, int span, int width, int verticalAlign)
{
    span = std::clamp(span, 1, 1000);
    for (int i = 0; i < span; ++i) {
        t.NewColumn(nullptr, verticalAlign);
        TableColumn& column = t.columns[static_cast<size_t>(t.columnCount - 1)];
        if (width >= 0)
            column.givenWidth = width;
        else if (width >= -100)
            column.givenPercent = -width;
    }
}

// A COL's or COLGROUP's SPAN, 1 when missing.
int SpanOf(const HtmlElement& element)
{
    return std::clamp<int32_t>(element.GetNumberAttr(ATTR_SPAN, 1), 1, 1000);
}

// A COL (its computed width), or a COLGROUP: its COL children by their WIDTH attributes
// (the group's WIDTH where a COL has none), or without any its own span.
void AddColumnsOf(TableRecord& t, const HtmlElement& element, bool isColumn, int width, int verticalAlign)
{
    if (isColumn) {
        AddColumns(t, SpanOf(element), width, verticalAlign);
        return;
    }
    if (element.HasAttr(ATTR_WIDTH)) {
        const int own = element.GetWidth();
        width = own < 0 ? std::max(own, -100) : std::min(own, 32767);
    }
    bool any = false;
    for (const HtmlElement* c = element.FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (c->Type() != HE_COL)
            continue;
        any = true;
        const int own = c->HasAttr(ATTR_WIDTH) ? c->GetWidth() : INT_MIN;
        const int given = own == INT_MIN ? width : own < 0 ? std::max(own, -100) : std::min(own, 32767);
        AddColumns(t, SpanOf(*c), given, verticalAlign);
    }
    if (!any)
        AddColumns(t, SpanOf(element), width, verticalAlign);
}

void MoveChildren(LayoutBox* box, int dy)
{
    for (LayoutBox* c = box->GetFirstChildBox(); c; c = c->GetNextBox())
        c->SetY(c->GetY() + dy);
}

// The edge's margin, padding and border leave the records (the cell goes on across a page
// there).
void ClearEdgeOf(LayoutProperties* props, bool top)
{
    (top ? props->marginTop : props->marginBottom) = 0;
    (top ? props->paddingTop : props->paddingBottom) = 0;
    if (BoxBorder* border = props->style ? props->style->Border() : nullptr)
        border->sides[top ? BoxBorder::Top : BoxBorder::Bottom].word &= 0xF000;
}

// A copy of the box's records without one edge's margin, padding and border; boxes sharing
// the old records keep them. A finished box holds only its style: it takes a copy of the
// style without that edge's border.
void ClearEdge(LayoutBox* box, bool top)
{
    if (!box)
        return;
    if (LayoutProperties* props = box->GetLayoutProperties()) {
        LayoutProperties* copy = props->Clone();
        ClearEdgeOf(copy, top);
        box->SetLayoutProperties(copy);
        LayoutProperties::Release(copy);
        return;
    }
    if (BoxStyle* copy = CopyOfBoxStyle(box->GetStyle())) {
        if (BoxBorder* border = copy->Border())
            border->sides[top ? BoxBorder::Top : BoxBorder::Bottom].word &= 0xF000;
        box->SetStyle(copy);
    }
}

// The records of a cell's box on a later page, from its box on the page before: a copy of
// them (or, from a finished box, of its style) without the top edge. The caller releases them.
LayoutProperties* ContinuedCellProperties(const LayoutBox* from)
{
    LayoutProperties* props = nullptr;
    if (const LayoutProperties* full = from->GetLayoutProperties()) {
        props = full->Clone();
    } else {
        props = LayoutProperties::New();
        props->style = CopyOfBoxStyle(from->GetStyle());
    }
    ClearEdgeOf(props, true);
    return props;
}

// The box's top and bottom insets: paddings and borders (a finished box answers its borders).
void VerticalInsets(const LayoutBox* box, int* top, int* bottom)
{
    if (const LayoutProperties* props = box->GetLayoutProperties()) {
        *top = props->GetTopInset();
        *bottom = props->GetBottomInset();
        return;
    }
    const BoxBorder* border = box->GetStyle() ? box->GetStyle()->Border() : nullptr;
    *top = border ? border->sides[BoxBorder::Top].word & BoxBorder::kWidthMask : 0;
    *bottom = border ? border->sides[BoxBorder::Bottom].word & BoxBorder::kWidthMask : 0;
}

// The row's box on each of its pages, first page first.
std::vector<PageListEntry*> RowParts(const LinkedList* list)
{
    std::vector<PageListEntry*> parts;
    for (auto* e = list ? static_cast<PageListEntry*>(list->First()) : nullptr; e;
         e = static_cast<PageListEntry*>(e->NextElement()))
        parts.push_back(e);
    return parts;
}

// The box of the cell's element in a row's part, or none.
LayoutBox* CellIn(LayoutBox* part, const HtmlElement* element)
{
    for (LayoutBox* c = part->GetFirstChildBox(); c; c = c->GetNextBox()) {
        if (c->GetHtmlElement() == element)
            return c;
    }
    return nullptr;
}

// Paged: the cell's box on a later page joins the boxes its record keeps by page.
void AddCellPart(TableRecord& t, TableCell& cell, int page, LayoutBox* box)
{
    if (cell.pagesIndex < 0) {
        std::vector<TableCellPart> parts = t.CellParts(cell);
        cell.pagesIndex = static_cast<int32_t>(t.cellPages.size());
        t.cellPages.push_back(std::move(parts));
    }
    t.cellPages[static_cast<size_t>(cell.pagesIndex)].push_back({page, box});
}

// The top and bottom of the box's children, false when it has none or one is out of the flow.
bool ContentExtent(const LayoutBox* box, int64_t* top, int64_t* bottom)
{
    *top = INT64_MAX;
    *bottom = INT64_MIN;
    for (const LayoutBox* b = box->GetFirstChildBox(); b; b = b->GetNextBox()) {
        if (b->IsOutOfFlow() || b->IsFixed())
            return false;
        *top = std::min<int64_t>(*top, b->GetY());
        *bottom = std::max<int64_t>(*bottom, int64_t(b->GetY()) + b->GetHeight());
    }
    return *top != INT64_MAX;
}

// Paged: a cell of one box in a row that went on over pages, aligned middle or bottom, takes
// its place over the row's whole height: its content goes to the part of the row that holds
// that place (the middle of the row, or its end), as near it as the part allows, when it fits
// into that part; it stays on the first page otherwise. lastHeight is the height the cells
// that go on take in the last part.
void AlignOneBoxCell(const std::vector<LayoutBox*>& boxes, int align, int32_t lastHeight)
{
    LayoutBox* from = boxes.front();
    int64_t top = 0, bottom = 0;
    if (!ContentExtent(from, &top, &bottom))
        return;
    const int64_t content = bottom - top;
    std::vector<int64_t> insets(boxes.size()), room(boxes.size());
    int64_t total = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        int insetTop = 0, insetBottom = 0;
        VerticalInsets(boxes[i], &insetTop, &insetBottom);
        const int64_t height = i + 1 == boxes.size() ? lastHeight - boxes[i]->GetY() : boxes[i]->GetHeight();
        insets[i] = insetTop;
        room[i] = std::max<int64_t>(height - insetTop - insetBottom, 0);
        total += room[i];
    }
    const int64_t place = align == kVerticalBottom ? total - content : (total - content) / 2;
    int64_t start = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (place >= start + room[i] && i + 1 < boxes.size()) {
            start += room[i];
            continue;
        }
        if (content > room[i])
            return;
        const int64_t at = insets[i] + std::clamp<int64_t>(place - start, 0, room[i] - content);
        LayoutBox* to = boxes[i];
        for (LayoutBox* b = from->GetFirstChildBox(); b;) {
            LayoutBox* next = b->GetNextBox();
            const int64_t y = b->GetY() - top + at;
            if (to != from) {
                b->Unlink();
                b->Into(to);
            }
            b->SetY(static_cast<int32_t>(y));
            b = next;
        }
        // In the last part the box already reaches the row's end: the row's end steps leave
        // its content where it is.
        if (i + 1 == boxes.size() && to->GetY() + to->GetHeight() < lastHeight)
            to->SetHeight(lastHeight - to->GetY());
        return;
    }
}

// Paged: the cells spanning rows that end in row r and were cut over pages align middle or
// bottom over all their boxes, as a one-box cell of a cut row does, while their content still
// stands in their first box.
void AlignSpanningCells(TableRecord& t, int r)
{
    const size_t count = t.rows[static_cast<size_t>(r)].cells.size();
    for (size_t c = 0; c < count; ++c) {
        const TableCell slot = t.rows[static_cast<size_t>(r)].cells[c];
        if (slot.colspan == 0 || slot.startRow >= r || slot.startRow < 0 || slot.rowspan != 1)
            continue;
        const TableCell& cell = t.Slot(slot.startRow, static_cast<int>(c));
        const int align = cell.verticalAlign;
        if (cell.pagesIndex < 0 || (align != kVerticalMiddle && align != kVerticalBottom))
            continue;
        std::vector<LayoutBox*> boxes;
        bool onlyFirst = true;
        for (const TableCellPart& part : t.CellParts(cell)) {
            onlyFirst = onlyFirst && part.box && (boxes.empty() || !part.box->GetFirstChildBox());
            boxes.push_back(part.box);
        }
        if (boxes.size() < 2 || !onlyFirst)
            continue;
        LayoutBox* last = boxes.back();
        AlignOneBoxCell(boxes, align, last->GetY() + last->GetHeight());
    }
}

}  // namespace

bool HTMLayoutElm::EnsureTableParent(HTMLayoutInfo& info)
{
    const HTMLayoutElm* parent = Parent();
    const int pd = parent ? parent->style.display : 0;
    if (IsTableDisplay(pd) || (!IsRowGroupDisplay(style.display) && IsRowGroupDisplay(pd)))
        return true;
    InsertAnonymousParent(info, info.pseudo.table, kDisplayTable);
    // A shared TR stays: the anonymous table goes on with it, and it with its saved cursor.
    if (element == info.pseudo.row) {
        contentDone = 0;
        stopped = 0;
    }
    return false;
}

bool HTMLayoutElm::EnsureRowParent(HTMLayoutInfo& info)
{
    const HTMLayoutElm* parent = Parent();
    if (!parent || parent->style.display == kDisplayRow)
        return true;
    InsertAnonymousParent(info, info.pseudo.row, kDisplayRow);
    return false;
}

int HTMLayoutElm::CheckTableParts(HTMLayoutInfo& info, const HtmlElement* openElement, bool* ended)
{
    *ended = false;
    const int d = style.display;
    HTMLayoutElm* parent = Parent();
    TableRecord* t = Table();
    auto end = [&] {
        contentDone = 1;
        stopped = 1;
        *ended = true;
    };
    // A level that cannot stand in the anonymous part above it ends that part; the part's
    // parent takes the level's element again.
    if (parent && parent->savedCursor && t) {
        const HtmlElement* pe = parent->element;
        bool endsParent = false;
        if (pe == info.pseudo.table)
            endsParent = element != parent->savedCursor && !IsTablePartDisplay(d) && d != kDisplayCell;
        else if (pe == info.pseudo.row)
            endsParent = d != kDisplayCell;
        else if (pe == info.pseudo.cell)
            endsParent = IsRowGroupDisplay(d) || d == kDisplayRow || d == kDisplayCell;
        if (endsParent && element != parent->savedCursor) {
            end();
            parent->childCursor = nullptr;
            parent->contentDone = 1;
            if (HTMLayoutElm* holder = parent->Parent()) {
                holder->childCursor = element;
                holder->keepCursor = 1;
            }
            return 0;
        }
    }
    const int pd = parent ? parent->style.display : 0;
    const bool inTable = IsTableDisplay(pd) || IsRowGroupDisplay(pd);
    // Content directly in a table or row group gets an anonymous row, in a row an anonymous cell.
    if (t && !IsTablePartDisplay(d) && d != kDisplayCell && !savedCursor && parent && (inTable || pd == kDisplayRow)) {
        InsertAnonymousParent(info, pd == kDisplayRow ? info.pseudo.cell : info.pseudo.row,
                              pd == kDisplayRow ? kDisplayCell : kDisplayRow);
        *ended = true;
        return 0;
    }
    if (IsTableDisplay(d)) {
        if (!ownsTableState) {
            auto* record = new TableRecord();
            // Fixed layout: the first row alone gives the columns (paged layout always
            // measures every row).
            record->automatic = style.tableLayout != CSS_VALUE_FIXED || info.paged;
            record->collapse = style.borderCollapse == kBorderCollapse;
            // Collapsing borders are resolved over the whole grid, and a table inside a
            // measuring one hands it its widths: both keep the two passes.
            record->interleaved = !record->automatic && !record->collapse && !(parent && parent->measuring);
            record->hSpacing = record->collapse ? 0 : static_cast<int16_t>(NonNegative(style.borderSpacingHorizontal));
            record->vSpacing = record->collapse ? 0 : static_cast<int16_t>(NonNegative(style.borderSpacingVertical));
            // On a character grid cells closer than one character would run their words
            // together: the spacing between them is at least one character there.
            if (!record->collapse && info.device && info.device->IsTextDevice())
                record->hSpacing = std::max<int16_t>(record->hSpacing, Clamp16(info.device->GetTextWidth(" ", 1)));
            record->tableBorder = BordersOf(style);
            record->bordered = (style.styleFlags[1] & HTMLayoutProps::kTableBorderAttr) != 0;
            // Collapsing borders are drawn by the cells, each edge once: the table's own
            // border only takes part in resolving the outer edges.
            if (record->collapse) {
                for (auto& side : style.border)
                    side.width = 0;
            }
            tableState = record;
            ownsTableState = 1;
            measuring = 1;
            for (auto* below = static_cast<HTMLayoutElm*>(NextElement()); below;
                 below = static_cast<HTMLayoutElm*>(below->NextElement())) {
                below->tableState = record;
                below->measuring = 1;
            }
        }
        return 0;
    }
    if (IsRowGroupDisplay(d) || d == kDisplayRow) {
        if (!EnsureTableParent(info)) {
            *ended = true;
            return 0;
        }
    }
    if (d == kDisplayCell && !t) {
        if (!IsComplete(openElement))
            return 1;
        if (!EnsureRowParent(info)) {
            *ended = true;
            return 0;
        }
    }
    if (!t) {
        // A column or caption outside a table is passed over.
        if (d == kDisplayColumnGroup || d == kDisplayColumn)
            end();
        return 0;
    }
    if (IsRowGroupDisplay(d)) {
        if (!EnsureTableParent(info)) {
            *ended = true;
            return 0;
        }
        if (d == kDisplayFooterGroup) {
            if (!IsComplete(openElement))
                return 1;
            if (!t->deferredFooter && !t->footerTaken) {
                t->deferredFooter = element;
                end();
            }
        }
        return 0;
    }
    if (d == kDisplayColumnGroup || d == kDisplayColumn) {
        if (!IsComplete(openElement))
            return 1;
        // Columns come before the rows: a COL after them is passed over.
        if (measuring && t->RowCount() == 0)
            AddColumnsOf(*t, *element, d == kDisplayColumn, style.width, style.verticalAlign);
        end();
        return 0;
    }
    if (d == kDisplayRow) {
        if (!EnsureTableParent(info)) {
            *ended = true;
            return 0;
        }
        if (measuring || (t->interleaved && t->row >= t->measuredRows))
            t->NewRow();
        return 0;
    }
    if (d == kDisplayCell) {
        if (!IsComplete(openElement))
            return 1;
        if (!EnsureRowParent(info)) {
            *ended = true;
            return 0;
        }
        const bool entered = !measuring && t->interleaved && t->row >= t->measuredRows && t->row < t->RowCount();
        if ((measuring || entered) && t->RowCount() > 0) {
            const int colspan = element->GetNumberAttr(ATTR_COLSPAN, 1);
            const int rowspan = element->GetNumberAttr(ATTR_ROWSPAN, 1);
            if (t->AddCell(colspan, rowspan, BordersOf(style), style.verticalAlign) < 0)
                end();
        } else if (!measuring && !t->automatic && t->column >= t->columnCount) {
            // Fixed layout: a cell past the first row's columns was left out when measured.
            end();
        }
        return 0;
    }
    if (d == kDisplayCaption) {
        if (!IsComplete(openElement))
            return 1;
        if (measuring) {
            end();
        } else if (style.captionSide == kCaptionBottom && t->captionSide == 0) {
            t->captionSide = kCaptionBottom;
            t->deferredCaption = element;
            end();
        }
        return 0;
    }
    return 0;
}

void HTMLayoutElm::MeasureElementStart(HTMLayoutInfo& info)
{
    HTMLayoutElm* parent = Parent();
    const HTMLayoutProps& s = style;
    if (s.display == kDisplayInline) {
        const int add = NonNegative(s.paddingLeft) + NonNegative(s.border[HTMLayoutProps::kLeft].width);
        currentWidth = Clamp16(int64_t(currentWidth) + add);
        total += add;
        return;
    }
    if (parent && parent->measuring) {
        parent->widestItem = std::max(parent->widestItem, currentWidth);
        parent->widestLine = std::max(parent->widestLine, total);
    }
    const int start = s.display == 50 ? LayOutListMarker(info) : 0;
    if (s.display == kDisplayBlock && s.width >= 0) {
        widestItem = s.width;
        widestLine = s.width;
    }
    currentWidth = Clamp16(start);
    total = start;
    if (parent && parent->measuring) {
        parent->currentWidth = Clamp16(start);
        parent->total = start;
    }
}

void HTMLayoutElm::MeasureElementEnd()
{
    const HTMLayoutProps& s = style;
    if (!IsBlockLevel()) {
        if (s.display == kDisplayInline && !atomic) {
            const int add = NonNegative(s.paddingRight) + NonNegative(s.border[HTMLayoutProps::kRight].width);
            currentWidth = Clamp16(int64_t(currentWidth) + add);
            total += add;
        }
        return;
    }
    const TableRecord* t = Table();
    int64_t add = int64_t(MarginValue(s.marginLeft)) + MarginValue(s.marginRight) + NonNegative(s.paddingLeft) +
        NonNegative(s.paddingRight);
    // A cell's collapsing borders are added once they are resolved (TableWidths).
    if (!(s.display == kDisplayCell && t && t->collapse))
        add += NonNegative(s.border[HTMLayoutProps::kLeft].width) + NonNegative(s.border[HTMLayoutProps::kRight].width);
    widestItem = Clamp16(widestItem + add);
    widestLine = static_cast<int32_t>(std::clamp<int64_t>(widestLine + add, 0, INT16_MAX));
}

void HTMLayoutElm::MeasureCell()
{
    TableRecord* t = Table();
    if (!t || t->row >= t->RowCount())
        return;
    TableCell& cell = t->SlotForWrite(t->row, t->column);
    const HTMLayoutProps& s = style;
    const bool widthSet = s.width >= 0;
    if (widthSet) {
        const int64_t w = int64_t(s.width) + NonNegative(s.paddingLeft) + NonNegative(s.paddingRight) +
            (t->collapse ? 0
                         : NonNegative(s.border[HTMLayoutProps::kLeft].width) +
                     NonNegative(s.border[HTMLayoutProps::kRight].width));
        if (s.styleFlags[0] & HTMLayoutProps::kWidthFromAttr)
            cell.fixedWidth = Clamp16(w);
        else
            cell.minWidth = std::max(cell.minWidth, Clamp16(w));
    }
    if (static_cast<size_t>(t->column) < t->columns.size())
        t->columns[static_cast<size_t>(t->column)].hasCells = true;
    cell.minWidth = std::max(cell.minWidth, widestItem);
    cell.maxWidth = std::max<int16_t>(cell.maxWidth, Clamp16(widestLine));
    if (s.width < 0 && s.width >= -100)
        cell.percent = static_cast<int16_t>(-s.width);
    if (cell.maxWidth < cell.minWidth || widthSet)
        cell.maxWidth = cell.minWidth;
    if (cell.colspan > 1 && (t->pendingSpan == 0 || cell.colspan < t->pendingSpan))
        t->pendingSpan = cell.colspan;
}

void HTMLayoutElm::CellEnd(HTMLayoutInfo& info)
{
    TableRecord* t = Table();
    if (!t)
        return;
    if (measuring) {
        MeasureCell();
    } else if (box) {
        // A cell that went on over pages keeps its boxes by page in its record.
        if (info.paged && pageList && !pageList->Empty() && t->row < t->RowCount()) {
            TableCell& cell = t->SlotForWrite(t->row, t->column);
            std::vector<TableCellPart> parts;
            for (const PageListEntry* e : RowParts(pageList))
                parts.push_back({e->page, e->box});
            cell.page = parts.front().page;
            cell.pagesIndex = static_cast<int32_t>(t->cellPages.size());
            t->cellPages.push_back(std::move(parts));
        }
        CloseBox(info);
        if (t->row < t->RowCount()) {
            TableCell& cell = t->SlotForWrite(t->row, t->column);
            cell.baseline = static_cast<int16_t>(FirstBaseline(box));
        }
        // Paged: the next cell of a row that goes on over pages starts at the row's top, on
        // its first page.
        HTMLayoutElm* row = Parent();
        if (info.paged && row && row->style.display == kDisplayRow && row->pageList && !row->pageList->Empty()) {
            auto* first = static_cast<PageListEntry*>(row->pageList->First());
            row->box = first->box;
            info.SetPage(first->page);
        }
    }
    const int span = std::max<int>(t->Slot(t->row, t->column).colspan, 1);
    t->column += span;
    t->SkipSpannedColumns(&t->column);
}

void HTMLayoutElm::MeasureRowEnd()
{
    TableRecord* t = Table();
    if (!t || t->row >= t->RowCount())
        return;
    const std::vector<TableCell>& cells = t->rows[static_cast<size_t>(t->row)].cells;
    if (!t->automatic) {
        if (t->row == 0) {
            t->MergeFirstRowFixed();
            t->secondPass = t->interleaved;
        }
        return;
    }
    for (size_t c = 0; c < cells.size() && c < t->columns.size(); ++c) {
        const TableCell& cell = cells[c];
        if (cell.colspan != 1 || cell.startRow != t->row)
            continue;
        t->MergeIntoColumn(cell, static_cast<int>(c));
    }
}

void HTMLayoutElm::RowEnd(HTMLayoutInfo& info)
{
    TableRecord* t = Table();
    if (!t)
        return;
    if (measuring) {
        MeasureRowEnd();
    } else if (box && t->row < t->RowCount()) {
        const int r = t->row;
        // The slots no cell took get empty cell boxes.
        const bool border = style.emptyCells == kEmptyCellsShow && t->bordered && !t->collapse;
        for (int c = t->column; c < t->columnCount; ++c) {
            const TableCell& slot = t->SlotForWrite(r, c);
            if (slot.startRow != r || slot.colspan == 0 || slot.box)
                continue;
            t->column = c;
            t->MakeEmptyCellBox(info, box, c, border);
        }
        // Cells aligned on the baseline share the largest first baseline.
        std::vector<TableCell>& cells = t->rows[static_cast<size_t>(r)].cells;
        int baseline = -1;
        for (const TableCell& cell : cells) {
            if (cell.startRow == r && cell.colspan && cell.box && cell.verticalAlign == kAlignBaseline)
                baseline = std::max<int>(baseline, cell.baseline);
        }
        for (TableCell& cell : cells) {
            if (cell.startRow != r || !cell.colspan || !cell.box || cell.verticalAlign != kAlignBaseline ||
                cell.baseline < 0 || cell.baseline >= baseline)
                continue;
            const int d = baseline - cell.baseline;
            MoveChildren(cell.box, d);
            cell.box->SetHeight(cell.box->GetHeight() + d);
            cell.baseline = static_cast<int16_t>(baseline);
        }
        if (info.paged && pageList)
            RowAcrossPages(info, *t);
        t->rows[static_cast<size_t>(r)].box = box;
        box->Close();
        t->RowHeights(box, r, false);
        // Paged: a row that reaches past the page's bottom under what stands before it on the
        // page goes to the next page whole.
        if (info.paged && !pageList && box->GetAbsY() + box->GetHeight() > info.pageBottom)
            BreakPage(info, style.page, true, false);
        if (info.paged) {
            FitSpanningCells(info, *t);
            AlignSpanningCells(*t, r);
        }
    }
    ++t->row;
    t->column = 0;
    if (!measuring)
        t->SkipSpannedColumns(&t->column);
}

void HTMLayoutElm::RowAcrossPages(HTMLayoutInfo& info, TableRecord& t)
{
    const int r = t.row;
    const std::vector<PageListEntry*> parts = RowParts(pageList);
    if (parts.size() < 2) {
        ClearPageList();
        return;
    }
    std::vector<TableCell>& cells = t.rows[static_cast<size_t>(r)].cells;
    // Each cell's element and x (a cell keeps its x on every page); slots no cell took have
    // no element and stay on the first page.
    std::vector<const HtmlElement*> elements(cells.size(), nullptr);
    std::vector<int32_t> xs(cells.size(), 0);
    // The cells whose content stands in one box, on the row's first page.
    std::vector<bool> oneBox(cells.size(), false);
    for (size_t c = 0; c < cells.size(); ++c) {
        if (cells[c].startRow == r && cells[c].colspan && cells[c].box) {
            elements[c] = cells[c].box->GetHtmlElement();
            xs[c] = cells[c].box->GetX();
            oneBox[c] = cells[c].pagesIndex < 0;
        }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        LayoutBox* part = parts[i]->box;
        const bool lastPart = i + 1 == parts.size();
        info.SetPage(parts[i]->page);
        for (size_t c = 0; c < cells.size(); ++c) {
            if (!elements[c])
                continue;
            LayoutBox* own = CellIn(part, elements[c]);
            if (!own && i > 0) {
                // A cell that ended on an earlier page gets an empty box here, without its
                // top edge, and its box on the page before loses its bottom edge.
                LayoutBox* before = CellIn(parts[i - 1]->box, elements[c]);
                if (!before)
                    continue;
                BoxGeometry geometry;
                geometry.width = before->GetWidth();
                geometry.fixedWidth = 1;
                LayoutProperties* props = ContinuedCellProperties(before);
                own = new BlockBox(before->GetHtmlElement(), part, true, &geometry, props, false, false);
                LayoutProperties::Release(props);
                ClearEdge(before, false);
                // Under its box on the page before, level with the cells that go on there.
                LayoutBox* beside = part->GetFirstChildBox() != own ? part->GetFirstChildBox() : nullptr;
                own->SetX(xs[c]);
                own->SetX(own->GetX() + before->GetAbsX() - own->GetAbsX());
                own->SetY(beside ? beside->GetY() : 0);
                own->SetFlag(LayoutBox::FlagFixedWidth, true);
                own->SetFlag(LayoutBox::FlagClosed, true);
                // The row's end steps on its last page size and align it with the others.
                AddCellPart(t, cells[c], parts[i]->page, own);
                cells[c].box = own;
            }
            // Every part before the last reaches the page's bottom, and its cells with it.
            if (own && !lastPart) {
                const int32_t room = std::max<int32_t>(info.pageBottom - part->GetAbsY(), 0);
                if (own->GetY() + own->GetHeight() < room)
                    own->SetHeight(room - own->GetY());
            }
        }
        if (!lastPart) {
            const int32_t room = std::max<int32_t>(info.pageBottom - part->GetAbsY(), 0);
            if (!part->IsClosed())
                part->Close();
            part->SetHeight(std::max(part->GetHeight(), room));
            part->ClipToSize(room, part->GetWidth());
        }
    }
    // A cell whose content goes on over pages runs on from the top of each part; on the last
    // part one aligned bottom ends with the row, one aligned middle stays at the top (its
    // content is already cut where the pages end).
    for (size_t c = 0; c < cells.size(); ++c) {
        if (elements[c] && !oneBox[c] && cells[c].verticalAlign == kVerticalMiddle)
            cells[c].verticalAlign = kCaptionTop;
    }
    // The cells of one box that align middle or bottom take their place over the whole row.
    LayoutBox* last = parts.back()->box;
    int32_t lastHeight = 0;
    for (size_t c = 0; c < cells.size(); ++c) {
        if (elements[c] && !oneBox[c] && cells[c].box && cells[c].box->GetParentBox() == last)
            lastHeight = std::max(lastHeight, cells[c].box->GetY() + cells[c].box->GetHeight());
    }
    for (size_t c = 0; c < cells.size(); ++c) {
        const int align = cells[c].verticalAlign;
        if (!elements[c] || !oneBox[c] || (align != kVerticalMiddle && align != kVerticalBottom))
            continue;
        std::vector<LayoutBox*> boxes;
        for (const TableCellPart& part : t.CellParts(cells[c]))
            boxes.push_back(part.box);
        if (boxes.size() == parts.size())
            AlignOneBoxCell(boxes, align, lastHeight);
    }
    box = parts.back()->box;
    info.SetPage(parts.back()->page);
    ClearPageList();
}

void HTMLayoutElm::FitSpanningCells(HTMLayoutInfo& info, TableRecord& t)
{
    const int r = t.row;
    const int page = info.pageIndex;
    bool cut = false;
    for (size_t c = 0; c < t.rows[static_cast<size_t>(r)].cells.size(); ++c) {
        const TableCell slot = t.rows[static_cast<size_t>(r)].cells[c];
        if (slot.colspan == 0 || slot.startRow >= r || slot.startRow < 0)
            continue;
        TableCell& cell = t.SlotForWrite(slot.startRow, static_cast<int>(c));
        const std::vector<TableCellPart> parts = t.CellParts(cell);
        if (parts.empty() || parts.back().page == page || !parts.back().box)
            continue;
        LayoutBox* from = parts.back().box;
        // Its box on the page before reaches that page's bottom; its content stands from the
        // top again, and what passes the bottom goes on in the new box.
        info.SetPage(parts.back().page);
        const int32_t room = std::max<int32_t>(info.pageBottom - from->GetAbsY(), 0);
        info.SetPage(page);
        int64_t top = 0, bottom = 0;
        int insetTop = 0, insetBottom = 0;
        VerticalInsets(from, &insetTop, &insetBottom);
        std::vector<LayoutBox*> carried;
        if (ContentExtent(from, &top, &bottom)) {
            MoveChildren(from, static_cast<int>(insetTop - top));
            for (LayoutBox* b = from->GetFirstChildBox(); b; b = b->GetNextBox()) {
                if (b->GetY() + b->GetHeight() > room)
                    carried.push_back(b);
            }
        }
        BoxGeometry geometry;
        geometry.width = from->GetWidth();
        geometry.fixedWidth = 1;
        LayoutProperties* props = ContinuedCellProperties(from);
        LayoutBox* to = new BlockBox(from->GetHtmlElement(), box, true, &geometry, props, false, false);
        LayoutProperties::Release(props);
        ClearEdge(from, false);
        from->SetHeight(room);
        // Level with the row's other cells, at the cell's x, in the row's order of cells.
        LayoutBox* beside = box->GetFirstChildBox() != to ? box->GetFirstChildBox() : to->GetNextBox();
        const LayoutProperties* rowProps = box->GetLayoutProperties();
        to->SetX(from->GetAbsX() - box->GetAbsX());
        to->SetY(beside ? beside->GetY() : rowProps ? rowProps->marginTop : 0);
        for (LayoutBox* b = box->GetFirstChildBox(); b; b = b->GetNextBox()) {
            if (b != to && b->GetX() > to->GetX()) {
                to->Unlink();
                to->InsertBefore(b);
                break;
            }
        }
        to->SetFlag(LayoutBox::FlagFixedWidth, true);
        to->SetFlag(LayoutBox::FlagClosed, true);
        to->SetFlag(LayoutBox::FlagNotCounted, true);
        VerticalInsets(to, &insetTop, &insetBottom);
        int64_t height = insetTop;
        if (!carried.empty()) {
            const int32_t first = carried.front()->GetY();
            for (LayoutBox* b : carried) {
                const int64_t y = int64_t(b->GetY()) - first + insetTop;
                b->Unlink();
                b->Into(to);
                b->SetY(static_cast<int32_t>(y));
                height = std::max<int64_t>(height, y + b->GetHeight());
            }
        }
        to->SetHeight(static_cast<int32_t>(height + insetBottom));
        AddCellPart(t, cell, page, to);
        cell.box = to;
        // Its content stands from the top of its first box again.
        cell.grownUnaligned = 0;
        cut = true;
    }
    if (cut)
        t.RowHeights(box, r, false);
}

void HTMLayoutElm::TableWidths()
{
    TableRecord* t = Table();
    if (!t)
        return;
    // Collapsing borders are resolved once every cell is known; the part of them each cell
    // keeps widens it before the columns are summed.
    if (t->collapse) {
        t->ResolveCollapsedBorders();
        t->AddCollapsedBorderWidths();
    }
    t->CombineColumnWidths();
    HTMLayoutElm* parent = Parent();
    if (parent && parent->measuring) {
        int64_t min = t->minWidth;
        int64_t max = t->maxWidth;
        if (style.width >= 0) {
            min = std::max<int64_t>(min, style.width);
            max = std::max(max, min);
        }
        widestItem = Clamp16(widestItem + min);
        widestLine = static_cast<int32_t>(std::clamp<int64_t>(widestLine + max, 0, INT16_MAX));
        if ((style.styleFlags[0] & HTMLayoutProps::kWidthFromAttr) && style.width >= 0)
            widestLine = std::max<int32_t>(std::min<int32_t>(widestLine, widestItem - min + style.width), widestItem);
        return;
    }
    t->measuredRows = t->RowCount();
    t->row = 0;
    t->column = 0;
    t->deferredFooter = nullptr;
    t->footerTaken = false;
    t->SkipSpannedColumns(&t->column);
}

void HTMLayoutElm::TableEnd(HTMLayoutInfo& /*info*/)
{
    TableRecord* t = Table();
    if (!t || !ownsTableState)
        return;
    if (measuring) {
        TableWidths();
        return;
    }
    if (!box || t->RowCount() == 0)
        return;
    FitRows(*t);
    MarkStackedRows(box);
}

void HTMLayoutElm::FitRows(TableRecord& table)
{
    TableRecord* t = &table;
    const int last = t->RowCount() - 1;
    LayoutBox* lastBox = t->rows[static_cast<size_t>(last)].box;
    if (!lastBox)
        return;
    for (const TableCell& cell : t->rows[static_cast<size_t>(last)].cells) {
        if (cell.colspan && cell.rowspan >= 2) {
            t->RowHeights(lastBox, last, true);
            break;
        }
    }
    // A given height larger than the rows goes to the rows in proportion to their heights.
    if (!box->HasFlag(LayoutBox::FlagFixedHeight))
        return;
    int insetTop = 0, insetLeft = 0, insetRight = 0, insetBottom = 0;
    box->GetInsets(&insetTop, &insetLeft, &insetRight, &insetBottom);
    const int64_t extra = int64_t(box->GetHeight()) - (lastBox->GetY() + lastBox->GetHeight()) - insetBottom;
    if (extra <= 0)
        return;
    int64_t sum = 0;
    for (const TableRow& r : t->rows)
        sum += r.box ? r.box->GetHeight() : 0;
    int64_t given = 0;
    int64_t moved = 0;
    for (int r = 0; r <= last; ++r) {
        LayoutBox* rowBox = t->rows[static_cast<size_t>(r)].box;
        if (!rowBox)
            continue;
        const int64_t part = r == last ? extra - given
            : sum > 0                  ? extra * rowBox->GetHeight() / sum
                                       : extra / (last + 1);
        given += part;
        rowBox->SetY(static_cast<int32_t>(rowBox->GetY() + moved));
        rowBox->SetHeight(static_cast<int32_t>(rowBox->GetHeight() + part));
        moved += part;
        t->RowHeights(rowBox, r, r == last);
    }
}

int HTMLayoutElm::TableContentWidth(int room, int given) const
{
    const TableRecord* t = Table();
    if (!t)
        return given;
    if (given >= 0)
        return std::max(given, t->minWidth);
    const int width = t->maxWidth <= room ? t->maxWidth : room;
    return std::max(width, t->minWidth);
}

bool HTMLayoutElm::TablePartGeometry(int* outer, int* left, int* right, int* top)
{
    TableRecord* t = Table();
    if (!t || measuring)
        return false;
    if (style.display == kDisplayRow) {
        *left = 0;
        *right = t->collapse ? 0 : t->hSpacing;
        // A row's part on a later page starts at the page's top.
        *top = t->collapse || pageList ? 0 : t->vSpacing;
        return true;
    }
    if (style.display == kDisplayCell) {
        int margin = 0, width = 0;
        t->CellGeometry(t->column, &margin, &width);
        if (t->collapse) {
            TakeCollapsedBorders(*t, t->row, t->column, &style);
            // A cell going on on a later page draws its top edge on its first page only.
            if (pageList)
                style.border[HTMLayoutProps::kTop].width = 0;
        } else if (!element->FirstChild() && style.emptyCells != kEmptyCellsShow) {
            // A cell without content shows no borders unless empty-cells asks for them.
            for (auto& side : style.border)
                side.width = 0;
        }
        *outer = width;
        *left = margin;
        *right = 0;
        *top = 0;
        return true;
    }
    return false;
}

void HTMLayoutElm::RecordCellBox(const HTMLayoutInfo& info)
{
    TableRecord* t = Table();
    if (!t || measuring || style.display != kDisplayCell || !box || t->row >= t->RowCount())
        return;
    TableCell& cell = t->SlotForWrite(t->row, t->column);
    // A cell going on over pages keeps the page of its first box.
    if (!pageList)
        cell.page = info.pageIndex;
    cell.box = box;
    cell.height = style.height;
    if (cell.rowspan > 1)
        box->SetFlag(LayoutBox::FlagNotCounted, true);
}

void HTMLayoutElm::PlaceSideCaption()
{
    TableRecord* t = ownsTableState ? Table() : nullptr;
    LayoutBox* caption = t ? t->sideCaptionBox : nullptr;
    if (!caption || !box)
        return;
    int32_t y = box->GetY();
    const int32_t rest = box->GetHeight() - caption->GetHeight();
    if (rest > 0 && t->captionVerticalAlign == kCaptionBottom)
        y += rest;
    else if (rest > 0 && t->captionVerticalAlign == kVerticalMiddle)
        y += rest / 2;
    caption->SetY(y);
    // A caption taller than its table: what follows the table starts below the caption. An
    // empty box in the flow under the table holds the room (a larger bottom margin of the table
    // would be collapsed away).
    LayoutBox* container = box->GetParentBox();
    const int64_t below = int64_t(caption->GetY()) + caption->GetHeight() - (int64_t(box->GetY()) + box->GetHeight());
    if (below <= 0 || !container || t->captionRoomBox)
        return;
    BoxGeometry geometry;
    geometry.width = 0;
    geometry.height = static_cast<int32_t>(std::min<int64_t>(below, INT16_MAX));
    geometry.fixedWidth = 1;
    // The room is the box's bottom padding: margins after it do not collapse through it.
    LayoutProperties* props = LayoutProperties::New();
    props->paddingBottom = static_cast<int16_t>(geometry.height);
    LayoutBox* room = new BlockBox(nullptr, container, true, &geometry, props, false, false);
    LayoutProperties::Release(props);
    room->SetX(box->GetX());
    room->SetY(box->GetY() + box->GetHeight());
    room->SetFlag(LayoutBox::FlagFixedWidth, true);
    room->SetFlag(LayoutBox::FlagFixedHeight, true);
    room->SetFlag(LayoutBox::FlagClosed, true);
    t->captionRoomBox = room;
}
