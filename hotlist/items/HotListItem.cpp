// hotlist/items/HotListItem.cpp
// The hot-list node: construction with ids and order numbers, moves, clones, id paths and address lists.
#include "hotlist/items/HotListItem.h"

#include "hotlist/window/HotListDirView.h"
#include "hotlist/window/HotListEntryView.h"
#include "hotlist/window/HotListView.h"
#include "hotlist/window/HotListViewItem.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Keeps a tree of folders and bookmarks whose child lists decide display order and deletion.
// Construction links an item into its parent and draws its id from the counter below, which all
// trees share; destruction takes the subtree and its view rows along. Moves change the child list
// first and renumber afterwards, so order values match list positions again. Lookups climb the
// parent links or descend the lists recursively, and cloning reads the whole source before it
// constructs anything.
constexpr int32_t kFirstId = 11000;
int32_t nextId = kFirstId;

}  // namespace

HotListItem::HotListItem(HotListView* owner, bool folder, HotListItem* parent, const QString& name, const QString& url,
                         const QDateTime& created, const QDateTime& visited, const QString& description)
    : QObject(parent),
      m_name(name),
      m_url(url),
      m_created(created),
      m_visited(visited),
      m_description(description),
      m_owner(owner),
      m_folder(folder),
      m_id(nextId++),
      m_parentItem(parent)
{
    // A root has no sibling counter to draw on, so its id serves as its order. The parent's
    // counter does not go back when a child is deleted: after children 0, 1 and 2 lose 1, the next
    // one gets 3 and still sorts last.
    if (parent) {
        m_order = static_cast<uint32_t>(parent->m_childCounter++);
        parent->m_children.append(this);
    } else {
        m_order = static_cast<uint32_t>(m_id);
    }
}

HotListItem::HotListItem(HotListView* owner, bool folder, HotListItem* parent)
    : HotListItem(owner, folder, parent, QString(), QString(), QDateTime::currentDateTime(), QDateTime(), QString())
{
    // Copied rather than read from the clock again, so both dates are the same instant.
    m_visited = m_created;
}

HotListItem::~HotListItem()
{
    // Children first, in their order; each one leaves the Qt children list as it goes.
    QList<HotListItem*> children = std::exchange(m_children, {});
    for (HotListItem* child : children) {
        // With no parent item the child's destructor skips its removal from this item's list,
        // which has already been emptied.
        child->m_parentItem = nullptr;
        delete child;
    }
    // Then its rows: the folder-tree row's own child rows went with the children.
    delete std::exchange(m_dirViewItem, nullptr);
    delete std::exchange(m_entryViewItem, nullptr);
    // An item deleted on its own must leave its parent's list, or the parent would keep a dangling
    // pointer and delete it a second time.
    if (m_parentItem)
        m_parentItem->m_children.removeOne(this);
}

int HotListItem::depth() const
{
    int levels = 0;
    for (const HotListItem* up = m_parentItem; up; up = up->m_parentItem)
        ++levels;
    return levels;
}

void HotListItem::setName(const QString& name)
{
    m_name = name;
    if (m_dirViewItem)
        m_dirViewItem->setText(0, name);
    if (m_entryViewItem)
        m_entryViewItem->setText(0, name);
}

// The tree widget holding the parent row decides which of the two row pointers is filled. Existing
// rows are kept and still descended into, so a repeated call adds just what is missing. With a
// null parent row, or one from another view, no rows are made.
void HotListItem::createViewItems(HotListViewItem* parentRow, bool foldersOnly)
{
    const QTreeWidget* view = parentRow ? parentRow->treeWidget() : nullptr;
    const bool inTree = view && m_owner && view == m_owner->dirView();
    const bool inList = view && m_owner && view == m_owner->entryView();
    for (HotListItem* child : std::as_const(m_children)) {
        if (foldersOnly && !child->m_folder)
            continue;
        if (inList) {
            if (!child->m_entryViewItem)
                child->m_entryViewItem = new HotListViewItem(parentRow, child);
            child->createViewItems(child->m_entryViewItem, foldersOnly);
        } else if (inTree) {
            if (!child->m_dirViewItem)
                child->m_dirViewItem = new HotListViewItem(parentRow, child);
            child->createViewItems(child->m_dirViewItem, foldersOnly);
            child->m_dirViewItem->setExpanded(child->m_expanded);
        }
        // Cleared for the entry list too, so the folder tree has to make its rows first if the
        // flag is to open them.
        child->m_expanded = false;
    }
}

void HotListItem::setOnLinkBar(bool on)
{
    m_onLinkBar = on;
    for (HotListItem* child : std::as_const(m_children))
        child->setOnLinkBar(on);
}

// Drops the pointer without deleting the row; a row that belongs to neither view pointer changes
// nothing.
void HotListItem::forgetViewItem(HotListViewItem* row)
{
    if (m_dirViewItem == row)
        m_dirViewItem = nullptr;
    if (m_entryViewItem == row)
        m_entryViewItem = nullptr;
}

namespace {

// The shape of a subtree taken before any copy is made, so that a folder cloned into its own
// subtree copies what it held before, not its growing copy.
struct CloneSource {
    const HotListItem* item;
    std::vector<CloneSource> children;
};

CloneSource TakeCloneSource(const HotListItem* item)
{
    CloneSource source {item, {}};
    if (item->isFolder()) {
        source.children.reserve(item->childItems().size());
        for (const HotListItem* child : item->childItems())
            source.children.push_back(TakeCloneSource(child));
    }
    return source;
}

// The constructor appends each copy to its parent, so walking the source in order reproduces the
// sibling order. A folder gets its new id before its children get theirs.
HotListItem* MakeClone(const CloneSource& source, HotListItem* newParent)
{
    const HotListItem* item = source.item;
    auto* copy = new HotListItem(item->owner(), item->isFolder(), newParent, item->name(), item->url(), item->created(),
                                 item->visited(), item->description());
    for (const CloneSource& child : source.children)
        MakeClone(child, copy);
    return copy;
}

}  // namespace

HotListItem* HotListItem::clone(HotListItem* newParent) const
{
    // Cloning folder A, holding b, into A itself records A with b first; afterwards A holds b and
    // the copy, and the copy holds just its own b.
    return MakeClone(TakeCloneSource(this), newParent);
}

void HotListItem::renumberChildren()
{
    uint32_t order = 0;
    for (HotListItem* child : std::as_const(m_children))
        child->m_order = order++;
    // The counter continues from the list size, so the next new child comes after the last one.
    m_childCounter = static_cast<int32_t>(m_children.size());
}

bool HotListItem::moveChild(int32_t childId, int32_t referenceId)
{
    if (m_children.isEmpty())
        return false;
    // The search covers this item and its whole subtree, so the isChild test is what rejects the
    // folder itself and deeper descendants.
    HotListItem* child = findById(childId);
    if (!child || !isChild(child))
        return false;
    const qsizetype p = m_children.indexOf(child);
    qsizetype t = m_children.size();
    if (referenceId != -1) {
        HotListItem* reference = findById(referenceId);
        if (!reference || !isChild(reference))
            return false;
        t = m_children.indexOf(reference);
    }
    if (p < 0 || t < 0 || p == t)
        return false;
    m_children.removeAt(p);
    // Removing the child shifts later entries down by one. In A B C D, moving A before C has p 0
    // and t 2, so it goes in at 1: B A C D. Moving D before B has p 3 and t 1, and t stands: A D B
    // C. For the end, t is 4 and the insert is at 3.
    m_children.insert(p > t ? t : t - 1, child);
    renumberChildren();
    return true;
}

void HotListItem::moveChildTo(HotListItem* child, int index)
{
    if (!child || m_children.isEmpty())
        return;
    const qsizetype c = m_children.indexOf(child);
    if (c < 0 || c == index)
        return;
    if (c > index) {
        m_children.removeAt(c);
        m_children.insert(std::max<qsizetype>(index, 0), child);
    } else if (c + 1 < index) {
        // The index counts positions before the removal, hence the minus one; too large an index
        // means the end. In A B C, index 10 for A gives the smaller of 9 and 2: B C A. When the
        // index is just past the child it already stands there, and the list is merely renumbered.
        m_children.removeAt(c);
        m_children.insert(std::min<qsizetype>(index - 1, m_children.size()), child);
    }
    renumberChildren();
}

HotListItem* HotListItem::findById(int32_t id)
{
    if (m_id == id)
        return this;
    for (HotListItem* child : std::as_const(m_children))
        if (HotListItem* found = child->findById(id))
            return found;
    return nullptr;
}

QString HotListItem::idPath(const HotListItem* item)
{
    if (!item)
        return QString();
    QStringList ids;
    for (const HotListItem* up = item; up; up = up->m_parentItem)
        ids.prepend(QString::number(up->m_id));
    return ids.join(QLatin1Char('/'));
}

// Each level compares its own id with the first segment and passes on the rest. For "11000/11004",
// item 11000 hands "11004" to its children, and the child with that id returns itself. Whole
// segments are compared, so "1100" does not match 11000.
HotListItem* HotListItem::findByIdPath(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    const QString ownId = QString::number(m_id);
    if (slash < 0)
        return path == ownId ? this : nullptr;
    if (QStringView(path).left(slash) != ownId || m_children.isEmpty())
        return nullptr;
    const QString rest = path.mid(slash + 1);
    for (HotListItem* child : std::as_const(m_children))
        if (HotListItem* found = child->findByIdPath(rest))
            return found;
    return nullptr;
}

// An item counts as its own ancestor here; a null item gives false.
bool HotListItem::isSelfOrAncestorOf(const HotListItem* item) const
{
    for (const HotListItem* up = item; up; up = up->m_parentItem)
        if (up == this)
            return true;
    return false;
}

bool HotListItem::isChild(const HotListItem* item) const
{
    return item && item->m_parentItem == this;
}

QStringList HotListItem::urlList() const
{
    QStringList urls;
    // A leaf is an item without children, whatever its kind, so a folder that has children does
    // not contribute an address of its own.
    if (m_children.isEmpty()) {
        if (!m_url.isEmpty())
            urls.append(m_url);
        return urls;
    }
    for (const HotListItem* child : m_children)
        urls += child->urlList();
    return urls;
}

// Appends to the caller's list without clearing it, in the same order as urlList.
void HotListItem::collectUrls(QList<QByteArray>& urls) const
{
    if (m_children.isEmpty()) {
        if (!m_url.isEmpty())
            urls.append(m_url.toLatin1());
        return;
    }
    for (const HotListItem* child : m_children)
        child->collectUrls(urls);
}

// Items still alive keep their ids, so they have to be deleted first or new items would repeat
// those ids.
void HotListItem::resetIdCounter()
{
    nextId = kFirstId;
}
