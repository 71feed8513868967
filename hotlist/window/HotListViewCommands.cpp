// hotlist/window/HotListViewCommands.cpp
// The hot-list window's commands: file commands, item commands, requests by id, its menus and keys.
#include "hotlist/window/HotListView.h"

#include "hotlist/dialogs/ItemPropertiesDialog.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/menus/BookmarkMenuBuilder.h"
#include "hotlist/window/HotListDirView.h"
#include "hotlist/window/HotListEntryView.h"
#include "hotlist/window/HotListLinkBar.h"
#include "hotlist/window/HotListViewItem.h"
#include "ui/document/DocumentWindow.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// The function-local static is built on first call, so a hook can be set before any view exists.
// One hook serves all views.
HotListView::QuestionHook& TheQuestionHook()
{
    static HotListView::QuestionHook hook;
    return hook;
}

// Built on first use like the question hook, and likewise shared by all views.
HotListView::ChooserHook& TheChooserHook()
{
    static HotListView::ChooserHook hook;
    return hook;
}

const QString kAdrFilter = QStringLiteral("Tirel (*.adr)");

// The entry ids of the window's menus.
enum MenuId : int {
    // Each id is kept in its action's data, and applyMenuRules() switches on it to enable or check
    // the entry. The ids must stay distinct: two equal ones would give that switch a duplicate
    // case. Receivers of viewCommand() also get the view ids as plain numbers, so changing a value
    // reaches beyond this enum.
    IdOpen = 14000,
    IdAddCurrent = 14001,
    IdCut = 14002,
    IdCopy = 14003,
    IdPaste = 14004,
    IdDelete = 14005,
    IdProperties = 14006,
    IdAddAll = 14007,
    IdNewBookmark = 14008,
    IdNewFolder = 14009,
    IdOpenFile = 14010,
    IdInsertFile = 14011,
    IdInsertFavorites = 14012,
    IdNewFile = 14013,
    IdSaveSelected = 14014,
    IdSaveAs = 14015,
    IdNewItem = 14018,
    IdSave = 11071,
    IdSelectAll = 10641,
    IdLinkBar = 2,
    IdDocked = 10844,
    IdFloating = 10845,
    IdOff = 10846,
    IdDockLeft = 1,
    IdStayOnTop = 10070,
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Questions and choosers

void HotListView::setQuestionHook(QuestionHook hook)
{
    // Once set, the hook answers in place of every message box that ask() would show. An empty
    // function brings the boxes back.
    TheQuestionHook() = std::move(hook);
}

void HotListView::setChooserHook(ChooserHook hook)
{
    TheChooserHook() = std::move(hook);
}

// Returns the index in buttons of the chosen label, so callers compare with 0, 1 or 2 in the order
// they listed them. A hook takes over completely and is not told the escape button or the
// information flag.
int HotListView::ask(const QString& caption, const QString& text, const QStringList& buttons, int defaultButton,
                     int escapeButton, bool information)
{
    if (TheQuestionHook())
        return TheQuestionHook()(caption, text, buttons, defaultButton);
    QMessageBox box(information ? QMessageBox::Information : QMessageBox::Warning, caption, text, QMessageBox::NoButton,
                    window());
    QList<QPushButton*> made;
    // All buttons share one role, so the role cannot tell them apart. Their position in made,
    // which matches the position in buttons, does.
    for (const QString& label : buttons)
        made.append(box.addButton(label, QMessageBox::AcceptRole));
    // An index outside the list, such as -1, leaves the choice of default button to Qt.
    if (defaultButton >= 0 && defaultButton < made.size())
        box.setDefaultButton(made.at(defaultButton));
    // Pressing Escape or closing the box then counts as this button.
    if (escapeButton >= 0 && escapeButton < made.size())
        box.setEscapeButton(made.at(escapeButton));
    box.exec();
    // With Yes, No and Cancel, a click on No gives 1. If no listed button was clicked, indexOf()
    // gives -1 and the next line turns that into escapeButton.
    const int index = static_cast<int>(made.indexOf(static_cast<QPushButton*>(box.clickedButton())));
    return index < 0 ? escapeButton : index;
}

// An empty result means the user cancelled, and the callers here stop on it. A name is only
// picked: nothing is opened or written yet.
QString HotListView::choose(ChooserKind kind, const QString& caption, const QString& filter)
{
    if (TheChooserHook())
        return TheChooserHook()(kind, caption, filter);
    switch (kind) {
    case ChooserKind::Save:
        return QFileDialog::getSaveFileName(this, caption, QString(), filter);
    case ChooserKind::Open:
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    case ChooserKind::Directory:
        // A directory chooser has no use for the filter, so it is dropped here.
        return QFileDialog::getExistingDirectory(this, caption, QString());
    }
    return QString();
}

// ---------------------------------------------------------------------------------------
// File commands

bool HotListView::askSaveChanges()
{
    // With nothing to lose, the caller may go on without a question.
    if (!m_modified)
        return true;
    const int answer = ask(QStringLiteral("Tirel"),
                           tr("The current bookmark list contains unsaved changes.\nIf you open a new file, these "
                              "modifications will be lost.\n\nDo you want to save the bookmark list now?"),
                           {tr("&Yes"), tr("&No"), tr("Cancel")}, 0, 2);
    if (answer == 0) {
        slotSaveNow();
        return true;
    }
    // True tells the caller it may replace the list. No is 1 and goes on without saving; Cancel,
    // Escape and closing the box give 2 and stop the command.
    return answer == 1;
}

// Writes nothing to disk itself. It starts a fresh list under the chosen name, and the file gets
// its contents at the next save.
void HotListView::slotNewFile()
{
    const QString name = choose(ChooserKind::Save, tr("Create new Bookmark file"), kAdrFilter);
    if (name.isEmpty())
        return;
    // A name that does not exist yet starts an empty list under it without the question.
    if (QFileInfo::exists(name)) {
        // No is both the default and the escape button, so replacing an existing file takes a
        // deliberate Yes.
        const int answer = ask(QStringLiteral("Tirel"),
                               tr("The file %1 already exists. The contents of the file will be replaced with bookmark "
                                  "information.\n\nDo you want to use this file?")
                                   .arg(name),
                               {tr("&Yes"), tr("&No")}, 1, 1);
        if (answer != 0)
            return;
    }
    // Has to come before m_fileName changes, because a Yes saves the old list under its old name.
    if (!askSaveChanges())
        return;
    createRootFolders();
    m_fileName = name;
    // The keep flag belonged to the previous file. Left set, it would send the first Save of the
    // new list to the chooser.
    m_keepFile = false;
    // Marks the empty list as unsaved, so a later New or Open asks before dropping it.
    m_modified = true;
}

void HotListView::slotOpenFile()
{
    const QString name = choose(ChooserKind::Open, tr("Open Bookmark file"), kAdrFilter);
    // A directory is refused as well as a cancelled choice, since a name from a hook or a chooser
    // need not be a plain file.
    if (name.isEmpty() || QFileInfo(name).isDir())
        return;
    // Asked before the roots are rebuilt and the name is changed, so that a Yes still saves the
    // old list to the old file.
    if (!askSaveChanges())
        return;
    createRootFolders();
    m_fileName = name;
    m_modified = false;
    // The result says whether the whole file was read, and it decides below whether Save may write
    // to this name.
    const bool whole = loadHotListFile(name, nullptr, nullptr);
    const QFileInfo info(name);
    // A file that did not load whole is never written over by Save.
    m_keepFile = info.exists() && !whole;
    // A name with no file behind it is neither kept nor read-only, so Save can create it. An
    // existing file without write permission makes the list read-only, which greys out the
    // changing menu entries.
    m_readOnly = info.exists() && !info.isWritable();
}

void HotListView::slotSaveNow()
{
    // A file that was only partly read would lose its unread part if written over, so the user is
    // asked for a name instead.
    if (m_keepFile) {
        slotSaveAs();
        return;
    }
    // After a failed write the list stays marked as modified, so the next New or Open still asks
    // about it.
    if (writeHotListFile(m_fileName))
        m_modified = false;
}

void HotListView::slotSaveAs()
{
    const QString name = choose(ChooserKind::Save, tr("Save all items as"), kAdrFilter);
    if (name.isEmpty() || QFileInfo(name).isDir())
        return;
    // On failure the old name and both flags stay as they were, and the list still belongs to its
    // former file.
    if (!writeHotListFile(name))
        return;
    // From here on Save writes to the new name. That file was just written from the full list, so
    // it no longer needs the keep flag.
    m_fileName = name;
    m_keepFile = false;
    m_modified = false;
}

void HotListView::slotSaveSelectedAs()
{
    const QString name = choose(ChooserKind::Save, tr("Save selected items"), kAdrFilter);
    if (name.isEmpty() || QFileInfo(name).isDir())
        return;
    // This is an export: the list keeps its file name and its modified state.
    writeSelection(name);
}

// Unlike Open, this neither rebuilds the roots nor changes m_fileName, so the loaded items join
// the current list and are saved with it.
void HotListView::slotInsertFile()
{
    const QString filter =
        QStringList {tr("Tirel (*.adr)"), tr("HTML / Netscape bookmarks (*.htm *.html)"), tr("All files (*.*)")}.join(
            QStringLiteral(";;"));
    const QString name = choose(ChooserKind::Open, tr("Add file to Bookmarks"), filter);
    if (name.isEmpty() || QFileInfo(name).isDir())
        return;
    // The ending of the name picks the loader, not the filter chosen in the dialog. Lower case
    // lets "LINKS.HTM" match; a name such as "links.txt" is read as a hot-list file.
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(".htm")) || lower.endsWith(QLatin1String(".html")))
        loadNetscapeFile(name, nullptr);
    else
        loadHotListFile(name, nullptr, nullptr);
    m_modified = true;
}

void HotListView::slotInsertIEFavorites()
{
    const QString directory =
        choose(ChooserKind::Directory, tr("Select the \"Internet Explorer favorites\" folder to import"), QString());
    if (directory.isEmpty())
        return;
    loadIEFavorites(directory, nullptr);
    m_modified = true;
}

// ---------------------------------------------------------------------------------------
// Requests by id

HotListItem* HotListView::findInRoots(int id) const
{
    // Searches the roots in order and returns the first match, or null for an id that none of them
    // holds.
    for (HotListItem* root : m_roots) {
        if (HotListItem* item = root->findById(id))
            return item;
    }
    return nullptr;
}

// The view opens no document itself. It emits the address and leaves the opening to whoever is
// connected.
void HotListView::slotGetURL()
{
    if (m_currentItem)
        emit newUrl(m_currentItem->url());
}

void HotListView::slotOpenUrl(int id)
{
    if (HotListItem* item = findInRoots(id))
        emit newUrl(item->url());
}

// Four documents open at once without a question; five bring up the box.
bool HotListView::confirmOpen(int count)
{
    // Five documents or more are opened only when the user agrees.
    if (count < 5)
        return true;
    // Only Yes, index 0, gives true. No is both default and escape, so a stray Enter or Escape
    // opens nothing.
    return ask(tr("Open document"), tr("You are about to open %1 documents.\n\nProceeed?").arg(count),
               {tr("Yes"), tr("No")}, 1, 1) == 0;
}

void HotListView::slotOpenAllUrls(int id)
{
    HotListItem* item = findInRoots(id);
    if (!item)
        return;
    const QStringList urls = item->urlList();
    // An empty folder ends here silently. Otherwise the user is asked once for the whole set, and
    // all addresses leave in a single signal.
    if (urls.isEmpty() || !confirmOpen(static_cast<int>(urls.size())))
        return;
    emit newUrls(urls);
}

void HotListView::slotSetAsActiveFolder(int id)
{
    HotListItem* item = findInRoots(id);
    // An item with no row in the folder tree cannot be made active, so such an id is ignored.
    if (!item || !item->dirViewItem())
        return;
    HotListViewItem* row = item->dirViewItem();
    // The row may sit under collapsed folders. Each ancestor is opened, from the direct parent up
    // to the top level.
    for (QTreeWidgetItem* up = row->parent(); up; up = up->parent())
        up->setExpanded(true);
    m_dirView->scrollToItem(row);
    {
        // With signals blocked, selecting the row does not announce the change. The direct call
        // below then handles it exactly once, even if the row was already selected.
        const QSignalBlocker blocker(m_dirView);
        m_dirView->setSelectedRow(row);
    }
    slotDirSelectionChanged(row);
}

void HotListView::setHotBarFolder(int id)
{
    // An id that is not found is passed on as null, so setLinkBarFolder() has to accept null.
    setLinkBarFolder(findInRoots(id));
}

void HotListView::setActiveItemAsHotBarFolder()
{
    if (m_currentItem && m_currentItem->isFolder())
        setLinkBarFolder(m_currentItem);
}

// A referenceId of -1 means no reference. Only direct children of the folder are searched; an id
// found elsewhere, or not at all, leaves the reference null and the bookmark where newBookmark()
// put it.
void HotListView::slotAddCurrentPageToFolder(int folderId, int referenceId)
{
    HotListItem* folder = findInRoots(folderId);
    if (!folder || !folder->isFolder())
        return;
    HotListItem* reference = nullptr;
    if (referenceId != -1) {
        for (HotListItem* child : folder->childItems()) {
            if (child->id() == referenceId)
                reference = child;
        }
    }
    addCurrentDocument(folder, reference);
}

void HotListView::slotRemoveItem(int id)
{
    HotListItem* item = findInRoots(id);
    // Root folders hold the whole list and cannot be removed through this request.
    if (!item || m_roots.contains(item))
        return;
    bool reselect = false;
    // Must be worked out before the deletion, while the item can still be asked. It is true when
    // the active folder is the item or lies inside it, and when the item is a direct child of the
    // active folder.
    if (m_activeFolder)
        reselect = item->isSelfOrAncestorOf(m_activeFolder) || item->parentItem() == m_activeFolder;
    deleteItems({item}, reselect);
    m_modified = true;
}

// ---------------------------------------------------------------------------------------
// Item commands

void HotListView::slotAddCurrent()
{
    addCurrentDocument(m_activeFolder, nullptr);
}

// Lets the user edit the title and address of the active document, then stores them as a bookmark
// in the folder. With a reference, the bookmark is moved to that child's position.
void HotListView::addCurrentDocument(HotListItem* folder, HotListItem* reference)
{
    if (!folder || !folder->isFolder() || !m_mainWindow)
        return;
    DocumentWindow* document = m_mainWindow->activeDocumentWindow();
    if (!document)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // The dialog runs its own event loop, in which these items can be deleted. The guarded
    // pointers turn null in that case instead of dangling.
    QPointer<HotListItem> target = folder;
    QPointer<HotListItem> guardedReference = reference;
    // A temporary item that only gives the dialog its starting values. The lasting bookmark is
    // made afterwards from what the user entered, so cancelling leaves nothing behind.
    auto* placeholder =
        new HotListItem(this, false, folder, document->windowTitle(), document->currentUrl(), now, now, QString());
    QPointer<HotListItem> guardedPlaceholder = placeholder;
    ItemPropertiesDialog dialog(placeholder, window(), nullptr, true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Deleted whether or not the dialog was accepted. If it already went away during the dialog,
    // the guard is null and the delete does nothing.
    delete guardedPlaceholder.data();
    if (!accepted || !target)
        return;
    HotListItem* bookmark = newBookmark(target, dialog.name(), dialog.url(), now, now, dialog.description());
    if (!bookmark)
        return;
    bookmark->setNickname(dialog.nickname());
    m_modified = true;
    // The reference may have been deleted or moved to another folder meanwhile, so its parent is
    // checked again. Its index is read now: a reference that is second in the folder gives 1.
    if (guardedReference && guardedReference->parentItem() == target)
        target->moveChildTo(bookmark, static_cast<int>(target->childItems().indexOf(guardedReference.data())));
    // Only the active folder is shown again with the new entry. For another folder the displayed
    // one stays, and the tree is just repainted.
    if (target == m_activeFolder)
        showFolder(target, bookmark, true);
    else
        m_dirView->viewport()->update();
}

// Creates a folder or a bookmark in the active folder, using the same temporary item and guarded
// pointers as addCurrentDocument().
void HotListView::newItemWithDialog(bool folder)
{
    if (!m_activeFolder)
        return;
    QPointer<HotListItem> target = m_activeFolder;
    auto* placeholder = new HotListItem(this, folder, m_activeFolder);
    QPointer<HotListItem> guardedPlaceholder = placeholder;
    ItemPropertiesDialog dialog(placeholder, window(), nullptr, true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    delete guardedPlaceholder.data();
    if (!accepted || !target)
        return;
    // Read after the dialog has closed, so the item is dated when the user accepted it, not when
    // the dialog opened.
    const QDateTime now = QDateTime::currentDateTime();
    HotListItem* item = folder ? newFolder(target, dialog.name(), now, now, dialog.description())
                               : newBookmark(target, dialog.name(), dialog.url(), now, now, dialog.description());
    if (!item)
        return;
    item->setNickname(dialog.nickname());
    m_modified = true;
    // Only a folder gets a row in the tree, and only if its parent has one to hang it under.
    if (folder && target->dirViewItem())
        item->createViewItems(target->dirViewItem(), true);
    showFolder(target, item, true);
}

void HotListView::slotNewFolder()
{
    newItemWithDialog(true);
}

void HotListView::slotNewItem()
{
    newItemWithDialog(false);
}

// Adds a bookmark for each open document window, with no dialog, in the order the main window
// lists them.
void HotListView::slotAddAll()
{
    HotListItem* target = targetFolder(m_currentItem, false);
    if (!target || !m_mainWindow)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    HotListItem* first = nullptr;
    for (DocumentWindow* document : m_mainWindow->documentWindows()) {
        HotListItem* item = newBookmark(target, document->windowTitle(), document->currentUrl(), now, now, QString());
        // Remembers the first item that was really made, skipping null results. If none was made,
        // the list is not marked as modified.
        if (!first)
            first = item;
    }
    if (!first)
        return;
    m_modified = true;
    showFolder(target, first, true);
}

void HotListView::slotCopy()
{
    const QList<HotListItem*> selection = selectedItems(true);
    if (!selection.isEmpty())
        setClipboard(selection);
}

void HotListView::slotCut()
{
    const QList<HotListItem*> selection = selectedItems(false);
    if (selection.isEmpty())
        return;
    // The clipboard has to be filled while the items still exist, so this comes before the
    // deletion.
    setClipboard(selection);
    deleteItems(selection, true);
    m_modified = true;
}

// Builds new items from the clipboard's instead of moving them, so one clipboard can be pasted
// repeatedly. A folder is copied with everything below it by recursion; if the folder cannot be
// made, its contents are skipped too.
HotListItem* HotListView::pasteItem(const HotListItem* item, HotListItem* folder)
{
    if (item->isFolder()) {
        HotListItem* made = newFolder(folder, item->name(), item->created(), item->visited(), item->description());
        if (!made)
            return nullptr;
        // The row must exist before the children are pasted, because a nested folder looks up its
        // parent's row in this same test.
        if (folder->dirViewItem())
            made->createViewItems(folder->dirViewItem(), true);
        for (const HotListItem* child : item->childItems())
            pasteItem(child, made);
        return made;
    }
    return newBookmark(folder, item->name(), item->url(), item->created(), item->visited(), item->description());
}

void HotListView::slotPaste()
{
    HotListItem* target = targetFolder(m_currentItem, false);
    if (m_clipboard.isEmpty() || !target)
        return;
    HotListItem* first = nullptr;
    for (const HotListItem* item : std::as_const(m_clipboard)) {
        HotListItem* made = pasteItem(item, target);
        // Keeps the first item made so that the folder can be shown with it at the end.
        if (!first)
            first = made;
    }
    m_modified = true;
    showFolder(target, first, true);
}

void HotListView::slotDelete()
{
    const QList<HotListItem*> selection = selectedItems(false);
    if (selection.isEmpty())
        return;
    const QString text = selection.size() == 1 ? tr("Delete selected item?") : tr("Delete all selected items?");
    // Enter accepts the deletion here, as Yes is the default. Escape or closing the box counts as
    // No.
    if (ask(QStringLiteral("Tirel"), text, {tr("&Yes"), tr("&No")}, 0, 1) != 0)
        return;
    deleteItems(selection, true);
    m_modified = true;
}

void HotListView::slotSelectAll()
{
    m_entryView->selectAll();
    m_entryView->viewport()->update();
}

// ---------------------------------------------------------------------------------------
// Menus

QAction* HotListView::addMenuEntry(QMenu* menu, const QString& text, int id, void (HotListView::*slot)())
{
    QAction* action = menu->addAction(text);
    // The id is what applyMenuRules() recognises the entry by. Separators and submenu titles carry
    // none and are left alone there.
    action->setData(id);
    // A null slot leaves the connecting to the caller, as the View submenu does to route all its
    // entries through one handler.
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

void HotListView::addFileEntries(QMenu* menu)
{
    addMenuEntry(menu, tr("&New..."), IdNewFile, &HotListView::slotNewFile);
    addMenuEntry(menu, tr("&Open..."), IdOpenFile, &HotListView::slotOpenFile);
    addMenuEntry(menu, tr("&Save"), IdSave, &HotListView::slotSaveNow);
    menu->addSeparator();
    addMenuEntry(menu, tr("Save &as..."), IdSaveAs, &HotListView::slotSaveAs);
    addMenuEntry(menu, tr("Save selected &items as..."), IdSaveSelected, &HotListView::slotSaveSelectedAs);
    menu->addSeparator();
    addMenuEntry(menu, tr("Insert &file..."), IdInsertFile, &HotListView::slotInsertFile);
    addMenuEntry(menu, tr("Insert Internet &Explorer favorites..."), IdInsertFavorites,
                 &HotListView::slotInsertIEFavorites);
}

// Sets the enabled and checked state of each entry from the current selection, clipboard, windows
// and docking state. Submenus are handled by recursion, so one call on the top menu is enough.
void HotListView::applyMenuRules(QMenu* menu) const
{
    const QList<HotListItem*> selection = selectedItems(true);
    HotListItem* current = m_currentItem;
    const bool writable = !m_readOnly;
    const bool currentIsRoot = current && m_roots.contains(current);
    const int documents = m_mainWindow ? static_cast<int>(m_mainWindow->documentWindows().size()) : 0;
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu())
            applyMenuRules(sub);
        bool ok = false;
        // An entry without an id has empty data, so the conversion fails and the entry is skipped.
        const int id = action->data().toInt(&ok);
        if (!ok)
            continue;
        switch (id) {
        case IdNewFile:
        case IdSave:
        case IdInsertFile:
        case IdInsertFavorites:
        case IdNewFolder:
        case IdNewBookmark:
        case IdNewItem:
            action->setEnabled(writable);
            break;
        case IdOpenFile:
        case IdSaveAs:
        case IdOpen:
            action->setEnabled(true);
            break;
        case IdSaveSelected:
        case IdCopy:
            // Copying and exporting do not change the list, so they ignore the read-only state and
            // need only a current item.
            action->setEnabled(current != nullptr);
            break;
        case IdCut:
        case IdDelete:
            // A root folder as the current item rules out both cutting and deleting.
            action->setEnabled(writable && !selection.isEmpty() && current && !currentIsRoot);
            break;
        case IdPaste:
            action->setEnabled(writable && !m_clipboard.isEmpty());
            break;
        case IdSelectAll:
            action->setEnabled(!selection.isEmpty());
            break;
        case IdProperties:
            action->setEnabled(selection.size() == 1);
            break;
        case IdLinkBar:
            action->setEnabled(current && current->isFolder());
            break;
        case IdAddCurrent:
            action->setEnabled(writable && documents >= 1);
            break;
        case IdAddAll:
            // Needs two windows: with one open, only "Add current" is offered.
            action->setEnabled(writable && documents >= 2);
            break;
        case IdDocked:
            // Setting the check emits toggled but not triggered, so updating the menu does not run
            // the view command.
            action->setChecked(m_docked);
            break;
        case IdFloating:
            action->setChecked(!m_docked);
            break;
        case IdDockLeft:
            // The left edge means something only while docked, so a floating window shows this
            // entry unchecked.
            action->setChecked(m_docked && m_dockedLeft);
            break;
        case IdStayOnTop:
            action->setChecked(m_stayOnTop);
            break;
        default:
            break;
        }
    }
}

// Announces the id to listeners first, then calls the matching slot of the main window. Without a
// main window only the signal goes out.
void HotListView::runViewCommand(int id)
{
    emit viewCommand(id);
    // The slots are looked up by name at run time. Renaming one in the main window still compiles,
    // but the call then fails, so both places must change together.
    static const std::pair<int, const char*> kSlots[] = {{IdDocked, "hotlistDock"},
                                                         {IdFloating, "hotlistFloat"},
                                                         {IdOff, "hotlistOff"},
                                                         {IdDockLeft, "hotlistDockLeft"},
                                                         {IdStayOnTop, "hotlistStayOnTop"}};
    if (!m_mainWindow)
        return;
    // After the menu has closed: docking and floating move this window to another parent.
    for (const auto& [entry, slot] : kSlots)
        if (entry == id)
            QMetaObject::invokeMethod(m_mainWindow, slot, Qt::QueuedConnection);
}

QMenu* HotListView::popupMenu()
{
    // The structure follows the read-only state it was built with; a change rebuilds it.
    if (m_contextMenu && m_contextMenuReadOnly != m_readOnly)
        delete m_contextMenu.data();
    // Deleting the outdated menu clears the guarded pointer, so this one test covers both the
    // first use and a rebuild.
    if (!m_contextMenu) {
        m_contextMenuReadOnly = m_readOnly;
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("rmbpopup"));
        auto* view = new QMenu(tr("&View"), menu);
        for (auto [text, id] : {std::pair {tr("&Docked"), IdDocked}, std::pair {tr("&Floating"), IdFloating},
                                std::pair {tr("&Off"), IdOff}}) {
            addMenuEntry(view, text, id, nullptr)->setCheckable(true);
        }
        view->addSeparator();
        addMenuEntry(view, tr("Dock on &left edge"), IdDockLeft, nullptr)->setCheckable(true);
        addMenuEntry(view, tr("&Always on top"), IdStayOnTop, nullptr)->setCheckable(true);
        // One handler serves the whole submenu and reads the id from the action that was
        // triggered.
        for (QAction* action : view->actions())
            connect(action, &QAction::triggered, this, [this, action] { runViewCommand(action->data().toInt()); });
        addMenuEntry(menu, tr("&Open"), IdOpen, &HotListView::slotGetURL);
        // A read-only list gets a shorter menu, without the editing, New and File parts. Open,
        // Properties, the bookmark bar entry and View remain.
        if (!m_readOnly) {
            auto* newMenu = new QMenu(tr("&New"), menu);
            addMenuEntry(newMenu, tr("&Folder..."), IdNewFolder, &HotListView::slotNewFolder);
            addMenuEntry(newMenu, tr("&Bookmark..."), IdNewBookmark, &HotListView::slotNewItem);
            auto* fileMenu = new QMenu(tr("&File"), menu);
            addFileEntries(fileMenu);
            menu->addSeparator();
            // The key name after the tab is only displayed. The key itself is handled in
            // runShortcut(), so the two must be kept in step.
            addMenuEntry(menu, tr("&Add current...\tCtrl+T"), IdAddCurrent, &HotListView::slotAddCurrent);
            addMenuEntry(menu, tr("Add a&ll"), IdAddAll, &HotListView::slotAddAll);
            menu->addSeparator();
            addMenuEntry(menu, tr("Cu&t\tCtrl+X"), IdCut, &HotListView::slotCut);
            addMenuEntry(menu, tr("&Copy\tCtrl+C"), IdCopy, &HotListView::slotCopy);
            addMenuEntry(menu, tr("&Paste\tCtrl+V"), IdPaste, &HotListView::slotPaste);
            addMenuEntry(menu, tr("&Delete\tDelete"), IdDelete, &HotListView::slotDelete);
            menu->addSeparator();
            addMenuEntry(menu, tr("Select &all\tCtrl+A"), IdSelectAll, &HotListView::slotSelectAll);
            menu->addMenu(newMenu);
            menu->addSeparator();
            menu->addMenu(fileMenu);
        }
        menu->addSeparator();
        addMenuEntry(menu, tr("P&roperties...\tAlt+Enter"), IdProperties, &HotListView::slotProperties);
        addMenuEntry(menu, tr("Show on bookmark bar"), IdLinkBar, &HotListView::setActiveItemAsHotBarFolder);
        menu->addSeparator();
        menu->addMenu(view);
        m_contextMenu = menu;
    }
    // Runs on every call, not just after building, because the selection, clipboard and open
    // windows change between showings.
    applyMenuRules(m_contextMenu);
    return m_contextMenu;
}

void HotListView::popup(const QPoint& globalPosition)
{
    QMenu* menu = popupMenu();
    menu->popup(globalPosition);
}

// Expects 0, 1 or 2, which barMenu() checks first; any other value would read past the name table.
QMenu* HotListView::makeBarMenu(int which)
{
    static const char* const kNames[] = {"filemenu", "editmenu", "newmenu"};
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(kNames[which]));
    if (which == 0) {
        addFileEntries(menu);
    } else if (which == 1) {
        addMenuEntry(menu, tr("Cu&t\tCtrl+X"), IdCut, &HotListView::slotCut);
        addMenuEntry(menu, tr("&Copy\tCtrl+C"), IdCopy, &HotListView::slotCopy);
        addMenuEntry(menu, tr("&Paste\tCtrl+V"), IdPaste, &HotListView::slotPaste);
        addMenuEntry(menu, tr("&Delete\tDelete"), IdDelete, &HotListView::slotDelete);
        menu->addSeparator();
        addMenuEntry(menu, tr("Select &all\tCtrl+A"), IdSelectAll, &HotListView::slotSelectAll);
        menu->addSeparator();
        addMenuEntry(menu, tr("P&roperties...\tAlt+Enter"), IdProperties, &HotListView::slotProperties);
    } else {
        addMenuEntry(menu, tr("&Folder..."), IdNewFolder, &HotListView::slotNewFolder);
        addMenuEntry(menu, tr("&Item..."), IdNewItem, &HotListView::slotNewItem);
        menu->addSeparator();
        addMenuEntry(menu, tr("&Add current...\tCtrl+T"), IdAddCurrent, &HotListView::slotAddCurrent);
        addMenuEntry(menu, tr("Add a&ll"), IdAddAll, &HotListView::slotAddAll);
    }
    // These menus are kept and reused, so their entries are brought up to date each time one is
    // about to open.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { applyMenuRules(menu); });
    return menu;
}

QMenu* HotListView::barMenu(int which)
{
    if (which < 0 || which > 2)
        return nullptr;
    // Built on first request and kept. A change of the read-only state needs no rebuild here,
    // since it only alters which entries are enabled.
    if (!m_barMenus[which])
        m_barMenus[which] = makeBarMenu(which);
    return m_barMenus[which];
}

// ---------------------------------------------------------------------------------------
// Keys

void HotListView::enableShortcuts(bool enable)
{
    m_shortcutsEnabled = enable;
}

// Tells whether the key belongs to this window and, if run is true, also carries out its command.
// With run false a caller can claim the key without acting on it.
bool HotListView::runShortcut(const QKeyEvent* event, bool run)
{
    if (!m_shortcutsEnabled)
        return false;
    // Masking drops the keypad flag, so Delete and Alt+Enter on the keypad match like the ordinary
    // keys.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    void (HotListView::*slot)() = nullptr;
    // The comparison is exact: Ctrl+C copies, but Ctrl+Shift+C matches nothing and is left to
    // others.
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_T:
            slot = &HotListView::slotAddCurrent;
            break;
        case Qt::Key_X:
            slot = &HotListView::slotCut;
            break;
        case Qt::Key_C:
            slot = &HotListView::slotCopy;
            break;
        case Qt::Key_V:
            slot = &HotListView::slotPaste;
            break;
        case Qt::Key_A:
            slot = &HotListView::slotSelectAll;
            break;
        default:
            break;
        }
    } else if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Delete) {
        slot = &HotListView::slotDelete;
    } else if ((modifiers & ~Qt::KeypadModifier) == Qt::AltModifier &&
               (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        slot = &HotListView::slotProperties;
    }
    if (!slot)
        return false;
    if (run)
        (this->*slot)();
    return true;
}
