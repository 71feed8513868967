// hotlist/menus/BookmarkMenuBuilder.h
// Fills a tree of bookmark menus lazily from one folder downwards and turns choices into requests by item id.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class HotListItem;
class Prefs;
class QAction;
class QMenu;

// A folder's page is filled when it is about to open and kept until its folder changes; the
// pages made so far are filed by folder id, the top menu under the top folder's id. Entries
// carry their item's id as the action's data, folder commands the folder's id plus an offset.
class BookmarkMenuBuilder : public QObject {
    Q_OBJECT
public:
    // Offsets of the four folder commands' ids.
    static constexpr int kAddCurrentOffset = 20011001;
    static constexpr int kSetActiveOffset = 20011002;
    static constexpr int kOpenAllOffset = 20011003;
    static constexpr int kLinkBarOffset = 20011004;

    // prefs gives the width ratio and the commands flag each time the top menu opens (none:
    // the defaults, 25 and shown).
    BookmarkMenuBuilder(QObject* parent, const char* name, Prefs* prefs = nullptr);
    ~BookmarkMenuBuilder() override;

    void setTopMenu(QMenu* menu, HotListItem* folder);
    QMenu* topMenu() const { return m_topMenu; }
    HotListItem* topFolder() const { return m_topFolder; }
    // The page filed under the folder id, or null.
    QMenu* menuFor(int folderId) const;
    int pageCount() const { return static_cast<int>(m_pages.size()); }

    void setSortOrder(int column, int mode);
    void setMaxWidthRatio(int ratio);
    void setShowCommands(bool show);
    int menuWidthRatio() const { return m_maxWidth; }
    int sortColumn() const { return m_sortColumn; }
    int sortMode() const { return m_sortMode; }
    bool showCommands() const { return m_showCommands; }

    // The window's notifications: a folder got an item, an item went, an item was renamed.
    void folderChanged(int folderId);
    void removeItem(int id);
    void updateItemText(const HotListItem* item);

    // An entry's text: the name, cut to the ratio's characters with "..." when longer; a
    // negative ratio never cuts. The instance form reads the preference at each call.
    QString itemText(const HotListItem* item) const;
    static QString itemText(const HotListItem* item, int ratio);

public slots:
    void buildTopPage();
    void buildMenuPage(HotListItem* folder);
    void closeMenuPage(HotListItem* folder);
    void highlightUrl(int id);
    void slotAddCurrentPageToFolder(int id);
    void slotSetAsActiveFolder(int id);
    void slotSetAsLinkBarFolder(int id);
    void slotOpenAll(int id);
    void slotOpenItem(int id);

signals:
    void addCurrentPageActivated(int folderId, int referenceId);
    void activeFolderActivated(int folderId);
    void linkBarFolderActivated(int folderId);
    void openAllActivated(int folderId);
    void openItem(int id);

private:
    void addEntry(HotListItem* item, QMenu* page);
    void addItemToPage(HotListItem* item, int folderId);
    bool wipeMenu(QMenu* page);
    bool wipeMenu(QMenu* page, int id);
    bool wipeItem(QMenu* page, int id);
    void addCommand(QMenu* page, const QString& text, int id, void (BookmarkMenuBuilder::*slot)(int));
    // The entry in the page's parent menu that opens the page, or null for a top menu.
    static QAction* parentEntry(const QMenu* page);
    static QAction* findEntry(QMenu* page, int id);
    int preferredRatio() const;

    Prefs* m_prefs;
    int m_maxWidth = 25;
    int m_sortMode = 0;
    int m_sortColumn = 0;
    bool m_showCommands = true;
    bool m_ending = false;
    QPointer<QMenu> m_topMenu;
    QPointer<HotListItem> m_topFolder;
    QHash<int, QPointer<QMenu>> m_pages;
    QMetaObject::Connection m_showConnection;
    QMetaObject::Connection m_hoverConnection;
};
