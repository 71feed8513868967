// ui/seams/LinkBarHotList.h
// What the link bar uses of the hot list: the link folder's items by id, their menu texts, status texts and drops.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QWidget;

// One hot-list item as the link bar sees it.
struct LinkBarEntry {
    int id = -1;
    bool folder = false;
    QString name;
    QString url;
};

// Implemented by the hot-list library over its link-bar folder; the bar knows items only by id.
class LinkBarHotList {
public:
    virtual ~LinkBarHotList();

    // The item with the id below the link folder (the folder itself included).
    virtual bool findEntry(int id, LinkBarEntry& entry) const = 0;
    // A folder's children in the order menus show them (sorted by column and mode).
    virtual QList<LinkBarEntry> menuEntries(int folderId, int sortColumn, int sortMode) const = 0;
    // A folder's children's ids in the folder's own order.
    virtual QList<int> childOrder(int folderId) const = 0;
    // An item's menu text: its name, cut to the menu width with "..." appended.
    virtual QString menuText(const LinkBarEntry& entry) const = 0;
    // Shows "Folder: NAME" or the address in the hot list's status text.
    virtual void showStatus(int id) = 0;
    // Parses dropped hot-list text into the folder after the position item (-1: at the end).
    virtual bool dropHotList(int folderId, int positionId, const QByteArray& text) = 0;
    // Adds each address as a new bookmark of the folder after the position item.
    virtual bool addUrls(const QStringList& urls, int folderId, int positionId) = 0;
    // Starts the drag of the item from the widget.
    virtual void startDrag(int id, QWidget* source) = 0;
    virtual QPixmap folderPixmap() const = 0;
    virtual QPixmap openFolderPixmap() const = 0;
    virtual QPixmap bookmarkPixmap() const = 0;
};
