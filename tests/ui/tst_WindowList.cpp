// tests/ui/tst_WindowList.cpp
// The Window menu's list of workspace windows: ids from 40000, the Alt keys of the first nine, picking a window.
#include "tests/ui/UiFixture.h"
#include "ui/workspace/MDIManager.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tirel::test {
namespace {

class WindowListMenuTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeMain();
        for (int i = 1; i <= 10; ++i) {
            DocumentWindow* window = main->newWin();
            window->UpdateTitle(QStringLiteral("W%1").arg(i));
            windows.push_back(window);
        }
        RunEventLoopFor(50);
    }

    // The list's entries as "ID TEXT [KEY] [checked]".
    std::vector<std::string> Entries()
    {
        std::vector<std::string> lines;
        for (QAction* action : main->windowMenu()->actions()) {
            if (action->data().toInt() < MainWindow::kFirstWindowEntry)
                continue;
            lines.push_back(std::to_string(action->data().toInt()) + " " + action->text().toStdString() +
                            (action->isChecked() ? " checked" : ""));
        }
        return lines;
    }

    std::vector<DocumentWindow*> windows;
};

TEST_F(WindowListMenuTest, TenWindowsNineKeys)
{
    const std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0], "40000 W1\tAlt+1");
    EXPECT_EQ(entries[8], "40008 W9\tAlt+9");
    EXPECT_EQ(entries[9], "40009 W10 checked");
}

TEST_F(WindowListMenuTest, IdsStayConsecutiveAfterAClose)
{
    windows[1]->close();
    RunEventLoopFor(50);
    const std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[1], "40001 W3\tAlt+2");
    EXPECT_EQ(entries[8], "40008 W10\tAlt+9 checked");
}

TEST_F(WindowListMenuTest, AltKeysAndEntriesActivateTheirWindow)
{
    QTest::keyClick(main.get(), Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(main->mdiManager()->activeWindow(), windows[2]);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tirel 4.0b1 - [W3]"));
    main->mdiManager()->minimizeWindow(windows[4], true);
    RunEventLoopFor(20);
    const int minimized = main->mdiManager()->windowState(windows[4]);
    main->windowSelected(40004);
    EXPECT_NE(main->mdiManager()->windowState(windows[4]), minimized);
    EXPECT_EQ(main->mdiManager()->activeWindow(), windows[4]);
    // A hidden window leaves the list; the ids close up.
    windows[0]->hide();
    RunEventLoopFor(20);
    EXPECT_EQ(Entries()[0], "40000 W2\tAlt+1");
    // No key of its own: the tenth is picked from the menu only.
    QTest::keyClick(main.get(), Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(main->mdiManager()->activeWindow(), windows[4]);
}

}  // namespace
}  // namespace tirel::test
