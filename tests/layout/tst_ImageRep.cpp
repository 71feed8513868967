// tests/layout/tst_ImageRep.cpp
// The shared image apart from its decoders: the empty image, scaled copies, FastScaleImage and the animation of two windows.
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "layout/images/FastScaleImage.h"
#include "layout/images/Image.h"
#include "layout/images/ImageFrame.h"
#include "layout/images/ImageRep.h"
#include "layout/images/decoders/ImageFormats.h"
#include "tests/core/MessageFakes.h"
#include "tests/layout/ImageTestData.h"
#include "tests/net/NetFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/TestNames.h"
#include "url/registry/UrlRecord.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

// ---- FastScaleImage

QImage Rgb(int w, int h, std::initializer_list<QRgb> pixels)
{
    // Pixels are taken row by row, left to right. The list must hold at least w * h of them, as
    // the iterator isn't checked against its end.
    QImage image(w, h, QImage::Format_RGB32);
    auto it = pixels.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, *it++);
    return image;
}

struct ScaleCase {
    const char* name;
    QImage source;
    int width;
    int height;
    std::vector<QRgb> expected;  // empty: the null image
};

std::vector<ScaleCase> ScaleCases()
{
    // The expected averages round down for each channel. For the 1 x 1 case red is (0 + 100 + 200
    // + 51) / 4 = 87.75, so 87; green is 37 / 4, so 9; blue is 12 / 4 = 3. At 4 x 1 each source
    // column is averaged and then shown twice: (0 + 200) / 2 = 100 and (100 + 51) / 2 = 75.
    const QImage four = Rgb(2, 2, {qRgb(0, 0, 0), qRgb(100, 10, 1), qRgb(200, 20, 2), qRgb(51, 7, 9)});
    // Index x has the grey value x + 1, so an expected pixel tells which source pixel it stands
    // for: 1 and 3 at width 2 are indices 0 and 2.
    QImage indexed(4, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3), qRgb(4, 4, 4)});
    for (int x = 0; x < 4; ++x)
        indexed.setPixel(x, 0, static_cast<uint>(x));
    const QRgb a = qRgb(10, 20, 30);
    return {
        {"ShrinkAverages", four, 1, 1, {qRgb(87, 9, 3)}},
        {"ShrinkOneDirection", four, 1, 2, {qRgb(50, 5, 0), qRgb(125, 13, 5)}},
        {"EnlargeReplicates", Rgb(1, 1, {a}), 3, 2, {a, a, a, a, a, a}},
        {"EnlargeOneShrinkOther", four, 4, 1, {qRgb(100, 10, 1), qRgb(100, 10, 1), qRgb(75, 8, 5), qRgb(75, 8, 5)}},
        {"SameSize", four, 2, 2, {qRgb(0, 0, 0), qRgb(100, 10, 1), qRgb(200, 20, 2), qRgb(51, 7, 9)}},
        {"EightBitSamples", indexed, 2, 1, {qRgb(1, 1, 1), qRgb(3, 3, 3)}},
        {"EightBitReplicates",
         indexed,
         8,
         1,
         {qRgb(1, 1, 1), qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(2, 2, 2), qRgb(3, 3, 3), qRgb(3, 3, 3), qRgb(4, 4, 4),
          qRgb(4, 4, 4)}},
        {"ZeroWidth", four, 0, 5, {}},
        {"ZeroHeight", four, 5, 0, {}},
    };
}

class FastScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(FastScale, GivesTheRangesPixels)
{
    const ScaleCase& c = GetParam();
    const QImage scaled = FastScaleImage(c.source, c.width, c.height);
    // Only the cases with a zero width or height expect no pixels, and they must give a null image
    // rather than one without rows.
    if (c.expected.empty()) {
        EXPECT_TRUE(scaled.isNull());
        return;
    }
    ASSERT_EQ(scaled.width(), c.width);
    ASSERT_EQ(scaled.height(), c.height);
    // An 8-bit source must stay 8-bit and a 32-bit one 32-bit.
    EXPECT_EQ(scaled.depth(), c.source.depth());
    std::vector<QRgb> pixels;
    // The top byte is forced to 255, as qRgb sets it in the expected values, so that only the
    // colours are compared.
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            pixels.push_back(scaled.pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(pixels, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FastScale, ::testing::ValuesIn(ScaleCases()),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return NameFromText(info.param.name); });

// ---- the empty image

TEST(EmptyImage, StaysSharedWhateverHandlesDo)
{
    ImageRep* empty = Image::EmptyRep();
    {
        // Covers default construction, assignment over a handle that had its own image, and
        // copying. All three handles are gone at the end of the block, and the checks after it use
        // the empty image again, so it must not have been deleted with them.
        Image a;
        Image b(new ImageRep());
        b = a;
        Image c(b);
        EXPECT_TRUE(c.IsEmpty());
        EXPECT_EQ(c.Rep(), empty);
    }
    EXPECT_EQ(Image::EmptyRep(), empty);
    EXPECT_FALSE(empty->HasSize());
    EXPECT_FALSE(empty->IsDecoded());
    EXPECT_EQ(empty->GetFrame(0), nullptr);
    EXPECT_TRUE(empty->GetPixmap().isNull());
    // Drawing the empty image must leave the white background as it was.
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    empty->Draw(&painter, 0, 0, 4, 4, false, 0, 0, 4, 4);
    painter.end();
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(ScaledCopies, AreMadeOncePerSizeAndFollowNewRows)
{
    const ImageFormats formats;
    ImageRep rep;
    FeedImage(rep, TestPng(2, 8, false, 8, 8).Bytes(), Pieces::Whole);
    ImageFrame* frame = rep.GetFrame(0);
    ASSERT_NE(frame, nullptr);
    // The reference is used at once, before further sizes are asked for.
    const QPixmap& first = frame->GetScaledPixmap(4, 4);
    EXPECT_EQ(first.size(), QSize(4, 4));
    // The same size again adds no copy and 16 x 2 adds one, which makes two.
    frame->GetScaledPixmap(4, 4);
    frame->GetScaledPixmap(16, 2);
    EXPECT_EQ(frame->GetScaledCount(), 2);
    QImage target(16, 16, QImage::Format_RGB32);
    QPainter painter(&target);
    // Drawing at 16 x 2 finds the copy made above, so the count stays at two.
    rep.Draw(&painter, 0, 0, 16, 2, false, 0, 0, 16, 16);
    painter.end();
    EXPECT_EQ(frame->GetScaledCount(), 2);
}

// ---- animation in two windows

// A GIF of 3 frames of 4 x 4 (delays 20, 30, 40 ms) that loops 3 times.
const std::string kAnimatedGif(
    "\x47\x49\x46\x38\x39\x61\x04\x00\x04\x00\x81\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x21\xff\x0b"
    "\x4e\x45\x54\x53\x43\x41\x50\x45\x32\x2e\x30\x03\x01\x03\x00\x00\x21\xf9\x04\x00\x02\x00\x00\x00\x2c\x00\x00\x00"
    "\x00\x04\x00\x04\x00\x00\x08\x09\x00\x01\x08\x1c\x48\xb0\x20\x80\x80\x00\x21\xf9\x04\x00\x03\x00\x00\x00\x2c\x00"
    "\x00\x00\x00\x04\x00\x04\x00\x81\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x08\x09\x00\x01\x08\x1c\x48\xb0"
    "\x20\x80\x80\x00\x21\xf9\x04\x00\x04\x00\x00\x00\x2c\x00\x00\x00\x00\x04\x00\x04\x00\x81\x00\xff\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x08\x09\x00\x01\x08\x1c\x48\xb0\x20\x80\x80\x00\x3b",
    159);

class Animation : public NetFixture {
protected:
    // The data is fed straight into the image made for the URL. The handle returned keeps that
    // image for the test, which works with the bare ImageRep pointer.
    Image MakeGif(const std::string& data)
    {
        Url url = registry->GetUrl("http://127.0.0.1:9/a.gif");
        url.GetRep()->SetContentType(6);
        Image image = Image::CreateForUrl(url);
        FeedImage(*image.Rep(), data, Pieces::Whole);
        return image;
    }
    // A window: every animation message shows its frame, as the document's image list does.
    struct Window {
        // The callback keeps a bare pointer, so the image must outlive the window; the tests
        // declare the image first for that reason. The message's last parameter is the frame
        // number.
        explicit Window(ImageRep* rep)
        {
            handler.SetCallback(&recorder, MSG_IMAGE_ANIMATION, 0);
            recorder.onCallback = [rep](uint16_t, quintptr, quintptr frame) {
                rep->ShowFrame(nullptr, 0, 0, 4, 4, static_cast<int>(frame));
            };
        }
        // The address of this handler is how the image tells one window from another in IncShown,
        // DecShown and GetListenerLoops.
        MessageHandler handler;
        fakes::Recorder recorder;
    };

    // As a member of the fixture it outlives the images that the test bodies hold.
    const ImageFormats formats;
};

TEST_F(Animation, TwoWindowsAnimateAndEachCountsItsLoops)
{
    const Image image = MakeGif(kAnimatedGif);
    ImageRep* rep = image.Rep();
    ASSERT_EQ(rep->GetFrameCount(), 3);
    ASSERT_EQ(rep->GetLoopCount(), 3);
    Window one(rep), two(rep);
    rep->IncShown(&one.handler);
    rep->IncShown(&two.handler);
    EXPECT_EQ(rep->GetListenerCount(), 2);
    EXPECT_EQ(rep->GetListenerLoops(&one.handler), 3);
    // A listener is dropped once its loops are used up, without a call to DecShown. The three
    // loops take about 3 * (20 + 30 + 40) = 270 ms, so ten seconds is only a limit for slow
    // machines.
    ASSERT_TRUE(RunEventLoopUntil([&] { return rep->GetListenerCount() == 0; }, 10000));
    // Both windows saw every frame of the three loops; the last frame stays.
    for (const Window* w : {&one, &two}) {
        // Three loops of three frames are nine showings. The first needs no change of frame, which
        // leaves at least eight messages, and frame 0 is among them because later loops return to
        // it.
        std::set<quintptr> frames;
        for (const auto& m : w->recorder.received)
            frames.insert(m.par2);
        EXPECT_EQ(frames, (std::set<quintptr> {0, 1, 2}));
        EXPECT_GE(w->recorder.received.size(), 8u);
    }
    EXPECT_EQ(rep->GetCurrentFrame(), 2);
    // Each IncShown is still matched by a DecShown, although the listeners are already gone.
    rep->DecShown(&one.handler);
    rep->DecShown(&two.handler);
}

TEST_F(Animation, AWindowThatStopsShowingStopsAnimating)
{
    const Image image = MakeGif(kAnimatedGif);
    ImageRep* rep = image.Rep();
    Window one(rep), two(rep);
    rep->IncShown(&one.handler);
    rep->IncShown(&two.handler);
    rep->DecShown(&two.handler);
    // A window that isn't listening has -1 loops.
    EXPECT_EQ(rep->GetListenerLoops(&two.handler), -1);
    // The other window must go on animating; four messages take it past its first loop.
    ASSERT_TRUE(RunEventLoopUntil([&] { return one.recorder.received.size() >= 4; }, 10000));
    const size_t seen = two.recorder.received.size();
    // The condition is never true, so this just runs the loop for 150 ms. That is longer than a
    // full loop of 90 ms, so a window still listening would get messages in that time.
    RunEventLoopUntil([] { return false; }, 150);
    EXPECT_EQ(two.recorder.received.size(), seen);
    rep->DecShown(&one.handler);
    EXPECT_EQ(rep->GetListenerCount(), 0);
}

TEST_F(Animation, ASingleFrameGifListensButPostsNothing)
{
    // The animated file cut after its first frame.
    const size_t second = kAnimatedGif.find("\x21\xf9\x04", 50);
    // Without a match, substr would return the whole file and the test would run on three frames.
    ASSERT_NE(second, std::string::npos);
    // The byte that ends the full file is put back after the cut, so the shorter file is complete.
    const Image image = MakeGif(kAnimatedGif.substr(0, second) + "\x3b");
    ImageRep* rep = image.Rep();
    ASSERT_EQ(rep->GetFrameCount(), 1);
    Window one(rep);
    rep->IncShown(&one.handler);
    EXPECT_EQ(rep->GetListenerCount(), 1);
    // 120 ms is longer than any of the frame delays, so a message for a next frame would have come
    // by then.
    RunEventLoopUntil([] { return false; }, 120);
    EXPECT_TRUE(one.recorder.received.empty());
    rep->DecShown(&one.handler);
}

}  // namespace
}  // namespace tirel::test
