// tests/hotlist/tst_HotListItems.cpp
// Hot-list items: ids and id paths, moving children, cloning, address lists and sorting.
#include "hotlist/items/HotListItem.h"
#include "hotlist/items/HotListItemList.h"
#include "hotlist/items/HotListRoots.h"
#include "tests/hotlist/HotListTreeText.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tirel::test::ChildrenText;

// A folder with the bookmarks A, B, C, D (orders 0 to 3).
class FourChildren : public ::testing::Test {
protected:
    // A null parent means the main root. The four roots take the ids 11000 to 11003, so A to D get
    // 11004 to 11007.
    FourChildren()
    {
        for (const char* name : {"A", "B", "C", "D"})
            items.push_back(
                roots.newBookmark(nullptr, name, QString("http://") + name + "/", QDateTime(), QDateTime(), QString()));
    }
    // Only 'A' to 'D' are valid, as the index is not checked: 'C' gives items[2], id 11006.
    int32_t Id(char name) const { return items[name - 'A']->id(); }
    // Writes each child's name and order number in list order, so "B0A1C2D3" checks both the
    // position and the renumbering.
    std::string Orders() const
    {
        std::string text;
        for (const HotListItem* child : roots.mainRoot()->childItems())
            text += child->name().toStdString() + std::to_string(child->order());
        return text;
    }

    HotListRoots roots;
    // Plain pointers in creation order. Moving children does not change this list, so Id() and the
    // index lookups stay right after a move.
    std::vector<HotListItem*> items;
};

// One moveChild() call by ids. moved is the expected return value, which does not tell whether the
// order changed: B before C returns true and leaves everything in place.
struct MoveCase {
    const char* name;
    char child;
    char reference;  // 0: -1, to the end
    bool moved;
    const char* orders;
};

// FourChildren is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class MoveChild : public FourChildren, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveChild, EndsInFrontOfTheReferenceAndRenumbers)
{
    const MoveCase& c = GetParam();
    // -1 stands for no reference, which moves the child behind all the others.
    const int32_t reference = c.reference ? Id(c.reference) : -1;
    EXPECT_EQ(roots.mainRoot()->moveChild(Id(c.child), reference), c.moved);
    EXPECT_EQ(Orders(), c.orders);
    // A new child is ordered after all of them.
    const HotListItem* next = roots.newBookmark(nullptr, "E", "", QDateTime(), QDateTime(), QString());
    // Four children numbered 0 to 3 make 4 the next order; a gap or repeat left by the move could
    // show up here.
    EXPECT_EQ(next->order(), 4u);
}

// The child is taken out and put back directly in front of the reference: D before B turns A B C D
// into A D B C. An item cannot be its own reference, so B before B is refused.
INSTANTIATE_TEST_SUITE_P(Moves, MoveChild,
                         ::testing::Values(MoveCase {"A_before_C", 'A', 'C', true, "B0A1C2D3"},
                                           MoveCase {"D_before_B", 'D', 'B', true, "A0D1B2C3"},
                                           MoveCase {"B_to_end", 'B', 0, true, "A0C1D2B3"},
                                           MoveCase {"B_before_C_stays", 'B', 'C', true, "A0B1C2D3"},
                                           MoveCase {"B_before_B", 'B', 'B', false, "A0B1C2D3"}),
                         tirel::test::NameField());

// Both the child and the reference must be direct children of the item the call is made on.
TEST_F(FourChildren, MoveRefusesItemsThatAreNotDirectChildren)
{
    HotListItem* folder = roots.newFolder(nullptr, "F", QDateTime(), QDateTime(), QString());
    HotListItem* inner = roots.newBookmark(folder, "I", "", QDateTime(), QDateTime(), QString());
    HotListItem* root = roots.mainRoot();
    // In turn: a grandchild as the child, a grandchild as the reference, an id that no item has,
    // and a real item asked of the wrong root.
    EXPECT_FALSE(root->moveChild(inner->id(), -1));
    EXPECT_FALSE(root->moveChild(Id('A'), inner->id()));
    EXPECT_FALSE(root->moveChild(99999, -1));
    EXPECT_FALSE(roots.roots()[1]->moveChild(Id('A'), -1));
    // F is the fifth child, hence order 4, and the four refused moves changed nothing.
    EXPECT_EQ(Orders(), "A0B1C2D3F4");
}

// One moveChildTo() call. index is a position in the list as it stands before the child is taken
// out, so it ranges from 0 to the child count.
struct MoveToCase {
    const char* name;
    char child;
    int index;
    const char* orders;
};

class MoveChildTo : public FourChildren, public ::testing::WithParamInterface<MoveToCase> {};

TEST_P(MoveChildTo, MovesByIndex)
{
    const MoveToCase& c = GetParam();
    roots.mainRoot()->moveChildTo(items[c.child - 'A'], c.index);
    EXPECT_EQ(Orders(), c.orders);
}

// A to 3 means in front of D, giving B C A D; only 4 puts A at the end. For B, both 1, its own
// place, and 2, the place right behind it, change nothing.
INSTANTIATE_TEST_SUITE_P(Indexes, MoveChildTo,
                         ::testing::Values(MoveToCase {"C_to_0", 'C', 0, "C0A1B2D3"},
                                           MoveToCase {"A_to_3", 'A', 3, "B0C1A2D3"},
                                           MoveToCase {"A_to_4_end", 'A', 4, "B0C1D2A3"},
                                           MoveToCase {"B_to_2_stays", 'B', 2, "A0B1C2D3"},
                                           MoveToCase {"B_to_1_same", 'B', 1, "A0B1C2D3"}),
                         tirel::test::NameField());

TEST(HotListIds, RootsStartAt11000AndOrderByTheirIds)
{
    HotListRoots roots;
    ASSERT_EQ(roots.roots().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(roots.roots()[i]->id(), 11000 + i);
        // Roots use their id as order, whereas children are numbered from 0 within their parent.
        EXPECT_EQ(roots.roots()[i]->order(), static_cast<uint32_t>(11000 + i));
    }
    EXPECT_EQ(roots.mainRoot()->name(), "Bookmarks");
    EXPECT_EQ(roots.roots()[3]->name(), "KDE bookmarks");
    const HotListItem* first = roots.newFolder(nullptr, "x", QDateTime(), QDateTime(), QString());
    EXPECT_EQ(first->id(), 11004);
    EXPECT_EQ(first->order(), 0u);
    // A rebuild starts the ids again.
    roots.rebuild();
    // The next free id is 11004 again, so ids are only unique until a rebuild and must not be kept
    // across one.
    EXPECT_EQ(roots.newFolder(nullptr, "y", QDateTime(), QDateTime(), QString())->id(), 11004);
}

// A path lists the ids from the root down to the item, joined by slashes, and has to match at
// every level.
TEST(HotListIds, PathsNameItemsFromTheirRoot)
{
    HotListRoots roots;
    HotListItem* folder = roots.newFolder(nullptr, "F", QDateTime(), QDateTime(), QString());
    HotListItem* inner = roots.newBookmark(folder, "B", "", QDateTime(), QDateTime(), QString());
    HotListItem* root = roots.mainRoot();
    EXPECT_EQ(HotListItem::idPath(root), "11000");
    EXPECT_EQ(HotListItem::idPath(inner), "11000/11004/11005");
    EXPECT_EQ(root->findByIdPath("11000"), root);
    EXPECT_EQ(root->findByIdPath("11000/11004/11005"), inner);
    // The search starts at the item it is called on, so a path that begins with another root finds
    // nothing.
    EXPECT_EQ(root->findByIdPath("11001/11002"), nullptr);
    // A leading zero is not accepted, although the number would be the same.
    EXPECT_EQ(root->findByIdPath("011000"), nullptr);
    EXPECT_EQ(root->findByIdPath(""), nullptr);
    // Item 11005 exists, but inside 11004; a path may not skip a level.
    EXPECT_EQ(root->findByIdPath("11000/11005"), nullptr);
    // Asked of the roots object, the first id may be any of the roots, here the fourth.
    EXPECT_EQ(roots.findByIdPath("11003"), roots.roots()[3]);
    EXPECT_TRUE(root->isSelfOrAncestorOf(inner));
    // An item counts as its own ancestor here, which lets one call rule out both an item and its
    // subtree as a target.
    EXPECT_TRUE(inner->isSelfOrAncestorOf(inner));
    EXPECT_FALSE(inner->isSelfOrAncestorOf(folder));
    EXPECT_TRUE(folder->isChild(inner));
    // isChild() looks at direct children only, and a null item is answered with false.
    EXPECT_FALSE(root->isChild(inner));
    EXPECT_FALSE(root->isChild(nullptr));
    // Two steps below the root: folder, then inner.
    EXPECT_EQ(inner->depth(), 2);
}

TEST(HotListUrls, LeavesGiveTheirAddressesDepthFirst)
{
    HotListRoots roots;
    // Holds only empty folders, so there are leaves but no address to collect.
    HotListItem* empty = roots.newFolder(nullptr, "E", QDateTime(), QDateTime(), QString());
    roots.newFolder(empty, "E1", QDateTime(), QDateTime(), QString());
    roots.newFolder(empty, "E2", QDateTime(), QDateTime(), QString());
    EXPECT_TRUE(empty->urlList().isEmpty());
    HotListItem* folder = roots.newFolder(nullptr, "F", QDateTime(), QDateTime(), QString());
    roots.newBookmark(folder, "a", "http://a/", QDateTime(), QDateTime(), QString());
    roots.newBookmark(folder, "no address", "", QDateTime(), QDateTime(), QString());
    roots.newBookmark(nullptr, "b", "http://b/", QDateTime(), QDateTime(), QString());
    // The address inside F comes before b, following the tree order, and the bookmark without an
    // address leaves no empty entry.
    EXPECT_EQ(roots.mainRoot()->urlList(), QStringList({"http://a/", "http://b/"}));
    // collectUrls() fills a list owned by the caller and gives byte arrays where urlList() gives
    // strings.
    QList<QByteArray> urls;
    roots.mainRoot()->collectUrls(urls);
    EXPECT_EQ(urls, QList<QByteArray>({"http://a/", "http://b/"}));
}

// One sort mode and the order a reader sees, which is the reverse of the stored list.
struct SortCase {
    const char* name;
    int mode;
    const char* shown;  // last to first
};

class SortItems : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortItems, ShowsFromLastToFirst)
{
    HotListRoots roots;
    HotListItemList list;
    // The creation order b, a, a, ab gives the items the orders 0 to 3, which the own-order mode
    // relies on.
    list.append(roots.newFolder(nullptr, "b", QDateTime(), QDateTime(), QString()));
    list.append(roots.newBookmark(nullptr, "a", "", QDateTime(), QDateTime(), QString()));
    list.append(roots.newFolder(nullptr, "a", QDateTime(), QDateTime(), QString()));
    list.append(roots.newBookmark(nullptr, "ab", "", QDateTime(), QDateTime(), QString()));
    // Set before sort(), which arranges the list by the current mode.
    list.setSortMode(0, GetParam().mode);
    list.sort();
    std::string shown;
    // Walks from the back, since the sorted list keeps the item shown first at its end. The index
    // is signed, so the loop can end below 0.
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        shown +=
            std::string(shown.empty() ? "" : " ") + (list[i]->isFolder() ? "F" : "B") + list[i]->name().toStdString();
    EXPECT_EQ(shown, GetParam().shown);
}

// Mode 1 is the exact reverse of mode 0, so both the folder grouping and the names turn round.
// Mode 2 ignores kind and name and shows the orders 0, 1, 2, 3: Fb, Ba, Fa, Bab.
INSTANTIATE_TEST_SUITE_P(Modes, SortItems,
                         ::testing::Values(SortCase {"names_folders_first", 0, "Fa Fb Ba Bab"},
                                           SortCase {"names_bookmarks_first_descending", 1, "Bab Ba Fb Fa"},
                                           SortCase {"own_order", 2, "Fb Ba Fa Bab"}),
                         tirel::test::NameField());

// A null on either side gives 0, so the comparison can be called with an item missing.
TEST(HotListSort, MissingItemsCompareEqual)
{
    HotListRoots roots;
    HotListItemList list;
    HotListItem* item = roots.newFolder(nullptr, "x", QDateTime(), QDateTime(), QString());
    EXPECT_EQ(list.compareItems(item, nullptr), 0);
    EXPECT_EQ(list.compareItems(nullptr, item), 0);
}

TEST(HotListClone, CopiesTextsAndDatesWithNewIdsOnly)
{
    HotListRoots roots;
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1000000, Qt::LocalTime);
    // The second date is five seconds later, so a clone that mixed up created and visited would
    // show.
    HotListItem* folder = roots.newFolder(nullptr, "F", when, when.addSecs(5), "desc");
    folder->setNickname("nick");
    folder->setExpanded(true);
    roots.newBookmark(folder, "b", "http://b/", when, when, "d2");
    HotListItem* inner = roots.newFolder(folder, "G", QDateTime(), QDateTime(), QString());
    roots.newBookmark(inner, "c", "http://c/", QDateTime(), QDateTime(), QString());
    // Set on the folder, yet the folder inside it reports it too; the clone must not carry this
    // over.
    folder->setOnLinkBar(true);
    EXPECT_TRUE(inner->isOnLinkBar());

    // The clone is appended to the given parent, here next to the original.
    HotListItem* copy = folder->clone(roots.mainRoot());
    EXPECT_EQ(tirel::test::TreeText(copy, true),
              "F F @1000000/1000005 [desc](B b=http://b/ @1000000/1000000 [d2], F G @0/0(B c=http://c/ @0/0))");
    // Nickname, link bar and expanded state belong to the original and start empty or off in the
    // copy.
    EXPECT_TRUE(copy->nickname().isEmpty());
    EXPECT_FALSE(copy->isOnLinkBar());
    EXPECT_FALSE(copy->isExpanded());
    // The originals hold 11004 to 11007. The copy takes ids parent first: F 11008, b 11009, G
    // 11010 and c 11011.
    EXPECT_EQ(copy->id(), 11008);
    EXPECT_EQ(copy->order(), 1u);
    EXPECT_EQ(copy->childItems()[1]->childItems()[0]->id(), 11011);

    // Into its own subtree: what it held before, once.
    HotListItem* self = folder->clone(folder);
    EXPECT_EQ(ChildrenText(self), "B b=http://b/, F G(B c=http://c/)");
    // The new F comes last in its own source and does not contain itself; copying the children
    // while the list grew could go on without end.
    EXPECT_EQ(ChildrenText(folder), "B b=http://b/, F G(B c=http://c/), F F(B b=http://b/, F G(B c=http://c/))");
}

TEST(HotListDelete, DeletingAFolderTakesItsSubtreeAndRoles)
{
    HotListRoots roots;
    HotListItem* folder = roots.newFolder(nullptr, "F", QDateTime(), QDateTime(), QString());
    HotListItem* inner = roots.newFolder(folder, "G", QDateTime(), QDateTime(), QString());
    roots.newBookmark(inner, "b", "", QDateTime(), QDateTime(), QString());
    HotListItem* kept = roots.newBookmark(nullptr, "k", "", QDateTime(), QDateTime(), QString());
    // The active and open roles go to a folder inside the one deleted, so clearing them has to
    // reach the whole subtree.
    roots.setActiveFolder(inner);
    roots.setFolderOpen(inner, true);
    // The result counts every item removed: F, G and b.
    EXPECT_EQ(roots.deleteItem(folder), 3);
    // Must be cleared, or it would still point to the deleted folder.
    EXPECT_EQ(roots.activeFolder(), nullptr);
    EXPECT_EQ(ChildrenText(roots.mainRoot()), "B k=");
    // The sibling is the same object as before, so pointers to items outside the subtree stay
    // valid.
    EXPECT_EQ(roots.mainRoot()->childItems()[0], kept);
    // A root stays; its children go.
    EXPECT_EQ(roots.deleteItem(roots.mainRoot()), 1);
    EXPECT_EQ(roots.mainRoot()->childItems().size(), 0);
}

TEST(HotListItems, SecondConstructorDatesNowAndRefusesBookmarkParents)
{
    HotListRoots roots;
    // Made without roots or a parent, so the test has to own it.
    auto item = std::make_unique<HotListItem>(nullptr, false, nullptr);
    EXPECT_TRUE(item->created().isValid());
    // Both dates are exactly equal, which two separate readings of the clock would not guarantee.
    EXPECT_EQ(item->created(), item->visited());
    HotListItem* bookmark = roots.newBookmark(nullptr, "b", "", QDateTime(), QDateTime(), QString());
    // A bookmark cannot hold children. The result is null, so callers have to check it before
    // using the new item.
    EXPECT_EQ(roots.newFolder(bookmark, "x", QDateTime(), QDateTime(), QString()), nullptr);
    EXPECT_EQ(roots.newBookmark(bookmark, "x", "", QDateTime(), QDateTime(), QString()), nullptr);
}

}  // namespace
