// tests/ui/tst_FindFrontEnds.cpp
// The find dialog and the find toolbar: the parameters they emit, the disabled Find button, Return, the direction, and the default search parameter.
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/document/SearchParameter.h"
#include "ui/find/FindDialog.h"
#include "ui/find/FindToolbar.h"
#include "ui/find/FindWidget.h"

#include "tests/support/TestNames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns a search into one comparable line. The direction is always written, the options only when
// set: "Word" with both options from the user gives "Word down case words request", and a default
// parameter gives " down" with nothing before the space.
std::string Text(const SearchParameter& p)
{
    return p.text.toStdString() + (p.forward ? " down" : " up") + (p.matchCase ? " case" : "") +
        (p.wholeWords ? " words" : "") + (p.userRequest ? " request" : "");
}

TEST(SearchParameterTest, TheDefaultSearchesForwardWithoutOptionsAndIsNoRequest)
{
    const SearchParameter p;
    EXPECT_TRUE(p.text.isEmpty());
    EXPECT_EQ(Text(p), " down");
}

// What a user does in the dialog: steps of "type TEXT", "return", "up", "case", "words", "find".
struct DialogCase {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> searches;
    // The state of the Find button after the last step, not after each one.
    bool findEnabled;
};

class FindDialogTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(FindDialogTest, EachFindOrReturnAsksOnceAndTheDialogStaysOpen)
{
    FindDialog dialog(nullptr, "find", false);
    dialog.show();
    std::vector<std::string> searches;
    // Connected before the first step, so every search the steps cause is recorded.
    QObject::connect(&dialog, &FindDialog::search, [&](const SearchParameter& p) { searches.push_back(Text(p)); });
    FindWidget* widget = dialog.findWidget();
    QLineEdit* field = widget->textField()->lineEdit();
    // Buttons are found by their label, including the "&" that marks the shortcut letter, so a
    // changed label or shortcut has to be changed here too.
    const auto radio = [&](const char* text) {
        for (QRadioButton* button : widget->findChildren<QRadioButton*>())
            if (button->text() == QString::fromLatin1(text))
                return button;
        return static_cast<QRadioButton*>(nullptr);
    };
    // Searching for QAbstractButton lets the same helper click any kind of button that carries the
    // label.
    const auto check = [&](const char* text) {
        for (QAbstractButton* button : widget->findChildren<QAbstractButton*>())
            if (button->text() == QString::fromLatin1(text))
                button->click();
    };
    for (const std::string& step : GetParam().steps) {
        // rfind with position 0 tests for a prefix, and substr(5) drops "type " so that "type
        // word" types "word". The keys are added to what the field already holds.
        if (step.rfind("type ", 0) == 0)
            QTest::keyClicks(field, QString::fromStdString(step.substr(5)));
        else if (step == "return")
            QTest::keyClick(field, Qt::Key_Return);
        else if (step == "up")
            radio("&Up")->click();
        else if (step == "case")
            check("Match &case");
        else if (step == "words")
            check("Match whole &words only");
        else if (step == "find")
            dialog.actionButton(DialogBase::Ok)->click();
    }
    // The exact list catches a Return that is handled twice, for example by the field and again by
    // a default button: that would record two searches instead of one.
    EXPECT_EQ(searches, GetParam().searches);
    // The Find button is the dialog's Ok button under another role: it searches and, as the next
    // check shows, leaves the dialog open.
    EXPECT_EQ(dialog.actionButton(DialogBase::Ok)->isEnabled(), GetParam().findEnabled);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(radio("&Up")->isChecked() && radio("&Down")->isChecked()) << "one direction at a time";
}

// In the first row neither Return nor the button may search. click() does nothing on a disabled
// button, which is why the expected list is empty and findEnabled is false. Two clicks on an
// enabled button are two separate searches.
const DialogCase kDialogCases[] = {
    {"empty_text_finds_nothing", {"return", "find"}, {}, false},
    {"return_asks_once", {"type word", "return"}, {"word down request"}, true},
    {"find_button_asks_once", {"type word", "find", "find"}, {"word down request", "word down request"}, true},
    {"up_searches_backwards", {"type word", "up", "return"}, {"word up request"}, true},
    {"options", {"type Word", "case", "words", "return"}, {"Word down case words request"}, true},
};

INSTANTIATE_TEST_SUITE_P(Dialog, FindDialogTest, ::testing::ValuesIn(kDialogCases), tirel::test::NameField());

TEST(FindToolbarTest, ReturnAndTheButtonAskWithTheTogglesAndTheDirection)
{
    QMainWindow window;
    // The toolbar gets the window as its parent and is deleted with it, so the test does not
    // delete it.
    auto* bar = new FindToolbar(&window, "findbar");
    window.addToolBar(bar);
    window.show();
    std::vector<std::string> searches;
    std::vector<std::string> plain;
    // The toolbar has two signals called search, and qOverload picks one of them. Both are
    // recorded because each request has to raise both forms.
    QObject::connect(bar, qOverload<const SearchParameter&>(&FindToolbar::search),
                     [&](const SearchParameter& p) { searches.push_back(Text(p)); });
    // Only the direction and the last flag go into the line; the two unnamed flags are left out,
    // so set options do not show in this list.
    QObject::connect(bar, qOverload<const QString&, bool, bool, bool, bool>(&FindToolbar::search),
                     [&](const QString& text, bool forward, bool, bool, bool again) {
                         plain.push_back(text.toStdString() + (forward ? " down" : " up") + (again ? " again" : ""));
                     });
    EXPECT_EQ(bar->textField()->objectName(), "findWhat");
    // Without a text the toolbar still asks: the document window ignores an empty search.
    QTest::keyClick(bar->textField()->lineEdit(), Qt::Key_Return);
    QTest::keyClicks(bar->textField()->lineEdit(), QStringLiteral("word"));
    QTest::keyClick(bar->textField()->lineEdit(), Qt::Key_Return);
    // The icon is kept from before the click, while the direction is still down. A different
    // cacheKey afterwards means that another icon is shown.
    const QIcon downIcon = bar->directionButton()->icon();
    bar->directionButton()->click();
    EXPECT_NE(bar->directionButton()->icon().cacheKey(), downIcon.cacheKey()) << "the direction shows its arrow";
    bar->matchCaseButton()->click();
    bar->matchWholeButton()->click();
    bar->findChild<QToolButton*>(QStringLiteral("Find"))->click();
    // The three entries come from Return on the empty field, Return after typing, and the button
    // after direction and both options were switched.
    EXPECT_EQ(searches,
              (std::vector<std::string> {" down request", "word down request", "word up case words request"}));
    // The same three requests in the other form: "again" is set in each, even the first.
    EXPECT_EQ(plain, (std::vector<std::string> {" down again", "word down again", "word up again"}));
}

}  // namespace
