// tests/ui/tst_AdvancedPage.cpp
// Tests of the combined connections dialog and the name-completion dialog: values shown, stored, and edited through the dialog.
#include "PrefsPageFixture.h"

#include "tests/support/TestNames.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/prefs/network/AdvancedPreferencesDialog.h"
#include "ui/prefs/network/AdvancedPreferencesWidget.h"
#include "ui/prefs/network/NameCompletionDialog.h"
#include "ui/prefs/network/NameCompletionWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace tirel::test {
namespace {

// Opens the combined connections dialog on preferences loaded from a text, changes it through its
// own controls and compares what is written when it is closed. The name-completion dialog is modal
// and opens inside a button click, so a step for it has to be queued before that click. Its
// results stay in the outer dialog until that one is confirmed, which gives the tests two stages
// to check. Expected writes are given as "Section|Key=value" lines and looked up by the part up to
// the equals sign.
class AdvancedPageTest : public PrefsPageTest {
protected:
    // The stored text is loaded before the dialog is built and shown, so both steps already see
    // the test's preferences. The dialog has no parent; the returned pointer owns it.
    std::unique_ptr<AdvancedPreferencesDialog> Open(const std::string& stored)
    {
        Load(stored);
        auto dialog = std::make_unique<AdvancedPreferencesDialog>(nullptr, nullptr, true);
        dialog->show();
        return dialog;
    }
    // Runs the step in the name-completion dialog once it is up.
    static void InCompletion(std::function<void(NameCompletionDialog*)> step)
    {
        // The click that opens the modal dialog does not return until that dialog closes, so the
        // step runs from a zero timer inside the dialog's own event loop. Queue it directly before
        // the click: if events were handled in between, the timer would find no such dialog and
        // drop the step without a failure.
        QTimer::singleShot(0, [step] {
            if (auto* dialog = qobject_cast<NameCompletionDialog*>(QApplication::activeModalWidget()))
                step(dialog);
        });
    }
};

TEST_F(AdvancedPageTest, FreshPreferencesShowTheDefaults)
{
    auto dialog = Open("");
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Connections preferences");
    EXPECT_TRUE(dialog->hasSeparator());
    EXPECT_EQ(Find<QComboBox>(dialog.get(), QStringLiteral("@identification"))->currentText().toStdString(),
              "Identify as Mozilla 4.73");
    EXPECT_TRUE(
        Find<QRadioButton>(dialog.get(), QStringLiteral("Show &response from server when appropriate"))->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>(dialog.get(), QStringLiteral("Edit server &filters..."))->isEnabled());
    InCompletion([](NameCompletionDialog* completion) {
        NameCompletionWidget* page = completion->page();
        EXPECT_TRUE(page->lookForLocalMachine());
        EXPECT_TRUE(page->tryNameCompletion());
        EXPECT_EQ(page->startText().toStdString(), "www");
        EXPECT_EQ(page->endText().toStdString(), "com");
        // Closes the modal dialog; without this the click below would not return.
        completion->reject();
    });
    dialog->actionButton(DialogBase::User1)->click();
}

// One way of leaving the name-completion dialog, with the complete postfix line expected once the
// outer dialog is confirmed.
struct CompletionCase {
    const char* name;
    bool accept;
    const char* stored;
};

const CompletionCase kCompletionCases[] = {
    {"AcceptedEndTextIsStored", true, "Adv User Prefs|HostName Expansion Postfix=org, net"},
    {"CancelledEndTextKeepsTheOld", false, "Adv User Prefs|HostName Expansion Postfix=com"},
};

class CompletionTest : public AdvancedPageTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionTest, TheDialogEditsCopiesUntilThePageWrites)
{
    const CompletionCase& test = GetParam();
    auto dialog = Open("");
    InCompletion([&](NameCompletionDialog* completion) {
        completion->page()->setEndText(QStringLiteral("org, net"));
        completion->page()->setLookForLocalMachine(false);
        completion->actionButton(test.accept ? DialogBase::Ok : DialogBase::Cancel)->click();
    });
    Find<QAbstractButton>(dialog.get(), QStringLiteral("Server name &completion..."))->click();
    // Leaving the inner dialog, even with OK, must write nothing yet.
    EXPECT_TRUE(writes.empty());
    dialog->actionButton(DialogBase::Ok)->click();
    // Exactly one line is expected in both cases: after a Cancel the outer OK still writes the
    // postfix, with the old value "com".
    EXPECT_EQ(WritesOf("Adv User Prefs|HostName Expansion Postfix="), std::vector<std::string> {test.stored});
    // The step unticked the local lookup, so accepting gives 0; cancelling gives 1, the default.
    EXPECT_EQ(
        WritesOf("Adv User Prefs|Check Local HostName="),
        std::vector<std::string> {std::string("Adv User Prefs|Check Local HostName=") + (test.accept ? "0" : "1")});
    EXPECT_FALSE(prefs->Store().HasChanges());
}

INSTANTIATE_TEST_SUITE_P(Advanced, CompletionTest, ::testing::ValuesIn(kCompletionCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

struct AdvancedCase {
    const char* name;
    const char* stored;
    // The control changed (null: none) and the value set.
    const char* control;
    // Read according to the control: the item's text for a combo box, a number for a spin box, and
    // not used for a radio button, which is just checked.
    const char* value;
    std::vector<std::string> written;
};

// Cases without a control show what OK makes of stored values by itself: cookie mode 9 comes back
// as 2 with confirmation 0, and the unlisted identity 3/9 comes back as 1/1. Changing one
// connection limit to 64 also writes the other one, at 20.
const AdvancedCase kAdvancedCases[] = {
    {"CookieModeSharedWithThePrivacyPage",
     "[User Prefs]\nEnable Cookies=9\n",
     nullptr,
     nullptr,
     {"User Prefs|Enable Cookies=2", "User Prefs|Ask For Cookie Confirmation=0"}},
    {"StoredStrategyKept",
     "[Performance]\nHTTP Error Strategy=1\n",
     nullptr,
     nullptr,
     {"Performance|HTTP Error Strategy=1"}},
    {"StrategyBoxStored", "", "Always show dialog &box", "1", {"Performance|HTTP Error Strategy=1"}},
    // The three buttons are exclusive: the first chosen over the stored third is the one stored.
    {"FirstStrategyChosenOverTheThird", "", "&Always show server response", "1", {"Performance|HTTP Error Strategy=0"}},
    {"IdentityNotListedShowsTirel",
     "[User Agent]\nSpoof UserAgent ID=3\nSpoof Version Code=9\n",
     nullptr,
     nullptr,
     {"User Agent|Spoof UserAgent ID=1", "User Agent|Spoof Version Code=1"}},
    {"IdentityChosen",
     "",
     "@identification",
     "Identify as MSIE 5.0",
     {"User Agent|Spoof UserAgent ID=3", "User Agent|Spoof Version Code=1"}},
    {"ConnectionLimitsStored",
     "",
     "&Max number of connections to a server",
     "64",
     {"Performance|Max Connections Server=64", "Performance|Max Connections Total=20"}},
};

class AdvancedStoreTest : public AdvancedPageTest, public ::testing::WithParamInterface<AdvancedCase> {};

TEST_P(AdvancedStoreTest, StoresThroughTheSharedSetters)
{
    const AdvancedCase& test = GetParam();
    auto dialog = Open(test.stored);
    if (test.control) {
        const QString control = QString::fromUtf8(test.control);
        const QString value = QString::fromUtf8(test.value);
        QWidget* widget = Find<QWidget>(dialog.get(), control);
        // A null widget fails all three casts and so ends in the reported failure.
        if (auto* radio = qobject_cast<QRadioButton*>(widget))
            radio->setChecked(true);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            combo->setCurrentIndex(combo->findText(value));
        else if (auto* spin = qobject_cast<QSpinBox*>(widget))
            spin->setValue(value.toInt());
        else
            ADD_FAILURE() << "cannot set " << test.control;
    }
    writes.clear();
    dialog->actionButton(DialogBase::Ok)->click();
    for (const std::string& line : test.written) {
        // Keeps the equals sign, so "Performance|Max Connections Server=64" gives the key
        // "Performance|Max Connections Server=". Other keys may be written too; the case speaks
        // just for those it lists.
        const std::string key = line.substr(0, line.find('=') + 1);
        EXPECT_EQ(WritesOf(key), std::vector<std::string> {line});
    }
}

INSTANTIATE_TEST_SUITE_P(Advanced, AdvancedStoreTest, ::testing::ValuesIn(kAdvancedCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(AdvancedPageTest, CancelStoresNothingAndOkLeavesTheEmbeddedPathsAlone)
{
    auto dialog = Open("");
    Find<QLineEdit>(dialog.get(), QStringLiteral("&Source viewer"))->setText(QStringLiteral("gvim"));
    dialog->actionButton(DialogBase::Cancel)->click();
    EXPECT_TRUE(writes.empty());
    // The same dialog object is shown again after its Cancel, and its OK must then write as usual.
    dialog->show();
    dialog->actionButton(DialogBase::Ok)->click();
    EXPECT_FALSE(writes.empty());
    // The source viewer was edited in this dialog, yet neither embedded path may appear among the
    // written lines.
    EXPECT_TRUE(WritesOf("User Prefs|Source Viewer=").empty());
    EXPECT_TRUE(WritesOf("User Prefs|Tirel Directory=").empty());
}

}  // namespace
}  // namespace tirel::test
