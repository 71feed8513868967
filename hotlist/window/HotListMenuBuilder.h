// hotlist/window/HotListMenuBuilder.h
// What the hot-list window tells a bookmark menu builder: changed and removed folders, the sort order.
#pragma once

class HotListItem;
class QMenu;

// The window has two builders, the active folder's menu and the main bookmark menu. Until
// they exist none is set and the window's calls are skipped.
class HotListMenuBuilder {
public:
    virtual ~HotListMenuBuilder();

    // The folder's menu page is built again when it next opens.
    virtual void folderChanged(int folderId) = 0;
    // The item's entry, or its page, goes.
    virtual void removeItem(int itemId) = 0;
    virtual void setSortOrder(int column, int mode) = 0;
    // The builder's top menu and the folder it shows (none: no folder).
    virtual void setTopMenu(QMenu* menu, HotListItem* folder) = 0;
};
