// tests/ui/tst_WindowBar.cpp
// The window bar: titles shortened at the end and in the centre, presses, releases and keys, tiled rows and the overflow menu, drops, the context menu and the placement menu's properties entry.
#include "tests/net/NetFixture.h"
#include "tests/support/TestNames.h"
#include "ui/dnd/DndFilter.h"
#include "ui/dnd/TirelDrag.h"
#include "ui/toolbars/CommonToolBar.h"
#include "ui/toolbars/ToolArrowButton.h"
#include "ui/windowbar/WindowButton.h"
#include "ui/windowbar/WindowButtonManager.h"
#include "ui/windowbar/WindowToolBar.h"

#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tirel::test {
namespace {

// Measures with the plain one-argument `boundingRect`, so an ampersand counts as a letter here.
// The exact-width search further down measures through the rectangle overload with
// `Qt::TextShowMnemonic` instead.
int Width(const WindowButton& button, const QString& text)
{
    return button.fontMetrics().boundingRect(text).width();
}

// Tests call `Make` first: until then `bar` is null and `Button` has nothing to ask. The widgets
// in `windows` are never shown; their addresses are what the bar's calls and signals use to tell
// one window from another.
class WindowBarTest : public NetFixture {
protected:
    // The main window goes first and takes the bar and its buttons with it, while the widgets
    // those buttons stand for still exist. The base class is torn down last, after everything
    // built on it is gone.
    void TearDown() override
    {
        main.reset();
        windows.clear();
        NetFixture::TearDown();
    }
    // `width` is the width given to the button manager; the main window gets 40 pixels more so the
    // bar has room around it. Titles count from one while indexes count from zero, so `windows[0]`
    // is "Window 1". The returned reference is good until `main` is reset.
    WindowButtonManager& Make(int count, int width = 800)
    {
        main = std::make_unique<QMainWindow>();
        bar = new WindowToolBar(QStringLiteral("Window bar"), main.get());
        main->addToolBar(bar);
        for (int i = 0; i < count; ++i)
            Add(QStringLiteral("Window %1").arg(i + 1));
        main->resize(width + 40, 300);
        main->show();
        Resize(width);
        return *bar->manager();
    }
    // Keeps `windows` and the bar's buttons in the same order, which lets the tests use one index
    // for both. Moving the `unique_ptr` into the vector leaves the widget's address unchanged, so
    // the pointer already given to the bar stays right.
    void Add(const QString& title)
    {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(title);
        bar->addButton(window.get());
        bar->setButtonText(window.get(), title);
        windows.push_back(std::move(window));
    }
    // Raises the height to the size hint when it is smaller but never lowers it. The direct
    // `updateLayout` call matters when the size is already the requested one, because Qt then
    // sends no resize event.
    void Resize(int width)
    {
        WindowButtonManager& manager = *bar->manager();
        manager.resize(width, std::max(manager.height(), manager.sizeHint().height()));
        manager.updateLayout();
    }
    // `QList::value` gives a null pointer for an index out of range, so a caller that dereferences
    // the result must know the button exists.
    WindowButton* Button(int index) const { return bar->manager()->buttons().value(index); }

    std::unique_ptr<QMainWindow> main;
    // Owned by `main` through Qt's parent link, so it must not be deleted here and dangles once
    // `main` is reset.
    WindowToolBar* bar = nullptr;
    std::vector<std::unique_ptr<QWidget>> windows;
};

// Shortened titles fill the text space up to its right edge: the shown text fits, one more dot
// would not, the head is the title's start and (in the centre) the end its end.
struct ShortenCase {
    const char* name;
    int repeat;  // the title is "Tirel window title " this many times, then "END"
    bool center;
    bool shortened;
};

// The repeated phrase is 19 characters long, so 0, 3 and 530 repeats give titles of 3, 60 and
// 10073 characters.
const ShortenCase kShortenings[] = {
    {"short title stays whole", 0, false, false},
    {"long title cut at the end", 3, false, true},
    {"long title cut in the centre", 3, true, true},
    {"ten thousand characters at the end", 530, false, true},
    {"ten thousand characters in the centre", 530, true, true},
};

class WindowBarShortenTest : public WindowBarTest, public ::testing::WithParamInterface<ShortenCase> {};

TEST_P(WindowBarShortenTest, ShownTextFillsTheSpace)
{
    Make(1);
    WindowButton& button = *Button(0);
    QString title;
    for (int i = 0; i < GetParam().repeat; ++i)
        title += QStringLiteral("Tirel window title ");
    title += QStringLiteral("END");
    // The mode is set before the title, so the shown text comes from a title set with the mode
    // already in force.
    bar->manager()->setShortenInCenter(GetParam().center);
    bar->setButtonText(windows[0].get(), title);
    const QString shown = button.displayText();
    EXPECT_EQ(button.title(), title);
    // A title that fits has no dots to look for, so the checks below would fail on it.
    if (!GetParam().shortened) {
        EXPECT_EQ(shown, title);
        return;
    }
    const int space = button.textSpace();
    EXPECT_LE(Width(button, shown), space) << shown.toStdString();
    // The title itself has no dots, so the first match is where the shortening starts. The
    // assertion after it rejects both -1, no dots at all, and 0, a text with no head left.
    const qsizetype dots = shown.indexOf(QStringLiteral("..."));
    ASSERT_GT(dots, 0) << shown.toStdString();
    EXPECT_TRUE(title.startsWith(shown.left(dots)));
    if (GetParam().center) {
        // The run can be longer than three dots, since dots fill up the leftover pixels. For a
        // shown text of "Tirel w....e END", `dots` is 7 and `tail` ends at 11, leaving "Tirel w"
        // as the head and "e END" as the end.
        qsizetype tail = dots;
        while (tail < shown.size() && shown[tail] == QLatin1Char('.'))
            ++tail;
        EXPECT_TRUE(title.endsWith(shown.mid(tail))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("END"))) << shown.toStdString();
        // The extra dot goes in at the end of the run, so the head and the end stay as shown and
        // the width grows by a dot alone.
        const QString more = shown.left(tail) + QLatin1Char('.') + shown.mid(tail);
        EXPECT_GT(Width(button, more), space);
    } else {
        EXPECT_TRUE(shown.endsWith(QStringLiteral("...")));
        EXPECT_GT(Width(button, shown + QLatin1Char('.')), space);
        // One more character of the title would not have fitted before the dots.
        EXPECT_GT(Width(button, title.left(dots + 1)), space - Width(button, QStringLiteral("...")));
    }
}

INSTANTIATE_TEST_SUITE_P(WindowBar, WindowBarShortenTest, ::testing::ValuesIn(kShortenings), NameField());

// Pins the boundary: a title fits only when it is narrower than the space, and one of equal width
// is already shortened.
TEST_F(WindowBarTest, TitleExactlyAsWideAsTheSpaceIsShortened)
{
    Make(1);
    WindowButton& button = *Button(0);
    const int space = button.textSpace();
    // A title of n wide and m narrow letters measuring exactly the space.
    QString exact;
    // Narrow letters alone may step over the wanted width, so each count of wide letters gives
    // another starting point. Once a candidate is too wide, more narrow letters cannot help and
    // the inner loop stops. A match ends both loops, the outer one because `exact` is no longer
    // empty.
    for (int wide = 0; wide < 40 && exact.isEmpty(); ++wide) {
        for (int narrow = 0; narrow < 80; ++narrow) {
            const QString candidate = QString(wide, QLatin1Char('W')) + QString(narrow, QLatin1Char('i'));
            const int width =
                button.fontMetrics().boundingRect(QRect(0, 0, 10000, 100), Qt::TextShowMnemonic, candidate).width();
            if (width == space) {
                exact = candidate;
                break;
            }
            if (width > space)
                break;
        }
    }
    // Whether such a title exists depends on the font's letter widths, so a font without one skips
    // the test instead of failing it.
    if (exact.isEmpty())
        GTEST_SKIP() << "no title of exactly " << space << " pixels in this font";
    bar->setButtonText(windows[0].get(), exact);
    EXPECT_NE(button.displayText(), exact);
    EXPECT_TRUE(button.displayText().contains(QStringLiteral("...")));
    // One letter less takes the title below the space, so it must appear whole again.
    exact.chop(1);
    bar->setButtonText(windows[0].get(), exact);
    EXPECT_EQ(button.displayText(), exact);
}

TEST_F(WindowBarTest, EmptyTitleAndTheIconNarrowTheSpace)
{
    Make(1);
    WindowButton& button = *Button(0);
    bar->setButtonText(windows[0].get(), QString());
    EXPECT_EQ(button.displayText(), QString());
    EXPECT_EQ(button.width(), WindowButton::kWidth);
    // The window was given no icon, yet its button must have one, or the next check would not
    // measure the icon's share.
    ASSERT_FALSE(button.pixmap().isNull());
    // The 7 is taken off with or without an icon, while the 4 comes off only together with the
    // icon's width. An icon 16 pixels wide would therefore cost 20 pixels of text.
    EXPECT_EQ(button.textSpace(), WindowButton::kWidth - 7 - button.pixmap().width() - 4);
    button.setPixmap(QPixmap());
    EXPECT_EQ(button.textSpace(), WindowButton::kWidth - 7);
    const int textHeight = button.fontMetrics().boundingRect(QStringLiteral("XXXX")).height();
    // The eighth is an integer division: a text height of 15 gives 15 + 1 + 10 = 26, and 16 gives
    // 16 + 2 + 10 = 28.
    EXPECT_EQ(button.sizeHint().height(), textHeight + textHeight / 8 + 10);
}

// Clicks and releases: what the bar reports and which buttons end up on.
TEST_F(WindowBarTest, ClickingAnotherButtonAsksForItsWindowAndTheActiveOneMinimizes)
{
    // The bar only asks through `clicked`, with the window first and then true to activate or
    // false to minimize. The test answers with `setActive`, as the main window would.
    WindowButtonManager& manager = Make(3);
    QSignalSpy clicked(bar, &WindowToolBar::clicked);
    bar->setActive(windows[0].get(), true);
    QTest::mouseClick(Button(1), Qt::LeftButton, Qt::NoModifier, Button(1)->rect().center());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].value<QWidget*>(), windows[1].get());
    EXPECT_TRUE(clicked[0][1].toBool());
    EXPECT_TRUE(Button(1)->isChecked());
    // Until the main window reports the window active the old one stays on too.
    EXPECT_TRUE(Button(0)->isChecked());
    // This call settles the state: the clicked button is now the one that is on and bold, and the
    // old one is switched off.
    bar->setActive(windows[1].get(), true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Button(i)->isChecked(), i == 1) << i;
        EXPECT_EQ(Button(i)->font().bold(), i == 1) << i;
    }
    QTest::mouseClick(Button(1), Qt::LeftButton, Qt::NoModifier, Button(1)->rect().center());
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[1][0].value<QWidget*>(), windows[1].get());
    EXPECT_FALSE(clicked[1][1].toBool());
    // Unknown windows change nothing.
    QWidget stranger;
    bar->setActive(&stranger, true);
    bar->setButtonText(&stranger, QStringLiteral("x"));
    bar->removeButton(&stranger);
    EXPECT_EQ(manager.buttons().size(), 3);
}

// A press alone must not report anything; the report depends on where the release happens. The
// point (-20, -20) lies outside the button, so the press is given up and the button is left
// neither down nor on.
TEST_F(WindowBarTest, PressMovedOffAndReleasedLeavesTheButtonOffAndSaysNothing)
{
    Make(2);
    QSignalSpy clicked(bar, &WindowToolBar::clicked);
    WindowButton* button = Button(1);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    EXPECT_TRUE(button->isDown());
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    EXPECT_EQ(clicked.size(), 0);
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(button->isChecked());
    // The right button neither presses nor clicks; it opens the menu.
    QTest::mouseClick(Button(0), Qt::MiddleButton, Qt::NoModifier, Button(0)->rect().center());
    EXPECT_EQ(clicked.size(), 0);
}

struct KeyCase {
    const char* name;
    int from;
    Qt::Key key;
    int focus;
};

// The indexes belong to a bar of three buttons and wrap at both ends: one step on from 2 gives 3,
// which becomes 0, and one step back from 0 becomes 2.
const KeyCase kKeys[] = {
    {"right moves on", 0, Qt::Key_Right, 1},
    {"down moves on", 1, Qt::Key_Down, 2},
    {"right on the last wraps to the first", 2, Qt::Key_Right, 0},
    {"left on the first wraps to the last", 0, Qt::Key_Left, 2},
    {"up moves back", 2, Qt::Key_Up, 1},
};

class WindowBarKeyTest : public WindowBarTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowBarKeyTest, ArrowsWalkTheButtons)
{
    Make(3);
    main->activateWindow();
    Button(GetParam().from)->setFocus();
    QTest::keyClick(Button(GetParam().from), GetParam().key);
    // The window's focus widget: an offscreen window need not be the active one.
    EXPECT_EQ(main->focusWidget(), Button(GetParam().focus));
}

INSTANTIATE_TEST_SUITE_P(WindowBar, WindowBarKeyTest, ::testing::ValuesIn(kKeys), NameField());

// Nothing calls `setActive` between the two keys, so the first button still belongs to the active
// window when Space arrives. That is why the second report carries false although the first asked
// for another window.
TEST_F(WindowBarTest, ReturnAsksForTheWindowAndSpaceOnTheActiveOneMinimizes)
{
    Make(2);
    QSignalSpy clicked(bar, &WindowToolBar::clicked);
    bar->setActive(windows[0].get(), true);
    QTest::keyClick(Button(1), Qt::Key_Return);
    QTest::keyClick(Button(0), Qt::Key_Space);
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[0][0].value<QWidget*>(), windows[1].get());
    EXPECT_TRUE(clicked[0][1].toBool());
    EXPECT_EQ(clicked[1][0].value<QWidget*>(), windows[0].get());
    EXPECT_FALSE(clicked[1][1].toBool());
}

TEST_F(WindowBarTest, SingleButtonLeavesArrowsToTheButton)
{
    WindowButtonManager& manager = Make(1);
    // With no other button to go to, `moveFocus` returns false.
    EXPECT_FALSE(manager.moveFocus(Button(0), true));
}

// Rows when tiled; the bar's height follows them.
struct TileCase {
    const char* name;
    int buttons;
    int perRow;  // the manager is this many buttons wide, plus a few pixels
    int rows;
};

// A last row that is only partly filled counts in full: seven buttons at three per row make 3 + 3
// + 1, so three rows. An empty bar still counts as one row.
const TileCase kTiles[] = {
    {"one row when all fit", 3, 3, 1},
    {"seven in rows of three", 7, 3, 3},
    {"one per row", 4, 1, 4},
    {"none", 0, 2, 1},
};

class WindowBarTileTest : public WindowBarTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(WindowBarTileTest, RowsAndSizeHint)
{
    // `Make` lays the buttons out untiled. The second `Resize` below is needed because tiling
    // changes the size hint, and the manager's height has to follow it.
    WindowButtonManager& manager = Make(GetParam().buttons, GetParam().perRow * WindowButton::kWidth + 5);
    manager.setTileButtons(true);
    Resize(GetParam().perRow * WindowButton::kWidth + 5);
    EXPECT_EQ(manager.rows(), GetParam().rows);
    if (GetParam().buttons == 0) {
        // Without a button to measure, the height comes from the font instead of a button's size
        // hint.
        EXPECT_EQ(manager.sizeHint(), QSize(100, manager.fontMetrics().height() + 11));
        return;
    }
    const int height = Button(0)->sizeHint().height();
    EXPECT_EQ(manager.sizeHint(), QSize(100, height * GetParam().rows));
    EXPECT_GE(bar->sizeHint().height(), manager.sizeHint().height() + 4);
    const WindowButton* last = Button(GetParam().buttons - 1);
    // Rows start at zero, so with seven buttons in three rows the last one begins two button
    // heights down.
    EXPECT_EQ(last->geometry().top(), height * (GetParam().rows - 1));
    EXPECT_FALSE(last->isHidden());
    // Both a missing arrow and a hidden one mean that nothing overflows.
    EXPECT_TRUE(manager.arrow() == nullptr || manager.arrow()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(WindowBar, WindowBarTileTest, ::testing::ValuesIn(kTiles), NameField());

TEST_F(WindowBarTest, OverflowArrowListsTheButtonsCutOffAndChoosesOne)
{
    // Five buttons in 300 pixels: the third overflows, the fourth and fifth hide.
    WindowButtonManager& manager = Make(5, 300);
    ASSERT_NE(manager.arrow(), nullptr);
    EXPECT_FALSE(manager.arrow()->isHidden());
    // The arrow takes the last 20 pixels of the 300, so it begins at 280.
    EXPECT_EQ(manager.arrow()->geometry(), QRect(280, 0, 20, Button(0)->sizeHint().height()));
    // The third button stays visible although it is cut off, and therefore appears in the menu as
    // well as on the bar.
    EXPECT_FALSE(Button(2)->isHidden());
    EXPECT_TRUE(Button(3)->isHidden());
    EXPECT_TRUE(Button(4)->isHidden());
    bar->setActive(windows[4].get(), true);
    // Filling the menu by a direct call lets its entries be read without opening it.
    manager.setupArrowMenu();
    QStringList listed;
    std::vector<bool> checked;
    for (QAction* action : manager.arrow()->menu()->actions()) {
        listed << action->text();
        checked.push_back(action->isChecked());
    }
    EXPECT_EQ(listed, QStringList({"Window 3", "Window 4", "Window 5"}));
    EXPECT_EQ(checked, std::vector<bool>({false, false, true}));
    QSignalSpy clicked(bar, &WindowToolBar::clicked);
    // The menu starts at the third button, so entry 1 is "Window 4" and stands for `windows[3]`.
    manager.arrow()->menu()->actions()[1]->trigger();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].value<QWidget*>(), windows[3].get());
    EXPECT_TRUE(clicked[0][1].toBool());
    // Wide enough again: the arrow goes.
    Resize(5 * WindowButton::kWidth + 10);
    EXPECT_TRUE(manager.arrow()->isHidden());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Button(i)->isHidden()) << i;
}

TEST_F(WindowBarTest, TinyWidthsAndManyWindowsDoNotBreakTheLayout)
{
    WindowButtonManager& manager = Make(200, 1);
    manager.setTileButtons(true);
    for (int width : {0, 1, 124, 125, 126})
        Resize(width);
    // The last width tried was 126, where one button goes on each row, so 200 buttons make 200
    // rows.
    EXPECT_EQ(manager.rows(), 200);
    manager.setTileButtons(false);
    Resize(0);
    ASSERT_NE(manager.arrow(), nullptr);
    EXPECT_FALSE(manager.arrow()->isHidden());
    // Clearing the bar must also hide the arrow, which was showing just before. The widgets
    // themselves stay alive in `windows`.
    bar->removeAllButtons();
    EXPECT_TRUE(manager.buttons().isEmpty());
    EXPECT_TRUE(manager.arrow()->isHidden());
}

TEST_F(WindowBarTest, BarDockedAtTheSideGivesTheButtonsItsWholeHeight)
{
    WindowButtonManager& manager = Make(5);
    main->resize(800, 600);
    // Adding a bar the window already has moves it to the new area. The event loop must then run
    // once, so that the new orientation and size reach the manager before they are checked.
    main->addToolBar(Qt::LeftToolBarArea, bar);
    QApplication::processEvents();
    EXPECT_EQ(manager.orientation(), Qt::Vertical);
    EXPECT_GT(manager.height(), 400);
    manager.updateLayout();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Button(i)->isHidden()) << i;
    EXPECT_TRUE(manager.arrow() == nullptr || manager.arrow()->isHidden());
}

TEST_F(WindowBarTest, VerticalBarStacksButtons)
{
    WindowButtonManager& manager = Make(3);
    // Sets the orientation on the manager itself, without docking the bar, so the stacking is
    // checked apart from the main window's layout.
    manager.setOrientation(Qt::Vertical);
    manager.resize(WindowButton::kWidth, 600);
    manager.updateLayout();
    const int height = Button(0)->sizeHint().height();
    // The expected left edge is read from the button itself, so the comparison really checks the
    // top: button 2 starts at twice the button height.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Button(i)->geometry().topLeft(), QPoint(Button(i)->geometry().left(), i * height)) << i;
    // The fixed 100 is now the height; in a horizontal bar it is the width.
    EXPECT_EQ(manager.sizeHint(), QSize(WindowButton::kWidth, 100));
}

// Drops: the first address opens in the button's window, the others anew; on the bar all anew.
class WindowBarDropTest : public WindowBarTest {
protected:
    // The probe is set on the class, not on an object, so it outlives a test. `TearDown` therefore
    // clears it again, or the answer of false would carry over into later tests.
    void SetUp() override
    {
        WindowBarTest::SetUp();
        DndFilter::setControlProbe([] { return false; });
    }
    void TearDown() override
    {
        DndFilter::setControlProbe(nullptr);
        WindowBarTest::TearDown();
    }
    // Sends the enter and the drop; true when the drop was accepted.
    static bool Drop(QWidget* target, const QByteArray& list)
    {
        // The events keep only a pointer to the data, so it has to outlive both of them.
        QMimeData data;
        data.setData(QString::fromLatin1(TirelDrag::kUriList), list);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The flag is cleared beforehand so that true can only come from the target accepting the
        // event. The drop below does the same.
        enter.setAccepted(false);
        QApplication::sendEvent(target, &enter);
        // A refused enter ends the drag, so no drop is sent; false from this helper can mean
        // either step was refused.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
};

TEST_F(WindowBarDropTest, ThreeAddressesOnAButtonTargetTheWindowOnce)
{
    Make(2);
    QSignalSpy dropped(bar, &WindowToolBar::urlDropped);
    EXPECT_TRUE(Drop(Button(1), "http://127.0.0.1/a\r\nhttp://127.0.0.1/b\r\nhttp://127.0.0.1/c\r\n"));
    // One signal is sent per address. The first carries the button's window and the other two a
    // null target, which asks for a new window, so later addresses do not replace the page the
    // first one opened.
    ASSERT_EQ(dropped.size(), 3);
    EXPECT_EQ(dropped[0][0].toString(), "http://127.0.0.1/a");
    EXPECT_EQ(dropped[0][1].value<QObject*>(), windows[1].get());
    EXPECT_EQ(dropped[1][1].value<QObject*>(), nullptr);
    EXPECT_EQ(dropped[2][1].value<QObject*>(), nullptr);
    EXPECT_FALSE(Button(1)->isDragOver());
}

TEST_F(WindowBarDropTest, DropsOnTheBarOpenAnewAndScriptAddressesAreIgnored)
{
    WindowButtonManager& manager = Make(1);
    QSignalSpy dropped(bar, &WindowToolBar::urlDropped);
    // Of the three addresses the script one is left out, so the file address becomes the second
    // signal. Both have a null target because the drop landed on the manager and not on a button.
    EXPECT_TRUE(Drop(&manager, "http://127.0.0.1/a\r\njavascript:alert(1)\r\nfile:///tmp/x\r\n"));
    ASSERT_EQ(dropped.size(), 2);
    EXPECT_EQ(dropped[0][1].value<QObject*>(), nullptr);
    EXPECT_EQ(dropped[1][0].toString(), "file:///tmp/x");
    // A list with nothing usable in it is refused altogether, and the count stays at two.
    EXPECT_FALSE(Drop(Button(0), "javascript:alert(1)\r\n"));
    EXPECT_EQ(dropped.size(), 2);
}

// The placement menu every bar builds on: its rows and where a bar's own entries go.
TEST_F(WindowBarTest, PlacementMenuOfATopAndBottomBarPutsPropertiesAtSix)
{
    Make(1);
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // The menu comes back as a plain pointer, and here the caller takes charge of deleting it.
    std::unique_ptr<QMenu> menu(bar->createMenu());
    QStringList rows;
    // An unnamed separator is written as "|"; one with a text keeps its text in the list.
    for (QAction* action : menu->actions())
        rows << (action->isSeparator() && action->text().isEmpty() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(rows, QStringList({"Window bar", "|", "&Top", "&Bottom", "&Off", "|", "&Properties..."}));
    // Counted from zero with separators included, this is the place of the properties row in the
    // list above. With more areas allowed the rows before it grow and the index moves.
    EXPECT_EQ(bar->propertiesIndex(), 6);
    EXPECT_TRUE(menu->actions()[2]->isChecked());
    bar->hide();
    // A fresh menu is built to read the check marks as they are after hiding: the mark has moved
    // from Top to Off.
    menu.reset(bar->createMenu());
    EXPECT_FALSE(menu->actions()[2]->isChecked());
    EXPECT_FALSE(menu->actions()[3]->isChecked());
    EXPECT_TRUE(menu->actions()[4]->isChecked());
    CommonToolBar orphan(QStringLiteral("orphan"), nullptr, "orphan");
    EXPECT_EQ(orphan.createMenu(), nullptr);
    EXPECT_EQ(orphan.propertiesIndex(), -1);
}

TEST_F(WindowBarTest, BarMenuHoldsTheTwoOptionsBetweenOffAndPropertiesAndTheyAreNotStored)
{
    WindowButtonManager& manager = Make(2);
    // The user's file is read before any option changes, so comparing it again at the end shows
    // that neither option was written.
    const std::string before = UserFileText();
    QMenu* menu = manager.contextMenu(nullptr);
    QStringList rows;
    for (QAction* action : menu->actions())
        rows << (action->isSeparator() && action->text().isEmpty() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(rows,
              QStringList({"Window bar", "|", "&Top", "&Bottom", "&Left", "&Right", "&Off", "|",
                           "&Shorten text in center", "Tile &buttons", "|", "&Properties..."}));
    // Index 8 is the shorten entry and 9 the tile entry, counted in the row list above with
    // separators included. The option must reach the existing buttons too, not just the manager.
    menu->actions()[8]->trigger();
    EXPECT_TRUE(manager.shortenInCenter());
    EXPECT_TRUE(Button(1)->shortenInCenter());
    // The menu is asked for again so that its check mark reflects the option just switched.
    menu = manager.contextMenu(Button(0));
    EXPECT_TRUE(menu->actions()[8]->isChecked());
    menu->actions()[9]->trigger();
    EXPECT_TRUE(manager.tileButtons());
    EXPECT_EQ(UserFileText(), before);
    // Off in the menu hides the bar, which reports its buttons hidden.
    QSignalSpy hidden(bar, &WindowToolBar::buttonsHidden);
    manager.contextMenu(nullptr)->actions()[6]->trigger();
    EXPECT_TRUE(bar->isHidden());
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_TRUE(hidden[0][0].toBool());
    // Location 1 is the bottom area. Giving the hidden bar a location also shows it again, which
    // sends the second signal, this time with false.
    bar->setLocation(1);
    EXPECT_EQ(main->toolBarArea(bar), Qt::BottomToolBarArea);
    ASSERT_EQ(hidden.size(), 2);
    EXPECT_FALSE(hidden[1][0].toBool());
}

TEST_F(WindowBarTest, HoverReportsTheTitleAndTipsFollowThePreference)
{
    Make(1);
    QSignalSpy crossed(bar, &WindowToolBar::buttonBorderCrossed);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(Button(0), &enter);
    EXPECT_TRUE(Button(0)->isHover());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Button(0), &leave);
    // Entering reports the title and leaving reports an empty text, so a listener can clear what
    // it showed.
    ASSERT_EQ(crossed.size(), 2);
    EXPECT_EQ(crossed[0][0].toString(), "Window 1");
    EXPECT_EQ(crossed[1][0].toString(), "");
    const QString longTitle(300, QLatin1Char('W'));
    bar->setButtonText(windows[0].get(), longTitle);
    // The title is far too long to fit, but with the preference off it still gets no tip.
    EXPECT_EQ(Button(0)->toolTip(), "");
    prefs->SetPopupButtonHelp(1);
    // A changed preference reaches existing buttons through `reconfigure`. The tip then holds the
    // full title, and goes away again once a title fits.
    bar->reconfigure();
    EXPECT_EQ(Button(0)->toolTip(), longTitle);
    bar->setButtonText(windows[0].get(), QStringLiteral("short"));
    EXPECT_EQ(Button(0)->toolTip(), "");
}

}  // namespace
}  // namespace tirel::test
