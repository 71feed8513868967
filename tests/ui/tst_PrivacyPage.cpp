// tests/ui/tst_PrivacyPage.cpp
// Tests of the privacy page and the cookie filter dialog: cookie modes shown and stored, the other boxes, the inert filters.
#include "PrefsPageFixture.h"

#include "tests/support/TestNames.h"
#include "ui/dialogs/ConfigureWidget.h"
#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/prefs/PageWidget.h"
#include "ui/prefs/privacy/ServerFilterDialog.h"

#include <QStandardItemModel>

namespace tirel::test {
namespace {

struct CookieCase {
    const char* name;
    const char* stored;
    // Entries shown by the two boxes after reading.
    const char* acceptance;
    const char* thirdParty;
    // Entries the user picks before applying (null: leave as shown).
    const char* pickAcceptance;
    const char* pickThirdParty;
    int storedMode;
};

const CookieCase kCookieCases[] = {
    {"FreshIsModeThree", "", "Automatically accept all cookies", "Accept from any servers", nullptr, nullptr, 3},
    {"ModeZero", "Enable Cookies=0", "Don't accept cookies", "Don't accept third party cookies", nullptr, nullptr, 0},
    {"ModeOne", "Enable Cookies=1", "Automatically accept all cookies", "Don't accept third party cookies", nullptr,
     nullptr, 1},
    {"ModeTwo", "Enable Cookies=2", "Automatically accept all cookies", "Only accept cookies for the server", nullptr,
     nullptr, 2},
    {"ModeFour", "Enable Cookies=4", "Accept only cookies from selected servers", "Don't accept third party cookies",
     nullptr, nullptr, 4},
    {"ModeFiveRoundTrip", "Enable Cookies=5", "Accept only cookies from selected servers",
     "Only accept cookies for the server", nullptr, nullptr, 5},
    {"ModeSix", "Enable Cookies=6", "Accept only cookies from selected servers", "Accept from any servers", nullptr,
     nullptr, 6},
    {"ModeAboveSixShowsAllAndStoresTwo", "Enable Cookies=9", "Automatically accept all cookies",
     "Only accept cookies for the server", nullptr, nullptr, 2},
    {"NegativeModeShowsAllAndStoresTwo", "Enable Cookies=-3", "Automatically accept all cookies",
     "Only accept cookies for the server", nullptr, nullptr, 2},
    {"RefusingIgnoresTheThirdPartyBox", "Enable Cookies=3", "Automatically accept all cookies",
     "Accept from any servers", "Don't accept cookies", "Only accept cookies for the server", 0},
    {"ThirdPartyChoiceStored", "Enable Cookies=3", "Automatically accept all cookies", "Accept from any servers",
     nullptr, "Don't accept third party cookies", 1},
    {"SelectedServersKeepTheirModeWithAnotherThirdParty", "Enable Cookies=4",
     "Accept only cookies from selected servers", "Don't accept third party cookies", nullptr,
     "Accept from any servers", 6},
};

class CookieModeTest : public PrefsPageTest, public ::testing::WithParamInterface<CookieCase> {};

void Pick(QComboBox* box, const char* text)
{
    const int index = box->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    box->setCurrentIndex(index);
}

TEST_P(CookieModeTest, ShowsTheModeAndStoresTheChosenOne)
{
    const CookieCase& test = GetParam();
    Load(std::string("[User Prefs]\n") + test.stored + "\n");
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(20, nullptr));
    ASSERT_NE(page, nullptr);
    page->show();
    auto* acceptance = Find<QComboBox>(page.get(), QStringLiteral("@acceptance"));
    auto* thirdParty = Find<QComboBox>(page.get(), QStringLiteral("@thirdparty"));
    ASSERT_TRUE(acceptance && thirdParty);
    EXPECT_EQ(acceptance->currentText().toStdString(), test.acceptance);
    EXPECT_EQ(thirdParty->currentText().toStdString(), test.thirdParty);
    if (test.pickAcceptance)
        Pick(acceptance, test.pickAcceptance);
    if (test.pickThirdParty)
        Pick(thirdParty, test.pickThirdParty);
    writes.clear();
    page->writeSettings();
    EXPECT_EQ(WritesOf("User Prefs|Enable Cookies="),
              std::vector<std::string> {"User Prefs|Enable Cookies=" + std::to_string(test.storedMode)});
    EXPECT_EQ(WritesOf("User Prefs|Ask For Cookie Confirmation="),
              std::vector<std::string> {"User Prefs|Ask For Cookie Confirmation=0"});
    EXPECT_FALSE(prefs->Store().HasChanges());
}

INSTANTIATE_TEST_SUITE_P(Privacy, CookieModeTest, ::testing::ValuesIn(kCookieCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(PrefsPageTest, SelectedServersEntryIsListedButCannotBeChosen)
{
    Load("");
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(20, nullptr));
    page->show();
    auto* acceptance = Find<QComboBox>(page.get(), QStringLiteral("@acceptance"));
    auto* model = qobject_cast<QStandardItemModel*>(acceptance->model());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->item(1)->text().toStdString(), "Accept only cookies from selected servers");
    EXPECT_FALSE(model->item(1)->isEnabled());
    EXPECT_TRUE(model->item(0)->isEnabled());
    EXPECT_TRUE(model->item(2)->isEnabled());
}

struct PrivacyBoxCase {
    const char* name;
    const char* stored;
    const char* box;
    bool shown;
    const char* written;
};

const PrivacyBoxCase kPrivacyBoxCases[] = {
    {"ReferrerFresh", "", "&Enable referrer logging", true, "User Prefs|Enable Referrer=1"},
    {"ReferrerMinusOneIsOff", "[User Prefs]\nEnable Referrer=-1\n", "&Enable referrer logging", false,
     "User Prefs|Enable Referrer=0"},
    {"ReferrerFiveIsOnStoredOne", "[User Prefs]\nEnable Referrer=5\n", "&Enable referrer logging", true,
     "User Prefs|Enable Referrer=1"},
    {"RedirectionOff", "[User Prefs]\nClient Pull=0\n", "Enable a&utomatic redirection", false,
     "User Prefs|Client Pull=0"},
    {"PasswordCookiesOn", "[Adv User Prefs]\nTrack Password Cookie Usage=7\n",
     "Use cookies to trace password protected documents", true, "Adv User Prefs|Track Password Cookie Usage=1"},
    {"SessionOnlyOn", "[User Prefs]\nAccept Cookies Session Only=1\n", "Throw away new cookies on e&xit", true,
     "User Prefs|Accept Cookies Session Only=1"},
};

class PrivacyBoxTest : public PrefsPageTest, public ::testing::WithParamInterface<PrivacyBoxCase> {};

TEST_P(PrivacyBoxTest, ShownAndStoredAsOneOrZero)
{
    const PrivacyBoxCase& test = GetParam();
    Load(test.stored);
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(20, nullptr));
    page->show();
    auto* box = Find<QAbstractButton>(page.get(), QString::fromUtf8(test.box));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isChecked(), test.shown);
    writes.clear();
    page->writeSettings();
    const std::string line = test.written;
    EXPECT_EQ(WritesOf(line.substr(0, line.find('=') + 1)), std::vector<std::string> {line});
}

INSTANTIATE_TEST_SUITE_P(Privacy, PrivacyBoxTest, ::testing::ValuesIn(kPrivacyBoxCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(PrefsPageTest, PrivacyWritesInTheStoreOrderAndCommits)
{
    Load("[User Prefs]\nEnable Cookies=2\n");
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(20, nullptr));
    page->show();
    Pick(Find<QComboBox>(page.get(), QStringLiteral("@acceptance")), "Don't accept cookies");
    writes.clear();
    page->writeSettings();
    EXPECT_EQ(writes,
              (std::vector<std::string> {"User Prefs|Enable Referrer=1", "User Prefs|Enable Cookies=0",
                                         "User Prefs|Ask For Cookie Confirmation=0",
                                         "User Prefs|Accept Cookies Session Only=0", "User Prefs|Client Pull=1",
                                         "Adv User Prefs|Track Password Cookie Usage=0"}));
    EXPECT_FALSE(prefs->Store().HasChanges());
}

TEST_F(PrefsPageTest, FilterDialogButtonsChangeNothing)
{
    Load("");
    ServerFilterDialog dialog(nullptr, nullptr, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Cookie server filters");
    EXPECT_EQ(dialog.buttonBoxOrientation(), Qt::Vertical);
    ASSERT_NE(dialog.actionButton(DialogBase::Help), nullptr);
    EXPECT_EQ(dialog.actionButton(DialogBase::Help)->text().toStdString(), "Add");
    EXPECT_EQ(dialog.actionButton(DialogBase::User1)->text().toStdString(), "Remove");
    EXPECT_EQ(dialog.actionButton(DialogBase::User2)->text().toStdString(), "Refuse");
    EXPECT_EQ(dialog.actionButton(DialogBase::Cancel), nullptr);
    auto* category = Find<QComboBox>(&dialog, QStringLiteral("@category"));
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->count(), 10);
    EXPECT_EQ(category->itemText(9).toStdString(), "Refuse illegal paths");
    for (int code : {int(DialogBase::Help), int(DialogBase::User1), int(DialogBase::User2)})
        dialog.actionButton(code)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(writes.empty());
    dialog.actionButton(DialogBase::Ok)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(writes.empty());
}

}  // namespace
}  // namespace tirel::test
