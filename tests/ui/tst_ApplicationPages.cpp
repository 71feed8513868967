// tests/ui/tst_ApplicationPages.cpp
// Tests of the applications pages: paths, plug-ins and scripting, and file types over a swapped viewer list.
#include "PrefsPageFixture.h"

#include "core/viewers/ViewerList.h"
#include "core/viewers/ViewerListHost.h"
#include "tests/support/TestNames.h"
#include "ui/dialogs/ConfigureWidget.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/prefs/AskTextDialog.h"
#include "ui/prefs/PageWidget.h"
#include "ui/prefs/apps/AssociateDialog.h"
#include "ui/prefs/apps/AssociateWidget.h"
#include "ui/prefs/apps/PluginWidget.h"

#include <QApplication>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace tirel::test {
namespace {

// ---- Application paths ----

TEST_F(PrefsPageTest, PathsShowTheStoredProgramsAndDirectory)
{
    const QString directory = home.path() + QStringLiteral("/.tirel");
    Load("[User Prefs]\nTirel Directory=" + directory.toStdString() + "\n");
    // Page number 12 is the paths page. It is made without a parent, so the smart pointer is its
    // owner.
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(12, nullptr));
    page->show();
    EXPECT_EQ(Find<QLineEdit>(page.get(), QStringLiteral("&Tirel user directory"))->text(), directory);
    // The loaded text names no source viewer, so the default is shown; the two terminal programs
    // have no default and stay empty.
    EXPECT_EQ(Find<QLineEdit>(page.get(), QStringLiteral("&Source viewer"))->text().toStdString(), "xedit");
    EXPECT_TRUE(Find<QLineEdit>(page.get(), QStringLiteral("&Telnet program"))->text().isEmpty());
    EXPECT_TRUE(Find<QLineEdit>(page.get(), QStringLiteral("TN3270 &program"))->text().isEmpty());
}

// What is typed into three fields of the paths page, and which of it must reach the preferences.
// The telnet program needs no flag, as it is written in all cases.
struct PathCase {
    const char* name;
    // The user directory typed: "HOME" stands for an existing folder of the test.
    const char* directory;
    // An empty text here means that the old viewer is kept, without a message box.
    const char* sourceViewer;
    const char* telnet;
    bool directoryStored;
    bool boxShown;
    bool sourceStored;
};

// A refused directory does not hold back the other fields: with "HOME/none/deeper" the box appears
// and the directory stays, but "gvim" and "telnet" are still stored. The last case checks that
// program texts with blanks, semicolons and brackets arrive character for character.
const PathCase kPathCases[] = {
    {"ExistingDirectoryStored", "HOME", "gvim -f", "xterm -e telnet", true, false, true},
    {"MissingDirectoryKeptWithABox", "HOME/none/deeper", "gvim", "telnet", false, true, true},
    {"BlankDirectoryKeptWithABox", "", "gvim", "", false, true, true},
    {"EmptySourceViewerKeepsTheOldOne", "HOME", "", "", true, false, false},
    {"ProgramsStoredAsTyped", "HOME", "view; rm -rf x", "$(telnet)", true, false, true},
};

class PathWriteTest : public PrefsPageTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathWriteTest, StoresTheFieldsThatMayBeStored)
{
    const PathCase& test = GetParam();
    const QString existing = home.path() + QStringLiteral("/.tirel");
    Load("[User Prefs]\nTirel Directory=" + existing.toStdString() + "\n");
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(12, nullptr));
    page->show();
    QString typed = QString::fromUtf8(test.directory);
    // "HOME/none/deeper" becomes a path two levels below the existing folder; the blank case has
    // nothing to replace and stays blank.
    typed.replace(QStringLiteral("HOME"), existing);
    Find<QLineEdit>(page.get(), QStringLiteral("&Tirel user directory"))->setText(typed);
    Find<QLineEdit>(page.get(), QStringLiteral("&Source viewer"))->setText(QString::fromUtf8(test.sourceViewer));
    Find<QLineEdit>(page.get(), QStringLiteral("&Telnet program"))->setText(QString::fromUtf8(test.telnet));
    // Drops what loading and filling the fields may have recorded, so the counts below belong to
    // writeSettings alone.
    writes.clear();
    page->writeSettings();
    EXPECT_EQ(WritesOf("User Prefs|Tirel Directory=").size(), test.directoryStored ? 1u : 0u);
    EXPECT_EQ(display.boxes.size(), test.boxShown ? 1u : 0u);
    // The count check above does not stop the test, so the list is tested again before its first
    // entry is read. For the blank directory the typed part is empty and just the fixed ending is
    // compared.
    if (test.boxShown && !display.boxes.isEmpty()) {
        EXPECT_TRUE(display.boxes.front().endsWith(typed + QStringLiteral(" is not an existing directory.")))
            << display.boxes.front().toStdString();
    }
    // The value in use must agree with the one written: after a refusal the getter still returns
    // the directory loaded at the start.
    EXPECT_EQ(QString::fromLatin1(prefs->GetUserDirectory()), test.directoryStored ? typed : existing);
    const std::vector<std::string> source = WritesOf("User Prefs|Source Viewer=");
    EXPECT_EQ(source.size(), test.sourceStored ? 1u : 0u);
    EXPECT_EQ(std::string(prefs->GetSourceViewer()), test.sourceStored ? test.sourceViewer : "xedit");
    // An empty telnet program is a valid value, written as a line that ends in the equals sign,
    // unlike an empty source viewer.
    EXPECT_EQ(WritesOf("Adv User Prefs|Telnet App="),
              std::vector<std::string> {std::string("Adv User Prefs|Telnet App=") + test.telnet});
    // Nothing may be left pending, so writing this page also commits, in contrast to the plug-in
    // page.
    EXPECT_FALSE(prefs->Store().HasChanges());
}

INSTANTIATE_TEST_SUITE_P(Paths, PathWriteTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(PrefsPageTest, PathChoosersFillTheirFieldsAndUnstoredFieldsStayUnstored)
{
    Load("");
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(12, nullptr));
    page->show();
    auto* windowsFile = Find<QLineEdit>(page.get(), QStringLiteral("&Windows storage file"));
    auto* mail = Find<QLineEdit>(page.get(), QStringLiteral("E-ma&il client"));
    auto* directory = Find<QLineEdit>(page.get(), QStringLiteral("&Tirel user directory"));
    // The chooser has no answer set at this point, which counts as a cancel, so the first call has
    // to leave this text unchanged.
    const QString before = directory->text();
    // A cancelled chooser leaves the field.
    QMetaObject::invokeMethod(page.get(), "slotChooseUserDir");
    EXPECT_EQ(directory->text(), before);
    // Answers the next directory chooser; the slot is invoked by name, as a click on the button
    // beside the field would do.
    choosers.nextDirectory = home.path();
    QMetaObject::invokeMethod(page.get(), "slotChooseUserDir");
    EXPECT_EQ(directory->text(), home.path());
    choosers.nextFile = QStringLiteral("/usr/bin/mailer");
    QMetaObject::invokeMethod(page.get(), "slotChooseEmailClient");
    EXPECT_EQ(mail->text().toStdString(), "/usr/bin/mailer");
    windowsFile->setText(QStringLiteral("windows.dat"));
    writes.clear();
    page->writeSettings();
    // The mail client and the storage file have no preference key to ask for, so the recorded
    // lines are searched for the typed values instead.
    for (const std::string& line : writes) {
        EXPECT_EQ(line.find("mailer"), std::string::npos) << line;
        EXPECT_EQ(line.find("windows.dat"), std::string::npos) << line;
    }
    // Hiding, resetting and showing makes the page start over. The mail field must come through
    // this with its text, since no stored value exists to replace it.
    page->hide();
    page->resetLoaded();
    page->show();
    EXPECT_EQ(mail->text().toStdString(), "/usr/bin/mailer");
}

// ---- Plug-ins and scripting ----

struct PluginCase {
    const char* name;
    const char* stored;
    // Label of the check box, with its ampersand, by which the test finds it.
    const char* box;
    bool shown;
    // The line expected when the page is written without the box being touched.
    const char* written;
};

// Writing reduces a setting to 0 or 1: a stored scripting value of 2 shows as ticked and goes back
// as 1. With nothing stored, plug-ins and scripting are on and the error messages are off.
const PluginCase kPluginCases[] = {
    {"PluginsFresh", "", "Enable &plugins", true, "Extensions|Plugins=1"},
    {"PluginsOff", "[Extensions]\nPlugins=0\n", "Enable &plugins", false, "Extensions|Plugins=0"},
    {"ScriptingFresh", "", "&Enable scripting languages", true, "Extensions|Scripting=1"},
    {"ScriptingTwoIsOn", "[Extensions]\nScripting=2\n", "&Enable scripting languages", true, "Extensions|Scripting=1"},
    {"ScriptErrorsFreshOff", "", "&Enable scripting languages error message", false, "User Prefs|JavaScript Errors=0"},
    {"ScriptErrorsOn", "[User Prefs]\nJavaScript Errors=1\n", "&Enable scripting languages error message", true,
     "User Prefs|JavaScript Errors=1"},
};

class PluginPageTest : public PrefsPageTest, public ::testing::WithParamInterface<PluginCase> {};

TEST_P(PluginPageTest, ShownAndSetWithoutCommitting)
{
    const PluginCase& test = GetParam();
    Load(test.stored);
    // Page number 14 is the plug-in and scripting page.
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(14, nullptr));
    page->show();
    auto* box = Find<QAbstractButton>(page.get(), QString::fromUtf8(test.box));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isChecked(), test.shown);
    // Cleared after the page is shown, so that the line found below comes from the write.
    writes.clear();
    page->writeSettings();
    const std::string line = test.written;
    EXPECT_EQ(WritesOf(line.substr(0, line.find('=') + 1)), std::vector<std::string> {line});
    // Pending until another page or the exit commits.
    EXPECT_TRUE(prefs->Store().HasChanges());
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "commit") == calls.end());
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginPageTest, ::testing::ValuesIn(kPluginCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(PrefsPageTest, PluginsOffGreysTheListAndJavaStaysOff)
{
    Load("");
    std::unique_ptr<ConfigureWidget> page(PageWidget::MakePage(14, nullptr));
    page->resize(500, 400);
    page->show();
    auto* plugins = Find<QAbstractButton>(page.get(), QStringLiteral("Enable &plugins"));
    auto* find = Find<QAbstractButton>(page.get(), QStringLiteral("&Find plugins"));
    auto* list = page->findChild<QTreeWidget*>(QStringLiteral("pluginlist"));
    auto* java = Find<QAbstractButton>(page.get(), QStringLiteral("Enable &Java"));
    // Stops here if a control is missing, as the pointers are used without further checks.
    ASSERT_TRUE(plugins && find && list && java);
    EXPECT_TRUE(find->isEnabled());
    // Plug-ins are on by default, so one click turns them off and must grey the search button and
    // the list at once.
    plugins->click();
    EXPECT_FALSE(find->isEnabled());
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(java->isEnabled());
    EXPECT_FALSE(java->isChecked());
    EXPECT_EQ(list->topLevelItemCount(), 0);
    writes.clear();
    page->writeSettings();
    EXPECT_EQ(WritesOf("Extensions|Plugins="), std::vector<std::string> {"Extensions|Plugins=0"});
    // The Java box is disabled and unticked, and writing the page must leave the stored Java
    // section alone.
    for (const std::string& line : writes)
        EXPECT_EQ(line.find("Java|"), std::string::npos) << line;
    // A narrow page keeps the path column at its least width.
    page->resize(120, 400);
    // Lets the layout work caused by the resize run first; otherwise the column could be measured
    // at its old width.
    QApplication::processEvents();
    // The limit holds even though the page is just 120 pixels wide and two other columns stand
    // before this one.
    EXPECT_GE(list->columnWidth(2), 100);
}

// ---- File types ----

// The program-wide list, held the way the program holds it; counts the replacements.
class FakeViewerHost : public ViewerListHost {
public:
    // Lends the list; the host stays the owner, and the pointer is dead once Replace has run.
    ViewerList* Current() override { return list.get(); }
    // Takes over the new list and destroys the old one, so a test may keep the old address for
    // comparing but must not read through it afterwards.
    void Replace(std::unique_ptr<ViewerList> next) override
    {
        ++replaced;
        list = std::move(next);
    }
    // Filled from the start, so Current does not return null before the first replacement.
    std::unique_ptr<ViewerList> list = std::make_unique<ViewerList>();
    int replaced = 0;
};

class FileTypesTest : public PrefsPageTest {
protected:
    void SetUp() override
    {
        PrefsPageTest::SetUp();
        // The host is a member of the fixture and is installed by address. TearDown has to take it
        // out again before the fixture is destroyed.
        ViewerListHost::Install(&host);
        ViewerList& list = *host.list;
        // The first argument is the action, matched by the radio buttons in kActionCases: 1 saves,
        // 2 shows in the program, 3 uses another application, 4 asks, 5 runs and 6 uses a plug-in.
        // The value 77 below is none of these and is shown as asking.
        list.AddViewer(2, "text/html", nullptr, "html,htm", nullptr, nullptr, nullptr);
        list.AddViewer(1, "application/zip", nullptr, "zip", nullptr, nullptr, nullptr);
        list.AddViewer(3, "image/png", "display", "png", nullptr, nullptr, nullptr);
        list.AddViewer(4, "audio/basic", nullptr, "au", nullptr, nullptr, nullptr);
        list.AddViewer(6, "video/mpeg", nullptr, "mpg", "/p/b.so", "Beta", nullptr);
        // Ids count from 0 in the order of adding, so 4 is video/mpeg. Adding a type above this
        // line would attach the plug-ins to another type.
        list.AddPluginRefById(4, "/p/b.so", "Beta", nullptr);
        list.AddPluginRefById(4, "/p/a.so", "Alpha", nullptr);
        // A candidate without a library path; the plug-in box must leave it out.
        list.AddPluginRefById(4, nullptr, "Nameless file", nullptr);
        list.AddViewer(5, "application/x-run", nullptr, "", nullptr, nullptr, nullptr);
        list.AddViewer(77, "Text/Odd", nullptr, "", nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // Uninstalls the host before the base fixture is taken down, the reverse of the order in
        // SetUp.
        ViewerListHost::Install(nullptr);
        PrefsPageTest::TearDown();
    }
    // Page number 13 is the file types page. It is returned already shown, and the tests count on
    // its list being filled and its working copy being there by then. Changes to the program-wide
    // list meant to appear on the page must therefore be made before this call.
    std::unique_ptr<AssociateWidget> MakePage()
    {
        auto* page = dynamic_cast<AssociateWidget*>(PageWidget::MakePage(13, nullptr));
        page->show();
        return std::unique_ptr<AssociateWidget>(page);
    }
    // Returns the texts in row order, so comparing the result checks the sorting as well as the
    // content.
    QStringList Listed(QWidget* page) const
    {
        QStringList texts;
        auto* list = page->findChild<QListWidget*>(QStringLiteral("types"));
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    // Gives the label of the first checked radio button on the page, or an empty string when none
    // is checked.
    QString CheckedAction(QWidget* page) const
    {
        for (QRadioButton* button : page->findChildren<QRadioButton*>()) {
            if (button->isChecked())
                return button->text();
        }
        return QString();
    }
    // Makes the type's row current, which the page notices as it would a user's selection. The
    // assertion needs exactly one match and, on a failure, leaves just this helper; the test
    // itself goes on.
    void Highlight(QWidget* page, const QString& type) const
    {
        auto* list = page->findChild<QListWidget*>(QStringLiteral("types"));
        const auto found = list->findItems(type, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << type.toStdString();
        list->setCurrentItem(found.front());
    }
    FakeViewerHost host;
};

TEST_F(FileTypesTest, ListsTheTypesSortedByteWise)
{
    Load("");
    auto page = MakePage();
    // Capitals come before small letters in byte order, so "Text/Odd" stands first and not beside
    // "text/html". It was added last, so the order cannot come from the ids.
    EXPECT_EQ(Listed(page.get()),
              (QStringList {"Text/Odd", "application/x-run", "application/zip", "audio/basic", "image/png", "text/html",
                            "video/mpeg"}));
}

TEST_F(FileTypesTest, ViewerIdsWithAGapListOnlyThoseBelowIt)
{
    // Id 2 is image/png. The listing ends at the gap, so just ids 0 and 1 remain, and audio/basic
    // with the types after it are not shown.
    host.list->RemoveViewer(2);
    Load("");
    auto page = MakePage();
    EXPECT_EQ(Listed(page.get()), (QStringList {"application/zip", "text/html"}));
}

// A type added in SetUp and what the page's controls must show once it is highlighted.
struct ActionCase {
    const char* type;
    const char* action;
    const char* application;
    const char* extensions;
};

// Just image/png was given an application, so the application field must be empty for the others.
// The types added without extensions show an empty extension field.
const ActionCase kActionCases[] = {
    {"text/html", "Show with &Tirel", "", "html,htm"},
    {"application/zip", "&Save to disk", "", "zip"},
    {"image/png", "Show with other app&lication", "display", "png"},
    {"audio/basic", "&Ask user", "", "au"},
    {"application/x-run", "&Run", "", ""},
    {"video/mpeg", "Show with &plugin", "", "mpg"},
    {"Text/Odd", "&Ask user", "", ""},
};

class FileTypeActionTest : public FileTypesTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(FileTypeActionTest, HighlightShowsTheTypeOfTheCopy)
{
    const ActionCase& test = GetParam();
    Load("");
    auto page = MakePage();
    // Selects another type first, so the fields already hold values that the second selection has
    // to replace, such as the extensions "html,htm".
    Highlight(page.get(), QStringLiteral("text/html"));
    Highlight(page.get(), QString::fromLatin1(test.type));
    EXPECT_EQ(CheckedAction(page.get()).toStdString(), test.action);
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("otherapp"))->text().toStdString(), test.application);
    EXPECT_EQ(Find<QLineEdit>(page.get(), QStringLiteral("File e&xtension(s)"))->text().toStdString(), test.extensions);
    EXPECT_TRUE(page->findChild<QLineEdit*>(QStringLiteral("defaultapp"))->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(FileTypes, FileTypeActionTest, ::testing::ValuesIn(kActionCases),
                         [](const auto& info) { return NameFromText(info.param.type); });

TEST_F(FileTypesTest, PluginBoxListsNamedCandidatesSortedWithTheChosenOneCurrent)
{
    Load("");
    auto page = MakePage();
    Highlight(page.get(), QStringLiteral("video/mpeg"));
    auto* box = page->findChild<QComboBox*>(QStringLiteral("plugins"));
    ASSERT_NE(box, nullptr);
    // Three references and the type's own plug-in come down to two entries: Beta is given twice
    // but listed once, and the one without a path is dropped.
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0).toStdString(), "Alpha");
    EXPECT_EQ(box->itemText(1).toStdString(), "Beta");
    // Beta is the plug-in set on the type itself, so it is current although Alpha is sorted before
    // it.
    EXPECT_EQ(box->currentText().toStdString(), "Beta");
    Highlight(page.get(), QStringLiteral("text/html"));
    // A type without plug-ins has to empty the box, or the candidates of video/mpeg would stay on
    // offer.
    EXPECT_EQ(box->count(), 0);
}

TEST_F(FileTypesTest, ApplyInstallsTheCopyOnceAndLaterWritesStoreOnlyTheTrustKey)
{
    Load("[User Prefs]\nTrust Server Types=1\n");
    auto page = MakePage();
    EXPECT_TRUE(Find<QAbstractButton>(page.get(), QStringLiteral("Trust server to return &correct types at all times"))
                    ->isChecked());
    const ViewerList* before = host.list.get();
    // The address is kept to prove later that this very object becomes the program's list and is
    // not copied a second time.
    const ViewerList* copy = page->workingCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, before);
    // A change made to the program-wide list after the read is lost by the swap.
    host.list->AddViewer(2, "text/late", nullptr, "", nullptr, nullptr, nullptr);
    writes.clear();
    page->writeSettings();
    EXPECT_EQ(host.replaced, 1);
    // The page hands its copy over to the host, which is why workingCopy is null afterwards.
    EXPECT_EQ(host.list.get(), copy);
    // A negative id means that the type is not in the list.
    EXPECT_LT(host.list->GetIdByType("text/late"), 0);
    EXPECT_EQ(page->workingCopy(), nullptr);
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "call ViewerList::Save") != calls.end());
    EXPECT_EQ(WritesOf("User Prefs|Trust Server Types="), std::vector<std::string> {"User Prefs|Trust Server Types=1"});

    // Highlighting shows nothing until the next read.
    Highlight(page.get(), QStringLiteral("application/zip"));
    // With the copy handed over, the page has no data for the highlighted type, so the action of
    // application/zip must not appear.
    EXPECT_NE(CheckedAction(page.get()).toStdString(), "&Save to disk");

    calls.clear();
    writes.clear();
    // The second write has no copy left to install: the replacement count stays at 1, the list is
    // not saved again, and the trust key is the single line written.
    page->writeSettings();
    EXPECT_EQ(host.replaced, 1);
    EXPECT_EQ(host.list.get(), copy);
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "call ViewerList::Save") == calls.end());
    EXPECT_EQ(writes, std::vector<std::string> {"User Prefs|Trust Server Types=1"});
    EXPECT_FALSE(prefs->Store().HasChanges());
}

TEST_F(FileTypesTest, CopyKeepsThePluginLibrariesOfTheScan)
{
    // Added before the page is made, so the plug-in library has to pass through the page's copy.
    host.list->AddPlugin("Beta movies", "video/x-beta", "bet", "Beta", "Beta player", "/p/beta.so");
    Load("");
    auto page = MakePage();
    // Swaps the copy in, so the entry read below comes from the copied list and not from the one
    // filled above.
    page->writeSettings();
    const char* path = nullptr;
    const char* types = nullptr;
    const char* description = nullptr;
    ASSERT_TRUE(host.list->GetPluginEntry(0, &path, &types, &description));
    // Compares the characters; the copied list may hold the path at another address.
    EXPECT_STREQ(path, "/p/beta.so");
}

// Answers the next text prompt with the text (null: cancel) once it is up.
void AnswerPrompt(const char* text)
{
    // Has to be called before the click that opens the prompt, because that click waits for the
    // prompt to close. The lambda keeps just the pointer, so the text must still exist when the
    // timer fires; the tests pass string literals.
    QTimer::singleShot(0, [text] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Null and blank are different answers: null cancels the prompt, while "   " is entered
        // and accepted.
        if (!text) {
            dialog->reject();
            return;
        }
        if (auto* field = dialog->findChild<QLineEdit*>())
            field->setText(QString::fromUtf8(text));
        dialog->accept();
    });
}

struct NewTypeCase {
    const char* name;
    const char* typed;
    // The list after the prompt, and the entry current then.
    QStringList listed;
    // When nothing is added the current entry stays at the first one, "Text/Odd".
    const char* current;
};

// "image/gif" goes in before "image/png" because g comes before p, and "Zebra/z" lands between
// "Text/Odd" and the small letters because T, Z, a is their byte order. The blanks around the
// first text must be gone from both the list and the current entry.
const NewTypeCase kNewTypeCases[] = {
    {"TrimmedAndInsertedBeforeTheFirstGreater",
     "  image/gif  ",
     {"Text/Odd", "application/x-run", "application/zip", "audio/basic", "image/gif", "image/png", "text/html",
      "video/mpeg"},
     "image/gif"},
    {"UpperCaseSortsFirst",
     "Zebra/z",
     {"Text/Odd", "Zebra/z", "application/x-run", "application/zip", "audio/basic", "image/png", "text/html",
      "video/mpeg"},
     "Zebra/z"},
    {"BlanksOnlyAddNothing",
     "   ",
     {"Text/Odd", "application/x-run", "application/zip", "audio/basic", "image/png", "text/html", "video/mpeg"},
     "Text/Odd"},
    {"CancelAddsNothing",
     nullptr,
     {"Text/Odd", "application/x-run", "application/zip", "audio/basic", "image/png", "text/html", "video/mpeg"},
     "Text/Odd"},
};

class NewTypeTest : public FileTypesTest, public ::testing::WithParamInterface<NewTypeCase> {};

TEST_P(NewTypeTest, NewAddsOnlyToTheList)
{
    const NewTypeCase& test = GetParam();
    Load("");
    auto page = MakePage();
    // Queued ahead of the click, which would otherwise wait for an answer.
    AnswerPrompt(test.typed);
    Find<QAbstractButton>(page.get(), QStringLiteral("&New..."))->click();
    EXPECT_EQ(Listed(page.get()), test.listed);
    auto* list = page->findChild<QListWidget*>(QStringLiteral("types"));
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text().toStdString(), test.current);
    // The copy knows nothing of an added type.
    EXPECT_LT(page->workingCopy()->GetIdByType("image/gif"), 0);
}

INSTANTIATE_TEST_SUITE_P(FileTypes, NewTypeTest, ::testing::ValuesIn(kNewTypeCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(FileTypesTest, EditReplacesInPlaceAndDeleteDoesNothing)
{
    Load("");
    auto page = MakePage();
    Highlight(page.get(), QStringLiteral("audio/basic"));
    AnswerPrompt("zzz/last");
    Find<QAbstractButton>(page.get(), QStringLiteral("&Edit..."))->click();
    // The new text keeps the fourth row, where audio/basic was, although it would sort last:
    // editing does not sort the list again.
    EXPECT_EQ(Listed(page.get()),
              (QStringList {"Text/Odd", "application/x-run", "application/zip", "zzz/last", "image/png", "text/html",
                            "video/mpeg"}));
    Find<QAbstractButton>(page.get(), QStringLiteral("&Delete"))->click();
    // Still seven entries, so the click on Delete removed none.
    EXPECT_EQ(Listed(page.get()).size(), 7);
}

TEST_F(FileTypesTest, DialogFormButtonsDoNothingAndOkWrites)
{
    Load("");
    AssociateDialog dialog(nullptr, nullptr, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "File types");
    EXPECT_EQ(dialog.buttonBoxOrientation(), Qt::Vertical);
    // None of these four buttons may close the dialog, change its list or install the copy.
    for (int code : {int(DialogBase::User1), int(DialogBase::User2), int(DialogBase::User3), int(DialogBase::Help)})
        dialog.actionButton(code)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Listed(dialog.page()).size(), 7);
    EXPECT_EQ(host.replaced, 0);
    dialog.actionButton(DialogBase::Ok)->click();
    // OK does both steps: it puts the page's copy in place of the program's list once, and closes
    // the dialog as accepted.
    EXPECT_EQ(host.replaced, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(FileTypesTest, CancelOfTheDialogKeepsTheProgramList)
{
    Load("");
    const ViewerList* before = host.list.get();
    AssociateDialog dialog(nullptr, nullptr, true);
    dialog.show();
    dialog.actionButton(DialogBase::Cancel)->click();
    EXPECT_EQ(host.replaced, 0);
    // The same address shows that the program still has its own list; the dialog's copy was not
    // handed over, and no preference was written either.
    EXPECT_EQ(host.list.get(), before);
    EXPECT_TRUE(writes.empty());
}

}  // namespace
}  // namespace tirel::test
