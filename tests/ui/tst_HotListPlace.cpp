// tests/ui/tst_HotListPlace.cpp
// Where the hot list goes: docked at its side with at most a third of the width, floating in its own workspace window, hidden.
#include "tests/support/TestNames.h"
#include "tests/ui/UiFixture.h"
#include "ui/seams/HotListViewFactory.h"
#include "ui/seams/HotListViewInterface.h"
#include "ui/linkbar/LinkManager.h"
#include "ui/linkbar/LinkToolBar.h"
#include "ui/toolbars/ButtonManager.h"
#include "ui/toolbars/ButtonToolBar.h"
#include "ui/toolbars/ToolBarButton.h"

#include "ui/workspace/MDIChild.h"
#include "ui/workspace/MDIManager.h"
#include "ui/workspace/WorkspaceWindow.h"

#include <QMenu>
#include <QSplitter>

#include <memory>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

// The stand-in hot list: its flags and a preferred size of 300 x 400.
class StandInHotList : public HotListViewInterface {
public:
    explicit StandInHotList(QWidget* parent) : HotListViewInterface(parent)
    {
        setObjectName(QStringLiteral("hotlist"));
    }
    // The width of 300 is what the expectations below build on: it is the docked width wherever a
    // third of the window allows it, and the floating window's width on first opening.
    QSize sizeHint() const override { return {300, 400}; }
    bool isDocked() const override { return m_docked; }
    void setDocked(bool docked) override { m_docked = docked; }
    bool isDockedLeft() const override { return m_left; }
    void setDockedLeft(bool left) override { m_left = left; }
    bool isShown() const override { return m_shown; }
    void setShown(bool shown) override { m_shown = shown; }
    bool stayOnTop() const override { return m_top; }
    void setStayOnTop(bool on) override { m_top = on; }
    int dockedWidth() const override { return m_width; }
    void rememberDockedWidth() override
    {
        // A width counts only while the hot list is on screen and docked; hidden or floating, the
        // call leaves the last docked width as it was.
        if (isVisible() && m_docked)
            m_width = width();
    }
    QRect geometryHint() const override { return m_geometry; }
    void setGeometryHint(const QRect& rect) override { m_geometry = rect; }
    void reconfigure() override {}
    void slotAddCurrent() override {}
    void setBookmarkMenu(QMenu*) override {}
    // The caller gets a plain pointer; the menu stays owned by m_active and dies with the hot
    // list.
    QMenu* activeFolderMenu() const override { return m_active.get(); }

    bool m_docked = true;
    bool m_left = true;
    bool m_shown = false;
    bool m_top = false;
    // Stays -1 until rememberDockedWidth() has run once while the hot list is visible and docked.
    int m_width = -1;
    QRect m_geometry;
    // The active folder's menu the hot list has made by the time the main window asks.
    std::unique_ptr<QMenu> m_active = std::make_unique<QMenu>();
};

class StandInFactory : public HotListViewFactory {
public:
    HotListViewInterface* CreateHotListView(MainWindow*, QWidget* parent) override
    {
        return new StandInHotList(parent);
    }
};

// One docking case: the name becomes part of the test's name, windowWidth and left are set up by
// the test, and width is the hot list width expected in pixels.
struct PlaceCase {
    const char* name;
    int windowWidth;
    bool left;
    int width;
};

// Serves both the parameterized docking cases and plain TEST_F tests. GetParam() has a value only
// in the TEST_P instances, so the TEST_F tests and SetUp() must not call it.
class DockedHotList : public UiFixture, public ::testing::WithParamInterface<PlaceCase> {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // A failed ASSERT in the base SetUp() only returns from that function, so the failure has
        // to be asked for here before going on.
        if (HasFatalFailure())
            return;
        HotListViewFactory::Install(&factory);
    }
    void TearDown() override
    {
        // The order matters: the window goes while the factory is still installed, then the
        // pointer to the factory is taken back, because the factory is a member and dies with this
        // fixture.
        main.reset();
        HotListViewFactory::Install(nullptr);
        UiFixture::TearDown();
    }
    StandInFactory factory;
};

TEST_P(DockedHotList, TakesItsSideAndAtMostAThird)
{
    MainWindow& window = MakeMain();
    window.resize(GetParam().windowWidth, 600);
    RunEventLoopFor(20);
    auto* hotList = static_cast<StandInHotList*>(window.hotList());
    ASSERT_NE(hotList, nullptr);
    // The side is set while the hot list is still hidden, so the toggle that shows it already has
    // to place it by this flag.
    hotList->setDockedLeft(GetParam().left);
    window.hotlistVisibilityToggle();
    RunEventLoopFor(20);
    auto* splitter = qobject_cast<QSplitter*>(window.centralWidget());
    ASSERT_NE(splitter, nullptr);
    EXPECT_TRUE(hotList->isVisible());
    EXPECT_TRUE(hotList->isShown());
    // The splitter holds the hot list and the workspace side by side: index 0 is the left place, 1
    // the right.
    EXPECT_EQ(splitter->indexOf(hotList), GetParam().left ? 0 : 1);
    EXPECT_EQ(hotList->width(), GetParam().width);
    // Hidden and shown again, it keeps the width it had.
    window.hotlistVisibilityToggle();
    EXPECT_FALSE(hotList->isShown());
    EXPECT_EQ(hotList->dockedWidth(), GetParam().width);
}

// The expected width is the smaller of the preferred 300 and a third of the window, rounded down:
// 900 / 3 = 300, 901 / 3 = 300 with the rest dropped, 600 / 3 = 200. At 1200 a third would be 400,
// so the preferred 300 wins.
INSTANTIATE_TEST_SUITE_P(Place, DockedHotList,
                         ::testing::Values(PlaceCase {"left_900_third", 900, true, 300},
                                           PlaceCase {"left_901_third", 901, true, 300},
                                           PlaceCase {"right_600_third", 600, false, 200},
                                           PlaceCase {"left_1200_own_width", 1200, true, 300}),
                         [](const auto& info) { return NameFromText(info.param.name); });

class FloatingHotList : public DockedHotList {
protected:
    void TearDown() override
    {
        // The docked mode holds for the whole program: the next test starts docked.
        if (main)
            main->hotlistDock();
        // Comes last because it destroys the main window that hotlistDock() needs.
        DockedHotList::TearDown();
    }
    // A main window whose workspace is 500 pixels high.
    MainWindow& MakeMainOf500()
    {
        MainWindow& window = MakeMain();
        RunEventLoopFor(20);
        // The window's height less the workspace's is what menus, bars and the like take up. If
        // the window is 600 high and the workspace 470, that is 130, and the window becomes 630
        // high to leave 500.
        window.resize(800, 500 + window.height() - window.mdiManager()->height());
        RunEventLoopFor(20);
        return window;
    }
    // The floating window's own place (the workspace may show it maximized).
    QRect FrameOf(MainWindow& window) const
    {
        MDIManager* mdi = window.mdiManager();
        // Without a frame the result is an empty rectangle, so a comparison fails instead of the
        // test crashing.
        MDIChild* frame = mdi->frameOf(window.hotListWindow());
        if (!frame)
            return QRect();
        // The state is tested as a bit. In any state but Normal the frame's current geometry is
        // not its own place, so normalGeometry() gives the one it would return to.
        return (mdi->windowState(window.hotListWindow()) & MDIManager::Normal) ? frame->geometry()
                                                                               : frame->normalGeometry();
    }
};

TEST_F(FloatingHotList, OpensAtTheTopLeftAsHighAsTheWorkspaceLessTwenty)
{
    MainWindow& window = MakeMainOf500();
    ASSERT_EQ(window.mdiManager()->height(), 500);
    window.hotlistFloat();
    RunEventLoopFor(20);
    ASSERT_NE(window.hotListWindow(), nullptr);
    // The frame starts at (10, 10) with the preferred width of 300; its height is 500 - 20 = 480,
    // which leaves 10 pixels above and below.
    EXPECT_EQ(FrameOf(window), QRect(10, 10, 300, 480));
    auto* hotList = static_cast<StandInHotList*>(window.hotList());
    EXPECT_FALSE(hotList->isDocked());
    EXPECT_TRUE(hotList->isShown());
    // The same hot list object has moved into the workspace window; no second one is made.
    EXPECT_TRUE(window.hotListWindow()->isAncestorOf(hotList));
    EXPECT_FALSE(MainWindow::hotListDockedMode());
    // The menu state follows.
    window.setupHotlistMenu();
    // The marks are read after setupHotlistMenu() has brought them up to date: 10222 is marked
    // while the hot list floats, 10221 is not.
    EXPECT_TRUE(window.menuEntry(10222)->isChecked());
    EXPECT_FALSE(window.menuEntry(10221)->isChecked());
}

TEST_F(FloatingHotList, ClosingReturnsItHiddenAndTheNextOneOpensWhereItWas)
{
    MainWindow& window = MakeMainOf500();
    window.hotlistFloat();
    RunEventLoopFor(20);
    // This pointer is used through closing, reopening and docking, so the test relies on the hot
    // list outliving its floating window.
    auto* hotList = static_cast<StandInHotList*>(window.hotList());
    // A place unlike the default (10, 10, 300, 480), so that reopening there can only come from
    // the remembered geometry.
    window.mdiManager()->setWindowGeometry(window.hotListWindow(), QRect(40, 30, 250, 300));
    window.mdiManager()->closeWindow(window.hotListWindow());
    RunEventLoopFor(20);
    EXPECT_EQ(window.hotListWindow(), nullptr);
    auto* splitter = qobject_cast<QSplitter*>(window.centralWidget());
    ASSERT_NE(splitter, nullptr);
    // indexOf() gives -1 for a widget that is not in the splitter, so 0 or more means the hot list
    // is back in it, on either side.
    EXPECT_GE(splitter->indexOf(hotList), 0);
    EXPECT_FALSE(hotList->isVisible());
    EXPECT_FALSE(hotList->isShown());
    // The widget's own flag says docked because it sits in the splitter again, while the main
    // window's mode is still floating. The next toggle goes by the mode, not by this flag.
    EXPECT_TRUE(hotList->isDocked());
    EXPECT_EQ(hotList->geometryHint(), QRect(40, 30, 250, 300));
    // The toggle opens it floating again: the mode holds.
    window.hotlistVisibilityToggle();
    RunEventLoopFor(20);
    ASSERT_NE(window.hotListWindow(), nullptr);
    EXPECT_EQ(FrameOf(window), QRect(40, 30, 250, 300));
    // Docking closes the floating window and puts the hot list into the splitter, shown.
    window.hotlistDock();
    RunEventLoopFor(20);
    EXPECT_EQ(window.hotListWindow(), nullptr);
    EXPECT_GE(splitter->indexOf(hotList), 0);
    EXPECT_TRUE(hotList->isVisible());
    EXPECT_TRUE(hotList->isDocked());
    EXPECT_TRUE(MainWindow::hotListDockedMode());
}

TEST_F(FloatingHotList, StayOnTopFollowsTheFlag)
{
    MainWindow& window = MakeMainOf500();
    window.hotlistFloat();
    RunEventLoopFor(20);
    ASSERT_NE(window.hotListWindow(), nullptr);
    // Each call flips the flag: the first sets it on both the hot list and its window and leaves
    // that window active, the second clears it.
    window.hotlistStayOnTop();
    EXPECT_TRUE(window.hotList()->stayOnTop());
    EXPECT_TRUE(window.hotListWindow()->staysOnTop());
    EXPECT_EQ(window.mdiManager()->activeWindow(), window.hotListWindow());
    window.hotlistStayOnTop();
    EXPECT_FALSE(window.hotListWindow()->staysOnTop());
}

// hotlistDockLeft() flips the side. From right it sets left without showing the hidden hot list;
// once the hot list is docked and shown at index 0, the next call moves it at once to index 1.
TEST_F(FloatingHotList, DockLeftWhileHiddenOnlyChangesTheFlag)
{
    MainWindow& window = MakeMain();
    RunEventLoopFor(20);
    auto* hotList = static_cast<StandInHotList*>(window.hotList());
    auto* splitter = qobject_cast<QSplitter*>(window.centralWidget());
    ASSERT_NE(splitter, nullptr);
    hotList->setDockedLeft(false);
    window.hotlistDockLeft();
    EXPECT_TRUE(hotList->isDockedLeft());
    EXPECT_FALSE(hotList->isVisible());
    window.hotlistDock();
    RunEventLoopFor(20);
    EXPECT_EQ(splitter->indexOf(hotList), 0);
    window.hotlistDockLeft();
    RunEventLoopFor(20);
    EXPECT_EQ(splitter->indexOf(hotList), 1);
}

// The View menu's Bookmark bar entries move the bar to each dock, turn it vertical at the
// sides, hide it, and mark where it is.
TEST_F(DockedHotList, TheBookmarkBarEntriesPlaceTheBarAndMarkItsPlace)
{
    MainWindow& window = MakeMain();
    LinkToolBar* bar = window.linkToolBar();
    ASSERT_NE(bar, nullptr);
    // Gives the check marks as five characters in the order off, top, bottom, left, right, so one
    // comparison also proves that no second entry is marked. "00010", for example, is entry 10274,
    // the left dock.
    const auto marked = [&] {
        window.setupLinkBarMenu();
        std::string marks;
        for (const int id : {10271, 10272, 10273, 10274, 10275})
            marks += window.menuEntry(id)->isChecked() ? '1' : '0';
        return marks;
    };
    EXPECT_EQ(marked(), "01000") << "it starts at the top";
    window.linkBarLeft();
    EXPECT_EQ(window.toolBarArea(bar), Qt::LeftToolBarArea);
    EXPECT_EQ(bar->manager()->orientation(), Qt::Vertical);
    EXPECT_EQ(marked(), "00010");
    window.linkBarRight();
    EXPECT_EQ(marked(), "00001");
    window.linkBarBottom();
    EXPECT_EQ(bar->manager()->orientation(), Qt::Horizontal);
    EXPECT_EQ(marked(), "00100");
    window.linkBarOff();
    // isHidden() tells whether the bar itself was hidden, whatever the state of its parents, so
    // the check does not depend on the main window being on screen.
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(marked(), "10000");
    window.linkBarTop();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(window.toolBarArea(bar), Qt::TopToolBarArea);
}

// The button bar's Bookmarks button offers the active folder's menu: the one made at start,
// then each the hot list announces, and none.
TEST_F(DockedHotList, TheBookmarksButtonFollowsTheActiveFolderMenu)
{
    MainWindow& window = MakeMain();
    auto* hotList = static_cast<StandInHotList*>(window.hotList());
    ASSERT_NE(hotList, nullptr);
    ToolBarButton* bookmarks = window.buttonBar()->manager()->button(14);
    ASSERT_NE(bookmarks, nullptr);
    // No signal has been sent yet: the window must have asked for the menu while it was being set
    // up.
    EXPECT_EQ(bookmarks->popup(), hotList->activeFolderMenu());
    QMenu other;
    emit hotList->activeMenuChanged(&other);
    EXPECT_EQ(bookmarks->popup(), &other);
    // Besides checking the empty case, this takes the pointer to the local menu off the button
    // before that menu goes out of scope; the window lives on until TearDown().
    emit hotList->activeMenuChanged(nullptr);
    EXPECT_EQ(bookmarks->popup(), nullptr);
}

}  // namespace
}  // namespace tirel::test
