// hotlist/menus/BMPopupMenu.cpp
// A drop-down menu bound to one hot-list folder: it announces its folder when it opens and closes.
#include "hotlist/menus/BMPopupMenu.h"

#include "hotlist/items/HotListItem.h"
#include "hotlist/menus/BookmarkMenuBuilder.h"
#include "hotlist/window/HotListView.h"

#include <QHideEvent>
#include <QIcon>

// Turns plain menu events into signals that carry a folder, so that listeners can fill the menu
// for it. Opening goes through the connection made here, hiding through hideEvent. Ids stored as
// action data lead from a hovered entry back to its item, whose text goes to the owner's status
// line. The folder and builder pointers turn null when their objects die.
BMPopupMenu::BMPopupMenu(QWidget* parent, HotListItem* folder, BookmarkMenuBuilder* builder)
    : QMenu(parent),
      m_folder(folder),
      m_builder(builder)
{
    connect(this, &QMenu::aboutToShow, this, &BMPopupMenu::setupAboutToShow);
    // A builder's top menu has its status texts from the builder.
    if (!builder)
        connect(this, &QMenu::hovered, this, [this](QAction* action) { highlightUrl(entryId(action)); });
}

BMPopupMenu::~BMPopupMenu() = default;

int BMPopupMenu::entryId(const QAction* action)
{
    if (!action)
        return -1;
    // Data that is absent or does not convert to a number counts as no id.
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok ? id : -1;
}

void BMPopupMenu::setEntryIcon(QAction* action, const char* kind)
{
    if (!action)
        return;
    const QByteArray name(kind);
    if (name == "folder")
        action->setIcon(QIcon(HotListView::folderPixmap()));
    else if (name == "openfolder")
        action->setIcon(QIcon(HotListView::openFolderPixmap()));
    else
        action->setIcon(QIcon(HotListView::bookmarkPixmap()));
    // The kind is kept as given, even when it is an unlisted one that received the bookmark icon.
    action->setProperty("iconKind", QString::fromLatin1(name));
}

QString BMPopupMenu::entryIconKind(const QAction* action)
{
    return action ? action->property("iconKind").toString() : QString();
}

// Popping up afterwards emits the folder signal again, so listeners can be asked twice for one
// opening.
void BMPopupMenu::prepareToShow()
{
    if (m_builder)
        m_builder->buildTopPage();
    else
        setupAboutToShow();
}

void BMPopupMenu::setupAboutToShow()
{
    emit aboutToShow(m_folder.data());
}

void BMPopupMenu::setupAboutToHide()
{
    emit aboutToHide(m_folder.data());
}

void BMPopupMenu::highlightUrl(int id)
{
    showHighlighted(m_folder.data(), id);
}

void BMPopupMenu::showHighlighted(HotListItem* folder, int id)
{
    if (!folder || id < 0)
        return;
    HotListItem* item = folder->findById(id);
    // Ids that belong to no item below the folder, and items without an owner view, leave the
    // status line as it was.
    if (!item || !item->owner())
        return;
    if (item->isFolder())
        item->owner()->showStatusMessage(tr("Folder: %1").arg(item->name()));
    else
        item->owner()->showStatusMessage(HotListView::maskedAddress(item->url()));
}

void BMPopupMenu::hideEvent(QHideEvent* event)
{
    QMenu::hideEvent(event);
    // Spontaneous hides come from the window system, not from the program closing the menu, and
    // are not announced.
    if (!event->spontaneous())
        setupAboutToHide();
}
