// hotlist/window/HotListView.h
// The hot-list window: the bookmark tree's owner, its folder tree, bar and entry list, and the file it keeps.
#pragma once

#include "hotlist/items/HotListFolderRoles.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/items/HotListWindowOperations.h"
#include "ui/seams/HotListViewInterface.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class HotListDirView;
class HotListEntryView;
class HotListItem;
class HotListLinkBar;
class BookmarkMenuBuilder;
class HotListSplitter;
class HotListTreeView;
class HotListViewItem;
class MainWindow;
class Prefs;
class QAction;
class QKeyEvent;
class QMenu;
class QMimeData;
class QTreeWidgetItem;

// The one place where hot-list items are made and deleted. It holds four roots: "Bookmarks"
// (the main root, the only one saved), "Internet Explorer Favorites", "Netscape bookmarks" and
// "KDE bookmarks", and keeps the views, the link bar and the menu builders in step with the
// tree. The active folder is the folder the entry list shows. The file is read from a
// zero-delay timer once the event loop runs, and saved by the destructor.
class HotListView : public HotListViewInterface, public HotListWindowOperations, public HotListFolderRoles {
    Q_OBJECT
public:
    // Message boxes go through this when set (tools and tests): the caption and text in, the
    // answer (the box's default when unanswered) out.
    using BoxHook = std::function<void(const QString& caption, const QString& text)>;
    // Questions go through this when set: the caption, text and button labels in, the index
    // of the button chosen out (the default's index when unanswered).
    using QuestionHook =
        std::function<int(const QString& caption, const QString& text, const QStringList& buttons, int defaultButton)>;
    enum class ChooserKind {
        Save,
        Open,
        Directory
    };
    // File choosers go through this when set: the name chosen, empty for cancelled.
    using ChooserHook = std::function<QString(ChooserKind kind, const QString& caption, const QString& filter)>;

    // prefs gives the file name, the columns and the sort order; home is the folder the
    // Netscape and KDE bookmarks are imported from.
    HotListView(MainWindow* mainWindow, HotListLinkBar* linkBar, QMenu* mainMenu, QWidget* parent, const char* name,
                Prefs* prefs, const QString& home);
    ~HotListView() override;

    Prefs* prefs() const { return m_prefs; }
    MainWindow* mainWindow() const { return m_mainWindow; }

    // Start-up and the tree.
    void createRootFolders();
    void rebuildViews(HotListItem* folder);
    void showFolder(HotListItem* folder, HotListItem* itemToShow, bool refreshTree);
    void insertParsedItems(HotListItem* folder, HotListItem* itemToShow);
    void setFolderTreeSorting(int mode);

    // Items.
    HotListItem* newBookmark(HotListItem* parent, const QString& name, const QString& url, const QDateTime& created,
                             const QDateTime& visited, const QString& description) override;
    HotListItem* newFolder(HotListItem* parent, const QString& name, const QDateTime& created, const QDateTime& visited,
                           const QString& description) override;
    bool addUrls(const QStringList& urls, HotListItem* folder, int referenceId);
    void deleteItems(const QList<HotListItem*>& items, bool reselect);
    QList<HotListItem*> selectedItems(bool includeRoots) const;
    HotListItem* targetFolder(HotListItem* item, bool parentOnly) const;
    void setClipboard(const QList<HotListItem*>& items);
    bool hasClipboardItems() const { return !m_clipboard.isEmpty(); }

    // Folders with a role.
    HotListItem* activeFolder() const { return m_activeFolder; }
    HotListItem* mainRoot() const { return m_mainRoot; }
    const QList<HotListItem*>& roots() const { return m_roots; }
    void setActiveFolderMenu(HotListItem* folder);
    void setMainMenu(QMenu* menu, HotListItem* folder);
    void setBookmarkMenu(QMenu* menu) override { setMainMenu(menu, m_mainRoot); }
    QMenu* activeFolderMenu() const override;
    void setLinkBarFolder(HotListItem* folder);
    void clearLinkBarFolder();
    void setLinkToolBar(HotListLinkBar* linkBar);
    HotListLinkBar* linkToolBar() const { return m_linkBar; }
    BookmarkMenuBuilder* activeFolderBuilder() const { return m_activeBuilder; }
    BookmarkMenuBuilder* mainMenuBuilder() const { return m_mainBuilder; }

    // The views.
    HotListDirView* dirView() const { return m_dirView; }
    HotListEntryView* entryView() const { return m_entryView; }
    HotListTreeView* dirTreeView() const;
    HotListTreeView* entryTreeView() const;
    HotListSplitter* splitter() const { return m_splitter; }
    void setCurrentItem(HotListItem* item) { m_currentItem = item; }
    HotListItem* currentItem() const { return m_currentItem; }
    void setLastUsedView(HotListTreeView* view) { m_lastUsedView = view; }
    HotListTreeView* lastUsedView() const { return m_lastUsedView; }
    // The context menu, made on first use and brought up to date, popped up at the point.
    void popup(const QPoint& globalPosition);
    QMenu* popupMenu();
    // The View entry of the id (docked, floating, off, left edge, on top) through the main window.
    void runViewCommand(int id);
    // The bar's File (0), Edit (1) and New (2) menus, made on first use.
    QMenu* barMenu(int which);
    QMenu* fileMenu() { return barMenu(0); }
    QMenu* editMenu() { return barMenu(1); }
    QMenu* newMenu() { return barMenu(2); }
    // The window's eight keys act from its first show on.
    void enableShortcuts(bool enable);
    // The item (of any root) with the id, or null.
    HotListItem* findInRoots(int id) const;
    void addCurrentDocument(HotListItem* folder, HotListItem* reference);
    HotListItem* pasteItem(const HotListItem* item, HotListItem* folder);
    bool askSaveChanges();
    bool underlineListItems() const;

    // Docking state, kept for the main window.
    bool isDocked() const override { return m_docked; }
    void setDocked(bool docked) override { m_docked = docked; }
    bool isDockedLeft() const override { return m_dockedLeft; }
    void setDockedLeft(bool left) override { m_dockedLeft = left; }
    bool isShown() const override { return m_shown; }
    void setShown(bool shown) override { m_shown = shown; }
    bool stayOnTop() const override { return m_stayOnTop; }
    void setStayOnTop(bool on) override;
    int dockedWidth() const override { return m_dockedWidth; }
    void rememberDockedWidth() override;
    QRect geometryHint() const override { return m_geometryHint; }
    void setGeometryHint(const QRect& rect) override { m_geometryHint = rect; }

    // The three icons every view of the tree shares, made on first use; and the drag
    // picture of several bookmarks.
    static QPixmap folderPixmap();
    static QPixmap openFolderPixmap();
    static QPixmap bookmarkPixmap();
    static QPixmap bookmarksPixmap();
    // An address as the status line shows it: a password masked.
    static QString maskedAddress(const QString& url);

    void showStatusMessage(const QString& text);
    QStringList selectedEntryUrls() const;
    QStringList currentFolderUrls() const;
    // From the main root.
    HotListItem* itemByIdPath(const QString& path) const;
    // From whichever root the path starts at.
    HotListItem* itemByAnyIdPath(const QString& path) const;
    HotListItem* itemById(int id) const;
    bool isInSelectedFolders(int itemId) const;
    bool isInCurrentFolder(int itemId) const;

    // The file.
    QString fileName() const { return m_fileName; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isLoading() const { return m_loading; }
    // Whether the start-up load left a file that exists but did not load whole; the exit
    // does not write over it.
    bool keepsFile() const { return m_keepFile; }
    // Loaders report their failures themselves; they answer whether the source read whole.
    bool loadHotListFile(const QString& fileName, HotListItem** activeFolder, HotListItem** linkBarFolder);
    bool loadNetscapeFile(const QString& fileName, HotListItem* target);
    bool loadIEFavorites(const QString& directory, HotListItem* target);
    bool loadKDEBookmarks(const QString& directory, HotListItem* target);
    bool writeHotListFile(const QString& fileName);
    bool writeSelection(const QString& fileName);
    void selectionToByteArray(QByteArray& bytes) const;
    void itemToByteArray(QByteArray& bytes, const HotListItem* item) const;

    // What the writer asks.
    bool isActiveFolder(const HotListItem* folder) const override;
    bool isLinkBarFolder(const HotListItem* folder) const override;
    bool isFolderOpen(const HotListItem* folder) const override;

    // The border between the views.
    bool clampSplitterPosition(int& y, int splitterHeight) const;
    void moveSplitter(int y);
    bool isLaidOut() const { return m_laidOut; }
    // The least height the splitter leaves a view.
    int minimumViewHeight(const HotListTreeView* view) const;

    // Drag and drop.
    void startDrag(HotListTreeView* view);
    HotListItem* emptyAreaTarget(const HotListTreeView* view) const;
    bool dropAllowed(HotListItem* target, const QMimeData* data, QObject* eventSource) const;
    bool dropOn(HotListTreeView* view, HotListViewItem* hoverRow, const QMimeData* data,
                QObject* eventSource = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static void setBoxHook(BoxHook hook);
    static void setQuestionHook(QuestionHook hook);
    static void setChooserHook(ChooserHook hook);

signals:
    // An entry of the context menu's View sub-menu, by its id; the main window's slot of the
    // entry runs after it.
    void viewCommand(int id);

public slots:
    void startupInstall();
    void slotSaveNow();
    void slotNewFile();
    void slotOpenFile();
    void slotSaveAs();
    void slotSaveSelectedAs();
    void slotInsertFile();
    void slotInsertIEFavorites();
    void slotGetURL();
    void slotNewFolder();
    void slotNewItem();
    void slotAddAll();
    void slotCut();
    void slotCopy();
    void slotPaste();
    void slotDelete();
    void slotSelectAll();
    void setActiveItemAsHotBarFolder();
    void slotAddCurrentPageToFolder(int folderId, int referenceId);
    void slotSetAsActiveFolder(int id);
    void setHotBarFolder(int id);
    void slotOpenAllUrls(int id);
    void slotOpenUrl(int id);
    void slotRemoveItem(int id);
    void slotDirSelectionChanged(QTreeWidgetItem* row);
    void slotEntryDoubleClicked(QTreeWidgetItem* row);
    void slotUpdateEntryView();
    void slotGotoParentItem();
    void slotAddCurrent() override;
    void slotProperties();
    void slotMoveItem(int32_t folderId, int32_t itemId, int32_t referenceId) override;
    void reconfigure() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutChildren();
    void box(const QString& text, const QString& caption = QStringLiteral("Tirel"));
    void makeTreeRows(HotListItem* root, HotListViewItem* rootRow, bool openRows);
    void closeEmptyTreeRows();
    QList<const HotListItem*> selectionForWriter() const;
    bool runDirectoryImport(const QString& directory, HotListItem* target, bool kde);
    int ask(const QString& caption, const QString& text, const QStringList& buttons, int defaultButton,
            int escapeButton, bool information = false);
    QString choose(ChooserKind kind, const QString& caption, const QString& filter);
    bool confirmOpen(int count);
    void newItemWithDialog(bool folder);
    QAction* addMenuEntry(QMenu* menu, const QString& text, int id, void (HotListView::*slot)());
    void addFileEntries(QMenu* menu);
    void applyMenuRules(QMenu* menu) const;
    QMenu* makeBarMenu(int which);
    bool runShortcut(const QKeyEvent* event, bool run);

    MainWindow* m_mainWindow;
    Prefs* m_prefs;
    QString m_home;
    QString m_fileName;
    QList<HotListItem*> m_roots;
    HotListItem* m_mainRoot = nullptr;
    HotListItem* m_ieRoot = nullptr;
    HotListItem* m_netscapeRoot = nullptr;
    HotListItem* m_kdeRoot = nullptr;
    QList<HotListItem*> m_clipboard;
    QPointer<HotListItem> m_currentItem;
    HotListTreeView* m_lastUsedView = nullptr;
    QPointer<HotListItem> m_activeFolder;
    bool m_laidOut = false;
    HotListSplitter* m_splitter = nullptr;
    HotListDirView* m_dirView = nullptr;
    HotListEntryView* m_entryView = nullptr;
    HotListLinkBar* m_linkBar = nullptr;
    bool m_loading = false;
    bool m_docked = true;
    bool m_dockedLeft = true;
    bool m_stayOnTop = false;
    bool m_readOnly = false;
    bool m_shown = true;
    bool m_modified = false;
    bool m_foldersInEntryList = true;
    bool m_keepFile = false;
    int m_dockedWidth = -1;
    QRect m_geometryHint;
    BookmarkMenuBuilder* m_activeBuilder = nullptr;
    BookmarkMenuBuilder* m_mainBuilder = nullptr;
    QMenu* m_mainMenu = nullptr;
    int m_treeSortMode = 0;
    QPointer<QMenu> m_contextMenu;
    bool m_contextMenuReadOnly = false;
    QMenu* m_barMenus[3] = {nullptr, nullptr, nullptr};
    bool m_shortcutsEnabled = false;
};
