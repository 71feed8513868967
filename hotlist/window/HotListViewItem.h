// hotlist/window/HotListViewItem.h
// One row of the folder tree or the entry list: the hot-list item it shows and its three marks.
#pragma once

#include <QTreeWidgetItem>

class HotListItem;
class HotListTreeView;

// Column 0 shows the name, columns 1 and 2 the last-visit and creation dates (empty when
// invalid). The marks (hover, remembered selection, drop target) repaint the row; the view
// paints them. A row tells its item and its view when it goes, so neither keeps it.
class HotListViewItem : public QTreeWidgetItem {
public:
    enum Mark : int {
        HoverMark = 1,
        RememberedMark = 2,
        DropMark = 4
    };
    // The order key's role: the item's order as eight lower-case hexadecimal digits.
    static constexpr int OrderKeyRole = Qt::UserRole + 10;

    HotListViewItem(HotListTreeView* view, HotListItem* item);
    HotListViewItem(HotListViewItem* parent, HotListItem* item);
    // A row not yet in a view (added to one later).
    explicit HotListViewItem(HotListItem* item);
    ~HotListViewItem() override;

    HotListItem* item() const { return m_item; }
    void forgetItem() { m_item = nullptr; }
    HotListTreeView* treeView() const;

    bool hasMark(Mark mark) const { return (m_marks & mark) != 0; }
    void setMark(Mark mark, bool on);
    // Takes the item's name and dates into the columns again.
    void updateTexts();

    QVariant data(int column, int role) const override;
    bool operator<(const QTreeWidgetItem& other) const override;

    // The date text of a row: empty for an invalid date.
    static QString dateText(const QDateTime& date);

private:
    HotListItem* m_item;
    int m_marks = 0;
};
