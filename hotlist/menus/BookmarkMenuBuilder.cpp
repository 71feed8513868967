// hotlist/menus/BookmarkMenuBuilder.cpp
// Fills a tree of bookmark menus lazily from one folder downwards and turns choices into requests by item id.
#include "hotlist/menus/BookmarkMenuBuilder.h"

#include "core/prefs/Prefs.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/items/HotListItemList.h"
#include "hotlist/menus/BMPopupMenu.h"
#include "hotlist/window/HotListView.h"

#include <QAction>
#include <QMenu>

#include <cstdio>

// Builds bookmark menus on demand: a page gets its entries when it is about to open and keeps them
// until a change wipes it. setTopMenu comes first and files the top menu in m_pages under its
// folder's id; folder entries file their submenus the same way, so filling and wiping find pages
// by id. Changes in the tree are not built in at once: pages are emptied or single entries edited,
// and the next opening fills what is empty. A choice leaves as a signal that carries ids, not item
// pointers.
BookmarkMenuBuilder::BookmarkMenuBuilder(QObject* parent, const char* name, Prefs* prefs)
    : QObject(parent),
      m_prefs(prefs)
{
    setObjectName(QString::fromLatin1(name ? name : ""));
    m_maxWidth = preferredRatio();
    if (m_prefs)
        m_showCommands = m_prefs->GetShowCommandsInHotListMenu() != 0;
    m_pages.reserve(17);
}

BookmarkMenuBuilder::~BookmarkMenuBuilder()
{
    // Makes setTopMenu delete the builder's own top menu directly; deleteLater would need an event
    // loop that may no longer run.
    m_ending = true;
    setTopMenu(nullptr, nullptr);
}

int BookmarkMenuBuilder::preferredRatio() const
{
    return m_prefs ? m_prefs->GetMaxHotListMenuWidthRatio() : 25;
}

QMenu* BookmarkMenuBuilder::menuFor(int folderId) const
{
    return m_pages.value(folderId).data();
}

void BookmarkMenuBuilder::setTopMenu(QMenu* menu, HotListItem* folder)
{
    if (m_topMenu) {
        // Must run before m_pages is cleared, because wipeMenu looks up there which submenus it
        // has to delete.
        wipeMenu(m_topMenu);
        m_pages.clear();
        disconnect(m_showConnection);
        disconnect(m_hoverConnection);
        // A menu made for this builder is the builder's; any other (the main window's menu)
        // belongs to whoever made it. The old menu may be the one whose entry was just chosen,
        // so it goes once its event is over.
        auto* own = qobject_cast<BMPopupMenu*>(m_topMenu.data());
        if (menu != m_topMenu && own && own->builder() == this) {
            if (m_ending)
                delete m_topMenu.data();
            else
                m_topMenu->deleteLater();
        }
    }
    // Needed once more when the old top menu was destroyed elsewhere: m_topMenu is then null, the
    // block above is skipped and its pages would stay filed.
    m_pages.clear();
    m_topMenu = menu;
    m_topFolder = folder;
    if (!menu)
        return;
    m_showConnection = connect(menu, &QMenu::aboutToShow, this, &BookmarkMenuBuilder::buildTopPage);
    m_hoverConnection =
        connect(menu, &QMenu::hovered, this, [this](QAction* action) { highlightUrl(BMPopupMenu::entryId(action)); });
    menu->clear();
    if (folder)
        m_pages.insert(folder->id(), menu);
}

void BookmarkMenuBuilder::buildTopPage()
{
    // Both setters wipe the whole tree when their value changed, so they go before buildMenuPage,
    // which leaves a filled page alone. A value set by hand in between lasts only until this
    // point.
    setMaxWidthRatio(preferredRatio());
    setShowCommands(!m_prefs || m_prefs->GetShowCommandsInHotListMenu() != 0);
    buildMenuPage(m_topFolder);
}

void BookmarkMenuBuilder::addCommand(QMenu* page, const QString& text, int id, void (BookmarkMenuBuilder::*slot)(int))
{
    QAction* action = page->addAction(text);
    action->setData(id);
    // The id alone does not name the command: folder 42's "set active" and folder 43's "add
    // current" are both 20011044. Each action is therefore bound to its own slot.
    connect(action, &QAction::triggered, this, [this, id, slot] { (this->*slot)(id); });
}

void BookmarkMenuBuilder::buildMenuPage(HotListItem* folder)
{
    if (!folder)
        return;
    QMenu* page = m_pages.value(folder->id());
    if (!page)
        return;
    if (QAction* entry = parentEntry(page))
        BMPopupMenu::setEntryIcon(entry, "openfolder");
    // More than one action counts as filled; the commands with their separator already make five.
    // A page with a single entry is wiped and built again at each opening, with the current data.
    if (page->actions().size() > 1)
        return;
    wipeMenu(page);
    const int id = folder->id();
    if (m_showCommands) {
        addCommand(page, tr("Add current document here..."), id + kAddCurrentOffset,
                   &BookmarkMenuBuilder::slotAddCurrentPageToFolder);
        addCommand(page, tr("Set as active folder"), id + kSetActiveOffset,
                   &BookmarkMenuBuilder::slotSetAsActiveFolder);
        addCommand(page, tr("Show on bookmark bar"), id + kLinkBarOffset, &BookmarkMenuBuilder::slotSetAsLinkBarFolder);
        addCommand(page, tr("Open all folder items"), id + kOpenAllOffset, &BookmarkMenuBuilder::slotOpenAll);
        page->addSeparator();
    }
    if (folder->childItems().isEmpty())
        return;
    // Sorting works on this separate list, so the order of the folder's children stays as it is.
    HotListItemList list;
    for (HotListItem* child : folder->childItems())
        list.append(child);
    list.setSortMode(m_sortColumn, m_sortMode);
    list.sort();
    // The sorted list is shown from its end to its start. HotListLinkBarAdapter::menuEntries walks
    // it the same way, so change both or neither.
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        addEntry(*it, page);
}

void BookmarkMenuBuilder::addEntry(HotListItem* item, QMenu* page)
{
    if (item->isFolder()) {
        // The submenu starts empty. Its aboutToShow leads to buildMenuPage, which finds it through
        // the m_pages entry made below, so a deep tree costs nothing until it is opened.
        auto* sub = new BMPopupMenu(page, item, nullptr);
        connect(sub, &BMPopupMenu::aboutToShow, this, &BookmarkMenuBuilder::buildMenuPage);
        connect(sub, &BMPopupMenu::aboutToHide, this, &BookmarkMenuBuilder::closeMenuPage);
        sub->setTitle(itemText(item));
        QAction* entry = page->addMenu(sub);
        entry->setData(item->id());
        BMPopupMenu::setEntryIcon(entry, "folder");
        m_pages.insert(item->id(), sub);
        return;
    }
    QAction* entry = page->addAction(itemText(item));
    // The id is captured instead of the item, so the entry never holds a pointer to an item that
    // may be gone when it is chosen.
    const int id = item->id();
    entry->setData(id);
    BMPopupMenu::setEntryIcon(entry, "bookmark");
    connect(entry, &QAction::triggered, this, [this, id] { slotOpenItem(id); });
}

void BookmarkMenuBuilder::addItemToPage(HotListItem* item, int folderId)
{
    // The entry goes to the end of the page without sorting; a folder without a page is skipped.
    if (QMenu* page = m_pages.value(folderId))
        addEntry(item, page);
}

void BookmarkMenuBuilder::closeMenuPage(HotListItem* folder)
{
    if (!folder)
        return;
    if (QMenu* page = m_pages.value(folder->id())) {
        if (QAction* entry = parentEntry(page))
            BMPopupMenu::setEntryIcon(entry, "folder");
    }
}

void BookmarkMenuBuilder::highlightUrl(int id)
{
    BMPopupMenu::showHighlighted(m_topFolder.data(), id);
}

void BookmarkMenuBuilder::slotAddCurrentPageToFolder(int id)
{
    // Takes off the offset that buildMenuPage added: 20011043 - 20011001 gives folder 42. The
    // other command slots do the same, each with its own offset.
    emit addCurrentPageActivated(id - kAddCurrentOffset, -1);
}

void BookmarkMenuBuilder::slotSetAsActiveFolder(int id)
{
    emit activeFolderActivated(id - kSetActiveOffset);
}

void BookmarkMenuBuilder::slotSetAsLinkBarFolder(int id)
{
    emit linkBarFolderActivated(id - kLinkBarOffset);
}

void BookmarkMenuBuilder::slotOpenAll(int id)
{
    emit openAllActivated(id - kOpenAllOffset);
}

void BookmarkMenuBuilder::slotOpenItem(int id)
{
    emit openItem(id);
}

// ---------------------------------------------------------------------------------------
// Keeping the pages in step with the tree

void BookmarkMenuBuilder::folderChanged(int folderId)
{
    // The emptied page stays filed, so its next opening fills it from the folder's current
    // children.
    if (QMenu* page = m_pages.value(folderId))
        wipeMenu(page);
}

void BookmarkMenuBuilder::removeItem(int id)
{
    if (QMenu* page = m_pages.value(id)) {
        wipeMenu(page, id);
        // The top menu has no parent entry. It is only emptied and stays filed, so it can be
        // filled again.
        if (QAction* entry = parentEntry(page)) {
            m_pages.remove(id);
            delete page;  // takes its entry in the parent along
            Q_UNUSED(entry);
        }
        return;
    }
    // No page is filed under the id, as for a bookmark, so the entry is searched for through the
    // pages built so far.
    if (m_topMenu)
        wipeItem(m_topMenu, id);
}

void BookmarkMenuBuilder::updateItemText(const HotListItem* item)
{
    if (!m_topMenu || !item)
        return;
    // An entry that is not built yet needs no change, since it reads the name when its page is
    // filled.
    if (QAction* entry = findEntry(m_topMenu, item->id()))
        entry->setText(itemText(item));
}

void BookmarkMenuBuilder::setSortOrder(int column, int mode)
{
    if (column == m_sortColumn && mode == m_sortMode)
        return;
    m_sortColumn = column;
    m_sortMode = mode;
    // Wiping the top menu also deletes the submenus below it, so each page is built anew in the
    // new order.
    if (m_topMenu)
        wipeMenu(m_topMenu);
}

void BookmarkMenuBuilder::setMaxWidthRatio(int ratio)
{
    if (ratio == m_maxWidth)
        return;
    m_maxWidth = ratio;
    if (m_topMenu)
        wipeMenu(m_topMenu);
}

void BookmarkMenuBuilder::setShowCommands(bool show)
{
    if (show == m_showCommands)
        return;
    m_showCommands = show;
    if (m_topMenu)
        wipeMenu(m_topMenu);
}

QString BookmarkMenuBuilder::itemText(const HotListItem* item) const
{
    return itemText(item, preferredRatio());
}

QString BookmarkMenuBuilder::itemText(const HotListItem* item, int ratio)
{
    if (!item)
        return QString();
    const QString name = item->name();
    // Compared as unsigned: a negative ratio is larger than any length and never cuts.
    const auto limit = static_cast<unsigned>(ratio);
    // With ratio 25 a name of 30 characters becomes its first 25 plus the dots, 28 in all; one of
    // exactly 25 stays whole.
    if (static_cast<unsigned>(name.size()) > limit)
        return name.left(static_cast<qsizetype>(limit)) + QStringLiteral("...");
    return name;
}

// ---------------------------------------------------------------------------------------
// Wiping

QAction* BookmarkMenuBuilder::parentEntry(const QMenu* page)
{
    // A page counts as a submenu only if its parent widget is a menu; a top menu under a window or
    // menu bar gives null.
    if (!page || !qobject_cast<QMenu*>(page->parentWidget()))
        return nullptr;
    QAction* entry = page->menuAction();
    return entry;
}

QAction* BookmarkMenuBuilder::findEntry(QMenu* page, int id)
{
    for (QAction* action : page->actions()) {
        // Depth first: an entry is compared before its own submenu is searched, so a folder is
        // found ahead of its contents.
        if (BMPopupMenu::entryId(action) == id)
            return action;
        if (QMenu* sub = action->menu()) {
            if (QAction* found = findEntry(sub, id))
                return found;
        }
    }
    return nullptr;
}

bool BookmarkMenuBuilder::wipeMenu(QMenu* page)
{
    while (!page->actions().isEmpty()) {
        // The first action is fetched afresh in each round because the removals below change the
        // list.
        QAction* action = page->actions().constFirst();
        const int id = BMPopupMenu::entryId(action);
        // An action with no id that is not a separator stops the wipe, and it stays in the menu
        // with those after it.
        if (id < 0 && !action->isSeparator()) {
            std::fputs("wipeMenu: No such menu identifier\n", stderr);
            return false;
        }
        QMenu* sub = id >= 0 ? m_pages.value(id).data() : nullptr;
        if (sub && sub != page && action->menu() == sub) {
            // The submenu is emptied first, since its entries' ids are the keys by which deeper
            // pages are taken out of m_pages.
            if (!wipeMenu(sub, id))
                return false;
            m_pages.remove(id);
            delete sub;  // its entry goes with it
        } else {
            page->removeAction(action);
            // Actions made by the page belong to it and are deleted; one owned elsewhere is only
            // taken out.
            if (action->parent() == page)
                delete action;
        }
    }
    return true;
}

bool BookmarkMenuBuilder::wipeMenu(QMenu* page, int id)
{
    if (m_pages.value(id) != page) {
        std::fputs("wipeMenu: No such menu\n", stderr);
        return false;
    }
    return wipeMenu(page);
}

bool BookmarkMenuBuilder::wipeItem(QMenu* page, int id)
{
    const QList<QAction*> entries = page->actions();
    for (QAction* action : entries) {
        const int entryId = BMPopupMenu::entryId(action);
        if (entryId < 0 && !action->isSeparator()) {
            std::fputs("wipeItem: No such menu identifier\n", stderr);
            return false;
        }
        if (entryId == id) {
            page->removeAction(action);
            if (QMenu* sub = action->menu()) {
                m_pages.remove(id);
                delete sub;
            } else if (action->parent() == page) {
                delete action;
            }
            return true;
        }
        // False from a submenu does not end the search; the entries after it are still tried.
        if (QMenu* sub = action->menu(); sub && m_pages.value(entryId) == sub) {
            if (wipeItem(sub, id))
                return true;
        }
    }
    return false;
}
