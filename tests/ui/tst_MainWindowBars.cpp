// tests/ui/tst_MainWindowBars.cpp
// The main window's window bar and button-bar looks: buttons follow document windows as they come, go, retitle and activate; clicks raise and minimize; the View entries place the bar and write the looks.
#include "tests/ui/UiFixture.h"
#include "tests/support/EventLoop.h"
#include "core/prefs/PrefsFile.h"
#include "tests/support/TestNames.h"
#include "ui/toolbars/ButtonManager.h"
#include "ui/toolbars/ButtonToolBar.h"
#include "ui/toolbars/StatusBar.h"
#include "ui/toolbars/ToolBarButton.h"
#include "ui/windowbar/WindowButton.h"
#include "ui/windowbar/WindowButtonManager.h"
#include "ui/windowbar/WindowToolBar.h"
#include "ui/workspace/MDIManager.h"

#include <QApplication>
#include <QMenu>
#include <QStatusTipEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

// Drives a real MainWindow and checks that the window bar, the workspace manager and the button
// bar stay in step. The helpers read the bar through the fixture's main pointer, so each test
// calls MakeMain() before it uses them. Buttons() turns the whole bar into one string, which lets
// a single comparison check the order, the titles and the active button together. The
// parameterised test at the end runs one View slot per table row and checks both the stored key
// and the live button bar.
class MainWindowBarsTest : public UiFixture {
protected:
    WindowButtonManager& Bar() { return *main->windowBar()->manager(); }
    WindowButton* ButtonOf(QWidget* window) { return Bar().buttonOf(window); }
    // The titles of the buttons, the on one marked with a star.
    std::string Buttons()
    {
        std::string out;
        for (const WindowButton* button : Bar().buttons()) {
            // The space goes in front of every title but the first, so the string has no trailing
            // blank to upset the exact comparisons; a bar without buttons gives an empty string.
            if (!out.empty())
                out += ' ';
            out += button->title().toStdString() + (button->isChecked() ? "*" : "");
        }
        return out;
    }
};

TEST_F(MainWindowBarsTest, ButtonsFollowTheWindowsTheirTitlesAndTheActiveOne)
{
    MainWindow& window = MakeMain();
    ASSERT_NE(window.windowBar(), nullptr);
    EXPECT_EQ(window.toolBarArea(window.windowBar()), Qt::TopToolBarArea);
    // A break before the bar puts it on a row of its own instead of behind the other bars of the
    // top area.
    EXPECT_TRUE(window.toolBarBreak(window.windowBar()));
    DocumentWindow* first = window.newWin();
    DocumentWindow* second = window.newWin();
    first->UpdateTitle(QStringLiteral("One"));
    second->UpdateTitle(QStringLiteral("Two"));
    // The second window was made last and so is the active one, which puts the star on "Two".
    EXPECT_EQ(Buttons(), "One Two*");
    EXPECT_TRUE(ButtonOf(second)->font().bold());
    window.mdiManager()->activateWindow(first);
    EXPECT_EQ(Buttons(), "One* Two");

    // The bar's click: the active window's button minimizes it, another's brings it up.
    QTest::mouseClick(ButtonOf(first), Qt::LeftButton, Qt::NoModifier, ButtonOf(first)->rect().center());
    // The state is a set of flags, so it is masked with & and other flags that may be set do not
    // matter.
    EXPECT_TRUE(window.mdiManager()->windowState(first) & MDIManager::Minimized);
    // The same click now has the opposite effect, because the window is minimized: it is restored
    // and becomes active again.
    QTest::mouseClick(ButtonOf(first), Qt::LeftButton, Qt::NoModifier, ButtonOf(first)->rect().center());
    EXPECT_FALSE(window.mdiManager()->windowState(first) & MDIManager::Minimized);
    EXPECT_EQ(window.mdiManager()->activeWindow(), first);
    EXPECT_EQ(Buttons(), "One* Two");

    // A QPointer turns null when its object is destroyed, so the wait below can watch for the
    // deletion without touching a dead pointer.
    QPointer<DocumentWindow> gone(second);
    window.mdiManager()->closeWindow(second);
    ASSERT_TRUE(RunEventLoopUntil([&] {
        // Asks for the pending deleteLater() requests by type, since Qt can hold them back
        // depending on the loop level they were posted at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gone.isNull();
    }));
    EXPECT_EQ(Buttons(), "One*");
}

TEST_F(MainWindowBarsTest, AMaximizedWindowMinimizedFromItsButtonComesBackMaximized)
{
    MainWindow& window = MakeMain();
    DocumentWindow* document = window.newWin();
    window.mdiManager()->maximizeWindow(document, true);
    window.slotSetWindowState(document, false);
    EXPECT_TRUE(window.mdiManager()->windowState(document) & MDIManager::Minimized);
    // True brings the window up and false minimizes it; the maximized state from before the
    // minimizing has to come back, not the normal size.
    window.slotSetWindowState(document, true);
    EXPECT_TRUE(window.mdiManager()->windowState(document) & MDIManager::Maximized);
    EXPECT_EQ(window.mdiManager()->activeWindow(), document);
    // A window the workspace does not hold is left alone.
    QWidget stranger;
    // Nothing is compared after these two calls: they only have to return for an unknown window
    // and for null.
    window.slotSetWindowState(&stranger, true);
    window.slotSetWindowState(nullptr, false);
}

TEST_F(MainWindowBarsTest, ButtonIconFollowsTheLoadAndButtonTipsShowInTheStatusLine)
{
    prefs->SetPopupButtonHelp(1);
    MainWindow& window = MakeMain();
    DocumentWindow* document = window.newWin();
    WindowButton* button = ButtonOf(document);
    ASSERT_NE(button, nullptr);
    // QPixmap has no comparison of its own; equal cache keys mean that both refer to the same
    // picture.
    EXPECT_EQ(button->pixmap().cacheKey(), document->readyIcon()->cacheKey());
    // The load signals are emitted by hand, so no page has to be fetched to see the icon change
    // and change back.
    emit document->loadStarted();
    EXPECT_EQ(button->pixmap().cacheKey(), document->downloadIcon()->cacheKey());
    emit document->documentComplete();
    EXPECT_EQ(button->pixmap().cacheKey(), document->readyIcon()->cacheKey());

    ASSERT_NE(window.statusBar(), nullptr);
    ToolBarButton* newButton = window.buttonBar()->manager()->button(1);
    // Sends the event Qt itself would send when the pointer enters the button, so the test needs
    // no mouse movement.
    QStatusTipEvent shown(newButton->statusTip());
    QApplication::sendEvent(newButton, &shown);
    EXPECT_EQ(window.statusBar()->messageText(), QStringLiteral("New window"));
    // An empty tip is what Qt sends when the pointer leaves; it has to clear the message again.
    QStatusTipEvent gone {QString()};
    QApplication::sendEvent(newButton, &gone);
    EXPECT_EQ(window.statusBar()->messageText(), QString());
}

TEST_F(MainWindowBarsTest, AVeryLongTitleIsShortenedOnTheButton)
{
    MainWindow& window = MakeMain();
    DocumentWindow* document = window.newWin();
    const QString title = QString(10000, QLatin1Char('x'));
    document->UpdateTitle(title);
    WindowButton* button = ButtonOf(document);
    ASSERT_NE(button, nullptr);
    // The button keeps the full title; only displayText() is cut, so code that needs the real
    // title must not read the display text.
    EXPECT_EQ(button->title(), title);
    // The limit is loose on purpose of the check: it shows that 10000 characters were cut, not
    // where, and the dots count towards it.
    EXPECT_LT(button->displayText().size(), 200);
    EXPECT_TRUE(button->displayText().endsWith(QStringLiteral("...")));
}

TEST_F(MainWindowBarsTest, ViewEntriesPlaceTheWindowBarAndIconsShowWhileItIsOff)
{
    MainWindow& window = MakeMain();
    window.newWin();
    EXPECT_FALSE(window.mdiManager()->visibleIcons());
    window.windowBarOff();
    EXPECT_TRUE(window.windowBar()->isHidden());
    EXPECT_TRUE(window.mdiManager()->visibleIcons());
    // Called after the bar has changed place and before the entries are read, here and again
    // below.
    window.setupWindowBarMenu();
    EXPECT_TRUE(window.menuEntry(10291)->isChecked());
    EXPECT_FALSE(window.menuEntry(10292)->isChecked());
    window.windowBarBottom();
    // Placing the bar at the bottom also shows it again after windowBarOff(), and the icons of the
    // workspace go away with that.
    EXPECT_FALSE(window.windowBar()->isHidden());
    EXPECT_FALSE(window.mdiManager()->visibleIcons());
    EXPECT_EQ(window.toolBarArea(window.windowBar()), Qt::BottomToolBarArea);
    window.setupWindowBarMenu();
    EXPECT_TRUE(window.menuEntry(10293)->isChecked());
    EXPECT_FALSE(window.menuEntry(10291)->isChecked());
    window.windowBarTop();
    EXPECT_EQ(window.toolBarArea(window.windowBar()), Qt::TopToolBarArea);
}

struct LookEntryCase {
    const char* name;
    // A pointer to member lets one test body run any of the slots on the window it has just made.
    void (MainWindow::*slot)();
    const char* key;
    const char* value;
};

// The plain qOverload<> picks the overload without parameters, as the address of an overloaded
// slot is ambiguous otherwise. The last two rows are toggles, so their values depend on the start
// values set in the test.
const LookEntryCase kLookEntries[] = {
    {"images", &MainWindow::buttonBarShowImages, "Button Type", "0"},
    {"text", &MainWindow::buttonBarShowText, "Button Type", "1"},
    {"text and images", &MainWindow::buttonBarShowTextAndImages, "Button Type", "2"},
    {"border toggles on", qOverload<>(&MainWindow::buttonBarShowBorder), "Button Border", "1"},
    {"separators toggle off", qOverload<>(&MainWindow::buttonBarShowSeparators), "Button Separators", "0"},
};

class LookEntryTest : public MainWindowBarsTest, public ::testing::WithParamInterface<LookEntryCase> {};

TEST_P(LookEntryTest, EntryWritesItsKeyAndTheBarFollows)
{
    // Border starts at 0 and separators at 1, so one toggle must store 1 and 0, the values in the
    // table.
    prefs->SetButtonBorder(0);
    prefs->SetButtonSeparators(1);
    MainWindow& window = MakeMain();
    (window.*GetParam().slot)();
    // The std::string on the left makes this a comparison of text, not of pointers. The empty
    // default makes a key that was never written fail.
    EXPECT_EQ(std::string(prefs->Store().ReadString("User Prefs", GetParam().key, "")), GetParam().value);
    ButtonManager* manager = window.buttonBar()->manager();
    const std::string key = GetParam().key;
    // Each key has its own visible effect: a border of 1 turns auto-raise off, and separators of 0
    // clear the manager's option. For the button type the look is the stored value plus one, so
    // "0" gives 1, "1" gives 2 and "2" gives 3.
    if (key == "Button Border")
        EXPECT_FALSE(manager->button(1)->autoRaise());
    else if (key == "Button Separators")
        EXPECT_FALSE(manager->option(ButtonManager::Separators));
    else
        EXPECT_EQ(manager->button(1)->look(),
                  std::string(GetParam().value) == "0"       ? 1
                      : std::string(GetParam().value) == "1" ? 2
                                                             : 3);
}

INSTANTIATE_TEST_SUITE_P(MainWindowBars, LookEntryTest, ::testing::ValuesIn(kLookEntries), NameField());

}  // namespace
}  // namespace tirel::test
