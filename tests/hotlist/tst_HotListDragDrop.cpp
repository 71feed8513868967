// tests/hotlist/tst_HotListDragDrop.cpp
// Dragging from and dropping onto the hot-list views: the threshold, drop decisions and effects, auto-open, auto-scroll.
#include "HotListWindowFixture.h"

#include "tests/support/TestNames.h"

#include <QDragMoveEvent>
#include <QScrollBar>
#include <QSignalSpy>

using namespace tirel::test;

namespace {

// Sends a drag enter and move at the point; whether the move was accepted.
bool DragOver(HotListTreeView* view, const QPoint& point, const QMimeData* data)
{
    // Sent by hand to the viewport, whose events a scroll area passes to the view's own drag
    // handlers.
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Starts out ignored, so that a move counts as accepted only when a handler of the view said
    // so.
    move.ignore();
    QApplication::sendEvent(view->viewport(), &move);
    return move.isAccepted();
}

// Goes through DragOver() first, as a real drag would, and sends no drop after a refused move.
// False thus means refused at the move or at the drop.
bool DropAt(HotListTreeView* view, const QPoint& point, const QMimeData* data)
{
    if (!DragOver(view, point, data))
        return false;
    QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(view->viewport(), &drop);
    return drop.isAccepted();
}

// Sets raw bytes instead of a list of QUrl, so that tests choose the line ends, comment lines and
// broken addresses themselves. The caller owns the result.
QMimeData* Uris(const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), bytes);
    return data;
}

}  // namespace

// A tree: Bookmarks / A (folder: A1 folder, a bookmark) , B (folder: b1, b2), c bookmark.
class DragDropTest : public HotListWindowFixture {
protected:
    void SetUp() override
    {
        HotListWindowFixture::SetUp();
        Open();
        a = Folder(nullptr, "A");
        a1 = Folder(a, "A1");
        aLink = Bookmark(a, "a-link", "http://a.example/");
        b = Folder(nullptr, "B");
        b1 = Bookmark(b, "b1", "http://b1.example/");
        b2 = Bookmark(b, "b2", "http://b2.example/");
        c = Bookmark(nullptr, "c", "http://c.example/");
        // Makes B's children the rows of the entry list, so b1 and b2 have an entryViewItem().
        // Tests that aim at a child of A call rebuildViews(a) first.
        window->rebuildViews(b);
    }
    // This window's drag of the item.
    QMimeData* ItemDrag(const HotListItem* item)
    {
        // The payload a drag of this item would carry: its hot-list text, its id path and its
        // addresses. The window is also named as the simulated source, so the drag counts as begun
        // here until a test resets that. The caller owns the data.
        QByteArray bytes;
        window->itemToByteArray(bytes, item);
        HotListDrag::setSimulatedSource(window.get());
        return HotListDrag::makeData(item->isFolder() ? HotListDrag::FolderKind : HotListDrag::NodeKind, bytes,
                                     HotListItem::idPath(item), item->urlList());
    }

    HotListItem* a = nullptr;
    HotListItem* a1 = nullptr;
    HotListItem* aLink = nullptr;
    HotListItem* b = nullptr;
    HotListItem* b1 = nullptr;
    HotListItem* b2 = nullptr;
    HotListItem* c = nullptr;
};

// Items are named by letter because they do not exist yet when the cases are listed; ByLetter()
// finds them once SetUp() has run.
struct DecisionCase {
    const char* name;
    char dragged;
    char target;
    bool fromHere;
    bool accepted;
};

class DropDecision : public DragDropTest, public ::testing::WithParamInterface<DecisionCase> {
protected:
    HotListItem* ByLetter(char letter)
    {
        switch (letter) {
        case 'A':
            return a;
        case '1':
            return a1;
        case 'l':
            return aLink;
        case 'B':
            return b;
        case 'b':
            return b1;
        case '2':
            return b2;
        case 'c':
            return c;
        default:
            return window->mainRoot();
        }
    }
};

TEST_P(DropDecision, FollowsWhereTheDraggedItemIs)
{
    std::unique_ptr<QMimeData> data(ItemDrag(ByLetter(GetParam().dragged)));
    // Has to follow ItemDrag(), which names the window as the source each time.
    if (!GetParam().fromHere)
        HotListDrag::setSimulatedSource(nullptr);
    EXPECT_EQ(window->dropAllowed(ByLetter(GetParam().target), data.get(), nullptr), GetParam().accepted);
}

// A folder may not go onto itself, below itself or to the folder that already holds it, and a
// bookmark may not go onto a sibling: b1 onto b2 is refused, b1 onto a-link is accepted because
// a-link lies in A. The last case repeats A onto B with nothing changed but the source, and is
// refused. 'R' stands for the main root.
INSTANTIATE_TEST_SUITE_P(Cases, DropDecision,
                         ::testing::Values(DecisionCase {"folder_onto_itself", 'A', 'A', true, false},
                                           DecisionCase {"folder_onto_its_subfolder", 'A', '1', true, false},
                                           DecisionCase {"folder_onto_its_own_bookmark", 'A', 'l', true, false},
                                           DecisionCase {"folder_onto_its_holder", 'A', 'R', true, false},
                                           DecisionCase {"folder_onto_a_sibling", 'A', 'B', true, true},
                                           DecisionCase {"bookmark_onto_its_sibling", 'b', '2', true, false},
                                           DecisionCase {"bookmark_onto_another_folders_bookmark", 'b', 'l', true,
                                                         true},
                                           DecisionCase {"bookmark_onto_another_folder", 'b', 'A', true, true},
                                           DecisionCase {"another_programs_drag", 'A', 'B', false, false}),
                         NameField());

TEST_F(DragDropTest, DropsFromOutsideNeedAnAddressListAndPathsMustNameAnItem)
{
    std::unique_ptr<QMimeData> uris(Uris("http://x/\r\n"));
    EXPECT_TRUE(window->dropAllowed(b, uris.get(), nullptr));
    QMimeData text;
    text.setText(QStringLiteral("http://x/"));
    EXPECT_FALSE(window->dropAllowed(b, &text, nullptr));
    QByteArray bytes;
    window->itemToByteArray(bytes, a);
    HotListDrag::setSimulatedSource(window.get());
    // Real text of A and the right source, but a path ending in an id that no item has, so the
    // refusal comes from the path alone.
    std::unique_ptr<QMimeData> ghost(HotListDrag::makeData(HotListDrag::FolderKind, bytes, "11000/99999", {}));
    EXPECT_FALSE(window->dropAllowed(b, ghost.get(), nullptr));
}

TEST_F(DragDropTest, ACopyOfADroppedFolderLandsAtTheEndOfTheSiblingAndTheOriginalStays)
{
    std::unique_ptr<QMimeData> data(ItemDrag(a));
    HotListTreeView* tree = window->dirTreeView();
    // Aims at B's row in the folder tree. The drop copies: B grows from two children to three, the
    // copy brings A1 and a-link with it and gets a row of its own in the tree, and A stays under
    // the main root.
    ASSERT_TRUE(DropAt(tree, tree->visualItemRect(b->dirViewItem()).center(), data.get()));
    ASSERT_EQ(b->childItems().size(), 3);
    HotListItem* copy = b->childItems().last();
    EXPECT_EQ(copy->name(), QStringLiteral("A"));
    EXPECT_EQ(copy->childItems().size(), 2);
    EXPECT_NE(copy->dirViewItem(), nullptr);
    EXPECT_EQ(a->parentItem(), window->mainRoot());
    EXPECT_TRUE(window->isModified());
}

TEST_F(DragDropTest, ABookmarkDroppedOnABookmarkOfAnotherFolderComesInFrontOfIt)
{
    window->rebuildViews(a);
    std::unique_ptr<QMimeData> data(ItemDrag(b1));
    HotListTreeView* list = window->entryTreeView();
    ASSERT_TRUE(DropAt(list, list->visualItemRect(aLink->entryViewItem()).center(), data.get()));
    ASSERT_EQ(a->childItems().size(), 3);
    // A held A1 and a-link; the copy takes index 1 and pushes a-link to 2, while B keeps both of
    // its bookmarks.
    EXPECT_EQ(a->childItems().at(1)->name(), QStringLiteral("b1"));
    EXPECT_EQ(a->childItems().at(2), aLink);
    EXPECT_EQ(b->childItems().size(), 2);
}

TEST_F(DragDropTest, ThreeAddressesDroppedInFrontOfAnItemKeepTheirOrder)
{
    std::unique_ptr<QMimeData> data(Uris("http://one/\r\nhttp://two/\r\n# a comment\r\nhttp://three/\r\n"));
    HotListTreeView* list = window->entryTreeView();
    ASSERT_TRUE(DropAt(list, list->visualItemRect(b2->entryViewItem()).center(), data.get()));
    QStringList names;
    for (const HotListItem* child : b->childItems())
        names << child->name();
    EXPECT_EQ(names, QStringList({"b1", "http://one/", "http://two/", "http://three/", "b2"}));
    EXPECT_TRUE(window->isModified());
}

TEST_F(DragDropTest, AnAddressDroppedOnTheEmptyAreaGoesToTheEndOfTheActiveFolder)
{
    std::unique_ptr<QMimeData> data(Uris("http://page.example/x\r\n"));
    HotListTreeView* list = window->entryTreeView();
    // Three pixels above the bottom edge, where the two rows of B do not reach; the next line
    // makes sure of it. Without a row under the pointer the active folder is the target, which is
    // B since SetUp().
    const QPoint empty(4, list->viewport()->height() - 3);
    ASSERT_EQ(list->itemAt(empty), nullptr);
    ASSERT_TRUE(DropAt(list, empty, data.get()));
    EXPECT_EQ(b->childItems().last()->name(), QStringLiteral("http://page.example/x"));
    EXPECT_EQ(b->childItems().last()->url(), QStringLiteral("http://page.example/x"));
}

struct BadDropCase {
    const char* name;
    const char* format;
    QByteArray bytes;
};

class BadDrop : public DragDropTest, public ::testing::WithParamInterface<BadDropCase> {};

TEST_P(BadDrop, ChangesNothing)
{
    QMimeData data;
    data.setData(QString::fromLatin1(GetParam().format), GetParam().bytes);
    // Hot-list text without a kind is ignored, as HotListTextWithoutAKindIsIgnored checks. With
    // the kind added, the broken text itself is what has to be refused.
    if (QString::fromLatin1(GetParam().format) == QLatin1String(HotListDrag::kHotList))
        data.setData(QString::fromLatin1(HotListDrag::kNode), "2");
    HotListTreeView* list = window->entryTreeView();
    // The result is left unchecked, because a payload may pass the move and fail only at the drop.
    // What counts is the tree and the modified flag.
    DropAt(list, list->visualItemRect(b2->entryViewItem()).center(), &data);
    EXPECT_EQ(b->childItems().size(), 2);
    EXPECT_EQ(window->mainRoot()->childItems().size(), 3);
    EXPECT_FALSE(window->isModified());
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, BadDrop,
    ::testing::Values(BadDropCase {"empty_uri_list", "text/uri-list", ""},
                      BadDropCase {"uri_list_without_addresses", "text/uri-list", "# only\r\n\r\nnot an address\r\n"},
                      BadDropCase {"megabyte_address", "text/uri-list", "http://h/" + QByteArray(1 << 20, 'a')},
                      BadDropCase {"hot_list_without_header", "application/tirel-hotlist", "#URL\n\tNAME=x\n"},
                      BadDropCase {"megabyte_hot_list_garbage", "application/tirel-hotlist", QByteArray(1 << 20, 'z')},
                      BadDropCase {"unknown_format", "text/plain", "http://a/"}),
    NameField());

TEST_F(DragDropTest, HotListTextWithoutAKindIsIgnored)
{
    QByteArray bytes;
    window->itemToByteArray(bytes, c);
    QMimeData data;
    data.setData(QString::fromLatin1(HotListDrag::kHotList), bytes);
    HotListTreeView* list = window->entryTreeView();
    // Calls dropOn() directly, past the check at the move, so the drop itself has to notice that
    // the kind is absent from otherwise valid text.
    EXPECT_FALSE(window->dropOn(list, static_cast<HotListViewItem*>(b2->entryViewItem()), &data));
    EXPECT_EQ(b->childItems().size(), 2);
}

// ---------------------------------------------------------------------------------------
// Starting a drag

struct ThresholdCase {
    const char* name;
    int dx;
    int dy;
    bool starts;
};

class DragThreshold : public HotListWindowFixture, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DragThreshold, StartsPastEightPixelsInAScrolledList)
{
    Open(true, QSize(300, 300));
    // Sixty rows are more than 300 pixels can show, so there is something to scroll. The numbers
    // are padded to two digits, row00 to row59, so that sorting by name keeps them in order.
    for (int i = 0; i < 60; ++i)
        Bookmark(nullptr, QStringLiteral("row%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData());
    ShowMainRoot();
    HotListTreeView* list = window->entryTreeView();
    // Half-way down, viewport and content coordinates differ; a distance measured between the two
    // kinds would be off by the scroll offset and start a drag at once.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    ASSERT_GT(list->verticalScrollBar()->value(), 0);
    QTreeWidgetItem* row = list->itemAt(QPoint(10, 20));
    ASSERT_NE(row, nullptr);
    const QPoint press = list->visualItemRect(row).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, press);
    const QPoint moved = press + QPoint(GetParam().dx, GetParam().dy);
    QMouseEvent move(QEvent::MouseMove, moved, list->viewport()->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, moved);
    EXPECT_EQ(dragKinds.size(), GetParam().starts ? 1u : 0u);
    if (GetParam().starts) {
        EXPECT_EQ(dragKinds[0], HotListDrag::NodeKind);
        EXPECT_EQ(lastDragPath, HotListItem::idPath(static_cast<HotListViewItem*>(row)->item()));
    }
}

// The distance is the sum of both offsets without their signs, and it must exceed eight: 4 + 4 = 8
// starts nothing, 5 + 4 = 9 does. Measured as a straight line, five_and_minus_four would be about
// 6.4 and shorter than eight_down, which does not start.
INSTANTIATE_TEST_SUITE_P(Moves, DragThreshold,
                         ::testing::Values(ThresholdCase {"eight_down", 0, 8, false},
                                           ThresholdCase {"four_and_four", 4, 4, false},
                                           ThresholdCase {"nine_down", 0, 9, true},
                                           ThresholdCase {"five_and_minus_four", 5, -4, true}),
                         NameField());

TEST_F(DragDropTest, LinksAndFoldersTogetherShowTheMessageAndStartNoDrag)
{
    window->rebuildViews(a);
    HotListTreeView* list = window->entryTreeView();
    list->setFocus();
    Click(list, a1->entryViewItem());
    Click(list, aLink->entryViewItem(), Qt::ControlModifier);
    // Called directly, so the mouse threshold plays no part and only the mixed selection, made
    // with the Ctrl click, can hold the drag back.
    window->startDrag(list);
    EXPECT_TRUE(dragKinds.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Hotlist|Sorry. You cannot drag links and folders at the same time.");
}

// ---------------------------------------------------------------------------------------
// Auto-open and auto-scroll

TEST_F(DragDropTest, RestingOnAClosedFolderOpensItAfter750Milliseconds)
{
    HotListTreeView* tree = window->dirTreeView();
    a->dirViewItem()->setExpanded(false);
    std::unique_ptr<QMimeData> data(Uris("http://x/\r\n"));
    QSignalSpy opened(tree, &HotListTreeView::dndHighlightChanged);
    ASSERT_TRUE(DragOver(tree, tree->visualItemRect(a->dirViewItem()).center(), data.get()));
    EXPECT_TRUE(tree->autoOpenRunning());
    RunEventLoopFor(400);
    // Another row restarts the wait.
    ASSERT_TRUE(DragOver(tree, tree->visualItemRect(b->dirViewItem()).center(), data.get()));
    // Makes 900 milliseconds since the first row but only 500 since B's. Had the move to B not
    // restarted the wait, it would have ended at 750 and the count would be 1.
    RunEventLoopFor(500);
    EXPECT_EQ(opened.count(), 0);
    EXPECT_TRUE(RunEventLoopUntil([&] { return opened.count() == 1; }, 1000));
    EXPECT_EQ(window->activeFolder(), b);
    ASSERT_TRUE(DragOver(tree, tree->visualItemRect(a->dirViewItem()).center(), data.get()));
    EXPECT_TRUE(RunEventLoopUntil([&] { return opened.count() == 2; }, 1500));
    EXPECT_TRUE(a->dirViewItem()->isExpanded());
    EXPECT_EQ(window->activeFolder(), a);
}

TEST_F(DragDropTest, NearTheBottomTheListScrollsTwoPixelsAStepToTheEnd)
{
    for (int i = 0; i < 40; ++i)
        Bookmark(b, "more");
    window->rebuildViews(b);
    HotListTreeView* list = window->entryTreeView();
    QScrollBar* bar = list->verticalScrollBar();
    // Seven short of the end with steps of two: three steps leave one, so the last step has to
    // stop at the maximum.
    bar->setValue(bar->maximum() - 7);
    std::unique_ptr<QMimeData> data(Uris("http://x/\r\n"));
    const QPoint point(20, list->viewport()->height() - 10);
    DragOver(list, point, data.get());
    EXPECT_TRUE(list->autoScrollRunning());
    QPoint step;
    EXPECT_TRUE(list->autoScrollStep(step));
    EXPECT_EQ(step, QPoint(0, 2));
    // No further drag event is sent; the scrolling goes on by itself and ends by itself at the
    // maximum, after which a step is zero and autoScrollStep() returns false.
    EXPECT_TRUE(RunEventLoopUntil([&] { return bar->value() == bar->maximum(); }, 1500));
    EXPECT_TRUE(RunEventLoopUntil([&] { return !list->autoScrollRunning(); }, 500));
    EXPECT_FALSE(list->autoScrollStep(step));
    EXPECT_EQ(step, QPoint(0, 0));
}
