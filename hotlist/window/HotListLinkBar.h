// hotlist/window/HotListLinkBar.h
// What the hot-list window asks of the main window's link bar: its folder, buttons and sort order.
#pragma once

class HotListItem;

// The link bar shows one folder's children as buttons. The window keeps it in step through
// these calls; until the link bar exists the window has none, and tests give recorders.
class HotListLinkBar {
public:
    virtual ~HotListLinkBar();

    // Empties the bar and remembers the folder (none: no folder).
    virtual void setLinkFolder(HotListItem* folder) = 0;
    virtual HotListItem* linkFolder() const = 0;
    // Appends a button for the item.
    virtual void addItem(HotListItem* item) = 0;
    // The item's button or menu entry goes; the link folder itself empties the bar.
    virtual void removeItem(HotListItem* item) = 0;
    // Rebuilds the menu of the button or entry that shows the folder.
    virtual void updateItem(HotListItem* folder) = 0;
    // The item's button or menu entry takes the item's new name.
    virtual void updateItemText(HotListItem* item) = 0;
    virtual void setSortOrder(int column, int mode) = 0;
    // Puts the buttons in the link folder's order again.
    virtual void sortButtons() = 0;
    // Removes every button and forgets the folder.
    virtual void clear() = 0;
};
