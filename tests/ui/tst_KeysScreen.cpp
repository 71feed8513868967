// tests/ui/tst_KeysScreen.cpp
// The main window's navigation, reload, stop, open, source, zoom and full-screen keys in the real program on its own X server.
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

class KeysScreenTest : public ScreenTest {
protected:
    // How many requests for the path the server logged so far.
    int Requests(const QByteArray& path)
    {
        ReadLog();
        return static_cast<int>(log.count("GET " + path + "\n"));
    }
    bool Logged(const QByteArray& line)
    {
        ReadLog();
        return log.contains(line + "\n");
    }
    void ReadLog() { log += server.readAllStandardError(); }
    // A click on the page, so that the view and not the address field has the keys.
    void ClickPage(const QString& window)
    {
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("600"),
              QStringLiteral("350"), QStringLiteral("click"), QStringLiteral("1")});
        RunEventLoopUntil([] { return false; }, 300);
    }
    // The address typed into the address field (F8) and opened.
    void Open(const QString& window, const QString& address)
    {
        Key(window, QStringLiteral("F8"));
        Keys(window, {QStringLiteral("ctrl+a"), QStringLiteral("=") + address, QStringLiteral("Return")});
    }

    QByteArray log;
};

TEST_F(KeysScreenTest, NavigationReloadStopOpenSourceAndZoomKeys)
{
    const QString base = StartPythonServer(QStringLiteral(TIREL_TEST_DATA "/key_page_server.py"));
    ASSERT_FALSE(base.isEmpty());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
    // The source viewer writes the arguments it gets to a file.
    const QString viewer = home.filePath(QStringLiteral("viewer.sh"));
    const QString viewed = home.filePath(QStringLiteral("viewed.txt"));
    QFile script(viewer);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + viewed.toLocal8Bit() + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A local page whose name holds "#": it is a file name, no fragment.
    const QString hashed = home.filePath(QStringLiteral("page#1.html"));
    QFile page(hashed);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>hashed</title></head><body><p>a local page</p></body></html>\n");
    page.close();
    QFile ini(home.filePath(QStringLiteral(".tirel/tirel.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[User Prefs]\nShow Exit Dialog=0\nSource Viewer=" + viewer.toLocal8Bit() + "\n");
    ini.close();

    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + base + QStringLiteral("first")});
    ASSERT_TRUE(program.waitForStarted(10000));
    QString main;
    RunEventLoopUntil([&] { return !(main = FindWindow(QStringLiteral("^Tirel 4.0b1 - \\[first\\]$"))).isEmpty(); },
                      kWindowWaitMs);
    ASSERT_FALSE(main.isEmpty());
    auto caption = [](const char* title) { return QStringLiteral("Tirel 4.0b1 - [%1]").arg(QLatin1String(title)); };

    // Ctrl+Left and Ctrl+Right walk the history; Alt+N P is the Navigation menu's Previous.
    Open(main, base + QStringLiteral("second"));
    ASSERT_TRUE(WaitCaption(main, caption("second")));
    ClickPage(main);
    Key(main, QStringLiteral("ctrl+Left"));
    EXPECT_TRUE(WaitCaption(main, caption("first")));
    Key(main, QStringLiteral("ctrl+Right"));
    EXPECT_TRUE(WaitCaption(main, caption("second")));
    Key(main, QStringLiteral("alt+n p"));
    EXPECT_TRUE(WaitCaption(main, caption("first")));

    // F5 asks the server for the page again.
    const int before = Requests("/first");
    Key(main, QStringLiteral("F5"));
    EXPECT_TRUE(RunEventLoopUntil([&] { return Requests("/first") > before; }, kWindowWaitMs)) << log.toStdString();

    // Tab leads from the address to the zoom field: 200 and Return show the 100-pixel block 200 high.
    Open(main, base + QStringLiteral("block"));
    ASSERT_TRUE(WaitCaption(main, caption("block")));
    Key(main, QStringLiteral("F8"));
    Keys(main, {QStringLiteral("Tab"), QStringLiteral("ctrl+a"), QStringLiteral("=200"), QStringLiteral("Return")});
    QRect block;
    RunEventLoopUntil(
        [&] {
            block = Extent(Screenshot(QStringLiteral("zoom200.png")), QColor(255, 0, 0));
            return block.height() == 200;
        },
        20000);
    EXPECT_EQ(block.size(), QSize(200, 200));

    // Escape stops a page that comes slowly: the server sees its client go before the end.
    Open(main, base + QStringLiteral("slow"));
    ASSERT_TRUE(RunEventLoopUntil([&] { return Requests("/slow") == 1; }, kWindowWaitMs));
    RunEventLoopUntil([] { return false; }, 1000);
    ClickPage(main);
    Key(main, QStringLiteral("Escape"));
    EXPECT_TRUE(RunEventLoopUntil([&] { return Logged("slow closed early"); }, 8000)) << log.toStdString();
    EXPECT_FALSE(Logged("slow finished")) << log.toStdString();

    // Ctrl+O and a file name holding "#": that file opens.
    Key(main, QStringLiteral("ctrl+o"));
    const QString dialog = WaitWindow(QStringLiteral("^Open$"), 30000);
    ASSERT_FALSE(dialog.isEmpty());
    Keys(dialog, {QStringLiteral("=") + hashed, QStringLiteral("Return")});
    EXPECT_TRUE(WaitCaption(main, caption("hashed"))) << Caption(main).toStdString();

    // Ctrl+F3: the source viewer gets the page's file.
    ClickPage(main);
    Key(main, QStringLiteral("ctrl+F3"));
    QFile args(viewed);
    EXPECT_TRUE(RunEventLoopUntil([&] { return args.exists() && args.size() > 0; }, 20000));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(args.readAll()), hashed + QLatin1Char('\n'));

    Key(main, QStringLiteral("ctrl+q"));
    ASSERT_TRUE(ProgramEnded());
}

// F11 under a window manager: the main window fills the screen, and F11 again gives its size
// back.
TEST_F(KeysScreenTest, F11FillsTheScreenUnderAWindowManager)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) << "openbox is missing";
    QProcess manager;
    manager.setProcessEnvironment(environment);
    manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(manager.waitForStarted(10000));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
    QFile ini(home.filePath(QStringLiteral(".tirel/tirel.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[User Prefs]\nShow Exit Dialog=0\n");
    ini.close();
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=tirel:about")});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString main = WaitWindow(QStringLiteral("^Tirel 4.0b1"));
    ASSERT_FALSE(main.isEmpty());
    auto size = [&] {
        const QString text =
            QString::fromLatin1(Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), main}));
        return text.section(QStringLiteral("Geometry: "), 1).trimmed();
    };
    RunEventLoopUntil([&] { return size() == QStringLiteral("800x600"); }, 20000);
    ASSERT_EQ(size(), QStringLiteral("800x600"));
    Key(main, QStringLiteral("F11"));
    EXPECT_TRUE(RunEventLoopUntil([&] { return size() == QStringLiteral("1024x768"); }, 20000)) << size().toStdString();
    Screenshot(QStringLiteral("fullscreen.png"));
    Key(main, QStringLiteral("F11"));
    EXPECT_TRUE(RunEventLoopUntil([&] { return size() == QStringLiteral("800x600"); }, 20000)) << size().toStdString();
    Key(main, QStringLiteral("ctrl+q"));
    EXPECT_TRUE(ProgramEnded());
    manager.terminate();
    manager.waitForFinished(5000);
}

}  // namespace
}  // namespace tirel::test
