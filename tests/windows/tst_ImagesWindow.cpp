// tests/windows/tst_ImagesWindow.cpp
// Images in a window as a user sees them: an animated GIF moves and stops after its loops, a slowly served PNG shows the rows that arrived.
#include "tests/windows/WindowsToolFixture.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <string>

namespace {

using tirel::test::ToolRun;
using tirel::test::WindowsToolTest;

class ImagesWindow : public WindowsToolTest {
protected:
    QImage Picture(const std::string& name) { return QImage(home.filePath(QString::fromStdString(name))); }
    std::string PicturePath(const std::string& name)
    {
        return home.filePath(QString::fromStdString(name)).toStdString();
    }
};

TEST_F(ImagesWindow, AnAnimatedGifMovesAndStopsAfterItsLoops)
{
    // Three 30 x 20 frames, red, green, blue, 250 ms each, played twice.
    QProcess python;
    python.start(TIREL_PYTHON3,
                 {"-c",
                  "import sys\n"
                  "from PIL import Image\n"
                  "f = [Image.new('RGB', (30, 20), c).convert('P') for c in "
                  "((255, 0, 0), (0, 255, 0), (0, 0, 255))]\n"
                  "f[0].save(sys.argv[1], save_all=True, append_images=f[1:], duration=250, loop=2)\n",
                  pages.filePath("a.gif")});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0);
    WritePage("anim.html", "<body style=\"margin:0\"><img src=a.gif></body>");
    const ToolRun run = Run({"--size", "200x100", "open", "@P@/anim.html", "wait", "png", PicturePath("0.png"), "pause",
                             "260", "png", PicturePath("1.png"), "pause", "2500", "png", PicturePath("end.png"),
                             "pause", "600", "png", PicturePath("later.png")});
    ASSERT_EQ(run.exitCode, 0);
    auto colour = [&](const char* name) { return Picture(name).pixelColor(10, 10).rgb() & 0xFFFFFF; };
    EXPECT_EQ(colour("0.png"), 0xFF0000u);
    EXPECT_NE(colour("1.png"), 0xFF0000u);
    // After its two loops the last frame stays.
    EXPECT_EQ(colour("end.png"), 0x0000FFu);
    EXPECT_EQ(colour("later.png"), 0x0000FFu);
}

TEST_F(ImagesWindow, ASlowlyServedPngShowsTheRowsThatArrived)
{
    // 40 x 200 rows of noise (so that they do not compress), 7 bytes every 2 ms: about 5 s.
    QProcess python;
    python.start(TIREL_PYTHON3,
                 {"-c",
                  "import random, sys\n"
                  "from PIL import Image\n"
                  "random.seed(3)\n"
                  "Image.frombytes('RGB', (40, 200), bytes(random.randrange(256) for _ in "
                  "range(24000))).save(sys.argv[1])\n",
                  pages.filePath("slow.png")});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0);
    WritePage("slow.html", "<body style=\"margin:0\"><img src=/trickle/slow.png> after</body>");
    const ToolRun run = Run({"--size", "200x260", "open", "@P@/slow.html", "pause", "1200", "png",
                             PicturePath("part.png"), "wait", "png", PicturePath("whole.png")});
    ASSERT_EQ(run.exitCode, 0);
    const QImage part = Picture("part.png");
    const QImage whole = Picture("whole.png");
    ASSERT_FALSE(part.isNull());
    ASSERT_FALSE(whole.isNull());
    // The box has the image's size while it loads; the top rows are there, the last not yet.
    // The image stands at (8, 8); the rows not there yet are black.
    EXPECT_EQ(part.pixel(20, 10), whole.pixel(20, 10));
    EXPECT_EQ(part.pixel(20, 205) & 0xFFFFFF, 0u);
    EXPECT_NE(whole.pixel(20, 205), part.pixel(20, 205));
    // The text after it was laid out beside the box while the image loaded.
    EXPECT_EQ(part.pixel(60, 150) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
