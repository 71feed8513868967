// tests/ui/tst_FormScreen.cpp
// The program on a real X server with forms: a click into a field, typing, Tab, space and Return submit what a user entered.
#include "tests/net/PeerProcess.h"
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

// A green bar of 200 x 20 pixels at the view's top left, and the form's controls below it.
constexpr const char* kMarker =
    "<body style=\"margin:0;padding:0\"><div style=\"width:200px;height:20px;background:#00ff00\"></div>";

// Runs the real program against a peer that logs requests. A test writes a page, opens it, finds
// the form by the green marker in a screenshot, sends mouse and key input through xdotool and then
// looks for the submitted address in the peer's log.
class FormScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pages.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".tirel")));
        // The settings file has to exist before Open starts the program.
        QFile ini(home.filePath(QStringLiteral(".tirel/tirel.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[User Prefs]\nWarn Insecure Form=0\nShow Exit Dialog=0\n");
        ini.close();
        // The peer is started on the directory while it is still empty; each test writes its page
        // afterwards and before calling Open.
        ASSERT_TRUE(peer.StartFixture(QStringLiteral("form_peer.py"), {pages.path()}));
        base = QStringLiteral("http://127.0.0.1:%1/").arg(peer.Port());
    }

    // The file is closed when the function returns, so the page is complete on disk before the
    // program can ask for it.
    void WritePage(const char* name, const std::string& text)
    {
        QFile file(pages.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Starts the program on the page and waits until the marker shows; the marker's place.
    QRect Open(const char* page)
    {
        program.setProcessEnvironment(environment);
        program.start(
            QStringLiteral(TIREL_PROGRAM),
            {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + base + QString::fromLatin1(page)});
        // An empty rectangle has width 0, so the caller's check for at least 200 fails with its
        // message.
        if (!program.waitForStarted(10000))
            return {};
        QRect marker;
        // The result of the wait is not needed: after a timeout marker holds the last extent seen,
        // and the caller tests its width.
        RunEventLoopUntil(
            [&] {
                // The green area reaches 200 pixels only when the bar is drawn in full, so a
                // half-painted page keeps the wait going.
                marker = Extent(Screenshot(QStringLiteral("form-open.png")), QColor(0, 255, 0));
                return marker.width() >= 200;
            },
            kWindowWaitMs);
        RunEventLoopFor(300);
        return marker;
    }

    void X(const QStringList& arguments) { Tool(QStringLiteral("xdotool"), arguments); }

    // Input travels through the X server to another process, so each key is followed by a pause to
    // let the program handle it before the next one.
    void Key(const char* key)
    {
        X({QStringLiteral("key"), QString::fromLatin1(key)});
        RunEventLoopFor(300);
    }

    // The text must equal a whole line of the peer's log; a part of a line does not count.
    bool WaitForRequest(const QString& line)
    {
        return RunEventLoopUntil([&] { return peer.Lines().contains(line); }, kWindowWaitMs);
    }

    QTemporaryDir pages;
    PeerProcess peer;
    QString base;
};

TEST_F(FormScreenTest, ClickTypeTabSpaceSubmitsWhatWasEntered)
{
    WritePage("form.html",
              std::string(kMarker) +
                  "<form action=\"/s\"><input name=q><input type=checkbox name=c>"
                  "<input type=submit name=go value=Go></form></body>");
    const QRect marker = Open("form.html");
    ASSERT_GE(marker.width(), 200) << "the page did not show";
    // The field stands just below the marker.
    X({QStringLiteral("mousemove"), QString::number(marker.left() + 30), QString::number(marker.bottom() + 10),
       QStringLiteral("click"), QStringLiteral("1")});
    // The field needs the focus from the click before keys are sent, or the first letters would be
    // lost.
    RunEventLoopFor(500);
    X({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("a b")});
    RunEventLoopFor(300);
    // Taken before the form is submitted, because the answer replaces the page and the field with
    // it.
    const QImage typed = Screenshot(QStringLiteral("form-typed.png"));
    // The first Tab moves to the checkbox and space ticks it; the second moves to the button and
    // space presses it.
    Key("Tab");
    Key("space");
    Key("Tab");
    Key("space");
    // The space in "a b" is sent as "+", the ticked box without a value attribute as "on", and the
    // pressed button adds its own name and value.
    EXPECT_TRUE(WaitForRequest(QStringLiteral("REQUEST GET /s?q=a+b&c=on&go=Go HTTP/1.1")))
        << peer.Lines().join(QLatin1Char('\n')).toStdString();
    // The typed text shows in the field: dark pixels right of the field's left edge.
    int dark = 0;
    // Looks at 18 rows below the marker and 58 columns from its left edge, the area where the
    // typed letters stand. Lightness runs from 0 to 255, so below 100 is clearly dark.
    for (int y = marker.bottom() + 2; y < marker.bottom() + 20; ++y)
        for (int x = marker.left() + 2; x < marker.left() + 60; ++x)
            dark += typed.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 10);
}

// The form has one text field and no button, so Return in the field is the only way used to submit
// it. The typed "&" must arrive as %26, as a bare one would separate two fields.
TEST_F(FormScreenTest, ReturnInTheOnlyFieldSubmitsItsForm)
{
    WritePage("one.html", std::string(kMarker) + "<form action=\"/r\"><input name=one></form></body>");
    const QRect marker = Open("one.html");
    ASSERT_GE(marker.width(), 200) << "the page did not show";
    X({QStringLiteral("mousemove"), QString::number(marker.left() + 30), QString::number(marker.bottom() + 10),
       QStringLiteral("click"), QStringLiteral("1")});
    RunEventLoopFor(500);
    X({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("x&y")});
    RunEventLoopFor(300);
    Key("Return");
    EXPECT_TRUE(WaitForRequest(QStringLiteral("REQUEST GET /r?one=x%26y HTTP/1.1")))
        << peer.Lines().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tirel::test
