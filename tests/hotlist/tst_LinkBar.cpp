// tests/hotlist/tst_LinkBar.cpp
// The bookmark bar over a real hot-list window: layout and overflow, shortened names, tool tips, moves, order, keys.
#include "HotListWindowFixture.h"

#include "hotlist/window/HotListLinkBarAdapter.h"
#include "tests/support/TestNames.h"
#include "ui/linkbar/LinkButton.h"
#include "ui/linkbar/LinkManager.h"
#include "ui/linkbar/LinkToolBar.h"
#include "core/viewers/ViewerList.h"
#include "url/registry/UrlRegistry.h"

#include <QFontMetrics>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QTimer>
#include <QSignalSpy>
#include <QToolButton>

using namespace tirel::test;

namespace {

// With the mnemonic flag an ampersand marks a shortcut and takes no width itself. There is no
// word-wrap flag, so a long text is measured as one line.
int Width(const QFontMetrics& metrics, const QString& text)
{
    return metrics.boundingRect(QRect(0, 0, 100000, 1000), Qt::TextShowMnemonic, text).width();
}

}  // namespace

// Builds a link bar on top of the window fixture and joins the two with an adapter. A test either
// calls Bar, which fills the member bar, or puts its own tool bar on a QMainWindow and leaves that
// member null.
class LinkBarTest : public HotListWindowFixture {
protected:
    // A link folder of the names given, shown on a bar the width given.
    LinkManager& Bar(const std::vector<std::string>& names, int width = 800)
    {
        HotListWindowFixture::Open(false);
        bar = std::make_unique<LinkToolBar>(nullptr, "linkbar");
        // The adapter gets plain pointers to the window and the bar, which sets the order of
        // destruction in TearDown.
        window->setLinkToolBar(new HotListLinkBarAdapter(window.get(), bar.get()));
        folder = Folder(window->mainRoot(), "Bar");
        for (const std::string& name : names)
            Bookmark(folder, name.c_str(), ("http://h.example/" + name).c_str());
        // The folder already holds its bookmarks here, so this call fills the bar with them.
        window->setLinkBarFolder(folder);
        LinkManager& manager = *bar->manager();
        manager.setFixedSize(width, 30);
        // Lays the buttons out at once, so that tests can read positions without running the event
        // loop.
        manager.flushLayout();
        return manager;
    }
    void TearDown() override
    {
        // The window goes first, while the bar its adapter points to still exists. Resetting
        // pointers that a test has already cleared does nothing.
        window.reset();
        bar.reset();
        HotListWindowFixture::TearDown();
    }
    LinkButton* Button(int index) const { return bar->manager()->buttons().at(index); }

    std::unique_ptr<LinkToolBar> bar;
    // Points to an item of the hot list; the fixture does not delete it.
    HotListItem* folder = nullptr;
};

TEST_F(LinkBarTest, ButtonsFollowTheFolderAndTheOverflowGoesBehindTheArrow)
{
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back("Name" + std::to_string(i));
    LinkManager& manager = Bar(names, 300);
    ASSERT_EQ(manager.buttons().size(), 12);
    // The first button past the edge is still shown, the later ones hidden.
    qsizetype firstHidden = -1;
    for (qsizetype i = 0; i < manager.buttons().size(); ++i) {
        if (manager.buttons().at(i)->isHidden()) {
            firstHidden = i;
            break;
        }
    }
    // Minus one would mean that nothing was hidden, and zero would make the index below negative.
    ASSERT_GT(firstHidden, 0);
    const LinkButton* crossing = manager.buttons().at(firstHidden - 1);
    // The crossing button begins inside the 300 pixels and ends outside them, so it is cut off but
    // not hidden.
    EXPECT_GT(crossing->x() + crossing->width(), 300);
    EXPECT_LE(crossing->x(), 300);
    ASSERT_NE(manager.arrow(), nullptr);
    EXPECT_FALSE(manager.arrow()->isHidden());
    // The arrow takes the last 20 pixels of the bar: 300 - 20 = 280.
    EXPECT_EQ(manager.arrow()->geometry(), QRect(280, 0, 20, 30));
    // The arrow lists every button whose far edge plus 20 lies past the bar.
    emit manager.arrowMenu()->aboutToShow();
    // The menu is filled on aboutToShow, so emitting the signal is enough and no popup opens. A
    // button ending at 280 gives 300 and is left out; one ending at 281 gives 301 and is listed,
    // although it lies within the bar, because the arrow covers its edge.
    int expected = 0;
    for (const LinkButton* button : manager.buttons())
        expected += button->x() + button->width() + 20 > 300 ? 1 : 0;
    EXPECT_EQ(manager.arrowMenu()->actions().size(), expected);
    // The menu holds more than the hidden buttons, since the crossing one is listed as well.
    EXPECT_GT(expected, 12 - firstHidden);

    // With room for all the buttons the arrow must disappear again.
    manager.setFixedSize(5000, 30);
    manager.flushLayout();
    EXPECT_TRUE(manager.arrow()->isHidden());
}

TEST_F(LinkBarTest, TilingWrapsOntoLinesOfEqualWidthAndGrowsTheHint)
{
    LinkManager& manager = Bar({"One", "Two", "Three", "Four", "Five", "Six"}, 150);
    // Taken before tiling is switched on, while the hint still describes a single line. Tiled
    // lines are stacked without gaps, so the later hint is an exact multiple of it.
    const int oneLine = manager.sizeHint().height();
    manager.setTileButtons(true);
    manager.flushLayout();
    EXPECT_GT(manager.lines(), 1);
    EXPECT_EQ(manager.sizeHint().height(), oneLine * manager.lines());
    for (const LinkButton* button : manager.buttons())
        EXPECT_EQ(button->width(), manager.maxButtonWidth());
}

struct ShortenCase {
    const char* name;
    int length;
    bool center;
};

class LinkButtonShortening : public ::testing::TestWithParam<ShortenCase> {};

// The branch depends on the measured width, not on the case, so the test holds for whatever font
// is in use. A text exactly as wide as the limit counts as too long. The tip is empty when the
// whole text shows and holds the full text when it was shortened.
TEST_P(LinkButtonShortening, FillsTheRoomWithTheKeptTextDotsAndTail)
{
    QString text;
    // The letters run through the alphabet and start again, so 60 of them end in "h". The text has
    // no dot of its own, so any dot in the shown text was put there by the shortening.
    for (int i = 0; i < GetParam().length; ++i)
        text += QChar(u'a' + i % 26);
    LinkButton button(QPixmap(), QString(), false, 1, nullptr);
    button.setShortenInCenter(GetParam().center);
    button.setText(text);
    const QFontMetrics metrics = button.fontMetrics();
    const int limit = LinkButton::maxLinkWidth() - 25;
    const QString shown = button.shownText();
    if (Width(metrics, text) < limit) {
        EXPECT_EQ(shown, text);
        EXPECT_TRUE(button.toolTip().isEmpty());
        return;
    }
    EXPECT_LE(Width(metrics, shown), limit);
    EXPECT_EQ(button.toolTip(), text);
    const qsizetype dots = shown.indexOf(QLatin1String("..."));
    // At least one character must be kept before the dots; a missing ellipsis gives -1 and fails
    // here too.
    ASSERT_GT(dots, 0);
    EXPECT_TRUE(text.startsWith(shown.left(dots)));
    if (!GetParam().center) {
        // Only dots follow the kept start, and one more would not fit.
        EXPECT_EQ(shown.mid(dots).count(QLatin1Char('.')), shown.size() - dots);
        // Room left after the kept start is filled with further dots, so there may be more than
        // three.
        EXPECT_GT(Width(metrics, shown + QLatin1Char('.')), limit);
        // The next character would not have fitted before the dots.
        EXPECT_GT(Width(metrics, shown.left(dots) + text.at(dots)), limit - Width(metrics, QLatin1String("...")));
        return;
    }
    // Start and tail share what the three dots leave. With a limit of 101 and dots 12 wide, 89 / 2
    // gives 44 for each, and the odd pixel is dropped.
    const int half = (limit - Width(metrics, QLatin1String("..."))) / 2;
    EXPECT_LE(Width(metrics, shown.left(dots)), half);
    qsizetype tailStart = dots;
    // Skips the whole run of dots, however long, so that the tail begins at the first kept letter.
    while (tailStart < shown.size() && shown.at(tailStart) == QLatin1Char('.'))
        ++tailStart;
    const QString tail = shown.mid(tailStart);
    // Needed because endsWith is true for an empty string, so the next check alone would accept a
    // missing tail.
    EXPECT_FALSE(tail.isEmpty());
    EXPECT_TRUE(text.endsWith(tail));
}

INSTANTIATE_TEST_SUITE_P(Names, LinkButtonShortening,
                         ::testing::Values(ShortenCase {"short_end", 5, false}, ShortenCase {"long_end", 60, false},
                                           ShortenCase {"long_center", 60, true},
                                           ShortenCase {"huge_end", 10000, false},
                                           ShortenCase {"huge_center", 10000, true}),
                         NameField());

TEST_F(LinkBarTest, AVerticalBarStacksFullWidthButtonsWithTheArrowAtTheBottom)
{
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back("Name" + std::to_string(i));
    LinkManager& manager = Bar(names);
    // Bar has already laid the buttons out in a row, so the new direction and size need another
    // flush before positions are read.
    manager.setOrientation(Qt::Vertical);
    manager.setFixedSize(130, 200);
    manager.flushLayout();
    int y = 0;
    qsizetype firstHidden = -1;
    for (qsizetype i = 0; i < manager.buttons().size(); ++i) {
        const LinkButton* button = manager.buttons().at(i);
        // Hidden buttons are checked as well: they keep their place in the stack, and the running
        // y counts their heights without a gap.
        EXPECT_EQ(button->geometry(), QRect(0, y, 130, button->sizeHint().height())) << i;
        if (button->isHidden() && firstHidden < 0)
            firstHidden = i;
        y += button->height();
    }
    ASSERT_GT(firstHidden, 0) << "twelve buttons do not fit 200 pixels";
    const LinkButton* crossing = manager.buttons().at(firstHidden - 1);
    EXPECT_GT(crossing->y() + crossing->height(), 200);
    ASSERT_NE(manager.arrow(), nullptr);
    // The arrow lies along the bottom, 200 - 20 = 180, and is one pixel narrower than the bar.
    EXPECT_EQ(manager.arrow()->geometry(), QRect(0, 180, 129, 20));
    EXPECT_EQ(manager.arrow()->arrowType(), Qt::RightArrow);
    // The arrow lists the buttons whose bottom edge plus 20 lies below the bar.
    emit manager.arrowMenu()->aboutToShow();
    // A button whose bottom edge is at 180 is left out, and one at 181 is listed, as in the
    // horizontal bar but measured downwards.
    int expected = 0;
    for (const LinkButton* button : manager.buttons())
        expected += button->y() + button->height() + 20 > 200 ? 1 : 0;
    EXPECT_EQ(manager.arrowMenu()->actions().size(), expected);
    // One column of the widest button, 100 high.
    EXPECT_EQ(manager.sizeHint().height(), 100);
    EXPECT_EQ(manager.sizeHint().width(), manager.maxButtonWidth());
}

TEST_F(LinkBarTest, AVerticalTiledBarFillsColumnsWithAGapBelowEachButton)
{
    LinkManager& manager = Bar({"One", "Two", "Three", "Four", "Five", "Six"});
    manager.setOrientation(Qt::Vertical);
    manager.setTileButtons(true);
    const int height = manager.buttons().first()->sizeHint().height();
    // Room for two buttons, each followed by a one-pixel gap. With a height of 20 the bar is 42
    // high: the rows start at 0 and 21, and a third would start at 42, so it opens a new column.
    // Button 5 is thus in column 2, row 1.
    manager.setFixedSize(400, 2 * height + 2);
    manager.flushLayout();
    const int width = manager.maxButtonWidth();
    // Two buttons and their gaps per column, three columns.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(manager.buttons().at(i)->geometry(),
                  QRect((i / 2) * (width + 1), (i % 2) * (height + 1), width, height))
            << i;
    EXPECT_EQ(manager.lines(), 3);
    // The hint counts the gaps between columns but none after the last: three columns of 60 give
    // 182.
    EXPECT_EQ(manager.sizeHint().width(), 3 * width + 2);
}

TEST_F(LinkBarTest, TheBarFollowsItsDockAndItsMenuHoldsThePlacesAndTheOptions)
{
    QMainWindow main;
    HotListWindowFixture::Open(false);
    // The main window owns this tool bar as its child, so it must not go into the fixture's unique
    // pointer.
    auto* placed = new LinkToolBar(&main, "linkbar");
    main.addToolBar(Qt::TopToolBarArea, placed);
    window->setLinkToolBar(new HotListLinkBarAdapter(window.get(), placed));
    folder = Folder(window->mainRoot(), "Bar");
    Bookmark(folder, "A", "http://h.example/a");
    window->setLinkBarFolder(folder);
    main.show();
    // Setting the location moves the bar to another dock area, and the manager's orientation
    // follows: left is vertical, bottom horizontal.
    placed->setLocation(2);
    EXPECT_EQ(main.toolBarArea(placed), Qt::LeftToolBarArea);
    EXPECT_EQ(placed->manager()->orientation(), Qt::Vertical);
    placed->setLocation(1);
    EXPECT_EQ(placed->manager()->orientation(), Qt::Horizontal);

    // Asked for without a button. The texts are compared in order, so adding, renaming or moving
    // an entry fails the test.
    QMenu* popup = placed->manager()->contextMenu(nullptr);
    std::vector<std::string> top;
    QMenu* options = nullptr;
    for (QAction* action : popup->actions()) {
        top.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        if (action->menu())
            options = action->menu();
    }
    EXPECT_EQ(top,
              (std::vector<std::string> {"Add page as new &item", "Add page to &folder", "-", "&Remove Item", "-",
                                         "Toolb&ar"}));
    ASSERT_NE(options, nullptr);
    std::vector<std::string> entries;
    // A separator with a text of its own, as a section title has, is listed by that text and a
    // bare one as a dash. The star marks checked entries: the bottom place has it because the bar
    // was last moved there.
    for (QAction* action : options->actions())
        entries.push_back(action->isSeparator() && action->text().isEmpty()
                              ? "-"
                              : action->text().toStdString() + (action->isChecked() ? "*" : ""));
    EXPECT_EQ(entries,
              (std::vector<std::string> {"Bookmark bar", "-", "&Top", "&Bottom*", "&Left", "&Right", "&Off", "-",
                                         "&Shorten text in center", "Tile &buttons", "-", "&Properties..."}));
    // Choosing a place moves the bar; the options act on the manager.
    for (QAction* action : options->actions())
        if (action->text() == "&Right")
            action->trigger();
    EXPECT_EQ(main.toolBarArea(placed), Qt::RightToolBarArea);
    for (QAction* action : options->actions())
        if (action->text() == "Tile &buttons")
            action->trigger();
    EXPECT_TRUE(placed->manager()->tileButtons());
    // The tool bar dies with the local main window, before TearDown runs. The hot-list window has
    // to go now, while its adapter still points to a living bar.
    window.reset();
}

TEST_F(LinkBarTest, ARightClickOnAButtonOpensNoMenuOfTheMainWindow)
{
    QMainWindow main;
    HotListWindowFixture::Open(false);
    auto* placed = new LinkToolBar(&main, "linkbar");
    main.addToolBar(Qt::TopToolBarArea, placed);
    window->setLinkToolBar(new HotListLinkBarAdapter(window.get(), placed));
    folder = Folder(window->mainRoot(), "Bar");
    Bookmark(folder, "A", "http://h.example/a");
    window->setLinkBarFolder(folder);
    main.show();
    placed->manager()->flushLayout();
    ASSERT_EQ(placed->manager()->buttons().size(), 1);
    LinkButton* button = placed->manager()->buttons().first();
    // The main window's list of bars would open as a nested loop; close whatever opened.
    bool otherMenu = false;
    // Fires even inside a popup's nested loop, so a menu that opened cannot hang the test. Any
    // popup sets the flag, whoever opened it.
    QTimer::singleShot(300, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            otherMenu = true;
            popup->close();
        }
    });
    // The event goes to the button and to the manager's own area, since either could pass it on to
    // the main window. The casts give the list one element type.
    for (QWidget* target : {static_cast<QWidget*>(button), static_cast<QWidget*>(placed->manager())}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
    }
    // Longer than the timer's 300 ms, so the popup check has run before the flag is read, and the
    // captured locals are still alive when it does.
    RunEventLoopFor(400);
    EXPECT_FALSE(otherMenu);
    window.reset();
}

TEST_F(LinkBarTest, BorderAndTipsFollowThePreferencesOnReconfigure)
{
    // Viewers and registry are locals and end with the test body, earlier than TearDown. That is
    // why the window and the bar are reset by hand at the end.
    ViewerList viewers;
    viewers.AddDefaultViewers();
    UrlRegistry registry(prefs.get(), &viewers);
    const std::string longName(80, 'n');
    LinkManager& manager = Bar({"Short", longName});
    // Both preferences are off at first.
    EXPECT_TRUE(Button(0)->isFlat());
    // The 80-letter name is too long for its button, yet it gets no tip while the preference is
    // off.
    EXPECT_TRUE(Button(1)->toolTip().isEmpty());
    prefs->SetButtonBorder(1);
    prefs->SetPopupButtonHelp(1);
    // Carries the changed preferences over to the buttons that already exist.
    bar->reconfigure();
    EXPECT_FALSE(Button(0)->isFlat());
    EXPECT_EQ(Button(1)->toolTip().toStdString(), longName);
    EXPECT_TRUE(Button(0)->toolTip().isEmpty()) << "a name that fits gets no tip";
    // A button added later takes the same look.
    Bookmark(folder, "Later", "http://h.example/later");
    manager.flushLayout();
    ASSERT_EQ(manager.buttons().size(), 3);
    EXPECT_FALSE(Button(2)->isFlat());
    window.reset();
    bar.reset();
}

TEST_F(LinkBarTest, TipsFollowThePreferenceAndTheAlwaysFlag)
{
    LinkManager& manager = Bar({"Short"});
    LinkButton* button = manager.buttons().first();
    EXPECT_TRUE(button->toolTip().isEmpty());
    // The second argument is true in both calls, so the first alone decides whether a name that
    // fits gets a tip.
    button->updateToolTip(true, true);
    EXPECT_EQ(button->toolTip().toStdString(), "Short");
    button->updateToolTip(false, true);
    EXPECT_TRUE(button->toolTip().isEmpty());
}

TEST_F(LinkBarTest, AMoveIsClampedInsideTheBarAndReportsTheButtonUnderItsCentre)
{
    LinkManager& manager = Bar({"A", "B", "C"}, 400);
    LinkButton* first = manager.buttons().at(0);
    LinkButton* last = manager.buttons().at(2);
    EXPECT_EQ(first->movedRect(QPoint(-50, 0)).x(), 0);
    // The left edge stops 20 pixels before the bar's right edge, at 380, however far the button is
    // dragged.
    EXPECT_EQ(first->movedRect(QPoint(1000, 0)).x(), 400 - 20);
    // QRect counts its bottom row as part of the rectangle, so a button resting on the lower edge
    // of a bar 30 high has its bottom at 29.
    EXPECT_EQ(first->movedRect(QPoint(0, 100)).bottom(), manager.height() - 1);
    QSignalSpy moved(bar.get(), &LinkToolBar::moveButtonActivated);
    const QPoint start = first->rect().center();
    QTest::mousePress(first, Qt::MiddleButton, {}, start);
    EXPECT_TRUE(first->isMoving());
    // A move event carries no button of its own; the held middle button is in the separate set of
    // pressed buttons. The shift equals the distance between the left edges of A and C, so A comes
    // to lie over C.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(last->x() - first->x(), 0), first->mapToGlobal(start),
                     Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(first, &move);
    EXPECT_TRUE(manager.dropMarker().isValid());
    EXPECT_TRUE(last->isHighlighted());
    QTest::mouseRelease(first, Qt::MiddleButton, {}, start + QPoint(last->x() - first->x(), 0));
    EXPECT_FALSE(manager.dropMarker().isValid());
    // One drag reports one move, made on release, with the folder, the moved item and the target
    // in that order.
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), folder->id());
    EXPECT_EQ(moved.at(0).at(1).toInt(), first->itemId());
    EXPECT_EQ(moved.at(0).at(2).toInt(), last->itemId());
    // The hot list moves the item in front of the target and the bar follows.
    manager.flushLayout();
    // A lands in front of C, which turns A, B, C into B, A, C.
    EXPECT_EQ(manager.buttons().at(1)->text().toStdString(), "A");
    EXPECT_TRUE(window->isModified());
}

TEST_F(LinkBarTest, SortButtonsWarnsOfButtonsWithoutAnItemAndKeepsAnUnchangedOrder)
{
    LinkManager& manager = Bar({"A", "B"});
    // Every button belongs to an item of the folder here, so sorting writes nothing. Each capture
    // is read before the next begins, because googletest allows one at a time.
    testing::internal::CaptureStderr();
    manager.sortButtons();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    LinkBarEntry stray;
    // No bookmark was made for this entry, so sorting finds no place for it in the folder. It is
    // reported but kept, behind the others.
    stray.id = 999999;
    stray.name = QStringLiteral("Stray");
    manager.addItem(stray);
    testing::internal::CaptureStderr();
    manager.sortButtons();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "appending unaccounted button at end of list\n");
    EXPECT_EQ(manager.buttons().last()->itemId(), 999999);
}

TEST_F(LinkBarTest, ArrowKeysWalkTheVisibleButtonsAndWrapAndReturnOrSpaceOpensOnce)
{
    LinkManager& manager = Bar({"A", "B", "C"});
    bar->show();
    // The bar is shown and made active because focusWidget reports a widget of the active window.
    QApplication::setActiveWindow(bar.get());
    LinkButton* a = manager.buttons().at(0);
    LinkButton* c = manager.buttons().at(2);
    // Left from the first button wraps to the last, and right from the last wraps back to the
    // first.
    EXPECT_TRUE(manager.moveFocus(a, Qt::Key_Left));
    EXPECT_EQ(QApplication::focusWidget(), c);
    EXPECT_TRUE(manager.moveFocus(c, Qt::Key_Right));
    EXPECT_EQ(QApplication::focusWidget(), a);
    QSignalSpy opened(bar.get(), &LinkToolBar::linkActivated);
    QTest::keyClick(a, Qt::Key_Space);
    QTest::keyClick(a, Qt::Key_Return);
    // One opening for each key. A key acting on both press and release would push the count above
    // two.
    EXPECT_EQ(opened.size(), 2);
}
