// tests/ui/tst_PageDialogs.cpp
// Tests of the stand-alone page dialogs: caption, buttons, the page they hold, OK storing and Cancel storing nothing.
#include "PrefsPageFixture.h"

#include "tests/support/TestNames.h"
#include "ui/dialogs/ConfigureWidget.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/prefs/cache/CacheDialog.h"
#include "ui/prefs/identity/PersonalInformationDialog.h"
#include "ui/prefs/media/MultimediaDialog.h"
#include "ui/prefs/network/NameCompletionDialog.h"
#include "ui/prefs/network/ProxyServerConfigurationDialog.h"
#include "ui/prefs/standalone/HotListDialog.h"
#include "ui/prefs/standalone/LanguagePreferencesDialog.h"
#include "ui/prefs/standalone/LinkPresentationDialog.h"

#include <functional>

namespace tirel::test {
namespace {

// Runs one test body over a table of dialogs, so another dialog is covered by adding a row. Each
// row holds a factory instead of a dialog, because a widget can't be built before the application
// object exists and the body needs two fresh dialogs per row. The first dialog is shown, inspected
// and cancelled, the second accepted with OK. Both share the fixture's list of writes, which is
// checked after each of them.
struct PageDialogCase {
    const char* name;
    std::function<PageDialog*()> make;
    const char* caption;
    const char* pageName;
    // Rows are filled by position, so a row that sets okStores must give this value too. Rows that
    // stop at pageName expect no separator and an OK that stores.
    bool separator = false;
    // Whether OK stores anything (the name-completion and personal dialogs hand values back instead).
    bool okStores = true;
};

const PageDialogCase kPageDialogCases[] = {
    {"HotList", [] { return new HotListDialog; }, "Hotlist preferences", "hotlist"},
    {"Language", [] { return new LanguagePreferencesDialog; }, "Language", "pref"},
    {"LinkPresentation", [] { return new LinkPresentationDialog; }, "Link presentation", "link"},
    {"Cache", [] { return new CacheDialog; }, "Cache", "cache"},
    {"Multimedia", [] { return new MultimediaDialog; }, "Multimedia", "multimedia"},
    {"ProxyServer", [] { return new ProxyServerConfigurationDialog; }, "Proxy server preferences", "proxyserver"},
    {"NameCompletion", [] { return new NameCompletionDialog; }, "Name completion", "pref", true, false},
    {"PersonalInformation", [] { return new PersonalInformationDialog; }, "Personal information", "identity", true,
     false},
};

class PageDialogTest : public PrefsPageTest, public ::testing::WithParamInterface<PageDialogCase> {};

TEST_P(PageDialogTest, CancelStoresNothingAndOkStoresThePage)
{
    const PageDialogCase& test = GetParam();
    Load("");
    {
        // The inner block destroys this dialog before the writes are checked, so a write made
        // while closing or destroying it would also fail the test.
        std::unique_ptr<PageDialog> dialog(test.make());
        dialog->show();
        EXPECT_EQ(dialog->windowTitle().toStdString(), test.caption);
        EXPECT_EQ(dialog->buttonMask(), DialogBase::Help | DialogBase::Ok | DialogBase::Cancel);
        EXPECT_TRUE(dialog->actionButton(DialogBase::Ok)->isDefault());
        EXPECT_EQ(dialog->hasSeparator(), test.separator);
        ASSERT_NE(dialog->configurePage(), nullptr);
        EXPECT_EQ(dialog->configurePage()->objectName().toStdString(), test.pageName);
        EXPECT_EQ(dialog->mainWidget(), dialog->configurePage());
        // Help must come before Cancel: it has to leave the dialog open, and only then does the
        // hidden state after Cancel prove anything.
        dialog->actionButton(DialogBase::Help)->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->actionButton(DialogBase::Cancel)->click();
        EXPECT_FALSE(dialog->isVisible());
    }
    // The list being empty here also means that whatever it holds further down came from the
    // second dialog.
    EXPECT_TRUE(writes.empty());
    std::unique_ptr<PageDialog> dialog(test.make());
    dialog->show();
    dialog->actionButton(DialogBase::Ok)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Compares both ways: a row with okStores false fails if OK writes anything at all.
    EXPECT_EQ(!writes.empty(), test.okStores);
}

// The row's name becomes the test's suffix, so names must stay unique within the table.
INSTANTIATE_TEST_SUITE_P(PageDialogs, PageDialogTest, ::testing::ValuesIn(kPageDialogCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

}  // namespace
}  // namespace tirel::test
