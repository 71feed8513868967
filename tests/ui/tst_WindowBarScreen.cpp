// tests/ui/tst_WindowBarScreen.cpp
// The button bar and the window bar in the real program on its own X server: the button set's image grey until the pointer comes, bars switched off and back, window buttons activating and minimizing, the layout entry stored once.
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

// The button set's New image and its grey copy: ((b + g) / 2 + r) / 2 of pure red.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGrey = qRgb(127, 127, 127);
const QRgb kGreen = qRgb(0, 192, 0);

// The first point of the colour within the rows, scanning rows from the top; (-1, -1) if none.
QPoint Find(const QImage& image, QRgb colour, int fromRow = 0, int toRow = -1)
{
    const int last = toRow < 0 ? image.height() : std::min(toRow, image.height());
    for (int y = fromRow; y < last; ++y)
        for (int x = 0; x < std::min(image.width(), 800); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                return QPoint(x, y);
    return QPoint(-1, -1);
}

// The top-left corner of the first square of the colour, size pixels wide; (-1, -1) if none.
QPoint FindSquare(const QImage& image, QRgb colour, int size, int toRow)
{
    auto is = [&](int x, int y) { return image.valid(x, y) && (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff); };
    for (int y = 0; y < std::min(toRow, image.height()); ++y)
        for (int x = 0; x < std::min(image.width(), 800); ++x)
            if (is(x, y) && is(x + size - 1, y) && is(x, y + size - 1) && is(x + size - 1, y + size - 1) &&
                is(x + size / 2, y + size / 2) && !is(x - 1, y) && !is(x, y - 1))
                return QPoint(x, y);
    return QPoint(-1, -1);
}

// The first row, from the top, where the two pictures differ within the window.
int FirstDifferentRow(const QImage& a, const QImage& b)
{
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < 800; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return y;
    return -1;
}

class WindowBarScreenTest : public ScreenTest {
protected:
    void Pause(int milliseconds)
    {
        RunEventLoopUntil([] { return false; }, milliseconds);
    }
    void Key(const QString& window, const QString& keys)
    {
        Keys(window, keys.split(QLatin1Char(' ')));
        Pause(500);
    }
    void Click(const QPoint& at, const char* button = "1")
    {
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        Pause(300);
        Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::fromLatin1(button)});
        Pause(500);
    }
    // The page's top: the first green row; it waits for the picture to settle.
    int PageTop(const QString& name)
    {
        Pause(700);
        int top = -1;
        RunEventLoopUntil([&] { return (top = Find(Screenshot(name), kGreen).y()) >= 0; }, kWindowWaitMs);
        return top;
    }
};

TEST_F(WindowBarScreenTest, BarsShowTheirImagesComeAndGoAndRaiseAndMinimizeWindows)
{
    const QString base = StartPythonServer(QStringLiteral(TIREL_TEST_DATA "/colour_page_server.py"));
    ASSERT_FALSE(base.isEmpty());
    const QString buttons = home.filePath(QStringLiteral("buttons"));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("buttons")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(kRed);
    ASSERT_TRUE(red.save(buttons + QStringLiteral("/new.png")));
    QFile set(buttons + QStringLiteral("/buttons.ini"));
    ASSERT_TRUE(set.open(QIODevice::WriteOnly));
    set.write("[Toolbar]\nNew=new.png\n");
    set.close();
    QFile ini(home.filePath(QStringLiteral(".tirel/tirel.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[User Prefs]\nShow Exit Dialog=0\nButton Directory=" + buttons.toLocal8Bit() + "\n");
    ini.close();
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + base + QStringLiteral("green")});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString greenCaption = QStringLiteral("Tirel 4.0b1 - [green]");
    QString main;
    RunEventLoopUntil([&] { return !(main = FindWindow(QStringLiteral("^Tirel 4.0b1 - \\[green\\]$"))).isEmpty(); },
                      kWindowWaitMs);
    ASSERT_FALSE(main.isEmpty());
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("790"), QStringLiteral("590")});

    // New shows the grey copy of the set's image until the pointer comes over it.
    const int top = PageTop(QStringLiteral("windowbar-start.png"));
    ASSERT_GT(top, 0);
    const QImage start = Screenshot(QStringLiteral("windowbar-start.png"));
    const QPoint grey = FindSquare(start, kGrey, 30, top);
    ASSERT_GE(grey.y(), 0) << "no grey New image above the page";
    EXPECT_LT(Find(start, kRed, 0, top).y(), 0);
    const QPoint newButton = grey + QPoint(16, 16);
    Tool(QStringLiteral("xdotool"),
         {QStringLiteral("mousemove"), QString::number(newButton.x()), QString::number(newButton.y())});
    Pause(700);
    const QImage hovered = Screenshot(QStringLiteral("windowbar-hover.png"));
    EXPECT_EQ(hovered.pixel(newButton) & 0xffffff, kRed & 0xffffff);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("790"), QStringLiteral("590")});

    // Each bar switched off moves the page up; Top brings it back.
    Key(main, QStringLiteral("alt+v b o"));
    const int withoutButtons = PageTop(QStringLiteral("windowbar-no-buttons.png"));
    EXPECT_LT(withoutButtons, top);
    Key(main, QStringLiteral("alt+v w o"));
    const int withoutBoth = PageTop(QStringLiteral("windowbar-no-bars.png"));
    const QImage noBars = Screenshot(QStringLiteral("windowbar-no-bars.png"));
    EXPECT_LT(withoutBoth, withoutButtons);
    Key(main, QStringLiteral("alt+v w t"));
    EXPECT_EQ(PageTop(QStringLiteral("windowbar-window-bar.png")), withoutButtons);
    // Where the two pictures part is the window bar's top line.
    const int windowBarTop = FirstDifferentRow(noBars, Screenshot(QStringLiteral("windowbar-window-bar.png")));
    const int windowBarHeight = withoutButtons - withoutBoth;
    Key(main, QStringLiteral("alt+v b t"));
    EXPECT_EQ(PageTop(QStringLiteral("windowbar-back.png")), top);
    ASSERT_GT(windowBarTop, 0);
    ASSERT_GT(windowBarHeight, 10);
    const int buttonRow = windowBarTop + (top - withoutButtons) + windowBarHeight / 2;

    // A click on New opens a window; the first window's button brings that one back, and a
    // click on the active window's button minimizes it.
    Click(newButton);
    EXPECT_TRUE(
        RunEventLoopUntil([&] { return Caption(main) != greenCaption && !Caption(main).isEmpty(); }, kWindowWaitMs));
    const QString second = Caption(main);
    Screenshot(QStringLiteral("windowbar-two-windows.png"));
    Click(QPoint(60, buttonRow));
    EXPECT_TRUE(WaitCaption(main, greenCaption)) << Caption(main).toStdString();
    Click(QPoint(60, buttonRow));
    EXPECT_TRUE(WaitCaption(main, second)) << Caption(main).toStdString();
    Screenshot(QStringLiteral("windowbar-minimized.png"));

    // The button bar's menu (a right press on any of its buttons): the simple layout, stored
    // once when the program ends. The keys go to the open menu as they are.
    Click(newButton, "3");
    Pause(700);
    Screenshot(QStringLiteral("windowbar-menu.png"));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("s")});
    Pause(700);
    Screenshot(QStringLiteral("windowbar-simple.png"));
    Key(main, QStringLiteral("ctrl+q"));
    ASSERT_TRUE(ProgramEnded());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString stored = QString::fromLocal8Bit(ini.readAll());
    EXPECT_EQ(stored.count(QStringLiteral("toolbar type"), Qt::CaseInsensitive), 1) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("\nToolbar Type=1\n"))) << stored.toStdString();
}

}  // namespace
}  // namespace tirel::test
