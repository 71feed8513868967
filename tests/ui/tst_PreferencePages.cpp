// tests/ui/tst_PreferencePages.cpp
// Tests of the window, toolbar, hot-list, accessibility and start-up pages: stored values, shown states and written keys.
#include "PrefsPageFixture.h"

#include "tests/support/TestNames.h"
#include "ui/dialogs/ConfigureWidget.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/prefs/AccessibilityWidget.h"
#include "ui/prefs/ButtonHoverStyle.h"
#include "ui/prefs/ColorButton.h"
#include "ui/prefs/HomePageDialog.h"
#include "ui/prefs/PageWidget.h"
#include "ui/prefs/ToolbarWidget.h"
#include "ui/prefs/WindowWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>
#include <functional>

namespace tirel::test {
namespace {

// A control's state as the cases write it: 1/0 for buttons, the text of combos and edits, the
// number of spin boxes.
QString StateOf(QWidget* control)
{
    // A control of a kind not listed here gives "?", which no case expects, so a wrong lookup
    // fails the comparison instead of passing unnoticed.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    // The number is read with value() and not text(), so a prefix or suffix shown in the spin box
    // never enters the comparison.
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return QString::number(spin->value());
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return QStringLiteral("?");
}

// One expectation about a freshly shown page: text and nth go to Find, and state is compared with
// what StateOf returns, before any edit is made.
struct Shown {
    const char* text;
    // Counts from 1 among controls with the same text. The toolbar page has two "Text only"
    // buttons: the first follows Button Type, the second follows Progress Button Type.
    int nth;
    const char* state;
};

// One row of the table test. A row gives the settings to load, what the page must show, an
// optional edit, and what the store must or must not hear when the page is written.
struct PageCase {
    const char* name;
    // Number handed to PageWidget::MakePage. The rows use 1 for window, 2 for toolbar, 3 for hot
    // list, 4 for accessibility and 5 for start-up.
    unsigned page;
    const char* stored;
    // Second settings text for Load. A key given here wins over the stored one and refuses writes:
    // with Auto Tile=1 stored and Auto Tile=0 fixed, the box shows 0 and ticking it logs only
    // "refused User Prefs|Auto Tile".
    const char* fixed;
    // May be empty for a row that is only about writing.
    std::vector<Shown> shown;
    // Changes the user makes before the page is stored.
    std::function<void(QWidget* page)> edit;
    // Lines that the store hears, in this relative order.
    std::vector<std::string> written;
    // Lines it must not hear.
    std::vector<std::string> notWritten;
};

// ASSERT_NE needs a function that returns void and leaves only this helper, so after a failed
// lookup the calling test still goes on to write the page. setChecked emits toggled but not
// clicked, so slots that hang on clicked do not run.
void Check(QWidget* page, const char* text, int nth, bool on)
{
    auto* control = PrefsPageTest::Find<QAbstractButton>(page, QString::fromUtf8(text), nth);
    ASSERT_NE(control, nullptr);
    control->setChecked(on);
}

// A row without an edit checks the round trip, including how odd values are corrected: Scale=130
// is not among the zoom texts, so the page shows 20% and writes Scale=20, and a width ratio of 95
// comes back as 90. The written lines are only a subsequence, so a row may leave out keys it is
// not about.
const PageCase kPageCases[] = {
    {"WindowStoredScaleAndTile",
     1,
     "[User Prefs]\nScale=150\nAuto Tile=1\n",
     "",
     {{"&Default scaling", 1, "150%"},
      {"&Tile windows automatically", 1, "1"},
      {"Enable window resize animation", 1, "1"}},
     nullptr,
     {"User Prefs|Auto Tile=1", "User Prefs|MaximizeNewWindowsWhenAppropriate=1", "User Prefs|Show ScrollBars=1",
      "User Prefs|Show Progress Dialog=1", "User Prefs|Show Window ToolBars=1", "User Prefs|Show Window Size=0",
      "User Prefs|EnableLastActiveChildOnDocWindowChange=0", "User Prefs|New Window=0", "User Prefs|Scale=150"},
     {}},
    {"WindowScaleNotListedShowsTwenty",
     1,
     "[User Prefs]\nScale=130\n",
     "",
     {{"&Default scaling", 1, "20%"}},
     nullptr,
     {"User Prefs|Scale=20"},
     {}},
    {"WindowRestoreFocusAlwaysShownOff",
     1,
     "[User Prefs]\nEnableLastActiveChildOnDocWindowChange=1\n",
     "",
     {{"&Restore keyboard focus on document change", 1, "0"}},
     nullptr,
     {"User Prefs|EnableLastActiveChildOnDocWindowChange=0"},
     {}},
    {"WindowRestoreFocusCheckedThisVisit",
     1,
     "",
     "",
     {},
     [](QWidget* page) { Check(page, "&Restore keyboard focus on document change", 1, true); },
     {"User Prefs|EnableLastActiveChildOnDocWindowChange=1"},
     {}},
    {"WindowZoomChosenAndBoxes",
     1,
     "[User Prefs]\nShow ScrollBars=0\nNew Window=1\n",
     "",
     {{"Show &scroll bars", 1, "0"},
      {"Open new window automatically", 1, "1"},
      {"Allow documents to create windows", 1, "0"}},
     [](QWidget* page) {
         // On a combo box that is not editable, setCurrentText selects only an entry that exists
         // and otherwise changes nothing. "1000%" is the last zoom text, so the expected
         // Scale=1000 also covers the top of the list.
         PrefsPageTest::Find<QComboBox>(page, QStringLiteral("&Default scaling"))
             ->setCurrentText(QStringLiteral("1000%"));
         // Without a stored value this key is written as 0, as the first row shows, so the
         // expected Show Window Size=1 can only come from this tick.
         Check(page, "Show &window size", 1, true);
     },
     {"User Prefs|Show ScrollBars=0", "User Prefs|Show Window Size=1", "User Prefs|New Window=1",
      "User Prefs|Scale=1000"},
     {}},
    {"WindowFixedKeyRefusedKeepsValue",
     1,
     "[User Prefs]\nAuto Tile=1\n",
     "[User Prefs]\nAuto Tile=0\n",
     {{"&Tile windows automatically", 1, "0"}},
     [](QWidget* page) { Check(page, "&Tile windows automatically", 1, true); },
     {"refused User Prefs|Auto Tile", "User Prefs|Scale=100"},
     {"User Prefs|Auto Tile=1"}},
    {"ToolbarTypeOutOfRangeShowsImagesOnly",
     2,
     "[User Prefs]\nButton Type=5\nProgress Button Type=1\n",
     "",
     {{"Images only", 1, "1"}, {"Text only", 2, "1"}},
     nullptr,
     {"User Prefs|Button Type=0", "User Prefs|Progress Button Type=1"},
     {}},
    {"ToolbarImagesAndTextAndBoxes",
     2,
     "[User Prefs]\nButton Type=2\nButton Separators=0\nButton Border=1\n",
     "",
     {{"Images and text", 1, "1"},
      {"Images only", 1, "0"},
      {"Show &separators", 1, "0"},
      {"Always show borde&r", 1, "1"}},
     [](QWidget* page) { Check(page, "Text only", 1, true); },
     {"User Prefs|Button Type=1", "User Prefs|Button Border=1", "User Prefs|Button Separators=0",
      "User Prefs|Progress Button Type=0", "User Prefs|UseWindowsDefaultUISettings=1"},
     {}},
    {"ToolbarPopupsStored",
     2,
     "[User Prefs]\nPopup Link Address=1\n",
     "",
     {{"Popup &address of links", 1, "1"}},
     [](QWidget* page) { Check(page, "Popup button &description", 1, true); },
     {"User Prefs|Popup Link Address=1", "User Prefs|Popup Button Help=1"},
     {}},
    {"HotListWidthBelowRangeShowsTen",
     3,
     "[HotListWindow]\nMaxHotListMenuWidthRatio=5\n",
     "",
     {{"Ma&ximum menu item width", 1, "10"}},
     nullptr,
     {"HotListWindow|MaxHotListMenuWidthRatio=10"},
     {}},
    {"HotListWidthAboveRangeShowsNinety",
     3,
     "[HotListWindow]\nMaxHotListMenuWidthRatio=95\n",
     "",
     {{"Ma&ximum menu item width", 1, "90"}},
     nullptr,
     {"HotListWindow|MaxHotListMenuWidthRatio=90"},
     {}},
    {"HotListColumnsAndCommands",
     3,
     "[HotListWindow]\nuseTirelUIFont=0\nBMDPaneShowTimeCreatedCol=1\nShowCommandsInHotListMenu=0\n",
     "",
     {{"&Use system default", 1, "0"},
      {"Show \"&Created\" column", 1, "1"},
      {"Sh&ow commands", 1, "0"},
      {"Sho&w URL on status line", 1, "1"}},
     [](QWidget* page) {
         Check(page, "Sho&w URL on status line", 1, false);
         // The stored text has no BMDPaneAutoResizeNameCol, so the 0 expected for it does not come
         // from the loaded file.
         Check(page, "&Automatic column resize", 1, false);
     },
     {"HotListWindow|useTirelUIFont=0", "HotListWindow|ShowCommandsInHotListMenu=0",
      "HotListWindow|MaxHotListMenuWidthRatio=25", "HotListWindow|BMDPaneShowTimeLastVisited=1",
      "HotListWindow|BMDPaneShowTimeCreatedCol=1", "HotListWindow|BMDPaneAutoResizeNameCol=0"},
     {}},
    {"StartOtherTypeShowsSingleWindow",
     5,
     "[User Prefs]\nStartup Type=7\nSave Windows=0\n",
     "",
     {{"Show single window with global homepage", 1, "1"}, {"Save wind&ow setting", 1, "0"}},
     nullptr,
     {"User Prefs|Startup Type=2", "User Prefs|Show Exit Dialog=1", "User Prefs|Save Windows=0"},
     {}},
    {"StartSavedWindowsWithHomepage",
     5,
     "[User Prefs]\nStartup Type=1\nShow Exit Dialog=0\n",
     "",
     {{"Show saved windows using window homepage", 1, "1"},
      {"&Confirm exit", 1, "0"},
      {"Save wind&ow setting", 1, "1"}},
     [](QWidget* page) { Check(page, "Show saved windows", 1, true); },
     {"User Prefs|Startup Type=0", "User Prefs|Show Exit Dialog=0", "User Prefs|Save Windows=1"},
     {}},
    {"AccessibilityUnderline",
     4,
     "[User Prefs]\nUnderline List Items=1\n",
     "",
     {{"&Underline mouse hovered list items", 1, "1"}, {"&Screen reader compatible menus", 1, "0"}},
     [](QWidget* page) { Check(page, "&Menu style item selection in Hotlist window", 1, true); },
     {"User Prefs|Underline List Items=1"},
     {}},
};

// WithParamInterface adds the parameter to the existing fixture, so the rows use the same Load,
// Find and write log as the plain tests.
class PageTableTest : public PrefsPageTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageTableTest, ShowsStoredValuesAndWritesThem)
{
    const PageCase& test = GetParam();
    // Must come before the page is made and shown, so that the page finds these settings and not
    // those of an empty store.
    Load(test.stored, test.fixed);
    // The page has no parent, so the unique_ptr is its only owner and deletes it when the test
    // ends.
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(test.page, nullptr));
    ASSERT_NE(page, nullptr);
    page->show();
    for (const Shown& shown : test.shown) {
        QWidget* control = Find<QWidget>(page.get(), QString::fromUtf8(shown.text), shown.nth);
        // Ends the test at the first control that cannot be found, so neither the edit nor the
        // writing is tried on a page that lacks it.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(StateOf(control).toStdString(), shown.state) << shown.text;
    }
    // Rows with nullptr hold an empty std::function, and calling one would throw
    // std::bad_function_call.
    if (test.edit)
        test.edit(page.get());
    // Drops whatever was logged while the page loaded and was edited, so the checks below see only
    // what writeSettings sends.
    writes.clear();
    page->writeSettings();
    // Marks where the next search starts. Each line found moves it one past the match, so a line
    // that was written earlier than its predecessor in the row counts as missing, while unlisted
    // lines in between are skipped.
    auto from = writes.begin();
    for (const std::string& line : test.written) {
        auto found = std::find(from, writes.end(), line);
        EXPECT_NE(found, writes.end()) << "missing or out of order: " << line;
        // After a miss the position stays at the last match, so the remaining lines are still
        // judged and one absent key does not make all later ones fail.
        if (found != writes.end())
            from = found + 1;
    }
    // Searches the whole log, because a forbidden line is wrong at any position.
    for (const std::string& line : test.notWritten)
        EXPECT_EQ(std::find(writes.begin(), writes.end(), line), writes.end()) << line;
}

// The generator turns each row's name into the test's name. GoogleTest accepts only unique names
// made of letters, digits and underscores, so two rows must not share a name.
INSTANTIATE_TEST_SUITE_P(Pages, PageTableTest, ::testing::ValuesIn(kPageCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

// The table rows accept extra lines between the expected ones. This test compares the complete log
// instead, so an added, repeated or moved key fails here, and it then follows the new scale into
// the file.
TEST_F(PrefsPageTest, WindowPageWritesItsNineKeysInOrderAndCommits)
{
    Load("[User Prefs]\nScale=150\nAuto Tile=1\n");
    WindowWidget page(nullptr, "window", true);
    page.show();
    PrefsPageTest::Find<QComboBox>(&page, QStringLiteral("&Default scaling"))->setCurrentText(QStringLiteral("300%"));
    writes.clear();
    page.writeSettings();
    const std::vector<std::string> expected = {"User Prefs|Auto Tile=1",
                                               "User Prefs|MaximizeNewWindowsWhenAppropriate=1",
                                               "User Prefs|Show ScrollBars=1",
                                               "User Prefs|Show Progress Dialog=1",
                                               "User Prefs|Show Window ToolBars=1",
                                               "User Prefs|Show Window Size=0",
                                               "User Prefs|EnableLastActiveChildOnDocWindowChange=0",
                                               "User Prefs|New Window=0",
                                               "User Prefs|Scale=300"};
    EXPECT_EQ(writes, expected);
    // The call log was not cleared, so this also shows that loading and showing the page called
    // nothing.
    EXPECT_EQ(calls, std::vector<std::string> {"commit"});
    // A second Prefs object on the same user file has no memory of the page's values, so reading
    // 300 from it proves that the commit reached the disk.
    Prefs reread(userPath.c_str(), nullptr, nullptr);
    reread.ReadAll();
    EXPECT_EQ(reread.GetScale(), 300);
}

TEST_F(PrefsPageTest, ZoomTextsConvertAsTheTextSays)
{
    EXPECT_EQ(WindowWidget::zoomTexts().size(), 21);
    EXPECT_EQ(WindowWidget::zoomTexts().front(), QStringLiteral("20%"));
    EXPECT_EQ(WindowWidget::zoomTexts().back(), QStringLiteral("1000%"));
    // The percent sign is optional, as the next line shows with "70".
    EXPECT_EQ(WindowWidget::zoomOf(QStringLiteral("250%")), 250);
    EXPECT_EQ(WindowWidget::zoomOf(QStringLiteral("70")), 70);
    // Text that does not begin with a number gives 100, and so does a lone percent sign.
    EXPECT_EQ(WindowWidget::zoomOf(QStringLiteral("abc")), 100);
    EXPECT_EQ(WindowWidget::zoomOf(QStringLiteral("%")), 100);
    // Only the low sixteen bits of the number survive: 65537 - 65536 = 1.
    EXPECT_EQ(WindowWidget::zoomOf(QStringLiteral("65537%")), 1);
}

// Applying hands the page's values to the open windows without saving them. The exact call list
// matters as much as the empty write log, since a "commit" entry would also fail it.
TEST_F(PrefsPageTest, ApplyToOpenWindowsStoresNothing)
{
    Load("[User Prefs]\nScale=200\nShow ScrollBars=0\n");
    WindowWidget page(nullptr, "window", true);
    page.show();
    writes.clear();
    // click() runs the connected slots before it returns, so the logs can be checked at once
    // without an event loop.
    Find<QPushButton>(&page, QStringLiteral("Apply settings to open windows"))->click();
    EXPECT_TRUE(writes.empty());
    // The 0 and the 200 match the stored Show ScrollBars and Scale.
    EXPECT_EQ(calls, std::vector<std::string> {"call ApplyPreferences 0 1 200"});
}

TEST_F(PrefsPageTest, ToolbarSystemDefaultDisablesFontAndColourControls)
{
    Load("[User Prefs]\nUseWindowsDefaultUISettings=1\n");
    ToolbarWidget page(nullptr, "toolbar", true);
    page.show();
    auto* useDefault = Find<QCheckBox>(&page, QStringLiteral("&Use system default"));
    auto* colour = Find<ColorButton>(&page, QStringLiteral("Progress"));
    // A text that begins with "@" looks a control up by its object name, here the list that other
    // tests reach with findChild as "fonts".
    auto* fonts = Find<QListWidget>(&page, QStringLiteral("@fonts"));
    ASSERT_TRUE(useDefault && colour && fonts);
    EXPECT_FALSE(colour->isEnabled());
    EXPECT_FALSE(fonts->isEnabled());
    // The controls must follow the box at once; nothing is written or reloaded between this change
    // and the checks.
    useDefault->setChecked(false);
    EXPECT_TRUE(colour->isEnabled());
    EXPECT_TRUE(fonts->isEnabled());
    EXPECT_TRUE(page.findChild<QLineEdit*>(QStringLiteral("sampleEdit"))->isEnabled());
}

TEST_F(PrefsPageTest, ToolbarInactiveFontChosenShowsAtOnceAndIsWritten)
{
    // The system default is switched off first, because with it on the font list is disabled, as
    // the test above shows.
    Load("[User Prefs]\nUseWindowsDefaultUISettings=0\n");
    ToolbarWidget page(nullptr, "toolbar", true);
    page.show();
    auto* fonts = page.findChild<QListWidget*>(QStringLiteral("fonts"));
    auto* sample = page.findChild<QLineEdit*>(QStringLiteral("sampleEdit"));
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPixelSize(23);
    chosen.setWeight(QFont::Bold);
    // Queues the answer that the next font chooser gives, so no real dialog opens. The fixture
    // takes ownership of the font.
    choosers.nextFont = std::make_unique<QFont>(chosen);
    fonts->setCurrentRow(1);
    // Emits the list's signal directly in place of a real double click. The row is made current
    // beforehand, so the current row and the item passed along agree on which font is meant.
    emit fonts->itemDoubleClicked(fonts->item(1));
    // The sample must show the font before anything is written.
    EXPECT_EQ(sample->font().pixelSize(), 23);
    writes.clear();
    // Both logs are emptied, because the write log and the call log are each checked for what
    // writeSettings alone adds.
    calls.clear();
    page.writeSettings();
    const std::vector<std::string> inactive = WritesOf("Font.UIDis|");
    ASSERT_FALSE(inactive.empty());
    EXPECT_EQ(inactive.front(), "Font.UIDis|FaceName=DejaVu Serif");
    // QFont::Bold is 700 on the scale that the key uses, so the weight is stored unchanged.
    EXPECT_NE(std::find(inactive.begin(), inactive.end(), "Font.UIDis|Weight=700"), inactive.end());
    // Even an unchanged page rebuilds the toolbars, then commits.
    EXPECT_EQ(calls, (std::vector<std::string> {"call reconfigureToolbars", "commit"}));
}

TEST_F(PrefsPageTest, ToolbarCancelledChoosersChangeNothingAndImageSetIsNeverStored)
{
    Load("[User Prefs]\nUseWindowsDefaultUISettings=0\n");
    ToolbarWidget page(nullptr, "toolbar", true);
    page.show();
    auto* sample = page.findChild<QLineEdit*>(QStringLiteral("sampleEdit"));
    const QFont before = sample->font();
    page.slotChooseFont();
    // Shows that the chooser really was asked; otherwise the unchanged sample would prove nothing.
    EXPECT_EQ(choosers.fontsAsked, 1);
    EXPECT_EQ(sample->font(), before);
    auto* sets = page.findChild<QComboBox*>(QStringLiteral("imageset"));
    page.slotAddImageSet();
    // A cancelled file choice must not leave a blank entry in the list.
    EXPECT_EQ(sets->count(), 0);
    choosers.nextFile = QStringLiteral("/tmp/one.set");
    page.slotAddImageSet();
    choosers.nextFile = QStringLiteral("/tmp/two.set");
    page.slotAddImageSet();
    // New sets go in at the top and become current: after one.set and then two.set, index 0 holds
    // two.set.
    EXPECT_EQ(sets->itemText(0), QStringLiteral("/tmp/two.set"));
    EXPECT_EQ(sets->currentIndex(), 0);
    writes.clear();
    page.writeSettings();
    // Looks for the file ending in whole lines, so the test fails whichever key an image set might
    // be stored under.
    for (const std::string& line : writes)
        EXPECT_EQ(line.find(".set"), std::string::npos) << line;
}

TEST_F(PrefsPageTest, HotListFontChoiceChangesOnlyTheSample)
{
    Load("[HotListWindow]\nuseTirelUIFont=1\n");
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(3, nullptr));
    page->show();
    auto* sample = page->findChild<QLineEdit*>(QStringLiteral("sampleEdit"));
    EXPECT_FALSE(sample->isEnabled());
    // click() does nothing on a disabled button, so the system default is cleared before the
    // Choose button is used.
    Find<QCheckBox>(page.get(), QStringLiteral("&Use system default"))->setChecked(false);
    EXPECT_TRUE(sample->isEnabled());
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPixelSize(30);
    choosers.nextFont = std::make_unique<QFont>(chosen);
    Find<QPushButton>(page.get(), QStringLiteral("Choose"))->click();
    EXPECT_EQ(sample->font().pixelSize(), 30);
    writes.clear();
    page->writeSettings();
    EXPECT_TRUE(WritesOf("Font.").empty());
    // The hot list is rebuilt as the last step, so no commit follows it.
    EXPECT_EQ(calls.back(), "call reconfigureHotlist");
    page->resetLoaded();
    // show() on a visible widget sends no new show event, so the page has to be hidden first for
    // it to load again.
    page->hide();
    page->show();
    // The chosen font was never stored, so after the reload the sample is back to the page's own
    // font.
    EXPECT_EQ(sample->font(), page->font());
}

TEST_F(PrefsPageTest, AccessibilityCopiesHoverRecordAndKeepsTheStyleInUse)
{
    Load("");
    // The hover record is shared by the whole process, so a copy is kept and put back at the end;
    // otherwise later tests would start with this test's colour and flag.
    const ButtonHoverStyle saved = ButtonHoverStyle::Global();
    AccessibilityWidget page(nullptr, "accessibility", true);
    page.show();
    auto* colour = page.findChild<ColorButton*>(QStringLiteral("hovercolor"));
    EXPECT_EQ(colour->color(), QColor(0, 0, 255));
    auto* styles = page.findChild<QListWidget*>(QStringLiteral("styles"));
    EXPECT_EQ(styles->item(0)->text(), QStringLiteral("Windows"));
    EXPECT_EQ(styles->currentRow(), AccessibilityWidget::currentStyleIndex(AccessibilityWidget::styleKeys()));
    // Three different channel values, so that swapped channels would show up in the logged
    // #112233.
    colour->setColor(QColor(0x11, 0x22, 0x33));
    Find<QCheckBox>(&page, QStringLiteral("Highlight toolbar button background when hovered by mouse"))
        ->setChecked(false);
    QStyle* before = QApplication::style();
    page.writeSettings();
    EXPECT_FALSE(ButtonHoverStyle::Global().highlightBackground);
    EXPECT_EQ(ButtonHoverStyle::Global().textColor, QColor(0x11, 0x22, 0x33));
    // Comparing pointers shows that no new style object was installed when the selected style is
    // the one already in use.
    EXPECT_EQ(QApplication::style(), before);
    // The first number is the background flag just cleared. As the complete call list, this also
    // rules out a setStyle or commit entry.
    EXPECT_EQ(calls, std::vector<std::string> {"hover 0 1 #112233"});
    ButtonHoverStyle::Global() = saved;
}

TEST_F(PrefsPageTest, AccessibilityUnlistedStyleShowsWindowsAndInstallsIt)
{
    Load("");
    // The page cannot match this wrapped style to an entry of its list. QApplication takes
    // ownership of the proxy, and the proxy owns the Fusion style inside it.
    QApplication::setStyle(new QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    AccessibilityWidget page(nullptr, "accessibility", true);
    page.show();
    // With no match the selection falls back to row 0, which is "Windows", and writing the page
    // then installs that style although the user picked nothing.
    EXPECT_EQ(page.findChild<QListWidget*>(QStringLiteral("styles"))->currentRow(), 0);
    page.writeSettings();
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("windows"));
    EXPECT_EQ(calls.back(), "call setStyle Windows");
    // The style is application-wide, so Fusion is set again before other tests run in this
    // process.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

TEST_F(PrefsPageTest, HomePageDialogShowsAndStoresTheGlobalAddress)
{
    Load("[User Prefs]\nHome URL=http://127.0.0.1/start.html\n");
    HomePageDialog dialog(nullptr, "homepage", false);
    dialog.show();
    EXPECT_EQ(dialog.globalField()->text(), QStringLiteral("http://127.0.0.1/start.html"));
    EXPECT_TRUE(dialog.windowField()->text().isEmpty());
    // Without a main window the "use active" buttons leave the fields.
    dialog.slotUseActiveGlobal();
    dialog.slotUseActiveWindow();
    EXPECT_EQ(dialog.globalField()->text(), QStringLiteral("http://127.0.0.1/start.html"));
    // The window's address is filled in only to show that OK does not store it; the write log
    // below names the global key alone.
    dialog.windowField()->setText(QStringLiteral("http://127.0.0.1/window.html"));
    // A cleared address is written as an empty value, not skipped, so the old address does not
    // stay in the store.
    dialog.globalField()->clear();
    writes.clear();
    dialog.actionButton(DialogBase::Ok)->click();
    EXPECT_EQ(writes, std::vector<std::string> {"User Prefs|Home URL="});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace tirel::test
