// tests/ui/tst_MainWindow.cpp
// The main window: opening addresses into the active or new windows, window tracking, bare mode, file addresses.
#include "tests/ui/UiFixture.h"
#include "ui/dialogs/prompts/SelectUnknownDocDialog.h"
#include "ui/toolbars/UrlToolBar.h"
#include "ui/workspace/MDIChild.h"
#include "ui/workspace/MDIChildTitleBar.h"
#include "ui/workspace/MDIManager.h"
#include "url/registry/UrlRecord.h"
#include "windows/seams/DocumentWindowFactory.h"
#include "windows/window/WindowList.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tirel::test {
namespace {

class MainWindowTest : public UiFixture {
protected:
    // A local page of the test's home folder, by address.
    QString Page(const char* name)
    {
        const QString path = QDir::homePath() + QStringLiteral("/") + QString::fromLatin1(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>");
        file.write(name);
        file.write("</title></head><body>page</body></html>");
        file.close();
        return MainWindow::FileAddress(path);
    }
    // The address as the window shows it (the URL layer names local files file://localhost/).
    QString Shown(const QString& address)
    {
        std::vector<char> completed(8192, '\0');
        if (!UrlRegistry::CompleteAddress(address.toLatin1().constData(), completed.data(), 8192, nullptr))
            return {};
        return QString::fromLatin1(registry->GetUrl(completed.data()).Name(1));
    }
};

// Waits, deleting what was closed on the way.
bool WaitDeleting(const std::function<bool()>& done)
{
    return RunEventLoopUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done();
    });
}

struct OpenCase {
    const char* name;
    int windowsBefore;  // 0 or 1 window before the call
    bool activeShowsPage;
    int addresses;
    int windowsAfter;
    bool firstIntoActive;
};

class OpenUrlsTest : public MainWindowTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenUrlsTest, FirstAddressGoesToTheActiveWindowOnlyWhenItShowsAPage)
{
    const OpenCase& c = GetParam();
    MainWindow& window = MakeMain();
    DocumentWindow* before = c.windowsBefore ? window.newWin() : nullptr;
    if (before && c.activeShowsPage) {
        before->gotoUrl(Page("before.html"));
        ASSERT_TRUE(WaitShown(before));
    }
    QStringList urls;
    for (int i = 0; i < c.addresses; ++i)
        urls << Page(("page" + std::to_string(i) + ".html").c_str());
    window.openUrls(urls);
    const QList<DocumentWindow*> windows = window.documentWindows();
    ASSERT_EQ(windows.size(), c.windowsAfter);
    int next = 0;
    if (before) {
        EXPECT_EQ(before->currentUrl(),
                  c.firstIntoActive ? Shown(urls[0]) : (c.activeShowsPage ? Shown(Page("before.html")) : ""));
        if (c.firstIntoActive)
            next = 1;
    }
    // The other addresses went into new windows, in order.
    for (int i = next, w = c.windowsBefore; i < c.addresses; ++i, ++w)
        EXPECT_EQ(windows[w]->currentUrl(), Shown(urls[i])) << i;
}

constexpr OpenCase kOpenCases[] = {
    {"no_window_three_addresses", 0, false, 3, 3, false},
    {"active_page_three_addresses", 1, true, 3, 3, true},
    {"active_empty_three_addresses", 1, false, 3, 4, false},
    {"active_page_one_address", 1, true, 1, 1, true},
};

INSTANTIATE_TEST_SUITE_P(Open, OpenUrlsTest, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ActiveWindowFollowsTheWorkspaceAndTheCaptionItsTitle)
{
    MainWindow& window = MakeMain();
    EXPECT_EQ(window.activeDocumentWindow(), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tirel 4.0b1"));
    DocumentWindow* first = window.newWin();
    DocumentWindow* second = window.newWin();
    EXPECT_EQ(window.activeDocumentWindow(), second);
    // The workspace frame's title bar shows the window's own 14 x 15 icon.
    auto* frame = qobject_cast<MDIChild*>(first->parentWidget());
    ASSERT_NE(frame, nullptr);
    auto* icon = frame->titleBar()->findChild<QLabel*>(QStringLiteral("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_TRUE(first->windowIcon().availableSizes().contains(QSize(14, 15)));
    EXPECT_EQ(window.mdiManager()->windowList(), (QList<QWidget*> {first, second}));
    second->UpdateTitle(QStringLiteral("Second page"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tirel 4.0b1 - [Second page]"));
    // A title of a window in the background leaves the caption alone.
    first->UpdateTitle(QStringLiteral("First page"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tirel 4.0b1 - [Second page]"));
    window.mdiManager()->activateWindow(first);
    EXPECT_EQ(window.activeDocumentWindow(), first);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tirel 4.0b1 - [First page]"));

    // Closing the active window activates the one made before it; closing the last empties.
    QSignalSpy empty(window.mdiManager(), &MDIManager::empty);
    window.mdiManager()->activateWindow(second);
    QPointer<DocumentWindow> closedOne(second);
    window.closeWindow();
    ASSERT_TRUE(WaitDeleting([&] { return window.documentWindows().size() == 1; }));
    EXPECT_TRUE(closedOne.isNull());
    EXPECT_EQ(window.activeDocumentWindow(), first);
    window.closeWindow();
    ASSERT_TRUE(WaitDeleting([&] { return empty.count() == 1; }));
    EXPECT_TRUE(window.documentWindows().isEmpty());
    EXPECT_EQ(window.activeDocumentWindow(), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tirel 4.0b1"));
}

TEST_F(MainWindowTest, DropOnTheWorkspaceOpensANewWindowAndOnAWindowOpensItThere)
{
    MainWindow& window = MakeMain();
    DocumentWindow* target = window.newWin();
    window.openUrl(Page("dropped.html"), target, false);
    EXPECT_EQ(window.documentWindows().size(), 1);
    EXPECT_EQ(target->currentUrl(), Shown(Page("dropped.html")));
    window.openUrl(Page("area.html"), window.mdiManager(), true);
    ASSERT_EQ(window.documentWindows().size(), 2);
    EXPECT_EQ(window.documentWindows()[1]->currentUrl(), Shown(Page("area.html")));
    EXPECT_FALSE(window.mdiManager()->openInBackground());
    // Opened in the background: the active window stays.
    EXPECT_EQ(window.activeDocumentWindow(), target);
}

TEST_F(MainWindowTest, BareModeHasNoAddressToolbarAndStillLoads)
{
    MainWindow& window = MakeMain(true);
    DocumentWindow* document = window.newWin();
    EXPECT_EQ(document->urlToolBar(), nullptr);
    document->gotoUrl(Page("bare.html"));
    EXPECT_EQ(document->currentUrl().toStdString(), Shown(Page("bare.html")).toStdString());
    ASSERT_TRUE(WaitShown(document));
    // A bare main window routes no commands to a document window.
    EXPECT_EQ(window.activeDocumentWindow(), nullptr);
    window.setUrlEntryFocus();
    window.scrollBars();
    EXPECT_TRUE(document->cssMode());
}

TEST_F(MainWindowTest, F8SelectsTheAddressFieldAndATypedAddressOpensInThatWindow)
{
    MainWindow& window = MakeMain();
    DocumentWindow* document = window.newWin();
    document->gotoUrl(Page("start.html"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F8);
    QComboBox* field = document->urlToolBar()->historyField();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->lineEdit()->selectedText(), Page("start.html"));
    const QString typed = Page("typed.html");
    QTest::keyClicks(field->lineEdit(), typed);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(document->currentUrl(), Shown(typed));
    EXPECT_EQ(field->itemText(0), typed);
    ASSERT_TRUE(WaitShown(document));
    EXPECT_EQ(document->windowTitle(), QStringLiteral("typed.html"));
    // F9 takes the focus back to the document's view.
    QTest::keyClick(&window, Qt::Key_F9);
    EXPECT_TRUE(document->viewStack()->currentWidget()->hasFocus());
}

TEST_F(MainWindowTest, HistoryEntriesHideThePasswordAndOpenTheFullAddress)
{
    MainWindow& window = MakeMain();
    DocumentWindow* document = window.newWin();
    UrlToolBar* toolbar = document->urlToolBar();
    QComboBox* field = toolbar->historyField();
    const QString secret = QStringLiteral("http://user:s3cret@127.0.0.1:9/a@b");
    toolbar->setUrl(secret);
    toolbar->setUrl(QStringLiteral("http://127.0.0.1:9/plain"));
    ASSERT_EQ(field->count(), 2);
    EXPECT_EQ(field->itemText(1), QStringLiteral("http://user:*****@127.0.0.1:9/a@b"));
    EXPECT_EQ(field->itemText(0), QStringLiteral("http://127.0.0.1:9/plain"));
    // The same address again selects its entry instead of adding one.
    toolbar->setUrl(secret);
    EXPECT_EQ(field->count(), 2);
    EXPECT_EQ(field->currentText(), QStringLiteral("http://user:*****@127.0.0.1:9/a@b"));
    EXPECT_EQ(toolbar->currentUrl(), secret);
    // Choosing the entry opens the full address.
    QSignalSpy opened(toolbar, &UrlToolBar::newUrl);
    emit field->activated(1);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first().first().toString(), secret);
}

struct ShownAddressCase {
    const char* name;
    const char* address;
    const char* shown;
};

class ShownAddressTest : public ::testing::TestWithParam<ShownAddressCase> {};

TEST_P(ShownAddressTest, OnlyThePasswordIsStarred)
{
    EXPECT_EQ(UrlToolBar::shownAddress(QString::fromLatin1(GetParam().address)).toStdString(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Addresses, ShownAddressTest,
                         ::testing::Values(ShownAddressCase {"password", "ftp://u:p@h/x", "ftp://u:*****@h/x"},
                                           ShownAddressCase {"name_only", "ftp://u@h/x", "ftp://u@h/x"},
                                           ShownAddressCase {"empty_password", "ftp://u:@h/x", "ftp://u:@h/x"},
                                           ShownAddressCase {"at_in_path", "http://h:80/a@b", "http://h:80/a@b"},
                                           ShownAddressCase {"at_in_query", "http://h/?u:p@x", "http://h/?u:p@x"},
                                           ShownAddressCase {"no_scheme", "u:p@h", "u:p@h"}),
                         [](const ::testing::TestParamInfo<ShownAddressCase>& info) {
                             return std::string(info.param.name);
                         });

struct BadAddressCase {
    const char* name;
    QString text;
};

class BadAddressTest : public MainWindowTest, public ::testing::WithParamInterface<BadAddressCase> {};

TEST_P(BadAddressTest, OpensNothingAndLeavesNoEntry)
{
    MainWindow& window = MakeMain();
    DocumentWindow* document = window.newWin();
    QComboBox* field = document->urlToolBar()->historyField();
    field->lineEdit()->setText(GetParam().text);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(document->currentUrl(), QString());
    EXPECT_EQ(field->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bad, BadAddressTest,
                         ::testing::Values(BadAddressCase {"blanks", QStringLiteral("    ")},
                                           BadAddressCase {"long_4095", QString(4095, QLatin1Char('a'))}),
                         [](const ::testing::TestParamInfo<BadAddressCase>& info) {
                             return std::string(info.param.name);
                         });

struct FileAddressCase {
    const char* name;
    const char* path;
    const char* address;
};

class FileAddressTest : public ::testing::TestWithParam<FileAddressCase> {};

TEST_P(FileAddressTest, EscapesReservedCharacters)
{
    EXPECT_EQ(MainWindow::FileAddress(QString::fromLatin1(GetParam().path)).toStdString(), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(Paths, FileAddressTest,
                         ::testing::Values(FileAddressCase {"plain", "/tmp/a.html", "file:///tmp/a.html"},
                                           FileAddressCase {"hash", "/tmp/a#b.html", "file:///tmp/a%23b.html"},
                                           FileAddressCase {"question", "/tmp/a?b.html", "file:///tmp/a%3Fb.html"},
                                           FileAddressCase {"percent", "/tmp/100%.html", "file:///tmp/100%25.html"},
                                           FileAddressCase {"space", "/tmp/a b.html", "file:///tmp/a%20b.html"}),
                         [](const ::testing::TestParamInfo<FileAddressCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MainWindowTest, TwoUnknownTypeRequestsInTwoWindowsShareOneDialogThatFollowsTheLast)
{
    MakeMain();
    DocumentWindow* first = main->newDocWindow();
    DocumentWindow* second = main->newDocWindow();
    Url one = registry->GetUrl("http://127.0.0.1:9/one.bin");
    one.GetRep()->SetMimeType("application/x-one");
    Url two = registry->GetUrl("http://127.0.0.1:9/two.bin");
    two.GetRep()->SetMimeType("application/x-two");

    first->SelectUnknownDoc(one, 0);
    QPointer<SelectUnknownDocDialog> dialog = SelectUnknownDocDialog::instance();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->parentWidget(), first);
    EXPECT_EQ(dialog->targetWindow(), first->coreWindow());
    EXPECT_EQ(dialog->typeText(), "application/x-one");

    // The second request re-targets the same dialog, which keeps its parent.
    second->SelectUnknownDoc(two, 3);
    EXPECT_EQ(SelectUnknownDocDialog::instance(), dialog.data());
    EXPECT_EQ(dialog->parentWidget(), first);
    EXPECT_EQ(dialog->targetWindow(), second->coreWindow());
    EXPECT_EQ(dialog->docManagerId(), 3);
    EXPECT_EQ(dialog->typeText(), "application/x-two");
    EXPECT_TRUE(dialog->isVisible());

    // The second window going leaves the dialog acting on nothing: Save only closes it.
    second->close();
    ASSERT_TRUE(WaitDeleting([&] { return main->documentWindows().size() == 1; }));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->targetWindow(), nullptr);
    QMetaObject::invokeMethod(dialog, "slotUser1");
    EXPECT_FALSE(dialog->isVisible());

    // Its parent going takes it away; the next request makes a new one in that window.
    first->close();
    ASSERT_TRUE(WaitDeleting([&] { return dialog.isNull(); }));
    EXPECT_EQ(SelectUnknownDocDialog::instance(), nullptr);
    DocumentWindow* third = main->newDocWindow();
    third->SelectUnknownDoc(one, 0);
    ASSERT_TRUE(SelectUnknownDocDialog::instance());
    EXPECT_EQ(SelectUnknownDocDialog::instance()->parentWidget(), third);
    EXPECT_EQ(SelectUnknownDocDialog::instance()->targetWindow(), third->coreWindow());
    SelectUnknownDocDialog::instance()->reject();
}

TEST_F(MainWindowTest, AFileNamedWithAHashOpensItself)
{
    MainWindow& window = MakeMain();
    const QString address = Page("a#b.html");
    DocumentWindow* document = window.newWin();
    document->gotoUrl(address);
    ASSERT_TRUE(WaitShown(document));
    EXPECT_EQ(document->windowTitle(), QStringLiteral("a#b.html"));
}

using MainWindowDeathTest = MainWindowTest;

TEST_F(MainWindowDeathTest, ASecondMainWindowStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MakeMain();
    EXPECT_DEATH(MainWindow second(false), "Sorry, no can do, you can only have one MainWindow.");
}

}  // namespace
}  // namespace tirel::test

namespace tirel::test {
namespace {

// The program's window list installed: document windows register with it.
class WindowListTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        WindowListServices::Install(&list);
    }
    void TearDown() override
    {
        DocumentWindowFactory::Install(nullptr);
        main.reset();
        WindowListServices::Install(nullptr);
        MainWindowTest::TearDown();
    }

    WindowList list;
};

TEST_F(WindowListTest, DocumentWindowsRegisterAndTheListFollowsTheWorkspace)
{
    MainWindow& window = MakeMain();
    DocumentWindowFactory::Install(&window);
    DocumentWindow* first = window.newWin();
    EXPECT_EQ(list.GetWindowCount(), 1);
    EXPECT_EQ(list.FindWindowById(1), first->coreWindow());
    // A new window the core asks for is a document window of the main window.
    Window* made = list.OpenNewWindow();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(window.documentWindows().size(), 2);
    DocumentWindow* second = window.documentWindows()[1];
    EXPECT_EQ(second->coreWindow(), made);
    EXPECT_EQ(made->GetId(), 2);
    EXPECT_EQ(list.GetActiveWindow(), made);
    window.mdiManager()->activateWindow(first);
    EXPECT_EQ(list.GetActiveWindow(), first->coreWindow());
    second->close();
    ASSERT_TRUE(WaitDeleting([&] { return list.GetWindowCount() == 1; }));
    EXPECT_EQ(list.FindWindowById(2), nullptr);
}

TEST_F(WindowListTest, TheWindowsFileHoldsTheOpenWindowsWithTheirHistories)
{
    MainWindow& window = MakeMain();
    DocumentWindow* document = window.newWin();
    document->gotoUrl(Page("one.html"));
    ASSERT_TRUE(WaitShown(document));
    document->gotoUrl(Page("two.html"));
    ASSERT_TRUE(WaitShown(document));
    ASSERT_TRUE(RunEventLoopUntil([&] { return document->windowTitle() == QStringLiteral("two.html"); }));
    window.newWin()->gotoUrl(Page("three.html"));
    ASSERT_TRUE(WaitShown(window.documentWindows()[1]));
    const QString path = QDir::homePath() + QStringLiteral("/saved.win");
    ASSERT_EQ(list.SaveSession(path.toLocal8Bit().constData()), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (const char* name : {"one.html", "two.html", "three.html"})
        EXPECT_TRUE(bytes.contains(Shown(Page(name)).toLatin1())) << name;
}

}  // namespace
}  // namespace tirel::test
