// hotlist/items/HotListFolderRoles.h
// What the hot-list writer asks of the window about a folder: active, on the link bar, open in the tree.
#pragma once

class HotListItem;

// The window knows these from its views; the writer only asks.
class HotListFolderRoles {
public:
    virtual ~HotListFolderRoles();

    virtual bool isActiveFolder(const HotListItem* folder) const = 0;
    // Only true when the window has a link bar and this folder is its folder.
    virtual bool isLinkBarFolder(const HotListItem* folder) const = 0;
    // Whether the folder's row in the folder tree exists and is open.
    virtual bool isFolderOpen(const HotListItem* folder) const = 0;
};
