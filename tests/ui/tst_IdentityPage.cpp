// tests/ui/tst_IdentityPage.cpp
// Tests of the personal information page: the thirteen keys read and stored, the accessors' bounds, the dialog form.
#include "PrefsPageFixture.h"

#include "ui/dialogs/DialogBaseButton.h"
#include "ui/prefs/PageWidget.h"
#include "ui/prefs/identity/IdentityWidget.h"
#include "ui/prefs/identity/PersonalInformationDialog.h"

namespace tirel::test {
namespace {

// Checks that the personal information fields keep one fixed order between the stored keys, the
// preferences page and the dialog form. The array's position is the field index used throughout,
// so its order must match the widget's. The tests load settings text, work on the widget through
// its accessors and compare the recorded writes; the dialog, in contrast, must leave the stored
// settings alone.
const char* const kKeys[kPersonalInfoFields] = {"First Name", "Surname",   "Address",  "City",  "State",
                                                "Country",    "Telephone", "Telefax",  "EMail", "Home Page",
                                                "Special 1",  "Special 2", "Special 3"};

TEST_F(PrefsPageTest, IdentityPageReadsAndStoresEveryFieldInOrder)
{
    std::string stored = "[Personal Info]\n";
    // Each value carries its index, so two fields swapped on reading or writing would show up.
    for (int index = 0; index < kPersonalInfoFields; ++index)
        stored += std::string(kKeys[index]) + "=value " + std::to_string(index) + "\n";
    Load(stored);
    // Made without a parent, so the unique_ptr is the page's only owner.
    std::unique_ptr<ConfigureWidget> created(PageWidget::MakePage(9, nullptr));
    auto* page = dynamic_cast<IdentityWidget*>(created.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName().toStdString(), "Identity");
    page->show();
    for (int index = 0; index < kPersonalInfoFields; ++index)
        EXPECT_EQ(page->field(index).toStdString(), "value " + std::to_string(index));
    // Ties the index to the label the user sees: field 8 is the one beside "E-mail".
    EXPECT_EQ(Find<QLineEdit>(page, QStringLiteral("E-&mail"))->text().toStdString(), "value 8");
    page->setField(2, QString());
    page->setField(10, QStringLiteral("Café"));
    // Drops what was recorded earlier, so that only the writes of writeSettings() are compared.
    writes.clear();
    page->writeSettings();
    std::vector<std::string> expected;
    for (int index = 0; index < kPersonalInfoFields; ++index) {
        // An emptied field is still written, as "Address=" with nothing after it, and the é goes
        // out as the single Latin-1 byte E9, not as two bytes of UTF-8.
        const std::string value = index == 2 ? "" : index == 10 ? "Caf\xe9" : "value " + std::to_string(index);
        expected.push_back("Personal Info|" + std::string(kKeys[index]) + "=" + value);
    }
    EXPECT_EQ(WritesOf("Personal Info|"), expected);
    // The page leaves the commit to the next committing page or the exit.
    EXPECT_TRUE(prefs->Store().HasChanges());
}

TEST_F(PrefsPageTest, IdentityFieldIndexPastTheLastIsIgnored)
{
    Load("[Personal Info]\nSpecial 3=last\n");
    IdentityWidget page(nullptr, "identity", false, false);
    page.show();
    // Valid indexes run from 0 to 12, so 13 and -1 are the nearest ones outside. Writing there
    // must not spill into a neighbour: field 12 still reads "last".
    page.setField(13, QStringLiteral("lost"));
    page.setField(-1, QStringLiteral("lost"));
    EXPECT_TRUE(page.field(13).isEmpty());
    EXPECT_EQ(page.field(12).toStdString(), "last");
    QString fields[kPersonalInfoFields];
    page.getFields(fields);
    for (const QString& field : fields)
        EXPECT_NE(field, QStringLiteral("lost"));
}

TEST_F(PrefsPageTest, PersonalInformationDialogNeitherReadsNorStores)
{
    Load("[Personal Info]\nFirst Name=Stored\n");
    PersonalInformationDialog dialog;
    dialog.show();
    EXPECT_TRUE(dialog.field(0).isEmpty());
    QString fields[kPersonalInfoFields];
    fields[0] = QStringLiteral("Given");
    fields[12] = QStringLiteral("Third");
    dialog.setFields(fields);
    // Set after setFields(), which fills all thirteen fields and would otherwise overwrite this
    // one with an empty text.
    dialog.setField(6, QStringLiteral("555"));
    writes.clear();
    dialog.actionButton(DialogBase::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(writes.empty());
    QString out[kPersonalInfoFields];
    dialog.getFields(out);
    EXPECT_EQ(out[0].toStdString(), "Given");
    EXPECT_EQ(out[6].toStdString(), "555");
    EXPECT_EQ(out[12].toStdString(), "Third");
    // The stored first name is still the loaded one, although the dialog was accepted with
    // another.
    EXPECT_STREQ(prefs->GetFirstName(), "Stored");
}

}  // namespace
}  // namespace tirel::test
