// tests/ui/tst_PreferenceDialog.cpp
// Tests of the preference dialog shell: folders and tabs, pages made on demand, what Apply, OK and reopening do, failed commits.
#include "PrefsPageFixture.h"

#include "ui/dialogs/DialogBaseButton.h"
#include "ui/dialogs/IconListBox.h"
#include "ui/dialogs/JanusWidget.h"
#include "ui/main/MainWindow.h"
#include "ui/prefs/PageWidget.h"
#include "ui/prefs/PreferenceDialog.h"

#include <QCheckBox>
#include <QTabWidget>

#include <sys/stat.h>

namespace tirel::test {
namespace {

// Drives the preference dialog by page id and button clicks, then checks which pages exist, which
// values were written and what is shown on reopening. Tests first call Load to set the stored
// preferences, and most then go through Open, which keeps one dialog for the whole test, so later
// calls act as reopenings. Results are read from the dialog itself and from the fixture's records
// of writes, calls and message boxes. The last test lets the main window make the dialog instead.
class PreferenceDialogTest : public PrefsPageTest {
protected:
    // The result of showPage is dropped, so an id the dialog refuses still shows it, with the page
    // that was on view before.
    void Open(unsigned id)
    {
        if (!dialog)
            dialog = std::make_unique<PreferenceDialog>(nullptr, "preference", false);
        dialog->showPage(id);
        dialog->show();
    }
    // Climbs from the page's holder through its parents to the nearest tab widget. The result is
    // null if there is none, so callers that use it unchecked must pass a page that sits in a tab.
    QTabWidget* TabsOf(unsigned id) const
    {
        for (QWidget* above = dialog->pageWidget(id)->parentWidget(); above; above = above->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(above))
                return tabs;
        }
        return nullptr;
    }
    QCheckBox* Box(const QString& text) const { return Find<QCheckBox>(dialog.get(), text); }
    // A holder exists for each id from the start, but its page() stays null until the page is
    // made. Ids come out in ascending order, so expected lists must be sorted.
    std::vector<unsigned> Created() const
    {
        std::vector<unsigned> ids;
        for (unsigned id = 1; id <= PreferenceDialog::kLastPage; ++id) {
            if (dialog->pageWidget(id)->page())
                ids.push_back(id);
        }
        return ids;
    }

    // Null until the first Open. Being a member of the derived class, it is destroyed before the
    // members of the base fixture.
    std::unique_ptr<PreferenceDialog> dialog;
};

TEST_F(PreferenceDialogTest, FoldersTabsAndButtons)
{
    Load("");
    Open(1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Preferences"));
    IconListBox* folders = dialog->janusWidget()->iconList();
    ASSERT_NE(folders, nullptr);
    QStringList names;
    for (int row = 0; row < folders->count(); ++row)
        names << folders->item(row)->text();
    EXPECT_EQ(names,
              (QStringList {"Tirel", "Document", "Identity", "Multimedia", "Applications", "Network", "Security"}));
    QStringList tirelTabs;
    for (int index = 0; index < TabsOf(1)->count(); ++index)
        tirelTabs << TabsOf(1)->tabText(index);
    EXPECT_EQ(tirelTabs, (QStringList {"Windows", "Toolbars", "Hotlist", "Accessibility and style", "Start and exit"}));
    EXPECT_EQ(TabsOf(1)->objectName(), QStringLiteral("tab"));
    // Page 9 sits directly on its folder's page, with no tab widget between them.
    EXPECT_EQ(dialog->pageWidget(9)->parentWidget(), dialog->pageWidget(9)->folderPage());
    for (unsigned id = 1; id <= 20; ++id) {
        ASSERT_NE(dialog->pageWidget(id), nullptr) << id;
        EXPECT_EQ(dialog->pageWidget(id)->pageId(), id);
    }
    // Ids start at 1, which leaves 0 free to mean no page, as the lookup of an unknown name below
    // also returns.
    EXPECT_EQ(dialog->pageWidget(0), nullptr);
    ASSERT_NE(dialog->actionButton(DialogBase::Default), nullptr);
    EXPECT_FALSE(dialog->actionButton(DialogBase::Default)->isEnabled());
    EXPECT_EQ(PreferenceDialog::PageIdByName(QStringLiteral("namecompletion")), 16u);
    EXPECT_EQ(PreferenceDialog::PageIdByName(QStringLiteral("nothing")), 0u);
}

TEST_F(PreferenceDialogTest, PagesAreMadeWhenTheirTabIsFirstShown)
{
    Load("");
    // Built here and not through Open, which would show a page at once and hide what the
    // constructor alone makes.
    dialog = std::make_unique<PreferenceDialog>(nullptr, "preference", false);
    // The appearance and file types pages are made with the dialog, the others when first shown.
    EXPECT_EQ(Created(), (std::vector<unsigned> {6, 13}));
    Open(1);
    EXPECT_EQ(Created(), (std::vector<unsigned> {1, 6, 13}));
    Open(4);
    EXPECT_EQ(Created(), (std::vector<unsigned> {1, 4, 6, 13}));
    EXPECT_EQ(TabsOf(4)->currentWidget(), dialog->pageWidget(4));
}

TEST_F(PreferenceDialogTest, IdentityAndSoundsShowTheirFoldersAndUnknownIdsChangeNothing)
{
    Load("");
    Open(9);
    // Folders count from 0 in the order of the icon list, so 2 is Identity and 3, below, is
    // Multimedia.
    EXPECT_EQ(dialog->activePageIndex(), 2);
    EXPECT_EQ(dialog->visiblePage(), dialog->pageWidget(9)->page());
    // Every folder is still in sight.
    EXPECT_GE(dialog->height(), dialog->janusWidget()->iconList()->minimumHeight());
    Open(11);
    EXPECT_EQ(dialog->activePageIndex(), 3);
    EXPECT_EQ(TabsOf(11)->currentWidget(), dialog->pageWidget(11));
    // Page 11 has a holder and a tab but no page in it, so Apply must cope with null and write
    // nothing.
    EXPECT_EQ(dialog->visiblePage(), nullptr);
    writes.clear();
    dialog->actionButton(DialogBase::Apply)->click();
    EXPECT_TRUE(writes.empty());
    EXPECT_FALSE(dialog->showPage(0));
    EXPECT_FALSE(dialog->showPage(21));
    EXPECT_EQ(dialog->activePageIndex(), 3);
}

TEST_F(PreferenceDialogTest, ApplyWritesOnlyThePageOnView)
{
    Load("");
    Open(1);
    Box(QStringLiteral("&Tile windows automatically"))->setChecked(true);
    Open(5);
    // Drops whatever was written up to here, so the checks below see only what Apply writes.
    writes.clear();
    dialog->actionButton(DialogBase::Apply)->click();
    EXPECT_TRUE(WritesOf("User Prefs|Auto Tile=").empty());
    // Nothing was changed on page 5, yet its value is written: Apply stores the values of the page
    // on view, changed or not.
    EXPECT_FALSE(WritesOf("User Prefs|Startup Type=").empty());
}

TEST_F(PreferenceDialogTest, ReopeningShowsStoredValuesAgainAndOkHides)
{
    Load("[User Prefs]\nAuto Tile=0\n");
    Open(1);
    // This pointer is used again after the dialog is hidden and reopened, which holds only because
    // the dialog keeps its pages. The tick undone by reopening shows that the page reloads its
    // stored values.
    QCheckBox* tile = Box(QStringLiteral("&Tile windows automatically"));
    tile->setChecked(true);
    dialog->actionButton(DialogBase::Cancel)->click();
    EXPECT_FALSE(dialog->isVisible());
    Open(1);
    EXPECT_FALSE(tile->isChecked());
    tile->setChecked(true);
    dialog->actionButton(DialogBase::Ok)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(prefs->GetAutoTile(), 1);
    // Many openings, applies and reopenings on every page leak and crash nothing.
    for (int round = 0; round < 3; ++round) {
        // Starts and ends one past the valid ids. For 0 and 21 no page is switched to, so Apply
        // works on the page already on view.
        for (unsigned id = 0; id <= 21; ++id) {
            Open(id);
            dialog->actionButton(DialogBase::Apply)->click();
            dialog->hide();
        }
    }
    // Every id from 1 to 20 except 11, which has no page even after being shown.
    EXPECT_EQ(Created(), (std::vector<unsigned> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST_F(PreferenceDialogTest, FailedCommitIsReportedAndRetried)
{
    Load("");
    Open(1);
    // The user file's place is taken by a folder: the rename over it fails.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(userPath)));
    // The folder inside keeps the one at userPath from being empty, so a plain remove can't clear
    // it out of the way.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(userPath) + QStringLiteral("/inside")));
    Box(QStringLiteral("&Tile windows automatically"))->setChecked(true);
    dialog->actionButton(DialogBase::Apply)->click();
    ASSERT_EQ(display.boxes.size(), 1);
    EXPECT_TRUE(display.boxes.front().startsWith(QStringLiteral("Preferences|Could not save the preferences in ") +
                                                 QString::fromStdString(userPath) + QStringLiteral(": ")))
        << display.boxes.front().toStdString();
    EXPECT_EQ(calls.back(), "commit failed");
    // A failed commit must keep the change pending and readable in memory, or the retry below
    // would have nothing to save.
    EXPECT_TRUE(prefs->Store().HasChanges());
    EXPECT_EQ(prefs->GetAutoTile(), 1);
    ASSERT_TRUE(QDir(QString::fromStdString(userPath)).removeRecursively());
    EXPECT_TRUE(prefs->Commit());
    // A second Prefs object reads the file afresh, so the value 1 proves that the retry reached
    // the disk and isn't just the one held in memory.
    Prefs reread(userPath.c_str(), nullptr, nullptr);
    reread.ReadAll();
    EXPECT_EQ(reread.GetAutoTile(), 1);
}

TEST_F(PreferenceDialogTest, MainWindowKeepsOneDialog)
{
    Load("");
    MainWindow main(true);
    main.preferences(2);
    PreferenceDialog* first = main.preferenceDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("preference"));
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->visiblePage(), first->pageWidget(2)->page());
    first->hide();
    // Without an argument page 1 is shown, not page 2 that was on view when the dialog was hidden.
    main.preferences();
    EXPECT_EQ(main.preferenceDialog(), first);
    EXPECT_EQ(first->visiblePage(), first->pageWidget(1)->page());
}

}  // namespace
}  // namespace tirel::test
