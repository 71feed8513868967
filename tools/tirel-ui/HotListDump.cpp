// tools/tirel-ui/HotListDump.cpp
// The line dump of the hot-list window: its state, the folder tree, the bar and the entry list.
#include "HotListDump.h"

#include "WidgetDump.h"

#include "hotlist/items/HotListItem.h"
#include "hotlist/window/HotListButton.h"
#include "hotlist/window/HotListDirView.h"
#include "hotlist/window/HotListEntryView.h"
#include "hotlist/window/HotListSplitter.h"
#include "hotlist/window/HotListView.h"
#include "hotlist/window/HotListViewItem.h"

#include <QHeaderView>

namespace {

// Written as x,y,width,height, so a rectangle 300 wide and 200 high at 10,20 gives
// "10,20,300,200".
std::string Geometry(const QRect& rect)
{
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + "," + std::to_string(rect.width()) + "," +
        std::to_string(rect.height());
}

std::string Bit(bool on)
{
    return on ? "1" : "0";
}

// Two blanks a level. The depth must not be negative, since the cast to size_t would turn it into
// a huge length.
std::string Indent(int depth)
{
    return std::string(static_cast<size_t>(depth) * 2, ' ');
}

// A flag is written only when it is set, with its own leading blank, so the result can be appended
// straight to the row's text. A plain row of item 7 gives " id=7"; a row without an item has no
// id.
std::string RowFlags(const HotListTreeView* view, const HotListViewItem* row)
{
    std::string flags;
    if (row->item())
        flags += " id=" + std::to_string(row->item()->id());
    if (row->isExpanded())
        flags += " open=1";
    if (row->isSelected())
        flags += " selected=1";
    if (view->currentItem() == row)
        flags += " current=1";
    if (row->hasMark(HotListViewItem::RememberedMark))
        flags += " bold=1";
    if (row->hasMark(HotListViewItem::HoverMark))
        flags += " hover=1";
    if (row->hasMark(HotListViewItem::DropMark))
        flags += " drop=1";
    return flags;
}

// Depth first, parents before children, and collapsed rows are included. The cast is unchecked, so
// the tree may hold only HotListViewItem rows.
void TreeRows(std::string& out, const HotListTreeView* view, const QTreeWidgetItem* row, int depth)
{
    const auto* hotRow = static_cast<const HotListViewItem*>(row);
    out += Indent(depth) + "row - " + DumpQuoted(row->text(0)) + RowFlags(view, hotRow) + "\n";
    for (int i = 0; i < row->childCount(); ++i)
        TreeRows(out, view, row->child(i), depth + 1);
}

// A dash stands for no item, so it cannot be mistaken for an id.
std::string ItemId(const HotListItem* item)
{
    return item ? std::to_string(item->id()) : "-";
}

}  // namespace

// Builds the text without printing it. The tree, bar and list are used without a null check, so
// the window must be complete.
std::string DumpHotList(const HotListView* window)
{
    std::string out = "widget hotlist \"\" docked=" + Bit(window->isDocked()) + " left=" + Bit(window->isDockedLeft()) +
        " shown=" + Bit(window->isShown()) + " top=" + Bit(window->stayOnTop()) +
        " geom=" + Geometry(window->geometry()) + " modified=" + Bit(window->isModified()) +
        " readonly=" + Bit(window->isReadOnly()) + " active=" + ItemId(window->activeFolder()) +
        " current=" + ItemId(window->currentItem()) + " file=" + DumpQuoted(window->fileName()) + "\n";

    const HotListDirView* tree = window->dirView();
    out += "  tree " + DumpName(tree) + " \"\" geom=" + Geometry(tree->geometry()) + "\n";
    // Depth 2 puts the top rows at four blanks, one level below the tree's own line.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        TreeRows(out, tree, tree->topLevelItem(i), 2);

    const HotListSplitter* bar = window->splitter();
    out += "  bar " + DumpName(bar) + " \"\" geom=" + Geometry(bar->geometry()) + "\n";
    for (const HotListButton* button : bar->buttons())
        out += "    button - " + DumpQuoted(button->text()) + " tip=" + DumpQuoted(button->toolTip()) + "\n";

    const HotListEntryView* list = window->entryView();
    out += "  list " + DumpName(list) + " \"\" sort=" + std::to_string(list->sortColumn()) +
        " mode=" + std::to_string(list->sortMode()) + " geom=" + Geometry(list->geometry()) + "\n";
    // Indexed by the sort mode, which must stay within 0 to 2; mode 1 prints icon=down.
    static const char* const kIcons[] = {"up", "down", "bars"};
    for (int column = 0; column < 3; ++column) {
        if (!list->isColumnShown(column))
            continue;
        std::string line = "    header - " + DumpQuoted(list->headerItem()->text(column));
        if (column == list->sortColumn())
            line += std::string(" icon=") + kIcons[list->sortMode()];
        out += line + "\n";
    }
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const auto* row = static_cast<const HotListViewItem*>(list->topLevelItem(i));
        std::string line = "    row - " + DumpQuoted(row->text(0)) + RowFlags(list, row);
        // Column 0 is already the quoted text of the row. Hidden columns are skipped as in the
        // headers but keep their number, so col2 can appear without col1.
        for (int column = 1; column < 3; ++column) {
            if (list->isColumnShown(column))
                line += " col" + std::to_string(column) + "=" + DumpQuoted(row->text(column));
        }
        out += line + "\n";
    }
    return out;
}
