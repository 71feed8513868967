// tests/ui/tst_HotListScreen.cpp
// The real program's hot list under Xvfb: F7 and Down move the active folder, which the exit saves; the docked look.
#include "ScreenFixture.h"

#include <QDir>
#include <QFile>

using namespace tirel::test;

// Runs the built program with a prepared hot list file in a temporary home, drives it by real key
// presses and judges it by screenshots and by the file it leaves behind. The order is fixed: the
// file is written before the start, the first picture is taken before F7, and the file is read
// only after the program has ended.
class HotListScreenTest : public ScreenTest {};

TEST_F(HotListScreenTest, F7AndDownMakeTheNextFolderActiveAndTheExitSavesIt)
{
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
    QFile file(home.filePath(QStringLiteral(".tirel/tirel.adr")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two folders at the top level, the first with one address inside. A line with "-" closes a
    // folder, so Second is a sibling of First and not its child.
    file.write("Tirel Hotlist version 2.0\n\n"
               "#FOLDER\n\tNAME=First\n\tCREATED=0\n\tVISITED=0\n\tORDER=0\n\n"
               "#URL\n\tNAME=Inside\n\tURL=http://127.0.0.1:9/\n\tCREATED=0\n\tVISITED=0\n\tORDER=0\n\n-\n\n"
               "#FOLDER\n\tNAME=Second\n\tCREATED=0\n\tVISITED=0\n\tORDER=1\n\n-\n\n");
    file.close();
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM), {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=")});
    ASSERT_TRUE(program.waitForStarted(10000));
    QString window;
    ASSERT_TRUE(RunEventLoopUntil(
        [&] {
            window = FindWindow(QStringLiteral("Tirel 4.0b1"));
            return !window.isEmpty();
        },
        kWindowWaitMs))
        << program.readAllStandardError().toStdString();
    RunEventLoopFor(500);
    const QImage before = Screenshot(QStringLiteral("hotlist-hidden.png"));
    // The key presses below name no window, so they go to whichever one has the focus; --sync
    // waits until the focus has really moved.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F7")});
    RunEventLoopFor(500);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Down")});
    RunEventLoopFor(500);
    const QImage docked = Screenshot(QStringLiteral("hotlist-docked.png"));
    ASSERT_FALSE(docked.isNull());
    // The docked hot list shows at the left of the workspace, where the dark workspace was.
    EXPECT_NE(docked.pixelColor(40, 200), before.pixelColor(40, 200));

    // Ends the program by a signal instead of a menu command; the save on exit has to happen on
    // this way out too.
    program.terminate();
    ASSERT_TRUE(ProgramEnded());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    const qsizetype first = saved.indexOf("NAME=First");
    const qsizetype active = saved.indexOf("ACTIVE FOLDER=YES");
    const qsizetype second = saved.indexOf("NAME=Second");
    ASSERT_GE(first, 0);
    ASSERT_GE(active, 0) << saved.toStdString();
    EXPECT_GT(active, first);
    // Together these pin the mark to First's own record: after its name, before the address inside
    // it and before Second. The count makes sure that no other folder is marked as well.
    EXPECT_LT(active, saved.indexOf("#URL"));
    EXPECT_GT(second, active);
    EXPECT_EQ(saved.count("ACTIVE FOLDER=YES"), 1);
}
