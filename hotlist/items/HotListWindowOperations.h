// hotlist/items/HotListWindowOperations.h
// The operations of the hot-list window that the readers and importers make and move items with.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

class HotListItem;

// The hot-list window implements these; until it exists, HotListRoots does, as do tests.
class HotListWindowOperations {
public:
    virtual ~HotListWindowOperations();

    // Makes and announces a folder under the parent (null: the main root folder). None when the
    // parent is a bookmark.
    virtual HotListItem* newFolder(HotListItem* parent, const QString& name, const QDateTime& created,
                                   const QDateTime& visited, const QString& description) = 0;
    // Makes and announces a bookmark under the parent (null: the main root folder). None when the
    // parent is a bookmark.
    virtual HotListItem* newBookmark(HotListItem* parent, const QString& name, const QString& url,
                                     const QDateTime& created, const QDateTime& visited,
                                     const QString& description) = 0;
    // Moves the folder's child in front of the reference child (HotListItem::moveChild).
    virtual void slotMoveItem(int32_t folderId, int32_t itemId, int32_t referenceId) = 0;
};
