// tests/ui/tst_ButtonBar.cpp
// The button bar: simple and full layouts with their separators, looks from the preferences, tiled rows, the overflow arrow and its menu, the context menu's layout entries.
#include "tests/net/NetFixture.h"
#include "core/prefs/PrefsFile.h"
#include "tests/support/TestNames.h"
#include "tests/ui/UiFixture.h"
#include "ui/toolbars/ButtonManager.h"
#include "ui/toolbars/ButtonToolBar.h"
#include "ui/toolbars/ToolArrowButton.h"
#include "ui/toolbars/ToolBarButton.h"
#include "ui/toolbars/ToolBarSeparator.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

// Builds a button bar from the preferences and checks which buttons it shows, how they look and
// where they go when space runs out. Most tests set preferences first and then call Make, which
// creates the bar in a bare window and lays it out at a given width, so a preference meant for
// construction must be set before that call. Changes afterwards go through the manager or its
// context menu, and the test reads the result from the same manager. One test uses the complete
// main window instead, to check that the buttons follow its document windows.
class ButtonBarTest : public NetFixture {
protected:
    void TearDown() override
    {
        // The window and the bar in it must go while the base fixture's state still exists.
        // Afterwards bar points to a deleted object.
        window.reset();
        NetFixture::TearDown();
    }
    ButtonManager& Make(int width = 800)
    {
        // A second call in one test destroys the earlier window with its bar, so references from
        // the first call no longer hold.
        window = std::make_unique<QMainWindow>();
        bar = new ButtonToolBar(QStringLiteral("Button bar"), window.get(), nullptr);
        window->addToolBar(bar);
        window->resize(width, 300);
        window->show();
        // The manager is sized by hand and laid out at once, so the result is for exactly this
        // width and needs no pass through the event loop.
        bar->manager()->resize(width, bar->manager()->sizeHint().height());
        bar->manager()->updateLayout();
        return *bar->manager();
    }
    // The shown widgets in bar order: button texts, "|" for a separator.
    static std::string Shown(const ButtonManager& manager)
    {
        std::string shown;
        for (const QWidget* widget : manager.widgets()) {
            // isHidden tells whether the widget itself was hidden, not whether it is on screen, so
            // the result does not depend on the window being shown.
            if (widget->isHidden())
                continue;
            if (!shown.empty())
                shown += ' ';
            // The cast gives null for a widget that is not a button, and such a widget is written
            // as a separator.
            if (auto* button = qobject_cast<const ToolBarButton*>(widget))
                shown += button->text().toStdString();
            else
                shown += '|';
        }
        return shown;
    }

    std::unique_ptr<QMainWindow> window;
    // Not owned here: the window is its parent and deletes it.
    ButtonToolBar* bar = nullptr;
};

struct LayoutCase {
    const char* name;
    int toolbarType;
    int separators;
    const char* shown;
};

// The full layout has 16 buttons and six separators, the simple one seven buttons and two
// separators. Type 9 stands for values outside the known ones and must give the same row as type
// 2.
const LayoutCase kLayouts[] = {
    {"simple with separators", 1, 1, "New | Print Hotlist Back Reload Forward | Home"},
    {"simple without separators", 1, 0, "New Print Hotlist Back Reload Forward Home"},
    {"full with separators", 2, 1,
     "New | Open Save | Print Copy Search | Hotlist Fullscreen | Back Reload Forward | Home URL Bookmarks | Tile "
     "Cascade"},
    {"full without separators", 2, 0,
     "New Open Save Print Copy Search Hotlist Fullscreen Back Reload Forward Home URL Bookmarks Tile Cascade"},
    {"unknown type is full", 9, 1,
     "New | Open Save | Print Copy Search | Hotlist Fullscreen | Back Reload Forward | Home URL Bookmarks | Tile "
     "Cascade"},
};

class LayoutTest : public ButtonBarTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ShownButtonsAndSeparators)
{
    prefs->SetToolbarType(GetParam().toolbarType);
    prefs->SetButtonSeparators(GetParam().separators);
    EXPECT_EQ(Shown(Make()), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(ButtonBar, LayoutTest, ::testing::ValuesIn(kLayouts), NameField());

TEST_F(ButtonBarTest, TypeZeroHidesTheButtons)
{
    prefs->SetToolbarType(0);
    // With type 0 the manager itself is hidden, so this does not look at single buttons.
    EXPECT_TRUE(Make().isHidden());
}

TEST_F(ButtonBarTest, BackForwardTileAndCascadeStartDisabled)
{
    ButtonManager& manager = Make();
    // Ids run from 1 to 16 in the order of the full layout, so 9 is Back, 11 Forward, 15 Tile and
    // 16 Cascade.
    for (int id = 1; id <= 16; ++id)
        EXPECT_EQ(manager.button(id)->isEnabled(), id != 9 && id != 11 && id != 15 && id != 16) << id;
    manager.setButtonEnabled(9, true);
    EXPECT_TRUE(manager.button(9)->isEnabled());
    // An id without a button must be ignored, neither crashing nor creating one.
    manager.setButtonEnabled(99, true);
    EXPECT_EQ(manager.button(99), nullptr);
}

struct LookCase {
    const char* name;
    int buttonType;
    int option;
    int look;
};

// Types 0, 1 and 2 each have their own look. Values beyond either end, such as 7 and -3, count as
// 2.
const LookCase kLooks[] = {
    {"images only", 0, ButtonManager::ImagesOnly, 1},
    {"labels only", 1, ButtonManager::LabelsOnly, 2},
    {"images and labels", 2, ButtonManager::ImagesAndLabels, 3},
    {"type 7 is images and labels", 7, ButtonManager::ImagesAndLabels, 3},
    {"type -3 is images and labels", -3, ButtonManager::ImagesAndLabels, 3},
};

class LookTest : public ButtonBarTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookTest, ButtonTypeSetsOneLookOption)
{
    prefs->SetButtonType(GetParam().buttonType);
    ButtonManager& manager = Make();
    // Goes through all three options, so a second one left switched on would fail as well as the
    // right one being off.
    for (int option : {ButtonManager::ImagesOnly, ButtonManager::LabelsOnly, ButtonManager::ImagesAndLabels})
        EXPECT_EQ(manager.option(option), option == GetParam().option) << option;
    for (int id = 1; id <= 16; ++id)
        EXPECT_EQ(manager.button(id)->look(), GetParam().look) << id;
}

INSTANTIATE_TEST_SUITE_P(ButtonBar, LookTest, ::testing::ValuesIn(kLooks), NameField());

TEST_F(ButtonBarTest, TilingWrapsIntoRowsAndTogglingTwiceRestoresTheLayout)
{
    // Without separators and with labels only, the bar is a plain run of text buttons whose widths
    // can be added up.
    prefs->SetButtonSeparators(0);
    prefs->SetButtonType(1);
    ButtonManager& manager = Make(800);
    // Tiling must be on from the start, since the first trigger below is expected to turn it off.
    ASSERT_TRUE(manager.option(ButtonManager::Tile));
    int total = 0;
    int height = 0;
    for (QWidget* widget : manager.widgets())
        if (!widget->isHidden()) {
            total += widget->sizeHint().width();
            height = std::max(height, widget->sizeHint().height());
        }
    // Just over half the total forces a second row but not a third: with a total of 700 the width
    // is 360, too little for one row, while two rows offer 720 and leave 20 for uneven breaks.
    const int width = total / 2 + 10;
    manager.resize(width, height);
    manager.updateLayout();
    const QSize hint = manager.sizeHint();
    EXPECT_EQ(manager.rows(), 2);
    EXPECT_EQ(hint.height(), 2 * height);
    const std::string before = UserFileText();
    // Asked for twice on purpose of the check: the menu from a repeated call must still hold a
    // working entry with the right tick.
    manager.contextMenu();
    QMenu* menu = manager.contextMenu();
    QAction* tile = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Tile b&uttons")
            tile = action;
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isChecked());
    tile->trigger();
    EXPECT_FALSE(manager.option(ButtonManager::Tile));
    // At the unchanged width the buttons no longer wrap, so those that do not fit have to go
    // behind the arrow.
    EXPECT_EQ(manager.rows(), 1);
    ASSERT_NE(manager.arrow(), nullptr);
    EXPECT_FALSE(manager.arrow()->isHidden());
    manager.contextMenu();
    for (QAction* action : manager.contextMenu()->actions())
        if (action->text() == "Tile b&uttons")
            action->trigger();
    EXPECT_TRUE(manager.option(ButtonManager::Tile));
    EXPECT_EQ(manager.sizeHint(), hint);
    // Switching tiling off and on again must leave the user's preferences file exactly as it was.
    EXPECT_EQ(UserFileText(), before);
}

TEST_F(ButtonBarTest, OverflowArrowListsTheButtonsCutOff)
{
    ButtonManager& manager = Make(800);
    // Tiling is on by default and would wrap the buttons into rows, so it is turned off first to
    // make them overflow.
    for (QAction* action : manager.contextMenu()->actions())
        if (action->text() == "Tile b&uttons")
            action->trigger();
    manager.resize(200, manager.height());
    manager.updateLayout();
    ASSERT_NE(manager.arrow(), nullptr);
    EXPECT_EQ(manager.arrow()->geometry(), QRect(180, 0, 20, manager.height()));
    // Fills the menu directly, without opening it, so the test is not held up by a popup.
    manager.setupArrowMenu();
    QStringList listed;
    for (QAction* action : manager.arrow()->menu()->actions())
        if (!action->isSeparator())
            listed << action->text();
    // A button is cut off when it would reach under the arrow's 20 pixels. QRect's right() is the
    // last pixel inside, hence the + 1: a button ending at pixel 179 gives 180 + 20 = 200 and
    // fits, while one ending at 180 gives 201 and is listed.
    QStringList expected;
    for (QWidget* widget : manager.widgets())
        if (auto* button = qobject_cast<ToolBarButton*>(widget))
            if (!button->isHidden() && button->geometry().right() + 1 + 20 > 200)
                expected << button->text();
    // Compares the order too, so the menu must follow the bar from left to right.
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.last(), "Cascade");
    EXPECT_FALSE(listed.contains("New"));
}

TEST_F(ButtonBarTest, PlacesOfTheContextMenuMoveTheBarAndPropertiesComesLast)
{
    ButtonManager& manager = Make();
    QMenu* menu = manager.contextMenu();
    EXPECT_EQ(menu->actions().last()->text(), "&Properties...");
    // The bar's own entries, then a separator, stand before it.
    EXPECT_EQ(menu->actions().value(menu->actions().size() - 3)->text(), "Tile b&uttons");
    // In a menu of ten entries, index 9 is Properties, 8 this separator and 7 the tile entry.
    EXPECT_TRUE(menu->actions().value(menu->actions().size() - 2)->isSeparator());
    for (QAction* action : menu->actions())
        if (action->text() == "&Bottom")
            action->trigger();
    EXPECT_EQ(window->toolBarArea(bar), Qt::BottomToolBarArea);
}

TEST_F(ButtonBarTest, SimpleLayoutEntryWritesOneToolbarTypeKey)
{
    ButtonManager& manager = Make();
    for (QAction* action : manager.contextMenu()->actions())
        if (action->text() == "&Simple layout")
            action->trigger();
    // The same manager is read again without a new Make, so the choice must change the existing
    // bar at once as well as the preference.
    EXPECT_FALSE(manager.option(ButtonManager::FullLayout));
    EXPECT_EQ(Shown(manager), "New | Print Hotlist Back Reload Forward | Home");
    EXPECT_EQ(prefs->GetToolBarType(), 1);
}

TEST_F(ButtonBarTest, SeparatorTakesSixPixelsAndDrawsNothingOutsideTheWindowsStyle)
{
    ToolBarSeparator separator(Qt::Horizontal, nullptr);
    // Only the size along the bar is fixed. The 0 leaves the other direction to the bar, and
    // turning the separator swaps the two.
    EXPECT_EQ(separator.sizeHint(), QSize(6, 0));
    separator.setOrientation(Qt::Vertical);
    EXPECT_EQ(separator.sizeHint(), QSize(0, 6));
    // In the Windows style the separator may have a frame, so the check applies only under other
    // styles.
    if (separator.style()->name().compare("windows", Qt::CaseInsensitive) != 0) {
        EXPECT_EQ(separator.frameStyle(), QFrame::NoFrame);
    }
}

}  // namespace
}  // namespace tirel::test

namespace tirel::test {
namespace {

class MainButtonBarTest : public UiFixture {};

TEST_F(MainButtonBarTest, WindowCommandsFollowTheActiveWindowAndOffThenTopBringsTheBarBackFull)
{
    MainWindow& window = MakeMain();
    ButtonToolBar* bar = window.buttonBar();
    ASSERT_NE(bar, nullptr);
    ButtonManager* manager = bar->manager();
    window.closeAll();
    // Closing may need the event loop to finish, so the buttons are checked only once no document
    // window is left, or after five seconds.
    RunEventLoopUntil([&] { return window.documentWindows().isEmpty(); }, 5000);
    // These are the commands that need a document: Save, Print, Search, Back, Reload, Forward,
    // Tile and Cascade.
    for (int id : {3, 4, 6, 9, 10, 11, 15, 16})
        EXPECT_FALSE(manager->button(id)->isEnabled()) << id;
    window.newWin();
    for (int id : {3, 4, 6, 10, 15, 16})
        EXPECT_TRUE(manager->button(id)->isEnabled()) << id;
    // A new window has no history yet, so Back stays disabled while the others come on.
    EXPECT_FALSE(manager->button(9)->isEnabled());
    window.buttonBarOff();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(prefs->GetToolBarType(), 0);
    window.buttonBarTop();
    EXPECT_FALSE(bar->isHidden());
    // Switching the bar off stored 0 as the type, so the earlier layout is not kept there, and
    // switching it on again gives the full layout.
    EXPECT_EQ(prefs->GetToolBarType(), 2);
    EXPECT_TRUE(manager->option(ButtonManager::FullLayout));
    // Every button's slot exists on the main window (all but Bookmarks have one).
    for (const char* slot :
         {"newWin()", "open()", "saveAs()", "print()", "copy()", "find()", "hotlistVisibilityToggle()", "fullScreen()",
          "previous()", "reload()", "next()", "home()", "openRemote()", "tileVertical()", "cascade()"})
        EXPECT_GE(window.metaObject()->indexOfSlot(slot), 0) << slot;
}

// Enabled and disabled buttons take the bar fonts of their state, unless the program keeps
// the application's font.
struct FontCase {
    const char* name;
    int useDefault;
    bool enabled;
    bool bold;
    // 0 means that the application's own font is expected, and bold is then not looked at.
    int pixels;
};

const FontCase kFonts[] = {
    {"enabled takes the bar font", 0, true, false, 17},
    {"disabled takes the disabled font", 0, false, true, 13},
    {"default settings keep the application font", 1, false, false, 0},
};

class ButtonFontTest : public ButtonBarTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(ButtonFontTest, StateChoosesTheFont)
{
    prefs->SetUseWindowsDefaultUISettings(GetParam().useDefault);
    // The two states differ in both height and weight, so taking either value from the wrong
    // section shows up. Weight 700 counts as bold, 400 does not.
    prefs->Store().WriteInt("Font.UI", "Height", 17);
    prefs->Store().WriteInt("Font.UI", "Weight", 400);
    prefs->Store().WriteInt("Font.UIDis", "Height", 13);
    prefs->Store().WriteInt("Font.UIDis", "Weight", 700);
    ButtonManager& manager = Make();
    // Going to the opposite state first makes the second call a real change. For the enabled case
    // the button is disabled and enabled again, which must bring its first font back.
    manager.setButtonEnabled(1, !GetParam().enabled);
    manager.setButtonEnabled(1, GetParam().enabled);
    const QFont font = manager.button(1)->font();
    EXPECT_EQ(manager.button(1)->isEnabled(), GetParam().enabled);
    if (GetParam().pixels == 0) {
        EXPECT_EQ(font, QApplication::font());
        return;
    }
    EXPECT_EQ(font.bold(), GetParam().bold);
    EXPECT_EQ(font.pixelSize(), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(ButtonBar, ButtonFontTest, ::testing::ValuesIn(kFonts), NameField());

}  // namespace
}  // namespace tirel::test
