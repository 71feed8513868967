// tests/ui/tst_DocumentPages.cpp
// Tests of the document appearance and link pages: stored values, shown states, written keys and style records.
#include "PrefsPageFixture.h"

#include "doc/style/FontDescription.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "layout/devices/FontAttributes.h"
#include "tests/support/TestNames.h"
#include "ui/dialogs/ConfigureWidget.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/prefs/ColorButton.h"
#include "ui/prefs/PageWidget.h"
#include "ui/prefs/document/DocumentAppearanceDialog.h"
#include "ui/prefs/document/DocumentAppearanceWidget.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace tirel::test {
namespace {

// The page's style records come from a style manager made from the stored fonts.
class AppearancePageTest : public PrefsPageTest {
protected:
    // The preferences must be loaded first, because the startup styles are made from the fonts
    // stored in them. A test that changes a style by hand has to do so after this call.
    void LoadWithStyles(const std::string& userText)
    {
        Load(userText);
        styles = std::make_unique<StyleManager>();
        globalStyle = CreateStartupStyles(*styles, *prefs);
    }
    // Releases in the reverse order of LoadWithStyles: the global style before the manager it was
    // made with, and both before the base fixture takes down its own state.
    void TearDown() override
    {
        globalStyle.reset();
        styles.reset();
        PrefsPageTest::TearDown();
    }
    std::unique_ptr<DocumentAppearanceWidget> MakePage()
    {
        // The factory returns the general page type and the cast is unchecked, so number 6 must go
        // on meaning the appearance page. The caller owns the result, as no parent is passed.
        std::unique_ptr<DocumentAppearanceWidget> page(
            static_cast<DocumentAppearanceWidget*>(PageWidget::MakePage(6, nullptr)));
        // The first show makes the page read its settings. Without it the controls would not yet
        // show the stored values.
        page->show();
        return page;
    }
    // Selects the item, answers the font chooser with the font and presses "Choose".
    void ChooseFont(DocumentAppearanceWidget* page, const QString& item, const QFont& font)
    {
        auto* list = page->findChild<QListWidget*>(QStringLiteral("fonts"));
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> found = list->findItems(item, Qt::MatchExactly);
        // The item is found by its full text, so exactly one entry may match; two would leave it
        // open which font the test changes.
        ASSERT_EQ(found.size(), 1);
        // Must come before the slot, which changes the font of whichever item is current.
        list->setCurrentItem(found.first());
        // The answer for the next font chooser. When none is set, the chooser counts as cancelled.
        choosers.nextFont = std::make_unique<QFont>(font);
        page->slotChangeFont();
    }
    // A button by its object name ("@name") or by the text it or its label shows.
    static QAbstractButton* Button(QWidget* page, const char* text)
    {
        // Skips the "@" itself: "@user2" looks for the object named "user2". The boxes of the two
        // mode columns are addressed this way.
        if (text[0] == '@')
            return page->findChild<QAbstractButton*>(QString::fromLatin1(text + 1));
        return Find<QAbstractButton>(page, QString::fromUtf8(text));
    }
    // Compares the whole line, written as "Section|Key=value", and ignores its position among the
    // writes.
    bool Wrote(const std::string& line) const { return std::find(writes.begin(), writes.end(), line) != writes.end(); }
    // A missing style or one without a font gives a null string, so a comparison with a real
    // family fails as a normal test failure and not as a crash.
    static QString FamilyOf(const Style* style)
    {
        return style && style->GetFontAttributes() ? style->GetFontAttributes()->GetFont().family() : QString();
    }

    std::unique_ptr<StyleManager> styles;
    // Owned by the fixture and not by the manager. It is declared after the manager, so it would
    // also be destroyed before it.
    std::unique_ptr<Style> globalStyle;
};

// A stored ini text, the states the page must show for it, one optional control to flip and the
// lines that must then be written.
struct ModeCase {
    const char* name;
    const char* stored;
    // Control (its text, buddy text or "@name") and the state it shows.
    std::vector<std::pair<const char*, bool>> shown;
    // Null when the page is written just as it was shown.
    const char* toggle;
    // In the order of writing; other lines may stand between them.
    std::vector<std::string> written;
};

// The column named "document" belongs to the section User Mode and the column named "user" to
// Document Mode: flipping "@document2" writes "User Mode|User CSS=1". A stored value other than 0
// counts as on and is written back as 1, as Author CSS=7 shows. Row 4, the user link settings, has
// no key in either section.
const ModeCase kModeCases[] = {
    {"FreshColumnsShowTheirDefaults",
     "",
     {{"@document0", true},
      {"@document1", true},
      {"@document2", false},
      {"@document3", false},
      {"@document5", true},
      {"@user0", false},
      {"@user1", false},
      {"@user2", true},
      {"@user3", true},
      {"@user5", true},
      {"Document &mode as default", true},
      {"&Invert marked text", false}},
     nullptr,
     {"User Mode|Author CSS=1", "User Mode|User CSS=0", "User Mode|Tables=1", "Document Mode|Author CSS=0",
      "Document Mode|User CSS=1", "Document Mode|Tables=1", "User Prefs|Document Mode=1",
      "User Prefs|Minimum Font Size=12"}},
    {"DocumentColumnStoresUserModeSection", "", {}, "@document2", {"User Mode|User CSS=1", "Document Mode|User CSS=1"}},
    {"UserColumnShowsDocumentModeSection",
     "[Document Mode]\nTables=0\nAuthor CSS=7\n[User Mode]\nUser CSS=1\n",
     {{"@user5", false}, {"@user0", true}, {"@document2", true}, {"@document5", true}},
     nullptr,
     {"User Mode|User CSS=1", "User Mode|Tables=1", "Document Mode|Author CSS=1", "Document Mode|Tables=0"}},
    {"UserLinksRowStoresNothing",
     "",
     {{"@document4", false}, {"@user4", false}},
     "@user4",
     {"User Prefs|Invert Active Element=0"}},
    {"InvertAndDefaultModeStored",
     "[User Prefs]\nInvert Active Element=1\nDocument Mode=0\nLocal CSS File=/tmp/no-such.css\n",
     {{"&Invert marked text", true}, {"Document &mode as default", false}},
     "&Invert marked text",
     {"User Prefs|Local CSS File=/tmp/no-such.css", "User Prefs|Document Mode=0",
      "User Prefs|Invert Active Element=0"}},
};

// Joins the appearance fixture with the table's parameter, so each row starts with fresh
// preferences and styles.
class AppearanceModeTest : public AppearancePageTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AppearanceModeTest, ShowsStoredModesAndWritesThem)
{
    const ModeCase& test = GetParam();
    LoadWithStyles(test.stored);
    auto page = MakePage();
    // All states are checked before the flip, since the flip would change what the page shows.
    for (const auto& [text, on] : test.shown) {
        auto* box = Button(page.get(), text);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), on) << text;
    }
    if (test.toggle) {
        auto* box = Button(page.get(), test.toggle);
        ASSERT_NE(box, nullptr);
        box->toggle();
    }
    // Drops what loading and showing may have recorded, so the lines below come from
    // writeSettings() alone.
    writes.clear();
    page->writeSettings();
    // Each search starts behind the last line found, which checks the order while letting other
    // lines stand between. A missing line leaves the start where it was, so the lines after it are
    // still judged on their own.
    auto from = writes.begin();
    for (const std::string& line : test.written) {
        auto found = std::find(from, writes.end(), line);
        EXPECT_NE(found, writes.end()) << "missing or out of order: " << line;
        if (found != writes.end())
            from = found + 1;
    }
    // Checked for each row, including the one that flips "@user4": that setting must not reach the
    // store from either column.
    EXPECT_TRUE(WritesOf("User Mode|User Link Settings").empty());
    EXPECT_TRUE(WritesOf("Document Mode|User Link Settings").empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, AppearanceModeTest, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(AppearancePageTest, MinimumFontSizeAboveRangeIsHeldAtItsMaximum)
{
    // 300 lies above the spin box's range of 6 to 99. The page shows 99, and that value, not the
    // stored 300, is written back.
    LoadWithStyles("[User Prefs]\nMinimum Font Size=300\n");
    auto page = MakePage();
    auto* spin = Find<QSpinBox>(page.get(), QStringLiteral("Minimum font size (&pixels)"));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), 6);
    EXPECT_EQ(spin->value(), 99);
    page->writeSettings();
    EXPECT_TRUE(Wrote("User Prefs|Minimum Font Size=99"));
}

TEST_F(AppearancePageTest, PreFontReachesTheSixLikeStylesAndItsSection)
{
    // With no stored fonts, the fonts come from the startup defaults, so the chosen one is the
    // only difference.
    LoadWithStyles("");
    auto page = MakePage();
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    // Set in pixels, because the number must come back unchanged as Height=14 in the section.
    mono.setPixelSize(14);
    ChooseFont(page.get(), QStringLiteral("Preformatted text (PRE)"), mono);
    // The sample keeps the font it showed until the selection changes.
    EXPECT_NE(page->findChild<QLineEdit*>(QStringLiteral("sampleEdit"))->font().family(), mono.family());
    writes.clear();
    // Cleared as well as the writes, so the style call looked for below must come from storing the
    // page and not from making the styles.
    calls.clear();
    page->writeSettings();
    EXPECT_TRUE(Wrote("Font.PRE|FaceName=DejaVu Sans Mono"));
    EXPECT_TRUE(Wrote("Font.PRE|Height=14"));
    // The first item was loaded by the read, so it is written too; the others were not.
    EXPECT_TRUE(Wrote("Font.Normal|Height=16"));
    // Heading 1 was never selected, so its font was never loaded, and a font that was not loaded
    // is not written.
    EXPECT_TRUE(WritesOf("Font.H1|").empty());
    // 284 is the preformatted style itself and the other six follow it. They must take over its
    // family and also end with the same left indent.
    for (int type : {284, 344, 356, 289, 311, 312, 278}) {
        EXPECT_EQ(FamilyOf(styles->GetStyle(type)), mono.family()) << type;
        EXPECT_EQ(styles->GetStyle(type)->GetLeftIndent(), styles->GetStyle(284)->GetLeftIndent()) << type;
    }
    EXPECT_NE(std::find(calls.begin(), calls.end(), "style 278 \"DejaVu Sans Mono\" 14 400 0"), calls.end());
    // A style outside the group, as a counter-check: it must not pick up the chosen family.
    EXPECT_NE(FamilyOf(styles->GetStyle(269)), mono.family());
}

TEST_F(AppearancePageTest, LinkFontChangesItsStyleAndWritesNoSection)
{
    LoadWithStyles("");
    // The start gives links no font of their own; one that has a font takes the chosen one.
    const FontAttributes times(QFont(QStringLiteral("times"), 12));
    // Gives the link style a font before the page is made. Without one the choice would have no
    // effect, as StyleWithoutFontIsLeftAlone shows.
    styles->SetStyle(256, new Style(nullptr, false, false, &times, -1, false, true, false));
    auto page = MakePage();
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPixelSize(20);
    ChooseFont(page.get(), QStringLiteral("Links (A)"), sans);
    writes.clear();
    page->writeSettings();
    // The style changes at once although no section holds the link font.
    EXPECT_EQ(FamilyOf(styles->GetStyle(256)), sans.family());
    // Only the first item's font, loaded by the read, has a section written.
    for (const std::string& line : WritesOf("Font."))
        EXPECT_EQ(line.rfind("Font.Normal|", 0), 0u) << line;
    // Keeps the loop above from passing on an empty list: at least one font line must have been
    // written.
    EXPECT_FALSE(WritesOf("Font.Normal|").empty());
}

TEST_F(AppearancePageTest, StyleWithoutFontIsLeftAlone)
{
    LoadWithStyles("");
    // The starting point the test relies on: the startup gives links no font attributes of their
    // own.
    ASSERT_EQ(styles->GetStyle(256)->GetFontAttributes(), nullptr);
    auto page = MakePage();
    ChooseFont(page.get(), QStringLiteral("Links (A)"), QFont(QStringLiteral("DejaVu Sans")));
    page->writeSettings();
    // Still null after a font was chosen and the page stored, so writing changes an existing font
    // but does not create one.
    EXPECT_EQ(styles->GetStyle(256)->GetFontAttributes(), nullptr);
}

TEST_F(AppearancePageTest, ButtonFontAlsoReachesThePlainButtonStyle)
{
    LoadWithStyles("");
    auto page = MakePage();
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPixelSize(11);
    // One list entry stands for two extra styles: its section is written once, and the family must
    // reach both 3 and 2 below.
    ChooseFont(page.get(), QStringLiteral("Forms Button Text"), sans);
    page->writeSettings();
    EXPECT_TRUE(Wrote("Font.Form.Button|FaceName=DejaVu Sans"));
    EXPECT_EQ(FamilyOf(styles->GetExtraStyle(3)), sans.family());
    EXPECT_EQ(FamilyOf(styles->GetExtraStyle(2)), sans.family());
}

TEST_F(AppearancePageTest, GenericFamilyStoresOnlyItsName)
{
    LoadWithStyles("");
    auto page = MakePage();
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    // A size is chosen too, so the test can show that it is dropped on the way to the store.
    mono.setPixelSize(30);
    ChooseFont(page.get(), QStringLiteral("CSS Generic Family Monospace"), mono);
    writes.clear();
    calls.clear();
    page->writeSettings();
    // Compares the whole list and not just one line, so a size or a second family written to this
    // section would fail the test.
    EXPECT_EQ(WritesOf("CSS Generic Font Family|"),
              std::vector<std::string> {"CSS Generic Font Family|Monospace=DejaVu Sans Mono"});
    // The new family is also passed on to the running program, not just stored for the next start.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "generic monospace \"DejaVu Sans Mono\""), calls.end());
}

TEST_F(AppearancePageTest, CancelledChoosersChangeNothing)
{
    LoadWithStyles("[User Prefs]\nLocal CSS File=/srv/user.css\n");
    auto page = MakePage();
    auto* list = page->findChild<QListWidget*>(QStringLiteral("fonts"));
    // Row 7 is the preformatted entry, which is why its font is compared with style 284 below.
    list->setCurrentRow(7);
    page->slotChangeFont();
    // Proves that the chooser was really opened. Without this, a slot that did nothing would pass
    // as a cancelled one.
    EXPECT_EQ(choosers.fontsAsked, 1);
    EXPECT_EQ(page->loadedFont(7)->family(), FamilyOf(styles->GetStyle(284)));
    page->slotSelectStyleSheet();
    EXPECT_EQ(Find<QLineEdit>(page.get(), QStringLiteral("&CSS file"))->text(), QStringLiteral("/srv/user.css"));
    // The same slot now gets an answer and must take it, which shows that the path stayed before
    // because of the cancel.
    choosers.nextFile = QStringLiteral("/srv/other.css");
    page->slotSelectStyleSheet();
    EXPECT_EQ(Find<QLineEdit>(page.get(), QStringLiteral("&CSS file"))->text(), QStringLiteral("/srv/other.css"));
}

TEST_F(AppearancePageTest, ReadDropsFontsChosenBefore)
{
    LoadWithStyles("");
    auto page = MakePage();
    // Heading 1 has index 1. Choosing a font for it loads that entry in addition to the first one,
    // which the show loaded.
    ChooseFont(page.get(), QStringLiteral("Heading 1 (H1)"), QFont(QStringLiteral("DejaVu Serif")));
    ASSERT_NE(page->loadedFont(1), nullptr);
    // A new read throws away the fonts loaded so far and loads the first entry again. So index 1
    // goes back to null while index 0 has a font.
    page->readSettings(false);
    EXPECT_EQ(page->loadedFont(1), nullptr);
    EXPECT_NE(page->loadedFont(0), nullptr);
}

TEST_F(AppearancePageTest, DialogCancelWritesNothingAndOkCommits)
{
    LoadWithStyles("");
    {
        // The inner block destroys the first dialog before the second is made, so the second reads
        // the store afresh and has to find this box still off.
        DocumentAppearanceDialog dialog(nullptr, "appearance", false);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Document appearance"));
        dialog.show();
        dialog.page()->findChild<QAbstractButton*>(QStringLiteral("document2"))->setChecked(true);
        writes.clear();
        // Rejecting must end the dialog without storing, even though a box was changed.
        dialog.reject();
        EXPECT_TRUE(writes.empty());
    }
    DocumentAppearanceDialog dialog(nullptr, "appearance", false);
    dialog.show();
    dialog.page()->findChild<QAbstractButton*>(QStringLiteral("document2"))->setChecked(true);
    // OK is found by its code and not by its text, so the test does not depend on the label.
    for (DialogBaseButton* button : dialog.findChildren<DialogBaseButton*>()) {
        if (button->id() == DialogBase::Ok)
            button->click();
    }
    EXPECT_TRUE(Wrote("User Mode|User CSS=1"));
    // Nothing may be left pending: OK has to save the store and not only set its values. The file
    // is read back below to confirm it.
    EXPECT_FALSE(prefs->Store().HasChanges());
    QFile file(QString::fromStdString(userPath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[User Mode]"));
}

// Like ModeCase for the link page, but with numbers to type and with more than one box to flip.
struct LinkCase {
    const char* name;
    const char* stored;
    // The expected state as text: "1" or "0" for a box, the number for a spin box, so one
    // comparison serves both.
    std::vector<std::pair<const char*, const char*>> shown;
    // Spin boxes set before the store (label text, value); check boxes toggled.
    std::vector<std::pair<const char*, int>> spins;
    // Flipped after the numbers are set and before the page is written.
    std::vector<const char*> toggles;
    std::vector<std::string> written;
};

// The expiry fields hold at most 99, on both ways in: a stored 150 is shown and written as 99, and
// a typed 500 is stored as 99. The last row stores values for visited links only and checks that
// the plain links' own strike-through stays off until it is flipped.
const LinkCase kLinkCases[] = {
    {"FreshDefaults",
     "",
     {{"&Underline", "1"},
      {"&Strike through", "0"},
      {"&Color", "1"},
      {"Colo&r", "1"},
      {"&Days", "10"},
      {"&Hours", "10"},
      {"&Always have border on links", "0"}},
     {},
     {},
     {"Link|Color=1", "Link|Underline=1", "Link|StrikeThrough=0", "Link|Frame=0", "Link|Force Image Frame=0",
      "Visited link|Color=1", "Visited link|Underline=1", "Visited link|StrikeThrough=0", "Link|Expiry=10",
      "Link|Expiry (Hours)=10"}},
    {"StoredExpiryAboveNinetyNineShowsNinetyNine",
     "[Link]\nExpiry=150\nExpiry (Hours)=300\n",
     {{"&Days", "99"}, {"&Hours", "99"}},
     {},
     {},
     {"Link|Expiry=99", "Link|Expiry (Hours)=99"}},
    {"TypedDaysOfFiveHundredStoreNinetyNine",
     "",
     {},
     {{"&Days", 500}, {"&Hours", 0}},
     {},
     {"Link|Expiry=99", "Link|Expiry (Hours)=0"}},
    {"BordersKeptAcrossStoreAndLoad",
     "[Link]\nFrame=1\nForce Image Frame=1\n",
     {{"&Always have border on links", "1"}, {"Always have border on &image links", "1"}},
     {},
     {},
     {"Link|Frame=1", "Link|Force Image Frame=1"}},
    {"VisitedMarksStoredApart",
     "[Visited link]\nStrikeThrough=1\nColor=0\n",
     {{"Strike &through", "1"}, {"Colo&r", "0"}, {"&Strike through", "0"}},
     {},
     {"Under&line", "&Strike through"},
     {"Link|StrikeThrough=1", "Visited link|Color=0", "Visited link|Underline=0", "Visited link|StrikeThrough=1"}},
};

// Needs no style manager, so it builds on the plain preferences fixture.
class LinkPageTest : public PrefsPageTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkPageTest, ShowsStoredValuesAndWritesThem)
{
    const LinkCase& test = GetParam();
    Load(test.stored);
    // Number 7 is the link page. It is used through the general page type, since the test needs
    // nothing beyond showing and writing.
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(7, nullptr));
    ASSERT_NE(page, nullptr);
    page->show();
    for (const auto& [text, state] : test.shown) {
        QWidget* control = Find<QWidget>(page.get(), QString::fromUtf8(text));
        ASSERT_NE(control, nullptr) << text;
        // The table does not say what kind a control is; the cast finds out and picks between the
        // number and the checked state.
        const QString shown = qobject_cast<QSpinBox*>(control)
            ? QString::number(qobject_cast<QSpinBox*>(control)->value())
            : QString::number(qobject_cast<QAbstractButton*>(control)->isChecked() ? 1 : 0);
        EXPECT_EQ(shown.toStdString(), state) << text;
    }
    for (const auto& [text, value] : test.spins) {
        auto* spin = Find<QSpinBox>(page.get(), QString::fromUtf8(text));
        ASSERT_NE(spin, nullptr);
        // The spin box holds the value to its range here, so 500 is already 99 when the page is
        // written.
        spin->setValue(value);
    }
    for (const char* text : test.toggles)
        Find<QAbstractButton>(page.get(), QString::fromUtf8(text))->toggle();
    writes.clear();
    page->writeSettings();
    // The same ordered search as in the mode test: each line is looked for behind the one before
    // it.
    auto from = writes.begin();
    for (const std::string& line : test.written) {
        auto found = std::find(from, writes.end(), line);
        EXPECT_NE(found, writes.end()) << "missing or out of order: " << line;
        if (found != writes.end())
            from = found + 1;
    }
    // No dialog commits here, so after writeSettings() the page itself must have left nothing
    // pending in the store.
    EXPECT_FALSE(prefs->Store().HasChanges());
}

INSTANTIATE_TEST_SUITE_P(Links, LinkPageTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(PrefsPageTest, LinkColourBoxEnablesItsButton)
{
    Load("");
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(7, nullptr));
    page->show();
    auto* box = Find<QAbstractButton>(page.get(), QStringLiteral("&Color"));
    // One button belongs to the links and one to the visited links.
    const QList<ColorButton*> buttons = page->findChildren<ColorButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // Picks the button that shares its parent with the box, so the test does not rely on the order
    // in which the children are found.
    ColorButton* own = buttons.first()->parentWidget() == box->parentWidget() ? buttons.first() : buttons.last();
    EXPECT_TRUE(own->isEnabled());
    // Off and on again, to show that the button follows the box both ways and was not merely
    // enabled at the start.
    box->setChecked(false);
    EXPECT_FALSE(own->isEnabled());
    box->setChecked(true);
    EXPECT_TRUE(own->isEnabled());
}

}  // namespace
}  // namespace tirel::test
