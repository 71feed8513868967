// hotlist/items/HotListItem.h
// One folder or bookmark of the hot-list tree: its texts, dates, ids, order among siblings and children.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

class HotListView;
class HotListViewItem;

// The Qt parent of an item is its parent item, and the item owns its children. The children
// are kept in their own list, which is the order the views, the writer and the menus use;
// moving a child changes only that list. Ids come from one program-wide counter that starts at
// 11000 and is reset whenever the window makes its roots again.
class HotListItem : public QObject {
    Q_OBJECT

public:
    HotListItem(HotListView* owner, bool folder, HotListItem* parent, const QString& name, const QString& url,
                const QDateTime& created, const QDateTime& visited, const QString& description);
    // Empty texts, created and visited both now.
    HotListItem(HotListView* owner, bool folder, HotListItem* parent);
    ~HotListItem() override;

    QString name() const { return m_name; }
    QString nickname() const { return m_nickname; }
    QString url() const { return m_url; }
    QString description() const { return m_description; }
    QDateTime created() const { return m_created; }
    QDateTime visited() const { return m_visited; }
    HotListView* owner() const { return m_owner; }
    int32_t id() const { return m_id; }
    uint32_t order() const { return m_order; }
    bool isFolder() const { return m_folder; }
    bool isExpanded() const { return m_expanded; }
    bool isOnLinkBar() const { return m_onLinkBar; }
    HotListViewItem* dirViewItem() const { return m_dirViewItem; }
    HotListViewItem* entryViewItem() const { return m_entryViewItem; }

    // The parent item, or null for a root.
    HotListItem* parentItem() const { return m_parentItem; }
    // The children in their order.
    const QList<HotListItem*>& childItems() const { return m_children; }
    // How many levels below its root the item lies (a root: 0).
    int depth() const;

    void setName(const QString& name);
    void setNickname(const QString& nickname) { m_nickname = nickname; }
    void setUrl(const QString& url) { m_url = url; }
    void setDescription(const QString& description) { m_description = description; }
    void setExpanded(bool expanded) { m_expanded = expanded; }
    void setOnLinkBarFlag(bool on) { m_onLinkBar = on; }
    void setDirViewItem(HotListViewItem* row) { m_dirViewItem = row; }
    void setEntryViewItem(HotListViewItem* row) { m_entryViewItem = row; }
    // This item and every item below it.
    void setOnLinkBar(bool on);
    void forgetViewItem(HotListViewItem* row);

    // Makes the missing rows of the children (folders only when asked) under the parent row,
    // in the folder tree or the entry list of the owner, recursively; folder-tree rows open
    // as the expanded flag says, and the flag is cleared.
    void createViewItems(HotListViewItem* parentRow, bool foldersOnly);

    // A copy of this item and, for a folder, of its whole subtree under the new parent, with
    // new ids; nickname, flags and view rows are not copied.
    HotListItem* clone(HotListItem* newParent) const;

    // Moves the direct child with that id in front of the direct child with the reference id
    // (-1: to the end) and renumbers the children. False, and nothing changed, otherwise.
    bool moveChild(int32_t childId, int32_t referenceId);
    // The same by pointer and list index; fails silently.
    void moveChildTo(HotListItem* child, int index);

    // Depth-first, this item first.
    HotListItem* findById(int32_t id);
    // "11000/11004/11017": the ids from the outermost ancestor down to the item.
    static QString idPath(const HotListItem* item);
    HotListItem* findByIdPath(const QString& path);

    bool isSelfOrAncestorOf(const HotListItem* item) const;
    bool isChild(const HotListItem* item) const;

    // The non-empty addresses of the subtree's leaves, depth first.
    QStringList urlList() const;
    void collectUrls(QList<QByteArray>& urls) const;

    static void resetIdCounter();

private:
    void renumberChildren();

    QString m_name;
    QString m_nickname;
    QString m_url;
    QDateTime m_created;
    QDateTime m_visited;
    QString m_description;
    HotListView* m_owner = nullptr;
    HotListViewItem* m_dirViewItem = nullptr;
    HotListViewItem* m_entryViewItem = nullptr;
    bool m_expanded = false;
    bool m_folder = false;
    bool m_onLinkBar = false;
    int32_t m_id = 0;
    int32_t m_childCounter = 0;
    uint32_t m_order = 0;
    HotListItem* m_parentItem = nullptr;
    QList<HotListItem*> m_children;
};
