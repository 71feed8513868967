// tests/hotlist/tst_ItemProperties.cpp
// The item and bookmark-file property dialogs, on their own and as the window runs them.
#include "HotListWindowFixture.h"

#include "hotlist/dialogs/ItemPropertiesDialog.h"
#include "hotlist/dialogs/ItemPropertiesWidget.h"
#include "hotlist/dialogs/RootFolderItemPropertiesDialog.h"
#include "hotlist/items/HotListRoots.h"
#include "tests/support/TestNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

using namespace tirel::test;

// The dialog is built without a window around it. The last check compares with an empty QString,
// and Qt treats null and empty strings as equal, so either would pass for the address.
TEST(ItemPropertiesDialog, AFoldersAddressFieldIsDisabledAndEmpty)
{
    HotListRoots roots;
    HotListItem* folder = roots.newFolder(nullptr, "F", QDateTime(), QDateTime(), "text");
    ItemPropertiesDialog dialog(folder, nullptr, nullptr, true);
    auto* url = dialog.findChild<QLineEdit*>(QStringLiteral("url"));
    // Stops the test here when no such field is found, since the next line dereferences the
    // pointer.
    ASSERT_NE(url, nullptr);
    EXPECT_FALSE(url->isEnabled());
    EXPECT_EQ(dialog.url(), QString());
    EXPECT_EQ(dialog.name(), QStringLiteral("F"));
    EXPECT_EQ(dialog.description(), QStringLiteral("text"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Item properties"));
    // Shows that the page is nested in the dialog: a top-level widget would have no parent to ask
    // for its window.
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("itemproperties"))->parentWidget()->window(), &dialog);
}

TEST(ItemPropertiesDialog, TheParentLabelNamesTheRootAndLinesComeBackWhole)
{
    HotListRoots roots;
    HotListItem* link = roots.newBookmark(nullptr, "L", "http://l/", QDateTime(), QDateTime(), QString());
    ItemPropertiesDialog dialog(link, nullptr, nullptr, true);
    bool parentShown = false;
    // The label has no object name to search for, so the texts of all labels are scanned and one
    // match is enough.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        parentShown = parentShown || label->text() == QLatin1String("Bookmarks");
    EXPECT_TRUE(parentShown);
    // The line break must come back as a plain newline, neither dropped nor turned into another
    // separator.
    dialog.findChild<QPlainTextEdit*>(QStringLiteral("description"))->setPlainText(QStringLiteral("one\ntwo"));
    EXPECT_EQ(dialog.description(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(dialog.propertiesWidget()->text(7), QString());
}

// One input for dateLabel. Just the emptiness of the result is compared, so the test does not
// depend on the locale or time zone in which a real date is written.
struct DateLabelCase {
    const char* name;
    QDateTime date;
    bool empty;
};

class DateLabel : public ::testing::TestWithParam<DateLabelCase> {};

// Second zero is a valid QDateTime, so a validity check alone would not leave its label empty; it
// therefore has a case apart from the invalid date.
TEST_P(DateLabel, InvalidAndSecondZeroStayEmpty)
{
    EXPECT_EQ(ItemPropertiesWidget::dateLabel(GetParam().date).isEmpty(), GetParam().empty);
}

INSTANTIATE_TEST_SUITE_P(Dates, DateLabel,
                         ::testing::Values(DateLabelCase {"invalid", QDateTime(), true},
                                           DateLabelCase {"second_zero", QDateTime::fromSecsSinceEpoch(0), true},
                                           DateLabelCase {"a_date", QDateTime::fromSecsSinceEpoch(1000000000), false}),
                         NameField());

class PropertiesRun : public HotListWindowFixture {
protected:
    // Runs the window's properties command on the item, doing `act` in the dialog.
    void Run(HotListItem* item, const std::function<void(QDialog*)>& act)
    {
        window->setCurrentItem(item);
        // The timer is armed before the command because the dialog runs its own event loop inside
        // slotProperties, and the action fires there. The action has to accept or reject the
        // dialog, or Run would not come back.
        QTimer::singleShot(50, [act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
        window->slotProperties();
    }
};

TEST_F(PropertiesRun, OkAppliesWhatWasTypedAndSetsModified)
{
    Open();
    HotListItem* link = Bookmark(nullptr, "Old", "http://old/");
    // The last checks read the text of the link's row in the view, so the root holding it is shown
    // first.
    ShowMainRoot();
    Run(link, [](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("New"));
        dialog->findChild<QLineEdit*>(QStringLiteral("nickname"))->setText(QStringLiteral("nick"));
        // Text that is no address is kept as typed, with nothing added or refused.
        dialog->findChild<QLineEdit*>(QStringLiteral("url"))->setText(QStringLiteral("not an address"));
        dialog->accept();
    });
    EXPECT_EQ(link->name(), QStringLiteral("New"));
    EXPECT_EQ(link->nickname(), QStringLiteral("nick"));
    EXPECT_EQ(link->url(), QStringLiteral("not an address"));
    EXPECT_EQ(link->entryViewItem()->text(0), QStringLiteral("New"));
    EXPECT_TRUE(window->isModified());
}

// The typed name stays in the dialog until it is accepted. The unset modified flag also shows that
// adding the bookmark in the setup does not set it, so in the OK test above the flag comes from
// the dialog.
TEST_F(PropertiesRun, CancelAfterTypingChangesNothing)
{
    Open();
    HotListItem* link = Bookmark(nullptr, "Old", "http://old/");
    Run(link, [](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("New"));
        dialog->reject();
    });
    EXPECT_EQ(link->name(), QStringLiteral("Old"));
    EXPECT_FALSE(window->isModified());
}

TEST_F(PropertiesRun, ARootShowsTheBookmarkFileDialogWithTheFileName)
{
    Open();
    QString shown;
    QString title;
    // Title and file name are copied out while the dialog is open. Capturing by reference is fine
    // because Run returns after the action has finished. Accepting without an edit must leave the
    // window unmodified.
    Run(window->mainRoot(), [&](QDialog* dialog) {
        title = dialog->windowTitle();
        shown = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text();
        EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("name"))->text().isEmpty());
        dialog->accept();
    });
    EXPECT_EQ(title, QStringLiteral("Bookmark file properties"));
    EXPECT_EQ(shown, FileName());
    EXPECT_FALSE(window->isModified());
}
