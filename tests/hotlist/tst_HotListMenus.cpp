// tests/hotlist/tst_HotListMenus.cpp
// The bookmark menus and the hot-list window's commands: lazy pages, name cuts, file commands, menus, keys.
#include "HotListWindowFixture.h"

#include "hotlist/menus/BMPopupMenu.h"
#include "hotlist/menus/BookmarkMenuBuilder.h"
#include "tests/support/TestNames.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>

#include <unistd.h>

using namespace tirel::test;

namespace {

constexpr const char* kHeader = "Tirel Hotlist version 2.0\n\n";

// A menu's entries as "TEXT id" words joined by "," ("-" for a separator), "TEXT>" for a sub-menu.
std::string Entries(const QMenu* menu)
{
    std::string out;
    for (const QAction* action : menu->actions()) {
        if (!out.empty())
            out += ",";
        if (action->isSeparator()) {
            out += "-";
            continue;
        }
        out += action->text().toStdString();
        if (action->menu())
            out += ">";
    }
    return out;
}

QAction* EntryById(const QMenu* menu, int id)
{
    for (QAction* action : menu->actions()) {
        if (BMPopupMenu::entryId(action) == id)
            return action;
    }
    return nullptr;
}

QAction* EntryByText(const QMenu* menu, const char* text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String(text))
            return action;
    }
    return nullptr;
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void OpenMenu(QMenu* menu)
{
    emit menu->aboutToShow();
}

}  // namespace

class HotListMenusTest : public HotListWindowFixture {
protected:
    // The main menu on the main root holding folders A (ten bookmarks) and B.
    QMenu& MainMenu()
    {
        HotListView& w = HotListWindowFixture::Open();
        a = Folder(w.mainRoot(), "A");
        for (int i = 0; i < 10; ++i)
            Bookmark(a, ("a" + std::to_string(i)).c_str(), "http://a.example/");
        b = Folder(w.mainRoot(), "B");
        w.rebuildViews(w.mainRoot());
        w.setMainMenu(&menu, w.mainRoot());
        return menu;
    }
    BookmarkMenuBuilder& Builder() { return *window->mainMenuBuilder(); }

    QMenu menu;
    HotListItem* a = nullptr;
    HotListItem* b = nullptr;
};

// ---------------------------------------------------------------------------------------
// Bookmark menus

TEST_F(HotListMenusTest, TheMainMenuShowsTheCommandsAndOneLevelAndBuildsSubPagesOnOpening)
{
    QMenu& top = MainMenu();
    EXPECT_TRUE(top.actions().isEmpty());
    OpenMenu(&top);
    EXPECT_EQ(Entries(&top),
              "Add current document here...,Set as active folder,Show on bookmark bar,"
              "Open all folder items,-,A>,B>");
    const int root = window->mainRoot()->id();
    const int ids[] = {root + 20011001, root + 20011002, root + 20011004, root + 20011003};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(BMPopupMenu::entryId(top.actions().at(i)), ids[i]) << i;
    QAction* entryA = EntryById(&top, a->id());
    ASSERT_NE(entryA, nullptr);
    EXPECT_EQ(BMPopupMenu::entryIconKind(entryA).toStdString(), "folder");
    EXPECT_TRUE(entryA->menu()->actions().isEmpty());
    EXPECT_EQ(Builder().pageCount(), 3);

    OpenMenu(entryA->menu());
    EXPECT_EQ(entryA->menu()->actions().size(), 15);
    EXPECT_EQ(BMPopupMenu::entryIconKind(entryA).toStdString(), "openfolder");
    static_cast<BMPopupMenu*>(entryA->menu())->setupAboutToHide();
    EXPECT_EQ(BMPopupMenu::entryIconKind(entryA).toStdString(), "folder");
    // Opened again, the page stays as built.
    QAction* first = entryA->menu()->actions().at(5);
    OpenMenu(entryA->menu());
    EXPECT_EQ(entryA->menu()->actions().at(5), first);
}

TEST_F(HotListMenusTest, AnItemAddedWipesItsFoldersPageAndTheNextOpeningShowsIt)
{
    QMenu& top = MainMenu();
    OpenMenu(&top);
    QMenu* pageA = EntryById(&top, a->id())->menu();
    OpenMenu(pageA);
    HotListItem* added = Bookmark(a, "a-new");
    EXPECT_TRUE(pageA->actions().isEmpty());
    OpenMenu(pageA);
    EXPECT_NE(EntryById(pageA, added->id()), nullptr);
    EXPECT_EQ(pageA->actions().size(), 16);
}

TEST_F(HotListMenusTest, ADeletedFolderLeavesItsParentsPageAndTakesItsPagesAlong)
{
    QMenu& top = MainMenu();
    HotListItem* inner = Folder(a, "Inner");
    OpenMenu(&top);
    QPointer<QMenu> pageA = EntryById(&top, a->id())->menu();
    OpenMenu(pageA);
    QPointer<QMenu> pageInner = EntryById(pageA, inner->id())->menu();
    ASSERT_TRUE(pageInner);
    const int idA = a->id();
    window->deleteItems({a}, false);
    EXPECT_EQ(EntryById(&top, idA), nullptr);
    EXPECT_FALSE(pageA);
    EXPECT_FALSE(pageInner);
    EXPECT_EQ(Builder().menuFor(idA), nullptr);
    EXPECT_EQ(Entries(&top).find("A>"), std::string::npos);
}

TEST_F(HotListMenusTest, ADeletedBookmarkLeavesThePageAndARenameChangesTheEntryInPlace)
{
    QMenu& top = MainMenu();
    HotListItem* loose = Bookmark(window->mainRoot(), "Loose");
    HotListItem* kept = Bookmark(window->mainRoot(), "Kept");
    OpenMenu(&top);
    QAction* entry = EntryById(&top, kept->id());
    ASSERT_NE(entry, nullptr);
    Builder().removeItem(loose->id());
    EXPECT_EQ(EntryById(&top, loose->id()), nullptr);
    kept->setName(QStringLiteral("Renamed"));
    Builder().updateItemText(kept);
    EXPECT_EQ(EntryById(&top, kept->id()), entry);
    EXPECT_EQ(entry->text().toStdString(), "Renamed");
}

TEST_F(HotListMenusTest, TheCommandsFollowThePreferenceAtTheNextOpening)
{
    QMenu& top = MainMenu();
    prefs->SetShowCommandsInHotListMenu(0);
    OpenMenu(&top);
    EXPECT_EQ(Entries(&top), "A>,B>");
    prefs->SetShowCommandsInHotListMenu(1);
    OpenMenu(&top);
    EXPECT_EQ(top.actions().size(), 7);
}

struct CutCase {
    const char* name;
    int length;
    int ratio;
    int shown;  // characters kept, -1: whole
};

class NameCut : public HotListWindowFixture, public ::testing::WithParamInterface<CutCase> {};

TEST_P(NameCut, CutsToTheRatioAndAppendsDots)
{
    HotListWindowFixture::Open(false);
    const std::string name(static_cast<size_t>(GetParam().length), 'n');
    HotListItem* item = Bookmark(nullptr, name.c_str());
    prefs->SetMaxHotListMenuWidthRatio(GetParam().ratio);
    const QString text = window->mainMenuBuilder()->itemText(item);
    if (GetParam().shown < 0)
        EXPECT_EQ(text.size(), GetParam().length);
    else
        EXPECT_EQ(text.toStdString(), std::string(static_cast<size_t>(GetParam().shown), 'n') + "...");
}

INSTANTIATE_TEST_SUITE_P(Ratios, NameCut,
                         ::testing::Values(CutCase {"of25_whole", 25, 25, -1}, CutCase {"of26_cut", 26, 25, 25},
                                           CutCase {"ratio0", 5, 0, 0}, CutCase {"negative", 200, -1, -1},
                                           CutCase {"huge", 10000, 25, 25}),
                         NameField());

TEST_F(HotListMenusTest, HighlightsShowTheFolderNameOrTheMaskedAddressAndCommandsNothing)
{
    QMenu& top = MainMenu();
    HotListItem* secret = Bookmark(window->mainRoot(), "S", "http://u:pw@h.example/");
    OpenMenu(&top);
    QSignalSpy status(window.get(), &HotListViewInterface::statusMessage);
    emit top.hovered(EntryById(&top, a->id()));
    emit top.hovered(EntryById(&top, secret->id()));
    emit top.hovered(top.actions().at(3));
    emit top.hovered(top.actions().at(4));
    ASSERT_EQ(status.size(), 2);
    EXPECT_EQ(status.at(0).at(0).toString().toStdString(), "Folder: A");
    EXPECT_EQ(status.at(1).at(0).toString().toStdString(), "http://u:*****@h.example/");
    // A sub-page reports through its own menu.
    QMenu* pageA = EntryById(&top, a->id())->menu();
    OpenMenu(pageA);
    emit pageA->hovered(pageA->actions().at(5));
    ASSERT_EQ(status.size(), 3);
    EXPECT_EQ(status.at(2).at(0).toString().toStdString(), "http://a.example/");
}

TEST_F(HotListMenusTest, ChoosingABookmarkOpensItAndTheFolderCommandsActOnTheirFolder)
{
    QMenu& top = MainMenu();
    HotListItem* link = Bookmark(b, "b1", "http://b.example/1");
    for (int i = 2; i <= 5; ++i)
        Bookmark(b, ("b" + std::to_string(i)).c_str(), "http://b.example/");
    OpenMenu(&top);
    QMenu* pageB = EntryById(&top, b->id())->menu();
    OpenMenu(pageB);
    QSignalSpy url(window.get(), &HotListViewInterface::newUrl);
    QSignalSpy urls(window.get(), &HotListViewInterface::newUrls);
    EntryById(pageB, link->id())->trigger();
    ASSERT_EQ(url.size(), 1);
    EXPECT_EQ(url.at(0).at(0).toString().toStdString(), "http://b.example/1");

    EntryById(pageB, b->id() + 20011002)->trigger();
    EXPECT_EQ(window->activeFolder(), b);
    EXPECT_EQ(window->dirView()->currentRow(), b->dirViewItem());

    EntryById(pageB, b->id() + 20011004)->trigger();
    EXPECT_EQ(linkBar.linkFolder(), b);

    // Five addresses ask first; No opens nothing, Yes opens all.
    answers = {1, 0};
    EntryById(pageB, b->id() + 20011003)->trigger();
    EXPECT_EQ(urls.size(), 0);
    EntryById(pageB, b->id() + 20011003)->trigger();
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls.at(0).at(0).toStringList().size(), 5);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], "Open document|You are about to open 5 documents.\n\nProceeed?");
}

TEST_F(HotListMenusTest, TheActiveFolderMenuIsMadeAfreshForTheFolderShown)
{
    MainMenu();
    qRegisterMetaType<QMenu*>();
    QSignalSpy changed(window.get(), &HotListViewInterface::activeMenuChanged);
    window->showFolder(a, nullptr, true);
    ASSERT_EQ(changed.size(), 1);
    auto* active = qobject_cast<BMPopupMenu*>(changed.at(0).at(0).value<QMenu*>());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->folder(), a);
    active->prepareToShow();
    EXPECT_EQ(active->actions().size(), 15);
    EXPECT_EQ(window->activeFolderBuilder()->topMenu(), active);
}

// ---------------------------------------------------------------------------------------
// File commands

class HotListFileCommandsTest : public HotListWindowFixture {
protected:
    QString Other(const char* name) const { return home.filePath(QString::fromLatin1(name)); }
    static void Write(const QString& path, const QByteArray& bytes) { WriteBytes(path, bytes); }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

struct UnsavedCase {
    const char* name;
    int answer;         // to the unsaved-changes question
    bool opened;        // the other file is open afterwards
    bool oldFileSaved;  // the old file was written first
};

class UnsavedChanges : public HotListFileCommandsTest, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(UnsavedChanges, OpenAsksAndActsOnTheAnswer)
{
    Write(Other("other.adr"), QByteArray(kHeader) + "#URL\n\tNAME=Other\n\tURL=http://o/\n\n");
    HotListView& w = HotListWindowFixture::Open();
    Bookmark(w.mainRoot(), "Changed");
    w.setModified(true);
    answers = {GetParam().answer};
    chosen = {Other("other.adr")};
    w.slotOpenFile();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("unsaved changes"), std::string::npos);
    EXPECT_EQ(w.fileName() == Other("other.adr"), GetParam().opened);
    EXPECT_EQ(Read(FileName()).contains("Changed"), GetParam().oldFileSaved);
    const std::string names =
        w.mainRoot()->childItems().isEmpty() ? "" : w.mainRoot()->childItems().first()->name().toStdString();
    EXPECT_EQ(names, GetParam().opened ? "Other" : "Changed");
    EXPECT_EQ(w.isModified(), !GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Answers, UnsavedChanges,
                         ::testing::Values(UnsavedCase {"yes", 0, true, true}, UnsavedCase {"no", 1, true, false},
                                           UnsavedCase {"cancel", 2, false, false}),
                         NameField());

TEST_F(HotListFileCommandsTest, OpenWithoutChangesAsksNothingAndAReadOnlyFileDisablesEditing)
{
    Write(Other("ro.adr"), QByteArray(kHeader) + "#URL\n\tNAME=R\n\tURL=http://r/\n\n");
    QFile::setPermissions(Other("ro.adr"), QFileDevice::ReadOwner);
    HotListView& w = HotListWindowFixture::Open();
    chosen = {Other("ro.adr")};
    w.slotOpenFile();
    EXPECT_TRUE(questions.empty());
    // The super-user may write anything; the flag is then set by hand.
    if (geteuid() != 0) {
        EXPECT_TRUE(w.isReadOnly());
    }
    w.setReadOnly(true);
    QMenu* file = w.fileMenu();
    emit file->aboutToShow();
    std::string states;
    for (const QAction* action : file->actions()) {
        if (!action->isSeparator())
            states += action->isEnabled() ? "1" : "0";
    }
    // New, Open, Save, Save as, Save selected (no current item), Insert file, Insert favourites.
    ASSERT_EQ(w.currentItem(), nullptr);
    EXPECT_EQ(states, "0101000");
}

TEST_F(HotListFileCommandsTest, NewOnAnExistingFileAsksAndOnANewNameStartsEmptyWithoutTheQuestion)
{
    Write(Other("exists.adr"), QByteArray(kHeader) + "#URL\n\tNAME=X\n\tURL=http://x/\n\n");
    HotListView& w = HotListWindowFixture::Open();
    Bookmark(w.mainRoot(), "Mine");
    chosen = {Other("exists.adr")};
    answers = {1};
    w.slotNewFile();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(w.mainRoot()->childItems().size(), 1);

    chosen = {Other("exists.adr")};
    answers = {0};
    w.slotNewFile();
    EXPECT_TRUE(w.mainRoot()->childItems().isEmpty());
    EXPECT_EQ(w.fileName(), Other("exists.adr"));
    EXPECT_TRUE(w.isModified());
    EXPECT_TRUE(Read(Other("exists.adr")).contains("NAME=X"));

    questions.clear();
    w.setModified(false);
    chosen = {Other("fresh.adr")};
    w.slotNewFile();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(w.fileName(), Other("fresh.adr"));
    EXPECT_FALSE(QFileInfo::exists(Other("fresh.adr")));
}

struct InsertCase {
    const char* name;
    const char* file;
    bool netscape;
};

class InsertFile : public HotListFileCommandsTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertFile, TheKindFollowsTheExtensionAndTheItemsJoinBookmarks)
{
    const QByteArray netscape =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><A HREF=\"http://n/\">N</A>\n</DL>\n";
    const QByteArray adr = QByteArray(kHeader) + "#URL\n\tNAME=T\n\tURL=http://t/\n\n";
    Write(Other(GetParam().file), GetParam().netscape ? netscape : adr);
    HotListView& w = HotListWindowFixture::Open();
    Bookmark(w.mainRoot(), "Before");
    w.setModified(false);
    chosen = {Other(GetParam().file)};
    w.slotInsertFile();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_EQ(w.mainRoot()->childItems().size(), 2);
    EXPECT_EQ(w.mainRoot()->childItems().at(1)->name().toStdString(), GetParam().netscape ? "N" : "T");
    EXPECT_TRUE(w.isModified());
    EXPECT_EQ(w.activeFolder(), w.mainRoot());
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0],
              "Add file to Bookmarks|Tirel (*.adr);;HTML / Netscape bookmarks (*.htm *.html);;All files (*.*)");
}

INSTANTIATE_TEST_SUITE_P(Extensions, InsertFile,
                         ::testing::Values(InsertCase {"html_upper", "b.HTML", true}, InsertCase {"htm", "b.htm", true},
                                           InsertCase {"adr", "b.adr", false}, InsertCase {"none", "bookmarks", false}),
                         NameField());

TEST_F(HotListFileCommandsTest, ADirectoryChosenDoesNothing)
{
    HotListView& w = HotListWindowFixture::Open();
    chosen = {home.path(), home.path(), home.path()};
    w.slotInsertFile();
    w.slotOpenFile();
    w.slotSaveAs();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(w.fileName(), FileName());
}

TEST_F(HotListFileCommandsTest, AFailedSaveKeepsModifiedAndTheNameAndSaveAsMovesTheName)
{
    HotListView& w = HotListWindowFixture::Open();
    Bookmark(w.mainRoot(), "Keep");
    w.setModified(true);
    chosen = {Other("missing/dir/x.adr")};
    w.slotSaveAs();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(w.isModified());
    EXPECT_EQ(w.fileName(), FileName());

    chosen = {Other("new.adr")};
    w.slotSaveAs();
    EXPECT_FALSE(w.isModified());
    EXPECT_EQ(w.fileName(), Other("new.adr"));
    EXPECT_TRUE(Read(Other("new.adr")).contains("NAME=Keep"));
    // The preference still names the old file.
    EXPECT_EQ(QFile::decodeName(prefs->GetHotListFile()), FileName());
}

TEST_F(HotListFileCommandsTest, SaveOfAFileThatFailedToLoadAsksForANameInstead)
{
    WriteFile("not a hot-list file\n");
    HotListView& w = HotListWindowFixture::Open();
    ASSERT_TRUE(w.keepsFile());
    w.slotSaveNow();
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0].substr(0, 17), "Save all items as");
    EXPECT_EQ(Read(FileName()), QByteArray("not a hot-list file\n"));
}

// ---------------------------------------------------------------------------------------
// Item commands, menus and keys

TEST_F(HotListMenusTest, DeleteAsksOnceWithTheTextForOneOrSeveralAndNoKeepsThem)
{
    HotListView& w = HotListWindowFixture::Open();
    for (const char* name : {"A", "B", "C", "D"})
        Bookmark(nullptr, name);
    ShowMainRoot();
    HotListEntryView* list = w.entryView();
    list->setFocus();
    Click(list, EntryRow("A"));
    answers = {1};
    w.slotDelete();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Tirel|Delete selected item?");
    EXPECT_EQ(EntryNames(), "A,B,C,D");
    Click(list, EntryRow("B"), Qt::ControlModifier);
    Click(list, EntryRow("C"), Qt::ControlModifier);
    answers = {0};
    w.slotDelete();
    EXPECT_EQ(questions[1], "Tirel|Delete all selected items?");
    EXPECT_EQ(EntryNames(), "D");
    EXPECT_TRUE(w.isModified());
}

TEST_F(HotListMenusTest, ARootIsCopiedNotCutAndAPastedFolderCopyTwiceMakesTwoIndependentCopies)
{
    HotListView& w = HotListWindowFixture::Open();
    HotListItem* folder = Folder(w.mainRoot(), "F");
    folder->setNickname(QStringLiteral("nick"));
    Bookmark(folder, "inside");
    HotListItem* target = Folder(w.mainRoot(), "T");
    w.rebuildViews(w.mainRoot());
    w.setCurrentItem(w.mainRoot());
    QMenu* menu = w.popupMenu();
    EXPECT_FALSE(EntryByText(menu, "Cu&t\tCtrl+X")->isEnabled());
    EXPECT_FALSE(EntryByText(menu, "&Delete\tDelete")->isEnabled());
    EXPECT_TRUE(EntryByText(menu, "&Copy\tCtrl+C")->isEnabled());
    EXPECT_FALSE(EntryByText(menu, "&Paste\tCtrl+V")->isEnabled());

    w.setClipboard({folder});
    w.setCurrentItem(target);
    w.slotPaste();
    w.slotPaste();
    ASSERT_EQ(target->childItems().size(), 2);
    const HotListItem* one = target->childItems().at(0);
    const HotListItem* two = target->childItems().at(1);
    EXPECT_NE(one->id(), two->id());
    for (const HotListItem* copy : {one, two}) {
        EXPECT_EQ(copy->name().toStdString(), "F");
        EXPECT_TRUE(copy->nickname().isEmpty());
        EXPECT_EQ(copy->created(), folder->created());
        ASSERT_EQ(copy->childItems().size(), 1);
        EXPECT_EQ(copy->childItems().first()->name().toStdString(), "inside");
    }
    EXPECT_TRUE(w.isModified());
    EXPECT_TRUE(w.popupMenu() == menu);
    EXPECT_TRUE(EntryByText(menu, "&Paste\tCtrl+V")->isEnabled());
}

TEST_F(HotListMenusTest, TheContextMenuIsRebuiltWhenTheReadOnlyStateDiffers)
{
    WriteBytes(home.filePath(QStringLiteral("ro.adr")), QByteArray(kHeader));
    QFile::setPermissions(home.filePath(QStringLiteral("ro.adr")), QFileDevice::ReadOwner);
    HotListView& w = HotListWindowFixture::Open();
    QMenu* writable = w.popupMenu();
    EXPECT_EQ(Entries(writable).find("&Open,-,&Add current...\tCtrl+T,Add a&ll"), 0u);
    chosen = {home.filePath(QStringLiteral("ro.adr"))};
    w.slotOpenFile();
    w.setReadOnly(true);
    QMenu* readOnly = w.popupMenu();
    EXPECT_EQ(Entries(readOnly), "&Open,-,P&roperties...\tAlt+Enter,Show on bookmark bar,-,&View>");
    // With no document window, adding pages is off.
    EXPECT_EQ(w.barMenu(2)->actions().size(), 5);
}

TEST_F(HotListMenusTest, TheKeysActInsideTheWindowWithoutLookingAtTheMenus)
{
    HotListView& w = HotListWindowFixture::Open();
    for (const char* name : {"A", "B"})
        Bookmark(nullptr, name);
    ShowMainRoot();
    HotListEntryView* list = w.entryView();
    list->setFocus();
    Click(list, EntryRow("A"));
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(w.hasClipboardItems());
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.mainRoot()->childItems().size(), 3);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(SelectedEntryNames(), "A,A,B");
    answers = {1};
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(questions.size(), 1u);
}
