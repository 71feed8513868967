// hotlist/items/HotListItemList.cpp
// The sort comparison of hot-list items by mode: folders and bookmarks apart by name, or by order.
#include "hotlist/items/HotListItemList.h"

#include "hotlist/items/HotListItem.h"

#include <algorithm>

HotListItemList::~HotListItemList() = default;

int HotListItemList::compareItems(const HotListItem* a, const HotListItem* b) const
{
    if (!a || !b)
        return 0;
    if (m_mode == 2) {
        if (a->order() > b->order())
            return -1;
        return a->order() < b->order() ? 1 : 0;
    }
    const int byKind = m_mode == 0 ? 1 : -1;
    if (a->isFolder() != b->isFolder())
        return a->isFolder() ? byKind : -byKind;
    // QString compares by UTF-16 code units, a prefix being the smaller.
    const int byName = a->name().compare(b->name(), Qt::CaseSensitive);
    if (byName == 0)
        return 0;
    const int greater = m_mode == 0 ? -1 : 1;
    return byName > 0 ? greater : -greater;
}

void HotListItemList::sort()
{
    std::stable_sort(begin(), end(),
                     [this](const HotListItem* a, const HotListItem* b) { return compareItems(a, b) < 0; });
}
