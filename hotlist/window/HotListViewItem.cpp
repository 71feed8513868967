// hotlist/window/HotListViewItem.cpp
// One row of the folder tree or the entry list: the hot-list item it shows and its three marks.
#include "hotlist/window/HotListViewItem.h"

#include "hotlist/items/HotListItem.h"
#include "hotlist/window/HotListTreeView.h"
#include "hotlist/window/HotListView.h"

#include <QFont>
#include <QLocale>

// Handing the view to the base class makes this a top-level row of it.
HotListViewItem::HotListViewItem(HotListTreeView* view, HotListItem* item) : QTreeWidgetItem(view), m_item(item)
{
    updateTexts();
}

HotListViewItem::HotListViewItem(HotListViewItem* parent, HotListItem* item) : QTreeWidgetItem(parent), m_item(item)
{
    updateTexts();
}

// Belongs to no tree yet, so treeView() is null until the row is inserted into one.
HotListViewItem::HotListViewItem(HotListItem* item) : QTreeWidgetItem(), m_item(item)
{
    updateTexts();
}

HotListViewItem::~HotListViewItem()
{
    // The base class part is still intact at this point, so the row can still find its view and
    // tell it, and then the item, to let go of it.
    if (HotListTreeView* view = treeView())
        view->rowGone(this);
    if (m_item)
        m_item->forgetViewItem(this);
}

HotListTreeView* HotListViewItem::treeView() const
{
    // The cast relies on these rows being placed only in a HotListTreeView.
    return static_cast<HotListTreeView*>(treeWidget());
}

void HotListViewItem::setMark(Mark mark, bool on)
{
    const int marks = on ? (m_marks | mark) : (m_marks & ~mark);
    // An unchanged mark ends here, which spares the view a needless repaint.
    if (marks == m_marks)
        return;
    m_marks = marks;
    emitDataChanged();
}

QString HotListViewItem::dateText(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    // Weekday, month, day, time, year, in local time.
    return date.toLocalTime().toString(QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
}

void HotListViewItem::updateTexts()
{
    if (!m_item)
        return;
    setText(0, m_item->name());
    setText(1, dateText(m_item->visited()));
    setText(2, dateText(m_item->created()));
    // Zero padding to eight hex digits makes text order equal number order. Order 10 becomes
    // "0000000a" and 16 becomes "00000010"; unpadded, "a" would sort after "10".
    setData(0, OrderKeyRole, QStringLiteral("%1").arg(m_item->order(), 8, 16, QLatin1Char('0')));
}

QVariant HotListViewItem::data(int column, int role) const
{
    // Icons are worked out on request instead of stored, so a folder's icon follows its expanded
    // state.
    if (role == Qt::DecorationRole && column == 0 && m_item) {
        if (m_item->isFolder())
            return isExpanded() ? HotListView::openFolderPixmap() : HotListView::folderPixmap();
        return HotListView::bookmarkPixmap();
    }
    if (role == Qt::FontRole && (m_marks & (HoverMark | RememberedMark))) {
        // Starts from the tree's own font, so a marked row differs only in weight or underline.
        QFont font = treeWidget() ? treeWidget()->font() : QFont();
        if (m_marks & RememberedMark)
            font.setBold(true);
        if ((m_marks & HoverMark) && treeView() && treeView()->underlineHover())
            font.setUnderline(true);
        return font;
    }
    return QTreeWidgetItem::data(column, role);
}

bool HotListViewItem::operator<(const QTreeWidgetItem& other) const
{
    // Only the folder tree sorts its rows: by name, or by the order key.
    const QTreeWidget* tree = treeWidget();
    // Both keys have the same width, so comparing them as strings gives the numeric order.
    if (tree && static_cast<const HotListTreeView*>(tree)->sortsByOrderKey())
        return data(0, OrderKeyRole).toString() < other.data(0, OrderKeyRole).toString();
    return text(0) < other.text(0);
}
