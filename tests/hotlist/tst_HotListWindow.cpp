// tests/hotlist/tst_HotListWindow.cpp
// The hot-list window and its views: start-up, selection rules, type-ahead, sorting, the split, the link bar, deletion.
#include "HotListWindowFixture.h"

#include "hotlist/window/HotListSplitter.h"
#include "tests/support/TestNames.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalSpy>

using namespace tirel::test;

namespace {

constexpr const char* kHeader = "Tirel Hotlist version 2.0\n\n";

}  // namespace

class HotListWindowTest : public HotListWindowFixture {};

TEST_F(HotListWindowTest, FirstStartShowsTheFourEmptyRootsWithBookmarksActive)
{
    HotListView& w = Open();
    EXPECT_TRUE(boxes.empty());
    HotListDirView* tree = w.dirView();
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    const char* names[] = {"Bookmarks", "Internet Explorer Favorites", "Netscape bookmarks", "KDE bookmarks"};
    for (int i = 0; i < 4; ++i) {
        auto* row = static_cast<HotListViewItem*>(tree->topLevelItem(i));
        EXPECT_EQ(row->text(0).toStdString(), names[i]);
        EXPECT_EQ(row->item()->id(), 11000 + i);
    }
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_EQ(w.activeFolder(), w.mainRoot());
    EXPECT_EQ(tree->currentRow(), w.mainRoot()->dirViewItem());
    EXPECT_EQ(w.entryView()->topLevelItemCount(), 0);
    // The default preferences: "Title" and "Last visited", by title in mode 0, sortBy now 0.
    EXPECT_TRUE(w.entryView()->isColumnShown(1));
    EXPECT_FALSE(w.entryView()->isColumnShown(2));
    EXPECT_EQ(w.entryView()->sortColumn(), 0);
    EXPECT_EQ(w.entryView()->sortMode(), 0);
    EXPECT_EQ(prefs->GetSortBy(), 0);
}

TEST_F(HotListWindowTest, TheFilesActiveFolderIsShownWithItsAncestorsOpen)
{
    WriteFile(QByteArray(kHeader) +
              "#FOLDER\n\tNAME=Outer\n\n#FOLDER\n\tNAME=Inner\n\tACTIVE "
              "FOLDER=YES\n\n#URL\n\tNAME=Link\n\tURL=http://l/\n\n-\n\n-\n\n");
    HotListView& w = Open();
    HotListItem* inner = Item(11005);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->name(), QStringLiteral("Inner"));
    EXPECT_EQ(w.activeFolder(), inner);
    EXPECT_EQ(w.dirView()->currentRow(), inner->dirViewItem());
    EXPECT_TRUE(Item(11004)->dirViewItem()->isExpanded());
    EXPECT_EQ(EntryNames(), "Link");
}

struct BadFileCase {
    const char* name;
    QByteArray bytes;
};

class BadStartupFile : public HotListWindowFixture, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadStartupFile, ShowsNoBoxLeavesTheTreeEmptyAndTheFileAsItWas)
{
    WriteFile(GetParam().bytes);
    Open();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(window->mainRoot()->childItems().isEmpty() || GetParam().bytes.startsWith(kHeader));
    EXPECT_TRUE(window->keepsFile());
    window.reset();
    QFile file(FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), GetParam().bytes);
}

QByteArray TooDeep()
{
    QByteArray bytes(kHeader);
    for (int i = 0; i < 300; ++i)
        bytes += "#FOLDER\n\tNAME=D\n\n";
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, BadStartupFile,
                         ::testing::Values(BadFileCase {"another_header", "Tirel Hotlist version 3.0\n\n#URL\n"},
                                           BadFileCase {"empty", ""},
                                           BadFileCase {"binary", QByteArray("\x00\xff\x01garbage", 10)},
                                           BadFileCase {"reading_stopped_too_deep", TooDeep()}),
                         NameField());

TEST_F(HotListWindowTest, TheExitSavesAMissingFileAndChangesSetModified)
{
    HotListView& w = Open();
    EXPECT_FALSE(w.keepsFile());
    HotListItem* folder = Folder(nullptr, "F");
    Bookmark(folder, "B");
    EXPECT_FALSE(w.isModified());
    w.deleteItems({folder->childItems().first()}, true);
    EXPECT_TRUE(w.isModified());
    window.reset();
    QFile file(FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(kHeader));
    EXPECT_TRUE(bytes.contains("NAME=F"));
    EXPECT_FALSE(bytes.contains("NAME=B"));
}

// ---------------------------------------------------------------------------------------
// Selection in the entry list

struct ClickStep {
    char row;
    Qt::KeyboardModifiers modifiers;
};

struct SelectionCase {
    const char* name;
    std::vector<ClickStep> clicks;
    const char* selected;
    char current;
};

class EntrySelection : public HotListWindowFixture, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(EntrySelection, ControlAndShiftClicks)
{
    Open();
    for (const char* name : {"A", "B", "C", "D", "E"})
        Bookmark(nullptr, name);
    ShowMainRoot();
    HotListEntryView* list = window->entryView();
    list->setFocus();
    ASSERT_EQ(EntryNames(), "A,B,C,D,E");
    for (const ClickStep& step : GetParam().clicks) {
        const char name[2] = {step.row, 0};
        Click(list, EntryRow(name), step.modifiers);
    }
    EXPECT_EQ(SelectedEntryNames(), GetParam().selected);
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(0).toStdString(), std::string(1, GetParam().current));
    EXPECT_EQ(window->currentItem()->name().toStdString(), std::string(1, GetParam().current));
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, EntrySelection,
    ::testing::Values(
        SelectionCase {"plain", {{'B', {}}}, "B", 'B'}, SelectionCase {"plain_moves", {{'B', {}}, {'D', {}}}, "D", 'D'},
        SelectionCase {"control_adds", {{'B', {}}, {'D', Qt::ControlModifier}}, "B,D", 'D'},
        SelectionCase {"control_deselects_keeps_others",
                       {{'B', {}}, {'D', Qt::ControlModifier}, {'B', Qt::ControlModifier}},
                       "D",
                       'B'},
        SelectionCase {"shift_down", {{'B', {}}, {'D', Qt::ShiftModifier}}, "B,C,D", 'D'},
        SelectionCase {"shift_up", {{'D', {}}, {'B', Qt::ShiftModifier}}, "B,C,D", 'B'},
        SelectionCase {"shift_over_selected_row_clears_the_range",
                       {{'B', {}}, {'D', Qt::ControlModifier}, {'D', Qt::ShiftModifier}},
                       "B",
                       'D'},
        SelectionCase {
            "pressing_a_selected_row_leaves_it_alone", {{'B', {}}, {'D', Qt::ControlModifier}, {'B', {}}}, "B", 'B'}),
    NameField());

TEST_F(HotListWindowTest, TheEntrySelectionIsRememberedInBoldWhileTheFocusIsAway)
{
    Open();
    for (const char* name : {"A", "B", "C"})
        Bookmark(nullptr, name);
    ShowMainRoot();
    HotListEntryView* list = window->entryView();
    list->setFocus();
    Click(list, EntryRow("A"));
    Click(list, EntryRow("C"), Qt::ControlModifier);
    window->dirView()->setFocus();
    RunEventLoopFor(10);
    EXPECT_EQ(SelectedEntryNames(), "");
    auto* a = static_cast<HotListViewItem*>(EntryRow("A"));
    auto* c = static_cast<HotListViewItem*>(EntryRow("C"));
    EXPECT_TRUE(a->hasMark(HotListViewItem::RememberedMark));
    EXPECT_TRUE(c->hasMark(HotListViewItem::RememberedMark));
    EXPECT_FALSE(static_cast<HotListViewItem*>(EntryRow("B"))->hasMark(HotListViewItem::RememberedMark));
    // The commands act on the remembered rows meanwhile.
    EXPECT_EQ(HotListTreeView::rowsToItems(list->selectedRows()).size(), 2);
    list->setFocus();
    RunEventLoopFor(10);
    EXPECT_EQ(SelectedEntryNames(), "A,C");
    EXPECT_FALSE(a->hasMark(HotListViewItem::RememberedMark));
    EXPECT_EQ(list->currentItem(), c);
}

// ---------------------------------------------------------------------------------------
// Type-ahead and sorting

TEST_F(HotListWindowTest, TheHeaderCyclesTheModeAndSortAscFollowsMode0)
{
    Open();
    for (const char* name : {"b", "a"})
        Bookmark(nullptr, name);
    Folder(nullptr, "f");
    ShowMainRoot();
    HotListEntryView* list = window->entryView();
    struct Expect {
        int mode;
        int sortAsc;
        const char* rows;
    };
    // Mode 0 folders first ascending, 1 bookmarks first descending, 2 the user's order.
    const Expect expected[] = {{1, 0, "b,a,f"}, {2, 0, "b,a,f"}, {0, 1, "f,a,b"}};
    EXPECT_EQ(EntryNames(), "f,a,b");
    for (const Expect& e : expected) {
        QHeaderView* header = list->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        EXPECT_EQ(list->sortMode(), e.mode);
        EXPECT_EQ(prefs->GetSortAsc(), e.sortAsc);
        EXPECT_EQ(EntryNames(), e.rows) << "mode " << e.mode;
    }
}

TEST_F(HotListWindowTest, AHiddenLastVisitedAndAShownCreatedColumnSortByColumn2)
{
    prefs->SetBMDPaneShowTimeLastVisited(0);
    prefs->SetBMDPaneShowTimeCreatedCol(1);
    Open();
    HotListEntryView* list = window->entryView();
    EXPECT_FALSE(list->isColumnShown(1));
    ASSERT_TRUE(list->isColumnShown(2));
    QHeaderView* header = list->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    EXPECT_EQ(list->sortColumn(), 2);
    EXPECT_EQ(prefs->GetSortBy(), 2);
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Created"));
}

TEST_F(HotListWindowTest, TypingALetterFindsTheNextRowStartingWithItAndWraps)
{
    Open();
    for (const char* name : {"Alpha", "beta", "Bravo"})
        Bookmark(nullptr, name);
    ShowMainRoot();
    HotListEntryView* list = window->entryView();
    // The user's order: the header twice, modes 1 and 2.
    list->setEntrySortOrder(0);
    list->setEntrySortOrder(0);
    ASSERT_EQ(EntryNames(), "Alpha,beta,Bravo");
    list->setFocus();
    Click(list, EntryRow("Alpha"));
    for (const char* expected : {"beta", "Bravo", "beta"}) {
        QTest::keyClick(list, Qt::Key_B, Qt::NoModifier);
        EXPECT_EQ(SelectedEntryNames(), expected);
    }
    // Nothing starts with z: nothing changes.
    QTest::keyClick(list, Qt::Key_Z, Qt::NoModifier);
    EXPECT_EQ(SelectedEntryNames(), "beta");
}

// ---------------------------------------------------------------------------------------
// The split

struct SplitCase {
    const char* name;
    int height;
};

class EvenSplit : public HotListWindowFixture, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(EvenSplit, UntilShownTheHeightIsSharedAroundTheBar)
{
    Open(false);
    // A hidden window hears of its size when Qt hands it the resize.
    window->resize(200, GetParam().height);
    QResizeEvent resized(QSize(200, GetParam().height), QSize(300, 400));
    QApplication::sendEvent(window.get(), &resized);
    const int bar = window->splitter()->sizeHint().height();
    const int top = std::max(0, GetParam().height / 2 - bar / 2);
    EXPECT_EQ(window->dirView()->geometry(), QRect(0, 0, 200, top));
    EXPECT_EQ(window->splitter()->geometry(), QRect(0, top, 200, bar));
    EXPECT_EQ(window->entryView()->geometry().top(), top + bar);
    EXPECT_EQ(window->entryView()->geometry().height(), top);
    EXPECT_FALSE(window->isLaidOut());
}

INSTANTIATE_TEST_SUITE_P(Heights, EvenSplit,
                         ::testing::Values(SplitCase {"h400", 400}, SplitCase {"h401", 401}, SplitCase {"h1", 1}),
                         NameField());

TEST_F(HotListWindowTest, OnceShownTheFolderTreeKeepsItsHeight)
{
    Open(true, QSize(200, 400));
    ASSERT_TRUE(window->isLaidOut());
    const int top = window->dirView()->height();
    const int bar = window->splitter()->sizeHint().height();
    window->resize(200, 600);
    RunEventLoopFor(10);
    EXPECT_EQ(window->dirView()->height(), top);
    EXPECT_EQ(window->entryView()->geometry(), QRect(0, top + bar, 200, 600 - top - bar));
    // Smaller than the tree: the bar sits at the bottom, the list is empty.
    window->resize(200, top / 2);
    RunEventLoopFor(10);
    EXPECT_EQ(window->splitter()->geometry().bottom(), top / 2 - 1);
    EXPECT_EQ(window->entryView()->height(), 0);
}

TEST_F(HotListWindowTest, AOneByOneWindowLaysOutWithoutNegativeSizes)
{
    Open(true, QSize(1, 1));
    for (QWidget* child : {static_cast<QWidget*>(window->dirView()), static_cast<QWidget*>(window->splitter()),
                           static_cast<QWidget*>(window->entryView())}) {
        EXPECT_GE(child->height(), 0);
        EXPECT_GE(child->width(), 0);
    }
    EXPECT_EQ(window->minimumSizeHint(), QSize(1, 1));
}

struct ClampCase {
    const char* name;
    int windowHeight;
    int y;
    bool moves;
    int expected;  // -1: the lowest, -2: the highest
};

class SplitterClamp : public HotListWindowFixture, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SplitterClamp, StopsAtTheViewsMinimumHeights)
{
    Open(true, QSize(200, GetParam().windowHeight));
    const int bar = window->splitter()->height();
    const int lowest = window->minimumViewHeight(window->dirView());
    const int highest = GetParam().windowHeight - bar - window->minimumViewHeight(window->entryView());
    int y = GetParam().y;
    EXPECT_EQ(window->clampSplitterPosition(y, bar), GetParam().moves);
    if (!GetParam().moves) {
        EXPECT_EQ(y, GetParam().y);
        return;
    }
    const int expected = GetParam().expected == -1 ? lowest : GetParam().expected == -2 ? highest : GetParam().expected;
    EXPECT_EQ(y, expected);
    window->moveSplitter(y);
    EXPECT_EQ(window->dirView()->height(), y);
    EXPECT_EQ(window->splitter()->geometry().top(), y);
}

INSTANTIATE_TEST_SUITE_P(Positions, SplitterClamp,
                         ::testing::Values(ClampCase {"inside", 400, 150, true, 150},
                                           ClampCase {"past_the_top", 400, -50, true, -1},
                                           ClampCase {"past_the_bottom", 400, 1000, true, -2},
                                           ClampCase {"window_too_small", 30, 10, false, 0}),
                         NameField());

// ---------------------------------------------------------------------------------------
// The link bar and new items

TEST_F(HotListWindowTest, NewItemsInsideTheLinkBarFolderCarryItsFlag)
{
    Open();
    HotListItem* bar = Folder(nullptr, "Bar");
    HotListItem* inner = Folder(bar, "Inner");
    HotListItem* outside = Folder(nullptr, "Outside");
    window->setLinkBarFolder(bar);
    EXPECT_TRUE(inner->isOnLinkBar());
    linkBar.calls.clear();

    HotListItem* direct = Bookmark(bar, "Direct");
    HotListItem* deep = Bookmark(inner, "Deep");
    HotListItem* folder = Folder(inner, "DeepFolder");
    HotListItem* away = Bookmark(outside, "Away");
    // A bookmark whose parent is a bookmark lands in that bookmark's folder.
    HotListItem* sibling = window->newBookmark(direct, "Sibling", "http://s/", QDateTime(), QDateTime(), QString());
    EXPECT_TRUE(direct->isOnLinkBar());
    EXPECT_TRUE(deep->isOnLinkBar());
    EXPECT_TRUE(folder->isOnLinkBar());
    EXPECT_FALSE(away->isOnLinkBar());
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(sibling->parentItem(), bar);
    const std::vector<std::string> expected = {
        "addItem " + RecordingLinkBar::Id(direct), "updateItem " + RecordingLinkBar::Id(inner),
        "updateItem " + RecordingLinkBar::Id(inner), "addItem " + RecordingLinkBar::Id(sibling)};
    EXPECT_EQ(linkBar.calls, expected);
    // A folder into a bookmark is refused.
    EXPECT_EQ(window->newFolder(direct, "No", QDateTime(), QDateTime(), QString()), nullptr);
}

TEST_F(HotListWindowTest, DeletingTheLinkBarFolderEmptiesTheLinkBar)
{
    Open();
    HotListItem* outer = Folder(nullptr, "Outer");
    HotListItem* bar = Folder(outer, "Bar");
    Bookmark(bar, "Link");
    window->setLinkBarFolder(bar);
    window->deleteItems({outer}, true);
    EXPECT_EQ(linkBar.linkFolder(), nullptr);
    EXPECT_FALSE(window->isLinkBarFolder(nullptr));
}

// ---------------------------------------------------------------------------------------
// Deleting and reselecting

struct ReselectCase {
    const char* name;
    const char* deleted;
    const char* selected;
};

class EntryReselection : public HotListWindowFixture, public ::testing::WithParamInterface<ReselectCase> {};

TEST_P(EntryReselection, SelectsTheRowThatTakesTheDeletedOnesPlace)
{
    Open();
    for (const char* name : {"A", "B", "C", "D"})
        Bookmark(nullptr, name);
    ShowMainRoot();
    HotListEntryView* list = window->entryView();
    list->setFocus();
    QList<HotListItem*> items;
    for (const char* name = GetParam().deleted; *name; ++name) {
        const char text[2] = {*name, 0};
        Click(list, EntryRow(text), items.isEmpty() ? Qt::KeyboardModifiers() : Qt::ControlModifier);
        items.append(static_cast<HotListViewItem*>(EntryRow(text))->item());
    }
    window->deleteItems(window->selectedItems(false), true);
    EXPECT_EQ(SelectedEntryNames(), GetParam().selected);
    EXPECT_EQ(window->currentItem() ? window->currentItem()->name().toStdString() : std::string(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(Rows, EntryReselection,
                         ::testing::Values(ReselectCase {"first", "A", "B"}, ReselectCase {"middle", "B", "C"},
                                           ReselectCase {"last", "D", "C"}, ReselectCase {"two", "BC", "D"}),
                         NameField());

TEST_F(HotListWindowTest, DeletingTheCurrentTreeFolderShowsTheFollowingRow)
{
    Open();
    HotListItem* one = Folder(nullptr, "A1");
    HotListItem* two = Folder(nullptr, "B2");
    HotListItem* three = Folder(nullptr, "C3");
    Bookmark(three, "InThree");
    window->rebuildViews(two);
    window->dirView()->setFocus();
    Click(window->dirView(), two->dirViewItem());
    ASSERT_EQ(window->activeFolder(), two);
    window->deleteItems(window->selectedItems(false), true);
    EXPECT_EQ(window->activeFolder(), three);
    EXPECT_EQ(window->dirView()->currentRow(), three->dirViewItem());
    EXPECT_EQ(EntryNames(), "InThree");
    EXPECT_NE(one->dirViewItem(), nullptr);
}

TEST_F(HotListWindowTest, ADeletedActiveFolderWithoutReselectionLeavesTheMainRootShown)
{
    Open();
    HotListItem* outer = Folder(nullptr, "Outer");
    HotListItem* inner = Folder(outer, "Inner");
    Bookmark(inner, "Link");
    window->rebuildViews(inner);
    ASSERT_EQ(window->activeFolder(), inner);
    window->deleteItems({outer}, false);
    EXPECT_EQ(window->activeFolder(), window->mainRoot());
    EXPECT_TRUE(!window->currentItem() || window->currentItem() == window->mainRoot());
    EXPECT_EQ(window->entryView()->topLevelItemCount(), 0);
    // No row is left marked or remembered for a deleted item.
    for (QTreeWidgetItemIterator it(window->dirView()); *it; ++it)
        EXPECT_NE(static_cast<HotListViewItem*>(*it)->item(), nullptr);
}

TEST_F(HotListWindowTest, BackspaceShowsTheParentFolderAndDoesNothingOnARoot)
{
    Open();
    HotListItem* outer = Folder(nullptr, "Outer");
    HotListItem* inner = Folder(outer, "Inner");
    window->rebuildViews(inner);
    QTest::keyClick(window->entryView(), Qt::Key_Backspace);
    EXPECT_EQ(window->activeFolder(), outer);
    QTest::keyClick(window->dirView(), Qt::Key_Backspace);
    EXPECT_EQ(window->activeFolder(), window->mainRoot());
    QTest::keyClick(window->dirView(), Qt::Key_Backspace);
    EXPECT_EQ(window->activeFolder(), window->mainRoot());
}

TEST_F(HotListWindowTest, HoverTextsMaskThePasswordAndNameFolders)
{
    Open();
    Bookmark(nullptr, "Secret", "http://user:pw@host.example/p");
    Folder(nullptr, "Dir");
    ShowMainRoot();
    QSignalSpy status(window.get(), &HotListViewInterface::statusMessage);
    HotListEntryView* list = window->entryView();
    for (const char* name : {"Secret", "Dir"}) {
        const QPoint point = list->visualItemRect(EntryRow(name)).center();
        QMouseEvent move(QEvent::MouseMove, point, list->viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    }
    ASSERT_EQ(status.count(), 2);
    EXPECT_EQ(status.at(0).at(0).toString(), QStringLiteral("http://user:*****@host.example/p"));
    EXPECT_EQ(status.at(1).at(0).toString(), QStringLiteral("Folder: Dir"));
    EXPECT_EQ(Item(11004)->url(), QStringLiteral("http://user:pw@host.example/p"));
}
