// tests/ui/tst_WorkspaceScreen.cpp
// The workspace in the real program under Xvfb: windows opening maximized, restored, cascaded and tiled by their keys, Alt+W closing one, and the exit keeping the rest in tirel.win.
#include "ScreenFixture.h"

#include <QDir>
#include <QFile>

#include <array>
#include <functional>
#include <cstdlib>

using namespace tirel::test;

namespace {

// Each window shows a page of its own colour; the colour's extent on the screen is the part of
// its view that shows.
const std::array<const char*, 4> kNames = {"ff0000", "00ff00", "0000ff", "ffff00"};
const std::array<QColor, 4> kColours = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};

}  // namespace

class WorkspaceScreenTest : public ScreenTest {
protected:
    QString Caption(const QString& window)
    {
        return QString::fromLocal8Bit(Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}))
            .trimmed();
    }
    // The extents of the first `count` colours once the picture holds every one of them (and
    // the test's own rule about them holds); empty rectangles when it never does.
    std::array<QRect, 4> Extents(const QString& name, int count,
                                 const std::function<bool(const std::array<QRect, 4>&)>& settled)
    {
        std::array<QRect, 4> extents;
        RunEventLoopUntil(
            [&] {
                const QImage picture = Screenshot(name);
                for (int i = 0; i < count; ++i)
                    extents[i] = Extent(picture, kColours[i]);
                for (int i = 0; i < count; ++i)
                    if (extents[i].isEmpty())
                        return false;
                return settled(extents);
            },
            kWindowWaitMs);
        return extents;
    }
};

TEST_F(WorkspaceScreenTest, WindowsOpenMaximizedCascadeTileAndCloseAndTheExitKeepsTheRest)
{
    const QString base = StartPythonServer(QStringLiteral(TIREL_TEST_DATA "/colour_page_server.py"));
    ASSERT_FALSE(base.isEmpty());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
    QFile ini(home.filePath(QStringLiteral(".tirel/tirel.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[User Prefs]\nShow Exit Dialog=0\n");
    ini.close();
    program.setProcessEnvironment(environment);
    program.start(
        QStringLiteral(TIREL_PROGRAM),
        {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + base + QString::fromLatin1(kNames[0])});
    ASSERT_TRUE(program.waitForStarted(10000));
    QString main;
    ASSERT_TRUE(RunEventLoopUntil(
        [&] { return !(main = FindWindow(QStringLiteral("^Tirel 4.0b1 - \\[ff0000\\]$"))).isEmpty(); }, kWindowWaitMs))
        << program.readAllStandardError().toStdString();

    // The first window opens maximized; each new one too, over the one before, which no
    // longer shows.
    const auto maximized = [&](const QString& name, int i) {
        return RunEventLoopUntil(
            [&] {
                const QImage picture = Screenshot(name);
                for (int j = 0; j < i; ++j)
                    if (!Extent(picture, kColours[j]).isEmpty())
                        return false;
                return Extent(picture, kColours[i]).width() > 600;
            },
            kWindowWaitMs);
    };
    EXPECT_TRUE(maximized(QStringLiteral("workspace-first.png"), 0));
    for (int i = 1; i < 4; ++i) {
        Keys(main, {QStringLiteral("ctrl+n")});
        RunEventLoopFor(700);
        Keys(main,
             {QStringLiteral("F8"), QStringLiteral("ctrl+a"), QStringLiteral("=") + base + kNames[i],
              QStringLiteral("Return")});
        EXPECT_TRUE(maximized(QStringLiteral("workspace-max%1.png").arg(i), i)) << i;
    }
    Screenshot(QStringLiteral("workspace-four-maximized.png"));

    // Restored (Alt+Minus R), the four stand in the order they opened, each further down
    // and to the right.
    Keys(main, {QStringLiteral("alt+minus")});
    RunEventLoopFor(500);
    Keys(main, {QStringLiteral("r")});
    const auto stepped = [](const std::array<QRect, 4>& e) {
        for (int i = 1; i < 4; ++i)
            if (e[i].left() <= e[i - 1].left() || e[i].top() <= e[i - 1].top())
                return false;
        return true;
    };
    std::array<QRect, 4> restored = Extents(QStringLiteral("workspace-restored.png"), 4, stepped);
    EXPECT_TRUE(stepped(restored));

    // Shift+F5 cascades them by (12, 20).
    Keys(main, {QStringLiteral("shift+F5")});
    const auto cascaded = [](const std::array<QRect, 4>& e) {
        for (int i = 1; i < 4; ++i)
            if (e[i].topLeft() - e[i - 1].topLeft() != QPoint(12, 20))
                return false;
        return true;
    };
    const std::array<QRect, 4> cascade = Extents(QStringLiteral("workspace-cascade.png"), 4, cascaded);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(cascade[i].topLeft() - cascade[i - 1].topLeft(), QPoint(12, 20)) << i;

    // Shift+F6 tiles them in four equal columns, F6 in four equal rows.
    const auto even = [](const std::array<QRect, 4>& e, bool columns) {
        for (int i = 1; i < 4; ++i) {
            const bool apart = columns ? e[i].left() > e[i - 1].right() && e[i].top() == e[0].top()
                                       : e[i].top() > e[i - 1].bottom() && e[i].left() == e[0].left();
            const int size = columns ? e[i].width() - e[0].width() : e[i].height() - e[0].height();
            if (!apart || std::abs(size) > 1)
                return false;
        }
        return true;
    };
    Keys(main, {QStringLiteral("shift+F6")});
    EXPECT_TRUE(
        even(Extents(QStringLiteral("workspace-columns.png"), 4, [&](const auto& e) { return even(e, true); }), true));
    Keys(main, {QStringLiteral("F6")});
    EXPECT_TRUE(
        even(Extents(QStringLiteral("workspace-rows.png"), 4, [&](const auto& e) { return even(e, false); }), false));

    // Alt+W closes the active window, the last opened; the exit keeps the other three.
    Keys(main, {QStringLiteral("alt+w")});
    EXPECT_TRUE(RunEventLoopUntil(
        [&] { return Extent(Screenshot(QStringLiteral("workspace-closed.png")), kColours[3]).isEmpty(); },
        kWindowWaitMs));
    program.terminate();
    ASSERT_TRUE(ProgramEnded());
    QFile windows(home.filePath(QStringLiteral(".tirel/tirel.win")));
    ASSERT_TRUE(windows.open(QIODevice::ReadOnly));
    const QByteArray saved = windows.readAll();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(saved.contains(kNames[i])) << kNames[i] << "\n" << saved.toStdString();
    EXPECT_FALSE(saved.contains(kNames[3])) << saved.toStdString();
}
