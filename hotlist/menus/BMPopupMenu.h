// hotlist/menus/BMPopupMenu.h
// A drop-down menu bound to one hot-list folder: it announces its folder when it opens and closes.
#pragma once

#include <QMenu>
#include <QPointer>

class BookmarkMenuBuilder;
class HotListItem;

// Entries carry the item id (or a folder command's id) as their action's data. A page made by
// a builder for its top menu has the builder; sub-pages and the link bar's menus have none and
// are filled by whoever listens to aboutToShow(folder).
class BMPopupMenu : public QMenu {
    Q_OBJECT
public:
    BMPopupMenu(QWidget* parent, HotListItem* folder, BookmarkMenuBuilder* builder);
    ~BMPopupMenu() override;

    HotListItem* folder() const { return m_folder; }
    BookmarkMenuBuilder* builder() const { return m_builder; }

    // Fills the menu before a bar pops it up, so that its size is final: through the builder
    // when there is one, else through aboutToShow(folder).
    void prepareToShow();

    // The id an entry carries, -1 for none.
    static int entryId(const QAction* action);
    // An entry's icon by kind ("folder", "openfolder", "bookmark"), kept on the entry so that
    // dumps can name it.
    static void setEntryIcon(QAction* action, const char* kind);
    // Shows in the status line what the entry of item id below folder leads to: a folder's
    // name, or a bookmark's address with its password masked.
    static void showHighlighted(HotListItem* folder, int id);
    static QString entryIconKind(const QAction* action);

signals:
    void aboutToShow(HotListItem* folder);
    void aboutToHide(HotListItem* folder);

public slots:
    void setupAboutToShow();
    void setupAboutToHide();
    // The status text of the highlighted entry: the address, or the folder's name.
    void highlightUrl(int id);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<HotListItem> m_folder;
    QPointer<BookmarkMenuBuilder> m_builder;
};
