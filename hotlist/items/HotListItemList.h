// hotlist/items/HotListItemList.h
// A folder's children as a sortable list, for the entry list, the bookmark menus and the link bar.
#pragma once

#include <QList>

class HotListItem;

// Not owning. Users sort it ascending with compareItems and show it from the last element to
// the first: mode 0 shows folders first by ascending name, mode 1 bookmarks first by descending
// name, mode 2 the user's own order.
class HotListItemList : public QList<HotListItem*> {
public:
    HotListItemList() = default;
    ~HotListItemList();

    void setSortMode(int column, int mode)
    {
        m_column = column;
        m_mode = mode;
    }
    int column() const { return m_column; }
    int mode() const { return m_mode; }

    // Negative, 0 or positive; a missing item compares equal to anything.
    int compareItems(const HotListItem* a, const HotListItem* b) const;
    // Ascending by compareItems; equal items keep their relative place.
    void sort();

private:
    int m_column = 0;
    int m_mode = 0;
};
