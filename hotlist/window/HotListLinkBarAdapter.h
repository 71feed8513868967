// hotlist/window/HotListLinkBarAdapter.h
// Joins the hot-list window to the main window's link bar: the bar's calls by item and the hot list's answers by id.
#pragma once

#include "hotlist/window/HotListLinkBar.h"
#include "ui/linkbar/LinkToolBar.h"
#include "ui/seams/LinkBarHotList.h"

#include <QObject>
#include <QPointer>

class HotListItem;
class HotListView;

// A child of the window; the bar outlives it and is told to forget the hot list when it goes.
class HotListLinkBarAdapter : public QObject, public HotListLinkBar, public LinkBarHotList {
    Q_OBJECT
public:
    HotListLinkBarAdapter(HotListView* window, LinkToolBar* bar);
    ~HotListLinkBarAdapter() override;

    LinkToolBar* bar() const { return m_bar; }

    // What the window asks of the bar.
    void setLinkFolder(HotListItem* folder) override;
    HotListItem* linkFolder() const override { return m_folder; }
    void addItem(HotListItem* item) override;
    void removeItem(HotListItem* item) override;
    void updateItem(HotListItem* folder) override;
    void updateItemText(HotListItem* item) override;
    void setSortOrder(int column, int mode) override;
    void sortButtons() override;
    void clear() override;

    // What the bar asks of the hot list.
    bool findEntry(int id, LinkBarEntry& entry) const override;
    QList<LinkBarEntry> menuEntries(int folderId, int sortColumn, int sortMode) const override;
    QList<int> childOrder(int folderId) const override;
    QString menuText(const LinkBarEntry& entry) const override;
    void showStatus(int id) override;
    bool dropHotList(int folderId, int positionId, const QByteArray& text) override;
    bool addUrls(const QStringList& urls, int folderId, int positionId) override;
    void startDrag(int id, QWidget* source) override;
    QPixmap folderPixmap() const override;
    QPixmap openFolderPixmap() const override;
    QPixmap bookmarkPixmap() const override;

    static LinkBarEntry entryOf(const HotListItem* item);

private:
    HotListItem* find(int id) const;

    HotListView* m_window;
    QPointer<LinkToolBar> m_bar;
    QPointer<HotListItem> m_folder;
};
