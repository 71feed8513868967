// hotlist/file/HotListReader.cpp
// Making a record's item through the window, the folder stack, the depth limit and repositioning.
#include "hotlist/file/HotListReader.h"

#include "hotlist/file/HotListDates.h"
#include "hotlist/file/HotListEncoding.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/items/HotListWindowOperations.h"

// Holds the state one read builds up and the steps the readers share: clearState first, then
// flushRecord for a record and popFolder where a folder ends. flushRecord stacks the parent of a
// folder, so the two calls must pair up for later records to land in the right place. The placed
// items are moved only once reading is over.
HotListReader::HotListReader() : m_codeset(HotListEncoding::localeCodeset())
{
}

HotListReader::~HotListReader()
{
    m_folderStack.clear();
    m_placedItems.clear();
}

void HotListReader::clearState()
{
    // The codeset stays, since a caller may set it before the read starts.
    m_folderStack.clear();
    m_placedItems.clear();
    m_repositionTarget = nullptr;
    m_activeFolder = nullptr;
    m_linkBarFolder = nullptr;
    m_stoppedAtLine = 0;
}

HotListItem* HotListReader::flushRecord(bool isFolder, HotListWindowOperations* window, HotListItem* parent,
                                        QString& name, QString& url, QString& created, QString& visited,
                                        QString& description, QString& nickname)
{
    // Pushed even if the window then refuses the folder, so that the folder's end still has an
    // entry to pop.
    if (isFolder)
        m_folderStack.prepend(parent);
    const QDateTime createdDate = TimeTextToDateTime(created);
    const QDateTime visitedDate = TimeTextToDateTime(visited);
    HotListItem* item = isFolder ? window->newFolder(parent, name, createdDate, visitedDate, description)
                                 : window->newBookmark(parent, name, url, createdDate, visitedDate, description);
    if (item) {
        item->setNickname(nickname);
        if (m_repositionTarget && parent == m_repositionTarget)
            m_placedItems.append(item);
    }
    name.clear();
    url.clear();
    created.clear();
    visited.clear();
    description.clear();
    nickname.clear();
    return item;
}

HotListItem* HotListReader::popFolder()
{
    return m_folderStack.isEmpty() ? nullptr : m_folderStack.takeFirst();
}

bool HotListReader::folderFits(const HotListItem* parent)
{
    // None stands for the main root, a root itself.
    const int parentDepth = parent ? parent->depth() : 0;
    // A parent at depth 255 gives 256 and fits; one at depth 256 gives 257 and does not.
    return parentDepth + 1 <= kMaxFolderDepth;
}

void HotListReader::repositionPlacedItems(HotListWindowOperations* window, const HotListItem* folder, int referenceId)
{
    if (!m_repositionTarget || !folder)
        return;
    // Each item goes in front of the same reference, so A and then B moved before R end as A, B,
    // R.
    for (HotListItem* item : std::as_const(m_placedItems))
        window->slotMoveItem(folder->id(), item->id(), referenceId);
}
