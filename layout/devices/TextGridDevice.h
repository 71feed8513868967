// layout/devices/TextGridDevice.h
// A page device that renders text into a grid of characters, one row per line height, rows ending in CR LF.
#pragma once

#include "layout/devices/PageDevice.h"

#include <QFontMetrics>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Every cell is the font's widest character wide and one line height high: text widths are
// whole cells and text is placed at its top, in the row nearest to its y. The grid holds one
// page of rows (as many as fit into a 32 KB buffer); the document is painted page by page
// (NextPage) and each finished page handed to WriteRow. The font never changes: the device's
// font setters do nothing and its getters answer 0. A grid that cannot be allocated leaves
// the device without grid, and every text call does nothing.
class TextGridDevice : public PageDevice {
public:
    // `table` (256 bytes, copied) maps every byte put into the grid; null for none.
    TextGridDevice(OutputDeviceOwner* owner, int columns, int rows, const unsigned char* table);
    ~TextGridDevice() override;

    void Update(int, int, int, int) override {}
    int GetTextWidthRaw(const char* text, int length) override;
    void DrawString(int x, int y, const char* text, int length) override { PutText(x, y, text, length); }
    int GetFixedTextWidth(const char* text, int length) override { return GetTextWidthRaw(text, length); }
    void DrawTextCell(int x, int y, const char* text, int length) override { PutText(x, y, text, length); }
    void DrawTextInBox(int x, int y, int, int, const char* text, int length) override { PutText(x, y, text, length); }
    void DrawHorizontalRule(int x, int y, int width, int height, bool shaded) override;
    void DrawHorizontalLine(int x, int y, int width) override;
    void FillEllipse(int x, int y, int w, int h) override;
    void DrawEllipse(int, int, int, int) override {}
    void DrawCross(int, int, int, int) override {}
    void DrawBorderLine(int, int, int, int, int, int32_t, bool, bool) override {}
    void Draw3DFrame(int, int, int, int, int, bool) override {}
    void InvertRect(int, int, int, int) override {}
    void DrawRect(int, int, int, int) override {}
    int32_t GetBgColor() const override { return 0xFFFFFF; }
    void SetBgColor(int32_t) override {}
    bool IsDefaultBgColor() const override { return true; }
    void ClearRect(int, int, int, int) override {}
    int GetRenderingViewWidth() const override;
    int GetRenderingViewHeight() const override { return 32767; }

    void SetBold() override {}
    void SetNotBold() override {}
    bool IsBold() const override { return false; }
    void SetFontStyle(int) override {}
    void SetItalic() override {}
    void SetNotItalic() override {}
    bool IsItalic() const override { return false; }
    void SetOverline() override {}
    bool IsOverline() const override { return false; }
    void SetUnderline() override {}
    void SetNoDecoration() override {}
    bool IsUnderline() const override { return false; }
    void SetStrikeOut() override {}
    void SetNotStrikeOut() override {}
    bool IsStrikeOut() const override { return false; }
    void SetFontSize(int) override {}
    void SetFontWeight(int) override {}
    void SetLetterSpacing(int) override {}
    void SetWordSpacing(float) override {}
    void SetFontNumber(int) override {}
    void SetFont(const QFont&) override {}
    const QFontMetrics& GetFontMetrics() override { return m_metrics; }
    int GetFontDescent() override { return 0; }
    int GetFontAscent() override { return 0; }
    void SetColor(int, int, int) override {}
    void SetColorValue(int32_t) override {}
    int32_t GetColor() const override { return 0xFFFFFF; }
    bool IsTextDevice() const override { return true; }

    // Writes the open page's rows and closes it.
    bool EndPage() override;
    bool FirstPage() override { return true; }
    // Hands out the rectangle of the next page of the box last given to Resize (one page for
    // a box of no height): the page's rows and one row above and below, so that text whose
    // nearest row lies on the page is painted. The page before it is written first. False
    // once the box is covered; the last page stays open until EndPage.
    bool NextPage(PageRect* rect) override;
    int GetPageContentWidth() const override { return GetRenderingViewWidth(); }
    int GetPageContentHeight() const override { return GetRenderingViewHeight(); }
    int GetPageTop() const override { return 0; }
    int GetPageLeft() const override { return 0; }

    // Fits the grid to a box of that size (in document units) before its pages are painted:
    // while nothing is written, a box of fewer rows gets a smaller grid. The columns never
    // grow past those asked for at construction, so no line is wider.
    void Resize(int width, int height);
    // The cell of (x, y) on the open page with room for up to *length bytes (cut to the row),
    // the row's end moved behind them; null when the point is off the page or the grid.
    char* PixelToCell(int x, int32_t y, int* length);
    // Copies up to `length` bytes of the text into the cells from (x, y), stopping at a NUL;
    // control bytes become blanks, so a row keeps its one CR LF.
    void PutText(int x, int32_t y, const char* text, int length);
    // Writes rows 0 to the last row used (rows never put become empty lines) and empties them.
    virtual void FlushRows();
    // 0 while nothing failed; file devices answer 1, and 2 after a failed write.
    virtual int GetOutputStatus() const { return 0; }
    // The error of the failed write (errno), else 0.
    virtual int GetOutputError() const { return 0; }

    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetRowsPerPage() const { return m_rowsPerPage; }
    int GetPageIndex() const { return m_pageIndex; }
    int GetLastRow() const { return m_lastRow; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetRowHeight() const { return m_rowHeight; }
    bool HasGrid() const { return m_grid != nullptr; }
    size_t GetBufferSize() const { return m_bufferSize; }
    // The text of a row of the open page, without its CR LF (empty off the grid).
    std::string GetRowText(int row) const;

protected:
    // One finished row: its text (no CR LF). The grid itself writes nothing.
    virtual void WriteRow(const char* /*text*/, int /*length*/) {}

private:
    // Makes the buffer for the size, every row CR LF, the table after the grid; false (and
    // no grid) when it cannot be allocated.
    bool BuildGrid(int columns, int rows);
    char* Row(int row) const;
    // The row's end: the offset of its CR.
    int RowEnd(int row) const;
    void PutRun(int x, int32_t y, int cells, bool alternate);
    void ClearRows();

    QFontMetrics m_metrics;
    int m_cellWidth = 1;
    int m_rowHeight = 1;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_maxColumns = 0;
    std::unique_ptr<char[]> m_grid;
    size_t m_bufferSize = 0;
    bool m_hasTable = false;
    int32_t m_pageIndex = -1;
    int32_t m_rowsPerPage = 0;
    int32_t m_lastRow = -1;
    // Pages of the current box handed out, the box's height, and blank rows at the end of a
    // written page that are written only when text follows them.
    int32_t m_pagesStarted = 0;
    int64_t m_boxHeight = 0;
    int64_t m_pendingBlankRows = 0;
};
