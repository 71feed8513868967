// tests/ui/tst_Workspace.cpp
// The workspace: placement, arrangements, states, closing, the operation menus, snapping, resize zones and bad geometry.
#include "tests/support/EventLoop.h"
#include "tests/support/TestNames.h"
#include "ui/workspace/MDIChild.h"
#include "ui/workspace/MDIChildTitleBar.h"
#include "ui/workspace/MDIManager.h"
#include "ui/workspace/MdiToolButtonBar.h"
#include "ui/workspace/WorkspaceWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tirel::test {
namespace {

// A window with the size hint the tool gives its windows.
class HintedWindow : public WorkspaceWindow {
public:
    HintedWindow(MDIManager* workspace, Qt::WindowFlags flags = {}) : WorkspaceWindow(workspace, "window", flags) {}
    // Every frame size in the tests below starts from this 300 by 200; changing it shifts the
    // expected 308 by 230 frames, the cascade and snap numbers and the resize zones.
    QSize sizeHint() const override { return QSize(300, 200); }
    QSize minimumSizeHint() const override { return QSize(150, 100); }
    // While true, a close request is turned down. A test may change it at any time before the
    // close.
    bool refuse = false;

protected:
    // Ignoring the event is how a Qt window refuses to close; otherwise the base class decides, so
    // the ordinary close path is tested as it stands.
    void closeEvent(QCloseEvent* event) override
    {
        if (refuse)
            event->ignore();
        else
            WorkspaceWindow::closeEvent(event);
    }
};

// Fixture with a real main window, a menu bar and an 800 by 600 workspace. Tests address windows
// by the order in which they were added, and an index stays the same after other windows are gone.
class WorkspaceTest : public ::testing::Test {
protected:
    // The expected rectangles rest on the fixed 800 by 600 size, and animation is off so that
    // states and geometry can be checked straight after a call. The window is shown and its events
    // handled before a test adds anything.
    void SetUp() override
    {
        top = std::make_unique<QMainWindow>();
        top->menuBar()->addMenu(QStringLiteral("&Window"));
        workspace = new MDIManager(top.get());
        // The main window takes ownership of the workspace here, which is why the fixture keeps a
        // plain pointer and never deletes it.
        top->setCentralWidget(workspace);
        workspace->setFixedSize(800, 600);
        workspace->setAnimation(false);
        top->show();
        QApplication::processEvents();
    }

    // Makes a window and hands it to the workspace, which makes it the active one. With
    // deleteOnClose the object is destroyed after an accepted close and its entry in windows turns
    // null; without it, closing merely hides the window.
    HintedWindow* Add(Qt::WindowFlags flags = {}, bool deleteOnClose = true)
    {
        auto* window = new HintedWindow(workspace, flags);
        if (deleteOnClose)
            window->setAttribute(Qt::WA_DeleteOnClose);
        workspace->adoptWindow(window);
        windows.push_back(window);
        return window;
    }
    void AddMany(int n)
    {
        for (int i = 0; i < n; ++i)
            Add();
    }
    // Gives the frame's rectangle in workspace coordinates, not that of the window inside it. The
    // window at the index must still exist.
    QRect Geometry(int index) const { return workspace->frameOf(windows[index])->geometry(); }
    // Runs what a close leaves behind. A plain processEvents called outside a running event loop
    // does not carry out deleteLater, so the deferred deletions are sent by name; the last pass
    // handles what those deletions posted in turn.
    static void Settle()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    std::unique_ptr<QMainWindow> top;
    MDIManager* workspace = nullptr;
    // Guarded pointers, in order of creation: an entry becomes null when its window is destroyed
    // but is not removed, so windows[3] is the fourth window made even if earlier ones have been
    // closed.
    std::vector<QPointer<HintedWindow>> windows;
};

TEST_F(WorkspaceTest, NewWindowsCascadeFromTwentyFortyAndStartAgainPastTheMiddle)
{
    AddMany(5);
    // Frames are the hint plus border and title: 300 + 8 by 200 + 30.
    EXPECT_EQ(Geometry(0), QRect(20, 40, 308, 230));
    // Each new window goes 20 right and 40 down from the one before: index 3 stands at 20 + 3 * 20
    // = 80 and 40 + 3 * 40 = 160.
    EXPECT_EQ(Geometry(1).topLeft(), QPoint(40, 80));
    EXPECT_EQ(Geometry(3).topLeft(), QPoint(80, 160));
    // The eighth would start at y 320, past half the height: it starts again at y 20.
    EXPECT_EQ(Geometry(4).topLeft(), QPoint(100, 200));
    AddMany(3);
    // Only y starts again; x goes on counting, 20 + 7 * 20 = 160.
    EXPECT_EQ(Geometry(7).topLeft(), QPoint(160, 20));
    EXPECT_EQ(workspace->activeWindow(), windows.back().data());
    EXPECT_EQ(workspace->windowList().size(), 8);
}

TEST_F(WorkspaceTest, CascadeOfFourGivesTheDocumentedFrames)
{
    AddMany(4);
    // The spy is made after the windows are added, so their own activations are not counted: the
    // whole cascade may announce one activation, that of the last window on top.
    QSignalSpy activated(workspace, &MDIManager::windowActivated);
    workspace->cascade();
    // The steps are 12 across and 20 down, and each frame gives up one step per window: 800 - 4 *
    // 12 = 752 and 600 - 4 * 20 = 520. The last frame therefore ends at 36 + 752 = 788 and 60 +
    // 520 = 580, inside the workspace.
    EXPECT_EQ(Geometry(0), QRect(0, 0, 752, 520));
    EXPECT_EQ(Geometry(1), QRect(12, 20, 752, 520));
    EXPECT_EQ(Geometry(2), QRect(24, 40, 752, 520));
    EXPECT_EQ(Geometry(3), QRect(36, 60, 752, 520));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].value<QWidget*>(), windows[3].data());
    EXPECT_FALSE(activated[0][1].toBool());
}

TEST_F(WorkspaceTest, CascadeOfManyKeepsFramesWhole)
{
    AddMany(40);
    workspace->cascade();
    // Forty steps would shrink the frames to nothing, so a least size of 128 by 96 holds. Only the
    // top-left corner must lie inside the workspace; the rest of a frame may reach past its edge.
    for (size_t i = 0; i < windows.size(); ++i) {
        const QRect g = Geometry(static_cast<int>(i));
        EXPECT_GE(g.width(), 128);
        EXPECT_GE(g.height(), 96);
        EXPECT_TRUE(workspace->rect().contains(g.topLeft())) << i;
    }
    // The 31st starts again at the top left.
    EXPECT_EQ(Geometry(30).topLeft(), QPoint(0, 0));
}

// One arrangement to check: how many windows to add, which command to run and where the frames
// must end up, in order of creation.
struct GridCase {
    int windows;
    // "tile" and "columns" choose their commands by name; any other text, here "rows", runs
    // tileHorizontal.
    const char* kind;
    // The expected rectangles, at most seven.
    std::vector<QRect> frames;
};

class TileTest : public WorkspaceTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(TileTest, FillsTheGrid)
{
    const GridCase& c = GetParam();
    AddMany(c.windows);
    const std::string kind = c.kind;
    if (kind == "tile")
        workspace->tile();
    else if (kind == "columns")
        workspace->tileVertical();
    else
        workspace->tileHorizontal();
    // Walks the expected list and not the windows, so a case that lists fewer frames than it has
    // windows leaves the others unchecked.
    for (size_t i = 0; i < c.frames.size(); ++i)
        EXPECT_EQ(Geometry(static_cast<int>(i)), c.frames[i]) << i;
}

// For "tile" the columns are the square root of the count rounded up, with just enough rows. Cells
// left over go to the first frames, which take two rows: five windows in 3 by 2 cells leave one,
// so the first is 600 high. Later frames fill the free cells row by row. Widths are whole numbers,
// 800 / 3 = 266, so two pixels at the right stay uncovered.
const GridCase kGrids[] = {
    {1, "tile", {QRect(0, 0, 800, 600)}},
    {2, "tile", {QRect(0, 0, 400, 600), QRect(400, 0, 400, 600)}},
    {3, "tile", {QRect(0, 0, 400, 600), QRect(400, 0, 400, 300), QRect(400, 300, 400, 300)}},
    {4, "tile", {QRect(0, 0, 400, 300), QRect(400, 0, 400, 300), QRect(0, 300, 400, 300), QRect(400, 300, 400, 300)}},
    {5,
     "tile",
     {QRect(0, 0, 266, 600), QRect(266, 0, 266, 300), QRect(532, 0, 266, 300), QRect(266, 300, 266, 300),
      QRect(532, 300, 266, 300)}},
    {6,
     "tile",
     {QRect(0, 0, 266, 300), QRect(266, 0, 266, 300), QRect(532, 0, 266, 300), QRect(0, 300, 266, 300),
      QRect(266, 300, 266, 300), QRect(532, 300, 266, 300)}},
    // Nine cells for seven: the first two take two rows each.
    {7,
     "tile",
     {QRect(0, 0, 266, 400), QRect(266, 0, 266, 400), QRect(532, 0, 266, 200), QRect(532, 200, 266, 200),
      QRect(0, 400, 266, 200), QRect(266, 400, 266, 200), QRect(532, 400, 266, 200)}},
    {3, "columns", {QRect(0, 0, 266, 600), QRect(266, 0, 266, 600), QRect(532, 0, 266, 600)}},
    {3, "rows", {QRect(0, 0, 800, 200), QRect(0, 200, 800, 200), QRect(0, 400, 800, 200)}},
};

// The kind and the count are both needed in the name: three windows occur with all three kinds,
// and GoogleTest requires unique names within a suite.
INSTANTIATE_TEST_SUITE_P(Grids, TileTest, ::testing::ValuesIn(kGrids), [](const auto& info) {
    return JoinName({info.param.kind, NameFromNumber(info.param.windows)});
});

TEST_F(WorkspaceTest, AnimateIntervalIsHeldBetweenOneAndFiveHundred)
{
    // Pairs of the value given and the value read back: values outside the range are moved to its
    // nearest end, not refused.
    const std::pair<int, int> cases[] = {{0, 1}, {1000, 500}, {300, 300}, {-5, 1}};
    for (const auto& [given, stored] : cases) {
        workspace->setAnimateInterval(given);
        EXPECT_EQ(workspace->animateInterval(), stored) << given;
    }
}

TEST_F(WorkspaceTest, MaximizingPutsTheIconAndControlsIntoTheMenuBarAndFitsTheWindow)
{
    AddMany(2);
    // The second window is active at this point, so maximizing the first must activate it as well.
    workspace->maximizeWindow(windows[0]);
    EXPECT_EQ(workspace->windowState(windows[0]), MDIManager::Active | MDIManager::Maximized);
    // The window widget covers the workspace exactly.
    EXPECT_EQ(windows[0]->mapTo(workspace, QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(windows[0]->size(), workspace->size());
    QMenuBar* bar = top->menuBar();
    ASSERT_NE(workspace->iconItem(), nullptr);
    // The icon goes in front of the menu that SetUp added, so it has to be the bar's first action.
    EXPECT_EQ(bar->actions().first(), workspace->iconItem());
    ASSERT_NE(workspace->maximizeControls(), nullptr);
    EXPECT_FALSE(workspace->maximizeControls()->isHidden());
    // Maximized mode is sticky: activating the other window maximizes it instead.
    workspace->activateWindow(windows[1]);
    EXPECT_EQ(workspace->windowState(windows[1]), MDIManager::Active | MDIManager::Maximized);
    EXPECT_EQ(workspace->windowState(windows[0]), MDIManager::Normal);
    // The first window returns to its cascade place, which shows that its normal rectangle was
    // kept while it was maximized.
    EXPECT_EQ(Geometry(0), QRect(20, 40, 308, 230));
    // The restore control ends it.
    workspace->normalizeActiveWindow();
    EXPECT_EQ(workspace->maximizedFrame(), nullptr);
    // The icon item is gone after the restore, whereas the controls still exist and are hidden.
    EXPECT_EQ(workspace->iconItem(), nullptr);
    EXPECT_TRUE(workspace->maximizeControls()->isHidden());
    EXPECT_EQ(Geometry(1), QRect(40, 80, 308, 230));
}

TEST_F(WorkspaceTest, ManyResizesWhileMaximizedRefitOnce)
{
    AddMany(1);
    workspace->maximizeWindow(windows[0]);
    // No events run inside this loop, so the requests pile up; the last one, i = 49, asks for 749
    // by 549.
    for (int i = 0; i < 50; ++i)
        workspace->setFixedSize(700 + i, 500 + i);
    // The refit waits for its timer; the window still has the first size.
    EXPECT_EQ(windows[0]->size(), QSize(800, 600));
    // The wait has to outlast the refit timer; a longer timer in the workspace would need a longer
    // wait here.
    RunEventLoopFor(100);
    EXPECT_EQ(windows[0]->size(), QSize(749, 549));
}

TEST_F(WorkspaceTest, ClosingTheActiveWindowActivatesTheOneBeforeAndTheLastEmpties)
{
    AddMany(3);
    QSignalSpy empty(workspace, &MDIManager::empty);
    workspace->activateWindow(windows[1]);
    workspace->closeActiveWindow();
    Settle();
    EXPECT_TRUE(windows[1].isNull());
    // The list was 0, 1, 2 with 1 active, so the window before it, 0, takes over.
    EXPECT_EQ(workspace->activeWindow(), windows[0].data());
    workspace->closeActiveWindow();
    Settle();
    // Nothing stands before window 0, so the activity passes to the one left after it.
    EXPECT_EQ(workspace->activeWindow(), windows[2].data());
    // Closing the maximized window maximizes its neighbour.
    Add();
    workspace->maximizeWindow(windows[3]);
    workspace->closeActiveWindow();
    Settle();
    // Maximized mode passes on with the close: window 2 was in its normal state and is now the
    // maximized one.
    EXPECT_EQ(workspace->maximizedFrame(), workspace->frameOf(windows[2]));
    workspace->closeActiveWindow();
    Settle();
    // Four windows were closed, but the signal comes just for the last of them.
    EXPECT_EQ(empty.count(), 1);
    EXPECT_EQ(workspace->activeWindow(), nullptr);
    EXPECT_TRUE(workspace->maximizeControls()->isHidden());
}

TEST_F(WorkspaceTest, ARefusedCloseAndAKeptWindowStayListed)
{
    HintedWindow* refusing = Add();
    HintedWindow* kept = Add({}, false);
    refusing->refuse = true;
    workspace->closeWindow(refusing);
    Settle();
    // Normal without Active: the window added later is the active one, and a refused close must
    // not change that.
    EXPECT_EQ(workspace->windowState(refusing), MDIManager::Normal);
    workspace->closeWindow(kept);
    Settle();
    // This window lacks delete-on-close, so the object lives on and its frame is hidden along with
    // it.
    ASSERT_FALSE(windows[1].isNull());
    EXPECT_NE(workspace->frameOf(kept), nullptr);
    EXPECT_TRUE(workspace->frameOf(kept)->isHidden());
    EXPECT_EQ(workspace->activeWindow(), refusing);
    // Showing it brings it back, active.
    kept->show();
    Settle();
    EXPECT_FALSE(workspace->frameOf(kept)->isHidden());
    EXPECT_EQ(workspace->activeWindow(), kept);
}

TEST_F(WorkspaceTest, MinimizingTheLastVisibleWindowWithoutIconsEmpties)
{
    AddMany(2);
    // Without icons a minimized window leaves nothing on the workspace, which is why the second
    // minimize below counts as empty although both windows still exist.
    workspace->setVisibleIcons(false);
    QSignalSpy empty(workspace, &MDIManager::empty);
    workspace->minimizeWindow(windows[1]);
    EXPECT_EQ(workspace->activeWindow(), windows[0].data());
    EXPECT_EQ(empty.count(), 0);
    workspace->minimizeWindow(windows[0]);
    EXPECT_EQ(empty.count(), 1);
    EXPECT_EQ(workspace->activeWindow(), nullptr);
    // Restoring from minimized returns the frame to where it was.
    workspace->raiseWindow(windows[0]);
    EXPECT_EQ(Geometry(0), QRect(20, 40, 308, 230));
    EXPECT_EQ(workspace->activeWindow(), windows[0].data());
}

TEST_F(WorkspaceTest, IconsLineUpAtTheBottomAndNextWindowSkipsThemOnlyWhenBypassing)
{
    AddMany(3);
    workspace->minimizeWindow(windows[0]);
    workspace->minimizeWindow(windows[1]);
    const QList<QWidget*> icons = workspace->icons();
    ASSERT_EQ(icons.size(), 2);
    // Icons are 200 by 24 and run from the left along the bottom edge: y is 600 - 24 = 576, and
    // the second starts where the first ends.
    EXPECT_EQ(icons[0]->geometry(), QRect(0, 576, 200, 24));
    EXPECT_EQ(icons[1]->geometry(), QRect(200, 576, 200, 24));
    workspace->setBypassIcons(true);
    // Both other windows are minimized and skipped, so the search comes round to the window it
    // started from.
    workspace->activateNextWindow();
    EXPECT_EQ(workspace->activeWindow(), windows[2].data());
    workspace->setBypassIcons(false);
    // With icons counted, the window after the last is the first one in the list.
    workspace->activateNextWindow();
    EXPECT_EQ(workspace->activeWindow(), windows[0].data());
    // The minimized window was activated, not shown.
    EXPECT_TRUE(workspace->windowState(windows[0]) & MDIManager::Minimized);
}

struct MenuCase {
    const char* name;
    const char* state;
    // Leaves the minimize and maximize buttons out of the window's flags, which must affect the
    // title bar as well as the menu.
    bool noMinMax;
    // Enabled items 1 to 6 of the shared menu for the active window.
    const char* enabled;
};

class OperationMenuTest : public WorkspaceTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(OperationMenuTest, EnablesItemsByState)
{
    const MenuCase& c = GetParam();
    Qt::WindowFlags flags;
    // CustomizeWindowHint turns off Qt's default set of title bar hints, so just the title and the
    // close button named here remain.
    if (c.noMinMax)
        flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    HintedWindow* window = Add(flags);
    const std::string state = c.state;
    if (state == "maximized")
        workspace->maximizeWindow(window);
    else if (state == "minimized")
        workspace->minimizeWindow(window);
    // The shared menu describes the active window, so the window is activated after its state was
    // changed and before the menu is brought up to date.
    workspace->activateWindow(window);
    // The menu is never opened on screen, so the step that sets its items is called by hand.
    workspace->operationMenuAboutToShow();
    std::string enabled;
    for (QAction* action : workspace->operationMenu()->actions()) {
        // Separators are skipped, so the string has one digit per real item and adding a separator
        // does not shift the expected values.
        if (!action->isSeparator())
            enabled += action->isEnabled() ? '1' : '0';
    }
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(workspace->frameOf(window)->titleBar()->shownButtons().join(QLatin1Char(',')),
              c.noMinMax ? QStringLiteral("close") : QStringLiteral("iconify,maximize,close"));
}

// Compare the first and last rows: without the two buttons the fourth and fifth items go off and
// the rest stay as they are.
const MenuCase kMenus[] = {
    {"normal", "normal", false, "011111"},
    {"maximized", "maximized", false, "100101"},
    {"minimized", "minimized", false, "100011"},
    {"normal_without_min_max", "normal", true, "011001"},
};

INSTANTIATE_TEST_SUITE_P(States, OperationMenuTest, ::testing::ValuesIn(kMenus),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkspaceTest, ActionMenuOfAnInactiveWindowOffersRestoreAndCloseOnly)
{
    AddMany(2);
    // The caller owns the menu that actionMenu returns, unlike the shared operation menu, which
    // stays with the workspace.
    std::unique_ptr<QMenu> menu(windows[0]->actionMenu());
    ASSERT_NE(menu, nullptr);
    std::string enabled;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            enabled += action->isEnabled() ? '1' : '0';
    }
    EXPECT_EQ(enabled, "100011");
    EXPECT_EQ(menu->actions().last()->text(), QStringLiteral("Close\tCtrl+W"));
    // Choosing Close closes that window.
    menu->actions().last()->trigger();
    Settle();
    EXPECT_TRUE(windows[0].isNull());
    // A window that belongs to no workspace has no menu to offer and answers with null.
    HintedWindow outside(nullptr);
    EXPECT_EQ(outside.actionMenu(), nullptr);
}

TEST_F(WorkspaceTest, MovesSnapToTheEdgesAndAnchorsFollowResizes)
{
    AddMany(1);
    MDIChild* frame = workspace->frameOf(windows[0]);
    // Seven pixels from the left edge is near enough to snap to 0. The bottom, 300 + 230 = 530, is
    // 70 away from the edge, so y stays as given.
    frame->move(7, 300);
    EXPECT_EQ(frame->pos(), QPoint(0, 300));
    // At x 483 the frame ends at 791, nine short of the right edge, and is pulled to 492.
    frame->move(800 - 308 - 9, 300);
    EXPECT_EQ(frame->x(), 800 - 308);
    EXPECT_TRUE(frame->anchoredRight());
    workspace->setFixedSize(700, 600);
    QApplication::processEvents();
    // An anchored frame keeps touching the edge: the workspace lost 100 pixels, so x goes from 492
    // to 392.
    EXPECT_EQ(frame->x(), 700 - 308);
}

struct ZoneCase {
    // Measured from the top-left corner of the frame, border and title included.
    QPoint at;
    MDIChild::Mode mode;
    Qt::CursorShape cursor;
};

class ZoneTest : public WorkspaceTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneTest, PicksTheResizeModeAndCursor)
{
    AddMany(1);
    MDIChild* frame = workspace->frameOf(windows[0]);
    EXPECT_EQ(frame->modeAt(GetParam().at), GetParam().mode);
    EXPECT_EQ(MDIChild::cursorFor(GetParam().mode), GetParam().cursor);
}

// The points lie in a 308 by 230 frame. A corner wins over the sides that meet there: (300, 220)
// is 8 from the right and 10 from the bottom, hence BottomRight, while (305, 100) is near the
// right side alone. Away from the border the mode is Move with the ordinary arrow.
const ZoneCase kZones[] = {
    {QPoint(10, 10), MDIChild::TopLeft, Qt::SizeFDiagCursor},
    {QPoint(50, 5), MDIChild::Top, Qt::SizeVerCursor},
    {QPoint(300, 220), MDIChild::BottomRight, Qt::SizeFDiagCursor},
    {QPoint(3, 220), MDIChild::BottomLeft, Qt::SizeBDiagCursor},
    {QPoint(300, 3), MDIChild::TopRight, Qt::SizeBDiagCursor},
    {QPoint(100, 225), MDIChild::Bottom, Qt::SizeVerCursor},
    {QPoint(2, 100), MDIChild::Left, Qt::SizeHorCursor},
    {QPoint(305, 100), MDIChild::Right, Qt::SizeHorCursor},
    {QPoint(100, 100), MDIChild::Move, Qt::ArrowCursor},
};

INSTANTIATE_TEST_SUITE_P(Zones, ZoneTest, ::testing::ValuesIn(kZones), [](const auto& info) {
    return JoinName({NameFromNumber(info.param.at.x()), NameFromNumber(info.param.at.y())});
});

TEST_F(WorkspaceTest, KeyboardSizeInTheLowerRightTurnsIntoBottomLeftOnLeft)
{
    AddMany(1);
    MDIChild* frame = workspace->frameOf(windows[0]);
    // The pointer must be placed before doResize, which picks the corner from it: (250, 200) lies
    // right of and below the middle of the frame, (154, 115).
    QCursor::setPos(frame->mapToGlobal(QPoint(250, 200)));
    frame->doResize();
    EXPECT_TRUE(frame->isKeyboardMode());
    EXPECT_EQ(frame->resizeMode(), MDIChild::BottomRight);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // sendEvent delivers the key to the frame directly, so the test does not depend on which
    // widget has the keyboard focus.
    QApplication::sendEvent(frame, &left);
    EXPECT_EQ(frame->resizeMode(), MDIChild::BottomLeft);
    QKeyEvent done(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return ends the keyboard resize.
    QApplication::sendEvent(frame, &done);
    EXPECT_FALSE(frame->isDragging());
}

struct GeometryCase {
    const char* name;
    QRect given;
    QRect expected;
};

class GeometryTest : public WorkspaceTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryTest, IsHeldOrRefused)
{
    AddMany(1);
    workspace->setWindowGeometry(windows[0], GetParam().given);
    EXPECT_EQ(Geometry(0), GetParam().expected);
    // The remembered normal rectangle must be corrected too, or a later restore would bring the
    // bad geometry back.
    EXPECT_EQ(workspace->frameOf(windows[0])->normalGeometry(), GetParam().expected);
}

// A rectangle wholly outside is refused and the frame keeps its cascade place; the others are
// corrected. One starting at -10 is moved to 0 and cut to the workspace's width of 800, while one
// starting inside at 10 may be larger than the workspace, up to 32767 each way. Negative sizes
// become the least size, 128 by 96.
const GeometryCase kGeometries[] = {
    {"plain", QRect(10, 20, 400, 300), QRect(10, 20, 400, 300)},
    {"top_above", QRect(10, -50, 400, 300), QRect(10, 0, 400, 300)},
    {"wider_than_the_workspace", QRect(-10, 20, 900, 300), QRect(0, 20, 800, 300)},
    {"wholly_outside", QRect(2000, 2000, 400, 300), QRect(20, 40, 308, 230)},
    {"negative_size", QRect(10, 20, -400, -300), QRect(10, 20, 128, 96)},
    {"huge", QRect(10, 20, 1000000000, 1000000000), QRect(10, 20, 32767, 32767)},
};

INSTANTIATE_TEST_SUITE_P(Rectangles, GeometryTest, ::testing::ValuesIn(kGeometries),
                         [](const auto& info) { return std::string(info.param.name); });

// An activated window without focus of its own gives it to the first child that takes it, and
// gets back the child that had it when it was left.
TEST_F(WorkspaceTest, ActivationFocusesTheFirstChildThenTheRememberedOne)
{
    HintedWindow* first = Add();
    auto* central = new QWidget(first);
    // Made first on purpose: it takes no focus, so the activation has to pass over it to reach the
    // first field.
    auto* label = new QLabel(QStringLiteral("no focus"), central);
    auto* made = new QLineEdit(central);
    auto* later = new QLineEdit(central);
    label->setFocusPolicy(Qt::NoFocus);
    first->setCentralWidget(central);
    HintedWindow* second = Add();
    Settle();

    workspace->activateWindow(first);
    Settle();
    EXPECT_EQ(first->focusWidget(), made);

    // Moves the focus away from the first field, so that the last check can tell a remembered
    // child from a fresh search, which would give made again.
    later->setFocus();
    workspace->activateWindow(second);
    Settle();
    EXPECT_EQ(first->focusWidget(), later);  // kept while the window is inactive
    workspace->activateWindow(first);
    Settle();
    EXPECT_EQ(first->focusWidget(), later);
}

// While the active window is maximized, Tab walks its own fields and never reaches the
// windows behind it.
TEST_F(WorkspaceTest, TabWhileMaximizedStaysInsideTheMaximizedWindow)
{
    // Fills a window with line edits made in order, since Qt's Tab order follows creation unless
    // it is changed.
    auto fields = [this](HintedWindow* window, int count) {
        auto* central = new QWidget(window);
        std::vector<QLineEdit*> edits;
        for (int i = 0; i < count; ++i)
            edits.push_back(new QLineEdit(central));
        window->setCentralWidget(central);
        return edits;
    };
    HintedWindow* front = Add();
    const std::vector<QLineEdit*> own = fields(front, 2);
    HintedWindow* behind = Add();
    const std::vector<QLineEdit*> other = fields(behind, 1);
    Settle();
    workspace->activateWindow(front);
    workspace->maximizeWindow(front);
    Settle();
    // QApplication::focusWidget answers for the active top-level window, so without this the
    // checks below could see null.
    top->activateWindow();
    own[1]->setFocus();
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), own[1]);

    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Sent from the last field, the Tab has to wrap to the first one instead of going on to the
    // window behind; Backtab below checks the same wrap the other way.
    QApplication::sendEvent(own[1], &tab);
    EXPECT_EQ(QApplication::focusWidget(), own[0]);
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(own[0], &backtab);
    EXPECT_EQ(QApplication::focusWidget(), own[1]);
    EXPECT_FALSE(other[0]->hasFocus());
}

TEST_F(WorkspaceTest, TwoHundredWindowsAndATinyWorkspaceArrangeWithoutHarm)
{
    AddMany(200);
    workspace->cascade();
    workspace->tile();
    workspace->minimizeAllWindows();
    EXPECT_EQ(workspace->icons().size(), 200);
    workspace->restoreAllWindows();
    // One pixel shared among 200 rows comes to 0 in whole numbers, so the arrangements below meet
    // sizes of nothing. What is checked is that they finish and that no window is lost.
    workspace->setFixedSize(1, 1);
    QApplication::processEvents();
    workspace->cascade();
    workspace->tile();
    workspace->tileHorizontal();
    workspace->arrangeIcons();
    EXPECT_EQ(workspace->windowList().size(), 200);
}

TEST_F(WorkspaceTest, AnAnimationWhoseWindowGoesEndsQuietly)
{
    AddMany(2);
    workspace->setAnimation(true);
    workspace->setAnimateInterval(100);
    QPointer<HintedWindow> doomed = windows[1];
    // Set before the minimize, to fire 20 ms into a 100 ms animation. Settle does not wait that
    // long, so the test counts on events being run during minimizeWindow. The guarded pointer
    // makes the deletion harmless if the window has already gone.
    QTimer::singleShot(20, [doomed] { delete doomed.data(); });
    workspace->minimizeWindow(windows[1]);
    Settle();
    EXPECT_TRUE(doomed.isNull());
    EXPECT_EQ(workspace->activeWindow(), windows[0].data());
}

// A plain widget made with the workspace as parent gets a frame of its own: shown at once
// (adopted as it shows), or built and shown later (adopted only then); the workspace's own
// parts and pop-ups of its own are no windows.
TEST_F(WorkspaceTest, PlainChildWidgetsAreFramedAndAdoptedWhenTheyShow)
{
    AddMany(1);
    auto* atOnce = new QLabel(QStringLiteral("made and shown"), workspace);
    atOnce->setWindowTitle(QStringLiteral("Plain"));
    atOnce->resize(200, 100);
    atOnce->show();
    Settle();
    MDIChild* frame = workspace->frameOf(atOnce);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(atOnce->parentWidget(), frame);
    EXPECT_TRUE(frame->isVisible());
    // The second cascade place: framed plain widgets are counted together with the window added
    // above.
    EXPECT_EQ(frame->geometry().topLeft(), QPoint(40, 80));
    EXPECT_EQ(workspace->activeWindow(), atOnce);
    EXPECT_EQ(frame->titleBar()->text(), QStringLiteral("Plain"));

    auto* later = new QLineEdit(workspace);
    // Gives the workspace a turn to notice its new child before the checks.
    Settle();
    // Wrapped but not shown: no window of the list yet.
    EXPECT_EQ(workspace->windowList().size(), 2);
    EXPECT_FALSE(later->isVisible());
    later->show();
    Settle();
    ASSERT_NE(workspace->frameOf(later), nullptr);
    EXPECT_TRUE(workspace->frameOf(later)->isVisible());
    EXPECT_EQ(workspace->windowList().size(), 3);
    EXPECT_EQ(workspace->activeWindow(), later);

    auto* popup = new QMenu(workspace);
    Settle();
    EXPECT_EQ(workspace->frameOf(popup), nullptr);
    // Icons of minimized frames stay icons.
    workspace->minimizeWindow(atOnce);
    Settle();
    EXPECT_EQ(workspace->frameList().size(), 3);
    // Closing the plain widget's frame takes it off the list.
    delete atOnce;
    Settle();
    EXPECT_EQ(workspace->frameList().size(), 2);
}

}  // namespace
}  // namespace tirel::test
