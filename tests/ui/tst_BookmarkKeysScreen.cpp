// tests/ui/tst_BookmarkKeysScreen.cpp
// The real program's bookmarks by keyboard under Xvfb: Alt+B, Up, Return opens the menu's last bookmark; F7, Down, Delete, Return deletes a folder, gone from the saved hot list; the bookmark bar shows the bar folder.
#include "ScreenFixture.h"

#include <QDir>
#include <QFile>

using namespace tirel::test;

namespace {

// Three folders under the main root (the last one is the bookmark bar's) and two bookmarks.
QByteArray HotList(const QString& base)
{
    const auto bookmark = [&](const char* name, const char* path) {
        return QByteArray("#URL\n\tNAME=") + name + "\n\tURL=" + base.toLatin1() + path + "\n\n";
    };
    return QByteArray("Tirel Hotlist version 2.0\n\n") + "#FOLDER\n\tNAME=A doomed\n\n-\n\n" +
        "#FOLDER\n\tNAME=B kept\n\n-\n\n" + "#FOLDER\n\tNAME=C bar\n\tLINKBAR FOLDER=YES\n\n" +
        bookmark("On the bar", "bar") + "-\n\n" + bookmark("First page", "first") + bookmark("Last page", "last");
}

}  // namespace

class BookmarkKeysScreenTest : public ScreenTest {
protected:
    QString Caption(const QString& window)
    {
        return QString::fromLocal8Bit(Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}))
            .trimmed();
    }
};

TEST_F(BookmarkKeysScreenTest, TheMenuOpensItsLastBookmarkAndTheHotListDeletesAFolder)
{
    const QString base = StartPythonServer(QStringLiteral(TIREL_TEST_DATA "/colour_page_server.py"));
    ASSERT_FALSE(base.isEmpty());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
    QFile ini(home.filePath(QStringLiteral(".tirel/tirel.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[User Prefs]\nShow Exit Dialog=0\n");
    ini.close();
    QFile file(home.filePath(QStringLiteral(".tirel/tirel.adr")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(HotList(base));
    file.close();
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + base + QStringLiteral("start")});
    ASSERT_TRUE(program.waitForStarted(10000));
    QString main;
    ASSERT_TRUE(RunEventLoopUntil(
        [&] { return !(main = FindWindow(QStringLiteral("^Tirel 4.0b1 - \\[start\\]$"))).isEmpty(); }, kWindowWaitMs))
        << program.readAllStandardError().toStdString();
    RunEventLoopFor(700);
    Screenshot(QStringLiteral("bookmarks-bar.png"));

    // Up from the menu's top wraps to its last entry.
    Keys(main, {QStringLiteral("alt+b")});
    RunEventLoopFor(700);
    Screenshot(QStringLiteral("bookmarks-menu.png"));
    Keys(main, {QStringLiteral("Up"), QStringLiteral("Return")});
    EXPECT_TRUE(RunEventLoopUntil([&] { return Caption(main).contains(QStringLiteral("[last]")); }, kWindowWaitMs))
        << Caption(main).toStdString();
    // The server's log comes through a pipe the test reads as its event loop runs.
    QByteArray log;
    EXPECT_TRUE(RunEventLoopUntil(
        [&] {
            log += server.readAllStandardError();
            return log.contains("/last\n");
        },
        kWindowWaitMs))
        << log.toStdString();

    // F7 shows the hot list on its main root; Down goes to the first folder; Delete asks, and
    // Return answers the default, Yes.
    Keys(main, {QStringLiteral("F7")});
    RunEventLoopFor(700);
    Keys(main, {QStringLiteral("Down"), QStringLiteral("Delete")});
    const QString question = WaitWindow(QStringLiteral("^Tirel$"));
    ASSERT_FALSE(question.isEmpty()) << "no delete question";
    Keys(question, {QStringLiteral("Return")});
    RunEventLoopFor(700);
    Screenshot(QStringLiteral("bookmarks-deleted.png"));

    program.terminate();
    ASSERT_TRUE(ProgramEnded());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_FALSE(saved.contains("NAME=A doomed")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("NAME=B kept"));
    EXPECT_TRUE(saved.contains("NAME=C bar"));
}
