// layout/devices/TextGridDevice.cpp
// The character grid: cells and rows from the device font, placing text and rules, paging and flushing rows.
#include "layout/devices/TextGridDevice.h"

#include "doc/style/FontDescription.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kMostSize = 32767;
// The grid is kept within this many bytes; a table takes 256 of them.
constexpr size_t kMostBuffer = 32766;
constexpr size_t kTableSize = 256;

// Division rounding toward minus infinity, so that points just above or left of the grid
// are off it rather than on its first row or column.
int64_t FloorDivide(int64_t value, int64_t divisor)
{
    // Plain division truncates toward zero: -5 / 16 is 0 with a remainder, so the answer must be
    // lowered to -1.
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

int64_t CeilDivide(int64_t value, int64_t divisor)
{
    // 33 units in steps of 16 need (33 + 15) / 16 = 3.
    return value <= 0 ? 0 : (value + divisor - 1) / divisor;
}

// The default document style's font: every cell and row is measured in it.
QFont GridFont()
{
    if (const StyleManager* manager = StyleManager::Instance()) {
        const Style* style = manager->GetStyle(0);
        if (const FontDescription* font = style ? style->GetFontAttributes() : nullptr)
            if (font->GetFont().pixelSize() > 0)
                return font->GetFont();
    }
    QFont font;
    font.setPixelSize(16);
    return font;
}

}  // namespace

TextGridDevice::TextGridDevice(OutputDeviceOwner* owner, int columns, int rows, const unsigned char* table)
    : PageDevice(owner),
      m_metrics(QFont())
{
    // The grid is never shown.
    ShowView(false, true);
    // The call names the base class because this class overrides SetFont to do nothing.
    OutputDevice::SetFont(GridFont());
    GetFontAttributes()->Reset();
    m_metrics = QFontMetrics(GetFontAttributes()->GetFont());
    // Cell width and row height are divisors later on, so neither may be 0.
    m_cellWidth = std::max(1, m_metrics.maxWidth());
    m_rowHeight = std::max(1, GetLineHeight());
    m_maxColumns = std::clamp(columns, 0, kMostSize);
    // Must be set before BuildGrid, which reserves the table's bytes by it.
    m_hasTable = table != nullptr;
    if (BuildGrid(m_maxColumns, std::clamp(rows, 0, kMostSize)) && table)
        std::memcpy(m_grid.get() + m_bufferSize - kTableSize, table, kTableSize);
}

TextGridDevice::~TextGridDevice() = default;

bool TextGridDevice::BuildGrid(int columns, int rows)
{
    // Two bytes more than the columns, for the row's CR LF.
    const size_t rowSize = static_cast<size_t>(columns) + 2;
    const size_t table = m_hasTable ? kTableSize : 0;
    size_t rowsPerPage = static_cast<size_t>(rows);
    size_t size = rowsPerPage * rowSize + 1 + table;
    // A grid too large loses rows, not columns: 80 columns and 500 rows would take 500 * 82 + 1 =
    // 41001 bytes, so the page gets 32766 / 82 = 399 rows. Very wide rows can leave a page of 0
    // rows, for which NextPage answers false.
    if (size >= kMostBuffer + 1) {
        rowsPerPage = (kMostBuffer - table) / rowSize;
        size = rowsPerPage * rowSize + 1 + table;
    }
    m_grid.reset(new (std::nothrow) char[size]);
    m_bufferSize = m_grid ? size : 0;
    m_columns = columns;
    // The rows asked for; m_rowsPerPage below holds those that fit.
    m_rows = rows;
    m_rowsPerPage = m_grid ? static_cast<int32_t>(rowsPerPage) : 0;
    if (!m_grid)
        return false;
    // This covers the table's bytes too, so callers copy the table in after BuildGrid.
    std::memset(m_grid.get(), 0, size);
    ClearRows();
    return true;
}

char* TextGridDevice::Row(int row) const
{
    return m_grid.get() + static_cast<size_t>(row) * (static_cast<size_t>(m_columns) + 2);
}

int TextGridDevice::RowEnd(int row) const
{
    const char* text = Row(row);
    int end = 0;
    while (end < m_columns && text[end] != '\r')
        ++end;
    return end;
}

void TextGridDevice::ClearRows()
{
    for (int row = 0; row < m_rowsPerPage; ++row) {
        char* text = Row(row);
        // Old text may remain behind the CR LF, but RowEnd stops at the first CR and so never
        // reaches it.
        text[0] = '\r';
        text[1] = '\n';
    }
}

std::string TextGridDevice::GetRowText(int row) const
{
    if (!m_grid || row < 0 || row >= m_rowsPerPage)
        return std::string();
    return std::string(Row(row), static_cast<size_t>(RowEnd(row)));
}

int TextGridDevice::GetTextWidthRaw(const char* /*text*/, int length)
{
    return std::max(0, length) * m_cellWidth;
}

int TextGridDevice::GetRenderingViewWidth() const
{
    return static_cast<int>(std::min<int64_t>(int64_t {m_cellWidth} * m_columns, kMostSize));
}

void TextGridDevice::Resize(int width, int height)
{
    width = std::clamp(width, 0, kMostSize);
    // Stored before the early return below, since NextPage counts its pages by this height even
    // when the grid stays as it is.
    m_boxHeight = std::max(0, height);
    const int columns = static_cast<int>(std::min<int64_t>(CeilDivide(width, m_cellWidth), m_maxColumns));
    const int rows = static_cast<int>(std::clamp<int64_t>(CeilDivide(m_boxHeight, m_rowHeight), 1, kMostSize));
    if (m_lastRow != -1 || !m_grid || (columns <= m_columns && rows >= m_rows))
        return;
    std::unique_ptr<unsigned char[]> table;
    if (m_hasTable) {
        // The old buffer holds the device's only copy of the table, and BuildGrid frees it.
        table = std::make_unique<unsigned char[]>(kTableSize);
        std::memcpy(table.get(), m_grid.get() + m_bufferSize - kTableSize, kTableSize);
    }
    if (BuildGrid(std::max(columns, m_columns), rows) && table)
        std::memcpy(m_grid.get() + m_bufferSize - kTableSize, table.get(), kTableSize);
}

char* TextGridDevice::PixelToCell(int x, int32_t y, int* length)
{
    if (m_pageIndex < 0 || !length || *length < 1 || x < 0 || !m_grid)
        return nullptr;
    const int64_t column = x / m_cellWidth;
    if (column >= m_columns)
        return nullptr;
    // Half a row is added to find the nearest row. With rows of 16 and 50 to a page, y = 807 gives
    // 815 / 16 = 50, which is row 0 of page 1 and off page 0.
    const int64_t row = FloorDivide(int64_t {y} + m_rowHeight / 2, m_rowHeight) - int64_t {m_rowsPerPage} * m_pageIndex;
    if (row < 0 || row >= m_rowsPerPage)
        return nullptr;
    const int r = static_cast<int>(row);
    const int c = static_cast<int>(column);
    // FlushRows stops at this row, so it is raised here for every kind of output.
    m_lastRow = std::max(m_lastRow, r);
    *length = std::min(*length, m_columns - c);
    char* text = Row(r);
    const int end = RowEnd(r);
    // A gap before the new cells is filled with blanks: with 3 characters in the row, 2 cells at
    // column 5 blank columns 3 and 4 and put the CR at 7. Cells inside the existing text leave the
    // row's end alone. The CR LF fits because c + *length is at most m_columns.
    if (end < c) {
        std::memset(text + end, ' ', static_cast<size_t>(c - end));
        text[c + *length] = '\r';
        text[c + *length + 1] = '\n';
    } else if (end < c + *length) {
        text[c + *length] = '\r';
        text[c + *length + 1] = '\n';
    }
    return text + c;
}

void TextGridDevice::PutText(int x, int32_t y, const char* text, int length)
{
    if (!text || length < 1)
        return;
    // The length is cut at the NUL first, because PixelToCell moves the row's end by it and each
    // cell before that end must then be filled.
    length = static_cast<int>(strnlen(text, static_cast<size_t>(length)));
    char* cell = PixelToCell(x, y, &length);
    if (!cell)
        return;
    const unsigned char* table =
        m_hasTable ? reinterpret_cast<const unsigned char*>(m_grid.get() + m_bufferSize - kTableSize) : nullptr;
    for (int i = 0; i < length; ++i) {
        // Unsigned, so that bytes above 127 index the table at 128 to 255.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < ' ' || c == 127)
            c = ' ';
        cell[i] = static_cast<char>(table ? table[c] : c);
    }
}

void TextGridDevice::PutRun(int x, int32_t y, int cells, bool alternate)
{
    // A run shorter than one cell draws nothing, as PixelToCell refuses a length below 1.
    int length = cells;
    char* cell = PixelToCell(x, y, &length);
    if (!cell)
        return;
    // Five alternating cells give "- - -".
    for (int i = 0; i < length; ++i)
        cell[i] = alternate && (i & 1) ? ' ' : '-';
}

void TextGridDevice::DrawHorizontalRule(int x, int y, int width, int /*height*/, bool /*shaded*/)
{
    PutRun(x, y, width / m_cellWidth, false);
}

void TextGridDevice::DrawHorizontalLine(int x, int y, int width)
{
    PutRun(x, y, width / m_cellWidth, true);
}

void TextGridDevice::FillEllipse(int x, int y, int /*w*/, int h)
{
    // A bullet goes into the row that holds its centre.
    int length = 1;
    // PixelToCell adds half a row again, so it is taken off here: y = 20 and h = 8 with rows of 16
    // pass 16, which lands in row 1, where the centre 24 lies.
    if (char* cell = PixelToCell(x, y + std::max(0, h) / 2 - m_rowHeight / 2, &length))
        *cell = '*';
}

void TextGridDevice::FlushRows()
{
    if (!m_grid)
        return;
    for (int row = 0; row <= m_lastRow && row < m_rowsPerPage; ++row) {
        const int end = RowEnd(row);
        // A blank row is only counted, and written once a later row has text. The count survives
        // from page to page.
        if (end == 0) {
            ++m_pendingBlankRows;
            continue;
        }
        for (; m_pendingBlankRows > 0; --m_pendingBlankRows)
            WriteRow("", 0);
        WriteRow(Row(row), end);
    }
    ClearRows();
}

bool TextGridDevice::EndPage()
{
    if (m_pageIndex >= 0)
        FlushRows();
    m_pageIndex = -1;
    m_lastRow = -1;
    m_pagesStarted = 0;
    // Blank rows after the last text are dropped here, not written.
    m_pendingBlankRows = 0;
    return true;
}

bool TextGridDevice::NextPage(PageRect* rect)
{
    if (!m_grid || m_rowsPerPage < 1 || !rect)
        return false;
    const int64_t pageHeight = int64_t {m_rowsPerPage} * m_rowHeight;
    const int64_t top = int64_t {m_pagesStarted} * pageHeight;
    // The first page is given even for a height of 0. Pages of 800 in a box of 1700 start at 0,
    // 800 and 1600; the next top, 2400, ends the run.
    if (m_pagesStarted > 0 && top >= m_boxHeight)
        return false;
    if (m_pageIndex >= 0) {
        // Every row of a page before the last counts, written or not; its blank rows at the
        // end are written only when text follows on a later page.
        m_lastRow = m_rowsPerPage - 1;
        FlushRows();
    }
    // Changed only after the flush; from here on PixelToCell accepts the new page's rows.
    m_pageIndex = m_pagesStarted++;
    m_lastRow = -1;
    rect->x = 0;
    rect->width = GetRenderingViewWidth();
    // For rows of 16 and pages of 800 the second page gets y = 784 and height 832.
    rect->y = static_cast<int32_t>(std::max<int64_t>(INT32_MIN, top - m_rowHeight));
    rect->height = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, pageHeight + 2 * int64_t {m_rowHeight}));
    return true;
}
