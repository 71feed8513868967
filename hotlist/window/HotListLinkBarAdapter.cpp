// hotlist/window/HotListLinkBarAdapter.cpp
// Joins the hot-list window to the main window's link bar: the bar's calls by item and the hot list's answers by id.
#include "hotlist/window/HotListLinkBarAdapter.h"

#include "hotlist/file/HotListFileReader.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/items/HotListItemList.h"
#include "hotlist/menus/BookmarkMenuBuilder.h"
#include "hotlist/window/HotListDrag.h"
#include "hotlist/window/HotListView.h"
#include "ui/linkbar/LinkManager.h"
#include "ui/linkbar/LinkToolBar.h"

// Translates between the window, which speaks of items, and the link bar's manager, which speaks
// of ids and LinkBarEntry values. The window's calls are passed on to the manager, while the
// manager's questions are answered by looking the id up below m_folder, so setLinkFolder has to
// come before they can find anything. Choices made on the bar itself go by signal straight to the
// window. Without a bar the calls only keep m_folder up to date.
HotListLinkBarAdapter::HotListLinkBarAdapter(HotListView* window, LinkToolBar* bar)
    : QObject(window),
      m_window(window),
      m_bar(bar)
{
    if (!bar)
        return;
    bar->manager()->setHotList(this);
    connect(bar, &LinkToolBar::linkActivated, window, &HotListView::slotOpenUrl);
    connect(bar, &LinkToolBar::addCurrentPageActivated, window, &HotListView::slotAddCurrentPageToFolder);
    connect(bar, &LinkToolBar::removeItemActivated, window, &HotListView::slotRemoveItem);
    connect(bar, &LinkToolBar::moveButtonActivated, window, [window](int folderId, int id, int targetId) {
        window->slotMoveItem(folderId, id, targetId);
        // The move is done in the tree first; the entry list is then shown again if it displays
        // that folder, with the moved item handed along.
        HotListItem* folder = window->itemById(folderId);
        if (folder && folder == window->activeFolder())
            window->showFolder(folder, window->itemById(id), true);
    });
}

HotListLinkBarAdapter::~HotListLinkBarAdapter()
{
    if (m_bar) {
        // The bar is emptied while the manager can still reach this object, and only then is the
        // link cut.
        m_bar->manager()->clear();
        m_bar->manager()->setHotList(nullptr);
        // These connections lead from the bar to the window, so they would outlive this object if
        // not cut here.
        disconnect(m_bar, nullptr, m_window, nullptr);
    }
}

LinkBarEntry HotListLinkBarAdapter::entryOf(const HotListItem* item)
{
    LinkBarEntry entry;
    // No item gives an entry with its default values.
    if (item) {
        entry.id = item->id();
        entry.folder = item->isFolder();
        entry.name = item->name();
        entry.url = item->url();
    }
    return entry;
}

HotListItem* HotListLinkBarAdapter::find(int id) const
{
    // The search covers the link folder's tree alone; other ids, or no link folder, give null.
    return m_folder ? m_folder->findById(id) : nullptr;
}

void HotListLinkBarAdapter::setLinkFolder(HotListItem* folder)
{
    // An item that is not a folder counts as none, and the manager gets -1.
    m_folder = folder && folder->isFolder() ? folder : nullptr;
    if (m_bar)
        m_bar->manager()->setLinkFolder(m_folder ? m_folder->id() : -1);
}

void HotListLinkBarAdapter::addItem(HotListItem* item)
{
    if (m_bar && item)
        m_bar->manager()->addItem(entryOf(item));
}

void HotListLinkBarAdapter::removeItem(HotListItem* item)
{
    if (!item)
        return;
    // Forgotten before the manager is told, so that a lookup during the call does not start from
    // the item that is going. The item itself must still exist, as its id is read below.
    if (item == m_folder)
        m_folder = nullptr;
    if (m_bar)
        m_bar->manager()->removeItem(item->id());
}

void HotListLinkBarAdapter::updateItem(HotListItem* folder)
{
    if (m_bar && folder)
        m_bar->manager()->updateItem(folder->id());
}

void HotListLinkBarAdapter::updateItemText(HotListItem* item)
{
    if (m_bar && item)
        m_bar->manager()->updateItemText(item->id(), item->name());
}

void HotListLinkBarAdapter::setSortOrder(int column, int mode)
{
    if (m_bar)
        m_bar->manager()->setSortMode(column, mode);
}

void HotListLinkBarAdapter::sortButtons()
{
    if (m_bar)
        m_bar->manager()->sortButtons();
}

void HotListLinkBarAdapter::clear()
{
    m_folder = nullptr;
    if (m_bar)
        m_bar->manager()->clear();
}

bool HotListLinkBarAdapter::findEntry(int id, LinkBarEntry& entry) const
{
    const HotListItem* item = find(id);
    if (!item)
        return false;
    entry = entryOf(item);
    return true;
}

QList<LinkBarEntry> HotListLinkBarAdapter::menuEntries(int folderId, int sortColumn, int sortMode) const
{
    QList<LinkBarEntry> entries;
    HotListItem* folder = find(folderId);
    if (!folder)
        return entries;
    HotListItemList list;
    for (HotListItem* child : folder->childItems())
        list.append(child);
    // Sorted in a separate list and read from its end, as BookmarkMenuBuilder fills its pages, so
    // both kinds of menu show one order.
    list.setSortMode(sortColumn, sortMode);
    list.sort();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        entries.append(entryOf(*it));
    return entries;
}

QList<int> HotListLinkBarAdapter::childOrder(int folderId) const
{
    QList<int> ids;
    if (HotListItem* folder = find(folderId)) {
        // The folder's own order, without the sorting that menuEntries does.
        for (const HotListItem* child : folder->childItems())
            ids.append(child->id());
    }
    return ids;
}

QString HotListLinkBarAdapter::menuText(const LinkBarEntry& entry) const
{
    const HotListItem* item = find(entry.id);
    // Known items get the main menu's text, cut to the same width; for an unknown id the entry's
    // name is used uncut.
    return item ? m_window->mainMenuBuilder()->itemText(item) : entry.name;
}

void HotListLinkBarAdapter::showStatus(int id)
{
    const HotListItem* item = find(id);
    if (!item)
        return;
    // A folder shows its name, while a bookmark's address goes through maskedAddress before it
    // reaches the status bar.
    if (item->isFolder())
        m_window->showStatusMessage(tr("Folder: %1").arg(item->name()));
    else
        m_window->showStatusMessage(HotListView::maskedAddress(item->url()));
}

bool HotListLinkBarAdapter::dropHotList(int folderId, int positionId, const QByteArray& text)
{
    HotListItem* folder = find(folderId);
    if (!folder || !folder->isFolder())
        return false;
    HotListFileReader reader;
    // The text is read straight into the folder at the given position. The window is marked as
    // modified and shown the new items only after the reading succeeded.
    if (!reader.readBuffer(text, m_window, folder, positionId))
        return false;
    m_window->setModified(true);
    m_window->insertParsedItems(folder, nullptr);
    return true;
}

bool HotListLinkBarAdapter::addUrls(const QStringList& urls, int folderId, int positionId)
{
    HotListItem* folder = find(folderId);
    // The modified mark is set only if the window took the addresses.
    if (!m_window->addUrls(urls, folder, positionId))
        return false;
    m_window->setModified(true);
    return true;
}

void HotListLinkBarAdapter::startDrag(int id, QWidget* source)
{
    const HotListItem* item = find(id);
    // An item without an owner is not dragged.
    if (!item || !item->owner())
        return;
    QByteArray bytes;
    m_window->itemToByteArray(bytes, item);
    const QString path = HotListItem::idPath(item);
    // The kind follows the item: a folder travels with the addresses from its urlList as a folder
    // drag, a bookmark as a node drag. Both start nothing if the bytes or the path are empty.
    if (item->isFolder())
        HotListDrag::startUrlDrag(source, bytes, path, item->urlList());
    else
        HotListDrag::startNodeDrag(source, bytes, path, item->urlList());
}

QPixmap HotListLinkBarAdapter::folderPixmap() const
{
    return HotListView::folderPixmap();
}

QPixmap HotListLinkBarAdapter::openFolderPixmap() const
{
    return HotListView::openFolderPixmap();
}

QPixmap HotListLinkBarAdapter::bookmarkPixmap() const
{
    return HotListView::bookmarkPixmap();
}
