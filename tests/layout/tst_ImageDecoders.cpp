// tests/layout/tst_ImageDecoders.cpp
// The JPEG and PNG decoders and Qt's readers behind a shared image: every PNG kind, JPEGs against python3-pil, pieces, skips, bad files and GIF frames.
#include "layout/images/ImageFrame.h"
#include "layout/images/ImageRep.h"
#include "layout/images/decoders/ImageFormats.h"
#include "tests/layout/ImageTestData.h"
#include "tests/support/TestNames.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tirel::test {
namespace {

// The file is opened in binary mode so that image bytes pass through unchanged. A path that can't
// be opened gives an empty string, not an error, so a missing file shows up later as a failed
// format or size check.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of what the tests ask of an image, so that it outlives the ImageRep that Decode makes.
// Width, height and loops start at -1, a value no real image gives. The delays and crcs have one
// entry per held frame, so a test must check their size before it indexes them.
struct Decoded {
    std::string format;
    int width = -1;
    int height = -1;
    bool decoded = false;
    int frames = 0;
    int held = 0;
    long long rows = 0;
    int loops = -1;
    std::vector<int> delays;
    std::vector<std::string> crcs;
    std::vector<uint8_t> rgb;  // frame 0
};

Decoded Decode(const std::string& data, Pieces pieces, unsigned seed = 7)
{
    // Declared before the image, so it exists during the whole feed and is destroyed after the
    // image.
    const ImageFormats formats;
    ImageRep rep;
    FeedImage(rep, data, pieces, seed);
    Decoded d;
    d.format = rep.GetFormatName();
    d.width = rep.GetWidth();
    d.height = rep.GetHeight();
    d.decoded = rep.IsDecoded();
    d.frames = rep.GetFrameCount();
    d.held = rep.GetHeldFrameCount();
    d.rows = rep.GetChangedRows();
    d.loops = rep.GetLoopCount();
    // The loop runs over the held frames, not over GetFrameCount, because only held frames have
    // pixels to read.
    for (int i = 0; i < rep.GetHeldFrameCount(); ++i) {
        d.delays.push_back(rep.GetFrame(i)->GetDelay());
        d.crcs.push_back(RgbCrc(rep.GetFrame(i)->GetImage()));
    }
    // Data that never gave a frame leaves GetFrame(0) null; rgb then stays empty.
    if (rep.GetFrame(0))
        d.rgb = RgbBytes(rep.GetFrame(0)->GetImage());
    return d;
}

// ---- PNG: every colour type and depth, interlaced or not, in every piece size

struct PngCase {
    int type;
    int depth;
    bool interlaced;
    Pieces pieces;
};

std::vector<PngCase> PngCases()
{
    // The bit depths PNG allows for each colour type: 15 pairs, which with two interlace settings
    // and three ways to cut the data make 90 cases.
    const std::map<int, std::vector<int>> depths = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    std::vector<PngCase> cases;
    for (const auto& [type, list] : depths)
        for (int depth : list)
            for (bool interlaced : {false, true})
                for (Pieces pieces : {Pieces::Whole, Pieces::Bytes, Pieces::Random})
                    cases.push_back({type, depth, interlaced, pieces});
    return cases;
}

class PngKinds : public ::testing::TestWithParam<PngCase> {};

// The sample is 13 x 9 pixels by default. Adam7 interlacing stores its 9 rows as 2 + 2 + 1 + 3 + 2
// + 5 + 4 = 19 pass rows, which is why the interlaced case expects more than 9 changed rows.
TEST_P(PngKinds, DecodeToTheSamplesPixelsInAnyPieces)
{
    const PngCase& c = GetParam();
    const TestPng png(c.type, c.depth, c.interlaced);
    const Decoded d = Decode(png.Bytes(), c.pieces);
    EXPECT_EQ(d.format, "PNG");
    EXPECT_EQ(d.width, 13);
    EXPECT_EQ(d.height, 9);
    EXPECT_TRUE(d.decoded);
    EXPECT_EQ(d.frames, 1);
    ASSERT_EQ(d.held, 1);
    EXPECT_EQ(d.rgb, png.ExpectedRgb());
    // Each row once, or once per interlace pass that holds it.
    if (c.interlaced)
        EXPECT_GT(d.rows, 9);
    else
        EXPECT_EQ(d.rows, 9);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, PngKinds, ::testing::ValuesIn(PngCases()),
                         [](const ::testing::TestParamInfo<PngCase>& info) {
                             // gtest wants a different name for each case, so all four fields go
                             // into it.
                             return JoinName(
                                 {"type" + std::to_string(info.param.type), "depth" + std::to_string(info.param.depth),
                                  info.param.interlaced ? "interlaced" : "plain", PiecesName(info.param.pieces)});
                         });

TEST(PngDecoder, GreyPalettesAreRampsOfTheFilesDepth)
{
    const ImageFormats formats;
    // Each pair is a file depth and the palette size expected: 2 to the power of the depth up to 8
    // bits. 16-bit grey also expects 256, the most an Indexed8 image can hold.
    for (const auto& [depth, entries] :
         std::vector<std::pair<int, int>> {{1, 2}, {2, 4}, {4, 16}, {8, 256}, {16, 256}}) {
        ImageRep rep;
        FeedImage(rep, TestPng(0, depth, false).Bytes(), Pieces::Whole);
        ASSERT_NE(rep.GetFrame(0), nullptr);
        const QImage& image = rep.GetFrame(0)->GetImage();
        EXPECT_EQ(image.format(), QImage::Format_Indexed8) << depth;
        EXPECT_EQ(image.colorCount(), entries) << depth;
    }
}

TEST(PngDecoder, AlphaIsNotApplied)
{
    const ImageFormats formats;
    // Colour types 4 (grey) and 6 (RGB) are the two that carry an alpha channel.
    for (int type : {4, 6}) {
        ImageRep rep;
        FeedImage(rep, TestPng(type, 8, false).Bytes(), Pieces::Whole);
        ASSERT_NE(rep.GetFrame(0), nullptr);
        const QImage& image = rep.GetFrame(0)->GetImage();
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        // One row is read as 32-bit pixels, the layout of Format_RGB32. An alpha of 255 in every
        // pixel shows that the file's own alpha was dropped.
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(3))[x]), 255);
    }
}

// ---- JPEG and GIF made by python3-pil

class PilImages : public ::testing::Test {
protected:
    // Runs once for the whole suite, as starting Python for each test would be slow. The files and
    // checksums it leaves in the static members are shared by all the tests, which only read the
    // files.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir();
        // Only the four JPEGs get a printed line of name and CRC. Each is read back through Pillow
        // as RGB, the grey one too, so that the checksum covers three bytes per pixel like the one
        // Decode takes. The GIF frames are filled with palette entries 0, 1 and 2: black, red and
        // green.
        const char* script = R"(
import sys, zlib
from PIL import Image, ImageDraw
d = sys.argv[1]
im = Image.radial_gradient('L').resize((157, 93)).convert('RGB')
ImageDraw.Draw(im).rectangle([10, 10, 60, 40], fill=(200, 30, 90))
im.save(d + '/base.jpg', quality=85)
im.save(d + '/prog.jpg', quality=85, progressive=True)
im.convert('L').save(d + '/grey.jpg')
im.save(d + '/skip.jpg', exif=b'Exif\0\0' + bytes(6000))
Image.new('RGB', (33000, 1), (9, 9, 9)).save(d + '/wide.jpg')
fr = [Image.new('P', (6, 5), i) for i in range(3)]
for f in fr: f.putpalette([0,0,0, 255,0,0, 0,255,0, 0,0,255] + [0] * 756)
fr[0].save(d + '/anim.gif', save_all=True, append_images=fr[1:], duration=[20, 30, 40], loop=3)
fr[0].save(d + '/once.gif', save_all=True, append_images=fr[1:], duration=50)
fr[1].save(d + '/still.gif')
for n in ['base', 'prog', 'grey', 'skip']:
    rgb = Image.open(d + '/' + n + '.jpg').convert('RGB').tobytes()
    print(n, '%08x' % (zlib.crc32(rgb) & 0xffffffff))
)";
        QProcess python;
        // With -c, the argument after the script becomes sys.argv[1], the directory the script
        // writes to.
        python.start(TIREL_PYTHON3, {"-c", script, s_dir->path()});
        ASSERT_TRUE(python.waitForFinished(60000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        // The output is split at white space into pairs of name and checksum, so neither may
        // contain a blank.
        std::istringstream lines(python.readAllStandardOutput().toStdString());
        std::string name, crc;
        while (lines >> name >> crc)
            s_crcs[name] = crc;
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the directory and the images in it.
        delete s_dir;
        s_dir = nullptr;
    }
    static std::string File(const std::string& name) { return ReadFile(s_dir->path().toStdString() + '/' + name); }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline std::map<std::string, std::string> s_crcs;
};

TEST_F(PilImages, JpegsDecodeToPilsPixelsInAnyPieces)
{
    for (const std::string name : {"base", "prog", "grey", "skip"}) {
        for (Pieces pieces : {Pieces::Whole, Pieces::Bytes, Pieces::Random}) {
            SCOPED_TRACE(name + ' ' + PiecesName(pieces));
            const Decoded d = Decode(File(name + ".jpg"), pieces);
            EXPECT_EQ(d.format, "JPG");
            EXPECT_EQ(d.width, 157);
            EXPECT_EQ(d.height, 93);
            EXPECT_TRUE(d.decoded);
            EXPECT_EQ(d.frames, 1);
            // Stops this test before the index below if no frame was held.
            ASSERT_EQ(d.crcs.size(), 1u);
            EXPECT_EQ(d.crcs[0], s_crcs[name]);
            // A progressive file arriving in pieces is shown scan by scan: rows come once per
            // pass; whole, only its last pass is shown.
            if (name == "prog" && pieces != Pieces::Whole)
                EXPECT_GT(d.rows, 93);
            else
                EXPECT_EQ(d.rows, 93);
        }
    }
}

TEST_F(PilImages, ASkipLongerThanItsPieceCarriesOver)
{
    // The 6000-byte block after the header is skipped across many 64-byte pieces.
    const std::string data = File("skip.jpg");
    for (unsigned seed : {1u, 2u, 3u}) {
        const Decoded d = Decode(data, Pieces::Random, seed);
        ASSERT_EQ(d.crcs.size(), 1u);
        EXPECT_EQ(d.crcs[0], s_crcs["skip"]);
    }
}

TEST_F(PilImages, JpegsWithoutJfifAreReadWholeByQt)
{
    std::string data = File("base.jpg");
    // Offset 6 follows the start marker, the APP0 marker and the block's length, two bytes each.
    // The new text is as long as "JFIF", so the length field and all later offsets stay right.
    data.replace(6, 4, "ABCD");
    const Decoded d = Decode(data, Pieces::Bytes);
    EXPECT_EQ(d.format, "JPG");
    EXPECT_EQ(d.width, 157);
    EXPECT_EQ(d.frames, 1);
}

TEST_F(PilImages, GifFramesDelaysAndLoops)
{
    struct Case {
        const char* file;
        int frames;
        int loops;
        std::vector<int> delays;
    };
    // A file saved without a loop count is expected to report 1, and a still image a delay of 0.
    // The single duration given for once.gif applies to each of its frames.
    for (const Case& c : {Case {"anim.gif", 3, 3, {20, 30, 40}}, Case {"once.gif", 3, 1, {50, 50, 50}},
                          Case {"still.gif", 1, 1, {0}}}) {
        SCOPED_TRACE(c.file);
        const Decoded d = Decode(File(c.file), Pieces::Random);
        EXPECT_EQ(d.format, "GIF");
        EXPECT_EQ(d.width, 6);
        EXPECT_EQ(d.height, 5);
        EXPECT_EQ(d.frames, c.frames);
        EXPECT_EQ(d.loops, c.loops);
        EXPECT_EQ(d.delays, c.delays);
    }
    const Decoded anim = Decode(File("anim.gif"), Pieces::Whole);
    // Neighbouring frames have different colours, so equal checksums would mean that one frame's
    // pixels had replaced another's.
    ASSERT_EQ(anim.crcs.size(), 3u);
    EXPECT_NE(anim.crcs[0], anim.crcs[1]);
    EXPECT_NE(anim.crcs[1], anim.crcs[2]);
}

TEST_F(PilImages, OversizedImagesAreRefusedAtTheirHeader)
{
    // A refused image ends its decode without ever getting a size: the width keeps its -1 and no
    // frame is held.
    const Decoded jpeg = Decode(File("wide.jpg"), Pieces::Whole);
    EXPECT_EQ(jpeg.width, -1);
    EXPECT_TRUE(jpeg.decoded);
    EXPECT_EQ(jpeg.held, 0);
    std::string png = TestPng(2, 8, false).Bytes();
    // IHDR width 40000: the chunk's CRC is made again.
    std::string ihdr = png.substr(12, 17);
    // The string starts with the chunk's four-letter type, so bytes 4 to 7 are the width, high
    // byte first. 40000 is 0x9C40, which gives 00 00 9C 40.
    ihdr[4] = 0;
    ihdr[5] = 0;
    ihdr[6] = static_cast<char>(40000 >> 8);
    ihdr[7] = static_cast<char>(40000 & 0xFF);
    // The file is put together again from the 8-byte signature, a new IHDR and the rest. The old
    // IHDR ends at 8 + 4 + 4 + 13 + 4 = 33: signature, length, type, data and CRC.
    std::string fixed = png.substr(0, 8);
    TestPng::Chunk(fixed, "IHDR", ihdr.substr(4));
    fixed += png.substr(33);
    const Decoded d = Decode(fixed, Pieces::Whole);
    EXPECT_EQ(d.width, -1);
    EXPECT_TRUE(d.decoded);
}

TEST_F(PilImages, TruncatedFilesKeepTheRowsThatArrived)
{
    for (const std::string& data : {File("base.jpg"), File("prog.jpg"), TestPng(2, 8, false, 40, 60).Bytes()}) {
        const std::string cut = data.substr(0, data.size() * 2 / 3);
        for (Pieces pieces : {Pieces::Whole, Pieces::Random}) {
            const Decoded d = Decode(cut, pieces);
            // IsDecoded means that decoding has ended, not that the picture is complete.
            EXPECT_TRUE(d.decoded);
            EXPECT_GT(d.width, 0);
            EXPECT_EQ(d.held, 1);
            EXPECT_GT(d.rows, 0);
        }
    }
}

TEST(BadImages, CorruptAndRandomDataEndTheDecode)
{
    // A fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(11);
    std::string noise(5000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    std::string corruptPng = TestPng(6, 8, true, 50, 50).Bytes();
    // Damage starts after the signature and IHDR, which end at byte 33, so the file is still taken
    // for a PNG of valid size. The last 20 bytes also stay, among them the 12-byte IEND chunk. XOR
    // with a value other than zero changes each byte it touches.
    for (size_t i = 60; i < corruptPng.size() - 20; i += 7)
        corruptPng[i] = static_cast<char>(corruptPng[i] ^ 0x5A);
    // The length 11 is given because the text holds zero bytes; without it the string would end
    // after four. The valid JFIF start leads the noise into the JPEG decoder.
    std::string corruptJpeg = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + noise;
    for (const std::string& data : {noise, corruptPng, corruptJpeg, std::string(), std::string("\x89PNG", 4)}) {
        for (Pieces pieces : {Pieces::Whole, Pieces::Bytes}) {
            const Decoded d = Decode(data, pieces);
            // What matters here is that the decode ends, whatever pixels it produced on the way.
            EXPECT_TRUE(d.decoded);
        }
    }
    EXPECT_EQ(Decode(noise, Pieces::Whole).format, "none");
    EXPECT_EQ(Decode(noise, Pieces::Whole).width, -1);
}

}  // namespace
}  // namespace tirel::test
