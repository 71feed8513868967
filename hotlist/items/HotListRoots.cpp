// hotlist/items/HotListRoots.cpp
// Root folders, item creation under a parent that must be a folder, moves by id, roles and deletion.
#include "hotlist/items/HotListRoots.h"

#include "hotlist/items/HotListItem.h"

namespace {

// Owns the root trees and answers lookups, creation, moves and deletion across them by delegating
// to the items. The active folder, the link bar folder and the open set are plain pointers into
// those trees, so deletion has to clear them before the items go. Rebuilding starts everything
// afresh, roles and ids included. Items are made without an owner view, so the roles are kept here
// rather than read from rows.
int CountItems(const HotListItem* item)
{
    int count = 1;
    for (const HotListItem* child : item->childItems())
        count += CountItems(child);
    return count;
}

}  // namespace

HotListRoots::HotListRoots()
{
    rebuild();
}

HotListRoots::~HotListRoots()
{
    qDeleteAll(m_roots);
}

void HotListRoots::rebuild()
{
    // The old items go before the counter is reset, so no two live items of these trees share an
    // id. The role pointers would otherwise outlive their items.
    qDeleteAll(m_roots);
    m_roots.clear();
    m_active = nullptr;
    m_linkBar = nullptr;
    m_open.clear();
    HotListItem::resetIdCounter();
    // The sequence is fixed: ids follow it from 11000 to 11003, and mainRoot takes the first
    // entry.
    for (const char* name : {"Bookmarks", "Internet Explorer Favorites", "Netscape bookmarks", "KDE bookmarks"})
        m_roots.append(new HotListItem(nullptr, true, nullptr, QString::fromLatin1(name), QString(), QDateTime(),
                                       QDateTime(), QString()));
}

HotListItem* HotListRoots::findByIdPath(const QString& path) const
{
    for (HotListItem* root : m_roots)
        if (HotListItem* found = root->findByIdPath(path))
            return found;
    return nullptr;
}

HotListItem* HotListRoots::findById(int32_t id) const
{
    for (HotListItem* root : m_roots)
        if (HotListItem* found = root->findById(id))
            return found;
    return nullptr;
}

HotListItem* HotListRoots::newFolder(HotListItem* parent, const QString& name, const QDateTime& created,
                                     const QDateTime& visited, const QString& description)
{
    // The null case is settled before the folder test, which would otherwise dereference it.
    if (!parent)
        parent = mainRoot();
    if (!parent->isFolder())
        return nullptr;
    return new HotListItem(nullptr, true, parent, name, QString(), created, visited, description);
}

HotListItem* HotListRoots::newBookmark(HotListItem* parent, const QString& name, const QString& url,
                                       const QDateTime& created, const QDateTime& visited, const QString& description)
{
    if (!parent)
        parent = mainRoot();
    if (!parent->isFolder())
        return nullptr;
    return new HotListItem(nullptr, false, parent, name, url, created, visited, description);
}

// An unknown folder id does nothing, and a move that moveChild refuses is dropped without notice.
void HotListRoots::slotMoveItem(int32_t folderId, int32_t itemId, int32_t referenceId)
{
    if (HotListItem* folder = findById(folderId))
        folder->moveChild(itemId, referenceId);
}

void HotListRoots::setFolderOpen(const HotListItem* folder, bool open)
{
    if (open)
        m_open.insert(folder);
    else
        m_open.remove(folder);
}

void HotListRoots::takeExpandedFlags()
{
    // A working list replaces recursion; the visiting order does not matter, because the result is
    // a set.
    QList<HotListItem*> pending = m_roots;
    while (!pending.isEmpty()) {
        HotListItem* item = pending.takeLast();
        if (item->isExpanded()) {
            m_open.insert(item);
            item->setExpanded(false);
        }
        pending += item->childItems();
    }
}

// Must run while the subtree still exists, since it walks parent and child links. A role is
// dropped when its folder is the item or lies anywhere below it; an unset role matches nothing.
void HotListRoots::forgetRoles(const HotListItem* item)
{
    if (item->isSelfOrAncestorOf(m_active))
        m_active = nullptr;
    if (item->isSelfOrAncestorOf(m_linkBar))
        m_linkBar = nullptr;
    QList<const HotListItem*> pending {item};
    while (!pending.isEmpty()) {
        const HotListItem* next = pending.takeLast();
        m_open.remove(next);
        for (const HotListItem* child : next->childItems())
            pending.append(child);
    }
}

int HotListRoots::deleteItem(HotListItem* item)
{
    if (!item)
        return 0;
    // A root stays, with its own roles, and is not counted. For a root holding one folder with two
    // bookmarks the result is 3.
    if (m_roots.contains(item)) {
        int count = 0;
        // The loop needs its own copy of the list, because each deleted child removes itself from
        // the root's.
        const QList<HotListItem*> children = item->childItems();
        for (HotListItem* child : children)
            count += deleteItem(child);
        return count;
    }
    // Counted first, as the subtree is gone after the delete.
    const int count = CountItems(item);
    forgetRoles(item);
    delete item;
    return count;
}
