// tests/ui/tst_TransferWindow.cpp
// The transfer window in the workspace: made once, shown again, its list kept when closed; and Tab kept inside the active window.
#include "tests/ui/UiFixture.h"
#include "ui/toolbars/UrlToolBar.h"
#include "ui/transfer/TransferWindow.h"
#include "ui/workspace/MDIManager.h"
#include "ui/workspace/WorkspaceWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

// A real main window is built and driven through specialDownload() and its MDI manager, with the
// event loop run between steps so that posted events take effect before the checks. The workspace
// window and the transfer list inside it have separate lifetimes: closing destroys or releases the
// first, while the second goes back to the main window until it is needed again. QPointers watch
// both, as they turn null when their object is deleted.
class TransferPlace : public UiFixture {};

TEST_F(TransferPlace, SpecialDownloadTwiceLeavesOneWindowShownAndActive)
{
    MainWindow& window = MakeMain();
    RunEventLoopFor(20);
    window.specialDownload();
    RunEventLoopFor(20);
    QPointer<WorkspaceWindow> first = window.transferWindow();
    ASSERT_NE(first, nullptr);
    // Another window is made active first; otherwise the later check for the active window would
    // pass even if the second call did nothing.
    window.mdiManager()->activateWindow(window.documentWindows().value(0));
    window.specialDownload();
    RunEventLoopFor(20);
    EXPECT_EQ(window.transferWindow(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(window.mdiManager()->activeWindow(), first.data());
    int transferWindows = 0;
    // Counting by object name finds a second transfer window even when transferWindow() still
    // returns the first.
    for (QWidget* each : window.mdiManager()->windowList())
        transferWindows += each->objectName() == QLatin1String("transfer");
    EXPECT_EQ(transferWindows, 1);
    // Its caption is the list's, and the caption of the main window ends in it.
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Transfer window"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tirel 4.0b1 - [Transfer window]"));
}

TEST_F(TransferPlace, ClosingKeepsTheListForTheNextWindow)
{
    MainWindow& window = MakeMain();
    RunEventLoopFor(20);
    window.specialDownload();
    RunEventLoopFor(20);
    QPointer<TransferWindow> list = TransferWindow::instance();
    ASSERT_NE(list, nullptr);
    // This closes only the frame in the workspace. The list has to be moved out of it beforehand,
    // or Qt would delete it together with its parent.
    window.mdiManager()->closeWindow(window.transferWindow());
    RunEventLoopFor(50);
    EXPECT_EQ(window.transferWindow(), nullptr);
    ASSERT_NE(list, nullptr);
    // Hidden and owned by the main window, the list keeps its rows while no transfer window
    // exists.
    EXPECT_EQ(list->parentWidget(), &window);
    EXPECT_FALSE(list->isVisible());
    window.specialDownload();
    RunEventLoopFor(20);
    ASSERT_NE(window.transferWindow(), nullptr);
    EXPECT_EQ(TransferWindow::instance(), list.data());
    // The same list object has been put into the new window, not a fresh copy.
    EXPECT_TRUE(window.transferWindow()->isAncestorOf(list));
    EXPECT_TRUE(list->isVisible());
}

TEST_F(TransferPlace, TheDetailsHaveTheirCaptionsAsBuddies)
{
    MainWindow& window = MakeMain();
    window.specialDownload();
    TransferWindow* list = TransferWindow::instance();
    ASSERT_NE(list, nullptr);
    QStringList captions;
    // A label's buddy is the widget that its Alt+letter shortcut focuses. Labels without one are
    // passed over.
    for (QLabel* label : list->findChildren<QLabel*>()) {
        if (label->buddy())
            captions << label->text();
    }
    // Sorting makes the check independent of the order in which the children were created. '&'
    // sorts before letters, so "Si&ze" comes last.
    captions.sort();
    EXPECT_EQ(captions, QStringList({"&Destination", "&Source", "&Transferred", "Si&ze"}));
}

TEST_F(TransferPlace, TabFromTheAddressFieldStaysInTheActiveWindow)
{
    MainWindow& window = MakeMain();
    RunEventLoopFor(20);
    DocumentWindow* first = window.newWin();
    DocumentWindow* second = window.newWin();
    RunEventLoopFor(20);
    ASSERT_NE(first, second);
    // Side by side: a maximized window keeps the focus to itself anyway.
    window.mdiManager()->normalizeWindow(first, true);
    window.mdiManager()->normalizeWindow(second, true);
    window.mdiManager()->tile();
    window.mdiManager()->activateWindow(second);
    // focusWidget() is null unless the application has an active window, and the loop below
    // depends on it.
    QApplication::setActiveWindow(&window);
    second->urlToolBar()->historyField()->setFocus();
    RunEventLoopFor(20);
    // Two Tabs are followed by one Backtab, so 30 steps make 20 moves forward and 10 back, trying
    // both directions from many widgets. The focus is read again before each key because the key
    // must go to the widget that holds it now.
    for (int tab = 0; tab < 30; ++tab) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (tab % 3 == 2)
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Checked after each key, so the message names the exact step and widget where the focus
        // slipped into the other document.
        EXPECT_FALSE(first->isAncestorOf(focus)) << "step " << tab << ": " << focus->metaObject()->className();
    }
}

}  // namespace
}  // namespace tirel::test
