// tests/ui/tst_StatusBar.cpp
// The main window's status bar: its place from "Status Line", plain one-line messages, the clock switch kept in step with the menu.
#include "tests/ui/UiFixture.h"
#include "core/prefs/Prefs.h"
#include "ui/toolbars/StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

class StatusBarTest : public UiFixture {};

// One row of the table: the preference's value and the place expected for it. The name becomes
// part of the test's name, so it must be unique and hold only letters, digits or underscores.
struct LineCase {
    const char* name;
    int statusLine;
    int location;  // MainWindow::toolBarLocation
};

class StatusLineTest : public StatusBarTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(StatusLineTest, PlacesTheBar)
{
    // Set before MakeMain so that the window is built with this value.
    prefs->SetStatusLine(GetParam().statusLine);
    MakeMain();
    EXPECT_EQ(main->toolBarLocation(main->statusBar()), GetParam().location);
}

// 0, 1 and 2 map to the same location number; values outside that range, here 9 and -1, put the
// bar at the bottom.
INSTANTIATE_TEST_SUITE_P(Lines, StatusLineTest,
                         ::testing::Values(LineCase {"off", 0, 0}, LineCase {"top", 1, 1}, LineCase {"bottom", 2, 2},
                                           LineCase {"other", 9, 2}, LineCase {"negative", -1, 2}),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(StatusBarTest, MessagesArePlainOneLineAndNeverWidenTheBar)
{
    prefs->SetStatusLine(2);
    MakeMain();
    StatusBar* bar = main->statusBar();
    // Measured before any message, as the width the long one must not change.
    const int width = bar->sizeHint().width();
    main->slotHighlightUrl(QString(100000, QLatin1Char('x')) + QStringLiteral("\n<b>link</b>"));
    EXPECT_FALSE(bar->messageText().contains(QLatin1Char('\n')));
    // The end of the message survives with its tags as ordinary characters: nothing was cut or
    // interpreted.
    EXPECT_TRUE(bar->messageText().endsWith(QStringLiteral("<b>link</b>")));
    // QLabel's default format would guess from the text and could render the tags.
    EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("status"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(bar->sizeHint().width(), width);
    // A null string clears the message; the identity has its own label and keeps its text.
    main->slotHighlightUrl(QString());
    EXPECT_EQ(bar->messageText(), QString());
    EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("agent"))->text(), QStringLiteral("Identify as Tirel"));
}

TEST_F(StatusBarTest, PlacesAndTheClockFollowTheMenuAndThePreferences)
{
    prefs->SetStatusLine(2);
    MakeMain();
    StatusBar* bar = main->statusBar();
    main->statusBarTop();
    // Location and preference share their numbers, so each switch is checked against the same
    // value in both.
    EXPECT_EQ(main->toolBarLocation(bar), 1);
    EXPECT_EQ(prefs->GetStatusLine(), 1);
    main->statusBarOff();
    EXPECT_EQ(main->toolBarLocation(bar), 0);
    EXPECT_EQ(prefs->GetStatusLine(), 0);
    main->statusBarBottom();
    EXPECT_EQ(prefs->GetStatusLine(), 2);
    // The menu entry, as chosen, switches the clock and the preference together.
    QAction* clock = main->menuEntry(10284);
    // Emitting aboutToShow runs what is connected to the menu's opening without showing a popup.
    // Menus lacking the property read as 0 and are skipped.
    for (QMenu* menu : main->findChildren<QMenu*>()) {
        if (menu->property("tirelId").toInt() == 10203)
            emit menu->aboutToShow();
    }
    // trigger() flips the check mark, so the entry must start checked for the next step to switch
    // the clock off.
    ASSERT_TRUE(clock->isChecked());
    clock->trigger();
    EXPECT_EQ(prefs->GetShowClock(), 0);
    EXPECT_FALSE(bar->clockShown());
    // Now the other way round: the slot is called directly, and the entry must show it once its
    // menu is about to open.
    main->statusBarShowClock(true);
    EXPECT_TRUE(bar->clockShown());
    for (QMenu* menu : main->findChildren<QMenu*>()) {
        if (menu->property("tirelId").toInt() == 10203)
            emit menu->aboutToShow();
    }
    EXPECT_TRUE(clock->isChecked());
}

// The right press opens the bar's own menu; the context-menu event that follows on its
// message, identity or clock opens nothing else (the main window's list of bars).
TEST_F(StatusBarTest, TheContextMenuEventAfterTheRightPressOpensNoOtherMenu)
{
    prefs->SetStatusLine(2);
    prefs->SetShowClock(1);
    MakeMain();
    main->show();
    // Labels count as visible only once their window is shown; without this the loop would skip
    // them all.
    QApplication::processEvents();
    for (QWidget* target : main->statusBar()->findChildren<QLabel*>()) {
        if (!target->isVisible())
            continue;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), target->mapToGlobal(QPoint(3, 3)));
        // An event the label does not accept travels up through its parents to the main window, so
        // this covers the whole chain.
        QApplication::sendEvent(target, &event);
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr) << target->objectName().toStdString();
        // Closed so that a popup from one label is not blamed on the next.
        if (popup)
            popup->close();
    }
}

}  // namespace
}  // namespace tirel::test
