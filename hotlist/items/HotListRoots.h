// hotlist/items/HotListRoots.h
// The hot list's root folders with the window's item operations and folder roles, as the tool and tests use them.
#pragma once

#include "hotlist/items/HotListFolderRoles.h"
#include "hotlist/items/HotListWindowOperations.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

// Makes the roots the way the window does: the id counter goes back to 11000, then "Bookmarks"
// (the main root, 11000), "Internet Explorer Favorites" (11001), "Netscape bookmarks" (11002)
// and "KDE bookmarks" (11003). The roles stand in for the window's views: the active folder,
// the link bar's folder and the folders open in the folder tree.
class HotListRoots : public HotListWindowOperations, public HotListFolderRoles {
public:
    HotListRoots();
    ~HotListRoots() override;
    HotListRoots(const HotListRoots&) = delete;
    HotListRoots& operator=(const HotListRoots&) = delete;

    // Drops every item and makes the roots again.
    void rebuild();

    HotListItem* mainRoot() const { return m_roots.value(0); }
    const QList<HotListItem*>& roots() const { return m_roots; }
    // The id path tried on each root in turn.
    HotListItem* findByIdPath(const QString& path) const;
    // The item with that id under any root.
    HotListItem* findById(int32_t id) const;

    HotListItem* newFolder(HotListItem* parent, const QString& name, const QDateTime& created, const QDateTime& visited,
                           const QString& description) override;
    HotListItem* newBookmark(HotListItem* parent, const QString& name, const QString& url, const QDateTime& created,
                             const QDateTime& visited, const QString& description) override;
    void slotMoveItem(int32_t folderId, int32_t itemId, int32_t referenceId) override;

    bool isActiveFolder(const HotListItem* folder) const override { return folder && folder == m_active; }
    bool isLinkBarFolder(const HotListItem* folder) const override { return folder && folder == m_linkBar; }
    bool isFolderOpen(const HotListItem* folder) const override { return m_open.contains(folder); }

    HotListItem* activeFolder() const { return m_active; }
    HotListItem* linkBarFolder() const { return m_linkBar; }
    void setActiveFolder(HotListItem* folder) { m_active = folder; }
    void setLinkBarFolder(HotListItem* folder) { m_linkBar = folder; }
    void setFolderOpen(const HotListItem* folder, bool open);
    // What a folder tree does when it makes its rows: folders read with EXPANDED=YES are opened
    // and the one-shot flag is cleared, over the whole tree.
    void takeExpandedFlags();

    // Deletes the item and its subtree (for a root: its children) and forgets its roles.
    // Returns how many items went.
    int deleteItem(HotListItem* item);

private:
    void forgetRoles(const HotListItem* item);

    QList<HotListItem*> m_roots;
    HotListItem* m_active = nullptr;
    HotListItem* m_linkBar = nullptr;
    QSet<const HotListItem*> m_open;
};
