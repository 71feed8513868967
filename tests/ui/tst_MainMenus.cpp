// tests/ui/tst_MainMenus.cpp
// The main window's menus: every entry's slot, the keys bound once, entry states by windows and searches, keys with the menu bar hidden.
#include "tests/ui/UiFixture.h"
#include "core/prefs/PrefsFile.h"
#include "tests/net/ToolProcess.h"
#include "tests/support/GoldenFiles.h"
#include "ui/main/BuildMenus.h"
#include "ui/workspace/MDIChild.h"
#include "ui/workspace/MDIManager.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaMethod>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tirel::test {
namespace {

// Compares the text with the golden file, or rewrites the file under TIREL_UPDATE_GOLDEN=1.
void CompareGolden(const char* path, const std::string& text)
{
    QFile file(QString::fromLocal8Bit(path));
    if (UpdateGoldenFiles()) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    EXPECT_EQ(text, file.readAll().toStdString());
}

class MainMenusTest : public UiFixture {
protected:
    // The keys bound on the main window, in Qt's portable text, sorted.
    std::vector<std::string> BoundKeys() const
    {
        std::vector<std::string> keys;
        for (QAction* action : main->actions()) {
            for (const QKeySequence& key : action->shortcuts())
                keys.push_back(key.toString(QKeySequence::PortableText).toStdString());
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    bool Enabled(int id) const { return main->menuEntry(id)->isEnabled(); }
    void Open(int menuId)
    {
        for (QMenu* menu : main->menus()) {
            if (menu->property("tirelId").toInt() == menuId)
                emit menu->aboutToShow();
        }
    }
    void Press(QKeySequence key)
    {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
        QTest::keyClick(focus, key[0].key(), key[0].keyboardModifiers());
        QCoreApplication::processEvents();
    }
};

TEST_F(MainMenusTest, EveryEntryCallsAnExistingSlotAndEveryIdIsOnce)
{
    MakeMain();
    QSet<int> ids;
    for (const MenuTable& table : BuildMenus::Tables()) {
        if (table.setupSlot) {
            EXPECT_GE(main->metaObject()->indexOfSlot((std::string(table.setupSlot) + "()").c_str()), 0)
                << table.setupSlot;
        }
        for (const MenuEntry& entry : table.entries) {
            if (!entry.text)
                continue;
            EXPECT_FALSE(ids.contains(entry.id)) << entry.id;
            ids.insert(entry.id);
            EXPECT_NE(main->menuEntry(entry.id), nullptr) << entry.id;
            if (entry.slot) {
                EXPECT_GE(main->metaObject()->indexOfSlot((std::string(entry.slot) + "()").c_str()), 0) << entry.slot;
            } else {
                EXPECT_NE(BuildMenus::Table(entry.submenu), nullptr) << entry.id;
            }
            if (entry.keys) {
                EXPECT_FALSE(QKeySequence(QString::fromLatin1(entry.keys)).isEmpty()) << entry.keys;
            }
        }
    }
    EXPECT_EQ(main->menuBar()->actions().size(), 7);
}

// Each key once: the accelerator lists, the keys only the shown menus use and the always-active
// keys; a key bound twice would fire neither.
TEST_F(MainMenusTest, EveryKeyIsBoundOnceOnTheMainWindow)
{
    MakeMain();
    std::vector<std::string> expected = {
        "Ctrl+N", "Ctrl+O", "Ctrl+W", "Ctrl+S", "Alt+P", "Ctrl+Q",                  // File
        "Ctrl+X", "Ctrl+C", "Ctrl+V", "Del", "Ctrl+A", "Ctrl+F", "F3", "Shift+F3",  // Edit
        "Ctrl+F8", "Ctrl+F11", "Ctrl+F7", "Ctrl+F3", "Alt+F3", "F11",               // View
        "Ctrl+Left", "Ctrl+Right", "F5", "Alt+F5", "Ctrl+F5", "Ctrl+I", "Esc", "Ctrl+Space", "F2",
        "Ctrl+T",                                                               // Navigation
        "Ctrl+Shift+N", "Shift+F5", "Shift+F6", "F6", "Alt+Right", "Alt+Left",  // Window
        "Ctrl+B",                                                               // Help
        "F4", "Ctrl+F2", "Shift+F7", "F7", "F9", "F8",
        // The Window menu's list: the first nine windows.
        "Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5", "Alt+6", "Alt+7", "Alt+8", "Alt+9"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(BoundKeys(), expected);
    // The menu entries only show their keys.
    for (const MenuTable& table : BuildMenus::Tables()) {
        for (const MenuEntry& entry : table.entries) {
            if (entry.text) {
                EXPECT_TRUE(main->menuEntry(entry.id)->shortcut().isEmpty()) << entry.id;
            }
        }
    }
}

TEST_F(MainMenusTest, WorkspaceFramesBindNoKeys)
{
    MakeMain();
    DocumentWindow* window = main->newWin();
    auto* frame = qobject_cast<MDIChild*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    // The workspace's operation menu names Ctrl+W in its text only.
    for (QAction* action : main->mdiManager()->operationMenu()->actions())
        EXPECT_TRUE(action->shortcuts().isEmpty()) << action->text().toStdString();
    for (QAction* action : frame->findChildren<QAction*>())
        EXPECT_TRUE(action->shortcuts().isEmpty()) << action->text().toStdString();
}

struct StateCase {
    const char* name;
    int windows;
    bool searched;
    std::vector<int> enabled;
    std::vector<int> disabled;
};

class MenuStateTest : public MainMenusTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MenuStateTest, EntriesFollowTheWindowsAndTheSearch)
{
    const StateCase& c = GetParam();
    MakeMain();
    for (int i = 0; i < c.windows; ++i)
        main->newWin();
    if (c.searched)
        main->slotSearch(SearchParameter(QStringLiteral("word"), true, false, false, true));
    for (int id : {10000, 10100, 10200, 10300, 10800})
        Open(id);
    for (int id : c.enabled)
        EXPECT_TRUE(Enabled(id)) << id;
    for (int id : c.disabled)
        EXPECT_FALSE(Enabled(id)) << id;
}

const StateCase kStateCases[] = {
    {"NoWindow", 0, false, {10001, 10813}, {10003, 10004, 10005, 10101, 10102, 10103, 10104, 10105,
                                            10106, 10107, 10108, 10205, 10208, 10301, 10302, 10303,
                                            10311, 10806, 10807, 10808, 10809, 10814, 10815}},
    {"NoWindowAfterASearch", 0, true, {}, {10107, 10108}},
    {"OneWindow",
     1,
     false,
     {10003, 10004, 10005, 10105, 10106, 10205, 10208, 10303, 10311, 10806, 10807, 10808, 10809},
     {10101, 10102, 10103, 10104, 10107, 10108, 10301, 10302, 10814, 10815}},
    {"OneWindowAfterASearch", 1, true, {10107, 10108}, {10101, 10814}},
    {"TwoWindows", 2, false, {10814, 10815, 10807}, {10107, 10108, 10104}},
};

INSTANTIATE_TEST_SUITE_P(States, MenuStateTest, ::testing::ValuesIn(kStateCases),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });

TEST_F(MainMenusTest, KeysActByTheirEntrysRuleAtThatMoment)
{
    MakeMain();
    main->newWin();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Without a search Shift+F3 does nothing; after one it acts without opening Edit.
    Press(QKeySequence(QStringLiteral("Shift+F3")));
    EXPECT_TRUE(main->searchParameter().forward);
    main->slotSearch(SearchParameter(QStringLiteral("word"), true, false, false, true));
    Press(QKeySequence(QStringLiteral("Shift+F3")));
    EXPECT_FALSE(main->searchParameter().forward);
    Press(QKeySequence(QStringLiteral("F3")));
    EXPECT_TRUE(main->searchParameter().forward);
}

TEST_F(MainMenusTest, WithTheMenuBarHiddenTheListedKeysStillActAndF2DoesNot)
{
    MakeMain();
    main->newWin();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    Press(QKeySequence(QStringLiteral("Ctrl+F11")));
    EXPECT_FALSE(main->menuBar()->isVisible());
    EXPECT_TRUE(main->hiddenAcceleratorsEnabled());
    Press(QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(main->documentWindows().size(), 2);
    // F2 is no accelerator: its dialog would open only from a shown menu.
    bool opened = false;
    QTimer::singleShot(200, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    Press(QKeySequence(QStringLiteral("F2")));
    QTest::qWait(300);
    EXPECT_FALSE(opened);
    Press(QKeySequence(QStringLiteral("Ctrl+F11")));
    EXPECT_TRUE(main->menuBar()->isVisible());
    EXPECT_FALSE(main->hiddenAcceleratorsEnabled());
    // Alt+W closes the active window.
    Press(QKeySequence(QStringLiteral("Alt+W")));
    EXPECT_TRUE(RunEventLoopUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return main->documentWindows().size() == 1;
    }));
}

TEST_F(MainMenusTest, ButtonBarOffThenTopWritesTheToolbarTypeBack)
{
    MakeMain();
    QSignalSpy moved(main.get(), &MainWindow::sigToolbarMoved);
    main->buttonBarOff();
    EXPECT_EQ(prefs->Store().ReadInt("User Prefs", "Toolbar Type", -1), 0);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.first().first().toInt(), 4);
    Open(10200);
    emit main->menuEntry(10202)->menu()->aboutToShow();
    EXPECT_TRUE(main->menuEntry(10245)->isChecked());
    EXPECT_FALSE(main->menuEntry(10241)->isChecked());
    EXPECT_FALSE(main->menuEntry(10242)->isChecked());
    main->buttonBarTop();
    EXPECT_EQ(prefs->Store().ReadInt("User Prefs", "Toolbar Type", -1), 2);
}

TEST_F(MainMenusTest, HomeWithoutAHomeAddressOnlyTellsSo)
{
    prefs->SetHomeURL("");
    MakeMain();
    QString caption;
    QString text;
    QTimer::singleShot(100, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    main->home();
    EXPECT_EQ(caption, QStringLiteral("Configuration error"));
    EXPECT_EQ(text, QStringLiteral("You must setup a home URL first."));
    EXPECT_TRUE(main->documentWindows().isEmpty());
}

// The whole menu tree as tirel-ui prints it after opening each menu in turn.
TEST(MenusToolTest, EveryMenuAsAUserOpensIt)
{
    QTemporaryDir home;
    const std::string out = RunTool(QStringLiteral(TIREL_UI_TOOL), home, {"menus"}, 0);
    const size_t start = out.find("\nmenu - \"&File\"");
    ASSERT_NE(start, std::string::npos) << out;
    CompareGolden(TIREL_TEST_DATA "/menus/menus.txt", out.substr(start + 1));
}

}  // namespace
}  // namespace tirel::test
