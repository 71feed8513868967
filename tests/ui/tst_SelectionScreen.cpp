// tests/ui/tst_SelectionScreen.cpp
// The real program under Xvfb: a drag copies two paragraphs to the clipboard, the selection shows inverted and a click clears it, Ctrl+F finds and scrolls, the history file outlives the run.
#include "tests/ui/ScreenFixture.h"

#include "tests/net/PeerProcess.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using tirel::test::Extent;
using tirel::test::kWindowWaitMs;
using tirel::test::PeerProcess;
using tirel::test::RunEventLoopFor;
using tirel::test::RunEventLoopUntil;
using tirel::test::ScreenTest;

// A green block marks the page's top-left corner; two paragraphs of one 40-pixel line below it.
constexpr const char* kParagraphs =
    "<html><head><title>Paragraphs</title></head><body style=\"margin:0;padding:0\">"
    "<div style=\"width:200px;height:40px;background:#00ff00\"></div>"
    "<p style=\"margin:0;font-size:24px;line-height:40px\">First paragraph text</p>"
    "<p style=\"margin:0;font-size:24px;line-height:40px\">Second one</p></body></html>";

// The longest run of dark pixels in one row of the rectangle.
int LongestDarkRun(const QImage& image, const QRect& rect)
{
    int longest = 0;
    // Clipping keeps pixel() inside the image. A rectangle that misses the image gives an empty
    // one, so neither loop runs and the result is 0. bottom() and right() are the last row and
    // column inside, hence the <= in both loops.
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int run = 0;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // A pixel with grey 60 or more ends the run, so 3 dark, 1 light and 5 dark pixels give
            // 5. The count restarts on each row, so a tall thin stroke stays short.
            run = qGray(image.pixel(x, y)) < 60 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// Serves two generated pages from a local peer process and drives the program with xdotool. Tests
// find the page through its green block, so they need no fixed height for the bars above it.
class SelectionScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        for (const char* tool : {"xclip"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) << tool << " is missing";
        ScreenTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so this one has to
        // stop itself.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pages.isValid());
        WritePage("paragraphs.html", kParagraphs);
        std::string tall = "<html><head><title>Tall</title></head><body style=\"margin:0;padding:0\">"
                           "<div style=\"width:200px;height:40px;background:#00ff00\"></div>";
        // 150 paragraphs push the needle far below a 600-pixel window, so finding it has to scroll
        // the green block out of view.
        for (int i = 0; i < 150; ++i)
            tall += "<p>filler line " + std::to_string(i) + "</p>";
        WritePage("tall.html", tall + "<p style=\"font-size:30px\">needle</p></body></html>");
        // The port is known only once the peer runs, so base is built after this line.
        ASSERT_TRUE(peer.StartFixture(QStringLiteral("page_peer.py"), {pages.path()}));
        base = QStringLiteral("http://127.0.0.1:%1/").arg(peer.Port());
    }

    void WritePage(const char* name, const std::string& text)
    {
        // The file closes when this function returns, which flushes the text to disk before the
        // peer is asked for it.
        QFile file(pages.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Starts the program on the address and waits for the title in its caption; the X window.
    QString Open(const QString& address, const QString& title)
    {
        // ASSERT needs a function returning void, so a failed start or a timeout comes back as an
        // empty string, which callers must check.
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TIREL_PROGRAM),
                      {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + address});
        if (!program.waitForStarted(10000))
            return {};
        QString window;
        RunEventLoopUntil(
            [&] {
                // The pattern is a regular expression: the dot and brackets are escaped, but title
                // goes in as it is and must hold no special characters.
                window = FindWindow(QStringLiteral("Tirel 4\\.0b1 - \\[") + title + QStringLiteral("\\]"));
                return !window.isEmpty();
            },
            kWindowWaitMs);
        // Only the caption was waited for; this gives the page time to be painted before a
        // screenshot.
        RunEventLoopFor(500);
        return window;
    }

    void X(const QStringList& arguments)
    {
        Tool(QStringLiteral("xdotool"), arguments);
        RunEventLoopFor(300);
    }

    void Drag(const QPoint& from, const QPoint& to)
    {
        X({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
        X({QStringLiteral("mousedown"), QStringLiteral("1")});
        // A stop halfway gives the program more than one motion with the button held. From x 2 to
        // 700 it is at x 351, already on the target's row.
        X({QStringLiteral("mousemove"), QString::number((from.x() + to.x()) / 2), QString::number(to.y())});
        X({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
        X({QStringLiteral("mouseup"), QStringLiteral("1")});
        RunEventLoopFor(500);
    }

    QByteArray Clipboard()
    {
        // Raw bytes come back, so a test can tell CR LF from a bare LF.
        return Tool(QStringLiteral("xclip"),
                    {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    }

    // Declared before peer and so destroyed after it: the directory outlives the process serving
    // from it.
    QTemporaryDir pages;
    PeerProcess peer;
    QString base;
};

TEST_F(SelectionScreenTest, ADragCopiesTwoParagraphsWithCrLfAndAClickClearsTheInversion)
{
    const QString window = Open(base + QStringLiteral("paragraphs.html"), QStringLiteral("Paragraphs"));
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    const QImage before = Screenshot(QStringLiteral("selection-before.png"));
    // The block's corner is the page's origin in screen coordinates. The size check proves it is
    // wholly visible and unscaled before offsets are taken from it.
    const QRect block = Extent(before, QColor(0, 255, 0));
    ASSERT_EQ(block.size(), QSize(200, 40));
    // Starts just under the 40-pixel block and covers both 40-pixel lines.
    const QRect text(block.left(), block.top() + 40, 500, 80);
    ASSERT_LT(LongestDarkRun(before, text), 40) << "plain text has no long dark runs";

    X({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    // Offsets 60 and 100 are the middles of the first line (40 to 80) and the second (80 to 120).
    // The drag starts at the text's left edge and ends well past its right end.
    Drag({block.left() + 2, block.top() + 60}, {block.left() + 700, block.top() + 100});
    // One CR LF stands between the paragraphs and none follows the last.
    EXPECT_EQ(Clipboard(), "First paragraph text\r\nSecond one");
    const QImage selected = Screenshot(QStringLiteral("selection-shown.png"));
    EXPECT_GT(LongestDarkRun(selected, text), 100) << "the selected text shows inverted";

    // Dragged backwards, the same text.
    Drag({block.left() + 700, block.top() + 100}, {block.left() + 2, block.top() + 60});
    EXPECT_EQ(Clipboard(), "First paragraph text\r\nSecond one");

    // A plain click selects nothing, keeps the clipboard and leaves no inverted pixel.
    X({QStringLiteral("mousemove"), QString::number(block.left() + 300), QString::number(block.top() + 300)});
    // 300 pixels below the block's top is well under the text, which ends at 120.
    X({QStringLiteral("click"), QStringLiteral("1")});
    RunEventLoopFor(500);
    EXPECT_EQ(Clipboard(), "First paragraph text\r\nSecond one");
    const QImage cleared = Screenshot(QStringLiteral("selection-cleared.png"));
    EXPECT_EQ(cleared.copy(text), before.copy(text)) << "no residue of the selection";
}

TEST_F(SelectionScreenTest, CtrlFATextAndReturnSelectTheMatchAndScrollToIt)
{
    const QString window = Open(base + QStringLiteral("tall.html"), QStringLiteral("Tall"));
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    // The block must show first, or its absence after the search would prove no scrolling.
    ASSERT_FALSE(Extent(Screenshot(QStringLiteral("find-before.png")), QColor(0, 255, 0)).isEmpty());
    Keys(window, {QStringLiteral("ctrl+f")});
    const QString dialog = WaitWindow(QStringLiteral("^Find$"), 20000);
    ASSERT_FALSE(dialog.isEmpty()) << "Ctrl+F opens the find dialog";
    Keys(dialog, {QStringLiteral("=needle"), QStringLiteral("Return")});
    RunEventLoopFor(1000);
    // Move the dialog out of the page's way before looking.
    X({QStringLiteral("windowmove"), dialog, QStringLiteral("850"), QStringLiteral("600")});
    // At x 850 the dialog is clear of the 800-pixel-wide window, so its own dark pixels cannot
    // count as a selection.
    const QImage found = Screenshot(QStringLiteral("find-found.png"));
    EXPECT_TRUE(Extent(found, QColor(0, 255, 0)).isEmpty()) << "the page scrolled down to the match";
    // The area skips the top 100 and bottom 50 rows of the window. The limit is lower than for the
    // paragraphs because one short word is selected.
    EXPECT_GT(LongestDarkRun(found, QRect(0, 100, 800, 450)), 60) << "the match shows selected";
}

TEST_F(SelectionScreenTest, TheHistoryFileOutlivesTheRunAndTheHistoryPageListsIt)
{
    const QString window = Open(base + QStringLiteral("paragraphs.html"), QStringLiteral("Paragraphs"));
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().toStdString();
    program.terminate();
    // The history is read only after the process has ended, and the same QProcess can start again
    // only then.
    ASSERT_TRUE(program.waitForFinished(60000));
    QFile file(home.filePath(QStringLiteral(".tirel/historyrc")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 4);
    // Counted from the end: title fourth from last, address third from last. A final newline makes
    // split() add an empty last piece, which counts as one of the four.
    EXPECT_EQ(lines[lines.size() - 4], "Paragraphs");
    EXPECT_EQ(QString::fromLatin1(lines[lines.size() - 3]), base + QStringLiteral("paragraphs.html"));
    // Zero means neither the group nor others may read the file.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // The next start reads it back: the history page lists the page.
    const QString again = Open(QStringLiteral("tirel:history"), QStringLiteral("Global history"));
    ASSERT_FALSE(again.isEmpty()) << program.readAllStandardError().toStdString();
    // Its link shows in the visited colour (red), not the blue of links not visited.
    const QImage listed = Screenshot(QStringLiteral("history-page.png"));
    // A pixel counts only when its colour is strong: (255, 0, 0) is red, while a blended edge such
    // as (255, 128, 128) counts as neither.
    int red = 0;
    int blue = 0;
    for (int y = 60; y < 300; ++y)
        for (int x = 0; x < 780; ++x) {
            const QColor c = listed.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_GT(red, 20) << "the visited link's colour";
    EXPECT_EQ(blue, 0);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(60000));
    // Reopening reads from the start what the second run left; the earlier readAll() had moved to
    // the end.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The newline ties the match to the end of a line. Its position is left open, since the second
    // run may add entries.
    EXPECT_TRUE(file.readAll().contains(base.toLatin1() + "paragraphs.html\n")) << "the earlier run's visit is kept";
}

}  // namespace
