// tests/ui/tst_TirelView.cpp
// The document view: clicks on links at release time, drags, the scrolling keys, the wheel and the link tool tip.
#include "tests/support/EventLoop.h"
#include "layout/devices/OutputDevice.h"
#include "ui/view/LinkToolTip.h"
#include "ui/view/TirelView.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tirel::test {
namespace {

// Writes down the mouse calls that reach it.
class RecordingDevice : public OutputDevice {
public:
    RecordingDevice() : OutputDevice(nullptr, 2) {}
    void MouseDown(int x, int y, bool, bool) override { calls.push_back(Line("down", x, y)); }
    void MouseUp(int x, int y, bool, bool) override { calls.push_back(Line("up", x, y)); }
    // Moves are swallowed, so calls holds presses and releases only.
    void MouseMove(int, int, bool, bool) override {}
    static std::string Line(const char* what, int x, int y)
    {
        return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y);
    }
    std::vector<std::string> calls;
};

// A view whose contents hold one link in the rectangle (0, 0)-(99, 99).
class LinkView : public TirelView {
public:
    LinkView(OutputDevice* device, QStackedWidget* stack) : TirelView(device, stack, "view") {}

protected:
    // withFragment only changes the text of the address, not the hit test. Outside the rectangle
    // the null string means no link.
    QString linkAt(const QPoint& point, bool withFragment) override
    {
        if (point.x() < 0 || point.y() < 0 || point.x() >= 100 || point.y() >= 100)
            return {};
        return withFragment ? QStringLiteral("http://127.0.0.1/l.html#f") : QStringLiteral("http://127.0.0.1/l.html");
    }
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stack.resize(400, 300);
        view = new LinkView(&device, &stack);
        stack.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&stack));
    }

    QWidget* Viewport() { return view->viewport(); }

    // Members are destroyed in reverse order, so the stack goes before the device whose address
    // the view was given.
    RecordingDevice device;
    QStackedWidget stack;
    LinkView* view = nullptr;
};

// Both lists hold all calls so far, not only the new ones, which is why a press that was delivered
// at once shows up again in afterRelease.
struct ClickCase {
    const char* name;
    QPoint press;
    QPoint move;  // (-1, -1): no move
    QPoint release;
    std::vector<std::string> afterPress;
    std::vector<std::string> afterRelease;
};

class ClickTest : public ViewTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, DeliversPressAndReleaseAsTheLinkRuleSays)
{
    const ClickCase& c = GetParam();
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, c.press);
    EXPECT_EQ(device.calls, c.afterPress);
    if (c.move != QPoint(-1, -1))
        QTest::mouseMove(Viewport(), c.move);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, c.release);
    EXPECT_EQ(device.calls, c.afterRelease);
    // Whether the press ended as a click, as a drag or off the link, the release must leave no
    // drag waiting.
    EXPECT_FALSE(view->isDragPending());
}

// Well past the start-drag distance (10 pixels by default).
constexpr int kFar = 60;

// In the link rows the press point (10, 10) never reaches the device: both calls of a click carry
// the release point, as in "down 12 11". The last row presses at 150, outside the link's 100
// pixels, so its press is delivered at once with its own position.
const ClickCase kClickCases[] = {
    // A click on a link reaches the document as press and release together at the release.
    {"link_click", {10, 10}, {-1, -1}, {12, 11}, {}, {"down 12 11", "up 12 11"}},
    {"link_small_move", {10, 10}, {11, 10}, {11, 10}, {}, {"down 11 10", "up 11 10"}},
    // A move past the drag distance starts a drag: neither press nor release arrives.
    {"link_drag", {10, 10}, {10 + kFar, 10}, {10 + kFar, 10}, {}, {}},
    {"no_link", {150, 150}, {-1, -1}, {160, 150}, {"down 150 150"}, {"down 150 150", "up 160 150"}},
};

INSTANTIATE_TEST_SUITE_P(Mouse, ClickTest, ::testing::ValuesIn(kClickCases),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(ViewTest, PressPositionsAreContentsPositions)
{
    // The contents are enlarged first so that there is room to scroll. The viewport point (150,
    // 150) plus the scroll position (30, 40) gives (180, 190), which is also outside the link, so
    // the press arrives without waiting for the release.
    view->resizeContents(2000, 2000);
    view->setContentsPos(30, 40);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_EQ(device.calls, (std::vector<std::string> {"down 180 190", "up 180 190"}));
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QPoint start;
    // Expected position; -1 stands for "contents height - visible height", -2 for the
    // visible width, -3 for the visible height.
    QPoint expected;
};

class KeyTest : public ViewTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, ScrollsAsTheKeyTableSays)
{
    const KeyCase& c = GetParam();
    // Contents larger than the view in both directions keep the expected positions from being cut
    // off at the far edges.
    view->resizeContents(2000, 5000);
    view->setContentsPos(c.start.x(), c.start.y());
    QTest::keyClick(view, c.key, c.modifiers);
    // Some expected positions depend on the real visible size, so the table uses negative markers
    // for them. No row expects a negative position, so the markers cannot clash with one.
    auto resolve = [this](int value) {
        if (value == -1)
            return view->contentsHeight() - view->visibleHeight();
        if (value == -2)
            return view->visibleWidth();
        if (value == -3)
            return view->visibleHeight();
        return value;
    };
    EXPECT_EQ(view->contentsX(), resolve(c.expected.x()));
    EXPECT_EQ(view->contentsY(), resolve(c.expected.y()));
}

// The two page-up rows count on a visible area of exactly 400 x 300, the size given to the stack:
// 1000 - 300 is 700. End and Home also set the horizontal position back to 0, and an arrow key
// moves by 10 pixels without going below 0.
const KeyCase kKeyCases[] = {
    {"page_down", Qt::Key_PageDown, {}, {0, 0}, {0, -3}},
    {"page_up", Qt::Key_PageUp, {}, {0, 1000}, {0, 1000 - 300}},
    {"control_page_down", Qt::Key_PageDown, Qt::ControlModifier, {0, 0}, {-2, 0}},
    {"control_page_up", Qt::Key_PageUp, Qt::ControlModifier, {1000, 0}, {1000 - 400, 0}},
    {"end", Qt::Key_End, {}, {50, 20}, {0, -1}},
    {"home", Qt::Key_Home, {}, {50, 2000}, {0, 0}},
    {"down", Qt::Key_Down, {}, {0, 0}, {0, 10}},
    {"up", Qt::Key_Up, {}, {0, 100}, {0, 90}},
    {"right", Qt::Key_Right, {}, {0, 0}, {10, 0}},
    {"left", Qt::Key_Left, {}, {100, 0}, {90, 0}},
    {"up_at_top", Qt::Key_Up, {}, {0, 0}, {0, 0}},
    {"letter_ignored", Qt::Key_A, {}, {5, 5}, {5, 5}},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Sends one wheel step (down for a negative delta) to the viewport; whether it was taken.
bool Wheel(QWidget* viewport, int delta)
{
    // Only the angle delta is filled in; the pixel delta stays null, as for a mouse wheel with
    // plain steps.
    QWheelEvent event(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
    return event.isAccepted();
}

TEST_F(ViewTest, WheelScrollsByALineUnlessTheVerticalBarIsAlwaysOff)
{
    view->resizeContents(400, 5000);
    // Only the first argument differs between the two halves. With it set, one step of 120 moves
    // the contents by 10 pixels; without it the event is not accepted and the contents stay,
    // although they are far taller than the view.
    view->SetScrollBarsOn(true, false);
    EXPECT_TRUE(Wheel(Viewport(), -120));
    EXPECT_EQ(view->contentsY(), 10);
    EXPECT_TRUE(Wheel(Viewport(), 120));
    EXPECT_EQ(view->contentsY(), 0);
    view->SetScrollBarsOn(false, false);
    view->resizeContents(400, 5000);
    EXPECT_FALSE(Wheel(Viewport(), -120));
    EXPECT_EQ(view->contentsY(), 0);
}

struct TipCase {
    const char* name;
    QPoint point;
    bool shows;
};

class TipTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(TipTest, ShowsInsideItsRectangleEdgesIncluded)
{
    QWidget widget;
    widget.resize(200, 200);
    LinkToolTip tip(&widget);
    // A QRect of width 50 from x 10 covers 10 to 59, and of height 30 from y 20 covers 20 to 49.
    // Points at 59 and 49 are therefore inside, 60 and 50 outside.
    tip.setTip(QStringLiteral("http://127.0.0.1/"), QRect(10, 20, 50, 30));
    EXPECT_EQ(tip.maybeTip(GetParam().point), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Tip, TipTest,
                         ::testing::Values(TipCase {"inside", {30, 30}, true}, TipCase {"top_left", {10, 20}, true},
                                           TipCase {"right_edge", {59, 30}, true},
                                           TipCase {"bottom_edge", {30, 49}, true},
                                           TipCase {"past_right", {60, 30}, false},
                                           TipCase {"past_bottom", {30, 50}, false}),
                         [](const ::testing::TestParamInfo<TipCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tirel::test
