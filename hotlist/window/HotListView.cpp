// hotlist/window/HotListView.cpp
// The hot-list window: the bookmark tree's owner, its folder tree, bar and entry list, and the file it keeps.
#include "hotlist/window/HotListView.h"

#include "core/files/SavePolicy.h"
#include "core/prefs/Prefs.h"
#include "hotlist/dialogs/ItemPropertiesDialog.h"
#include "hotlist/dialogs/RootFolderItemPropertiesDialog.h"
#include "hotlist/file/HotListFileReader.h"
#include "hotlist/file/HotListWriter.h"
#include "hotlist/import/IEFavoritesReader.h"
#include "hotlist/import/KDEBookmarkReader.h"
#include "hotlist/import/NetscapeBookmarkReader.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/items/HotListItemList.h"
#include "hotlist/menus/BMPopupMenu.h"
#include "hotlist/menus/BookmarkMenuBuilder.h"
#include "hotlist/window/HotListDirView.h"
#include "hotlist/window/HotListDrag.h"
#include "hotlist/window/HotListEntryView.h"
#include "hotlist/window/HotListLinkBar.h"
#include "hotlist/window/HotListSplitter.h"
#include "hotlist/window/HotListViewItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPolygon>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// The hook lives in a function-local static, so it is built on the first call and shared by all
// windows of the process. It is returned by reference because setBoxHook assigns through it. An
// empty hook means box() shows a real message box.
HotListView::BoxHook& TheBoxHook()
{
    static HotListView::BoxHook hook;
    return hook;
}

// The shared pictures, made on first use and released with the window.
enum Picture {
    ClosedFolder,
    OpenFolder,
    Bookmark,
    Bookmarks,
    WindowPicture,
    // Not a picture but the size of g_pictures, so it has to stay last when a picture is added.
    PictureCount
};
// Held by pointer because a QPixmap must not be constructed before the application object exists,
// which a global QPixmap would be. A null entry means the picture has not been painted yet.
std::unique_ptr<QPixmap> g_pictures[PictureCount];

// Paints a folder 12 pixels high. An outlined rectangle covers one pixel more than its size says,
// so the 14 by 9 body fills columns 0 to 14. The lid of an open folder reaches column 15, which is
// why Shared asks for width 15 when closed and 16 when open.
QPixmap MakeFolder(int width, bool open)
{
    QPixmap picture(width, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(0x80, 0x60, 0x00));
    painter.setBrush(QColor(0xff, 0xd8, 0x50));
    painter.drawRect(0, 1, 6, 2);
    painter.drawRect(0, 2, 14, 9);
    if (open) {
        painter.setBrush(QColor(0xff, 0xec, 0xa0));
        const QPoint lid[] = {QPoint(2, 5), QPoint(15, 5), QPoint(13, 11), QPoint(0, 11)};
        painter.drawPolygon(lid, 4);
    }
    return picture;
}

// Paints one sheet or two. An outlined 10 by 13 sheet takes 11 by 14 pixels. The second sheet is
// shifted by 4 both ways and so ends at 15 by 18, inside the 17 by 19 picture. Copy 1 is drawn
// before copy 0, so the unshifted sheet lies in front.
QPixmap MakeBookmark(bool several)
{
    QPixmap picture(several ? 17 : 13, several ? 19 : 15);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (int copy = several ? 1 : 0; copy >= 0; --copy) {
        const int d = copy * 4;
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawRect(d, d, 10, 13);
        painter.setPen(QColor(0x20, 0x40, 0xc0));
        // Three text lines per sheet, at heights 3, 6 and 9.
        for (int y = 3; y < 12; y += 3)
            painter.drawLine(d + 2, d + y, d + 8, d + y);
    }
    return picture;
}

QPixmap MakeWindowPicture()
{
    QPixmap picture(14, 14);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap(0, 1, MakeFolder(14, false));
    painter.setPen(Qt::red);
    painter.drawLine(9, 0, 9, 6);
    return picture;
}

// Paints a picture on its first request and hands out that one afterwards. The destructor of a
// window empties the cache, and the next request then paints the picture again.
QPixmap Shared(Picture which)
{
    if (!g_pictures[which]) {
        QPixmap made;
        switch (which) {
        case ClosedFolder:
            made = MakeFolder(15, false);
            break;
        case OpenFolder:
            made = MakeFolder(16, true);
            break;
        case Bookmark:
            made = MakeBookmark(false);
            break;
        case Bookmarks:
            made = MakeBookmark(true);
            break;
        default:
            made = MakeWindowPicture();
            break;
        }
        g_pictures[which] = std::make_unique<QPixmap>(made);
    }
    return *g_pictures[which];
}

// A list of pointers does not convert by itself to a list of pointers to const, so the pointers
// are copied. The items stay where they are and change no owner.
QList<const HotListItem*> Constant(const QList<HotListItem*>& items)
{
    return QList<const HotListItem*>(items.begin(), items.end());
}

// The path of the folder holding the item named by a path: the path up to its last "/".
QString ParentPath(const QString& path)
{
    // "1/5/9" gives "1/5". A path without a slash has no folder above it and gives an empty
    // string.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

}  // namespace

// The order of construction matters. The builders must exist before setMainMenu hands them a menu,
// and the link bar, builders and both views before createRootFolders, which clears and fills them
// all.
HotListView::HotListView(MainWindow* mainWindow, HotListLinkBar* linkBar, QMenu* mainMenu, QWidget* parent,
                         const char* name, Prefs* prefs, const QString& home)
    : HotListViewInterface(parent),
      m_mainWindow(mainWindow),
      m_prefs(prefs),
      m_home(home)
{
    setObjectName(QString::fromLatin1(name ? name : "hotlist"));
    setWindowTitle(tr("Hotlist"));
    setWindowIcon(QIcon(Shared(WindowPicture)));
    setLinkToolBar(linkBar);
    m_activeBuilder = new BookmarkMenuBuilder(this, "activebuilder", prefs);
    m_mainBuilder = new BookmarkMenuBuilder(this, "mainbuilder", prefs);
    // Both menus lead to the same slots, so an action behaves alike whether it was chosen in the
    // active folder's menu or in the main one.
    for (BookmarkMenuBuilder* builder : {m_activeBuilder, m_mainBuilder}) {
        connect(builder, &BookmarkMenuBuilder::addCurrentPageActivated, this, &HotListView::slotAddCurrentPageToFolder);
        connect(builder, &BookmarkMenuBuilder::activeFolderActivated, this, &HotListView::slotSetAsActiveFolder);
        connect(builder, &BookmarkMenuBuilder::linkBarFolderActivated, this, &HotListView::setHotBarFolder);
        connect(builder, &BookmarkMenuBuilder::openAllActivated, this, &HotListView::slotOpenAllUrls);
        connect(builder, &BookmarkMenuBuilder::openItem, this, &HotListView::slotOpenUrl);
    }
    // There is no root folder yet, so the menu goes in without one. createRootFolders sets it
    // again with the new main root.
    setMainMenu(mainMenu, nullptr);

    m_dirView = new HotListDirView(this, this, "hot list dir view");
    m_splitter = new HotListSplitter(this, "splitter");
    m_entryView = new HotListEntryView(this, this, "hot list entry view");
    m_dirView->setLineWidth(1);
    m_entryView->setLineWidth(1);
    m_splitter->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_splitter->setLineWidth(2);
    m_dirView->installEventFilter(this);
    m_entryView->installEventFilter(this);
    // Focus given to the window goes to the folder tree.
    setFocusProxy(m_dirView);
    m_entryView->reconfigure();

    // The roots are made before the view connections below, so rows changing during the build do
    // not reach this window's slots through them.
    createRootFolders();
    // The file is read once control is back in the event loop. Until then the window stands
    // complete but with empty roots, and m_fileName is not set by this constructor.
    QTimer::singleShot(0, this, &HotListView::startupInstall);

    connect(m_dirView, &HotListTreeView::rowSelectionChanged, this, &HotListView::slotDirSelectionChanged);
    // A folder marked as the drop target during a drag is shown in the entry list just as a
    // selected one is, and so becomes the active folder.
    connect(m_dirView, &HotListTreeView::dndHighlightChanged, this, &HotListView::slotDirSelectionChanged);
    connect(m_entryView, &QTreeWidget::itemDoubleClicked, this, &HotListView::slotEntryDoubleClicked);
    // The signal carries no row. slotProperties works on m_currentItem, which must therefore
    // already be the pressed row's item.
    connect(m_dirView, &HotListTreeView::middleButtonClicked, this, &HotListView::slotProperties);
    connect(m_entryView, &HotListTreeView::middleButtonClicked, this, &HotListView::slotProperties);
    connect(m_entryView, &HotListEntryView::updateList, this, &HotListView::slotUpdateEntryView);
    connect(m_dirView, &HotListTreeView::statusMessage, this, &HotListViewInterface::statusMessage);
    connect(m_entryView, &HotListTreeView::statusMessage, this, &HotListViewInterface::statusMessage);
    // While the window is hidden this gives a provisional half-and-half split. showEvent runs the
    // layout again once the real size counts.
    layoutChildren();
}

HotListView::~HotListView()
{
    // A file that exists but did not load whole is left as it was; a window whose start-up
    // load never ran has no file to write; a run that may save nothing writes nothing.
    if (!m_keepFile && !m_fileName.isEmpty() && SavePolicy::SavingAllowed())
        slotSaveNow();
    // From here on the order is pointers first, then items. The active and current item are
    // forgotten and both views drop their drag state before the items they may refer to are
    // deleted.
    m_activeFolder = nullptr;
    m_currentItem = nullptr;
    m_dirView->resetDragState();
    m_entryView->resetDragState();
    // The exchange empties the member before the first item dies, so anything an item's destructor
    // asks of this window finds an empty list and not one with dangling pointers. The clipboard
    // goes the same way, since its copies have no parent to delete them.
    qDeleteAll(std::exchange(m_roots, {}));
    qDeleteAll(std::exchange(m_clipboard, {}));
    for (auto& picture : g_pictures)
        picture.reset();
}

HotListTreeView* HotListView::dirTreeView() const
{
    return m_dirView;
}

HotListTreeView* HotListView::entryTreeView() const
{
    return m_entryView;
}

QPixmap HotListView::folderPixmap()
{
    return Shared(ClosedFolder);
}

QPixmap HotListView::openFolderPixmap()
{
    return Shared(OpenFolder);
}

QPixmap HotListView::bookmarkPixmap()
{
    return Shared(Bookmark);
}

QPixmap HotListView::bookmarksPixmap()
{
    return Shared(Bookmarks);
}

// Hides the password of an address that is to be displayed. "user:abc@" and "user:abcdef@" both
// come out as "user:*****@", so the length does not show either. Text that is no valid URL or
// holds no password is returned untouched, without being parsed and rewritten.
QString HotListView::maskedAddress(const QString& url)
{
    QUrl parsed(url);
    if (!parsed.isValid() || parsed.password().isEmpty())
        return url;
    parsed.setPassword(QStringLiteral("*****"));
    return parsed.toString();
}

// Replaces the message box for all windows at once. Setting an empty function brings the real
// boxes back.
void HotListView::setBoxHook(BoxHook hook)
{
    TheBoxHook() = std::move(hook);
}

// Tells the user about a failure. With a hook set, no box opens and the call returns as soon as
// the hook does; otherwise it blocks until the box is closed.
void HotListView::box(const QString& text, const QString& caption)
{
    if (TheBoxHook()) {
        // The hook takes the caption first and the text second, the reverse of this method's own
        // parameters.
        TheBoxHook()(caption, text);
        return;
    }
    QMessageBox::warning(window(), caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Without preferences nothing is underlined.
bool HotListView::underlineListItems() const
{
    return m_prefs && m_prefs->GetUnderlineListItems() != 0;
}

void HotListView::showStatusMessage(const QString& text)
{
    emit statusMessage(text);
}

void HotListView::setStayOnTop(bool on)
{
    m_stayOnTop = on;
}

// The width is taken only while the window is visible and docked, so neither a hidden window nor a
// floating one overwrites the docked width.
void HotListView::rememberDockedWidth()
{
    if (isVisible() && m_docked)
        m_dockedWidth = width();
}

void HotListView::reconfigure()
{
    m_entryView->reconfigure();
}

// ---------------------------------------------------------------------------------------
// Roots, rows and the folder shown

void HotListView::createRootFolders()
{
    {
        // Signals stay blocked while the rows go. Otherwise a selection change during the clearing
        // would call slotDirSelectionChanged for a tree that is being taken apart.
        const QSignalBlocker treeBlocker(m_dirView);
        const QSignalBlocker listBlocker(m_entryView);
        // The rows go before the items. clearRows makes each row forget its item, so none is left
        // pointing at an item deleted below.
        m_entryView->clearRows();
        m_dirView->clearRows();
    }
    m_activeFolder = nullptr;
    m_currentItem = nullptr;
    qDeleteAll(std::exchange(m_roots, {}));
    // Numbering starts again once the old items are deleted. An id or id path kept from before
    // this call may name a different item afterwards.
    HotListItem::resetIdCounter();
    // A root is an item without a parent. deleteItems relies on that to spare the roots.
    m_mainRoot = new HotListItem(this, true, nullptr);
    m_mainRoot->setName(tr("Bookmarks"));
    m_roots.append(m_mainRoot);
    // The main menu was built for the root just deleted, so it is attached to the new one before
    // anything can open it.
    setMainMenu(m_mainMenu, m_mainRoot);
    setActiveFolderMenu(nullptr);
    if (m_linkBar)
        m_linkBar->clear();
    m_ieRoot = new HotListItem(this, true, nullptr);
    m_ieRoot->setName(tr("Internet Explorer Favorites"));
    m_netscapeRoot = new HotListItem(this, true, nullptr);
    m_netscapeRoot->setName(tr("Netscape bookmarks"));
    m_kdeRoot = new HotListItem(this, true, nullptr);
    m_kdeRoot->setName(tr("KDE bookmarks"));
    // The order of this list is the order of the top rows in the tree and the order in which
    // itemById and itemByAnyIdPath search.
    m_roots << m_ieRoot << m_netscapeRoot << m_kdeRoot;
    rebuildViews(nullptr);
}

// Gives the subfolders directly below a root their tree rows and leaves the deeper ones to
// createViewItems. Bookmarks get no row here, as the tree shows folders only.
void HotListView::makeTreeRows(HotListItem* root, HotListViewItem* rootRow, bool openRows)
{
    for (HotListItem* child : root->childItems()) {
        if (!child->isFolder())
            continue;
        auto* row = new HotListViewItem(rootRow, child);
        child->setDirViewItem(row);
        child->createViewItems(row, true);
        row->setExpanded(openRows && child->isExpanded());
        // The item's open flag is used up here: the row now holds the state. A later rebuild
        // leaves the folder closed unless the flag has been set again.
        child->setExpanded(false);
    }
}

// Throws away all rows of both views, makes the tree anew from the items and shows one folder. Row
// pointers taken before the call are invalid after it. A null folder, a bookmark or a folder that
// got no tree row falls back to the main root.
void HotListView::rebuildViews(HotListItem* folder)
{
    {
        const QSignalBlocker treeBlocker(m_dirView);
        const QSignalBlocker listBlocker(m_entryView);
        m_entryView->clearRows();
        m_dirView->clearRows();
        for (HotListItem* root : std::as_const(m_roots)) {
            auto* row = new HotListViewItem(m_dirView, root);
            root->setDirViewItem(row);
        }
        // A row can be expanded only once it belongs to a tree, so this follows the loop that
        // inserts the roots.
        m_mainRoot->dirViewItem()->setExpanded(true);
        // Folders below the import roots (the favourites one too, once filled) get rows
        // as well; only those of the main root open as the file said.
        for (HotListItem* root : std::as_const(m_roots))
            makeTreeRows(root, root->dirViewItem(), root == m_mainRoot);
        // Set before the sorting below, so that those sorts already run under the key of the
        // present mode.
        m_dirView->setSortsByOrderKey(m_treeSortMode == 2);
        for (int i = 0; i < m_dirView->topLevelItemCount(); ++i)
            m_dirView->topLevelItem(i)->sortChildren(0, m_treeSortMode == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    HotListItem* shown = folder && folder->isFolder() && folder->dirViewItem() ? folder : m_mainRoot;
    HotListViewItem* row = shown->dirViewItem();
    // The folders above are opened so that the selected row is not hidden in a closed branch.
    for (QTreeWidgetItem* up = row->parent(); up; up = up->parent())
        up->setExpanded(true);
    {
        // The folder is shown just below; the selection itself shows nothing again.
        const QSignalBlocker treeBlocker(m_dirView);
        m_dirView->setSelectedRow(row);
    }
    m_dirView->scrollToItem(row);
    showFolder(shown, nullptr, true);
    // An empty folder has no first row, and null is passed, which leaves the list without a
    // selection target.
    m_entryView->setSelectedRow(static_cast<HotListViewItem*>(m_entryView->topLevelItem(0)));
}

// Mode 1 sorts descending, 0 and 2 ascending, and 2 compares by the order key. Other values are
// ignored and keep the present order. The signals are blocked because moving rows about is no
// change of folder.
void HotListView::setFolderTreeSorting(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    m_treeSortMode = mode;
    m_dirView->setSortsByOrderKey(mode == 2);
    const QSignalBlocker blocker(m_dirView);
    for (int i = 0; i < m_dirView->topLevelItemCount(); ++i)
        m_dirView->topLevelItem(i)->sortChildren(0, mode == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Makes the folder the active one and fills the entry list with its children. It is the common end
// of selecting, deleting, importing and dropping. All entry rows are replaced, so a caller that
// needs the selection must save it as items, as slotUpdateEntryView does.
void HotListView::showFolder(HotListItem* folder, HotListItem* itemToShow, bool refreshTree)
{
    m_activeFolder = folder;
    m_entryView->clearRows();
    const int column = m_entryView->sortColumn();
    const int mode = m_entryView->sortMode();
    // During the start-up load the menus, the link bar and the tree order are left alone.
    // startupInstall sets them once at the end.
    if (!m_loading) {
        setActiveFolderMenu(folder);
        for (BookmarkMenuBuilder* builder : {m_activeBuilder, m_mainBuilder}) {
            if (builder)
                builder->setSortOrder(column, mode);
        }
        if (m_linkBar)
            m_linkBar->setSortOrder(column, mode);
        // The tree takes over the sort mode of the entry list, so the two orders change together.
        setFolderTreeSorting(mode);
    }
    // The list is already cleared here, so a null or empty folder shows as an empty list.
    if (!folder || folder->childItems().isEmpty())
        return;
    HotListItemList list;
    for (HotListItem* child : folder->childItems()) {
        if (!child->isFolder() || m_foldersInEntryList)
            list.append(child);
    }
    list.setSortMode(column, mode);
    list.sort();
    // Shown from the last element to the first.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(list.size());
    // A list sorted as a, b, c becomes the rows c, b, a. The rows are made without a view and
    // inserted in one go, which keeps this order.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        auto* row = new HotListViewItem(list[i]);
        // The item must know its row before the scrolling below, which finds the row of itemToShow
        // through the item.
        list[i]->setEntryViewItem(row);
        rows.append(row);
    }
    {
        const QSignalBlocker blocker(m_entryView);
        m_entryView->addTopLevelItems(rows);
    }
    // The item has no row when it is a folder and folders are kept out of the entry list. The view
    // then goes to the first row instead.
    if (itemToShow && itemToShow->entryViewItem())
        m_entryView->scrollToItem(itemToShow->entryViewItem());
    else if (m_entryView->topLevelItem(0))
        m_entryView->scrollToItem(m_entryView->topLevelItem(0));
    if (refreshTree)
        m_dirView->viewport()->update();
}

// Brings both views up to date after items were added to a folder, without rebuilding the tree, so
// open branches and existing rows stay. A folder that has no tree row skips the tree part, and the
// entry list is filled again only when the folder is the one shown.
void HotListView::insertParsedItems(HotListItem* folder, HotListItem* itemToShow)
{
    if (!folder || !folder->isFolder())
        return;
    if (HotListViewItem* row = folder->dirViewItem()) {
        // The first pass gives a row to each direct subfolder that lacks one. The second then goes
        // below these rows, so it needs the first to be finished.
        for (HotListItem* child : folder->childItems()) {
            if (child->isFolder() && !child->dirViewItem())
                child->setDirViewItem(new HotListViewItem(row, child));
        }
        for (HotListItem* child : folder->childItems()) {
            if (child->isFolder() && child->dirViewItem())
                child->createViewItems(child->dirViewItem(), true);
        }
        setFolderTreeSorting(m_treeSortMode);
    }
    m_dirView->viewport()->update();
    if (folder == m_activeFolder)
        showFolder(folder, itemToShow, true);
}

// ---------------------------------------------------------------------------------------
// Making, moving and deleting items

HotListItem* HotListView::newBookmark(HotListItem* parent, const QString& name, const QString& url,
                                      const QDateTime& created, const QDateTime& visited, const QString& description)
{
    // Without a parent the bookmark goes into the main root. If a bookmark is given as parent, the
    // new one goes beside it, into the same folder. Null comes back when that leads to no folder,
    // so callers have to check.
    HotListItem* target = parent ? parent : m_mainRoot;
    if (!target->isFolder()) {
        target = target->parentItem();
        if (!target || !target->isFolder())
            return nullptr;
    }
    auto* item = new HotListItem(this, false, target, name, url, created, visited, description);
    // While a file is loading, no menu and no link bar is touched per item. startupInstall brings
    // them up to date once for the whole load.
    if (!m_loading) {
        for (BookmarkMenuBuilder* builder : {m_activeBuilder, m_mainBuilder}) {
            if (builder)
                builder->folderChanged(target->id());
        }
        // The flag is inherited from the folder. An item directly in the link bar's folder gets a
        // button of its own; one deeper down has none, so the button entry of its folder is
        // updated instead.
        item->setOnLinkBarFlag(target->isOnLinkBar());
        if (m_linkBar && item->isOnLinkBar()) {
            if (target == m_linkBar->linkFolder())
                m_linkBar->addItem(item);
            else
                m_linkBar->updateItem(target);
        }
    }
    return item;
}

HotListItem* HotListView::newFolder(HotListItem* parent, const QString& name, const QDateTime& created,
                                    const QDateTime& visited, const QString& description)
{
    // Stricter than newBookmark: a bookmark as parent is refused and not replaced by its folder.
    // Only a null parent falls back to the main root.
    if (parent && !parent->isFolder()) {
        qWarning("Attempt to insert a folder into an item");
        return nullptr;
    }
    HotListItem* target = parent ? parent : m_mainRoot;
    auto* folder = new HotListItem(this, true, target, name, QString(), created, visited, description);
    if (!m_loading) {
        for (BookmarkMenuBuilder* builder : {m_activeBuilder, m_mainBuilder}) {
            if (builder)
                builder->folderChanged(target->id());
        }
        // A new folder follows the link bar rules of newBookmark: a button of its own in the bar's
        // folder, otherwise an update of the folder that contains it.
        if (m_linkBar && m_linkBar->linkFolder() && target->isOnLinkBar()) {
            folder->setOnLinkBarFlag(true);
            if (target == m_linkBar->linkFolder())
                m_linkBar->addItem(folder);
            else
                m_linkBar->updateItem(target);
        }
    }
    return folder;
}

// Reorders a child within its folder. An unknown folder or a move that moveChild turns down
// changes nothing. During loading the move itself still takes place, but it does not count as a
// change by the user.
void HotListView::slotMoveItem(int32_t folderId, int32_t itemId, int32_t referenceId)
{
    HotListItem* folder = itemById(folderId);
    if (!folder || !folder->moveChild(itemId, referenceId) || m_loading)
        return;
    m_modified = true;
    if (m_linkBar && folder == m_linkBar->linkFolder())
        m_linkBar->sortButtons();
}

// Adds one bookmark per address, with the address also serving as its name and the present time as
// both dates. A negative reference leaves the new items where they were added. True means that the
// folder could take items, even if the list of addresses was empty.
bool HotListView::addUrls(const QStringList& urls, HotListItem* folder, int referenceId)
{
    if (!folder || !folder->isFolder())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    HotListItem* first = nullptr;
    for (const QString& url : urls) {
        HotListItem* item = newBookmark(folder, url, url, now, now, QString());
        if (!item)
            continue;
        if (!first)
            first = item;
        if (referenceId >= 0)
            slotMoveItem(folder->id(), item->id(), referenceId);
    }
    // The views are refreshed once, after the last bookmark, and scrolled to the first new one.
    insertParsedItems(folder, first);
    return true;
}

// Deletes items with everything below them and puts the selection on a neighbour. What depends on
// the old tree, such as ancestors, rows and positions, is worked out before the deletion, and the
// new selection is looked up after it.
void HotListView::deleteItems(const QList<HotListItem*>& items, bool reselect)
{
    // Roots stay; an item inside another one of the list goes with that one.
    QList<HotListItem*> doomed;
    // Each item may be deleted once only. With a folder and a bookmark inside it both selected,
    // just the folder is kept in the list, as deleting it takes the bookmark along.
    for (HotListItem* item : items) {
        if (!item || !item->parentItem() || doomed.contains(item))
            continue;
        bool inside = false;
        for (HotListItem* other : items) {
            // A root in the list does not count as a container, because it is not deleted itself.
            // Its children would otherwise be skipped and survive.
            inside = inside || (other && other != item && other->parentItem() && other->isSelfOrAncestorOf(item));
        }
        if (!inside)
            doomed.append(item);
    }
    if (doomed.isEmpty())
        return;

    // 1. Whether the folder tree loses its current row.
    bool treeNeedsSelection = false;
    // The tree needs a new selection when its current folder is one of the doomed items or lies
    // below one. A deletion in the entry list can cause that too.
    if (HotListViewItem* current = m_dirView->currentRow(); current && current->item()) {
        for (HotListItem* item : doomed)
            treeNeedsSelection = treeNeedsSelection || item->isSelfOrAncestorOf(current->item());
        if (treeNeedsSelection)
            m_dirView->resetDragState();
    }
    m_entryView->resetDragState();

    // 2. Where the selection stands.
    HotListTreeView* view = m_lastUsedView == m_dirView ? static_cast<HotListTreeView*>(m_dirView) : m_entryView;
    // The position is judged by the first doomed item alone, in the view used last. It may have no
    // row there, and then the top row serves as the starting point later.
    HotListViewItem* firstRow = view == m_dirView ? doomed.first()->dirViewItem() : doomed.first()->entryViewItem();
    const bool wasFirst = firstRow && firstRow == view->topLevelItem(0);
    auto* aboveRow = firstRow ? static_cast<HotListViewItem*>(view->itemAbove(firstRow)) : nullptr;
    // The neighbour is remembered as a guarded item and not as a row. It may be doomed itself, and
    // then the pointer turns null instead of dangling.
    QPointer<HotListItem> above = aboveRow ? aboveRow->item() : nullptr;

    // 3. The menus and the link bar let go of them.
    bool linkBarGone = false;
    HotListItem* linkFolder = m_linkBar ? m_linkBar->linkFolder() : nullptr;
    // The menus and the bar are told while the items still live, as they are asked for their ids
    // and flags here.
    for (HotListItem* item : doomed) {
        for (BookmarkMenuBuilder* builder : {m_activeBuilder, m_mainBuilder}) {
            if (builder)
                builder->removeItem(item->id());
        }
        // When the bar's own folder goes, the whole bar is emptied after the loop and single
        // buttons need no removal.
        if (linkFolder && item->isSelfOrAncestorOf(linkFolder))
            linkBarGone = true;
        else if (m_linkBar && item->isOnLinkBar())
            m_linkBar->removeItem(item);
    }
    if (linkBarGone) {
        // This has to come before the deletion, since it resets the flag on the folder that is
        // about to go.
        clearLinkBarFolder();
        m_linkBar->clear();
    }

    // 4. Delete them with their subtrees and rows.
    bool activeGone = false;
    // Asked before deleting, because the ancestor test walks live items.
    for (HotListItem* item : doomed)
        activeGone = activeGone || (m_activeFolder && item->isSelfOrAncestorOf(m_activeFolder));
    m_currentItem = nullptr;
    for (HotListItem* item : doomed)
        delete item;
    m_modified = true;
    if (activeGone)
        m_activeFolder = nullptr;

    // 5.-7. Reselect.
    if (reselect && (view == m_entryView || treeNeedsSelection)) {
        // With rows a, b, c and b deleted, the row above is a at index 0, and index 1 is now c,
        // which gets selected. With c deleted nothing follows b, so b itself is selected. With a
        // deleted there is no row above, and the new top row b is taken directly.
        HotListViewItem* start = above ? (view == m_dirView ? above->dirViewItem() : above->entryViewItem()) : nullptr;
        if (!start)
            start = static_cast<HotListViewItem*>(view->topLevelItem(0));
        QTreeWidgetItem* next = start;
        if (!wasFirst && start) {
            // In the tree, the row following an open folder is its first child and not its next
            // sibling.
            if (start->isExpanded() && start->childCount())
                next = start->child(0);
            else {
                QTreeWidgetItem* parentRow = start->parent();
                const int index = parentRow ? parentRow->indexOfChild(start) : view->indexOfTopLevelItem(start);
                next = parentRow ? parentRow->child(index + 1) : view->topLevelItem(index + 1);
            }
            if (!next)
                next = view->itemBelow(start);
            if (!next)
                next = start;
        }
        auto* row = static_cast<HotListViewItem*>(next);
        view->setSelectedRow(row);
        // This shows the newly selected folder and sets m_activeFolder again, so the fallback to
        // the main root further down is then not used.
        if (view == m_dirView && row)
            slotDirSelectionChanged(row);
    }
    // A deleted active folder leaves the main root shown.
    if (!m_activeFolder) {
        {
            const QSignalBlocker blocker(m_dirView);
            m_dirView->setSelectedRow(m_mainRoot->dirViewItem());
        }
        showFolder(m_mainRoot, nullptr, true);
    }
    // 8. Folders left empty close.
    closeEmptyTreeRows();
    m_dirView->viewport()->update();
    m_entryView->viewport()->update();
}

// Walks all rows of the tree at every depth. It changes only whether a row is open and inserts or
// removes none, so the iterator stays valid.
void HotListView::closeEmptyTreeRows()
{
    for (QTreeWidgetItemIterator it(m_dirView); *it; ++it) {
        if ((*it)->isExpanded() && !(*it)->childCount())
            (*it)->setExpanded(false);
    }
}

// The commands act on the view used last. The tree gives at most one item, the current one, while
// the entry list may give several. With includeRoots false a selected root drops out, so the
// result can be empty although something is selected.
QList<HotListItem*> HotListView::selectedItems(bool includeRoots) const
{
    QList<HotListItem*> items;
    if (m_lastUsedView == m_dirView) {
        if (m_currentItem)
            items.append(m_currentItem);
    } else {
        items = HotListTreeView::rowsToItems(m_entryView->selectedRows());
    }
    if (!includeRoots)
        items.removeIf([this](HotListItem* item) { return m_roots.contains(item); });
    return items;
}

// A folder stands for itself unless parentOnly is set, and a bookmark stands for the folder
// holding it. A root with parentOnly has nothing above it and gives null.
HotListItem* HotListView::targetFolder(HotListItem* item, bool parentOnly) const
{
    if (!item)
        return nullptr;
    if (item->isFolder() && !parentOnly)
        return item;
    HotListItem* parent = item->parentItem();
    return parent && parent->isFolder() ? parent : nullptr;
}

// The clipboard holds parentless copies owned by this window, so later changes to the originals or
// their deletion do not touch it. The old copies are deleted first; the items passed must
// therefore not come from the clipboard itself.
void HotListView::setClipboard(const QList<HotListItem*>& items)
{
    qDeleteAll(std::exchange(m_clipboard, {}));
    for (HotListItem* item : items) {
        if (item)
            m_clipboard.append(item->clone(nullptr));
    }
}

// ---------------------------------------------------------------------------------------
// Folders with a role

QMenu* HotListView::activeFolderMenu() const
{
    return m_activeBuilder ? m_activeBuilder->topMenu() : nullptr;
}

void HotListView::setActiveFolderMenu(HotListItem* folder)
{
    // A fresh menu for every folder shown; the builder lets go of the one before.
    m_activeBuilder->setTopMenu(folder ? new BMPopupMenu(nullptr, folder, m_activeBuilder) : nullptr, folder);
    // Sent after the exchange, so that a receiver still showing the previous menu can take the new
    // one. The menu is null when no folder is active.
    emit activeMenuChanged(m_activeBuilder->topMenu());
}

// The menu pointer is also kept here, because createRootFolders needs it to attach the same menu
// to a new root.
void HotListView::setMainMenu(QMenu* menu, HotListItem* folder)
{
    m_mainMenu = menu;
    if (m_mainBuilder)
        m_mainBuilder->setTopMenu(menu, folder);
}

void HotListView::setLinkToolBar(HotListLinkBar* linkBar)
{
    m_linkBar = linkBar;
}

// Moves the link bar to another folder. Without a bar, or with something that is no folder, the
// present one stays.
void HotListView::setLinkBarFolder(HotListItem* folder)
{
    if (!m_linkBar || !folder || !folder->isFolder())
        return;
    // The old folder is known only through the bar, so its flag is taken back before the bar is
    // given the new folder.
    clearLinkBarFolder();
    m_linkBar->setLinkFolder(folder);
    folder->setOnLinkBar(true);
    for (HotListItem* child : folder->childItems())
        m_linkBar->addItem(child);
}

void HotListView::clearLinkBarFolder()
{
    if (!m_linkBar)
        return;
    if (HotListItem* folder = m_linkBar->linkFolder())
        folder->setOnLinkBar(false);
    m_linkBar->setLinkFolder(nullptr);
}

// The null test keeps "no folder" from matching "no active folder".
bool HotListView::isActiveFolder(const HotListItem* folder) const
{
    return folder && folder == m_activeFolder;
}

bool HotListView::isLinkBarFolder(const HotListItem* folder) const
{
    return folder && m_linkBar && m_linkBar->linkFolder() == folder;
}

// The open state is that of the tree row. A folder without a row counts as closed.
bool HotListView::isFolderOpen(const HotListItem* folder) const
{
    return folder && folder->dirViewItem() && folder->dirViewItem()->isExpanded();
}

// ---------------------------------------------------------------------------------------
// Queries

HotListItem* HotListView::itemByIdPath(const QString& path) const
{
    // Searches the main root only. itemByAnyIdPath takes in the import roots as well, which
    // dropAllowed needs because their folders can be dragged too.
    return m_mainRoot ? m_mainRoot->findByIdPath(path) : nullptr;
}

HotListItem* HotListView::itemByAnyIdPath(const QString& path) const
{
    for (HotListItem* root : m_roots) {
        if (HotListItem* found = root->findByIdPath(path))
            return found;
    }
    return nullptr;
}

// Walks the trees root by root until the id turns up, so the cost grows with the number of items.
HotListItem* HotListView::itemById(int id) const
{
    for (HotListItem* root : m_roots) {
        if (HotListItem* found = root->findById(id))
            return found;
    }
    return nullptr;
}

// Reads the entry list whichever view was used last. The addresses are kept as bytes and are
// widened one byte to one character.
QStringList HotListView::selectedEntryUrls() const
{
    QList<QByteArray> urls;
    for (HotListItem* item : HotListTreeView::rowsToItems(m_entryView->selectedRows()))
        item->collectUrls(urls);
    QStringList list;
    for (const QByteArray& url : urls)
        list.append(QString::fromLatin1(url));
    return list;
}

QStringList HotListView::currentFolderUrls() const
{
    QList<QByteArray> urls;
    if (HotListViewItem* row = m_dirView->currentRow(); row && row->item())
        row->item()->collectUrls(urls);
    QStringList list;
    for (const QByteArray& url : urls)
        list.append(QString::fromLatin1(url));
    return list;
}

// Looks below the selected folders only; a selected bookmark with this id does not count.
bool HotListView::isInSelectedFolders(int itemId) const
{
    for (HotListItem* item : HotListTreeView::rowsToItems(m_entryView->selectedRows())) {
        if (item->isFolder() && item->findById(itemId))
            return true;
    }
    return false;
}

bool HotListView::isInCurrentFolder(int itemId) const
{
    HotListViewItem* row = m_dirView->currentRow();
    return row && row->item() && row->item()->findById(itemId);
}

// ---------------------------------------------------------------------------------------
// The file

void HotListView::startupInstall()
{
    // While this flag is set, the loaders below show no boxes and do not rebuild the views. A
    // missing import file thus passes silently, and the rows are made once for all sources.
    m_loading = true;
    const char* name = m_prefs ? m_prefs->GetHotListFile() : nullptr;
    // Without a configured name the file is a relative one, looked up in the working directory.
    m_fileName = name && *name ? QFile::decodeName(name) : QStringLiteral("tirel.adr");
    HotListItem* active = nullptr;
    HotListItem* linkBar = nullptr;
    const bool whole = loadHotListFile(m_fileName, &active, &linkBar);
    const QFileInfo info(m_fileName);
    // A missing file gives false, so the destructor may create it. A file that exists but could
    // not be opened or was read in part gives true, and the destructor then leaves it alone.
    m_keepFile = info.exists() && !whole;
    m_readOnly = info.exists() && !info.isWritable();
    // Each import goes below its own root. writeHotListFile gets the main root alone, so these
    // bookmarks are read anew at each start and do not enter the hot list file.
    if (!m_home.isEmpty()) {
        loadNetscapeFile(m_home + QStringLiteral("/.netscape/bookmarks.html"), m_netscapeRoot);
        loadKDEBookmarks(m_home + QStringLiteral("/.kde/share/apps/kfm/bookmarks"), m_kdeRoot);
    }
    // Cleared before the rebuild, because showFolder sets up menus and sorting only when nothing
    // is loading.
    m_loading = false;
    HotListItem* folder = active ? active : m_mainRoot;
    rebuildViews(folder);
    const int column = m_entryView->sortColumn();
    const int mode = m_entryView->sortMode();
    setFolderTreeSorting(mode);
    setActiveFolderMenu(m_activeFolder);
    for (BookmarkMenuBuilder* builder : {m_activeBuilder, m_mainBuilder}) {
        if (builder)
            builder->setSortOrder(column, mode);
    }
    if (m_linkBar)
        m_linkBar->setSortOrder(column, mode);
    // The link bar comes last, when the folder's children are loaded and the bar already has its
    // sort order.
    if (linkBar)
        setLinkBarFolder(linkBar);
}

// Reads a hot list file and reports whether all of it was taken in. The two folder results are set
// to null first, so they are valid to test even when the file cannot be opened.
bool HotListView::loadHotListFile(const QString& fileName, HotListItem** activeFolder, HotListItem** linkBarFolder)
{
    if (activeFolder)
        *activeFolder = nullptr;
    if (linkBarFolder)
        *linkBarFolder = nullptr;
    QFile file(fileName);
    bool whole = false;
    if (!file.open(QIODevice::ReadOnly)) {
        if (!m_loading)
            box(tr("Couldn't open Bookmark file"));
    } else {
        HotListFileReader reader;
        const bool ok = reader.read(&file, this, nullptr);
        if (!ok && !m_loading)
            box(tr("Couldn't read Bookmark file.\nMake sure you select an Tirel Bookmark file."));
        if (activeFolder)
            *activeFolder = reader.activeFolder();
        if (linkBarFolder)
            *linkBarFolder = reader.linkBarFolder();
        // Stricter than the reader's own success: a read that stopped at some line may still be
        // ok, and its items are kept, but the file does not count as loaded whole.
        whole = ok && !reader.stoppedAtLine();
    }
    if (!m_loading)
        rebuildViews(nullptr);
    return whole;
}

// Unlike loadHotListFile this fills a given folder. Outside the start-up load it ends in a full
// rebuild, which brings the main root back into view.
bool HotListView::loadNetscapeFile(const QString& fileName, HotListItem* target)
{
    QFile file(fileName);
    bool ok = false;
    if (!file.open(QIODevice::ReadOnly)) {
        if (!m_loading)
            box(tr("Couldn't open Bookmark file"));
    } else {
        NetscapeBookmarkReader reader;
        ok = reader.read(&file, this, target);
        if (!ok && !m_loading)
            box(tr("Could not read hotlist file.\nMake sure you select a Netscape bookmarks file."));
    }
    if (!m_loading)
        rebuildViews(nullptr);
    return ok;
}

// The common part of both directory imports. The flag picks the reader and the wording of its
// failure message; opening, reporting and rebuilding are the same.
bool HotListView::runDirectoryImport(const QString& directory, HotListItem* target, bool kde)
{
    const QDir folder(directory);
    bool ok = false;
    if (!folder.exists()) {
        if (!m_loading)
            box(tr("Couldn't open Bookmark file"));
    } else {
        std::unique_ptr<HotListDirectoryReader> reader;
        if (kde)
            reader = std::make_unique<KDEBookmarkReader>();
        else
            reader = std::make_unique<IEFavoritesReader>();
        ok = reader->readDirectory(folder, this, target);
        if (!ok && !m_loading)
            box(kde ? tr("Could not read hotlist file\nMake sure you select a KDE bookmark directory")
                    : tr("Could not read hotlist file\nMake sure you select an Internet Explorer Favorites directory"));
    }
    if (!m_loading)
        rebuildViews(nullptr);
    return ok;
}

bool HotListView::loadIEFavorites(const QString& directory, HotListItem* target)
{
    return runDirectoryImport(directory, target, false);
}

bool HotListView::loadKDEBookmarks(const QString& directory, HotListItem* target)
{
    return runDirectoryImport(directory, target, true);
}

// Writes the main root and everything below it, without the import roots. The user is told of a
// failure here, so callers need no message of their own.
bool HotListView::writeHotListFile(const QString& fileName)
{
    QString error;
    if (HotListWriter(this).writeHotListFile(fileName, m_mainRoot, &error))
        return true;
    box(tr("Could not save hot list file"));
    return false;
}

// Follows the view used last, like selectedItems, but takes the tree's current row itself instead
// of m_currentItem. An empty list means nothing is selected.
QList<const HotListItem*> HotListView::selectionForWriter() const
{
    if (m_lastUsedView == m_dirView) {
        HotListViewItem* row = m_dirView->currentRow();
        if (row && row->item())
            return {row->item()};
        return {};
    }
    return Constant(HotListTreeView::rowsToItems(m_entryView->selectedRows()));
}

bool HotListView::writeSelection(const QString& fileName)
{
    QString error;
    if (HotListWriter(this).writeSelection(fileName, selectionForWriter(), &error))
        return true;
    box(tr("Could not save hot list file"));
    return false;
}

void HotListView::selectionToByteArray(QByteArray& bytes) const
{
    HotListWriter(this).selectionToByteArray(bytes, selectionForWriter());
}

void HotListView::itemToByteArray(QByteArray& bytes, const HotListItem* item) const
{
    HotListWriter(this).itemToByteArray(bytes, item);
}

// ---------------------------------------------------------------------------------------
// View callbacks

void HotListView::slotDirSelectionChanged(QTreeWidgetItem* row)
{
    // The rows of both views are made as HotListViewItem throughout, which is what allows the
    // static cast. A null row, when the selection or the drop mark goes away, empties the entry
    // list.
    auto* hotRow = static_cast<HotListViewItem*>(row);
    showFolder(hotRow ? hotRow->item() : nullptr, nullptr, true);
    m_entryView->setSelectedRow(static_cast<HotListViewItem*>(m_entryView->topLevelItem(0)));
}

// A bookmark is opened through newUrl. A folder is entered by selecting its row in the tree.
// Showing it replaces the entry rows, the clicked one among them, so the row passed in must not be
// used after that.
void HotListView::slotEntryDoubleClicked(QTreeWidgetItem* row)
{
    auto* hotRow = static_cast<HotListViewItem*>(row);
    HotListItem* item = hotRow ? hotRow->item() : nullptr;
    if (!item)
        return;
    if (!item->isFolder()) {
        emit newUrl(item->url());
        return;
    }
    HotListViewItem* treeRow = item->dirViewItem();
    if (!treeRow)
        return;
    if (QTreeWidgetItem* parentRow = treeRow->parent(); parentRow && !parentRow->isExpanded())
        parentRow->setExpanded(true);
    {
        // The selection is moved silently and the slot is called by hand just below, so the entry
        // list is filled once and not twice.
        const QSignalBlocker blocker(m_dirView);
        m_dirView->setSelectedRow(treeRow);
    }
    slotDirSelectionChanged(treeRow);
}

void HotListView::slotUpdateEntryView()
{
    if (!m_entryView->topLevelItemCount())
        return;
    // The selection is saved as items because showFolder deletes the rows. The items outlive that
    // and lead to their new rows afterwards.
    const QList<HotListItem*> items = HotListTreeView::rowsToItems(m_entryView->selectedRows());
    auto* first = static_cast<HotListViewItem*>(m_entryView->topLevelItem(0));
    // The folder is taken from what the list shows, through its first row. That is why an empty
    // list returns early above.
    HotListItem* folder = first->item() ? first->item()->parentItem() : nullptr;
    showFolder(folder, nullptr, false);
    m_entryView->setSelectedRows(HotListTreeView::itemsToEntryRows(items));
}

// Goes one folder up in the tree. At a root there is no parent and nothing happens. The tree takes
// the focus, so repeated Backspace keeps climbing even when the first one was pressed in the entry
// list.
void HotListView::slotGotoParentItem()
{
    HotListViewItem* row = m_dirView->currentRow();
    HotListItem* item = row ? row->item() : nullptr;
    if (!item || !item->parentItem() || !item->parentItem()->dirViewItem())
        return;
    HotListItem* parent = item->parentItem();
    m_dirView->setFocus(Qt::OtherFocusReason);
    {
        const QSignalBlocker blocker(m_dirView);
        m_dirView->setSelectedRow(parent->dirViewItem());
    }
    slotDirSelectionChanged(parent->dirViewItem());
}

void HotListView::slotProperties()
{
    HotListItem* item = m_currentItem;
    if (!item)
        return;
    // A root has no properties of its own to edit. Its dialog shows the hot list's file name, and
    // nothing is taken back from it.
    if (m_roots.contains(item)) {
        RootFolderItemPropertiesDialog dialog(window(), nullptr, true);
        dialog.setFileName(m_fileName);
        dialog.exec();
        return;
    }
    // The dialog runs its own event loop, in which the item can be deleted. The guarded pointer is
    // then null, and the entered values are dropped.
    QPointer<HotListItem> guarded = item;
    ItemPropertiesDialog dialog(item, window(), nullptr, true);
    if (dialog.exec() != QDialog::Accepted || !guarded)
        return;
    item->setName(dialog.name());
    item->setNickname(dialog.nickname());
    if (!item->isFolder())
        item->setUrl(dialog.url());
    item->setDescription(dialog.description());
    // The menus and the link bar keep their own texts, so they are told after the item has its new
    // name.
    for (BookmarkMenuBuilder* builder : {m_activeBuilder, m_mainBuilder})
        builder->updateItemText(item);
    if (m_linkBar && item->isOnLinkBar())
        m_linkBar->updateItemText(item);
    m_modified = true;
}

// ---------------------------------------------------------------------------------------
// Drag and drop

void HotListView::startDrag(HotListTreeView* view)
{
    // Roots are included, so the drag of a whole root can start.
    const QList<HotListItem*> items = selectedItems(true);
    if (items.isEmpty())
        return;
    if (view == m_entryView) {
        bool folders = false;
        bool bookmarks = false;
        for (const HotListItem* item : items) {
            folders = folders || item->isFolder();
            bookmarks = bookmarks || !item->isFolder();
        }
        // One drag carries one kind of item, because the format below is chosen by the first item
        // alone. In the tree a single item is dragged, so the question does not arise there.
        if (folders && bookmarks) {
            box(tr("Sorry. You cannot drag links and folders at the same time."), tr("Hotlist"));
            return;
        }
    }
    QByteArray bytes;
    selectionToByteArray(bytes);
    // Only the first item's path travels along. dropAllowed tests a target against this one path.
    const QString path = HotListItem::idPath(items.first());
    QStringList urls;
    for (const HotListItem* item : items)
        urls += item->urlList();
    if (items.first()->isFolder())
        HotListDrag::startUrlDrag(view, bytes, path, urls);
    else
        HotListDrag::startNodeDrag(view, bytes, path, urls);
}

// Below the last row of the entry list a drop goes into the folder shown, and below the tree into
// the main root.
HotListItem* HotListView::emptyAreaTarget(const HotListTreeView* view) const
{
    return view == m_entryView ? m_activeFolder.data() : m_mainRoot;
}

// Decides whether a target may take the drag. Data without a hot list path comes from elsewhere
// and needs just a list of addresses. Data with a path has to come from a widget of this window
// and name an item in it.
bool HotListView::dropAllowed(HotListItem* target, const QMimeData* data, QObject* eventSource) const
{
    if (!target || !data)
        return false;
    const QString path = HotListDrag::decodePath(data);
    if (path.isEmpty())
        return data->hasFormat(QString::fromLatin1(HotListDrag::kUriList));
    QObject* source = HotListDrag::sourceOf(eventSource);
    auto* sourceWidget = qobject_cast<QWidget*>(source);
    const bool fromHere = sourceWidget && (sourceWidget == this || isAncestorOf(sourceWidget));
    // A path that names no item of this window is no drag of it.
    if (!fromHere || !itemByAnyIdPath(path))
        return false;
    // A bookmark as target stands for its folder, so the tests below compare folders.
    QString targetPath = HotListItem::idPath(target);
    if (!target->isFolder())
        targetPath = ParentPath(targetPath);
    // With "1/5" dragged, the targets "1/5" and "1/5/9" are refused, as a folder cannot go into
    // itself. The slash in the prefix keeps "1/50" allowed.
    if (targetPath == path || targetPath.startsWith(path + QLatin1Char('/')))
        return false;
    // The folder that already holds the item is refused. With "1/5" dragged, both the folder "1"
    // and the bookmark "1/7" resolve to "1" and are turned down.
    return targetPath != ParentPath(path);
}

// Puts the dropped data into the folder of the row under the pointer and tells whether anything
// was taken. The new items are added only; the dragged originals are not removed here.
bool HotListView::dropOn(HotListTreeView* view, HotListViewItem* hoverRow, const QMimeData* data, QObject* eventSource)
{
    if (!HotListDrag::canDecode(data))
        return false;
    HotListItem* target = hoverRow ? hoverRow->item() : emptyAreaTarget(view);
    if (!target || (!hoverRow && !target->dirViewItem())) {
        qDebug("Could not locate a proper drop target. Drop ignored\n");
        return false;
    }
    // The reference is the row that was hit, which for a bookmark differs from the folder
    // receiving the items. It tells the reader and addUrls where to place them.
    const int referenceId = target->id();
    HotListItem* folder = target->isFolder() ? target : target->parentItem();
    if (!folder || !folder->isFolder())
        return false;
    // A drag of this window is refused where its moves were (into itself, where it is).
    if (!HotListDrag::decodePath(data).isEmpty() && !dropAllowed(target, data, eventSource))
        return false;
    QByteArray bytes;
    // Hot list data is tried before plain addresses, because a drag of this window may offer both
    // and the address list would lose the folders and names.
    if (HotListDrag::decodeHotList(data, bytes)) {
        if (!HotListDrag::canDecodeFolder(data) && !HotListDrag::canDecodeNode(data) &&
            !HotListDrag::canDecodeRichUrl(data)) {
            qDebug("Dropped object with an unknown format. Drop ignored");
            return false;
        }
        HotListFileReader reader;
        if (!reader.readBuffer(bytes, this, folder, referenceId)) {
            qDebug("Dropped object could not be parsed. Drop ignored");
            return false;
        }
        insertParsedItems(folder, nullptr);
        m_modified = true;
        return true;
    }
    QStringList urls;
    // Reached when the data holds no hot list. Each address becomes a bookmark.
    if (HotListDrag::decodeUriList(data, urls) && !urls.isEmpty()) {
        addUrls(urls, folder, referenceId);
        m_modified = true;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Layout, keys and focus

int HotListView::minimumViewHeight(const HotListTreeView* view) const
{
    // One line of text plus the frame above and below: a font height of 15 with a frame of 1 gives
    // 17.
    return view->fontMetrics().height() + 2 * view->frameWidth();
}

void HotListView::layoutChildren()
{
    const int w = width();
    const int h = height();
    const int barHeight = m_splitter->sizeHint().height();
    // Until the window has been laid out while visible, the bar sits in the middle. At height 400
    // with a bar of 6, the tree gets 197, the bar starts at 197 and the list at 203 with another
    // 197. Hidden layouts do not settle the split, so the first visible one still starts from the
    // real height.
    if (!m_laidOut) {
        const int top = std::max(0, h / 2 - barHeight / 2);
        m_dirView->setGeometry(0, 0, w, top);
        m_splitter->setGeometry(0, top, w, barHeight);
        m_entryView->setGeometry(0, top + barHeight, w, top);
        m_laidOut = isVisible();
        return;
    }
    // Afterwards the tree's own height is the memory of the split. Resizing leaves it alone, and
    // the entry list takes up the difference.
    const int top = m_dirView->height();
    m_dirView->setGeometry(0, 0, w, top);
    // In a window too short for the tree and the bar, the bar sticks to the bottom edge so that it
    // can still be grabbed, and the list shrinks to nothing. At height 150 with a tree of 197 and
    // a bar of 6, the bar is at 144.
    if (top + barHeight > h)
        m_splitter->setGeometry(0, std::max(0, h - barHeight), w, barHeight);
    else
        m_splitter->setGeometry(0, top, w, barHeight);
    m_entryView->setGeometry(0, top + barHeight, w, std::max(0, h - (top + barHeight)));
}

// Keeps at least one text line in each view. At height 400, with a bar of 6 and a minimum of 17
// for both, y is held between 17 and 377. If the window is too short for that, it returns false
// and leaves y as it was, since std::clamp needs its limits in order.
bool HotListView::clampSplitterPosition(int& y, int splitterHeight) const
{
    const int lowest = std::max(0, minimumViewHeight(m_dirView));
    const int highest = std::min(height() - splitterHeight - minimumViewHeight(m_entryView), height() - splitterHeight);
    if (highest < lowest)
        return false;
    y = std::clamp(y, lowest, highest);
    return true;
}

// Takes y as given, so it should have passed clampSplitterPosition. The tree height set here is
// what layoutChildren reads later as the position of the bar.
void HotListView::moveSplitter(int y)
{
    const int barHeight = m_splitter->sizeHint().height();
    m_dirView->setGeometry(0, 0, width(), y);
    m_splitter->setGeometry(0, y, width(), barHeight);
    m_entryView->setGeometry(0, y + barHeight, width(), std::max(0, height() - (y + barHeight)));
}

QSize HotListView::sizeHint() const
{
    return QSize(std::max(m_dirView->sizeHint().width(), m_splitter->sizeHint().width()), 400);
}

// Lets a surrounding layout squeeze the window to almost nothing; the views' own minimum sizes do
// not hold it open.
QSize HotListView::minimumSizeHint() const
{
    return QSize(1, 1);
}

void HotListView::resizeEvent(QResizeEvent* event)
{
    HotListViewInterface::resizeEvent(event);
    layoutChildren();
}

void HotListView::showEvent(QShowEvent* event)
{
    HotListViewInterface::showEvent(event);
    enableShortcuts(true);
    // The window counts as visible by now, so this is the layout that settles the split.
    layoutChildren();
}

bool HotListView::eventFilter(QObject* watched, QEvent* event)
{
    // The window's keys win over the main window's same keys while the focus is inside.
    if (watched == m_dirView || watched == m_entryView) {
        // Accepting the override makes Qt deliver the key as a normal key press instead of
        // triggering a shortcut elsewhere. That press comes through this filter again and is
        // carried out by the second call, with true.
        if (event->type() == QEvent::ShortcutOverride && runShortcut(static_cast<QKeyEvent*>(event), false)) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && runShortcut(static_cast<QKeyEvent*>(event), true))
            return true;
    }
    // Caught before the views see it, so Backspace goes to the parent folder and does not enter
    // their own key handling.
    if ((watched == m_dirView || watched == m_entryView) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        slotGotoParentItem();
        return true;
    }
    return HotListViewInterface::eventFilter(watched, event);
}

void HotListView::keyPressEvent(QKeyEvent* event)
{
    // The same rule for a Backspace that reaches the window itself and not one of the two filtered
    // views.
    if (event->key() == Qt::Key_Backspace) {
        slotGotoParentItem();
        return;
    }
    HotListViewInterface::keyPressEvent(event);
}
